// The screen canvas template "ui/Canvas": every element the game looks up by
// path (tests/game/canvas_contract.json), the panel order, a caption under
// every button, the lock icons of Main.LockItems, and a layout whose buttons
// take presses on landscape screens of several shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_record.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "game/manager/game_setup.h"

namespace fs = std::filesystem;
using eng::SceneObject;
using eng::Vector2;

namespace {

// One row group of the contract table: a kind that kindProblem knows and the path patterns that
// must fit it. As in the records below, fields() gives each member the key it has in the JSON, so
// renaming a key here without the file breaks the read.
struct ContractEntry {
  std::string kind;
  std::vector<std::string> paths;
  void fields(eng::FieldVisitor& v) {
    v("kind", kind);
    v("paths", paths);
  }
};

// The children named here must appear under `parent` in this order. Other children may stand
// between them, because only the relative order is compared.
struct ChildOrder {
  std::string parent;
  std::vector<std::string> children;
  void fields(eng::FieldVisitor& v) {
    v("parent", parent);
    v("children", children);
  }
};

// An entry of the accessory list. Its lock icon is at index lockItemNo - 2 of the LockItems list,
// so number 2 belongs to slot 0.
struct Accessory {
  int lockItemNo = 0;
  std::string name;
  void fields(eng::FieldVisitor& v) {
    v("lockItemNo", lockItemNo);
    v("name", name);
  }
};

struct CanvasContract {
  std::vector<std::string> panels;
  std::vector<ContractEntry> elements;
  std::vector<ChildOrder> order;
  std::string accessoryList;
  std::vector<Accessory> accessories;
  // The exact length that the LockItems list must have, which may differ from the number of
  // accessories above.
  int lockIcons = 0;
  void fields(eng::FieldVisitor& v) {
    v("panels", panels);
    v("elements", elements);
    v("order", order);
    v("accessoryList", accessoryList);
    v("accessories", accessories);
    v("lockIcons", lockIcons);
  }
};

// The icon paths of lock_icons.json. Their position in the array is the slot number, so the order
// carries meaning.
struct LockIconList {
  std::vector<std::string> LockItems;
  void fields(eng::FieldVisitor& v) { v("LockItems", LockItems); }
};

// Reads a JSON file into any record with a fields() method. Failures are EXPECTs, since ASSERT
// cannot be used in a function that returns a value: the test is marked failed, but the caller
// still gets a record, default-made where nothing was read.
template <class Record>
Record readRecord(const fs::path& file) {
  Record record;
  const auto text = eng::readFileText(file);
  EXPECT_TRUE(text.has_value()) << "cannot read " << file;
  std::string error;
  EXPECT_TRUE(eng::fromJsonText(text.value_or("{}"), record, &error)) << file << ": " << error;
  return record;
}

const CanvasContract& contract() {
  // Read on the first call and shared by all tests of the process. A failed read is therefore
  // reported only in the test that asked first; later ones work on what that read left, which is
  // why tests also check how much they covered.
  static const CanvasContract c =
      readRecord<CanvasContract>(fs::path(CAMPUS_ASSETS_DIR).parent_path() / "tests/game/canvas_contract.json");
  return c;
}

// "a{x,1-3}b" -> "axb", "a1b", "a2b", "a3b"; a path without braces stands for itself.
std::vector<std::string> expandPath(const std::string& pattern) {
  const auto open = pattern.find('{'), close = pattern.find('}');
  // Only the first pair of braces is expanded; a second pair would stay as plain text in the tail.
  if (open == std::string::npos || close == std::string::npos || close < open) return {pattern};
  const std::string head = pattern.substr(0, open), tail = pattern.substr(close + 1);
  std::vector<std::string> out;
  // The added comma ends the last item like the others, so the loop needs no special case: "1,3-5"
  // becomes "1,3-5," and gives the items "1" and "3-5". Empty braces give one empty item, hence
  // head and tail joined.
  std::string items = pattern.substr(open + 1, close - open - 1) + ",";
  for (std::size_t start = 0, comma; (comma = items.find(',', start)) != std::string::npos; start = comma + 1) {
    const std::string item = items.substr(start, comma - start);
    const auto dash = item.find('-');
    // A range has only digits and dashes and does not begin with a dash. A word such as "Text (1)"
    // or "Top-1" is therefore taken literally.
    const bool range = dash != std::string::npos && dash > 0 &&
                       std::all_of(item.begin(), item.end(), [](char c) { return std::isdigit(c) || c == '-'; });
    if (!range) {
      out.push_back(head + item + tail);
      continue;
    }
    // Both ends are included: "3-5" gives 3, 4 and 5. A range that runs downwards, such as "5-3",
    // adds nothing.
    for (int n = std::stoi(item.substr(0, dash)); n <= std::stoi(item.substr(dash + 1)); ++n)
      out.push_back(head + std::to_string(n) + tail);
  }
  return out;
}

// Climbs from the object to its root and puts each name in front, giving the same "/Canvas/..."
// form that the contract and the look-ups use.
std::string pathOf(const SceneObject& o) {
  std::string path;
  for (const eng::Transform* t = &o.transform(); t; t = t->parent()) path = "/" + t->gameObject().name() + path;
  return path;
}

// Looks one level down only and takes the first child with the name, or null when there is none.
// Later siblings of the same name cannot be reached this way.
SceneObject* directChild(const SceneObject& parent, const std::string& name) {
  for (const eng::Transform* c : parent.transform().children())
    if (c->gameObject().name() == name) return &c->gameObject();
  return nullptr;
}

// Visits the object itself first, then its children depth first. The callbacks used here only read
// the tree, so the child lists stay unchanged during the walk.
void forEachBelow(SceneObject& o, const std::function<void(SceneObject&)>& fn) {
  fn(o);
  for (eng::Transform* c : o.transform().children()) forEachBelow(c->gameObject(), fn);
}

// An object counts as below itself. The press tests depend on this: a ray may hit the button's own
// image or something inside the button, and both are right.
bool isBelow(const SceneObject& o, const SceneObject& ancestor) {
  for (const eng::Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// Why an object fails its kind; empty when it fits.
std::string kindProblem(const SceneObject& o, const std::string& kind) {
  auto hasImage = [&] { return o.getComponent<eng::Image>() != nullptr; };
  // Required of every kind, so the checks that follow need not repeat it.
  if (!o.getComponent<eng::RectTransform>()) return "no RectTransform";
  if (kind == "panel") {
    const eng::Transform* parent = o.transform().parent();
    // The parent must be a root named "Canvas": it exists, has no parent of its own and bears that
    // name.
    return parent && !parent->parent() && parent->gameObject().name() == "Canvas" ? "" : "not a direct child of /Canvas";
  }
  if (kind == "group") return "";
  if (kind == "text") return o.getComponent<eng::Text>() ? "" : "no Text";
  if (kind == "image") return hasImage() ? "" : "no Image";
  if (kind == "button") {
    if (!o.getComponent<eng::Button>()) return "no Button";
    if (!hasImage()) return "no Image to press";
    const SceneObject* caption = directChild(o, "Text");
    return caption && caption->getComponent<eng::Text>() ? "" : "no child \"Text\" with a Text";
  }
  if (kind == "input") return o.getComponent<eng::InputField>() && hasImage() ? "" : "no InputField with an Image";
  if (kind == "pad") return o.getComponent<eng::EventTrigger>() && hasImage() ? "" : "no Image with an EventTrigger";
  if (kind == "touch") {
    // An Image alone is not enough here: with raycastTarget off, touches would pass through to
    // whatever lies behind.
    const auto* image = o.getComponent<eng::Image>();
    return image && image->raycastTarget ? "" : "no Image that catches pointers";
  }
  if (kind == "stick") {
    for (const char* part : {"Base", "Stick", "TouchCursor"}) {
      const SceneObject* child = directChild(o, part);
      if (!child || !child->getComponent<eng::Image>()) return std::string("no child \"") + part + "\" with an Image";
    }
    return "";
  }
  if (kind == "scroll") {
    const auto* scroll = o.getComponent<eng::ScrollRect>();
    const SceneObject* content = directChild(o, "Content");
    if (!scroll) return "no ScrollRect";
    if (!content || !content->getComponent<eng::RectTransform>()) return "no child \"Content\" with a RectTransform";
    // Having both parts is not enough; the ScrollRect must point at this very child, or the list
    // that the tests fill would not be the one that moves.
    return scroll->content.get() == content ? "" : "its ScrollRect does not scroll its \"Content\"";
  }
  // A misspelt kind in the table is reported as a problem instead of letting its paths pass
  // unchecked.
  return "unknown kind \"" + kind + "\" in the contract";
}

// Loads the canvas template into an engine of its own for each test, as gtest builds a new fixture
// every time. Tests can thus switch panels, scroll and add listeners without affecting one
// another. A failed load does not stop the constructor; it shows in `loaded` and `canvas`, which
// the tests check first.
class CanvasTemplateTest : public ::testing::Test {
 protected:
  // `ui` is a reference and must be bound here; `engine` is declared before it and so already
  // exists. The component types are registered before the scene text is loaded, because loading
  // creates components by their registered names.
  CanvasTemplateTest() : ui(eng::installUi(engine)) {
    eng::registerEngineComponents();
    eng::registerUiComponents(eng::ComponentRegistry::instance());
    game::setupGame(engine);
    // The school scene includes the canvas exactly like this.
    loaded = engine.scene().loadFromText(R"({"name": "canvas", "objects": [{"name": "Canvas", "template": "ui/Canvas"}]})",
                                         "canvas test scene");
    canvas = engine.scene().findAnyPath("/Canvas");
  }

  SceneObject* find(const std::string& path) { return engine.scene().findAnyPath(path); }

  // Switches only the panels listed in the contract; other children of the canvas keep their
  // state, and a name absent from that list is not shown. The layout is refreshed at the end so
  // that rectangles and raycasts match the new state.
  void showOnly(const std::vector<std::string>& panels) {
    for (const std::string& name : contract().panels)
      if (SceneObject* p = directChild(*canvas, name))
        p->setActive(std::find(panels.begin(), panels.end(), name) != panels.end());
    ui.updateLayout();
  }

  // The layout depends on the screen size, so it is computed anew before anyone reads a rectangle
  // or casts a ray.
  void setScreen(int width, int height) {
    eng::input(engine).setScreenSize(width, height);
    ui.updateLayout();
  }

  // Declared before the engine, so it is constructed first and destroyed last and can capture what
  // is logged during setup and loading.
  eng::LogCapture log;
  eng::Engine engine;
  eng::UiSystem& ui;
  bool loaded = false;
  SceneObject* canvas = nullptr;
};

TEST_F(CanvasTemplateTest, LoadsWithEveryReferenceResolved) {
  ASSERT_TRUE(loaded);
  ASSERT_NE(canvas, nullptr);
  for (const eng::LogLine& line : log.lines()) {
    // Plain messages are ignored. Of the lines above that level, only the one about an
    // unregistered component is accepted.
    if (line.level == eng::LogLevel::Message) continue;
    EXPECT_NE(line.text.find("is not registered; its data is kept"), std::string::npos)
        << "unexpected warning while loading the canvas: " << line.text;
  }
}

TEST_F(CanvasTemplateTest, EveryContractPathExistsWithItsKind) {
  ASSERT_NE(canvas, nullptr);
  // Problems are gathered instead of asserted one by one, so a single run lists every wrong
  // element.
  std::vector<std::string> problems;
  int checked = 0;
  for (const ContractEntry& entry : contract().elements)
    for (const std::string& pattern : entry.paths)
      for (const std::string& path : expandPath(pattern)) {
        ++checked;
        const SceneObject* o = find(path);
        const std::string problem = o ? kindProblem(*o, entry.kind) : "missing";
        if (!problem.empty()) problems.push_back(path + " (" + entry.kind + "): " + problem);
      }
  // Accessory buttons are not spelled out as patterns; their paths are put together from the
  // list's path and each name.
  for (const Accessory& a : contract().accessories) {
    ++checked;
    const std::string path = contract().accessoryList + "/" + a.name + "/Button";
    const SceneObject* o = find(path);
    const std::string problem = o ? kindProblem(*o, "button") : "missing";
    if (!problem.empty()) problems.push_back(path + " (accessory " + std::to_string(a.lockItemNo) + "): " + problem);
  }
  // Guards against passing on nothing: an unreadable or empty table would yield no problems
  // either.
  EXPECT_GT(checked, 250) << "the contract table did not expand";
  std::string report;
  for (const std::string& p : problems) report += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " of " << checked << " canvas elements are wrong:" << report;
}

TEST_F(CanvasTemplateTest, PanelsAndListsKeepTheirChildOrderAndSiblingsHaveDistinctNames) {
  ASSERT_NE(canvas, nullptr);
  // Reduces the parent's children to the listed names and compares the result with the list. With
  // "A", "B" listed, the children A, X, B pass, while B, A fails. A missing or doubled name also
  // fails, as the two lists then differ. An empty string means the order is right.
  auto relativeOrder = [&](const std::string& parentPath, const std::vector<std::string>& names) {
    const SceneObject* parent = find(parentPath);
    if (!parent) return parentPath + " is missing";
    std::vector<std::string> seen;
    for (const eng::Transform* c : parent->transform().children())
      if (std::find(names.begin(), names.end(), c->gameObject().name()) != names.end())
        seen.push_back(c->gameObject().name());
    if (seen == names) return std::string();
    std::string got;
    for (const std::string& s : seen) got += " " + s;
    return parentPath + " children in the order:" + got;
  };
  EXPECT_EQ(relativeOrder("/Canvas", contract().panels), "");
  for (const ChildOrder& o : contract().order) EXPECT_EQ(relativeOrder(o.parent, o.children), "");
  std::vector<std::string> listed;
  for (const Accessory& a : contract().accessories) listed.push_back(a.name);
  EXPECT_EQ(relativeOrder(contract().accessoryList, listed), "");

  // A path look-up and the panel switch both take the first child of a name.
  std::vector<std::string> twins;
  forEachBelow(*canvas, [&](SceneObject& o) {
    std::set<std::string> names;
    // insert().second is false when the name was already in the set, so the second and later
    // bearers of a name are recorded. The set is new for each parent: equal names under different
    // parents are fine.
    for (const eng::Transform* c : o.transform().children())
      if (!names.insert(c->gameObject().name()).second) twins.push_back(pathOf(c->gameObject()));
  });
  EXPECT_TRUE(twins.empty()) << "siblings share a name, e.g. " << (twins.empty() ? "" : twins.front());
}

TEST_F(CanvasTemplateTest, EveryButtonHasATextCaptionChild) {
  ASSERT_NE(canvas, nullptr);
  int buttons = 0;
  std::vector<std::string> bare;
  // Walks the whole canvas, so buttons that the contract does not mention are held to the same
  // rule.
  forEachBelow(*canvas, [&](SceneObject& o) {
    if (!o.getComponent<eng::Button>()) return;
    ++buttons;
    const SceneObject* caption = directChild(o, "Text");
    if (!caption || !caption->getComponent<eng::Text>()) bare.push_back(pathOf(o));
  });
  EXPECT_GT(buttons, 200);
  std::string report;
  for (const std::string& p : bare) report += "\n  " + p;
  EXPECT_TRUE(bare.empty()) << bare.size() << " buttons without a \"Text\" caption:" << report;
}

TEST_F(CanvasTemplateTest, LockIconsFollowLockItemNumbersAndLieOverTheirAccessoryButtons) {
  ASSERT_NE(canvas, nullptr);
  const auto icons = readRecord<LockIconList>(fs::path(CAMPUS_ASSETS_DIR) / "templates/ui/lock_icons.json").LockItems;
  ASSERT_EQ(static_cast<int>(icons.size()), contract().lockIcons);
  // A set drops duplicates, so the sizes are equal only if every path is different.
  EXPECT_EQ(std::set<std::string>(icons.begin(), icons.end()).size(), icons.size()) << "an icon is listed twice";
  for (std::size_t slot = 0; slot < icons.size(); ++slot) {
    const SceneObject* icon = find(icons[slot]);
    ASSERT_NE(icon, nullptr) << "slot " << slot << ": " << icons[slot] << " is missing";
    const auto* image = icon->getComponent<eng::Image>();
    ASSERT_NE(image, nullptr) << icons[slot];
    // The icon lies over the button; as a raycast target it would be hit first and the button
    // would get no press.
    EXPECT_FALSE(image->raycastTarget) << icons[slot] << " would take the presses of its button";
  }
  for (const Accessory& a : contract().accessories) {
    // Number 2 gives slot 0. A number below 2 turns negative and wraps to a huge unsigned value,
    // which the range check on the next line rejects before the list is indexed.
    const std::size_t slot = static_cast<std::size_t>(a.lockItemNo - 2);
    ASSERT_LT(slot, icons.size());
    const SceneObject* entry = find(contract().accessoryList + "/" + a.name);
    const SceneObject* icon = find(icons[slot]);
    ASSERT_NE(entry, nullptr) << a.name;
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(isBelow(*icon, *entry)) << "slot " << slot << " (" << icons[slot] << ") is not on " << a.name;
    const SceneObject* button = directChild(*entry, "Button");
    ASSERT_NE(button, nullptr) << a.name;
    // Drawn after its button, so the padlock shows over it.
    EXPECT_GT(icon->transform().siblingIndex(), button->transform().siblingIndex()) << a.name;
  }
}

TEST_F(CanvasTemplateTest, HeadlessClickOnTheNewGameButtonReachesItsListener) {
  ASSERT_NE(canvas, nullptr);
  // No showOnly here: the test is about the panels as the template leaves them at the start.
  auto* button = find("/Canvas/TopMenu/Button1")->getComponent<eng::Button>();
  ASSERT_NE(button, nullptr);
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });
  EXPECT_TRUE(ui.click("/Canvas/TopMenu/Button1"));
  EXPECT_EQ(clicks, 1) << "the template's start state shows the top menu with its buttons unobstructed";
}

TEST_F(CanvasTemplateTest, PhoneRowsStackInTheListAndTheirButtonsTakeClicks) {
  // The phone list fills itself from the row templates at run time.
  ASSERT_NE(canvas, nullptr);
  showOnly({"SmartPhone"});
  SceneObject* content = find("/Canvas/SmartPhone/ScrollView/Content");
  ASSERT_NE(content, nullptr);
  // Rows are made from the templates "Node" and "Node2" as children of the list content, where the
  // list's layout can stack them.
  SceneObject* header = engine.scene().instantiate("Node", &content->transform());
  SceneObject* contact = engine.scene().instantiate("Node2", &content->transform());
  ASSERT_NE(header, nullptr);
  ASSERT_NE(contact, nullptr);
  EXPECT_NE(header->getComponentInChildren<eng::Text>(), nullptr);
  std::vector<int> pressed;
  const char* buttons[] = {"Button", "Button (1)", "Button (2)"};
  for (int i = 0; i < 3; ++i) {
    eng::Transform* b = contact->transform().find(buttons[i]);
    ASSERT_NE(b, nullptr) << buttons[i];
    // `i` is captured by value because each listener needs its own number; a reference would refer
    // to a loop variable that is gone when the click comes.
    b->gameObject().getComponent<eng::Button>()->onClick.addListener([&pressed, i] { pressed.push_back(i); });
  }
  // The rows were added after the last layout, so their positions must be computed before a click
  // can be aimed at them.
  ui.updateLayout();
  // Uses the name the instance really has instead of assuming that it equals the template's.
  const std::string row = "/Canvas/SmartPhone/ScrollView/Content/" + contact->name() + "/";
  for (const char* b : buttons) EXPECT_TRUE(ui.click(row + b)) << b;
  // Comparing the whole sequence shows that each click reached its own button once, which a plain
  // count of three would not.
  EXPECT_EQ(pressed, (std::vector<int>{0, 1, 2}));
}

TEST_F(CanvasTemplateTest, TheLastAccessoryTakesAClickOnceTheListIsScrolledDown) {
  ASSERT_NE(canvas, nullptr);
  const std::string path = contract().accessoryList + "/" + contract().accessories.back().name + "/Button";
  auto* button = find(path)->getComponent<eng::Button>();
  ASSERT_NE(button, nullptr);
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });
  ui.updateLayout();
  // The result of this click is not checked; the counter shows that the listener was not reached.
  // Without this step the test would also pass on a list that needs no scrolling.
  ui.click(path);
  EXPECT_EQ(clicks, 0) << "the bottom of a long list is outside the view until scrolled";
  // Far more than the list needs, so the length of the list does not matter here. The click below
  // lands only if the view stops at the end of its content.
  find("/Canvas/TopMenu/ScrollView")->getComponent<eng::ScrollRect>()->scrollBy({0, 100000});
  ui.click(path);
  EXPECT_EQ(clicks, 1);
}

// The panels that show together: the title screen (alone or under the unlock
// question) and the HUD under each window that play opens.
struct ShownPanels {
  const char* what;
  std::vector<std::string> panels;
};
// Each name must be a direct child of /Canvas, since the test below dereferences the look-up, and
// a panel of the contract, since showOnly activates only those.
const ShownPanels kScreens[] = {
    {"title", {"TopMenu"}},
    {"title, unlock question", {"TopMenu", "Kakunin"}},
    {"play", {"Game"}},
    {"play, setup menu", {"Game", "SetupMenu"}},
    {"play, warp menu", {"Game", "Move"}},
    {"play, missions", {"Game", "Mission"}},
    {"play, confirm", {"Game", "Kakunin"}},
    {"play, phone", {"Game", "SmartPhone"}},
    {"play, chat", {"Game", "Chat"}},
    {"play, other players", {"Game", "Ghost"}},
    {"play, lottery", {"Game", "Kuji"}},
    {"play, talk", {"Game", "Talk"}},
};
struct ScreenSize {
  int width, height;
};
// Three shapes in four sizes: 1280x720 and 1920x1080 are both 16:9 (about 1.78), 2340x1080 is
// wider (about 2.17) and 1280x800 is narrower (1.6).
const ScreenSize kScreenSizes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {1280, 800}};

// Goes through every screen at every size, 12 times 4 or 48 layouts, and checks two things:
// graphics outside lists stay on the screen, and a ray through the centre of each visible button
// hits that button.
TEST_F(CanvasTemplateTest, EveryShownButtonTakesPressesAndStaysOnScreenAtSeveralWindowShapes) {
  ASSERT_NE(canvas, nullptr);
  std::vector<std::string> problems;
  int pressed = 0;
  for (const ScreenSize size : kScreenSizes) {
    setScreen(size.width, size.height);
    const eng::Rect screen({0, 0}, {static_cast<float>(size.width), static_cast<float>(size.height)});
    for (const ShownPanels& shown : kScreens) {
      showOnly(shown.panels);
      const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height) + " " + shown.what + ": ";
      for (const std::string& name : shown.panels) {
        forEachBelow(*directChild(*canvas, name), [&](SceneObject& o) {
          if (!o.activeInHierarchy()) return;
          // Rows of a list may lie outside its view; only the view clips them.
          const eng::ScrollRect* list = nullptr;
          // Finds the nearest ScrollRect above the object. The search starts at the parent, so a
          // scroll view itself still has to fit on the screen unless it lies in another one.
          for (const eng::Transform* t = o.transform().parent(); t && !list; t = t->parent())
            list = t->gameObject().getComponent<eng::ScrollRect>();
          const eng::Rect rect = o.getComponent<eng::RectTransform>() ? o.getComponent<eng::RectTransform>()->screenRect()
                                                                     : eng::Rect{};
          if (!list && o.getComponent<eng::Graphic>()) {
            // Allows half a pixel of rounding on each side: for 1280x720 the area starts at -0.5,
            // -0.5 and measures 1281 by 721, so its far corner is 1280.5, 720.5.
            const eng::Rect inner(screen.min() - Vector2{0.5f, 0.5f}, screen.size() + Vector2{1, 1});
            if (!inner.contains(rect.min()) || !inner.contains(rect.max()))
              problems.push_back(where + pathOf(o) + " reaches off the screen");
          }
          if (!o.getComponent<eng::Button>()) return;
          const Vector2 centre = rect.center();
          // A row whose centre is scrolled out of the view cannot be pressed at present, so it is
          // neither counted nor tested.
          if (list && !list->gameObject().getComponent<eng::RectTransform>()->screenRect().contains(centre)) return;
          ++pressed;
          SceneObject* hit = ui.raycast(centre);
          // A hit on the button's own image or on a child counts as the button; any other object
          // there would take the press.
          if (!hit || !isBelow(*hit, o))
            problems.push_back(where + pathOf(o) + " is covered by " + (hit ? pathOf(*hit) : std::string("nothing")));
        });
      }
    }
  }
  // Makes sure that the walk really met buttons; with all panels hidden the problem list would be
  // empty as well.
  EXPECT_GT(pressed, 500);
  std::string report;
  // Prints at most 40 entries, as one fault can repeat over many layouts; the message still gives
  // the full number.
  for (std::size_t i = 0; i < problems.size() && i < 40; ++i) report += "\n  " + problems[i];
  EXPECT_TRUE(problems.empty()) << problems.size() << " layout problems:" << report;
}

TEST_F(CanvasTemplateTest, DuringPlayTouchesBesideTheHudReachTheStickSurfacesOfTheirSide) {
  ASSERT_NE(canvas, nullptr);
  showOnly({"Game"});
  struct Touch {
    // A fraction from 0 to 1 of the width and height, so one entry serves all screen sizes: 0.117,
    // 0.208 is about 150, 150 on 1280x720.
    Vector2 at;  // share of the screen
    const char* surface;
  };
  // The sticks show under a finger (at their scene place here); their pictures
  // lie over the surfaces and let further touches through.
  for (const char* stick : {"/Canvas/Game/JoystickL", "/Canvas/Game/JoystickR"})
    find(stick)->transform().setLocalScale({1, 1, 1});
  // The pair 0.39 and 0.41 pins the border between the two surfaces: on a screen 1280 wide the
  // points are about 499 and 525, and the surface must change between them.
  for (const Touch t : {Touch{{0.117f, 0.208f}, "/Canvas/TouchAreaL"}, Touch{{0.2f, 0.5f}, "/Canvas/TouchAreaL"},
                        Touch{{0.39f, 0.5f}, "/Canvas/TouchAreaL"}, Touch{{0.41f, 0.5f}, "/Canvas/TouchAreaR"},
                        Touch{{0.75f, 0.555f}, "/Canvas/TouchAreaR"}})
    for (const ScreenSize size : kScreenSizes) {
      setScreen(size.width, size.height);
      const Vector2 point{t.at.x * static_cast<float>(size.width), t.at.y * static_cast<float>(size.height)};
      SceneObject* hit = ui.raycast(point);
      // The path must match exactly. A hit on a stick's picture would fail, even though the
      // picture is what the player sees there.
      EXPECT_EQ(hit ? pathOf(*hit) : "nothing", t.surface) << size.width << "x" << size.height << " at " << t.at.x;
    }
  // A window over the HUD takes the touches on it.
  showOnly({"Game", "SetupMenu"});
  setScreen(1280, 720);
  // Any object within the window will do, since the point only has to be taken by the window and
  // not by a surface behind it.
  SceneObject* hit = ui.raycast({640, 100});
  EXPECT_TRUE(hit && isBelow(*hit, *find("/Canvas/SetupMenu"))) << (hit ? pathOf(*hit) : "nothing");
}

// Tests the pattern expansion alone, without the fixture or the contract file, so a failure here
// points to expandPath and not to the canvas.
TEST(CanvasContractTable, PathPatternsExpandToEveryListedNumberAndWord) {
  EXPECT_EQ(expandPath("/A/Button{1,3-5}"),
            (std::vector<std::string>{"/A/Button1", "/A/Button3", "/A/Button4", "/A/Button5"}));
  // Round brackets are ordinary characters on either side of the braces and inside an item; only
  // braces, commas and number ranges have a meaning.
  EXPECT_EQ(expandPath("/A/Button ({1-2})"), (std::vector<std::string>{"/A/Button (1)", "/A/Button (2)"}));
  EXPECT_EQ(expandPath("/A/{Text,Text (1)}"), (std::vector<std::string>{"/A/Text", "/A/Text (1)"}));
  EXPECT_EQ(expandPath("/Canvas/FPS"), (std::vector<std::string>{"/Canvas/FPS"}));
}

}  // namespace
