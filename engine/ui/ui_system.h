#pragma once
// The UI system: lays out the canvases, finds what lies under each pointer and
// sends it pointer events; holds the text-entry focus.
//
// Drawing order (back to front): canvases in scene order; within a canvas,
// depth first, a parent before its children and children in sibling order.
// So later siblings and deeper children are on top, and the topmost element
// under a point is the last one in that order whose graphic is a raycast
// target (graphic.h) and whose rectangle holds the point, inside the view of
// every scroll view above it. Inactive objects and everything below them are
// neither drawn nor hit: a hidden panel receives nothing.
//
// Pointers: the mouse's left button is pointer -1; each touch is a pointer of
// its fingerId; any number at once, each with its own press. Per pointer, in
// the pointer phase of a frame (after the input poll):
//   press    the topmost element under it is the press element; PointerDown
//            goes to the nearest object (that element, then its ancestors)
//            with a handler that takes it
//   move     once it is kDragThresholdPixels from the press point, BeginDrag
//            and a first Drag go to the nearest drag handler of the press
//            element, then a Drag whenever it moves; a drag taken by another
//            object than the click handler (a scroll view dragged by one of
//            its buttons) means this press clicks nothing
//   release  EndDrag (if dragging), then PointerUp to the nearest up handler
//            of the press element (wherever the pointer is now), then
//            PointerClick when the nearest click handler of the element under
//            the release point is the one that was under the press. A
//            canceled touch gets EndDrag and PointerUp but no click.
// Handlers must be enabled on active objects when an event is sent; each
// handler on the chosen object gets the event, in component order. A press
// outside the focused input field ends its edit before PointerDown is sent.
//
// Test and headless helpers (press, moveTo, release, click, drag) inject the
// pointer into the Input service and then run the input poll and this
// dispatch at once, between frames, so the listeners have run when the call
// returns; the poll also applies any other input injected before. Paths name
// elements as Scene::findAnyPath does (inactive ones included, so a test can
// aim at a hidden button and see that nothing happens); the pointer goes to
// the centre of the element's rectangle.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/service.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/scene/handle.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class Engine;
class Graphic;
class Input;
class InputField;
class SceneObject;

// One graphic on screen, as the window draws it.
struct UiElement {
  Graphic* graphic = nullptr;  // valid within the call that listed it
  UiFrame frame;
  Rect screenRect;  // pixels
  Rect clip;        // pixels: the part of the screen it may cover
};

class UiSystem : public EngineService {
 public:
  static constexpr float kDragThresholdPixels = 5;

  // Uses the engine's Input service, adding one when there is none.
  explicit UiSystem(Engine& engine);

  const char* serviceName() const override { return "ui"; }
  void pointerDispatch() override;
  // Lays out the scroll views so that drawing sees this frame's final rows
  // (a drawing service added after this one).
  void draw() override { updateLayout(); }
  void sceneUnloading(Scene&) override;

  // Every graphic on screen, drawing order (back to front).
  std::vector<UiElement> elements() const;
  // The raycast targets under a screen point, topmost first.
  std::vector<Graphic*> raycastAll(Vector2 screenPoint) const;
  // The object of the topmost raycast target under the point, or nullptr.
  SceneObject* raycast(Vector2 screenPoint) const;
  // Stacks and clamps every active scroll view.
  void updateLayout();

  // Text entry (the window sends typed text and the return key here).
  InputField* focusedField() const;
  // Focuses a field (nullptr: none); the previous field's edit ends.
  void setFocus(InputField* field);
  void typeText(std::string_view utf8);
  void submit();

  bool isPointerDown(int pointerId) const { return pointers_.contains(pointerId); }

  // Helpers (see the header comment). The path forms return false, with a
  // warning, when no object has that path.
  bool press(std::string_view path, int pointerId = kMousePointerId);
  void press(Vector2 point, int pointerId = kMousePointerId);
  void moveTo(Vector2 point, int pointerId = kMousePointerId);
  void release(int pointerId = kMousePointerId);
  bool click(std::string_view path, int pointerId = kMousePointerId);
  void click(Vector2 point, int pointerId = kMousePointerId);
  // Press at the element's centre, move by `delta` pixels in `steps` equal
  // steps (one dispatch each), release.
  bool drag(std::string_view path, Vector2 delta, int pointerId = kMousePointerId, int steps = 1);
  bool elementCenter(std::string_view path, Vector2& center) const;

 private:
  struct PointerState {
    Vector2 pressPosition;
    Vector2 position;
    Vector2 dragPosition;  // where the last drag step ended
    bool dragging = false;
    Ref<SceneObject> downTarget, upTarget, clickTarget, dragTarget;
  };

  void pointerDown(int id, Vector2 position);
  void pointerMove(int id, Vector2 position);
  void pointerUp(int id, Vector2 position, bool canceled);
  void injectAndDispatch();
  Vector2 helperPosition(int pointerId) const;

  Engine& engine_;
  Input& input_;
  std::map<int, PointerState> pointers_;
  Ref<InputField> focused_;
};

// Adds the Input service (when missing) and the UI system (when missing) to
// the engine, in that order, and returns the UI system. Call it while setting
// up the engine, not from inside a service hook.
UiSystem& installUi(Engine& engine);
// The current engine's UI system, installed when missing.
UiSystem& ui();

}  // namespace eng
