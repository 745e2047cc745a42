/*
 * Translates a RenderFrame into GlRenderer calls. drawFrame opens the frame, asks for the
 * characters of its texts, then runs drawCamera for each camera in order; that builds the view,
 * sky and lights and sends the items whose mask names the camera. The helpers reduce materials,
 * text anchors and bones to the plain values the renderer takes. The calls nest: beginFrame, a
 * beginView and endView pair per camera, endFrame.
 */
#include "engine/window/gl_backend.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/window/gl_renderer.h"
#include "engine/window/gui_layer.h"

namespace eng {
namespace {

constexpr Color kDecalColor{0.45f, 0.02f, 0.02f, 0.9f};

// Skips empty slots. A null list, or one with only empty handles, gives nullptr, which the callers
// turn into white and a plain surface.
const Material* firstMaterial(const MaterialList* materials) {
  if (materials)
    for (const MaterialHandle& m : *materials)
      if (m) return m.get();
  return nullptr;
}

Color firstColor(const MaterialList* materials) {
  const Material* m = firstMaterial(materials);
  return m ? m->color : Color::white();
}

SurfaceStyle surfaceStyle(const MaterialList* materials, ShadowCastingMode casting) {
  SurfaceStyle style;
  style.castsShadow = casting != ShadowCastingMode::Off;
  if (const Material* m = firstMaterial(materials)) {
    style.outline = m->shader == Shaders::kToonOutline || m->shader == Shaders::kToonHairOutline;
    if (m->shader == Shaders::kSnow) style.snow = m->getFloat(Shaders::kSnowAmount);
    if (const TextureHandle& texture = m->texture()) {
      style.texture = texture;
      style.uvScale = m->mainTextureScale;
      style.uvOffset = m->mainTextureOffset;
    }
  }
  return style;
}

// Columns 0 to 2 of a transform are its scaled axes and column 3 its position, so the length of an
// axis column is the scale along that axis.
Vector3 column(const Matrix4x4& m, int c) { return {m(0, c), m(1, c), m(2, c)}; }

ViewClear viewClear(CameraClearFlags flags) {
  switch (flags) {
    case CameraClearFlags::Sky: return ViewClear::Sky;
    case CameraClearFlags::SolidColor: return ViewClear::Color;
    case CameraClearFlags::Depth: return ViewClear::Depth;
    case CameraClearFlags::Nothing: return ViewClear::Nothing;
  }
  return ViewClear::Sky;
}

TextLayout textLayout(const TextMesh& text, const Matrix4x4& localToWorld) {
  TextLayout layout;
  const int a = static_cast<int>(text.anchor);  // rows of three: upper, middle, lower
  // Anchor 7 is column 1 of row 2: pivotX 0.5, pivotY 1.
  layout.pivotX = 0.5f * static_cast<float>(a % 3);
  layout.pivotY = 0.5f * static_cast<float>(a / 3);
  layout.alignment = text.alignment == TextMeshAlignment::Left ? 0.0f : text.alignment == TextMeshAlignment::Center ? 0.5f : 1.0f;
  layout.lineHeight = text.lineHeight() * column(localToWorld, 1).magnitude();
  return layout;
}

// The draw holds a plain mesh pointer while drawMesh takes a handle, so the handle is borrowed
// from the component, which must be a MeshRenderer for the cast to hold. When its mesh is not the
// one in the draw, an empty handle comes back and the caller skips the item. That handle is static
// because a reference to it is returned.
const MeshHandle& sharedHandle(const MeshDraw& d) {
  static const MeshHandle none;
  const MeshHandle& mesh = static_cast<const MeshRenderer*>(d.renderer)->sharedMesh();
  return mesh.get() == d.mesh ? mesh : none;
}

void drawBones(GlRenderer& renderer, const SkinnedDraw& d) {
  static const MeshHandle box = findMesh("Cube");
  static const MeshHandle ball = findMesh("Sphere");
  if (d.bones.empty()) return;
  const Color color = firstColor(d.materials);
  std::unordered_set<const Transform*> bones(d.bones.begin(), d.bones.end());
  bones.erase(nullptr);
  // Bones with at least one listed child. A bone missing here ends a chain and gets the ball.
  std::unordered_set<const Transform*> parents;
  for (const Transform* b : bones)
    if (b->parent() && bones.contains(b->parent())) parents.insert(b->parent());
  for (const Transform* b : d.bones) {
    if (!b || !b->parent() || !bones.contains(b->parent())) continue;
    const Vector3 from = b->parent()->position(), to = b->position();
    const Vector3 along = to - from;
    const float length = along.magnitude();
    if (length < 1e-4f) continue;
    // A bone 0.4 long gets a box 0.12 thick and a ball of 0.24; one 1.0 long hits the upper
    // limits, 0.16 and 0.25.
    const float thickness = std::clamp(length * 0.3f, 0.05f, 0.16f);
    // Turns the box's z side along the bone. For an almost vertical bone, up would be parallel to
    // it and leave the roll undefined, so forward stands in.
    const Quaternion turn = Quaternion::lookRotation(along, std::fabs(along.normalized().y) > 0.99f ? Vector3::forward() : Vector3::up());
    renderer.drawMesh(box, Matrix4x4::trs((from + to) * 0.5f, turn, {thickness, thickness, length}), color);
    if (!parents.contains(b)) {
      const float size = std::clamp(length * 0.6f, 0.08f, 0.25f);
      renderer.drawMesh(ball, Matrix4x4::trs(to, Quaternion::identity(), {size, size, size}), color);
    }
  }
}

}  // namespace

void GlRenderBackend::drawFrame(const RenderFrame& frame) {
  frameDrawn_ = true;
  renderer_.setFont(gui_.font(), gui_.fontTexture());
  renderer_.beginFrame(framebufferWidth_, framebufferHeight_, frame.environment.skyBottom, frame.screenWidth,
                       frame.screenHeight);
  for (const TextDraw& t : frame.texts) gui_.requireCharacters(t.text->text);
  for (int i = 0; i < static_cast<int>(frame.cameras.size()); ++i) drawCamera(frame, i);
  renderer_.endFrame();
}

void GlRenderBackend::drawCamera(const RenderFrame& frame, int index) {
  const RenderCamera& camera = frame.cameras[index];
  // Camera i owns bit i of each item's cameraMask: index 2 tests the value 4.
  const std::uint32_t bit = 1u << index;

  ViewState view;
  view.x = static_cast<int>(std::lround(camera.pixelRect.x));
  view.y = static_cast<int>(std::lround(camera.pixelRect.y));
  // Rounding can bring a thin rectangle to 0, so a view gets at least one pixel each way.
  view.width = std::max(1, static_cast<int>(std::lround(camera.pixelRect.width)));
  view.height = std::max(1, static_cast<int>(std::lround(camera.pixelRect.height)));
  view.worldToView = camera.worldToCamera;
  view.projection = camera.projection;
  view.position = camera.position;
  view.rotation = camera.rotation;
  view.clear = viewClear(camera.clearFlags);
  view.clearColor = camera.backgroundColor;

  const EnvironmentDraw& env = frame.environment;
  SkyGradient sky{env.skyTop, env.skyBottom};
  LightingState lighting;
  lighting.ambient = env.ambientLight;
  lighting.fog = {env.fog, env.fogColor, env.fogDensity};
  std::vector<const LightDraw*> local;
  for (const LightDraw& l : frame.lights) {
    const Color c = l.color * l.intensity;
    if (l.type == LightType::Directional) {
      // Must run before the push, while the current size is still the index this light is about to
      // take. Once set, the value is no longer negative, so later lights leave it alone.
      if (lighting.shadowLight < 0 && l.shadows != LightShadows::None)
        lighting.shadowLight = static_cast<int>(lighting.directional.size());
      lighting.directional.push_back({l.direction, c});
    } else {
      local.push_back(&l);
    }
  }
  const auto distance = [&](const LightDraw* l) { return (l->position - camera.position).sqrMagnitude(); };
  // Squared distances sort like true ones. Equal distances keep the frame's order, so the cut
  // below picks the same lights for the same input.
  std::stable_sort(local.begin(), local.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); });
  if (local.size() > static_cast<std::size_t>(GlRenderer::kMaxPointLights)) local.resize(GlRenderer::kMaxPointLights);
  for (const LightDraw* l : local) lighting.point.push_back({l->position, l->color * l->intensity, l->range});

  renderer_.beginView(view, sky, lighting);

  for (const MeshDraw& d : frame.meshes)
    if (d.cameraMask & bit)
      if (const MeshHandle& mesh = sharedHandle(d))
        renderer_.drawMesh(mesh, d.localToWorld, firstColor(d.materials), surfaceStyle(d.materials, d.shadows));

  for (const SkinnedDraw& d : frame.skinned) {
    if (!(d.cameraMask & bit)) continue;
    const MeshHandle& mesh = d.renderer->sharedMesh();
    // The mesh must also be the one recorded in the draw. What fails here goes to drawBones, which
    // draws nothing without bones.
    if (mesh && mesh.get() == d.mesh && !mesh->empty() && mesh->boneWeights.empty())
      renderer_.drawMesh(mesh, d.localToWorld, firstColor(d.materials), surfaceStyle(d.materials, d.shadows));
    else
      drawBones(renderer_, d);
  }

  for (const TextDraw& t : frame.texts)
    if (t.cameraMask & bit)
      renderer_.drawText(t.text->text, column(t.localToWorld, 3), textLayout(*t.text, t.localToWorld), t.text->color);

  for (const LineDraw& l : frame.lines) {
    // With a single point the division by size - 1 below would be by zero.
    if (!(l.cameraMask & bit) || l.points.size() < 2) continue;
    std::vector<float> widths(l.points.size());
    std::vector<Color> colors(l.points.size());
    for (std::size_t i = 0; i < l.points.size(); ++i) {
      // Spread by point index, not by length along the line: three points going from width 0.2 to
      // 0.1 get 0.2, 0.15 and 0.1.
      const float t = static_cast<float>(i) / static_cast<float>(l.points.size() - 1);
      widths[i] = l.firstWidth + (l.lastWidth - l.firstWidth) * t;
      colors[i] = Color::lerp(l.firstColor, l.lastColor, t);
    }
    renderer_.drawRibbon(l.points, widths, colors);
  }

  for (const ParticleDraw& p : frame.particles) {
    if (!(p.cameraMask & bit)) continue;
    const Color tint = firstColor(p.materials);
    // World-space particles are used as they stand. Local ones are scaled by the length of the x
    // axis, so an uneven scale counts along x only.
    const float scale = p.worldSpace ? 1.0f : column(p.localToWorld, 0).magnitude();
    for (const Particle& particle : *p.particles) {
      const Vector3 at = p.worldSpace ? particle.position : p.localToWorld.multiplyPoint3x4(particle.position);
      renderer_.drawBillboard(at, particle.size * scale, particle.color * tint);
    }
  }

  // The normal passed is the reverse of the decal's z axis, and the size is the length of its x
  // axis.
  for (const DecalDraw& d : frame.decals)
    if (d.cameraMask & bit)
      renderer_.drawMark(column(d.decalToWorld, 3), -column(d.decalToWorld, 2), column(d.decalToWorld, 0).magnitude(),
                         kDecalColor);

  renderer_.endView();
}

}  // namespace eng
