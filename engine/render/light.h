#pragma once
// Light: a directional, point or spot light.
//
// Directional lights shine along their object's forward axis from infinitely
// far; point and spot lights sit at the object's position and reach `range`
// metres; a spot's cone is spotAngle degrees wide about forward. Intensity
// scales the colour (1 is the plain colour); bounceIntensity scales the
// light's share of the ambient light. `shadows` says how the light casts
// shadows; None switches its shadows off.
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/component_list.h"

namespace eng {

class Scene;

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  bool enabled = true;
  LightType type = LightType::Point;
  float intensity = 1;
  float bounceIntensity = 1;
  float range = 10;
  float spotAngle = 30;
  Color color = Color::white();
  LightShadows shadows = LightShadows::None;

  bool drawable() const;
  // Enabled lights on active objects of the scene, in scene order.
  static std::vector<Light*> allLights(const Scene& scene);

  void fields(FieldVisitor& v) override;
  void onAttach() override;
  void onDetach() override;

 private:
  std::size_t listSlot_ = ComponentListBase::kNotListed;
};

}  // namespace eng
