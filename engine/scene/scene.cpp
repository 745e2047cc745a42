/*
 * Runs a scene's objects from creation to destruction: owns them, resolves look-ups by walking the
 * tree from the roots, steps behaviours and carries out delayed calls. Creating and waking are
 * separate: createObject only links an object in, awaken runs onCreate and onEnable, and
 * runPendingStarts later runs onStart, before which a behaviour gets no step. destroy without a
 * delay only marks and queues; runDestroys does the work. Callbacks may add or destroy things
 * while a pass is running, so many passes go by index, by Ref or over a copied list.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <typeinfo>

#include "engine/app/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"

namespace eng {

namespace {
// Serials start at 1 and are shared by all scenes. clearExceptKept takes a fresh one, so a reused
// Scene can be told from its earlier contents.
std::uint64_t nextSceneSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}
}  // namespace

Scene::Scene(Engine& engine, std::string name)
    : engine_(engine),
      name_(std::move(name)),
      serial_(nextSceneSerial()),
      templates_(std::make_unique<TemplateLibrary>()) {}

// Torn down while the Scene's members still exist, since the handlers and the unlinking use them.
Scene::~Scene() { clear(); }

std::size_t Scene::nextListId() {
  static std::size_t next = 0;
  return next++;
}

SceneObject* Scene::createObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = obj.get();
  objects_.emplace(raw, std::move(obj));
  raw->transform_.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&raw->transform_);
    // The new ancestors hear of it as of a change below them.
    raw->transform_.subtreeStamp_ = 0;
    raw->transform_.invalidate();
    // activeSelf_ is true on a new object, so the parent's state alone decides here; a new root
    // keeps the default, active.
    raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  } else {
    roots_.push_back(&raw->transform_);
  }
  return raw;
}

// An index outside the list appends: with three roots, 1 inserts before the second, while 3 or -1
// goes to the end.
void Scene::addRoot(Transform& t, int index) {
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(&t);
  else
    roots_.insert(roots_.begin() + index, &t);
}

void Scene::removeRoot(Transform& t) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &t), roots_.end()); }

// ---- look-ups ----

namespace {
// Only leading slashes go: "//a/b" becomes "a/b". A trailing one may stay, as "a/" leaves an empty
// tail and so resolves like "a".
std::string_view trimSlashes(std::string_view p) {
  while (!p.empty() && p.front() == '/') p.remove_prefix(1);
  return p;
}

// Resolves one path part per level; an empty rest means the object has been reached. For "b/c" it
// tries each child named "b" and looks for "c" below it, so a first "b" without a "c" does not
// hide a second one that has it.
SceneObject* walkPath(const Transform& from, std::string_view rest, bool activeOnly) {
  if (rest.empty()) return &from.gameObject();
  const std::size_t slash = rest.find('/');
  const std::string_view part = rest.substr(0, slash);
  const std::string_view tail = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  // Several siblings may share a name: the first one on which the rest of the
  // path resolves wins.
  for (const Transform* c : from.children()) {
    const SceneObject& o = c->gameObject();
    if (o.name() != part) continue;
    if (activeOnly && !o.activeInHierarchy()) continue;
    if (SceneObject* hit = walkPath(*c, tail, activeOnly)) return hit;
  }
  return nullptr;
}

// Visits an object before its children. A false from visit ends the walk through all levels, not
// just the current branch. The child lists are read live, so visit must not add, remove or
// re-parent objects; this is why awaken and destroyNow collect first and call hooks afterwards.
template <class Visit>
bool depthFirst(const Transform& t, const Visit& visit) {
  if (!visit(t.gameObject())) return false;
  for (const Transform* c : t.children())
    if (!depthFirst(*c, visit)) return false;
  return true;
}
}  // namespace

// The roots have no common parent, so the first part is matched here and walkPath takes the rest.
// An empty path, or one of slashes alone, finds nothing.
SceneObject* Scene::findPath(std::string_view path, bool activeOnly) const {
  path = trimSlashes(path);
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view tail = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const Transform* r : roots_) {
    const SceneObject& o = r->gameObject();
    if (o.name() != first) continue;
    if (activeOnly && !o.activeInHierarchy()) continue;
    if (SceneObject* hit = walkPath(*r, tail, activeOnly)) return hit;
  }
  return nullptr;
}

// A slash anywhere makes the text a path from the roots: "/Door" finds only a root called Door,
// while "Door" finds the first active one at any depth.
SceneObject* Scene::find(std::string_view pathOrName) const {
  if (pathOrName.find('/') != std::string_view::npos) return findPath(pathOrName, true);
  SceneObject* found = nullptr;
  for (const Transform* r : roots_) {
    depthFirst(*r, [&](SceneObject& o) {
      if (o.activeInHierarchy() && o.name() == pathOrName) {
        found = &o;
        return false;
      }
      return true;
    });
    // The visitor's false stops this root's walk only. Without this exit a match under a later
    // root would replace the first.
    if (found) break;
  }
  return found;
}

SceneObject* Scene::findAnyPath(std::string_view path) const { return findPath(path, false); }

// Gives the first match in scene order, but walks the whole scene even when an early object
// matches.
SceneObject* Scene::findWithTag(std::string_view tag) const {
  auto all = findAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const Transform* r : roots_)
    depthFirst(*r, [&](SceneObject& o) {
      if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
      return true;
    });
  return out;
}

// Inactive objects are listed too, as are those marked for destruction, which stay linked until
// runDestroys.
std::vector<SceneObject*> Scene::allObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (const Transform* r : roots_)
    depthFirst(*r, [&](SceneObject& o) {
      out.push_back(&o);
      return true;
    });
  return out;
}

// ---- templates ----

bool Scene::templateExists(std::string_view templatePath) const { return templates_->get(templatePath) != nullptr; }

SceneObject* Scene::instantiate(std::string_view templatePath, Transform* parent) {
  const TemplateData* data = templates_->get(templatePath);
  if (!data) {
    logWarning("template not found: " + std::string(templatePath));
    return nullptr;
  }
  return instantiateData(*this, *data, parent, nullptr, nullptr, true);
}

SceneObject* Scene::instantiate(std::string_view templatePath, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  const TemplateData* data = templates_->get(templatePath);
  if (!data) {
    logWarning("template not found: " + std::string(templatePath));
    return nullptr;
  }
  return instantiateData(*this, *data, parent, &position, &rotation, true);
}

// Copies a live object by capturing it as template data and building from that, as for a template
// path. If the capture yields nothing, so does this.
SceneObject* Scene::instantiate(SceneObject& original, Transform* parent) {
  const auto data = captureTemplateShared(original);
  return data ? instantiateData(*this, *data, parent, nullptr, nullptr, true) : nullptr;
}

SceneObject* Scene::instantiate(SceneObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  const auto data = captureTemplateShared(original);
  return data ? instantiateData(*this, *data, parent, &position, &rotation, true) : nullptr;
}

// ---- behaviours and their lifecycle ----

void Scene::registerBehaviour(Behaviour& b) { behaviours_.add(&b, b.stepSlot_); }

// Brings a behaviour up after it or its object was switched on: onCreate once in its life,
// onEnable at each change from off to on, then a place in the start queue if onStart is still to
// come. Each flag is set before its hook runs, so a hook that leads back here does not run twice.
void Scene::behaviourBecameActive(Behaviour& b) {
  if (b.destroyPending()) return;
  if (!b.created_) {
    b.created_ = true;
    b.onCreate();
  }
  // onCreate may have switched things off again.
  if (b.enabled_ && b.gameObject().activeInHierarchy() && !b.enabledCalled_ && !b.destroyPending()) {
    b.enabledCalled_ = true;
    b.onEnable();
    if (!b.started_ && !b.startQueued_) {
      b.startQueued_ = true;
      startQueue_.push_back(&b);
    }
  }
}

// onDisable answers an onEnable that ran, so a second call, or one for a behaviour never enabled,
// skips it. Both destruction paths also ask for the routines to stop.
void Scene::behaviourBecameInactive(Behaviour& b, bool stopRoutines) {
  if (b.enabledCalled_) {
    b.enabledCalled_ = false;
    b.onDisable();
  }
  if (stopRoutines) engine_.routines().stopAll(&b);
}

void Scene::awaken(SceneObject& object) {
  // First steps for the whole subtree, in scene order, then nothing else: the
  // second steps wait for the next step phase.
  std::vector<SceneObject*> order;
  depthFirst(object.transform(), [&](SceneObject& o) {
    order.push_back(&o);
    return true;
  });
  // A hook may destroy or switch off an object further down the list, so each is held by Ref and
  // checked when its turn comes. Objects created by the hooks are not in this list.
  std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
  for (auto& ref : refs) {
    SceneObject* o = ref.get();
    if (!o || !o->activeInHierarchy() || o->destroyPending()) continue;
    // By index with the size read anew: a hook may add a component, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->onObjectActiveChanged(true);
      if (Behaviour* b = c->asBehaviour()) behaviourBecameActive(*b);
    }
  }
}

void Scene::runPendingStarts() {
  // Starts queued while starting run in the same call: a behaviour created by
  // another's onStart still starts before the step that follows.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i].get();
    if (!b) continue;
    // Cleared before the test below, so a behaviour found switched off gives up its place and can
    // be queued again by behaviourBecameActive when it is next enabled.
    b->startQueued_ = false;
    if (b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->onStart();
  }
  startQueue_.clear();
}

namespace {
// The common gate for the step, draw, quit and pause hooks: a behaviour not yet started gets none
// of them. Null, for a component that is no behaviour, fails too.
bool steps(const Behaviour* b) { return b && b->started() && b->isActiveAndEnabled(); }
}  // namespace

void Scene::forEachSteppedBehaviour(const std::function<void(Behaviour&)>& fn) {
  // Behaviours attached during this pass are not stepped in it.
  behaviours_.forEach([&](Behaviour& b) {
    // Tested right before the call, so a behaviour that an earlier one in this pass has switched
    // off is skipped.
    if (steps(&b)) fn(b);
  });
}

void Scene::stepPhysics() {
  forEachSteppedBehaviour([](Behaviour& b) { b.onPhysicsStep(); });
}
void Scene::stepFrame() {
  forEachSteppedBehaviour([](Behaviour& b) { b.onFrame(); });
}
void Scene::stepLate() {
  forEachSteppedBehaviour([](Behaviour& b) { b.onLateFrame(); });
}
void Scene::stepGui() {
  forEachSteppedBehaviour([](Behaviour& b) { b.onGui(); });
}
void Scene::stepWillDraw(const std::vector<SceneObject*>& visible) {
  // Listed first, called after: a hook may hide or destroy what comes later.
  willDrawTargets_.clear();
  for (SceneObject* o : visible) {
    if (o->behaviourCount_ == 0) continue;
    for (const auto& c : o->components_)
      if (Behaviour* b = c->asBehaviour(); steps(b)) willDrawTargets_.emplace_back(b);
  }
  for (auto& r : willDrawTargets_)
    if (Behaviour* b = r.get()) b->onWillDraw();
  willDrawTargets_.clear();
}
void Scene::broadcastQuit() {
  forEachSteppedBehaviour([](Behaviour& b) { b.onQuit(); });
}
void Scene::broadcastPause(bool paused) {
  forEachSteppedBehaviour([paused](Behaviour& b) { b.onPause(paused); });
}

// ---- delayed calls ----

void Scene::addInvoke(Behaviour& target, std::string method, float delay, float rate) {
  // A negative delay counts as 0, and the call still waits for runInvokes. A rate above 0 repeats,
  // otherwise it fires once: added at time 10 with delay 2 and rate 0.5, it is due at 12, 12.5, 13
  // and so on.
  invokes_.push_back({&target, std::move(method), engine_.time().time + std::max(0.0f, delay), rate, false});
}

// Entries are only marked, because runInvokes may be in the middle of the list when a method
// cancels; it erases them at its end. An empty method name cancels all calls of the target.
void Scene::cancelInvokes(const Behaviour& target, std::string_view method) {
  for (auto& e : invokes_)
    if (e.target.get() == &target && (method.empty() || e.method == method)) e.cancelled = true;
}

bool Scene::isInvoking(const Behaviour& target, std::string_view method) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
    return !e.cancelled && e.target.get() == &target && (method.empty() || e.method == method);
  });
}

void Scene::runInvokes(double now) {
  const auto& registry = ComponentRegistry::instance();
  // Calls added while calling wait for the next pass.
  const std::size_t count = invokes_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (invokes_[i].cancelled || invokes_[i].dueTime > now) continue;
    Behaviour* b = invokes_[i].target.get();
    if (!b || b->destroyPending()) {
      invokes_[i].cancelled = true;
      continue;
    }
    // Rescheduled or marked before the call, so a one-shot method no longer counts as invoking
    // while it runs and may queue itself again. A late repeating call catches up by one call per
    // pass: due at 1.0 with rate 0.5 and now 2.2, it fires now and moves to 1.5, which the next
    // pass serves.
    if (invokes_[i].rate > 0)
      invokes_[i].dueTime += invokes_[i].rate;
    else
      invokes_[i].cancelled = true;
    const std::string method = invokes_[i].method;
    // typeid of the dereferenced behaviour gives its actual class, so that class needs its own
    // registry entry.
    const auto* entry = registry.find(typeid(*b));
    auto it = entry ? entry->methods.find(method) : decltype(entry->methods.end()){};
    if (!entry || it == entry->methods.end()) {
      logWarning("invoke: \"" + method + "\" is not a registered method of " + b->typeName());
      // Cancels by name, so a repeating call to an unknown method logs once and not on each pass.
      cancelInvokes(*b, method);
      continue;
    }
    it->second(*b);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                 invokes_.end());
}

// ---- destruction ----

void Scene::destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->destroyPending()) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({object, nullptr, engine_.time().time + delaySeconds});
    return;
  }
  object->destroyPending_ = true;
  destroyQueue_.emplace_back(object);
}

// Works as for objects. One of the two Refs in a delayed entry stays empty, and runDestroys acts
// on the one that is set.
void Scene::destroy(Component* component, float delaySeconds) {
  if (!component || component->destroyPending()) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({nullptr, component, engine_.time().time + delaySeconds});
    return;
  }
  component->destroyPending_ = true;
  componentDestroyQueue_.emplace_back(component);
}

// Makes the farewell calls for a subtree but unlinks and frees nothing; destroyNow does that
// afterwards. Behaviours that never had onCreate get no onDestroy.
void Scene::teardown(SceneObject& object) {
  // Children first, so that a parent's onDestroy still sees a consistent tree
  // of children that are gone.
  std::vector<Transform*> children = object.transform().children();
  // Goes over a copy of the child list, since handlers may re-parent objects meanwhile.
  for (Transform* c : children) teardown(c->gameObject());
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (Behaviour* b = c->asBehaviour()) {
      behaviourBecameInactive(*b, true);
      cancelInvokes(*b);
      if (b->created_) b->onDestroy();
      engine_.routines().releaseOwner(b);
    }
  }
}

void Scene::detachComponents(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->detached_) continue;
    // Set before the call, so each component leaves once although destroyNow may pass over the
    // same object several times.
    c->detached_ = true;
    c->onDetach();
  }
}

void Scene::destroyNow(SceneObject* object) {
  object->destroyPending_ = true;
  teardown(*object);
  // Every component leaves while the whole subtree is still in place (see the
  // header comment): a collider's exits reach handlers that may walk this very
  // hierarchy. Leaves first, as the objects go. Handlers may have put new
  // objects under the subtree meanwhile: those are detached too.
  std::vector<SceneObject*> order;
  auto collectSubtree = [&] {
    order.clear();
    depthFirst(object->transform(), [&](SceneObject& o) {
      order.push_back(&o);
      return true;
    });
  };
  // Each pass lists the subtree anew, and the loop ends with a pass that detaches nothing. That
  // last pass runs no handler, so `order` matches the tree freed below. An object added by a
  // handler in pass 1 is detached in pass 2, and pass 3 ends the loop if nothing else came.
  for (bool again = true; again;) {
    collectSubtree();
    again = false;
    // The list has parents before children, so reading it backwards goes leaves first: root, a,
    // a's child b becomes b, a, root.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      SceneObject* o = *it;
      // destroy marked only the top object. Marking the descendants lets handlers see that they
      // are going, and a further destroy of them is ignored.
      o->destroyPending_ = true;
      const bool fresh = std::any_of(o->components_.begin(), o->components_.end(),
                                     [](const auto& c) { return !c->detached_; });
      if (!fresh) continue;
      detachComponents(*o);
      again = true;
    }
  }
  // Then unlink the subtree and free it, leaves first.
  if (Transform* p = object->transform().parent()) {
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->transform()), siblings.end());
  } else {
    removeRoot(object->transform());
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    SceneObject* o = *it;
    // Behaviours were registered for stepping by address, so they must leave that list before the
    // erase below frees them.
    for (auto& c : o->components_)
      if (Behaviour* b = c->asBehaviour()) behaviours_.remove(b->stepSlot_);
    objects_.erase(o);
  }
}

// Turns delays that have run out into ordinary queued destructions, then empties both queues,
// components before objects in each round. The caller's `now` decides how many delays count as
// over.
void Scene::runDestroys(double now) {
  for (auto& d : delayedDestroys_) {
    if (d.dueTime > now) continue;
    if (SceneObject* o = d.object.get()) destroy(o);
    if (Component* c = d.component.get()) destroy(c);
    // A negative time marks the entry as spent for the erase after the loop.
    d.dueTime = -1;
    d.object.reset();
    d.component.reset();
  }
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [](const DelayedDestroy& d) { return d.dueTime < 0; }),
                         delayedDestroys_.end());
  // onDestroy may destroy more: keep going until the queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queue is moved out first, because onDestroy may queue more components and must not grow
    // the vector being walked. Those wait for the next round.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c) continue;
      SceneObject& o = c->gameObject();
      if (Behaviour* b = c->asBehaviour()) {
        behaviourBecameInactive(*b, true);
        cancelInvokes(*b);
        if (b->created_) b->onDestroy();
        engine_.routines().releaseOwner(b);
        behaviours_.remove(b->stepSlot_);
        --o.behaviourCount_;
      }
      if (!c->detached_) {
        c->detached_ = true;
        c->onDetach();
      }
      // A new stamp tells siblings that keep a look-up on this object to repeat it, so it has to
      // change with the removal.
      o.componentStamp_ = SceneObject::nextComponentStamp();
      auto& list = o.components_;
      // This frees the component; c must not be used past this line.
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    // An object queued on its own may already have gone with an ancestor earlier in this loop. Its
    // Ref then gives null.
    for (auto& ref : objects)
      if (SceneObject* o = ref.get()) destroyNow(o);
  }
  behaviours_.compact();
  for (auto& list : lists_)
    if (list) list->compact();
}

void Scene::clear() {
  if (tearingDown_) return;
  // A handler run during the teardown may call clear or clearExceptKept again; the flag makes that
  // call return at once.
  tearingDown_ = true;
  const std::vector<Transform*> roots = roots_;
  for (Transform* r : roots) destroy(&r->gameObject());
  // A time beyond the waiting due times, so delayed destructions are carried out now instead of
  // being left behind.
  runDestroys(1e300);
  delayedDestroys_.clear();
  invokes_.clear();
  startQueue_.clear();
  tearingDown_ = false;
}

// clearExceptKept spares whole roots, so a child is made a root first. Repeating the call adds no
// second entry.
void Scene::keepThroughSceneLoads(SceneObject& object) {
  if (object.transform().parent()) object.transform().setParent(nullptr);
  for (const Ref<SceneObject>& k : kept_)
    if (k.get() == &object) return;
  kept_.emplace_back(&object);
}

// The list is pruned only in clearExceptKept, so spent Refs and objects marked for destruction are
// passed over here.
bool Scene::hasKeptObjects() const {
  for (const Ref<SceneObject>& k : kept_)
    if (k && !k->destroyPending()) return true;
  return false;
}

// Empties the scene for new contents but spares the kept roots with their subtrees, delayed calls
// and queued starts. Name and serial change after the teardown, so handlers still see the old
// ones.
void Scene::clearExceptKept(std::string newName) {
  if (tearingDown_) return;
  tearingDown_ = true;
  std::erase_if(kept_, [](const Ref<SceneObject>& k) { return !k || k->destroyPending(); });
  // Asked for roots only: a kept object that has since been put under another parent shares that
  // root's fate.
  auto isKept = [this](const SceneObject* o) {
    for (const Ref<SceneObject>& k : kept_)
      if (k.get() == o) return true;
    return false;
  };
  const std::vector<Transform*> roots = roots_;
  for (Transform* r : roots)
    if (!isKept(&r->gameObject())) destroy(&r->gameObject());
  // Only the objects going now: the kept ones' delayed destructions wait on.
  runDestroys(-1e300);
  // Unlike clear, this drops only the entries whose target is gone; those of kept objects stay in
  // force.
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object && !d.component; });
  std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.target; });
  std::erase_if(startQueue_, [](const Ref<Behaviour>& b) { return !b; });
  name_ = std::move(newName);
  serial_ = nextSceneSerial();
  tearingDown_ = false;
}

// ---- loading ----

bool Scene::loadFromFile(std::string_view sceneName) {
  const std::string resource = "scenes/" + std::string(sceneName) + ".json";
  auto text = readResourceText(resource);
  if (!text) {
    logError("scene not found: " + std::string(sceneName));
    return false;
  }
  // Changed only once the text has been read, so a missing scene leaves the old name in place.
  name_ = std::string(sceneName);
  return loadFromText(*text, resource);
}

bool Scene::loadFromText(std::string_view jsonText, std::string_view sourceName) {
  return loadSceneData(*this, jsonText, sourceName);
}

}  // namespace eng
