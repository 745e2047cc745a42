#pragma once
// Small components a body carries for level of detail.
//
// IsRendered: sits on the object of a body's skinned renderer. Its per-frame
// step clears the root character's isRendere (kept true in the swimming-club
// activity); onWillDraw, sent by the render service whenever a camera is about
// to draw the renderer (headless too), sets it again. Character::LOD reads the
// flag in the following frame. A body without it counts as never drawn.
// LODcull and LODshader only keep their settings for the game to read.
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

class Character;

class IsRendered : public eng::Behaviour {
 public:
  eng::Ref<Character> root;
  eng::ObjectRef current;  // the camera that rendered at start-up, if any

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onWillDraw() override;

 private:
  void findRoot();
};

class LODcull : public eng::Behaviour {
 public:
  float cullDist = 40;  // metres
  eng::ObjectRef camera;
  eng::Ref<eng::Renderer> mesh;
  eng::Ref<Character> cc;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
};

class LODshader : public eng::Behaviour {
 public:
  eng::Ref<eng::Renderer> rend;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
};

void registerLodComponents(eng::ComponentRegistry& registry);

}  // namespace game
