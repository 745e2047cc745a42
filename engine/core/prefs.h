#pragma once
// Stored integer preferences: a few named whole numbers that outlive the
// process (the language choice, a lock flag), kept apart from the save store.
//
// They live in memory from the first call on and reach the disk only through
// save(), which rewrites dataFolder()/prefs.json atomically as one JSON object
// of key: integer. Reading it first removes what saves cut short left beside
// it (removeInterruptedWrites). A missing file starts empty. A file that is not such an
// object starts empty too, with a log line and a copy of it kept beside it
// (keepCorruptCopy); a member that is not an integer is skipped with a log line.
// reload() forgets unsaved changes and reads the file of the current data
// folder again (tests switch data folders).
#include <string_view>

namespace eng::prefs {

int getInt(std::string_view key, int fallback);
void setInt(std::string_view key, int value);
bool hasKey(std::string_view key);
void deleteKey(std::string_view key);
// False (and logged) when the file could not be written; the old one stays.
bool save();
void reload();

}  // namespace eng::prefs
