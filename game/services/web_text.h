#pragma once
// Reading the game's web server: replies split into lines and fields, the
// outcome of a request, and server text made safe to show.
#include <string>
#include <vector>

#include "engine/net/http_client.h"

namespace game {

// `text` split at every `separator` (an empty text gives one empty piece).
std::vector<std::string> splitText(const std::string& text, const std::string& separator);
// A reply's lines: split at "\n", one trailing "\r" dropped from each.
std::vector<std::string> webReplyLines(const std::string& reply);
// "" for a usable reply, else one line: "TimeOut" for a request still running
// (which is then cancelled, its reply never read), the client's error, or
// "garbled reply (not UTF-8 text)" for a reply that had to be repaired.
std::string webRequestError(eng::HttpHandle& www);
// Text from another player as it may be shown: control characters removed,
// at most 40 characters.
std::string shownServerText(const std::string& text);

}  // namespace game
