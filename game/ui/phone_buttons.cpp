// The phone's buttons (group 5) and its contact rows: a call (group 6) and a
// deletion (group 9). The dispatcher has played the click and, for a call,
// checked that the contact can come.
#include <algorithm>
#include <iterator>
#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/ui/button_click_binding.h"

namespace game {

namespace {

constexpr int kCallGroup = 6;
constexpr int kDeleteGroup = 9;
constexpr int kMaxContactRows = 11;
constexpr int kLastStudent = 47;
constexpr int kClassSize = 8;

// The club number is the index into the list. Number 0 and numbers outside the list give an empty
// name, so a row simply shows no club.
const char* clubName(int clubNo) {
  static constexpr const char* kClubs[] = {"",       "Tennis",    "Swimming", "Game",    "Karate",
                                           "Basket", "Gardening", "Music",    "Cooking", "Soccker"};
  return clubNo >= 0 && clubNo < static_cast<int>(std::size(kClubs)) ? kClubs[clubNo] : "";
}

}  // namespace

std::string Main::contactRowText(int no) const {
  std::string line = getName(no);
  // Numbers 0 to 47 are students and get a class and a number; anyone above is listed by name,
  // with the lover mark where it applies.
  if (no <= kLastStudent) {
    line += " Class";
    // Eight students to a class, both numbers counted from 1: no = 17 gives 17 / 8 + 1 = 3 and
    // reads "Class3 #18".
    line += std::to_string(no / kClassSize + 1);
    line += " #";
    line += std::to_string(no + 1);
    line += " ";
    if (const Character* c = rosterCharacter(no)) line += clubName(c->clubNo);
  }
  if (const Character* c = rosterCharacter(no); c && c->lover == playerNo) line += " [Lover]";
  return line;
}

// Rebuilds the contact list from the email flags, in roster order. deleteContact relies on this to
// make the removed row disappear.
void Main::showContacts() {
  eng::SceneObject* content = clearedPhoneList();
  if (!content) return;
  eng::Scene& scene = gameObject().scene();
  // The smaller of the two bounds keeps n inside chcc even if maxPlayer is larger.
  const int roster = std::min(static_cast<int>(chcc.size()), maxPlayer);
  int rows = 0;
  for (int n = 0; n < roster; ++n) {
    // An email flag of 1 makes a character a contact. The player and empty roster slots are left
    // out.
    if (n == playerNo || !chcc[static_cast<std::size_t>(n)] || env1.email[static_cast<std::size_t>(n)] != 1) continue;
    // Tested after the skips, so the limit counts rows shown rather than characters looked at.
    if (rows == kMaxContactRows) break;
    eng::SceneObject* row = scene.instantiate("Node2", &content->transform());
    if (!row) return;  // the scene has logged the missing template
    ++rows;
    // The row is bound to the roster number, not to its place in the list. If the contacts are 3
    // and 9, the second row carries 9, and that is the number callContact and deleteContact need.
    buttonClickBinding::bindRow(*row, *this, {kCallGroup, kDeleteGroup}, n);
    if (auto* label = row->getComponentInChildren<eng::Text>(true)) label->text = contactRowText(n);
  }
}

void Main::phoneButtonClick(int b) {
  switch (b) {
    case 1:  // close
      pause = false;
      allWindowFalse();
      break;
    case 2:
      showContacts();
      break;
    case 3:
      showTimeline(playerNo);
      break;
    case 4:  // the camera: the phone closes and the player's handler takes the phone mode
      pause = false;
      allWindowFalse();
      if (Character* player = cc.get()) player->messageWindow = true;
      if (auto* frame = componentAt<eng::Image>(SmartPhoneFrame)) frame->setEnabled(true);
      break;
    default:
      break;
  }
}

void Main::callContact(int no) {
  Character* contact = rosterCharacter(no);
  Character* player = cc.get();
  // Both characters are needed further down, so the call is dropped before anything reaches the
  // timeline.
  if (!contact || !player) return;
  // Two entries, the player's request first and then the contact's answer, with sender and
  // receiver swapped.
  addTimeline(playerNo, no, English ? "Come here" : "来这里");
  addTimeline(no, playerNo, English ? "I'm comming" : "现在去");
  contact->reportNo = playerNo;
  contact->state = static_cast<int>(Character::st::Call);
  contact->goal = nullptr;
  // The target is the spot where the player stands at the time of the call, with no goal object
  // and goalNo at -1. These fields are filled in before newGoal is called.
  contact->goalPos = player->transform().position();
  contact->goalNo = -1;
  contact->newGoal();
  allWindowFalse();
  pause = false;
  std::string message = getName(no);
  message += English ? "\"I'm comming\"" : "「现在就去」";
  player->showMessage(message);
}

void Main::deleteContact(int no) {
  if (no >= maxPlayer) return;
  // The flag is cleared before the save and the rebuild, as both have to see the contact gone.
  env1.email[static_cast<std::size_t>(no)] = 0;
  envSave();
  showContacts();
}

}  // namespace game
