/*
 * Exercises the user interface without a window, from layout through pointer events to text entry
 * and scene files. The shared fixture installs the interface on an engine, adds a canvas and
 * builds elements under it; tests then press, move, release, drag or type, either straight through
 * the UI system or as touches that engine frames deliver. Recorders append what each element hears
 * to shared lists, and their order is part of what is checked. Screen coordinates have their
 * origin at the bottom left, and unless a test sets another size the numbers assume 1280 x 720,
 * where one canvas unit is one pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_characters.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace eng {
// Readable failure messages; static so that other test files may print the type too.
static void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace eng

namespace {

using eng::Button;
using eng::EventTrigger;
using eng::Image;
using eng::PointerEventData;
using eng::PointerEventType;
using eng::Rect;
using eng::RectTransform;
using eng::SceneObject;
using eng::Vector2;

// Returning an `AssertionResult` instead of a bool lets a failing `EXPECT_TRUE` print both
// rectangles. The tolerance applies to each of the four numbers separately.
testing::AssertionResult sameRect(const Rect& a, const Rect& b, float tolerance = 1e-3f) {
  if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.width - b.width) <= tolerance &&
      std::abs(a.height - b.height) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << " x " << a.height << ") vs ("
                                     << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

// The defaults describe a 100 x 100 box in the middle of its parent, so a test names just the
// values it cares about.
struct Placement {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{0, 0}, size{100, 100};
};

class UiTest : public testing::Test {
 protected:
  // The UI is installed before the canvas is created, and both references point into `engine`, so
  // they are valid for as long as the fixture is.
  UiTest() : ui(eng::installUi(engine)), in(eng::input(engine)) {
    canvas = engine.scene().createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
  }

  // The image is what makes an element catch pointers; with `image` false the element takes part
  // in layout but has no graphic of its own.
  SceneObject* element(const std::string& name, SceneObject* parent, const Placement& p = {}, bool image = true) {
    SceneObject* o = engine.scene().createObject(name, &parent->transform());
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = p.anchorMin;
    r->anchorMax = p.anchorMax;
    r->pivot = p.pivot;
    r->anchoredPosition = p.position;
    r->sizeDelta = p.size;
    if (image) o->addComponent<Image>();
    return o;
  }
  // Short form for centred elements: the position is the offset from the parent's centre and
  // anchors and pivot keep their defaults.
  SceneObject* element(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size,
                       bool image = true) {
    Placement p;
    p.position = position;
    p.size = size;
    return element(name, parent, p, image);
  }

  // Logs every pointer event that reaches `o` as "name Type id".
  void record(SceneObject* o, std::initializer_list<PointerEventType> types = {
                                  PointerEventType::PointerDown, PointerEventType::PointerUp,
                                  PointerEventType::PointerClick, PointerEventType::BeginDrag,
                                  PointerEventType::Drag, PointerEventType::EndDrag}) {
    // An existing trigger is reused, so recording adds to the listeners a test has already
    // attached.
    auto* trigger = o->getComponent<EventTrigger>();
    if (!trigger) trigger = o->addComponent<EventTrigger>();
    // The name is copied into the listener, so logging an event does not have to go back to the
    // object.
    const std::string name = o->name();
    for (PointerEventType type : types)
      trigger->addListener(type, [this, name, type](const PointerEventData& d) {
        events.push_back(name + " " + eng::pointerEventTypeName(type) + " " + std::to_string(d.pointerId));
        data.push_back(d);
      });
  }
  // `rfind` with position 0 matches at the start of the string alone. The space after the name
  // keeps "Row" from also counting events of "Row1".
  int clicks(const std::string& name) const {
    int n = 0;
    for (const std::string& e : events) n += e.rfind(name + " PointerClick", 0) == 0;
    return n;
  }

  // Members are initialised in the order they are declared, so `engine` has to stay above the two
  // references that the constructor obtains from it.
  eng::Engine engine;
  eng::UiSystem& ui;
  eng::Input& in;
  SceneObject* canvas;
  // `events` and `data` grow together: entry i of one describes the same event as entry i of the
  // other. Clearing just one of them breaks that pairing.
  std::vector<std::string> events;
  std::vector<PointerEventData> data;
};

// --- layout ---

TEST(Canvas, ScaleFollowsWidthHeightOrBlend) {
  eng::Canvas c;
  struct Case {
    Vector2 screen;
    float match, scale;
  };
  // The default reference is 1280 x 720. Match 0 takes the width ratio, so 1920 gives 1.5, and
  // match 1 takes the height ratio. The blend is geometric: for 2560 x 720 the ratios are 2 and 1,
  // and halfway between them lies the square root of 2, not 1.5.
  for (const Case k : {Case{{1280, 720}, 0, 1}, Case{{2560, 1440}, 0, 2}, Case{{1920, 720}, 0, 1.5f},
                       Case{{1920, 720}, 1, 1}, Case{{2560, 720}, 0.5f, 1.41421f}, Case{{640, 1440}, 1, 2}}) {
    c.matchWidthOrHeight = k.match;
    EXPECT_NEAR(c.scaleFactor(k.screen), k.scale, 1e-4f) << k.screen.x << "x" << k.screen.y << " match " << k.match;
  }
  // A reference width of 0 would mean dividing by zero, so the scale falls back to 1.
  c.referenceResolution = {0, 720};
  EXPECT_EQ(c.scaleFactor({1280, 720}), 1) << "a degenerate reference does not scale";
}

TEST_F(UiTest, RectsFollowAnchorsPivotAndCanvasScaleAtTwoScreenSizes) {
  struct Case {
    const char* what;
    Placement p;
    Rect at1280, at2560;  // screens 1280 x 720 and 2560 x 1440 (scale 2)
  };
  // The anchors pick a region of the parent, the size is added to that region's size, and the
  // pivot is the point of the element that the position places. For the top-right corner, x is
  // 1280 - 10 - 200 = 1070 and y is 720 - 10 - 100 = 610. For the bottom strip, the anchors span
  // the full width, so -40 leaves 1240 starting at 20. The second rectangle is the first one
  // doubled.
  const Case cases[] = {
      {"centred", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}}, {590, 335, 100, 50}, {1180, 670, 200, 100}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}, {20, 40, 200, 100}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}}, {1070, 610, 200, 100},
       {2140, 1220, 400, 200}},
      {"bottom strip", {{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {-40, 80}}, {20, 0, 1240, 80}, {40, 0, 2480, 160}},
      {"stretched with margins", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -100}}, {50, 50, 1180, 620},
       {100, 100, 2360, 1240}},
      {"pivot off centre", {{.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}}, {640, 310, 100, 50},
       {1280, 620, 200, 100}},
  };
  for (const Case& c : cases) {
    SceneObject* o = element(c.what, canvas, c.p);
    // No frame runs between changing the screen size and reading the rectangle, so the result must
    // follow the new size at once.
    in.setScreenSize(1280, 720);
    EXPECT_TRUE(sameRect(o->getComponent<RectTransform>()->screenRect(), c.at1280)) << c.what;
    in.setScreenSize(2560, 1440);
    EXPECT_TRUE(sameRect(o->getComponent<RectTransform>()->screenRect(), c.at2560)) << c.what;
  }
}

TEST_F(UiTest, WiderScreenKeepsTheMatchedAxis) {
  SceneObject* o = element("Box", canvas, {0, 0}, {100, 50});
  // By width the scale is 1920 / 1280 = 1.5, so the box is 150 x 75 and starts at 960 - 75 = 885.
  // By height it is 1, which leaves 100 x 50 starting at 910.
  in.setScreenSize(1920, 720);
  EXPECT_TRUE(sameRect(o->getComponent<RectTransform>()->screenRect(), {885, 322.5f, 150, 75})) << "width matched";
  canvas->getComponent<eng::Canvas>()->matchWidthOrHeight = 1;
  EXPECT_TRUE(sameRect(o->getComponent<RectTransform>()->screenRect(), {910, 335, 100, 50})) << "height matched";
}

TEST_F(UiTest, ParentScaleAndRectCarryToChildren) {
  // The panel's centre is at (740, 360) and half scale makes it 100 pixels wide, from 690 to 790.
  // The child's 50 units shrink to 25 pixels, and its top-right pivot sits on the panel's corner
  // at (790, 410), giving 765 and 385.
  SceneObject* panel = element("Panel", canvas, {100, 0}, {200, 200});
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  Placement corner;
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
  corner.size = {50, 50};
  SceneObject* child = element("Corner", panel, corner);
  EXPECT_TRUE(sameRect(panel->getComponent<RectTransform>()->screenRect(), {690, 310, 100, 100}));
  EXPECT_TRUE(sameRect(child->getComponent<RectTransform>()->screenRect(), {765, 385, 25, 25}));

  // No RectTransform: the object fills its parent.
  SceneObject* group = engine.scene().createObject("Group", &panel->transform());
  EXPECT_TRUE(sameRect(eng::uiFrameOf(*group).screenRect(), {690, 310, 100, 100}));
  // Not under a canvas: not on screen.
  SceneObject* loose = engine.scene().createObject("Loose");
  EXPECT_FALSE(loose->addComponent<RectTransform>()->frame().onScreen);
}

TEST_F(UiTest, ScreenPointsAndLocalPositionsRoundTrip) {
  SceneObject* panel = element("Panel", canvas, {100, 0}, {200, 200});
  panel->transform().setLocalScale({0.5f, 0.5f, 1});
  auto* stick = element("Stick", panel, {30, 40}, {60, 60})->getComponent<RectTransform>();

  Vector2 local;
  ASSERT_TRUE(stick->screenPointToLocalPoint({755, 380}, local));  // pivot at (740 + 15, 360 + 20)
  EXPECT_EQ(local, Vector2(0, 0));
  ASSERT_TRUE(stick->screenPointToLocalPoint({745, 390}, local));
  EXPECT_EQ(local, Vector2(-20, 20)) << "local units are the panel's, half a pixel each";

  // Moving by local position puts the pivot where a finger is, as the floating sticks do.
  stick->setLocalPosition({0, 0});
  // The result is measured from the stick's own pivot, while `setLocalPosition` measures from the
  // panel's. With the stick at zero the two coincide, so the value can be handed straight on:
  // (700, 330) is 40 and 30 pixels from (740, 360), which makes (-80, -60) in half-pixel units.
  // Skipping the reset to zero would make the stick land in the wrong place.
  ASSERT_TRUE(stick->screenPointToLocalPoint({700, 330}, local));
  stick->setLocalPosition(local);
  EXPECT_EQ(stick->localPosition(), local);
  EXPECT_EQ(stick->frame().pivot, Vector2(700, 330));

  // Going from screen to local divides by the scale, so with scale 0 there is no answer and the
  // call reports failure.
  stick->transform().setLocalScale({0, 0, 0});
  EXPECT_FALSE(stick->screenPointToLocalPoint({700, 330}, local)) << "a hidden (zero scale) element has no local space";
}

// --- pointer dispatch ---

TEST_F(UiTest, PointerPicksTheTopmostRaycastTarget) {
  // A covers x from 590 to 690 and B from 620 to 720. The point 640 is therefore in both, 600 in A
  // alone, 800 in the panel alone and (100, 100) in none of them.
  SceneObject* panel = element("Panel", canvas, {0, 0}, {400, 400});
  SceneObject* a = element("A", panel, {0, 0}, {100, 100});
  SceneObject* b = element("B", panel, {30, 0}, {100, 100});
  SceneObject* label = element("Label", b, {0, 0}, {100, 100}, false);
  label->addComponent<eng::Text>();  // texts let pointers through by default
  for (SceneObject* o : {panel, a, b, label}) record(o, {PointerEventType::PointerClick});

  const auto hits = ui.raycastAll({640, 360});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(&hits[0]->gameObject(), b) << "later sibling on top";
  EXPECT_EQ(&hits[1]->gameObject(), a);
  EXPECT_EQ(&hits[2]->gameObject(), panel) << "children above their parent";

  struct Case {
    Vector2 point;
    const char* clicked;
  };
  // The id -1 in the expected text is the mouse, which is the pointer used when a call names none.
  // An empty `clicked` means that no event may arrive.
  for (const Case c : {Case{{640, 360}, "B"}, Case{{600, 360}, "A"}, Case{{800, 360}, "Panel"}, Case{{100, 100}, ""}}) {
    events.clear();
    ui.click(c.point);
    const std::string expected = *c.clicked ? std::string(c.clicked) + " PointerClick -1" : "";
    EXPECT_EQ(events.empty() ? "" : events.front(), expected) << c.point.x;
    EXPECT_LE(events.size(), 1u);
  }

  // The following steps take away the topmost hit one at a time: B moves behind A, A's image stops
  // catching pointers, then B's image is disabled. The label's text can still be hit at the end,
  // although the image of its parent B is disabled.
  b->transform().setAsFirstSibling();
  EXPECT_EQ(ui.raycast({640, 360}), a) << "reordering siblings reorders drawing";
  a->getComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ui.raycast({640, 360}), b);
  b->getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(ui.raycast({640, 360}), panel) << "a disabled image is not hit";
  label->getComponent<eng::Text>()->raycastTarget = true;
  EXPECT_EQ(ui.raycast({640, 360}), label);
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheSameElement) {
  SceneObject* a = element("A", canvas, {-200, 0}, {100, 100});
  SceneObject* b = element("B", canvas, {200, 0}, {100, 100});
  // The button spans x from 540 to 740 and its label from 630 to 730, so x = 680 hits the label
  // and x = 580 hits the button's own image.
  SceneObject* okButton = element("OK", canvas, {0, -200}, {200, 80});
  SceneObject* okLabel = element("Label", okButton, {40, 0}, {100, 40});
  okLabel->getComponent<Image>()->raycastTarget = true;  // the label's own graphic catches pointers
  int okClicks = 0;
  okButton->addComponent<Button>()->onClick.addListener([&] { ++okClicks; });
  record(a);
  record(b);

  const Vector2 atA{440, 360}, atB{840, 360}, nowhere{100, 700};
  struct Case {
    const char* what;
    Vector2 press, release;
    std::vector<std::string> events;
  };
  // The release goes to the element that was pressed, wherever the pointer is by then. That is why
  // releasing over B still reports the up event on A, and why a press on nothing leaves B without
  // any event.
  const Case cases[] = {
      {"press and release on A", atA, atA, {"A PointerDown -1", "A PointerUp -1", "A PointerClick -1"}},
      {"press on A, release on B", atA, atB, {"A PointerDown -1", "A PointerUp -1"}},
      {"press on A, release on nothing", atA, nowhere, {"A PointerDown -1", "A PointerUp -1"}},
      {"press on nothing, release on B", nowhere, atB, {}},
  };
  for (const Case& c : cases) {
    events.clear();
    ui.press(c.press);
    ui.moveTo(c.release);
    ui.release();
    // Moving from A to B is far enough to start a drag, whose events are covered by other tests,
    // so they are filtered out here.
    std::vector<std::string> clicksAndPresses;
    for (const std::string& e : events)
      if (e.find("Drag") == std::string::npos) clicksAndPresses.push_back(e);
    EXPECT_EQ(clicksAndPresses, c.events) << c.what;
  }

  // The button's label and its image are the same element for a click.
  ui.press({680, 160});  // the label
  ui.moveTo({580, 160});  // the button's own image
  ui.release();
  EXPECT_EQ(okClicks, 1);
  // Here the press lands on the label, which has no button, and the click travels up to the parent
  // that has one.
  ASSERT_TRUE(ui.click("/Canvas/OK/Label"));
  EXPECT_EQ(okClicks, 2);
}

TEST_F(UiTest, HiddenPanelsReceiveNothing) {
  SceneObject* game = element("Game", canvas, {0, 0}, {1280, 720});
  SceneObject* hudButton = element("Button1", game, {0, 0}, {120, 60});
  // The menu is the later sibling, so it covers the game panel, and the two buttons share the same
  // place in the middle of the screen.
  SceneObject* menu = element("Menu", canvas, {0, 0}, {600, 400});
  SceneObject* menuButton = element("Button1", menu, {0, 0}, {120, 60});
  int hud = 0, inMenu = 0;
  hudButton->addComponent<Button>()->onClick.addListener([&] { ++hud; });
  menuButton->addComponent<Button>()->onClick.addListener([&] { ++inMenu; });
  menu->setActive(false);

  // The path is used to find a position, even for an inactive element, and the click then goes to
  // whatever is showing at that position. This is why the call succeeds although the menu's button
  // hears nothing.
  ASSERT_TRUE(ui.click("/Canvas/Menu/Button1"));
  EXPECT_EQ(inMenu, 0);
  EXPECT_EQ(hud, 1) << "the click falls through to what is showing underneath";

  menu->setActive(true);
  ui.click("/Canvas/Menu/Button1");
  EXPECT_EQ(inMenu, 1);
  EXPECT_EQ(hud, 1);

  // Hidden between press and release: no click, no release either.
  record(menuButton);
  events.clear();
  ui.press("/Canvas/Menu/Button1");
  // The press is already held by the button when its panel disappears. The release must then find
  // that the element is hidden and drop both remaining events.
  menu->setActive(false);
  ui.release();
  EXPECT_EQ(inMenu, 1);
  EXPECT_EQ(events, std::vector<std::string>{"Button1 PointerDown -1"});
}

TEST_F(UiTest, NonInteractableButtonsIgnoreClicksAndKeepThemFromAncestors) {
  SceneObject* row = element("Row", canvas, {0, 0}, {400, 100});
  SceneObject* buttonObject = element("Button", row, {0, 0}, {100, 50});
  auto* button = buttonObject->addComponent<Button>();
  int pressed = 0;
  button->onClick.addListener([&] { ++pressed; });
  // The two listeners give a different result in each order: adding first makes (0 + 1) x 10 = 10,
  // multiplying first would make 1.
  button->onClick.addListener([&] { pressed *= 10; });  // listeners run in order
  record(row, {PointerEventType::PointerClick});

  // A button that is not interactable still counts as the handler of the click. It swallows the
  // click, so the row behind it hears nothing.
  button->interactable = false;
  ui.click("/Canvas/Row/Button");
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(clicks("Row"), 0);

  button->interactable = true;
  ui.click("/Canvas/Row/Button");
  EXPECT_EQ(pressed, 10);
  EXPECT_EQ(clicks("Row"), 0) << "only the nearest handler gets the click";

  button->setEnabled(false);
  ui.click("/Canvas/Row/Button");
  EXPECT_EQ(clicks("Row"), 1) << "a disabled button is no handler: the click bubbles on";

  button->setEnabled(true);
  // With the listeners gone the value has to stay at 10; had both still run, it would be 110.
  button->onClick.removeAllListeners();
  ui.click("/Canvas/Row/Button");
  EXPECT_EQ(pressed, 10);
}

TEST_F(UiTest, SeveralPointersAtOnceEachKeepTheirOwnPress) {
  SceneObject* left = element("Left", canvas, {-300, 0}, {200, 200});
  SceneObject* right = element("Right", canvas, {300, 0}, {200, 200});
  record(left);
  record(right);
  const Vector2 atLeft{340, 360}, atRight{940, 360};

  // Two fingers and the mouse are down at the same time, and two of them are on the same element.
  // Each id must keep its own pressed element for the releases to be matched.
  ui.press(atLeft, 1);
  ui.press(atRight, 2);
  ui.press(atLeft, eng::kMousePointerId);
  EXPECT_TRUE(ui.isPointerDown(1));
  EXPECT_TRUE(ui.isPointerDown(2));
  ui.release(1);
  EXPECT_TRUE(ui.isPointerDown(2)) << "one finger lifting leaves the other down";
  ui.moveTo(atLeft, 2);
  ui.release(2);  // pressed on Right, released over Left: no click
  ui.release(eng::kMousePointerId);

  // The one move of pointer 2 reports both the start of the drag and its first step. The end of
  // the drag comes before the up event. Pointer 2 gets no click, as it was released over the other
  // element, while both pointers on the left element get theirs.
  const std::vector<std::string> expected = {
      "Left PointerDown 1",   "Right PointerDown 2", "Left PointerDown -1", "Left PointerUp 1",
      "Left PointerClick 1",  "Right BeginDrag 2",   "Right Drag 2",        "Right EndDrag 2",
      "Right PointerUp 2",    "Left PointerUp -1",   "Left PointerClick -1",
  };
  EXPECT_EQ(events, expected);
}

TEST_F(UiTest, DragEventsCarryDeltaAndPressPosition) {
  SceneObject* pad = element("Pad", canvas, {0, 0}, {300, 300});
  record(pad);
  // The total movement is divided evenly over three steps, so each one carries (20, -10). The last
  // position, (700, 330), is still inside the pad, so a click follows even after a drag.
  ASSERT_TRUE(ui.drag("/Canvas/Pad", {60, -30}, 3, 3));

  const std::vector<std::string> expected = {"Pad PointerDown 3", "Pad BeginDrag 3", "Pad Drag 3", "Pad Drag 3",
                                             "Pad Drag 3",        "Pad EndDrag 3",   "Pad PointerUp 3",
                                             "Pad PointerClick 3"};
  ASSERT_EQ(events, expected);
  Vector2 sum;
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(data[i].pressPosition, Vector2(640, 360));
    // The spaces around the word matter: "BeginDrag" and "EndDrag" contain "Drag" without a space
    // before it, so their deltas are not added to the sum.
    if (events[i].find(" Drag ") != std::string::npos) {
      EXPECT_EQ(data[i].delta, Vector2(20, -10));
      sum += data[i].delta;
    }
  }
  EXPECT_EQ(sum, Vector2(60, -30));
  // Entry 5 is the end of the drag: down, begin and three steps come before it.
  EXPECT_EQ(data[5].position, Vector2(700, 330)) << "the drag ends where the pointer is";

  // Small movements before the drag starts are not lost.
  events.clear();
  data.clear();
  // Moving 3 pixels is too little to start a drag, and 9 pixels is enough. The first drag step
  // reports the full 9, not just the 6 of the last move, so a dragged object does not lag behind
  // the finger.
  ui.press({640, 360}, 4);
  ui.moveTo({643, 360}, 4);
  EXPECT_EQ(events.size(), 1u) << "below the threshold: no drag yet";
  ui.moveTo({649, 360}, 4);
  ui.release(4);
  ASSERT_GE(data.size(), 3u);
  EXPECT_EQ(events[1], "Pad BeginDrag 4");
  EXPECT_EQ(data[2].delta, Vector2(9, 0)) << "the first drag step carries the movement since the press";

  events.clear();
  // A total of 3 pixels stays a plain click, so a slightly unsteady finger can still press a
  // button.
  ui.drag("/Canvas/Pad", {3, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"Pad PointerDown -1", "Pad PointerUp -1", "Pad PointerClick -1"}));
}

TEST_F(UiTest, EngineFramesDispatchInjectedTouches) {
  SceneObject* pad = element("PadA", canvas, {0, 0}, {100, 100});
  auto* trigger = pad->addComponent<EventTrigger>();
  int down = 0, up = 0, click = 0;
  trigger->addListener(PointerEventType::PointerDown, [&](const PointerEventData&) { ++down; });
  trigger->addListener(PointerEventType::PointerUp, [&](const PointerEventData&) { ++up; });
  trigger->addListener(PointerEventType::PointerClick, [&](const PointerEventData&) { ++click; });

  // Nothing is called on the UI system here. The touch is put into the input and the frames have
  // to pass it on.
  in.beginTouch(0, {640, 360});
  engine.runFrames(1);
  EXPECT_EQ(down, 1);
  // A held finger must not repeat the down event. After the touch ends, the second of the two
  // frames checks that up and click are not repeated either.
  engine.runFrames(5);
  EXPECT_EQ(up, 0) << "held across frames";
  in.endTouch(0);
  engine.runFrames(2);
  EXPECT_EQ(up, 1);
  EXPECT_EQ(click, 1);
  EXPECT_EQ(down, 1);
}

TEST_F(UiTest, HandlersMayHideAndDestroyWhatTheyAreCalledFor) {
  SceneObject* dialog = element("Kakunin", canvas, {0, 0}, {400, 300});
  SceneObject* yes = element("Button1", dialog, {0, 0}, {100, 50});
  auto* trigger = yes->addComponent<EventTrigger>();
  // This listener empties the list it is being called from, so the dispatcher must not go on
  // reading listeners that have been removed.
  trigger->addListener(PointerEventType::PointerUp, [&](const PointerEventData&) { trigger->removeAllListeners(); });
  int clicked = 0;
  // The up event comes before the click, so the trigger is already empty when this runs. The
  // button then hides its dialog and destroys its own object while its click is still being
  // delivered.
  yes->addComponent<Button>()->onClick.addListener([&] {
    ++clicked;
    dialog->setActive(false);
    engine.scene().destroy(yes);
  });
  ui.click("/Canvas/Kakunin/Button1");
  // Frames give the destruction time to take effect before the path is looked up. The later click
  // at the same place must find nothing to press.
  engine.runFrames(2);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(engine.scene().findAnyPath("/Canvas/Kakunin/Button1"), nullptr);
  ui.click({640, 360});
  EXPECT_EQ(clicked, 1);
}

// --- scroll views ---

class ScrollTest : public UiTest {
 protected:
  // The content is pinned to the view's top edge and takes its full width. It starts with no
  // height, which the layout fills in from the rows. Rows are all created at the same position, so
  // the stacking seen in the tests is the scroll view's work.
  ScrollTest() {
    view = element("ScrollView", canvas, {0, 0}, {300, 200});  // y 260..460 on screen
    Placement top;
    top.anchorMin = {0, 1};
    top.anchorMax = {1, 1};
    top.pivot = {0.5f, 1};
    top.size = {0, 0};
    content = element("Content", view, top, false);
    scroll = view->addComponent<eng::ScrollRect>();
    scroll->content = content;
    for (int i = 0; i < 5; ++i) addRow("Row" + std::to_string(i));
  }
  void addRow(const std::string& name) {
    SceneObject* row = element(name, content, {0, 0}, {300, 60});
    row->addComponent<Button>()->onClick.addListener([this, name] { clicked.push_back(name); });
  }
  // Rows are found by child index, so after some are destroyed the number refers to the rows that
  // are left.
  Rect rowRect(int i) {
    return content->transform().child(static_cast<std::size_t>(i))->gameObject().getComponent<RectTransform>()->screenRect();
  }

  SceneObject* view;
  SceneObject* content;
  eng::ScrollRect* scroll;
  std::vector<std::string> clicked;
};

TEST_F(ScrollTest, RowsStackFromTheTopAndTheViewClipsThem) {
  // The layout is brought up to date before reading positions. The view's top is at 460, so row 0
  // starts at 460 - 60 = 400 and row 4 at 460 - 300 = 160. The content's height becomes 5 x 60 =
  // 300.
  ui.updateLayout();
  EXPECT_TRUE(sameRect(rowRect(0), {490, 400, 300, 60}));
  EXPECT_TRUE(sameRect(rowRect(4), {490, 160, 300, 60}));
  EXPECT_NEAR(content->getComponent<RectTransform>()->rect().height, 300, 1e-3f);

  ui.click("/Canvas/ScrollView/Content/Row0");
  // Row 4 lies between 160 and 220 while the view ends at 260. The click at its centre is clipped
  // away and is not recorded.
  ui.click("/Canvas/ScrollView/Content/Row4");  // below the view
  EXPECT_EQ(clicked, std::vector<std::string>{"Row0"});

  scroll->spacing = 10;
  // The gap moves row 1 down from 340 to 330, and the change shows after the next layout.
  ui.updateLayout();
  EXPECT_TRUE(sameRect(rowRect(1), {490, 330, 300, 60}));
}

TEST_F(ScrollTest, DraggingScrollsAndClampsAtBothEnds) {
  // Dragging up by 100 moves the content up by the same amount, which brings row 4 to 260..320,
  // just inside the view.
  ui.drag("/Canvas/ScrollView", {0, 100});
  EXPECT_EQ(scroll->contentPosition(), Vector2(0, 100));
  ui.click("/Canvas/ScrollView/Content/Row4");
  EXPECT_EQ(clicked, std::vector<std::string>{"Row4"}) << "scrolled into view";

  // Too large a drag in either direction stops at the limit instead of being ignored. The 40
  // pixels sideways have no effect because horizontal scrolling is off here.
  ui.drag("/Canvas/ScrollView", {0, 500});
  EXPECT_EQ(scroll->contentPosition(), Vector2(0, 100)) << "300 of rows in a 200 view scroll at most 100";
  ui.drag("/Canvas/ScrollView", {40, -1000});
  EXPECT_EQ(scroll->contentPosition(), Vector2(0, 0)) << "back at the top; the horizontal axis is off";

  // Dragging a row's button scrolls the list (buttons take no drags) and
  // clicks nothing, though the release is over the same row.
  ui.drag("/Canvas/ScrollView/Content/Row1", {0, 50});
  // The row moves along with the pointer, so the release is still over it. Having the drag taken
  // by the scroll view is what prevents a click; the pad tested earlier handled its own drag and
  // was clicked.
  EXPECT_EQ(scroll->contentPosition(), Vector2(0, 50));
  EXPECT_EQ(clicked, std::vector<std::string>{"Row4"});

  // Removing rows (a list rebuilt) takes the content back into range.
  for (int i = 4; i >= 1; --i) engine.scene().destroy(&content->transform().child(static_cast<std::size_t>(i))->gameObject());
  // The frame lets the destroyed rows disappear before the layout measures the content again. One
  // row of 60 fits in a view of 200, so the old offset of 50 is out of range and returns to 0.
  engine.runFrames(1);
  ui.updateLayout();
  EXPECT_EQ(scroll->contentPosition(), Vector2(0, 0));
  EXPECT_TRUE(sameRect(rowRect(0), {490, 400, 300, 60}));
}

TEST_F(ScrollTest, ScrollViewWithoutContentWarnsOnce) {
  scroll->content = nullptr;
  eng::LogCapture log;
  // Both the layout and the drag meet the missing content, and together they may log one line.
  ui.updateLayout();
  ui.drag("/Canvas/ScrollView", {0, 100});
  EXPECT_EQ(log.count("has no content"), 1);
}

// --- text entry ---

class FieldTest : public UiTest {
 protected:
  // The fields are 200 pixels apart vertically, so clicking one cannot hit the other. Finished
  // edits are recorded with the field's name in front, which shows which field ended and in what
  // order.
  FieldTest() {
    SceneObject* chat = element("Chat", canvas, {0, 0}, {800, 400});
    name = element("NameField", chat, {0, 100}, {300, 50})->addComponent<eng::InputField>();
    line = element("TextField", chat, {0, -100}, {300, 50})->addComponent<eng::InputField>();
    for (eng::InputField* f : {name, line})
      f->onEndEdit.addListener([this, f](const std::string& text) { ended.push_back(f->gameObject().name() + ":" + text); });
  }
  eng::InputField* name;
  eng::InputField* line;
  std::vector<std::string> ended;
};

TEST_F(FieldTest, TypingGoesToTheClickedFieldWithinItsLimit) {
  ui.typeText("lost");
  EXPECT_EQ(name->text, "") << "no field has the focus yet";

  // The limit counts characters, not bytes: "Hola señ" has 8 characters in 9 bytes. The rest of
  // the typed text, including the line break, is dropped.
  name->characterLimit = 8;
  ui.click("/Canvas/Chat/NameField");
  ASSERT_TRUE(name->isFocused());
  EXPECT_EQ(ui.focusedField(), name);
  ui.typeText("Hola señor\n");
  EXPECT_EQ(name->text, "Hola señ");
  EXPECT_EQ(eng::utf8Length(name->text), 8u);
  // Two backspaces remove ñ, which is two bytes long, and e. Six characters remain, leaving room
  // for exactly two more, however many bytes those take.
  ui.typeText("\b\b");
  EXPECT_EQ(name->text, "Hola s") << "backspace removes whole characters";
  ui.typeText("你好");
  EXPECT_EQ(name->text, "Hola s你好");

  ui.submit();
  EXPECT_FALSE(name->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"NameField:Hola s你好"});
  // After submitting, no field has the focus, so neither the typed letter nor the second submit
  // may change the text or report another end.
  ui.typeText("x");
  ui.submit();
  EXPECT_EQ(name->text, "Hola s你好");
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(FieldTest, EditsEndWhenFocusMovesAPressLandsElsewhereOrTheFieldHides) {
  ui.click("/Canvas/Chat/NameField");
  // Clicking the second field ends the edit in the first, which reports its text although it is
  // still empty.
  ui.click("/Canvas/Chat/TextField");
  EXPECT_EQ(ended, std::vector<std::string>{"NameField:"});
  EXPECT_TRUE(line->isFocused());

  ui.typeText("hi");
  ui.click({10, 10});  // nothing there
  EXPECT_EQ(ended.back(), "TextField:hi");
  EXPECT_EQ(ui.focusedField(), nullptr);

  ui.click("/Canvas/Chat/TextField");
  // Hiding an ancestor ends the edit immediately, with no frame in between. The last entry reads
  // the same as the one before it, so the count of 3 is what proves a new event arrived.
  engine.scene().find("/Canvas/Chat")->setActive(false);
  EXPECT_EQ(ended.back(), "TextField:hi");
  EXPECT_EQ(ended.size(), 3u);
  EXPECT_EQ(ui.focusedField(), nullptr);
}

TEST_F(FieldTest, ListenersHearTheSubmittedTextEvenWhenOneClearsIt) {
  std::string second;
  line->onEndEdit.removeAllListeners();
  // The first listener clears the field while the event is still being delivered. If listeners
  // were handed the field's own string, the second would receive an empty one.
  line->onEndEdit.addListener([this](const std::string&) { line->text.clear(); });
  line->onEndEdit.addListener([&](const std::string& text) { second = text; });
  ui.click("/Canvas/Chat/TextField");
  ui.typeText("hello");
  ui.submit();
  EXPECT_EQ(second, "hello");
  EXPECT_EQ(line->text, "");
}

// --- characters and data files ---

TEST(Utf8, MalformedBytesDecodeAsReplacementCharacters) {
  struct Case {
    std::string text;
    std::vector<char32_t> decoded;
  };
  // Malformed input yields one replacement character per byte, so a truncated pair gives two and
  // an encoded surrogate gives three. The overlong case spells the slash, 0x2F, in two bytes where
  // one is enough, and must not be accepted as a slash.
  const Case cases[] = {
      {"a\xC3\xB1", {U'a', U'ñ'}},
      {"\xE4\xBD\xA0", {U'你'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\x80x", {0xFFFD, U'x'}},          // stray continuation byte
      {"\xE4\xBD", {0xFFFD, 0xFFFD}},     // truncated
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},     // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(eng::decodeUtf8(c.text), c.decoded) << c.text;

  // Each call removes one whole character: first the stray byte, then three bytes, then two. The
  // fourth call gets an empty string and leaves it as it is.
  std::string s = "é你\x80";
  eng::utf8PopBack(s);
  EXPECT_EQ(s, "é你") << "a malformed tail loses one byte";
  eng::utf8PopBack(s);
  EXPECT_EQ(s, "é");
  eng::utf8PopBack(s);
  eng::utf8PopBack(s);
  EXPECT_EQ(s, "");
}

TEST_F(UiTest, CollectsEveryCharacterTheUiShows) {
  element("Title", canvas, {0, 0}, {10, 10}, false)->addComponent<eng::Text>()->text = "¿Qué?\n";
  // Text in a hidden object counts as well, since it may be shown later and its characters are
  // needed then.
  SceneObject* hidden = element("Hidden", canvas, {0, 0}, {10, 10}, false);
  hidden->addComponent<eng::Text>()->text = "你好";
  hidden->setActive(false);
  element("Field", canvas, {0, 0}, {10, 10}, false)->addComponent<eng::InputField>()->placeholder = "名前";

  // The extra strings are merged with what the scene contains. 好 occurs both in the hidden text
  // and here, and still appears once in the result.
  const std::vector<char32_t> got = eng::collectUiCharacters(engine.scene(), {"ñ", "好"});
  std::vector<char32_t> expected = {U'?', U'Q', U'u', U'¿', U'é', U'ñ', U'前', U'名', U'你', U'好'};
  // The list above is not in code point order, as 前 and 名 come after 你, so it is sorted to match
  // the result.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected) << "sorted, each once, without the line break";
}

TEST(UiComponents, SceneFilesSetEveryElementsFields) {
  // The loader looks component types up by name, so they have to be registered before the scene is
  // read.
  eng::registerUiComponents(eng::ComponentRegistry::instance());
  eng::Engine engine;
  eng::installUi(engine);
  // Fields are set to values that can be told apart from the defaults where possible. The list
  // refers to its content by id, and that object is defined further on in the text, so the
  // reference has to be resolved after the children exist.
  const char* scene = R"({"name": "ui", "objects": [
    {"name": "Canvas", "components": [
      {"type": "Canvas", "fields": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}}],
     "children": [
      {"name": "Panel", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                             "anchoredPosition": [0, 12], "sizeDelta": [-20, 90]}},
        {"type": "Image", "enabled": false, "fields": {"sprite": "frame", "color": [1, 0, 0, 0.5], "raycastTarget": false}},
        {"type": "Button", "fields": {"interactable": false}},
        {"type": "EventTrigger"}],
       "children": [
        {"name": "Text", "components": [
          {"type": "Text", "fields": {"text": "你好", "fontSize": 32, "alignment": "middle center", "color": [0, 0, 1, 1]}}]},
        {"name": "Field", "components": [
          {"type": "InputField", "fields": {"text": "a", "placeholder": "Name", "characterLimit": 12}}]},
        {"name": "List", "components": [
          {"type": "ScrollRect", "fields": {"content": "#rows", "horizontal": true, "vertical": false,
                                            "stackContent": false, "spacing": 4}}],
         "children": [{"name": "Content", "id": "rows", "components": [{"type": "RectTransform"}]}]}]}]}]})";
  ASSERT_TRUE(engine.scene().loadFromText(scene, "ui.json"));

  EXPECT_EQ(engine.scene().find("/Canvas")->getComponent<eng::Canvas>()->referenceResolution, Vector2(1920, 1080));
  SceneObject* panel = engine.scene().find("/Canvas/Panel");
  const auto* r = panel->getComponent<RectTransform>();
  EXPECT_EQ(r->anchorMax, Vector2(1, 0));
  EXPECT_EQ(r->sizeDelta, Vector2(-20, 90));
  // The screen is 720 high and the reference 1080, so the scale is 2/3. The panel's margins of 10
  // units become about 6.67 pixels, its bottom edge lies at 8 and its height is 60.
  const float s = 720.0f / 1080;  // height matched
  EXPECT_TRUE(sameRect(r->screenRect(), {10 * s, 12 * s, 1280 - 20 * s, 90 * s}));
  const auto* image = panel->getComponent<Image>();
  EXPECT_EQ(image->sprite, "frame");
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_FALSE(image->raycastTarget);
  // The enabled flag stands beside the fields in the scene text and not among them, so it is read
  // separately.
  EXPECT_FALSE(image->enabled());
  EXPECT_FALSE(panel->getComponent<Button>()->interactable);
  EXPECT_NE(panel->getComponent<EventTrigger>(), nullptr);
  const auto* text = engine.scene().find("/Canvas/Panel/Text")->getComponent<eng::Text>();
  EXPECT_EQ(text->text, "你好");
  EXPECT_EQ(text->fontSize, 32);
  EXPECT_EQ(text->alignment, eng::TextAlignment::MiddleCenter);
  EXPECT_EQ(text->color, eng::Color::blue());
  // The scene text does not mention this field, so the value is the default of a text, which lets
  // pointers through.
  EXPECT_FALSE(text->raycastTarget);
  const auto* field = engine.scene().find("/Canvas/Panel/Field")->getComponent<eng::InputField>();
  EXPECT_EQ(field->placeholder, "Name");
  EXPECT_EQ(field->characterLimit, 12);
  const auto* list = engine.scene().find("/Canvas/Panel/List")->getComponent<eng::ScrollRect>();
  // The reference must lead to the very object that the path finds, so addresses are compared.
  EXPECT_EQ(list->content.get(), engine.scene().find("/Canvas/Panel/List/Content"));
  EXPECT_TRUE(list->horizontal);
  EXPECT_FALSE(list->vertical);
  EXPECT_FALSE(list->stackContent);
  EXPECT_FLOAT_EQ(list->spacing, 4);
  for (const char* type : {"Canvas", "RectTransform", "Image", "Text", "Button", "InputField", "ScrollRect", "EventTrigger"})
    EXPECT_NE(eng::ComponentRegistry::instance().find(type), nullptr) << type;
}

TEST(UiComponents, UnknownAlignmentWarnsAndKeepsTheDefault) {
  eng::registerUiComponents(eng::ComponentRegistry::instance());
  eng::Engine engine;
  // Capturing starts before loading, because the warning is written while the scene is read.
  eng::LogCapture log;
  ASSERT_TRUE(engine.scene().loadFromText(
      R"({"name": "t", "objects": [{"name": "T", "components": [{"type": "Text", "fields": {"alignment": "justified"}}]}]})",
      "t.json"));
  // A bad value costs just that field: the scene still loads, the component exists and the
  // alignment stays at its default.
  EXPECT_EQ(engine.scene().find("T")->getComponent<eng::Text>()->alignment, eng::TextAlignment::UpperLeft);
  EXPECT_TRUE(log.contains("unknown text alignment \"justified\""));
}

}  // namespace
