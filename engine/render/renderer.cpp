/*
 * Holds what all renderers share: material slots, the drawable test, field loading and list
 * membership. Attaching puts a renderer in the scene's main list, and in a second one if it must
 * be stepped each frame. The mask itself is computed by the render service, which is called from
 * here only for a renderer that no frame tests.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/render/enum_field.h"
#include "engine/app/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {
constexpr std::pair<ShadowCastingMode, const char*> kShadowModeNames[] = {
    {ShadowCastingMode::Off, "Off"},
    {ShadowCastingMode::On, "On"},
    {ShadowCastingMode::TwoSided, "TwoSided"},
    {ShadowCastingMode::ShadowsOnly, "ShadowsOnly"},
};
}  // namespace

void Renderer::setMaterial(MaterialHandle m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

Material& Renderer::ownMaterial(std::size_t index) {
  // The resize must come before the reference below is taken, as it may move the slots.
  if (materials.size() <= index) materials.resize(index + 1);
  MaterialHandle& slot = materials[index];
  // Handles compare by address, so a slot that was given another material since gets a new copy.
  const bool owned = slot && std::any_of(ownCopies_.begin(), ownCopies_.end(),
                                         [&](const MaterialHandle& c) { return c == slot; });
  if (!owned) {
    slot = slot ? std::make_shared<Material>(*slot) : std::make_shared<Material>();
    ownCopies_.push_back(slot);
  }
  return *slot;
}

void Renderer::askRenderService() const {
  // Renderers are only ever made as mutable components: the answer is kept on this one.
  auto& self = const_cast<Renderer&>(*this);
  if (RenderSystem* render = gameObject().scene().engine().service<RenderSystem>())
    render->answerFirstAsk(self);
  else
    self.untested_ = false;
}

bool Renderer::drawable() const {
  return enabled && !destroyPending() && gameObject().activeInHierarchy() && !gameObject().destroyPending();
}

void Renderer::fields(FieldVisitor& v) {
  v("enabled", enabled);
  enumField(v, "shadowCastingMode", shadowCastingMode, kShadowModeNames);
  std::vector<std::string> names;
  for (const MaterialHandle& m : materials) names.push_back(m ? m->name : std::string());
  v("materials", names);
  if (!v.loading()) return;
  materials.resize(names.size());
  // A private copy has the shared material's name, so loading that same name leaves it in place.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!materials[i] || materials[i]->name != names[i]) materials[i] = findMaterial(names[i]);
}

void Renderer::onAttach() {
  Scene& scene = gameObject().scene();
  scene.componentList<Renderer>().add(this, listSlot_);
  // The casts see the derived type because the object is fully constructed when it is attached.
  if (dynamic_cast<ParticleSystem*>(this) || dynamic_cast<TrailRenderer*>(this))
    scene.componentList<Renderer, SteppedRenderers>().add(this, steppedSlot_);
}

void Renderer::onDetach() {
  Scene& scene = gameObject().scene();
  scene.componentList<Renderer>().remove(listSlot_);
  scene.componentList<Renderer, SteppedRenderers>().remove(steppedSlot_);
}

}  // namespace eng
