#pragma once
// RenderSettings: the scene's sky, ambient light, fog and sun, set from a
// component on a scene object ("RenderSettings" in data).
//
// The sky is drawn as a vertical gradient: with a sky material, its colours
// "_SkyTop" and "_SkyBottom" (each falling back to the material's colour);
// without one, skyTopColor and skyBottomColor. Fog density is per metre
// (exponential fog). The sun is the light the day clock dims and brightens;
// without one the render service uses the first enabled directional light.
//
// RenderSettings::current() is the first such component on an active object
// of the current engine's scene, or nullptr when the scene has none (the
// window then draws the defaults of a fresh RenderSettings).
#include "engine/math/color.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/component_list.h"

namespace eng {

class Scene;

class RenderSettings : public Component {
 public:
  MaterialHandle skyMaterial;
  Color skyTopColor{0.35f, 0.55f, 0.9f, 1};
  Color skyBottomColor{0.8f, 0.87f, 0.95f, 1};
  Color ambientLight{0.4f, 0.4f, 0.45f, 1};
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  float fogDensity = 0.01f;
  Ref<Light> sun;

  Color skyTop() const;
  Color skyBottom() const;
  void setSkyMaterial(std::string_view name) { skyMaterial = findMaterial(name); }

  static RenderSettings* current();
  static RenderSettings* of(const Scene& scene);

  void fields(FieldVisitor& v) override;
  void onAttach() override;
  void onDetach() override;

 private:
  std::size_t listSlot_ = ComponentListBase::kNotListed;
};

}  // namespace eng
