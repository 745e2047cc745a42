/*
 * Turns the text of a translation file into a lookup table. readMultiLangText cuts off one line at
 * a time, splits it at the commas and puts the first two fields, with their line breaks restored,
 * into the table. Both containers are added to, not cleared, so several texts can be read into the
 * same pair.
 */
#include "game/ui/multi_lang.h"

#include "engine/core/log.h"

namespace game {
namespace {

// Empty fields are kept: "a,,b" gives "a", "" and "b". A line with one comma thus has at least two
// fields, which the caller's fields[1] relies on.
std::vector<std::string> splitAtCommas(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::string withLineBreaks(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash at the very end, or before another character, is copied as it is.
    if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += field[i];
    }
  }
  return out;
}

}  // namespace

void readMultiLangText(std::string_view text, TranslationTable& table, std::vector<std::vector<std::string>>& lines) {
  // A file saved by a text editor may start with a byte-order mark, which
  // would otherwise become part of the first English text.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before any line is skipped, so the logged number matches the line in the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.find(',') == std::string_view::npos) {
      eng::logWarning("MultiLang: line " + std::to_string(lineNumber) + " has no comma and is skipped: " +
                      std::string(line));
      continue;
    }
    std::vector<std::string> fields = splitAtCommas(line);
    table[withLineBreaks(fields[0])] = withLineBreaks(fields[1]);
    // The fields are moved away here, so the table entry has to be made first.
    lines.push_back(std::move(fields));
  }
}

}  // namespace game
