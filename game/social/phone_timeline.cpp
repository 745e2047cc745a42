// The phone timeline: the lines kept for each roster number (the newest 19)
// and the phone list that shows one of them.
#include <string>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/manager/main.h"
#include "game/ui/button_click_binding.h"

namespace game {

namespace {

constexpr int kKeptLines = 19;
constexpr int kCallGroup = 6;
constexpr int kTimelineGroup = 7;
constexpr int kDeleteGroup = 9;

// A number without a character is not a zombie, so addTimeline does not refuse it on this ground.
bool zombieNumber(int no) {
  const Character* c = Main::rosterCharacter(no);
  return c && !isHumanKind(c->type);
}

// Lines nobody wants to read back: the openers of a chat.
bool smallTalk(const std::string& text) {
  // Compares whole lines, so a longer line that merely contains one of these is still kept.
  return text == "Can we talk?" || text == "お話しよう" || text == "buzz-buzz" || text == "ひそひそ";
}

std::string twoDigits(int n) {
  std::string s = n < 10 ? "0" : "";
  s += std::to_string(n);
  return s;
}

// The first text element among the row's descendants.
void setRowLine(eng::SceneObject& row, const std::string& line) {
  if (auto* label = row.getComponentInChildren<eng::Text>(true)) label->text = line;
}

}  // namespace

// The line is filed under no2 and names no3 as the one addressed. Numbers out of range, zombies on
// either side and small talk are dropped silently.
void Main::addTimeline(int no2, int no3, const std::string& text) {
  if (no2 < 0 || no2 >= maxPlayer || no3 < 0 || no3 >= maxPlayer) return;
  if (zombieNumber(no2) || zombieNumber(no3) || smallTalk(text)) return;
  // datetime is read as seconds: 33900 gives 9 hours and 1500 seconds over, shown as "09:25".
  const int seconds = static_cast<int>(datetime);
  std::string line = text;
  line += " to:";
  line += getName(no3);
  line += " ";
  line += twoDigits(seconds / 3600);
  line += ":";
  line += twoDigits(seconds % 3600 / 60);
  auto& row = timeLine[static_cast<std::size_t>(no2)];
  int& count = timeLineIndex[static_cast<std::size_t>(no2)];
  // Lines are stored oldest first, and the count doubles as the next free slot. Once it reaches
  // kKeptLines it stays there: each new line pushes the others down one place, the oldest falls
  // out and the new one takes the last slot.
  if (count < kKeptLines) {
    row[static_cast<std::size_t>(count)] = std::move(line);
    ++count;
    return;
  }
  for (std::size_t i = 1; i < kKeptLines; ++i) row[i - 1] = std::move(row[i]);
  row[kKeptLines - 1] = std::move(line);
}

// Empties the list before handing it back, so a caller can add rows straight away. Null means
// there is no list to fill, and the caller has to stop.
eng::SceneObject* Main::clearedPhoneList() {
  eng::SceneObject* content = MobileView.get();
  if (!content) {
    eng::logWarning("phone: no list at /Canvas/SmartPhone/ScrollView/Content");
    return nullptr;
  }
  for (eng::Transform* child : content->transform().children()) content->scene().destroy(&child->gameObject());
  return content;
}

void Main::showTimeline(int b) {
  if (b < 0 || b >= maxPlayer) return;
  eng::SceneObject* content = clearedPhoneList();
  if (!content) return;
  eng::Scene& scene = gameObject().scene();

  // The player's own timeline gets a plain header row; anyone else's gets "Node2", whose buttons
  // are bound to b below.
  const bool own = b == playerNo;
  eng::SceneObject* header = scene.instantiate(own ? "Node" : "Node2", &content->transform());
  if (!header) return;
  std::string title = getName(b);
  title += " timeline";
  setRowLine(*header, title);
  if (!own) buttonClickBinding::bindRow(*header, *this, {kCallGroup, kTimelineGroup, kDeleteGroup}, b);
  const auto& row = timeLine[static_cast<std::size_t>(b)];
  // Walks back from the last stored line, so the newest appears right under the header.
  for (int i = timeLineIndex[static_cast<std::size_t>(b)] - 1; i >= 0; --i) {
    const std::string& line = row[static_cast<std::size_t>(i)];
    if (line.empty()) continue;
    if (eng::SceneObject* node = scene.instantiate("Node", &content->transform())) setRowLine(*node, line);
  }
}

}  // namespace game
