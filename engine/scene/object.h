#pragma once
// Scene objects and their transforms.
//
// Every object has a name (UTF-8; blanks, parentheses and Chinese text occur),
// a tag, a layer (0..31; 0 "Default", 2 "Ignore Raycast"), an active flag, a
// parent, ordered children and a transform. Positions are metres, angles
// degrees, in the engine's left-handed y-up frame (engine/math/quaternion.h).
//
// The Scene owns every object; game code keeps Ref<SceneObject> across frames.
// A destroyed object (or component) stays findable until the end of the
// frame, then every Ref to it reads as none.
//
// Look-ups on an object (all by exact name unless said otherwise):
//   transform().find("a/b")   relative path, inactive children included
//   findDeep(part)            self and active descendants, depth-first, self first,
//                             siblings in order, by name containing `part`
//   findDeepExact(name)       the same by exact name
//   getComponent<T>()         first component of type T (or derived) on this object
//   getComponentInParent<T>() this object, then its ancestors
//   getComponentInChildren<T>(includeInactive) this object, then descendants depth-first
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {

class Scene;
class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) { invalidate(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return owner_; }

  // Local frame (relative to the parent).
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void setLocalPosition(const Vector3& p);
  void setLocalRotation(const Quaternion& q);
  void setLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::euler(e)); }

  // World frame.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void setPosition(const Vector3& p);
  void setRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }
  void setPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  // Turns the object so that its forward axis points along `dir` (zero: no change).
  void setForward(const Vector3& dir);

  void translate(const Vector3& delta, Space space = Space::Self);
  // Euler degrees, applied z, x, y, in the object's own frame or the world's.
  void rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void rotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void lookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
  void lookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { lookAt(target.position(), worldUp); }

  Vector3 transformPoint(const Vector3& p) const;
  Vector3 inverseTransformPoint(const Vector3& p) const;
  Vector3 transformDirection(const Vector3& d) const;         // rotation only
  Vector3 inverseTransformDirection(const Vector3& d) const;  // rotation only
  Vector3 transformVector(const Vector3& v) const;            // rotation and scale
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Re-parents; keeps the world position, rotation and (as far as it can) size
  // unless keepWorld is false. A null parent makes the object a root. Refuses
  // (with a log line) a parent inside this object's own subtree.
  void setParent(Transform* parent, bool keepWorld = true);
  Transform& root();
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // Relative path "a/b/c" below this object, inactive objects included.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling();
  bool isChildOf(const Transform& ancestor) const;
  // Unparents every child (used when the object is torn down).
  void detachChildren();

  // Change stamps, for services that mirror transforms (physics). Every change
  // of a transform's local frame or parent takes a new stamp from one counter
  // that only grows, so a world pose is unchanged since stamp `s` when neither
  // this transform nor any ancestor changed after it. hierarchyStamp() grows
  // on every re-parenting anywhere.
  static std::uint64_t latestChangeStamp();
  static std::uint64_t hierarchyStamp();
  bool changedSince(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->changeStamp_ > stamp) return true;
    return false;
  }
  // Whether this transform or anything below it changed after `stamp`, for a
  // reader that calls noteSubtreeRead() after each of its passes and asks with
  // the latestChangeStamp() it saw then (or an older one). A reader can so
  // skip whole unchanged hierarchies.
  bool subtreeChangedSince(std::uint64_t stamp) const { return subtreeStamp_ > stamp; }
  static void noteSubtreeRead();

 private:
  friend class SceneObject;
  friend class Scene;
  void invalidate();
  const Matrix4x4& worldMatrix() const;

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 world_;
  mutable Quaternion worldRotation_;
  mutable std::uint64_t worldStamp_ = 0;  // the latest stamp the cached world matrix is known good at
  std::uint64_t changeStamp_ = 0;
  std::uint64_t subtreeStamp_ = 0;  // a stamp newer than every reader's pass when something below changed
};

class SceneObject : public Handled {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  // "/Root/Parent/Name", for log lines (names with "/" make it ambiguous).
  std::string path() const;
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);
  // Grows whenever any object's layer changes (services that mirror layers
  // skip their check while it stands still).
  static std::uint64_t layerStamp();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Components.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    noteContactHooks(*c);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  // Adds an already constructed component (the loader's factories use this).
  Component* addComponent(std::unique_ptr<Component> component) { return attach(std::move(component)); }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = getComponent<T>()) return c;
    for (const Transform* child : transform_.children())
      if (T* c = child->gameObject().getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Depth-first look-ups among active objects (self first). See the header comment.
  SceneObject* findDeep(std::string_view namePart);
  SceneObject* findDeepExact(std::string_view name);

  // Calls the method registered under `method` on every behaviour of this
  // object that has one; the text argument goes to methods that take one.
  // Returns false (and logs) when no behaviour has it.
  bool sendMessage(std::string_view method, const std::string& argument = {});

  bool destroyPending() const { return destroyPending_; }
  // Changes whenever a component is added to or removed from this object
  // (never 0), so a component may keep a look-up of a sibling until then.
  std::uint64_t componentStamp() const { return componentStamp_; }
  // How many behaviours it carries (a pass that serves behaviours skips the rest).
  int behaviourCount() const { return behaviourCount_; }
  // Engine-internal: the render service marks each object it lists for
  // onWillDraw with the frame's pass number, so that it lists it once.
  std::uint64_t willDrawPass = 0;
  // Recomputes activeInHierarchy from the parent (the loader, after placing a copy).
  void refreshActiveFromParent() {
    const Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy() : true);
  }

 private:
  friend class Scene;
  friend class Transform;
  Component* attach(std::unique_ptr<Component> component);
  static std::uint64_t nextComponentStamp();
  void refreshActive(bool parentActive);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* c : getComponents<T>()) out.push_back(c);
    for (const Transform* child : transform_.children())
      child->gameObject().collectInChildren<T>(out, includeInactive);
  }

  Scene& scene_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool createdCalled_ = false;  // the object's behaviours have had onCreate
  int behaviourCount_ = 0;
  std::uint64_t componentStamp_ = 1;
  std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return object_->transform(); }

}  // namespace eng
