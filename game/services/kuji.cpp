// The shrine maiden's number lottery against the game's web server: the
// window asks for the prize and level ("kuji3"), a guess of four digits costs
// 500 and is answered "upper", "lower" or "good".
#include <charconv>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/core/time.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/services/web_text.h"

namespace game {

namespace {

constexpr float kRequestTimeOut = 5;
constexpr int kGuessPrice = 500;
constexpr int kLargestServerNumber = 100000;  // keeps prize x 100 + 2000 within the money
constexpr std::int64_t kWaitAfterAnswer = 3600;

// A prize of 12 pays 3200. The English texts show the same sum as prize + 20 dollars, at 100 to
// the dollar: $32.
int prizeMoney(int prize) { return prize * 100 + 2000; }

// The whole text must be digits in range: "100000" passes, while "", "12a" and "100001" fail. out
// may be written even on failure ("12a" leaves 12), so use it only when the result is true.
bool parseServerNumber(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, out);
  return res.ec == std::errc() && res.ptr == end && out >= 0 && out <= kLargestServerNumber;
}

// Null is accepted, so callers can pass a roster lookup unchecked.
void freeForLottery(Character* c) {
  if (!c) return;
  c->wait = false;
  c->isKuji = false;
}

}  // namespace

// Closing only hides the window; each opening asks the server for the prize and level again.
void Main::kujiWindow(int sw) {
  SetActive(canvas, "Kuji", sw != 0);
  if (sw == 0) return;
  webOfflineLogged = false;
  webGetKujiNumber();
}

void Main::webGetKujiNumber() {
  const std::string url = webRequestUrl("kuji.cgi", "act=kuji3");
  if (!url.empty()) startRoutine(HttpGetKuji2(url));
}

void Main::webBuyKuji(const std::string& value) {
  const std::string url = webRequestUrl("kuji.cgi", "act=kuji&val=" + value);
  if (!url.empty()) {
    startRoutine(HttpGetKuji(url));
    return;
  }
  // Nothing was sent, so no answer will free the two.
  freeForLottery(rosterCharacter(playerNo));
  freeForLottery(rosterCharacter(reimuNo));
}

// The url is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
eng::Routine Main::HttpGetKuji2(std::string url) {
  eng::logMessage(url);
  eng::HttpClient* client = eng::httpClient();
  if (!client) co_return;
  eng::HttpHandle www = client->get(url);
  co_await CheckTimeOut(www, kRequestTimeOut);
  const std::string error = webRequestError(www);
  if (!error.empty()) {
    if (error != "TimeOut") eng::logMessage("webApi error:" + error);
    co_return;
  }
  eng::SceneObject* textObject = gameObject().scene().find("/Canvas/Kuji/Text");
  auto* text = textObject ? textObject->getComponent<eng::Text>() : nullptr;
  if (!text) co_return;  // the window was closed meanwhile
  const std::vector<std::string> pieces = splitText(www.text(), "/");
  int prize = 0;
  int level = 0;
  // "12/3" gives prize 12 and level 3; further pieces are ignored. Both numbers are parsed into
  // locals first, so a bad reply leaves kujiPrize and kujiLevel as they were.
  if (pieces.size() < 2 || !parseServerNumber(pieces[0], prize) || !parseServerNumber(pieces[1], level)) {
    eng::logMessage("webApi kuji3: the prize and level are not whole numbers in 0..100000: " + www.text());
    co_return;
  }
  kujiPrize = prize;
  kujiLevel = level;
  if (English) {
    text->text = std::to_string(kujiLevel) + "th lottery $5\nCorrect prize $" + std::to_string(kujiPrize + 20) +
                 "\nchallenge " + std::to_string(kujiPrize);
  } else {
    std::string t = "第";
    t += std::to_string(kujiLevel);
    t += "1次彩票500日元\n正确号码";
    t += std::to_string(prizeMoney(kujiPrize));
    t += "日元\n挑战";
    t += std::to_string(kujiPrize);
    t += "回";
    text->text = t;
  }
  eng::logMessage("webApi success:" + www.text());
}

// Sends the guess, then settles it: text, money, the next allowed time and the release of both
// characters. Each way out has to free the player and the maiden, or they would stay in their
// waiting state.
eng::Routine Main::HttpGetKuji(std::string url) {
  eng::logMessage(url);
  eng::HttpClient* client = eng::httpClient();
  eng::HttpHandle www = client ? client->get(url) : eng::HttpHandle();
  // Without a client the handle is invalid and there is nothing to wait for; the error text below
  // then leads to the same release as a failed request.
  if (www.valid()) co_await CheckTimeOut(www, kRequestTimeOut);
  const std::string error = www.valid() ? webRequestError(www) : "no HTTP client";
  if (!error.empty()) {
    // Nothing is charged and the hour's wait does not start.
    if (error != "TimeOut") eng::logMessage("webApi error:" + error);
    freeForLottery(rosterCharacter(playerNo));
    freeForLottery(rosterCharacter(reimuNo));
    co_return;
  }
  // The answer is compared as a whole, so a trailing line end has to go first.
  std::string answer = www.text();
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  // Looked up only after the request's wait, as the roster may have changed meanwhile; the
  // releases below look the two up again for the same reason.
  Character* player = rosterCharacter(playerNo);
  Character* maiden = rosterCharacter(reimuNo);
  const std::string guess = std::to_string(kujiNumber);
  int moneyChange = 0;
  if (answer == "upper") {
    kujiRet = English ? "The answer \nis upper than \n" + guess : "正确答案是\n" + guess + "比\n更高";
    moneyChange = -kGuessPrice;
  } else if (answer == "lower") {
    kujiRet = English ? "The answer \n is lower than \n" + guess : "正确答案是\n" + guess + "比\n更低";
    moneyChange = -kGuessPrice;
  } else if (answer == "good") {
    kujiRet = English ? "Correct!\nprize is $" + std::to_string(kujiPrize + 20)
                      : "正确！\n赏金" + std::to_string(prizeMoney(kujiPrize)) + "日元\n恭喜";
    // A right guess does not pay the 500: with prize 12 the money rises by the full 3200.
    moneyChange = prizeMoney(kujiPrize);
    eng::SceneObject* animated = maiden ? maiden->anim.get() : nullptr;
    if (auto* animator = animated ? animated->getComponent<eng::Animator>() : nullptr) animator->setTrigger("Joy");
  } else {
    // Any other answer costs nothing, yet the wait of an hour below still starts.
    kujiRet = English ? "failed" : "失败";
  }
  if (player) player->money += moneyChange;
  if (maiden) maiden->showTalkText(kujiRet);
  // Set before envSave so that the new time is part of what is saved.
  env1.kujiTimer2 = eng::wallClock().localEpochSeconds() + kWaitAfterAnswer;
  envSave();
  // The player is freed 3 seconds after the answer and the maiden 5 seconds later, at 8.
  co_await eng::seconds(3);
  freeForLottery(rosterCharacter(playerNo));
  co_await eng::seconds(5);
  freeForLottery(rosterCharacter(reimuNo));
  eng::logMessage("webApi success:" + www.text());
}

}  // namespace game
