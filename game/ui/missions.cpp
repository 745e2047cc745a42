// The 25 missions: the list window, completion and the reward paid by the
// principal. Progress is kept per installation in "mis1".
#include <algorithm>
#include <charconv>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/services/record_sizes.h"

namespace game {

namespace {

// Bounds the mission index n, which runs from 0 to 24; players see n + 1.
constexpr int kMissionCount = 25;
const eng::Color kYellow{1, 0.92f, 0.016f, 1};
const eng::Color kGreen = eng::Color::green();

// The result is a reference, so the fallback for an index past the end is a static string that
// outlives the call. A short or unloaded table therefore reads as empty texts.
const std::string& tableText(const std::vector<std::string>& table, std::size_t index) {
  static const std::string kEmpty;
  return index < table.size() ? table[index] : kEmpty;
}

// A reward text of the Chinese table; one that does not parse counts 0.
int rewardValue(const std::vector<std::string>& missionJ, std::size_t index) {
  const std::string& text = tableText(missionJ, index);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be the number: "500" gives 500, while "500 yen", an empty text or a
  // value too large for int gives 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Prefers the child named "Text"; only when there is no such child does it take a text from
// anywhere below the row, hidden ones included. A row that no longer exists is passed over, so
// callers need not check it.
void setRowText(const eng::ObjectRef& row, const std::string& text) {
  eng::SceneObject* o = row.get();
  if (!o) return;
  eng::Transform* child = o->transform().find("Text");
  eng::Text* label = child ? child->gameObject().getComponent<eng::Text>() : o->getComponentInChildren<eng::Text>(true);
  if (label) label->text = text;
}

// "#" and the shown number (n + 1) of a mission, or "+" and an amount: built
// by appending (joining a short literal to a temporary trips a false warning
// of the compiler).
std::string prefixed(const char* prefix, int value) {
  std::string text = prefix;
  text += std::to_string(value);
  return text;
}

void setAnimatorTrigger(Character& c, const char* trigger) {
  if (eng::SceneObject* animated = c.anim.get())
    if (auto* animator = animated->getComponent<eng::Animator>()) animator->setTrigger(trigger);
}

}  // namespace

// Builds one list row from the tables and the mission's state in mis1.locked: 0 is open, 1 is
// achieved with the reward waiting, 2 is paid. An index outside the list gives an empty row.
std::string Main::missionRowText(int n) const {
  if (n < 0 || n >= kMissionCount) return "";
  // Each mission takes three neighbouring table entries: its text, the money and the GP. Mission n
  // = 4 has its text at 12, the money at 13 and the GP at 14.
  const auto at = static_cast<std::size_t>(3 * n);
  const std::string& english = tableText(missionE, at);
  // The English text decides for both languages whether the mission counts as present.
  if (english.empty()) return "[未找到]";
  // Both amounts come from the Chinese table, also when the row is shown in English.
  const int reward = rewardValue(missionJ, at + 1);
  const int gp = rewardValue(missionJ, at + 2);
  const int state = mis1.locked[static_cast<std::size_t>(n)];
  const std::string number = prefixed("#", n + 1) + ". ";
  if (English) {
    const char* status = state == 0 ? " [Not Achieved]" : state == 1 ? " [Get Reward Possible]" : " [Complete]";
    // English shows a hundredth of the table amount, rounded down: 1550 appears as $15.
    return number + english + status + " Reward:$" + std::to_string(reward / 100) + " " + std::to_string(gp) + "GP";
  }
  const char* status = state == 0 ? " [未达成]" : state == 1 ? " [达成:可领取报酬]" : " [完成]";
  return number + tableText(missionJ, at) + status + " 报酬:" + std::to_string(reward) + "日元 " + std::to_string(gp) +
         "GP";
}

void Main::loadMission() {
  SetActive(canvas, "Mission", true);
  // Emptied before the list is looked up, so a failed lookup leaves no rows for later text updates
  // to reach.
  mission.clear();
  eng::SceneObject* content = gameObject().scene().find("/Canvas/Mission/ScrollView/Content");
  if (!content) {
    eng::logWarning("loadMission: no mission list at /Canvas/Mission/ScrollView/Content");
    return;
  }
  for (int n = 0; n < kMissionCount && n < missionMax; ++n) {
    eng::SceneObject* row = gameObject().scene().instantiate("Node", &content->transform());
    setRowText(row, missionRowText(n));
    // Added even when no row could be made, so that index n keeps standing for mission n;
    // setRowText skips the empty entry.
    mission.push_back(row);
  }
}

// Rewrites the header and the rows already in the list in the current language, without building
// the rows again.
void Main::setMissionLang() {
  if (eng::SceneObject* root = canvas.get())
    if (eng::Transform* header = root->transform().find("Mission/Text"))
      if (auto* label = header->gameObject().getComponent<eng::Text>())
        label->text = English ? "Get the rewards from the principal in the teacher room" : "在教师办公室里，校长会给你报酬。";
  for (std::size_t n = 0; n < mission.size(); ++n) setRowText(mission[n], missionRowText(static_cast<int>(n)));
}

void Main::SetMissionComplete(int n) {
  // Only an open mission goes on. A repeated call neither replays the sound and message nor turns
  // a paid mission (2) back into one that can be paid (1).
  if (Auto || n < 0 || n >= kMissionCount || mis1.locked[static_cast<std::size_t>(n)] != 0) return;
  playSound(se29);
  mis1.locked[static_cast<std::size_t>(n)] = 1;
  // The list may not have been opened yet, in which case there is no row to refresh.
  if (static_cast<std::size_t>(n) < mission.size()) setRowText(mission[static_cast<std::size_t>(n)], missionRowText(n));
  const auto at = static_cast<std::size_t>(3 * n);
  const std::string number = prefixed("#", n + 1);
  if (Character* player = rosterCharacter(playerNo)) {
    if (English) {
      player->showMessage("You achieved " + number + " mission\"" + tableText(missionE, at) +
                          "\"\nYou can get rewards from Principal");
      player->pointText(number + " Mission Complete", kYellow);
    } else {
      player->showMessage(number + "ミッション『" + tableText(missionJ, at) + "』達成\n校長より報酬受け取り可能");
      player->pointText(number + " ミッション達成", kYellow);
    }
  }
  missionSave();
  envSave();
}

// Pays one mission per call, the lowest one in state 1. With states 2, 1, 1 this call pays index 1
// and the next call index 2.
void Main::GetMissionReward() {
  // Only the table's rows are scanned, whatever missionMax says.
  const int rows = std::min({kMissionCount, missionMax, static_cast<int>(kMissionSlots)});
  int n = 0;
  while (n < rows && mis1.locked[static_cast<std::size_t>(n)] != 1) ++n;
  if (n >= rows) return;
  playSound(se29);
  // Marked as paid before the row text is rebuilt, so the row shows the completed state, and a
  // later call passes this mission over.
  mis1.locked[static_cast<std::size_t>(n)] = 2;
  if (static_cast<std::size_t>(n) < mission.size()) setRowText(mission[static_cast<std::size_t>(n)], missionRowText(n));

  const auto at = static_cast<std::size_t>(3 * n);
  const int reward = rewardValue(missionJ, at + 1);
  const int gp = rewardValue(missionJ, at + 2);
  Character* player = rosterCharacter(playerNo);
  const int principalNo = TeacherStartNo + classMax + 1;
  if (Character* principal = rosterCharacter(principalNo)) {
    setAnimatorTrigger(*principal, "Greet2");
    principal->LookAtNow(playerNo);
    principal->showTalkText(English ? "Congrats" : "おめでとう");
  }
  if (player) {
    setAnimatorTrigger(*player, "Joy");
    player->LookAtNow(principalNo);
    const std::string number = prefixed("#", n + 1);
    if (English) {
      player->showMessage("You got " + number + "mission\"" + tableText(missionE, at) + "\" \n achievement reward $" +
                          std::to_string(reward / 100) + " and " + std::to_string(gp) + "GP");
      player->pointText(prefixed("+$", reward / 100), kYellow);
    } else {
      player->showMessage(number + "任务『" + tableText(missionJ, at) + "』\n达成报酬" + std::to_string(reward) + "日元" +
                          std::to_string(gp) + "GP收到");
      player->pointText(prefixed("+", reward) + "日元", kYellow);
    }
    // Within the floating text's 0.3 s pause after the yellow one, so it does not show.
    player->pointText(prefixed("+", gp), kGreen);
    // The full table amount is added in either language: a reward of 1000 floats up as +$10 in
    // English and still adds 1000.
    player->money += reward;
  }
  // GP is held in mis1 beside the mission states, not on the character.
  mis1.GP += gp;
  missionSave();
}

}  // namespace game
