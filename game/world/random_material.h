#pragma once
// RandomMaterial: gives `targetRenderer` one of `materials`, drawn at random,
// at its first step.
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class RandomMaterial : public eng::Behaviour {
 public:
  eng::Ref<eng::Renderer> targetRenderer;
  std::vector<std::string> materials;  // material names, at least one

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
};

}  // namespace game
