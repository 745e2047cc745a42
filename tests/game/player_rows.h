#pragma once
// The player's situations tried one row at a time on the reaction field
// (reaction_scene.h): buttons clicked with the player's own frame held off,
// so that the row the test calls is the only one to see the click, and the
// prompt lines read back.
#include <initializer_list>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/reaction_scene.h"

namespace player_rows {

inline constexpr const char* kA = "joystick button 0";
inline constexpr const char* kB = "joystick button 1";
inline constexpr const char* kX = "joystick button 2";
inline constexpr const char* kL = "joystick button 4";
inline constexpr const char* kR = "joystick button 5";

// The buttons clicked (pressed, then let go) together; in the frame after
// the call they read as clicked.
inline void click(reaction_scene::Field& f, std::initializer_list<const char*> buttons) {
  game::Character& p = *f.player;
  const bool frozen = p.freeze;
  p.freeze = true;
  for (const char* b : buttons) eng::input().pressButton(b);
  f.run.runFrames(1);
  for (const char* b : buttons) eng::input().releaseButton(b);
  f.run.runFrames(1);
  p.freeze = frozen;
}

// One row run as the handler runs it, on the frame's target and distance.
inline game::RowOutcome run(reaction_scene::Field& f, game::ActionRow row, int target, float distance) {
  game::ActionFrame frame{*f.player, *f.m, target, distance};
  return row(frame);
}
// The same, for the distance between the player and the target as it stands.
inline game::RowOutcome run(reaction_scene::Field& f, game::ActionRow row, int target) {
  return run(f, row, target, f.player->getDistance(target));
}

inline std::string line(const eng::ObjectRef& text) {
  auto* t = text ? text->getComponent<eng::Text>() : nullptr;
  return t ? t->text : "<none>";
}
inline std::string prompt1(reaction_scene::Field& f) { return line(f.player->ActionText1); }
inline std::string prompt2(reaction_scene::Field& f) { return line(f.player->ActionText2); }
// Both prompt lines emptied, as the player's frame does at its start.
inline void clearPrompts(reaction_scene::Field& f) {
  f.player->showActionText1("");
  f.player->showActionText2("");
}

}  // namespace player_rows
