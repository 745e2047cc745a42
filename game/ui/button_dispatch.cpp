// The one dispatcher every canvas button reports to, the start-up binding of
// the panel buttons, and the window switch shared by every menu.
#include <string>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/ui/button_click_binding.h"
#include "game/ui/canvas_tables.h"

namespace game {

namespace {

// The group half of each binding's pair. bindCanvasButtons hands these values out and
// onButtonClick branches on them, so both must agree on a value.
enum ButtonGroup : int {
  hud = 0,
  topMenu = 1,
  setupMenu = 2,
  kakunin = 3,
  missions = 4,
  phone = 5,
  callAContact = 6,
  showATimeline = 7,
  unlockAccessory = 8,
  deleteAContact = 9,
  chat = 10,
  otherPlayers = 11,
  warp = 12,
  lottery = 13,
  talk = 14,
};

constexpr int kTurnLeftButton = 13;  // the top menu's two figure turns are silent
constexpr int kTurnRightButton = 14;

// The panels bindCanvasButtons shows before it looks up their buttons; "Talk" is shown separately
// there.
const char* const kBoundPanels[] = {"TopMenu", "SetupMenu", "Move", "Game", "Kakunin",
                                    "Mission", "SmartPhone", "Chat", "Ghost", "Kuji"};
// What allWindowFalse closes. "TopMenu", "Game", "Kuji" and "Talk" are not in it and stay as they
// are.
const char* const kWindows[] = {"SmartPhone", "SetupMenu", "Move", "Mission", "Kakunin", "Chat", "Ghost"};

}  // namespace

// Routes a click in stages: talk, chat and other players first, then the click sound with the
// groups that end there, then the groups that need a player character. Clicks before loading is
// complete are dropped.
void Main::onButtonClick(int a, int b) {
  if (!loadComplete) return;
  if (a == talk) {
    talkWindowButtonClick(b);
    return;
  }
  if (a == chat) {
    chatButtonClick(b);
    // Sending a line goes on to the click sound; the close and room buttons are silent.
    if (b != 1) return;
  } else if (a == otherPlayers) {
    ghostButtonClick(b);
    return;
  }

  auto clickSound = [this] { playSound(se22); };
  // The confirm dialog and the lottery return here without the shared click sound, and work even
  // when there is no player character.
  switch (a) {
    case topMenu:
      if (b != kTurnLeftButton && b != kTurnRightButton) clickSound();
      break;
    case kakunin: kakuninButtonClick(b); return;
    case unlockAccessory:
      // True means the accessory number was dealt with. False, for a number outside the lock list,
      // goes on but matches no case in the last switch.
      if (accessoryButtonClick(b)) return;
      break;
    case lottery: kujiButtonClick(b); return;
    default: clickSound(); break;
  }

  // Looked up afresh for each click, because a body change replaces the player's record. The
  // handlers below can then count on cc being set at their start.
  cc = rosterCharacter(playerNo);
  if (!cc) return;

  // For the three contact groups b is a roster number, not a button number. A negative one falls
  // through to the last switch and does nothing there.
  if (a == callAContact && b >= 0) {
    const Character* contact = rosterCharacter(b);
    // A contact who is dead, gone, iced, locked or of a type above shrineMaiden is not called,
    // though the click sound has already played.
    if (contact && !contact->isDead && !contact->isExit && !contact->isIced && !contact->isRocked &&
        contact->type <= static_cast<int>(CharacterType::shrineMaiden))
      callContact(b);
    return;
  }
  if (a == showATimeline && b >= 0) {
    showTimeline(b);
    return;
  }
  if (a == deleteAContact && b >= 0) {
    deleteContact(b);
    return;
  }
  switch (a) {
    case hud: hudButtonClick(b); break;
    case topMenu: topMenuButtonClick(b); break;
    case setupMenu: setupMenuButtonClick(b); break;
    case missions: missionButtonClick(b); break;
    case phone: phoneButtonClick(b); break;
    case ButtonGroup::warp: warpButtonClick(b); break;
    default: break;
  }
}

// Leaves the pause flag alone, so callers set it themselves. It has to run before a new window is
// shown, or it would close that one too.
void Main::allWindowFalse() {
  stopSound2();
  if (!iOS) chatOff();
  for (const char* panel : kWindows) SetActive(canvas, panel, false);
}

// Meant to run once, since a second run would give every button a second listener and so report
// each click twice.
void Main::bindCanvasButtons() {
  eng::Scene& scene = gameObject().scene();
  // Numbered buttons that do not exist are skipped; the fixed paths must exist.
  auto bindNumbered = [&](const std::string& prefix, int count, int group) {
    for (int i = 1; i <= count; ++i)
      buttonClickBinding::bind(scene.find("/Canvas/" + prefix + std::to_string(i)), *this, group, i);
  };
  auto bindFixed = [&](const std::string& path, int group, int number) {
    if (!buttonClickBinding::bind(scene.find(path), *this, group, number))
      eng::logWarning("button binding: no button at " + path);
  };

  // The scene lookup by path does not find objects in hidden panels, so the panels are shown for
  // the binding and hidden again at the end.
  for (const char* panel : kBoundPanels) SetActive(canvas, panel, true);
  bindNumbered("TopMenu/Button", 21, topMenu);
  bindNumbered("SetupMenu/Button", 70, setupMenu);
  bindNumbered("Game/Button", 10, hud);
  bindNumbered("Kakunin/Button", 10, kakunin);
  bindFixed("/Canvas/Mission/Button1", missions, 1);
  bindNumbered("SmartPhone/Button", 10, phone);
  const std::vector<std::string>& accessories = canvasTables().accessoryButtons;
  // The number bound is the accessory number, not the list position: position 8 gives 10, and
  // position 9 gives 15.
  for (std::size_t i = 0; i < accessories.size(); ++i)
    bindFixed("/Canvas/TopMenu/ScrollView/Content/" + accessories[i] + "/Button", unlockAccessory,
              accessoryLockItemNo(static_cast<int>(i)));
  if (!iOS) {
    const char* const names[] = {"Button", "Button (1)", "Button (2)"};
    // The names count from none, the numbers from 1: "Button" is 1, "Button (1)" is 2. In the
    // chat, 1 is the button that sends a line.
    for (int i = 0; i < 3; ++i) bindFixed(std::string("/Canvas/Chat/") + names[i], chat, i + 1);
    for (int i = 0; i < 3; ++i) bindFixed(std::string("/Canvas/Ghost/") + names[i], otherPlayers, i + 1);
  }
  bindNumbered("Move/Button", 70, ButtonGroup::warp);
  for (int i = 1; i <= 8; ++i) bindFixed("/Canvas/Kuji/Button (" + std::to_string(i) + ")", lottery, i);
  // The two differently named lottery buttons continue the numbering after the eight above, so
  // "Button2" reports 9 and "Button3" reports 10.
  bindFixed("/Canvas/Kuji/Button2", lottery, 9);
  bindFixed("/Canvas/Kuji/Button3", lottery, 10);
  SetActive(canvas, "Talk", true);
  bindNumbered("Talk/Button", 12, talk);
  // "TopMenu" is missing from this list and so stays showing when the binding is done.
  for (const char* panel : {"Talk", "SetupMenu", "Move", "Mission", "Game", "Kakunin", "SmartPhone", "Chat", "Ghost",
                            "Kuji"})
    SetActive(canvas, panel, false);
}

void Main::AdUpdate() {
  constexpr float kAdShown = -10;
  // Outside the top menu, with isAdOK set, a time at or below zero jumps to the marker: 0 and -0.3
  // both become -10, while 0.1 is left alone.
  if (appTime != kAdShown && isAdOK && !isTopMenu && appTime <= 0) appTime = kAdShown;
}

}  // namespace game
