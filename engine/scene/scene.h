#pragma once
// The scene: owner of every object, the step lists and the look-ups by path,
// name and tag.
//
// Order. Root objects and children keep their stored order; "scene order" is
// depth-first over the roots in order. Behaviours are stepped in the order
// they were attached, which is scene order for loaded data, so every run
// steps them identically.
//
// Look-ups:
//   find("/A/B/C") or find("A/B/C")   path from a root; every object on the path
//                                     must be active (a panel is shown before its
//                                     children are looked up)
//   find("Name")                      (no slash) the first active object of that
//                                     name anywhere, in scene order
//   findWithTag / findAllWithTag      active objects, scene order
//   findAnyPath("/A/B")               path from a root, inactive objects included
//
// Templates are data files under assets/templates/, instantiated by resource
// path ("Tavinel/npc", "hats/XmasHat"; UTF-8 allowed). Copies are named
// "<name>(Clone)". Instantiation runs the copies' onCreate/onEnable before it
// returns; onStart waits for the next step. A missing template returns nullptr
// and logs "template not found: <path>".
//
// Destruction is deferred to the end of the frame (optionally by a delay in
// scaled seconds); it destroys the children too and stops the objects'
// routines and delayed calls. A destroyed subtree goes in this order: every
// behaviour's onDisable and onDestroy (children first); then every component
// is detached (colliders leave the physics world, and the other side of each
// touching pair hears its exit) while the whole subtree is still in place, so
// a handler may walk its hierarchy and components; only then is it unlinked
// and freed. No game code runs from inside a destructor.
//
// Objects kept through scene loads: keepThroughSceneLoads(object) moves the
// object to the roots (keeping its world pose) and marks it. When the engine
// loads another scene, every other object is torn down as by clear(), and the
// kept objects stay, with their children, components, behaviours, routines,
// delayed calls and pending destructions, as the first roots of the loaded
// scene (which gets the new name and a new serial). Destroying a kept object
// ends the keeping. Nothing else changes for them: the physics and audio
// services go on with their components.
//
// Live components by kind: componentList<T>() (component_list.h) is kept by
// the components themselves in onAttach/onDetach; services read it instead of
// walking the scene. findAllComponents walks every object and is meant for
// loaders and tests, not for per-frame code.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/component_list.h"
#include "engine/scene/object.h"

namespace eng {

class Engine;
class TemplateLibrary;

struct InvokeEntry {
  Ref<Behaviour> target;
  std::string method;
  double dueTime;
  float rate;  // > 0: repeating
  bool cancelled = false;
};

class Scene {
 public:
  explicit Scene(Engine& engine, std::string name = "untitled");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  // Unique to this scene in the process (services tell a new scene from an
  // old one at the same address).
  std::uint64_t serial() const { return serial_; }

  // A new empty, active object (no components), as a root or under `parent`.
  SceneObject* createObject(std::string name, Transform* parent = nullptr);

  const std::vector<Transform*>& roots() const { return roots_; }
  SceneObject* find(std::string_view pathOrName) const;
  SceneObject* findAnyPath(std::string_view path) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  // Every live object, scene order (inactive included).
  std::vector<SceneObject*> allObjects() const;
  template <class T>
  std::vector<T*> findAllComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (SceneObject* o : allObjects())
      if (includeInactive || o->activeInHierarchy())
        for (T* c : o->getComponents<T>()) out.push_back(c);
    return out;
  }

  // The scene's live components of kind T (component_list.h). `Key` tells
  // apart two lists of one type (a sub-list of renderers).
  template <class T, class Key = T>
  ComponentList<T>& componentList() const {
    const std::size_t id = listId<Key>();
    if (id >= lists_.size()) lists_.resize(id + 1);
    if (!lists_[id]) lists_[id] = std::make_unique<ComponentList<T>>();
    return static_cast<ComponentList<T>&>(*lists_[id]);
  }

  // Templates and copies.
  SceneObject* instantiate(std::string_view templatePath, Transform* parent = nullptr);
  SceneObject* instantiate(std::string_view templatePath, const Vector3& position, const Quaternion& rotation,
                           Transform* parent = nullptr);
  SceneObject* instantiate(SceneObject& original, Transform* parent = nullptr);
  SceneObject* instantiate(SceneObject& original, const Vector3& position, const Quaternion& rotation,
                           Transform* parent = nullptr);
  bool templateExists(std::string_view templatePath) const;

  void destroy(SceneObject* object, float delaySeconds = 0);
  void destroy(Component* component, float delaySeconds = 0);

  // Delayed calls (Behaviour::invoke).
  void addInvoke(Behaviour& target, std::string method, float delay, float rate);
  void cancelInvokes(const Behaviour& target, std::string_view method = {});
  bool isInvoking(const Behaviour& target, std::string_view method = {}) const;

  // Frame phases, called by Engine::frame in its order.
  void runPendingStarts();
  void stepPhysics();
  void stepFrame();
  void runInvokes(double now);
  void stepLate();
  void stepGui();
  void stepWillDraw(const std::vector<SceneObject*>& visible);
  void runDestroys(double now);
  void broadcastQuit();
  void broadcastPause(bool paused);
  // Calls `fn` on every behaviour that takes steps now (enabled, active, started).
  void forEachSteppedBehaviour(const std::function<void(Behaviour&)>& fn);

  // Loading. A loaded scene file fills this scene (whose objects must be empty).
  bool loadFromFile(std::string_view sceneName);
  bool loadFromText(std::string_view jsonText, std::string_view sourceName);
  // Tears everything down (onDisable/onDestroy), as a scene unload does.
  void clear();
  // See the header comment.
  void keepThroughSceneLoads(SceneObject& object);
  bool hasKeptObjects() const;
  // The engine's scene load with kept objects: everything else torn down,
  // then the scene renamed with a new serial, ready to load into.
  void clearExceptKept(std::string newName);

  // Internal to the loader and the objects.
  void beginLoading() { ++loading_; }
  void endLoading() { --loading_; }
  bool loading() const { return loading_ > 0; }
  void awaken(SceneObject& object);  // onCreate/onEnable for an active subtree
  void registerBehaviour(Behaviour& b);
  void behaviourBecameActive(Behaviour& b);
  void behaviourBecameInactive(Behaviour& b, bool stopRoutines);
  void addRoot(Transform& t, int index = -1);
  void removeRoot(Transform& t);
  TemplateLibrary& templates() const { return *templates_; }
  std::size_t objectCount() const { return objects_.size(); }

 private:
  template <class Key>
  static std::size_t listId() {
    static const std::size_t id = nextListId();
    return id;
  }
  static std::size_t nextListId();
  void destroyNow(SceneObject* object);
  void detachComponents(SceneObject& object);
  void teardown(SceneObject& object);
  SceneObject* findPath(std::string_view path, bool activeOnly) const;

  Engine& engine_;
  std::string name_;
  std::uint64_t serial_;
  std::vector<Transform*> roots_;
  // Before the objects: components leave their lists as they go.
  mutable std::vector<std::unique_ptr<ComponentListBase>> lists_;
  std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> objects_;
  ComponentList<Behaviour> behaviours_;  // stepping order: attach order
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<InvokeEntry> invokes_;
  struct DelayedDestroy {
    Ref<SceneObject> object;
    Ref<Component> component;
    double dueTime;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Behaviour>> willDrawTargets_;  // reused every frame
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::vector<Ref<SceneObject>> kept_;
  int loading_ = 0;
  bool tearingDown_ = false;
};

}  // namespace eng
