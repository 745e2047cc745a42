// Panels, button bindings and the click dispatcher, as far as start-up and the
// top menu need them.
#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/manager/main.h"

namespace game {
namespace {

// Routes one button's clicks to onButtonClick with a fixed group and index. A path without an
// object or a Button is skipped without a log line, so callers may pass ranges wider than what the
// panel holds.
void bindButton(Main& main, const std::string& path, int group, int index) {
  eng::SceneObject* o = main.gameObject().scene().find(path);
  auto* button = o ? o->getComponent<eng::Button>() : nullptr;
  if (!button) return;
  // The listener keeps a Ref and tests it at each click instead of capturing main directly, so a
  // click that arrives after the manager is gone does nothing.
  eng::Ref<Main> target(&main);
  button->onClick.addListener([target, group, index] {
    if (Main* m = target.get()) m->onButtonClick(group, index);
  });
}

// Numbering starts at 1 and includes last; the number in the button's name is also the index that
// onButtonClick receives.
void bindNumbered(Main& main, const std::string& prefix, int last, int group) {
  for (int n = 1; n <= last; ++n) bindButton(main, prefix + std::to_string(n), group, n);
}

// The order is part of the data: bindButtons derives each lock item number from the position here,
// so inserting or moving a name renumbers the entries after it.
constexpr std::array<const char*, 63> kAccessoryButtons = {
    "NekoMimi01",    "NekoMimi02",    "SatomiHair01",  "BlackBlue",     "Black",         "BlackPink",  "BlackWhite",
    "PinkBlue",      "Pink",          "SkyBlue",       "Headphone",     "Headphone (1)", "Headphone (2)",
    "Headphone (3)", "Headphone (4)", "Headphone (5)", "KohakuHair",    "helmet",        "HairBand",   "SakuraHair",
    "NaokoHair",     "LongSkirt",     "zHair1",        "zHair2",        "PoliceCap",     "Ribbon",     "Ribbon (1)",
    "Ribbon (2)",    "Ribbon (3)",    "Ribbon (4)",    "Ribbon (5)",    "Ribbon (6)",    "NekoMimi03", "AiHair",
    "RikoHair",      "HoshiHair",     "Scarf",         "LongPonny",     "Ponny",         "XmasHat",    "Mask",
    "Mask2",         "Mask3",         "LongTwin",      "NurseCap",      "BigRibbon",     "VeryLong",   "KazukoHair",
    "FayeHair",      "HairBand2",     "FoxEar",        "WitchCap",      "AkiHair",       "AkiLong",    "MerylHair",
    "TsuyuHair",     "KaoruHair",     "MasaHair",      "RinHair",       "FumikoHair",    "EmikaHair",  "MadokaHair",
    "JKhair"};

}  // namespace

// Looks at direct children only and switches the first one with that name. A null parent ends in
// the same warning as a name that isn't found.
void Main::SetActive(eng::SceneObject* parent, const std::string& name, bool b) {
  if (parent)
    for (eng::Transform* child : parent->transform().children())
      if (child->gameObject().name() == name) {
        child->gameObject().setActive(b);
        return;
      }
  eng::logWarning("setActive:Notfound name=" + name);
}

// Each call adds listeners to the buttons it finds and removes none, so this belongs to start-up
// and not to a repeated refresh.
void Main::bindButtons() {
  bindNumbered(*this, "/Canvas/TopMenu/Button", 21, 1);
  bindNumbered(*this, "/Canvas/SetupMenu/Button", 70, 2);
  bindNumbered(*this, "/Canvas/Game/Button", 10, 0);
  bindNumbered(*this, "/Canvas/Kakunin/Button", 10, 3);
  bindButton(*this, "/Canvas/Mission/Button1", 4, 1);
  bindNumbered(*this, "/Canvas/SmartPhone/Button", 10, 5);
  for (std::size_t i = 0; i < kAccessoryButtons.size(); ++i) {
    // Positions 0-8 become items 2-10 and positions 9-62 become 15-68, leaving out 11-14. "Pink"
    // at position 8 gets 10, and "SkyBlue" at position 9 gets 15.
    const int lockItemNo = i < 9 ? static_cast<int>(i) + 2 : static_cast<int>(i) + 6;
    bindButton(*this, std::string("/Canvas/TopMenu/ScrollView/Content/") + kAccessoryButtons[i] + "/Button", 8,
               lockItemNo);
  }
  if (!iOS) {
    const std::array<const char*, 3> suffixes = {"", " (1)", " (2)"};
    for (int i = 0; i < 3; ++i) {
      bindButton(*this, std::string("/Canvas/Chat/Button") + suffixes[static_cast<std::size_t>(i)], 10, i + 1);
      bindButton(*this, std::string("/Canvas/Ghost/Button") + suffixes[static_cast<std::size_t>(i)], 11, i + 1);
    }
  }
  bindNumbered(*this, "/Canvas/Move/Button", 70, 12);
  // Group 13 uses one run of indices across three naming patterns: "Button (1)" to "Button (8)"
  // give 1-8, then Button2 gives 9 and Button3 gives 10.
  for (int n = 1; n <= 8; ++n) bindButton(*this, "/Canvas/Kuji/Button (" + std::to_string(n) + ")", 13, n);
  bindButton(*this, "/Canvas/Kuji/Button2", 13, 9);
  bindButton(*this, "/Canvas/Kuji/Button3", 13, 10);
  // The scene's path look-up finds active objects, so Talk has to be switched on before its
  // buttons can be bound. It stays on afterwards, and allWindowFalse does not list it.
  SetActive(canvas.get(), "Talk", true);
  bindNumbered(*this, "/Canvas/Talk/Button", 12, 14);
}

void Main::onButtonClick(int group, int index) {
  if (!loadComplete) return;
  // cc is refreshed on every accepted click, before the dispatch, so that the menu code and
  // isAnime work on the current player's character even after playerNo has changed.
  cc = rosterCharacter(playerNo);
  if (!cc) return;
  // Clicks of the other groups arrive here too, but have no effect beyond the refresh of cc.
  if (group == 1) onTopMenuButton(index);
}

void Main::allWindowFalse() {
  for (const char* panel : {"SmartPhone", "SetupMenu", "Move", "Mission", "Kakunin", "Chat", "Ghost"})
    SetActive(canvas.get(), panel, false);
}

void Main::loadMission() {}
void Main::setupJapanese() {}
void Main::setupEnglish() {}

}  // namespace game
