// The client of the game's web server: the server address, the escaping of
// query pieces, the one-shot requests (chat line, position, command) and the
// time-out every request waits under. The polls are in online_polling.cpp,
// the lottery in kuji.cpp.
#include <cstdio>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/json_record.h"
#include "engine/net/http_client.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/services/web_text.h"

namespace game {

namespace {

// Seconds of engine time that webOneShot grants a request.
constexpr float kRequestTimeOut = 5;

struct WebSettings {
  std::string webServer;
  void fields(eng::FieldVisitor& v) { v("webServer", webServer); }
};

// A function-local static, so every caller shares one string that is constructed on first use.
std::string& serverOverride() {
  static std::string url;
  return url;
}

// Script names are appended straight to the address, so it must end in a slash. Empty stays empty,
// because an empty address means offline.
std::string withSlash(std::string url) {
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}

// Takes an unsigned byte, so each byte of a multi-byte UTF-8 character lies above 0x7E and is
// escaped. The space is not in the list because webEscape handles it first.
bool needsEscape(unsigned char c) {
  if (c < 0x20 || c > 0x7E) return true;
  static constexpr char kEscaped[] = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  for (const char* p = kEscaped; *p; ++p)
    if (static_cast<unsigned char>(*p) == c) return true;
  return false;
}

}  // namespace

// An empty url clears the override, and webServer() falls back to the project's address.
void Main::overrideWebServer(const std::string& url) { serverOverride() = withSlash(url); }

std::string Main::webServer() {
  // The override is looked at on each call, so it can change while the game runs.
  if (!serverOverride().empty()) return serverOverride();
  // project.json is read once, on the first call that finds no override; later changes to it have
  // no effect until a restart.
  static const std::string fromProject = [] {
    WebSettings settings;
    if (const auto text = eng::readResourceText("project.json")) eng::fromJsonText(*text, settings);
    return withSlash(settings.webServer);
  }();
  return fromProject;
}

bool Main::webReachable() const { return !webServer().empty(); }

// Works byte by byte: "a:b c" becomes "a%3ab+c". The hex digits must stay lower case, because
// maskedUrl searches for "%3a".
std::string Main::webEscape(const std::string& piece) {
  std::string out;
  // The worst case is three output characters for each input byte.
  out.reserve(piece.size() * 3);
  for (char ch : piece) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += '+';
    } else if (needsEscape(c)) {
      // Room for the percent sign, two digits and the terminating NUL.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

// Ten comma-separated values: x, y, z and yaw with one decimal, five whole numbers, then the speed
// without a trailing comma. The result is empty when the player has no record or no body, which
// webPosSendNow takes as nothing to send.
std::string Main::positionRecord() const {
  const Character* player = rosterCharacter(playerNo);
  const eng::SceneObject* body = rosterBody(playerNo);
  if (!player || !body) return "";
  const eng::Vector3 p = body->transform().position();
  const float yaw = body->transform().eulerAngles().y;
  std::string record;
  for (float v : {p.x, p.y, p.z, yaw}) {
    record += eng::formatFixed(v, 1);
    record += ',';
  }
  for (int v : {player->sex, player->hairNo, player->cosNo, player->megane, player->isItemHave}) {
    record += std::to_string(v);
    record += ',';
  }
  record += eng::formatFixed(player->speed, 1);
  return record;
}

// The query must arrive already escaped, as it is appended unchanged. An empty result means
// offline, and callers then start no request. Each of the two notices is logged once, guarded by
// its flag, however many requests follow.
std::string Main::webRequestUrl(const std::string& script, const std::string& query) {
  const std::string base = webServer();
  if (base.empty()) {
    if (!webOfflineLogged) eng::logMessage("webApi: offline, no server address is set");
    webOfflineLogged = true;
    return "";
  }
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (base.rfind("https://", 0) != 0 && !webPlainHttpLogged) {
    webPlainHttpLogged = true;
    eng::logWarning("webApi: the server address is not https; chat travels unencrypted");
  }
  std::string url = base;
  url += script;
  url += '?';
  url += query;
  return url;
}

// The "<>" between the pieces stays raw so that it can separate them; one typed inside a name or
// text is escaped to "%3c%3e". HttpGet2 is used so that the chat refreshes once the line has been
// accepted.
void Main::webChat(const std::string& name, const std::string& text) {
  std::string query = "act=add&no=" + std::to_string(env1.chatRoomNo);
  query += "&val=";
  query += webEscape(name);
  query += "<>";
  query += webEscape(env1.uniqueStr + ":" + text);
  const std::string url = webRequestUrl("share.cgi", query);
  if (!url.empty()) startRoutine(HttpGet2(url));
}

void Main::webPosSendNow(const std::string& name) {
  const std::string record = positionRecord();
  if (record.empty()) {
    eng::logWarning("webApi: no player body; no position is sent");
    return;
  }
  webPosSend(name, record);
}

// The tag follows the name here but precedes the text in webChat. maskedUrl knows both forms, so a
// new layout needs a matching pattern there.
void Main::webPosSend(const std::string& name, const std::string& pos) {
  std::string query = "act=pos&no=" + std::to_string(env1.chatRoomNo);
  query += "&val=";
  query += webEscape(name + ":" + env1.uniqueStr);
  query += "<>";
  query += webEscape(pos);
  const std::string url = webRequestUrl("share.cgi", query);
  if (!url.empty()) startRoutine(HttpGet(url));
}

// Unlike the chat and position requests, this one carries no room number; the target is picked by
// name.
void Main::webCmdSend(const std::string& myName, const std::string& targetName, const std::string& text) {
  std::string query = "act=set&val=";
  query += webEscape(myName + ":" + env1.uniqueStr);
  query += "<>";
  query += webEscape(targetName);
  query += "<>";
  query += webEscape(text);
  const std::string url = webRequestUrl("share.cgi", query);
  if (!url.empty()) startRoutine(HttpGet(url));
}

// The URL as logged: the installation tag masked wherever it is sent.
static std::string maskedUrl(std::string url, const std::string& tag) {
  // With an empty tag the patterns below would shrink to bare separators.
  if (tag.empty()) return url;
  const std::string escapedTag = Main::webEscape(tag);
  // One star for each byte of the raw tag, so an escaped tag may get shorter when masked.
  const std::string stars(tag.size(), '*');
  for (const std::string& around : {"%3a" + escapedTag, "<>" + escapedTag + "%3a"}) {
    // Only the tag part is replaced: with the tag "ab12", "%3aab12" becomes "%3a****" and the
    // separators stay readable.
    const std::string masked = around.substr(0, around.find(escapedTag)) + stars +
                               around.substr(around.find(escapedTag) + escapedTag.size());
    // Stepping over the masked text keeps the search from scanning its own replacement again.
    for (std::size_t at = 0; (at = url.find(around, at)) != std::string::npos; at += masked.size())
      url.replace(at, around.size(), masked);
  }
  return url;
}

// Ends both on completion and on time-out without telling which; the caller learns that from
// webRequestError, which also does the cancelling. Completion is tested before the clock, so a
// reply that is there in the last frame still counts.
eng::Routine Main::CheckTimeOut(eng::HttpHandle www, float timeout) {
  const double start = eng::engineTime().time;
  for (;;) {
    if (www.done()) co_return;
    if (eng::engineTime().time - start >= timeout) {
      eng::logMessage("webApi error:TimeOut");
      co_return;
    }
    co_await eng::nextFrame();
  }
}

// The URL logged and its request started; an invalid handle without a client.
static eng::HttpHandle startLogged(Main& m, const std::string& url) {
  // Logged before the client is looked up, so the attempt shows even when nothing can be sent.
  eng::logMessage(maskedUrl(url, m.env1.uniqueStr));
  eng::HttpClient* client = eng::httpClient();
  return client ? client->get(url) : eng::HttpHandle();
}

// The body of HttpGet and HttpGet2; it belongs to the manager that starts it.
static eng::Routine webOneShot(Main* m, std::string url, bool refreshChat) {
  // The url is a by-value parameter because the routine runs on after the caller's string is gone.
  eng::HttpHandle www = startLogged(*m, url);
  if (!www.valid()) co_return;
  co_await m->CheckTimeOut(www, kRequestTimeOut);
  // Must come after the wait, since it cancels a request that is still running.
  const std::string error = webRequestError(www);
  if (error == "TimeOut") co_return;  // CheckTimeOut has said so
  if (!error.empty()) {
    eng::logMessage("webApi error:" + error);
    co_return;
  }
  eng::logMessage("webApi success:" + www.text());
  // The refresh runs as a routine of its own on the manager; this one ends without waiting for it.
  if (refreshChat) m->startRoutine(m->ChatUpdateNow());
}

// Neither wrapper is a coroutine itself; each hands back the webOneShot routine, which runs only
// when started or awaited by the caller.
eng::Routine Main::HttpGet(std::string url) { return webOneShot(this, std::move(url), false); }
eng::Routine Main::HttpGet2(std::string url) { return webOneShot(this, std::move(url), true); }

eng::Routine Main::CmdUnsetUpdateNow(std::string text) {
  std::string query = "act=unset&no=" + std::to_string(env1.chatRoomNo);
  query += "&val=";
  query += webEscape(text);
  const std::string url = webRequestUrl("share.cgi", query);
  if (url.empty()) co_return;
  // The request runs separately and its outcome is not awaited: this routine ends after one frame,
  // whether or not a reply has come.
  startRoutine(HttpGet(url));
  co_await eng::nextFrame();
}

// Counters and values of the server's web API: the server keeps none of
// them, so nothing is sent (the damage code counts zombie kills here).
void Main::webApiInc(const std::string&, int) {}
void Main::webApi(const std::string&, const std::string&, const std::string&) {}
void Main::webApiSet(const std::string&, const std::string&) {}
// Callers get an empty string at once, with no request behind it.
std::string Main::webApiGet(const std::string&) { return ""; }

}  // namespace game
