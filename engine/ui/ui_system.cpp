/*
 * Turns mouse and touch input into pointer events on scene objects, and tracks the focused input
 * field. pointerDispatch lays out the scroll views, then feeds pointerDown, pointerMove and
 * pointerUp, which keep one PointerState per pointer id from press to release. Hit tests build the
 * element list in drawing order and read it backwards, so what is drawn last is hit first. The
 * press, move and release helpers queue input and run that same dispatch. Handlers can change the
 * scene or the pointers, so state is copied or looked up again around each send.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <memory>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"

namespace eng {
namespace {

Rect intersect(const Rect& a, const Rect& b) {
  const Vector2 lo = Vector2::max(a.min(), b.min());
  // Rectangles that do not meet give an empty one: for spans 0..10 and 20..30, lo is 20 and hi is
  // raised to 20, leaving size 0.
  const Vector2 hi = Vector2::max(lo, Vector2::min(a.max(), b.max()));
  return {lo, hi - lo};
}

bool takesEvents(const Component& c) {
  if (c.destroyPending()) return false;
  // A Behaviour has its own enabled state; other components follow their object's.
  if (const auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
  return c.gameObject().activeInHierarchy() && !c.gameObject().destroyPending();
}

bool handles(const SceneObject& object, PointerEventType type) {
  for (const auto& c : object.components())
    if (const auto* h = dynamic_cast<const PointerHandler*>(c.get()))
      if (takesEvents(*c) && h->handlesPointer(type)) return true;
  return false;
}

// The hit object, then its ancestors: the first that takes any of `types`.
SceneObject* nearestHandler(SceneObject* hit, std::initializer_list<PointerEventType> types) {
  // Objects are the outer loop, so a near object taking any of the types wins over an ancestor
  // taking the first one.
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    for (PointerEventType type : types)
      if (handles(t->gameObject(), type)) return &t->gameObject();
  return nullptr;
}

void send(SceneObject* target, PointerEventType type, const PointerEventData& data) {
  if (!target) return;
  // Handlers may destroy or hide things while the event is delivered.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target->components())
    if (dynamic_cast<PointerHandler*>(c.get())) receivers.emplace_back(c.get());
  for (const Ref<Component>& r : receivers) {
    Component* c = r.get();
    // Checked again for each receiver, because an earlier one may have destroyed or disabled it.
    if (!c || !takesEvents(*c)) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (h->handlesPointer(type)) h->onPointerEvent(type, data);
  }
}

void collect(SceneObject& object, const UiFrame& frame, const Rect& clip, std::vector<UiElement>& out) {
  // Returning here drops the whole subtree, not just this object.
  if (!object.activeInHierarchy() || object.destroyPending()) return;
  const Rect rect = frame.screenRect();
  // Parents are added before their children, so children are drawn over them.
  for (Graphic* g : object.getComponents<Graphic>())
    if (g->isActiveAndEnabled()) out.push_back({g, frame, rect, clip});
  const auto* view = object.getComponent<ScrollRect>();
  // The clip narrows for the children only; the view's own graphics keep the outer one. Nested
  // views intersect, and a disabled view does not clip.
  const Rect childClip = view && view->isActiveAndEnabled() ? intersect(clip, rect) : clip;
  for (Transform* child : object.transform().children())
    collect(child->gameObject(), childUiFrame(frame, child->gameObject()), childClip, out);
}

// Whether `a` comes before `b` in scene order (depth-first over the roots).
bool beforeInSceneOrder(const Transform& a, const Transform& b) {
  // The paths of sibling indices from the roots down, compared in order.
  auto path = [](const Transform& t) {
    std::vector<int> p;
    for (const Transform* x = &t; x; x = x->parent()) p.push_back(x->siblingIndex());
    std::reverse(p.begin(), p.end());
    return p;
  };
  // Vectors compare element by element and a prefix sorts first, so a parent precedes its children
  // and path {0, 2} precedes {1}.
  return path(a) < path(b);
}

int heldMouseBits(const Input& in) {
  int bits = 0;
  for (int b = 0; b < 3; ++b)
    if (in.getMouseButton(b)) bits |= 1 << b;
  return bits;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), input_(input(engine)) {}

void UiSystem::sceneUnloading(Scene&) {
  // Presses and focus are dropped silently: no PointerUp or EndDrag is sent, and the field is not
  // submitted.
  pointers_.clear();
  focused_.reset();
}

std::vector<UiElement> UiSystem::elements() const {
  std::vector<UiElement> out;
  const Vector2 screen = input_.screenSize();
  std::vector<Canvas*> canvases;
  engine_.scene().componentList<Canvas>().forEach([&](Canvas& c) {
    if (c.gameObject().activeInHierarchy()) canvases.push_back(&c);
  });
  // Canvases may be attached in any order; they are drawn in scene order.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return beforeInSceneOrder(a->transform(), b->transform());
  });
  for (Canvas* canvas : canvases) {
    SceneObject& object = canvas->gameObject();
    const Transform* parent = object.transform().parent();
    if (parent && parent->gameObject().getComponentInParent<Canvas>()) continue;  // laid out by the outer canvas
    collect(object, canvasUiFrame(object, screen), Rect({0, 0}, screen), out);
  }
  return out;
}

std::vector<Graphic*> UiSystem::raycastAll(Vector2 point) const {
  std::vector<Graphic*> hits;
  const std::vector<UiElement> all = elements();
  // A point must lie in both the element and its clip, so a row scrolled out of its view cannot be
  // hit.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (it->graphic->raycastTarget && it->screenRect.contains(point) && it->clip.contains(point))
      hits.push_back(it->graphic);
  return hits;
}

SceneObject* UiSystem::raycast(Vector2 point) const {
  const std::vector<Graphic*> hits = raycastAll(point);
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void UiSystem::updateLayout() {
  engine_.scene().componentList<ScrollRect>().forEach([](ScrollRect& view) {
    if (view.isActiveAndEnabled()) view.layout();
  });
}

InputField* UiSystem::focusedField() const {
  InputField* f = focused_.get();
  // The field may be gone or may have ended its own edit; both count as no focus.
  return f && f->isFocused() ? f : nullptr;
}

void UiSystem::setFocus(InputField* field) {
  InputField* previous = focusedField();
  if (previous == field) return;
  // Cleared before submit(), so code run by it that asks for the focused field gets none. A null
  // or inactive `field` just leaves nothing focused.
  focused_.reset();
  if (previous) previous->submit();
  if (field && field->isActiveAndEnabled()) {
    focused_ = field;
    field->focused_ = true;
  }
}

void UiSystem::typeText(std::string_view utf8) {
  if (InputField* f = focusedField()) f->typeText(utf8);
}

void UiSystem::submit() {
  if (InputField* f = focusedField()) f->submit();
}

void UiSystem::pointerDispatch() {
  // Rows must be in place before the hit tests below read their rectangles.
  updateLayout();

  const Vector2 mouse = input_.mousePosition();
  const bool held = input_.getMouseButton(Input::kMouseLeft);
  const bool released = input_.getMouseButtonUp(Input::kMouseLeft);
  if (input_.getMouseButtonDown(Input::kMouseLeft))
    pointerDown(kMousePointerId, mouse);
  else if (held)
    pointerMove(kMousePointerId, mouse);
  // Tested apart from the press, so a press and release in the same poll both get through. A
  // recorded press whose button is neither held nor just released is canceled.
  if (released)
    pointerUp(kMousePointerId, mouse, false);
  else if (!held && isPointerDown(kMousePointerId))
    pointerUp(kMousePointerId, mouse, true);

  // A copy, so handlers that change the input do not disturb the loop.
  const std::vector<Touch> touches = input_.touches();
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began: pointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: pointerMove(t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: pointerUp(t.fingerId, t.position, false); break;
      case TouchPhase::Canceled: pointerUp(t.fingerId, t.position, true); break;
    }
  }
  // A press whose touch vanished without an end (input reset) is canceled.
  std::vector<int> lost;
  for (const auto& [id, state] : pointers_) {
    if (id == kMousePointerId) continue;
    if (std::none_of(touches.begin(), touches.end(), [id = id](const Touch& t) { return t.fingerId == id; }))
      lost.push_back(id);
  }
  // The ids are collected first because pointerUp erases from pointers_. Each is looked up again,
  // since a handler may have released it already.
  for (int id : lost)
    if (auto it = pointers_.find(id); it != pointers_.end()) pointerUp(id, it->second.position, true);
}

void UiSystem::pointerDown(int id, Vector2 position) {
  // A second press with the same id first cancels the earlier one, so its targets still get their
  // PointerUp or EndDrag.
  if (auto it = pointers_.find(id); it != pointers_.end()) pointerUp(id, it->second.position, true);

  SceneObject* hit = raycast(position);
  // A press outside the focused field's hierarchy, or on nothing, ends its edit.
  if (InputField* f = focusedField(); f && !(hit && hit->transform().isChildOf(f->transform()))) f->submit();

  PointerState state;
  state.pressPosition = state.position = state.dragPosition = position;
  // Targets are chosen once, at the press, and each on its own: a button can take the click while
  // the list around it takes the drag.
  state.downTarget = nearestHandler(hit, {PointerEventType::PointerDown});
  state.upTarget = nearestHandler(hit, {PointerEventType::PointerUp});
  state.clickTarget = nearestHandler(hit, {PointerEventType::PointerClick});
  state.dragTarget = nearestHandler(hit, {PointerEventType::BeginDrag, PointerEventType::Drag, PointerEventType::EndDrag});
  const Ref<SceneObject> downTarget = state.downTarget;
  // Stored before the event goes out, so a handler that releases this pointer finds it.
  pointers_[id] = state;
  send(downTarget.get(), PointerEventType::PointerDown, {id, position, Vector2::zero(), position});
}

void UiSystem::pointerMove(int id, Vector2 position) {
  auto it = pointers_.find(id);
  // Moves without a press are ignored, so hovering sends nothing.
  if (it == pointers_.end()) return;
  PointerState& state = it->second;
  if (position == state.position) return;
  state.position = position;
  // dragPosition stays at the press until the threshold is passed, so no movement is lost. From
  // 100 to 103, still under it, then to 120 past it, the first delta is 20, not 17.
  PointerEventData data{id, position, position - state.dragPosition, state.pressPosition};
  const Ref<SceneObject> target = state.dragTarget;
  if (!state.dragging) {
    if (Vector2::distance(position, state.pressPosition) < kDragThresholdPixels || !target) return;
    state.dragging = true;
    state.dragPosition = position;
    // Dragging a list by one of its buttons scrolls it and clicks nothing.
    if (state.clickTarget != target) state.clickTarget.reset();
    // `state` may be gone once a handler runs (a handler can release pointers).
    send(target.get(), PointerEventType::BeginDrag, data);
    // The same data follows at once, so a handler that only takes Drag still gets the movement
    // that began it.
    send(target.get(), PointerEventType::Drag, data);
    return;
  }
  state.dragPosition = position;
  send(target.get(), PointerEventType::Drag, data);
}

void UiSystem::pointerUp(int id, Vector2 position, bool canceled) {
  // Delivers the last movement as a drag before the drag ends. Its handlers may erase the entry,
  // so the lookup comes after.
  pointerMove(id, position);
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  const PointerState state = it->second;
  // Erased before any release event, so handlers already see the pointer as up and cannot release
  // it twice.
  pointers_.erase(it);
  // Whether the release is over the pressed element is decided before any
  // handler of this release can change the layout.
  SceneObject* clickAt = nullptr;
  if (!canceled && state.clickTarget)
    clickAt = nearestHandler(raycast(position), {PointerEventType::PointerClick});
  const PointerEventData data{id, position, Vector2::zero(), state.pressPosition};
  if (state.dragging) send(state.dragTarget.get(), PointerEventType::EndDrag, data);
  send(state.upTarget.get(), PointerEventType::PointerUp, data);
  // The click comes last, and only if the release found the same object as the press. A target
  // that is gone by now no longer matches.
  if (clickAt && clickAt == state.clickTarget.get()) send(clickAt, PointerEventType::PointerClick, data);
}

// --- helpers ---

void UiSystem::injectAndDispatch() {
  // Every poll applies at least the first queued change, so this ends.
  do {
    input_.pollInput();
    pointerDispatch();
  } while (input_.hasPendingInput());
}

Vector2 UiSystem::helperPosition(int pointerId) const {
  if (pointerId == kMousePointerId) return input_.mousePosition();
  for (const Touch& t : input_.touches())
    if (t.fingerId == pointerId) return t.position;
  return Vector2::zero();
}

void UiSystem::press(Vector2 point, int pointerId) {
  // The other held buttons are passed on too, since setMouse takes the whole button state.
  if (pointerId == kMousePointerId)
    input_.setMouse(point, heldMouseBits(input_) | Input::kMouseLeftBit);
  else
    input_.beginTouch(pointerId, point);
  injectAndDispatch();
}

void UiSystem::moveTo(Vector2 point, int pointerId) {
  if (pointerId == kMousePointerId)
    input_.setMouse(point, heldMouseBits(input_));
  else
    input_.moveTouch(pointerId, point);
  injectAndDispatch();
}

void UiSystem::release(int pointerId) {
  if (pointerId == kMousePointerId)
    input_.setMouse(helperPosition(pointerId), heldMouseBits(input_) & ~Input::kMouseLeftBit);
  else
    input_.endTouch(pointerId);
  injectAndDispatch();
}

void UiSystem::click(Vector2 point, int pointerId) {
  // The press is fully dispatched before the release is queued, so its handlers have already run.
  press(point, pointerId);
  release(pointerId);
}

bool UiSystem::elementCenter(std::string_view path, Vector2& center) const {
  SceneObject* object = engine_.scene().findAnyPath(path);
  if (!object) {
    logWarning("ui: no element at \"" + std::string(path) + "\"");
    return false;
  }
  const UiFrame frame = uiFrameOf(*object);
  if (!frame.onScreen) {
    logWarning("ui: \"" + std::string(path) + "\" is not on a canvas");
    return false;
  }
  // The centre may be covered or clipped. Callers press that point, so the event goes to whatever
  // is topmost there.
  center = frame.screenRect().center();
  return true;
}

bool UiSystem::press(std::string_view path, int pointerId) {
  Vector2 at;
  if (!elementCenter(path, at)) return false;
  press(at, pointerId);
  return true;
}

bool UiSystem::click(std::string_view path, int pointerId) {
  Vector2 at;
  if (!elementCenter(path, at)) return false;
  click(at, pointerId);
  return true;
}

bool UiSystem::drag(std::string_view path, Vector2 delta, int pointerId, int steps) {
  Vector2 at;
  if (!elementCenter(path, at)) return false;
  // Guards the division by `steps` and makes sure there is at least one move.
  steps = std::max(steps, 1);
  press(at, pointerId);
  // Each point is measured from the start, so rounding does not add up. A delta of 100 in 4 steps
  // visits 25, 50, 75 and 100.
  for (int i = 1; i <= steps; ++i) moveTo(at + delta * (static_cast<float>(i) / static_cast<float>(steps)), pointerId);
  release(pointerId);
  return true;
}

UiSystem& installUi(Engine& engine) {
  input(engine);
  // Repeated calls return the system already installed, so its pointers and focus survive.
  if (UiSystem* existing = engine.service<UiSystem>()) return *existing;
  return *engine.addService(std::make_unique<UiSystem>(engine));
}

UiSystem& ui() { return installUi(Engine::current()); }

}  // namespace eng
