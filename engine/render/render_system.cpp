/*
 * Turns the scene's cameras and renderers into per-camera visibility masks, then into hook calls
 * and a frame for the backend. The camera arrays are filled first, because the bit numbers in the
 * masks are indices into them. Visibility is either rebuilt whole, when a stamp shows that the
 * structure changed, or updated from the transforms that moved. Between frames, the list of
 * visible renderers also records whose masks must be zeroed by the next pass. Questions asked
 * between frames are answered from the last frame's cameras and join the same lists.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/render/decal_set.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/hook_stamps.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// Built on first use and then shared by every caller that finds no render service.
Screen& defaultScreen() {
  static Screen screen;
  return screen;
}

}  // namespace

Screen& screenFor(const Scene& scene) {
  RenderSystem* render = scene.engine().service<RenderSystem>();
  return render ? render->screen() : defaultScreen();
}

Screen& currentScreen() { return Engine::exists() ? screenFor(Engine::current().scene()) : defaultScreen(); }

// Index i means the same camera in cameras_, renderCameras_ and frusta_, and it is bit i of a
// renderer's mask, so the three must be filled together and in the same order.
void RenderSystem::setUpCameras() {
  cameras_.clear();
  engine_.scene().componentList<Camera>().forEach([&](Camera& c) {
    if (c.drawable()) cameras_.push_back(&c);
  });
  // Increasing depth, ties in scene order (an insertion sort: stable, and no
  // buffer to allocate).
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
      std::swap(cameras_[j], cameras_[j - 1]);
  // The list is sorted by now, so cutting its end drops the greatest depths. The limit also keeps
  // 1u << i valid: 32 cameras use bits 0 to 31 of the mask.
  if (cameras_.size() > static_cast<std::size_t>(RenderCamera::kMaxCameras)) {
    static bool said = false;
    if (!said) logWarning("render: more than 32 cameras; the deepest are not drawn");
    said = true;
    cameras_.resize(RenderCamera::kMaxCameras);
  }
  renderCameras_.clear();
  frusta_.clear();
  for (const Camera* c : cameras_) {
    RenderCamera rc{};
    rc.camera = c;
    rc.position = c->transform().position();
    rc.rotation = c->transform().rotation();
    rc.worldToCamera = c->worldToCameraMatrix();
    rc.projection = c->projectionMatrix();
    // The view matrix applies first, then the projection. The frustum taken from this product is
    // in world space, so world bounds are tested against it without being transformed.
    rc.viewProjection = rc.projection * rc.worldToCamera;
    rc.pixelRect = c->pixelRect();
    rc.clearFlags = c->clearFlags;
    rc.backgroundColor = c->backgroundColor;
    rc.depth = c->depth;
    rc.cullingMask = c->cullingMask;
    renderCameras_.push_back(rc);
    frusta_.push_back(frustumOf(rc.viewProjection));
  }
}

namespace {

// Whether a behaviour of the object hears onWillDraw.
bool heardWhenDrawn(const SceneObject& o) {
  if (o.behaviourCount() == 0) return false;
  for (const auto& c : o.components())
    if (const Behaviour* b = c->asBehaviour(); b && b->hearsWillDraw()) return true;
  return false;
}

// Masking the layer with 31 keeps the shift in range. Layer 5 gives bit value 32, and the camera's
// culling mask must contain it.
bool seenBy(const Renderer& r, const Bounds& b, const RenderCamera& camera, const Frustum& f) {
  const std::uint32_t layerBit = 1u << (r.gameObject().layer() & 31);
  return (camera.cullingMask & layerBit) && r.drawable() && boxInFrustum(f, b) != Containment::Outside;
}

}  // namespace

void RenderSystem::rebuildVisibility(Scene& scene) {
  // From scratch: the renderers came or went, something was re-parented, a
  // mesh changed hands, a listener came, or this is another scene. Nothing
  // kept from before is read: the renderers it named may be gone.
  grid_.clear();
  groups_.clear();
  // Cleared together with groups_, since its values are indices into that list.
  groupIndex_.clear();
  loose_.clear();
  visible_.clear();
  const bool everything = testsEverything();
  scene.componentList<Renderer>().forEach([&](Renderer& r) {
    r.cameraMask_ = 0;
    // A renderer is left out only when all three hold: nothing needs everything tested, nobody has
    // asked about it, and no behaviour on its object hears the hook. asked_ is not reset here, so
    // an earlier question outlasts rebuilds.
    r.untested_ = !everything && !r.asked_ && !heardWhenDrawn(r.gameObject());
    // The grid was emptied above, so a place remembered from before no longer refers to anything
    // in it.
    if (auto* m = dynamic_cast<MeshRenderer*>(&r)) m->gridPlace_ = {};
    if (!r.untested_) track(r);
  });
}

void RenderSystem::track(Renderer& r) {
  auto* m = dynamic_cast<MeshRenderer*>(&r);
  if (!m) {
    loose_.push_back(&r);
    return;
  }
  Bounds b;
  // Without a mesh now it cannot get one without a filter change, which
  // brings the next rebuild.
  if (!m->visibilityBounds(b)) return;
  grid_.place(*m, m->gridPlace_, b);
  const Transform* root = &m->transform().root();
  // The map holds an index, not a pointer, because groups_ may reallocate as it grows. A new root
  // gets the current size, which is where the next line appends it: the third root gets 2.
  auto [it, added] = groupIndex_.try_emplace(root, groups_.size());
  if (added) groups_.push_back({root, {}});
  groups_[it->second].members.push_back(m);
}

// Works on the cameras and frusta left by the last setUpCameras. Before the first frame there are
// none, so the mask comes out 0. A renderer seen by cameras 0 and 2 gets 1 | 4 = 5.
void RenderSystem::answerFirstAsk(Renderer& r) {
  r.untested_ = false;
  r.asked_ = true;
  track(r);
  Bounds b;
  std::uint32_t mask = 0;
  if (r.visibilityBounds(b))
    for (std::size_t i = 0; i < renderCameras_.size(); ++i)
      if (seenBy(r, b, renderCameras_[i], frusta_[i])) mask |= 1u << i;
  r.cameraMask_ = mask;
  // Needed even between frames: the next incremental pass zeroes only the masks of renderers in
  // this list, and a mask set without an entry here would stay set.
  if (mask) visible_.push_back(&r);
  visibleCount_ = static_cast<int>(visible_.size());
}

int RenderSystem::visibleRendererCount() {
  if (!countAsked_) {
    // Makes testsEverything() true for good. Without a backend this differs from
    // builtForEverything_, so the next pass does one full rebuild.
    countAsked_ = true;
    engine_.scene().componentList<Renderer>().forEach([&](Renderer& r) {
      if (r.untested_) answerFirstAsk(r);
    });
  }
  return visibleCount_;
}

void RenderSystem::followMoves() {
  // Only hierarchies with a change since the last pass are looked into.
  for (Group& g : groups_) {
    // One test on the root dismisses a whole unmoved hierarchy. The test per member then spares
    // the siblings of a part that moved.
    if (!g.root->subtreeChangedSince(passStamp_)) continue;
    for (MeshRenderer* m : g.members) {
      if (!m->transform().changedSince(passStamp_)) continue;
      Bounds b;
      if (m->visibilityBounds(b)) grid_.place(*m, m->gridPlace_, b);
    }
  }
}

void RenderSystem::updateVisibility(Scene& scene) {
  const auto& list = scene.componentList<Renderer>();
  // The kept lists hold raw pointers, so they may be read only while all of these stamps match. A
  // difference in any one leads to the rebuild, which reads none of them.
  if (scene.serial() != sceneSerial_ || list.version() != listVersion_ ||
      Transform::hierarchyStamp() != hierarchyStamp_ || MeshFilter::changeStamp() != filterStamp_ ||
      willDrawHookStamp() != listenerStamp_ || testsEverything() != builtForEverything_) {
    sceneSerial_ = scene.serial();
    listVersion_ = list.version();
    hierarchyStamp_ = Transform::hierarchyStamp();
    filterStamp_ = MeshFilter::changeStamp();
    listenerStamp_ = willDrawHookStamp();
    builtForEverything_ = testsEverything();
    rebuildVisibility(scene);
  } else {
    // Only renderers seen last time can have bits set, so the rest need no visit.
    for (Renderer* r : visible_) r->cameraMask_ = 0;
    visible_.clear();
    followMoves();
  }
  // Taken after the bounds were brought up to date. A transform moved later, for example by an
  // onWillDraw hook, carries a newer stamp and is picked up by the next pass.
  passStamp_ = Transform::latestChangeStamp();
  Transform::noteSubtreeRead();

  auto see = [&](Renderer& r, std::size_t camera) {
    const std::uint32_t layerBit = 1u << (r.gameObject().layer() & 31);
    if (!(renderCameras_[camera].cullingMask & layerBit) || !r.drawable()) return;
    // A mask still at 0 means that no earlier camera saw this renderer, so it enters the list
    // once. Seen by cameras 0 and 2, it is added at camera 0 and its mask goes from 1 to 5.
    if (r.cameraMask_ == 0) visible_.push_back(&r);
    r.cameraMask_ |= 1u << camera;
  };
  for (std::size_t i = 0; i < renderCameras_.size(); ++i) {
    grid_.query(frusta_[i], [&](MeshRenderer& m) { see(m, i); });
    for (Renderer* r : loose_) {
      Bounds b;
      // Testing drawable() first saves computing bounds for a disabled renderer.
      if (r->drawable() && r->visibilityBounds(b) && boxInFrustum(frusta_[i], b) != Containment::Outside) see(*r, i);
    }
  }
  visibleCount_ = static_cast<int>(visible_.size());
}

void RenderSystem::inAttachOrder(std::vector<Renderer*>& renderers) {
  std::sort(renderers.begin(), renderers.end(),
            [](const Renderer* a, const Renderer* b) { return a->listSlot_ < b->listSlot_; });
}

void RenderSystem::draw() {
  Scene& scene = engine_.scene();

  // 1. simulation
  const float dt = engine_.time().deltaTime;
  const double now = engine_.time().time;
  scene.componentList<Renderer, SteppedRenderers>().forEach([&](Renderer& r) {
    // The enabled flag is not looked at, so a disabled particle system or trail on an active
    // object is still advanced.
    if (r.destroyPending() || !r.gameObject().activeInHierarchy()) return;
    if (auto* p = dynamic_cast<ParticleSystem*>(&r))
      p->simulate(dt);
    else if (auto* t = dynamic_cast<TrailRenderer*>(&r))
      t->step(now);
  });

  // 2. cameras
  setUpCameras();

  // 3. visibility
  updateVisibility(scene);

  // 4. the hooks: the objects with behaviours, in the order their renderers
  // were attached (only those are put in order: the rest have no hook).
  willDrawRenderers_.clear();
  for (Renderer* r : visible_)
    if (r->gameObject().behaviourCount() > 0) willDrawRenderers_.push_back(r);
  inAttachOrder(willDrawRenderers_);
  visibleObjects_.clear();
  // The counter is shared by all render systems, so no two passes have the same number. Marking an
  // object with it drops duplicates without a set and without resetting marks: an object with
  // three visible renderers is added once.
  static std::uint64_t passes = 0;
  const std::uint64_t pass = ++passes;
  for (Renderer* r : willDrawRenderers_) {
    SceneObject& o = r->gameObject();
    if (o.willDrawPass != pass) {
      o.willDrawPass = pass;
      visibleObjects_.push_back(&o);
    }
  }
  // Runs after the masks are settled, so what a hook changes does not alter who is visible this
  // frame.
  scene.stepWillDraw(visibleObjects_);

  // 5. the window, which draws in attach order too
  if (backend_) {
    inAttachOrder(visible_);
    buildFrame();
    backend_->drawFrame(frame_);
  }
}

void RenderSystem::buildFrame() {
  const Scene& scene = engine_.scene();
  // Refilled in place: the lists keep their room from frame to frame.
  RenderFrame& frame = frame_;
  frame.frameCount = engine_.time().frameCount;
  frame.screenWidth = screen_.width();
  frame.screenHeight = screen_.height();
  frame.cameras = renderCameras_;
  frame.meshes.clear();
  frame.skinned.clear();
  frame.texts.clear();
  frame.lines.clear();
  frame.particles.clear();
  frame.decals.clear();
  frame.lights.clear();
  frame.environment = {};

  for (const Renderer* r : visible_) {
    // Tested again because a hook may have disabled the renderer or deactivated its object since
    // the visibility pass.
    if (!r->isVisible() || !r->drawable()) continue;
    const std::uint32_t mask = r->visibleCameraMask();
    const Matrix4x4 toWorld = r->transform().localToWorldMatrix();
    if (auto* m = dynamic_cast<const MeshRenderer*>(r)) {
      const Mesh* mesh = m->mesh();
      if (mesh && !mesh->empty()) frame.meshes.push_back({m, mesh, &m->materials, toWorld, m->shadowCastingMode, mask});
    } else if (auto* s = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
      SkinnedDraw d{s, s->sharedMesh().get(), &s->materials, toWorld, {}, nullptr, &s->blendShapeWeights(),
                    s->shadowCastingMode, mask};
      d.bones.reserve(s->bones.size());
      // A missing bone keeps its place as null, so the bones after it keep their indices.
      for (const ObjectRef& b : s->bones) d.bones.push_back(b ? &b->transform() : nullptr);
      d.rootBone = s->rootBone ? &s->rootBone->transform() : nullptr;
      frame.skinned.push_back(std::move(d));
    } else if (auto* t = dynamic_cast<const TextMesh*>(r)) {
      frame.texts.push_back({t, toWorld, mask});
    } else if (auto* l = dynamic_cast<const LineRenderer*>(r)) {
      frame.lines.push_back({l, l->worldPositions(), l->startWidth, l->endWidth, l->startColor, l->endColor,
                             &l->materials, mask});
    } else if (auto* tr = dynamic_cast<const TrailRenderer*>(r)) {
      // The ends are swapped compared with a line: the trail's first point takes the end width and
      // colour. With startWidth 1 and endWidth 0, firstWidth is 0 and lastWidth is 1.
      LineDraw d{tr, {}, tr->endWidth, tr->startWidth, tr->endColor, tr->startColor, &tr->materials, mask};
      for (const TrailPoint& p : tr->points()) d.points.push_back(p.position);
      frame.lines.push_back(std::move(d));
    } else if (auto* p = dynamic_cast<const ParticleSystem*>(r)) {
      frame.particles.push_back({p, &p->particles(), p->worldSpace, toWorld, &p->materials, mask});
    }
  }

  for (const auto& entry : scene.componentList<DecalSet>().entries()) {
    const DecalSet* set = entry.item;
    if (!set || set->decals().empty() || set->destroyPending()) continue;
    const SceneObject* o = &set->gameObject();
    if (!o->activeInHierarchy()) continue;
    // Decals have no visibility test of their own and borrow that of the object's renderers. Masks
    // 1 and 4 combine to 5, and with no bit set the whole set is skipped.
    std::uint32_t mask = 0;
    for (const Renderer* r : o->getComponents<Renderer>())
      if (r->drawable()) mask |= r->visibleCameraMask();
    if (!mask) continue;
    // The loop must bind by reference, since the frame keeps the address of d.texture and a copy
    // would be gone before the draw.
    for (const Decal& d : set->decals()) frame.decals.push_back({&d.texture, set->decalToWorld(d), mask});
  }

  const RenderSettings* settings = RenderSettings::of(scene);
  // A configured sun that is not drawable counts as none, which lets the first drawable
  // directional light below take its place.
  const Light* sun = settings && settings->sun && settings->sun->drawable() ? settings->sun.get() : nullptr;
  frame.environment.sunLight = -1;
  // The lights of Light::allLights, read from the list without copying it.
  scene.componentList<Light>().forEach([&](const Light& light) {
    if (!light.drawable()) return;
    const Light* l = &light;
    if (!sun && l->type == LightType::Directional) sun = l;
    // Read before the light is appended, so the size is the index it is about to get: with two
    // lights already listed, 2.
    if (l == sun) frame.environment.sunLight = static_cast<int>(frame.lights.size());
    frame.lights.push_back({l, l->type, l->color, l->intensity, l->bounceIntensity, l->range, l->spotAngle, l->shadows,
                            l->transform().position(), l->transform().forward()});
  });

  // Supplies just the member initialisers. Its sky material is null, so the frame keeps no pointer
  // into this local.
  const RenderSettings defaults;
  const RenderSettings& env = settings ? *settings : defaults;
  frame.environment.skyTop = env.skyTop();
  frame.environment.skyBottom = env.skyBottom();
  frame.environment.skyMaterial = env.skyMaterial.get();
  frame.environment.ambientLight = env.ambientLight;
  frame.environment.fog = env.fog;
  frame.environment.fogColor = env.fogColor;
  frame.environment.fogDensity = env.fogDensity;
}

}  // namespace eng
