#pragma once
// The translation text "text/MultiLang.txt": one entry per line, the English
// text, a comma, its translation. Lines end in LF or CR LF. Only the first two
// comma fields count (neither text can hold a comma); in both, the two
// characters backslash and n stand for a line break. A later line with the
// same English text replaces the earlier one. Empty lines are skipped; a line
// without a comma is skipped with a log line naming it.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

using TranslationTable = std::unordered_map<std::string, std::string>;

// Adds the entries of `text` to `table`; `lines` receives the comma fields of
// every entry line as they were read.
void readMultiLangText(std::string_view text, TranslationTable& table, std::vector<std::vector<std::string>>& lines);

}  // namespace game
