#pragma once
// Renderer: the base of every component the render service draws (mesh and
// skinned renderers, text meshes, lines, trails, particle systems).
//
// Visibility. Each frame the render service tests every enabled renderer on
// an active object against the view of every enabled camera (its world bounds
// against the camera's frustum, its object's layer against the camera's
// culling mask). isVisible() then says whether some camera sees it this frame,
// and stays so until the next frame's test; a renderer with nothing to draw
// (no mesh, empty text, no particles) is never visible. Behaviours of an
// object with a visible renderer get onWillDraw once that frame.
// A render service that draws nothing (headless) tests every frame only the
// renderers whose objects carry a behaviour that hears onWillDraw
// (Behaviour::hearsWillDraw) and those somebody asked about before; any other
// renderer is tested when first asked (isVisible, visibleCameraMask), against
// the views of the last frame's test, as it stands then, and every frame after
// that. A renderer attached since the last test is not visible until the next.
//
// Materials are held by handle, one per sub-mesh. In data they are names
// ("materials": ["Skin", "Red"]) looked up in the MaterialLibrary.
// ownMaterial(i) replaces slot i by this renderer's private copy (made once;
// later calls return the same copy), so colour or texture changes stay on
// this renderer. The copy keeps the shared material's name: clones and
// written data refer to the shared material.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/component_list.h"

namespace eng {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
 public:
  bool enabled = true;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  std::vector<MaterialHandle> materials;

  // Set by the render service each frame (header comment).
  bool isVisible() const { return visibleCameraMask() != 0; }
  // Bit i: seen by camera i of this frame's camera list (RenderFrame::cameras).
  std::uint32_t visibleCameraMask() const {
    if (untested_) askRenderService();
    return cameraMask_;
  }

  // The first material (nullptr when there is none).
  MaterialHandle material() const { return materials.empty() ? nullptr : materials[0]; }
  // Replaces the first material (adds a slot when there is none).
  void setMaterial(MaterialHandle m);
  void setMaterial(std::string_view name) { setMaterial(findMaterial(name)); }
  // This renderer's private copy of slot `index` (header comment). Slots up to
  // `index` that do not exist yet are added; an empty slot gets a fresh
  // default material.
  Material& ownMaterial(std::size_t index = 0);

  // Bounds in world space; meaningful only when hasContent().
  virtual Bounds worldBounds() const = 0;
  virtual bool hasContent() const = 0;
  // What the visibility pass tests: false when there is nothing to draw, else
  // the world bounds. A renderer whose bounds follow only its transform keeps
  // them until the transform (or an ancestor) changes.
  virtual bool visibilityBounds(Bounds& out) {
    if (!hasContent()) return false;
    out = worldBounds();
    return true;
  }

  // Enabled, on an active object and not being destroyed.
  bool drawable() const;

  void fields(FieldVisitor& v) override;
  void onAttach() final;
  void onDetach() final;

 private:
  friend class RenderSystem;
  // The first ask of a renderer that no frame tests (header comment).
  void askRenderService() const;
  std::uint32_t cameraMask_ = 0;
  bool untested_ = false;  // no frame tests it: the first ask does
  bool asked_ = false;     // every frame tests it from now on
  std::vector<MaterialHandle> ownCopies_;  // kept alive so their addresses stay unique
  // Places in the scene's renderer lists (component_list.h): every renderer,
  // and those the render service steps each frame (particles, trails).
  std::size_t listSlot_ = ComponentListBase::kNotListed;
  std::size_t steppedSlot_ = ComponentListBase::kNotListed;
};

// The key of the scene's list of renderers stepped every frame
// (Scene::componentList<Renderer, SteppedRenderers>()).
struct SteppedRenderers {};

}  // namespace eng
