/*
 * Collects a scene's lights and maps their settings to data fields. Attaching adds a light to the
 * scene's list and detaching removes it through the same listSlot_, so a disabled light stays
 * listed and drawable() is asked anew on each allLights() call.
 */
#include "engine/render/light.h"

#include "engine/render/enum_field.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {
constexpr std::pair<LightType, const char*> kTypeNames[] = {
    {LightType::Directional, "Directional"},
    {LightType::Point, "Point"},
    {LightType::Spot, "Spot"},
};
constexpr std::pair<LightShadows, const char*> kShadowNames[] = {
    {LightShadows::None, "None"},
    {LightShadows::Hard, "Hard"},
    {LightShadows::Soft, "Soft"},
};
}  // namespace

bool Light::drawable() const {
  // Destruction pending on either the light or its object is enough to leave it out, even while it
  // is still listed.
  return enabled && !destroyPending() && gameObject().activeInHierarchy() && !gameObject().destroyPending();
}

std::vector<Light*> Light::allLights(const Scene& scene) {
  std::vector<Light*> out;
  scene.componentList<Light>().forEach([&](Light& l) {
    if (l.drawable()) out.push_back(&l);
  });
  return out;
}

void Light::fields(FieldVisitor& v) {
  v("enabled", enabled);
  enumField(v, "type", type, kTypeNames);
  v("intensity", intensity);
  v("bounceIntensity", bounceIntensity);
  v("range", range);
  v("spotAngle", spotAngle);
  v("color", color);
  enumField(v, "shadows", shadows, kShadowNames);
}

void Light::onAttach() { gameObject().scene().componentList<Light>().add(this, listSlot_); }
void Light::onDetach() { gameObject().scene().componentList<Light>().remove(listSlot_); }

}  // namespace eng
