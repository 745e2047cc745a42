#pragma once
// LooksLineUp: a demonstration that stands bound students with different
// looks in a row (the "Looks" scene). Each entry is placed the way the
// spawner places a body, its look numbers set, and then bound, which draws
// its hair, glasses and costume; then its accessories are put on and its
// item stowed. The game never loads it.
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace game {

class LooksLineUp : public eng::Behaviour {
 public:
  struct Student {
    std::string body = "Tavinel/npc";           // guards and maids: their whole body
    std::string model = "Tavinel/f02_h_noRag";  // "": the body has its own model
    int type = 0;
    int sex = 0;
    int modelNo = 0;
    int hairNo = 1;
    int hairColor = 0;
    int eyeColor = 0;
    int megane = 0;
    int cosNo = 0;
    bool rev = false;
    std::vector<std::string> wear;  // accessory templates put on the head
    std::string stow;               // an item template stowed on the body ("": none)
    void fields(eng::FieldVisitor& v);
  };
  std::vector<Student> students;
  float spacing = 0.9f;  // metres between neighbours
  int firstNo = 10;      // roster number of the first

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
};

}  // namespace game
