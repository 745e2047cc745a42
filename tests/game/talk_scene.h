#pragma once
// Characters of the reaction field (reaction_scene.h) set up for the social
// tests: face to face, out of any conversation and cooled down, with the
// player close enough that its camera shows their floating texts.
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/canvas_session.h"
#include "game/reaction_scene.h"
#include "game/walkers.h"

namespace talk_scene {

using game::Character;
using reaction_scene::Field;

inline int of(Character::st s) { return static_cast<int>(s); }

// Out of any conversation, scene or relation, free to talk at once.
inline void freeToTalk(Character& c) {
  c.isCommunicate = false;
  c.talkingNo = -1;
  c.lastCommunicateNo = -1;
  c.timer2 = 0;
  c.talkTimer = -1;
  c.stackPoint = 0;
  c.freeze = false;
  c.isIced = c.isRocked = c.sleep = c.isSleep = false;
  c.lover = -1;
  c.emotion = 0;
  c.kissTimer = 0;
  c.goodRumorNo = c.badRumorNo = -1;
  c.goodRumorPower = c.badRumorPower = 0;
  c.holdItem = {};
  c.height = 1;
}

// Character i of the field at the field + offset, turned by `yaw` degrees.
inline Character& place(Field& f, int i, const eng::Vector3& offset, float yaw = 0, int type = 0, int sex = 0) {
  Character& c = f.put(i, offset, type, sex);
  c.transform().setRotation(eng::Quaternion::euler(0, yaw, 0));
  freeToTalk(c);
  return c;
}

// Characters 0 and 1 `metres` apart, face to face (0 facing +z); 0 will open
// with 1. The player stands aside; the camera looks on from a few metres
// behind 0, near enough for their floating texts.
inline void faceToFace(Field& f, float metres = 0.8f, int typeA = 0, int typeB = 0, int sexA = 0, int sexB = 0) {
  Character& a = place(f, 0, {0, 0, 0}, 0, typeA, sexA);
  Character& b = place(f, 1, {0, 0, metres}, 180, typeB, sexB);
  a.lookableNearestNo = b.no;
  f.putPlayer({1.5f, 0, 2});
  freeToTalk(*f.player);
  f.player->isDakko = -1;
  f.player->transform().setRotation(eng::Quaternion::identity());
  walkers::cameraNear(a);
}

inline std::string balloon(const Character& c) { return Field::balloon(c); }

inline bool among(const std::string& line, const std::vector<std::string>& lines) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// Floating texts made since the last call (the next frame included).
inline std::vector<std::string> floatingTexts(Field& f) { return game_test::takeFloatingTexts(f.run); }

inline double now(Field& f) { return f.run.engine().time().unscaledTime; }

// A wall 4 m wide and 3 m high across the field at the field + offset.
inline eng::SceneObject* wallAt(Field& f, const eng::Vector3& offset) {
  eng::SceneObject* wall = f.run.scene().createObject("wall");
  wall->addComponent<eng::BoxCollider>()->setSize({4, 3, 0.1f});
  wall->transform().setPosition(walkers::kField + offset + eng::Vector3(0, 1.5f, 0));
  return wall;
}

}  // namespace talk_scene
