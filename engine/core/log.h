#pragma once
// Engine log: plain text lines on stderr, one per call.
//
// Three levels. Messages print as they are; warnings are prefixed "warning: "
// and errors "error: " on stderr only, so captured lines (tests assert on
// them) are the message text alone. Capturing is for tests: while a LogCapture
// lives, every line is also appended to it. Not thread-safe: the game has one
// thread.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Message, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

void logMessage(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);
void logLine(LogLevel level, std::string_view text);

// Silences stderr output (lines still reach captures). Headless benchmarks use it.
void setLogEcho(bool echo);

// Collects every line logged while it is alive (nested captures all receive them).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // True when some line's text contains `part`.
  bool contains(std::string_view part) const;
  // Number of lines whose text contains `part`.
  int count(std::string_view part) const;
  void clear() { lines_.clear(); }

 private:
  friend void logLine(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace eng
