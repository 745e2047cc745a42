#pragma once
// The school's vehicles for the riding tests: play begun with the clock held
// (reaction_scene.h), English texts, the vehicles found where they are
// parked, and the player put on foot beside one with a companion (its
// lover) a given distance away.
#include <cstddef>
#include <string>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/pad_tap.h"
#include "game/player/vehicle_table.h"
#include "game/reaction_scene.h"
#include "game/talk_scene.h"
#include "game/walkers.h"

namespace garage {

using game::Character;
using game::Main;
using reaction_scene::Field;

struct Garage {
  Garage() {
    Main::English = true;
    pad_tap::showHud(f.run);
    if (!ready()) return;
    for (int kind = 0; kind < game::kVehicleKinds; ++kind)
      if (eng::SceneObject* v = vehicle(kind)) parked[kind] = v->transform().position();
  }
  ~Garage() { eng::input().setAxis("Vertical", 0); }

  Field f{1};
  eng::Vector3 parked[game::kVehicleKinds];

  bool ready() const {
    if (!f.ready() || f.player->mobiles.size() < game::kVehicleKinds) return false;
    for (int kind = 0; kind < game::kVehicleKinds; ++kind)
      if (!f.player->mobiles[static_cast<std::size_t>(kind)]) return false;
    return true;
  }
  Character& player() { return *f.player; }
  Character& companion() { return f.at(0); }
  eng::SceneObject* vehicle(int kind) { return player().mobiles[static_cast<std::size_t>(kind)].get(); }

  // The player on foot 2.5 m to the left of vehicle `kind`, its companion
  // (the player's lover) `metres` behind the player.
  void standBeside(int kind, float metres = 3) {
    Character& p = player();
    const eng::Vector3 at = parked[kind] + eng::Vector3{-2.5f, 0, 0};
    f.putPlayer(at - walkers::kField);
    talk_scene::freeToTalk(p);
    p.isJump = false;
    Character& c = talk_scene::place(f, 0, at + eng::Vector3{0, 0, -metres} - walkers::kField);
    p.lover = c.no;
    f.settle();
  }
  void mount(int kind) {
    player().mobileNo = kind;
    player().mobileRide(kind);
  }
  void clickPad(const std::string& pad) { pad_tap::tapPad(f.run, pad); }
  void clickA() { clickPad("PadA"); }
  // Vehicle `kind` mounted alone and left at once.
  void rideAndLeave(int kind) {
    standBeside(kind, 10);
    mount(kind);
    clickA();
  }
  bool sitsDown(const Character& c) {
    auto* animator = game::componentAt<eng::Animator>(c.anim);
    return animator && animator->getBool("SitDown");
  }
  // The prompt line that says how to leave the vehicle.
  std::string getOffLine() {
    auto* text = game::componentAt<eng::Text>(player().ActionText2);
    return text ? text->text : "<none>";
  }
};

}  // namespace garage
