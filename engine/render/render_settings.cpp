/*
 * Answers which sky colours apply and which settings component is in force, and passes the
 * component's values through a field visitor. Attaching enters the component in the scene's typed
 * list and detaching removes it by the remembered slot. The lookup walks that list, so a component
 * can be found just while it is attached.
 */
#include "engine/render/render_settings.h"

#include "engine/app/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {

Color RenderSettings::skyTop() const {
  return skyMaterial ? skyMaterial->getColor("_SkyTop", skyMaterial->color) : skyTopColor;
}

Color RenderSettings::skyBottom() const {
  return skyMaterial ? skyMaterial->getColor("_SkyBottom", skyMaterial->color) : skyBottomColor;
}

RenderSettings* RenderSettings::current() { return Engine::exists() ? of(Engine::current().scene()) : nullptr; }

RenderSettings* RenderSettings::of(const Scene& scene) {
  // An entry may be null, hence the test of s. The first usable one in list order wins.
  for (const auto& e : scene.componentList<RenderSettings>().entries())
    if (RenderSettings* s = e.item; s && s->gameObject().activeInHierarchy() && !s->destroyPending()) return s;
  return nullptr;
}

void RenderSettings::fields(FieldVisitor& v) {
  std::string sky = skyMaterial ? skyMaterial->name : std::string();
  v("skyMaterial", sky);
  // The lookup is skipped when the held material already has this name, so the current handle
  // survives.
  if (v.loading() && (!skyMaterial || skyMaterial->name != sky)) skyMaterial = findMaterial(sky);
  v("skyTopColor", skyTopColor);
  v("skyBottomColor", skyBottomColor);
  v("ambientLight", ambientLight);
  v("fog", fog);
  v("fogColor", fogColor);
  v("fogDensity", fogDensity);
  v("sun", sun);
}

void RenderSettings::onAttach() { gameObject().scene().componentList<RenderSettings>().add(this, listSlot_); }
void RenderSettings::onDetach() { gameObject().scene().componentList<RenderSettings>().remove(listSlot_); }

}  // namespace eng
