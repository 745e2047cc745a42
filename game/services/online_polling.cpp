// The routines that poll the game's web server for the room chat, the other
// players' positions and the commands sent to this player, and what their
// replies do: the chat text, the ghost figures and the gifts. Created at
// start-up and started by the chat and ghost buttons.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/services/web_text.h"

namespace game {

namespace {

// The values index kPollNames and webPollFailure, so a new kind needs an entry in both, in the
// same order.
enum PollKind { chatPoll = 0, userPoll = 1, cmdPoll = 2 };
constexpr const char* kPollNames[] = {"chat", "user", "cmd"};
constexpr float kRequestTimeOut = 5;
// Also bounds the turn angle of a figure, which is read by the same parser.
constexpr float kCoordinateLimit = 10000;
constexpr int kLastGiftableFood = 12;

// The finite test is needed because from_chars accepts "inf" and "nan". 10000 passes, 10000.5 does
// not, and neither does a number with text after it.
bool parseCoordinate(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, out);
  return res.ec == std::errc() && res.ptr == end && std::isfinite(out) && std::fabs(out) <= kCoordinateLimit;
}

// Text without a leading number leaves out untouched, but "7x" stores 7 and still returns false,
// so callers must drop the value on failure.
bool parseWhole(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, out);
  return res.ec == std::errc() && res.ptr == end;
}

std::string fieldText(const eng::ObjectRef& field) {
  const eng::SceneObject* o = field.get();
  const auto* input = o ? o->getComponent<eng::InputField>() : nullptr;
  return input ? input->text : std::string();
}

void setLabel(const eng::ObjectRef& mesh, const std::string& text) {
  eng::SceneObject* o = mesh.get();
  if (auto* t = o ? o->getComponent<eng::TextMesh>() : nullptr) t->text = text;
}

}  // namespace

// Runs one request and hands the reply to its handler. For room 3 the user poll asks
// "act=user&no=3"; the command poll sends no room.
eng::Routine Main::webPoll(int kind) {
  std::string query = "act=";
  query += kPollNames[kind];
  if (kind != cmdPoll) {
    query += "&no=";
    query += std::to_string(env1.chatRoomNo);
  }
  const std::string url = webRequestUrl("share.cgi", query);
  eng::HttpClient* client = eng::httpClient();
  if (url.empty() || !client) co_return;
  eng::HttpHandle www = client->get(url);
  co_await CheckTimeOut(www, kRequestTimeOut);
  const std::string error = webRequestError(www);
  std::string& lastFailure = webPollFailure[static_cast<std::size_t>(kind)];
  if (!error.empty()) {
    // A repeated failure is logged once. Success clears the memory, so two time-outs, a success
    // and another time-out give two log lines.
    if (error != lastFailure) eng::logMessage(std::string("webApi poll ") + kPollNames[kind] + ": " + error);
    lastFailure = error;
    co_return;
  }
  lastFailure.clear();
  if (kind == chatPoll) {
    eng::SceneObject* o = ChatText.get();
    // An empty chat reply clears the shown text, whereas empty replies of the other two kinds are
    // ignored.
    if (auto* t = o ? o->getComponent<eng::Text>() : nullptr) t->text = www.text();
  } else if (!www.text().empty()) {
    if (kind == userPoll)
      applyUserReply(www.text());
    else
      applyCmdReply(www.text());
  }
}

// Each poll waits one frame, then its period, polls and waits again.
eng::Routine Main::webPollLoop(int kind, float period) {
  co_await eng::nextFrame();
  for (;;) {
    // The period counts from the end of the previous poll: a chat poll that takes 2 seconds puts 5
    // seconds between two requests.
    co_await eng::seconds(period);
    co_await webPoll(kind);
  }
}

eng::Routine Main::ChatUpdate() { return webPollLoop(chatPoll, 3); }
eng::Routine Main::UserUpdate() { return webPollLoop(userPoll, 5); }
eng::Routine Main::CmdUpdate() { return webPollLoop(cmdPoll, 4); }

eng::Routine Main::ChatUpdateNow() { co_await webPoll(chatPoll); }

// Makes figures only for empty slots, so it can be called again: after ghostMax goes from 5 to 8,
// slots 5 to 7 are added and the others kept.
void Main::prepareNetGhosts() {
  if (pause) pause = false;
  allWindowFalse();
  eng::Scene& scene = gameObject().scene();
  for (int i = 0; i < env1.ghostMax && i < static_cast<int>(netGhost.size()); ++i) {
    if (netGhost[i].get()) continue;
    eng::SceneObject* ghost = scene.instantiate("Tavinel/netGhost", eng::Vector3{}, eng::Quaternion::identity());
    if (!ghost) {
      eng::logWarning("webApi: no template Tavinel/netGhost; the other players are not shown");
      // The remaining slots use the same template, so going on would only repeat the warning.
      return;
    }
    ghost->setName(withoutClone(ghost->name()));
    netGhost[i] = ghost;
    netGhostName[i] = FindDeep2(ghost, "StatusText");
    netGhostName2[i] = FindDeep2(ghost, "StatusTextOutline");
    // A new figure must not inherit the label or item of the one that held this slot before.
    netGhostLabel[i].clear();
    netGhostIsItemHave[i] = 0;
  }
}

// Line i of the reply drives slot i. "abc>1,0,2,90" moves the figure to (1, 0, 2), turns it by 90
// about the vertical axis and labels it "abc"; the field at index 8, when there is one, is the
// item number. A skipped line leaves its figure as it was.
void Main::applyUserReply(const std::string& reply) {
  const std::vector<std::string> lines = webReplyLines(reply);
  bool badLineLogged = false;
  for (int i = 0; i < static_cast<int>(lines.size()) && i < env1.ghostMax; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const std::vector<std::string> pieces = splitText(lines[slot], ">");
    if (pieces.size() < 2) continue;
    const std::vector<std::string> fields = splitText(pieces[1], ",");
    eng::SceneObject* ghost = slot < netGhost.size() ? netGhost[slot].get() : nullptr;
    if (fields.size() < 4 || !ghost) continue;
    float v[4];
    // Starts from the present value, so a line without the item field keeps it.
    int item = netGhostIsItemHave[slot];
    bool good = true;
    // Parsing stops at the first bad number and leaves the rest of v unset, which is why nothing
    // is applied before good has been checked.
    for (int f = 0; f < 4; ++f) good = good && parseCoordinate(fields[static_cast<std::size_t>(f)], v[f]);
    if (fields.size() > 8) good = good && parseWhole(fields[8], item);
    if (!good) {
      if (!badLineLogged) eng::logMessage("webApi user: a line with bad numbers is skipped: " + lines[slot]);
      badLineLogged = true;
      continue;
    }
    ghost->transform().setPosition({v[0], v[1], v[2]});
    ghost->transform().setRotation(eng::Quaternion::euler(0, v[3], 0));
    // The label keeps the text as received; only the shown copy goes through shownServerText.
    netGhostLabel[slot] = pieces[0];
    const std::string shown = shownServerText(pieces[0]);
    setLabel(netGhostName[slot], shown);
    setLabel(netGhostName2[slot], shown);
    netGhostIsItemHave[slot] = item;
  }
}

// Handles lines of the form "sender<>receiver<>give,item". The receiver must equal the name in the
// chat or ghost field plus ":" and this player's uniqueStr, so a player with the same name but
// another uniqueStr does not match.
void Main::applyCmdReply(const std::string& reply) {
  const std::string chatName = fieldText(ChatNameField);
  const std::string ghostName = fieldText(GhostNameField);
  const std::string tag = ":" + env1.uniqueStr;
  Character* player = rosterCharacter(playerNo);
  eng::Scene& scene = gameObject().scene();
  bool taken = false;
  const std::vector<std::string> lines = webReplyLines(reply);
  for (int i = 0; i < static_cast<int>(lines.size()) && i < env1.ghostMax; ++i) {
    const std::vector<std::string> parts = splitText(lines[static_cast<std::size_t>(i)], "<>");
    if (parts.size() < 3 || parts[1].empty()) continue;
    if (parts[1] != chatName + tag && parts[1] != ghostName + tag) continue;
    const std::vector<std::string> command = splitText(parts[2], ",");
    if (command.size() < 2 || command[0] != "give") continue;
    const int n = getItemNo(command[1]);
    // The range test has to come before n indexes foods. A full hand refuses the gift, so one
    // reply gives at most one item: after the first, holdItem is set and later lines are skipped.
    if (n < 0 || n > kLastGiftableFood || !player || player->holdItem.get()) continue;
    // The template comes from our own table entry, never from the reply.
    const std::string& food = foods[static_cast<std::size_t>(n)];
    eng::SceneObject* ob = scene.instantiate("foods/" + food);
    if (!ob) {
      eng::logWarning("webApi cmd: no template foods/" + food + "; the gift is not taken");
      continue;
    }
    ob->setName(withoutClone(ob->name()));
    player->holdItem = ob;
    player->isItemHave = n;
    player->itemEquipRightHand(ob);
    const std::string sender = shownServerText(parts[0]);
    if (English)
      player->showMessage((sender.empty() ? std::string("noname") : sender) + " gives " + food + " to you");
    else
      player->showMessage((sender.empty() ? std::string("比无名氏") : sender + "给") + food + "收到了");
    taken = true;
  }
  // The server is asked to unset the command only after a gift was really taken.
  if (!taken) return;
  eng::SceneObject* chatPanel = scene.findAnyPath("/Canvas/Chat");
  eng::SceneObject* ghostPanel = scene.findAnyPath("/Canvas/Ghost");
  std::string name;
  // The open panel decides which name is reported, the chat panel first; with neither open no
  // request is sent.
  if (chatPanel && chatPanel->activeSelf())
    name = chatName;
  else if (ghostPanel && ghostPanel->activeSelf())
    name = ghostName;
  else
    return;
  // The name is typed by the player, so it is escaped before it goes into the query.
  const std::string url = webRequestUrl("share.cgi", "act=unset&val=" + webEscape(name + tag));
  if (!url.empty()) startRoutine(HttpGet(url));
}

}  // namespace game
