#pragma once
// The engine's own small demo scene (assets/scenes/demo.json): walkers that
// pace between way points in routines and a spawner that drops template
// copies and clears them away, each saying what it does on the log.
#include <vector>

#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace eng {

class ComponentRegistry;

class DemoWalker : public Behaviour {
 public:
  std::vector<ObjectRef> points;
  float speed = 1.5f;  // metres per second
  float pause = 1.0f;  // seconds at each point

  void fields(FieldVisitor& v) override {
    v("points", points);
    v("speed", speed);
    v("pause", pause);
  }
  void onStart() override;

 private:
  Routine patrol();
  Routine walkTo(Vector3 target);
};

class DemoSpawner : public Behaviour {
 public:
  std::string templatePath = "demo/ball";
  float interval = 2.0f;  // seconds between drops
  float lifetime = 3.0f;  // seconds a copy lives

  void fields(FieldVisitor& v) override {
    v("templatePath", templatePath);
    v("interval", interval);
    v("lifetime", lifetime);
  }
  void onStart() override;
  void drop();

 private:
  int dropped_ = 0;
};

void registerDemoComponents(ComponentRegistry& registry);

}  // namespace eng
