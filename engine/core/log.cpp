/*
 * Formats each line for stderr and hands a copy to the live captures. The three level functions
 * all end in logLine, which reads two shared function-local statics: the echo switch, and a list
 * of raw LogCapture pointers that a capture joins when constructed and leaves when destroyed.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace eng {
namespace {
std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}
bool& echo() {
  static bool on = true;
  return on;
}
}  // namespace

void logLine(LogLevel level, std::string_view text) {
  if (echo()) {
    const char* prefix = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  for (LogCapture* c : captures()) c->lines_.push_back({level, std::string(text)});
}

void logMessage(std::string_view text) { logLine(LogLevel::Message, text); }
void logWarning(std::string_view text) { logLine(LogLevel::Warning, text); }
void logError(std::string_view text) { logLine(LogLevel::Error, text); }
void setLogEcho(bool on) { echo() = on; }

LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& list = captures();
  // Removal by value lets captures end in any order.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool LogCapture::contains(std::string_view part) const { return count(part) > 0; }

int LogCapture::count(std::string_view part) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(part) != std::string::npos; }));
}

}  // namespace eng
