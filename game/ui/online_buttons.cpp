// The mission list (group 4), chat (10), other players (11) and lottery (13)
// buttons. The chat and other-players panels leave the game running; their
// requests go through the web client and no button waits for a reply.
#include <algorithm>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr int kLastRoom = 4;
constexpr int kChineseOnlyRoom = 1;
// In seconds, as it is added to an epoch time in seconds.
constexpr std::int64_t kWaitAfterCancel = 10;

eng::InputField* inputField(const eng::ObjectRef& field) {
  eng::SceneObject* o = field.get();
  return o ? o->getComponent<eng::InputField>() : nullptr;
}

// A missing field reads the same as an empty one.
std::string fieldText(const eng::ObjectRef& field) {
  const eng::InputField* input = inputField(field);
  return input ? input->text : std::string();
}

// The next chat room; room 1 is offered only with the Chinese texts.
int nextRoom(int room) {
  // With English on, the rooms go 0, 2, 3, 4 and back to 0; otherwise 0, 1, 2, 3, 4 and back to 0.
  ++room;
  if (Main::English && room == kChineseOnlyRoom) room = kChineseOnlyRoom + 1;
  return room > kLastRoom ? 0 : room;
}

}  // namespace

void Main::missionButtonClick(int b) {
  if (b != 1) return;
  pause = false;
  allWindowFalse();
}

void Main::chatButtonClick(int b) {
  switch (b) {
    case 1: {  // send
      const std::string text = fieldText(ChatTextField);
      // The same text is not sent twice in a row, for instance when the button is pressed again
      // with the field unchanged.
      if (text == preChatText) return;
      const std::string name = fieldText(ChatNameField);
      webChat(name, text);
      preChatText = text;
      // The position goes out together with the message, under the same name.
      webPosSendNow(name);
      break;
    }
    case 2:  // close
      closeOnlinePanel(ChatNameField, "Chat");
      break;
    case 3:  // room
      env1.chatRoomNo = nextRoom(env1.chatRoomNo);
      setButton();
      // Asks for the chat update at once, since the room has just changed.
      startRoutine(ChatUpdateNow());
      break;
    default:
      break;
  }
}

void Main::ghostButtonClick(int b) {
  switch (b) {
    case 1:  // position update
      webPosSendNow(fieldText(GhostNameField));
      break;
    case 2:  // room
      env1.chatRoomNo = nextRoom(env1.chatRoomNo);
      setButton();
      break;
    case 3:  // close
      closeOnlinePanel(GhostNameField, "Ghost");
      break;
    default:
      break;
  }
}

// Either panel's name ends up in the one chatUserName, which openOnlinePanel writes into the field
// of whichever panel is opened next. It is stored before envSave so that the save sees the new
// name.
void Main::closeOnlinePanel(const eng::ObjectRef& nameField, const std::string& panel) {
  env1.chatUserName = fieldText(nameField);
  envSave();
  chatOff();
  SetActive(canvas, panel, false);
}

void Main::kujiButtonClick(int b) {
  // Buttons 1 to 4 raise the digits from the thousands to the units, and 5 to 8 lower them in the
  // same order: button 6 lowers the hundreds.
  int* digits[] = {&kujiNumber1, &kujiNumber2, &kujiNumber3, &kujiNumber4};
  if (b >= 1 && b <= 4) ++*digits[b - 1];
  if (b >= 5 && b <= 8) --*digits[b - 5];
  // A digit stops at 0 and 9; it neither wraps nor carries into its neighbour.
  for (int* d : digits) *d = std::clamp(*d, 0, 9);
  // Digits 0, 4, 2, 7 make 427. The label pads this to "0427", while the purchase sends "427".
  kujiNumber = kujiNumber1 * 1000 + kujiNumber2 * 100 + kujiNumber3 * 10 + kujiNumber4;
  if (b >= 1 && b <= 8) {
    eng::SceneObject* o = gameObject().scene().find("/Canvas/Kuji/Text (1)");
    if (auto* text = o ? o->getComponent<eng::Text>() : nullptr) text->text = eng::formatZeroPadded(kujiNumber, 4);
  } else if (b == 9) {  // buy
    webBuyKuji(std::to_string(kujiNumber));
    SetActive(canvas, "Kuji", false);
  } else if (b == 10) {  // cancel
    // Cancelling releases both characters of the lottery scene, the player and reimuNo, where they
    // are present.
    for (int no : {playerNo, reimuNo})
      if (Character* c = rosterCharacter(no)) {
        c->wait = false;
        c->isKuji = false;
      }
    env1.kujiTimer2 = eng::wallClock().localEpochSeconds() + kWaitAfterCancel;
    envSave();
    SetActive(canvas, "Kuji", false);
  }
}

// Opening the chat (HUD 8) or other-players (HUD 9) panel: fresh figures,
// the polls started, the stored name in the panel's field.
void Main::openOnlinePanel(bool chatPanel) {
  prepareNetGhosts();
  // Cleared at every opening so the offline line can be logged again. The test further down skips
  // it if the flag has been set again in the meantime.
  webOfflineLogged = false;
  // The chat poll starts only for the chat panel; the ghost and command polls start for both.
  if (chatPanel && chatRoutine) startRoutine(chatRoutine);
  if (ghostRoutine) startRoutine(ghostRoutine);
  if (cmdRoutine) startRoutine(cmdRoutine);
  if (chatPanel) startRoutine(ChatUpdateNow());
  SetActive(canvas, chatPanel ? "Chat" : "Ghost", true);
  if (eng::InputField* field = inputField(chatPanel ? ChatNameField : GhostNameField))
    field->text = env1.chatUserName;
  setButton();
  // The rest only tells the player there is no server: in the chat's text area for the chat, and
  // as a message of the player's character for the other panel.
  if (webReachable()) return;
  const std::string offline = English ? "Offline: no server is set" : "离线：未设置服务器";
  if (!webOfflineLogged) eng::logMessage("webApi: offline, no server address is set");
  webOfflineLogged = true;
  if (!chatPanel) {
    if (Character* player = rosterCharacter(playerNo)) player->showMessage(offline);
  } else if (eng::SceneObject* o = ChatText.get()) {
    if (auto* text = o->getComponent<eng::Text>()) text->text = offline;
  }
}

}  // namespace game
