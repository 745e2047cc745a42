/*
 * Keeps the transform tree with its cached world matrices, and the activity and components of
 * scene objects. Each local change takes a new stamp from one shared counter; worldMatrix compares
 * stamps to decide whether its cache still holds, and the world-space getters and setters build on
 * it. Re-parenting and setActive both end in refreshActive, which carries activity down the tree
 * and tells the components, except while the scene is loading. The counters are plain process-wide
 * statics, so all scenes share them and changes must come from one thread at a time.
 */
#include "engine/scene/object.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/scene/contact_hook_stamp.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {
// The one counter behind every change stamp. A cached world matrix stays good
// while neither its transform nor an ancestor took a stamp after it was made.
std::uint64_t& transformEpoch() {
  static std::uint64_t epoch = 1;
  return epoch;
}

std::uint64_t& hierarchyEpoch() {
  static std::uint64_t epoch = 0;
  return epoch;
}

// Divides axis by axis and gives 0 for a zero divisor, so a parent flattened on one axis yields a
// local scale of 0 there instead of infinity.
Vector3 divide(const Vector3& a, const Vector3& b) {
  auto safe = [](float x, float y) { return y == 0 ? 0 : x / y; };
  return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

// ---- Transform ----

namespace {
// The newest stamp a subtree reader has seen (noteSubtreeRead).
std::uint64_t& subtreeReadEpoch() {
  static std::uint64_t epoch = 0;
  return epoch;
}
}  // namespace

void Transform::invalidate() {
  changeStamp_ = ++transformEpoch();
  // Ancestors learn that something below changed. The climb stops at the
  // first one already marked since the last read: its ancestors are marked
  // too, so each ancestor is climbed at most once between two reads.
  const std::uint64_t read = subtreeReadEpoch();
  // With the last read at 10, a first change stamped 11 marks this transform and its ancestors 11.
  // A second change, stamped 12, finds 11 > 10 here and climbs no further.
  for (Transform* t = this; t && t->subtreeStamp_ <= read; t = t->parent_) t->subtreeStamp_ = changeStamp_;
}

// After this every mark made so far counts as old, so the next change below an ancestor climbs to
// it again.
void Transform::noteSubtreeRead() { subtreeReadEpoch() = transformEpoch(); }

std::uint64_t Transform::latestChangeStamp() { return transformEpoch(); }
std::uint64_t Transform::hierarchyStamp() { return hierarchyEpoch(); }

void Transform::setLocalPosition(const Vector3& p) {
  localPosition_ = p;
  invalidate();
}
void Transform::setLocalRotation(const Quaternion& q) {
  // Normalizing here keeps rounding errors from building up over many small rotations.
  localRotation_ = q.normalized();
  invalidate();
}
void Transform::setLocalScale(const Vector3& s) {
  localScale_ = s;
  invalidate();
}

const Matrix4x4& Transform::worldMatrix() const {
  // Every change anywhere takes a newer stamp: when none came since the
  // cached matrix was last known good, the ancestors need no look.
  const std::uint64_t now = transformEpoch();
  if (worldStamp_ == now) return world_;
  if (changedSince(worldStamp_)) {
    const Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
    if (parent_) {
      // The parent's call brings its own cache up to date first, up to the root. The rotation is
      // composed from quaternions apart from the matrix, so scale never enters it.
      world_ = parent_->worldMatrix() * local;
      worldRotation_ = (parent_->rotation() * localRotation_).normalized();
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
  }
  // Set even when nothing was rebuilt, so later calls return at the first test until some
  // transform changes.
  worldStamp_ = now;
  return world_;
}

Vector3 Transform::position() const { return worldMatrix().multiplyPoint3x4(Vector3::zero()); }

Quaternion Transform::rotation() const {
  // Called for its effect: it brings worldRotation_ up to date.
  worldMatrix();
  return worldRotation_;
}

// Multiplies the local scales up the chain and leaves rotation out, so under a rotated parent with
// uneven scale it is only an approximation. A parent of (2, 1, 1) and a child of (1, 3, 1) give
// (2, 3, 1).
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::scale(s, p->localScale_);
  return s;
}

void Transform::setPosition(const Vector3& p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quaternion& q) {
  // Solves parent rotation * local = q for the local rotation.
  setLocalRotation(parent_ ? Quaternion::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
  setPosition(p);
  setRotation(q);
}

void Transform::setForward(const Vector3& dir) {
  // A direction shorter than 1e-6 (1e-12 squared) gives no usable heading, so the rotation is left
  // alone.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::lookRotation(dir, Vector3::up()));
}

void Transform::translate(const Vector3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion r = Quaternion::euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotate(const Vector3& axis, float degrees, Space space) {
  if (space == Space::Self)
    setLocalRotation(localRotation_ * Quaternion::angleAxis(degrees, axis));
  else
    setRotation(Quaternion::angleAxis(degrees, axis) * rotation());
}

// Swings the offset from the point, then turns the object by the same amount. Around (1, 0, 0), an
// object at (2, 0, 0) turned 180 degrees about y has its offset (1, 0, 0) become (-1, 0, 0) and
// lands on the origin.
void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion q = Quaternion::angleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 dir = target - position();
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::lookRotation(dir, worldUp));
}

Vector3 Transform::transformPoint(const Vector3& p) const { return worldMatrix().multiplyPoint3x4(p); }
Vector3 Transform::inverseTransformPoint(const Vector3& p) const {
  return worldMatrix().inverse().multiplyPoint3x4(p);
}
Vector3 Transform::transformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::inverseTransformDirection(const Vector3& d) const { return Quaternion::inverse(rotation()) * d; }
Vector3 Transform::transformVector(const Vector3& v) const { return worldMatrix().multiplyVector(v); }
Matrix4x4 Transform::localToWorldMatrix() const { return worldMatrix(); }
Matrix4x4 Transform::worldToLocalMatrix() const { return worldMatrix().inverse(); }

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // isChildOf counts a transform as its own child, so this refuses both a loop and parenting to
  // itself.
  if (parent && parent->isChildOf(*this)) {
    logWarning("setParent: refused, \"" + parent->gameObject().name() + "\" lies inside \"" + owner_.name() + "\"");
    return;
  }
  // Read before parent_ changes, while the old ancestors still define the world values.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  Scene& scene = owner_.scene();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else {
    scene.removeRoot(*this);
  }
  parent_ = parent;
  ++hierarchyEpoch();
  // The new ancestors must hear of this subtree whatever it was marked before.
  subtreeStamp_ = 0;
  if (parent_)
    parent_->children_.push_back(this);
  else
    scene.addRoot(*this);
  invalidate();
  if (keepWorld) {
    if (parent_) {
      localPosition_ = parent_->inverseTransformPoint(worldPos);
      localRotation_ = (Quaternion::inverse(parent_->rotation()) * worldRot).normalized();
      // A world scale of 6 under a parent scale of 3 gives a local 2.
      localScale_ = divide(worldScale, parent_->lossyScale());
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
    // The local values were written directly, past the setters, so they need a stamp of their own.
    invalidate();
  }
  // A root counts as having an active parent, so its own flag alone decides.
  owner_.refreshActive(parent_ ? parent_->owner_.activeInHierarchy() : true);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Walks down by name, inactive objects included. An empty path returns this transform and empty
// parts are skipped, so "a//b" equals "a/b". Only the first child with a matching name is
// followed: if the rest of the path lies under a later namesake, the result is null.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* c : cur->children_)
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

int Transform::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_.scene().roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) {
    Scene& scene = owner_.scene();
    scene.removeRoot(*this);
    scene.addRoot(*this, index);
    return;
  }
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The index counts positions with this transform already taken out: of three siblings two
  // remain, so anything above 2 means the end. setAsLastSibling relies on this clamp.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }
void Transform::setAsFirstSibling() { setSiblingIndex(0); }

// Each setParent(nullptr) removes the child from children_, which is what ends the loop.
void Transform::detachChildren() {
  while (!children_.empty()) children_.back()->setParent(nullptr);
}

// ---- SceneObject ----

std::uint64_t SceneObject::nextComponentStamp() {
  // One counter serves all objects, so no two calls hand out the same stamp.
  static std::uint64_t stamp = 1;
  return ++stamp;
}

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // The scene detaches every component before it frees an object; this only
  // catches an object freed some other way.
  for (auto& c : components_)
    if (!c->detached_) {
      c->detached_ = true;
      c->onDetach();
    }
  components_.clear();
}

namespace {
std::uint64_t& layerEpoch() {
  static std::uint64_t epoch = 0;
  return epoch;
}
}  // namespace

std::uint64_t SceneObject::layerStamp() { return layerEpoch(); }

namespace {
std::uint64_t& contactHookEpoch() {
  static std::uint64_t epoch = 0;
  return epoch;
}
}  // namespace

std::uint64_t contactHookStamp() { return contactHookEpoch(); }

void SceneObject::setLayer(int layer) {
  // Out-of-range numbers are pulled in, 40 to 31 and -1 to 0; setting the layer it already has
  // takes no stamp.
  const int clamped = std::clamp(layer, 0, 31);
  if (clamped == layer_) return;
  layer_ = clamped;
  ++layerEpoch();
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* parent = transform_.parent();
  refreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

// Recomputes activity from the parent's state and the object's own flag. While the scene loads
// only the flags move; component notifications are held back. Otherwise this object's components
// hear of the change before its children do.
void SceneObject::refreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (!scene_.loading()) {
      // Indexed because the calls may attach components and so move the vector's storage.
      for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending()) continue;
        c->onObjectActiveChanged(now);
        if (Behaviour* b = c->asBehaviour()) {
          if (now)
            scene_.behaviourBecameActive(*b);
          else
            scene_.behaviourBecameInactive(*b, true);
        }
      }
    }
  }
  // Children follow even when this object's state did not change: a re-parented
  // subtree may have changed under it.
  for (std::size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().refreshActive(activeInHierarchy_);
}

// Takes ownership and returns a plain pointer to the component. object_ and the list entry are set
// before onAttach, so the hook can already use its object. While loading, or on an inactive
// object, the component is registered but not told it became active.
Component* SceneObject::attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  componentStamp_ = nextComponentStamp();
  raw->onAttach();
  if (Behaviour* b = raw->asBehaviour()) {
    ++behaviourCount_;
    if (b->contactHooks()) ++contactHookEpoch();
    scene_.registerBehaviour(*b);
    if (!scene_.loading() && activeInHierarchy_) scene_.behaviourBecameActive(*b);
  } else if (!scene_.loading() && activeInHierarchy_) {
    raw->onObjectActiveChanged(true);
  }
  return raw;
}

namespace {
// Searches depth first, the object itself before its children, and returns the first match. An
// inactive object hides its whole subtree, so an inactive starting object always gives null.
template <class Match>
SceneObject* findDeepBy(SceneObject& self, const Match& match) {
  if (!self.activeInHierarchy()) return nullptr;
  if (match(self.name())) return &self;
  for (Transform* child : self.transform().children())
    if (SceneObject* found = findDeepBy(child->gameObject(), match)) return found;
  return nullptr;
}
}  // namespace

SceneObject* SceneObject::findDeep(std::string_view namePart) {
  return findDeepBy(*this, [&](const std::string& n) { return n.find(namePart) != std::string::npos; });
}

SceneObject* SceneObject::findDeepExact(std::string_view name) {
  return findDeepBy(*this, [&](const std::string& n) { return n == name; });
}

std::string SceneObject::path() const {
  std::string path = "/" + name_;
  // Built from the leaf upwards: B under A starts as "/B" and becomes "/A/B".
  for (const Transform* t = transform_.parent(); t; t = t->parent()) path = "/" + t->gameObject().name() + path;
  return path;
}

// Offers the call to every component of a registered type, not just the first that knows it.
// Within one component a handler in `messages`, which takes the argument, wins over one in
// `methods`, which is called without it. True means at least one handler ran.
bool SceneObject::sendMessage(std::string_view method, const std::string& argument) {
  bool delivered = false;
  const std::string key(method);
  const auto& registry = ComponentRegistry::instance();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyPending()) continue;
    const auto* entry = registry.find(typeid(c));
    if (!entry) continue;
    if (auto m = entry->messages.find(key); m != entry->messages.end()) {
      m->second(c, argument);
      delivered = true;
    } else if (auto f = entry->methods.find(key); f != entry->methods.end()) {
      f->second(c);
      delivered = true;
    }
  }
  if (!delivered) logWarning("sendMessage: no receiver for \"" + key + "\" on \"" + name_ + "\"");
  return delivered;
}

}  // namespace eng
