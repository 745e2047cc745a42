#pragma once
// SaveData: the one store behind all saving. A map from key to text, kept in
// memory for the whole process, read from the encrypted save file at its
// first use and written back whole by Save (and once more by saveOnQuit when
// the game ends). Records are stored as their JSON text; keys keep the order
// in which they were first stored (the file's order, then new keys).
//
// Only Save and saveOnQuit touch the file. Every operation that takes a key
// throws std::invalid_argument("invalid key!!") for an empty key and changes
// nothing.
//
// The file: dataFolder() / "<company>.<product>.savedata.json" (SaveSettings),
// content Crypt-encrypted {"keys":[...],"values":[...]}, written atomically.
// Before it is first read, the temporary files of saves that were cut short
// between writing and renaming are removed (eng::removeInterruptedWrites).
// The file is the player's to edit, so nothing in it may crash or hang the
// store: reading is linear in its size and bounded by kMaxFileBytes. A file
// that cannot be read (larger than kMaxFileBytes, checked before decrypting;
// not a multiple of 16 bytes, wrong key, not the document, nested too deep, a
// key or value that is not a string, an empty or repeated key) is logged,
// copied beside itself as "<file>.corrupt-<n>", and the store starts empty;
// when no copy can be made the store never writes, so the unreadable file is
// not lost. Something other than a regular file at the path (a directory, a
// FIFO, a device) is logged and left alone: saves then stay in memory only,
// as they do with invalid save settings (logged; Save returns false).
//
// A record read back starts from a freshly constructed one (missing members
// keep their defaults, unknown ones are ignored) and then goes through its
// clampLoaded function when it has one. A stored text that does not read is
// logged once with its key and gives the default; one that reads only in part
// (a member that does not fit its field, such as a float that is not finite or
// beyond the float range) keeps the defaults of those fields and is logged the
// same way. When such a text came from the file, the whole file is copied
// aside as above before the first save that would replace or drop it; that
// save fails when no copy can be made, so a damaged record is never lost.
//
// Save returns false whenever nothing was written and logs each kind of
// failure once (again only after a save has succeeded); callers pass the
// result on.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/json_record.h"

namespace game {

class SaveData {
 public:
  // Far above any real save (two slots of 70-entry records and the settings
  // take some 150 kB) and room for 200,000 short keys.
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

  // A new T read from the stored text, or `_default` itself when the key is
  // not stored or its text does not read as a T (logged). Fields whose stored
  // members do not fit keep a new T's defaults (logged).
  template <eng::FieldRecord T>
  static T GetClass(std::string_view key, T _default);
  // Stores the JSON text of `obj`, replacing an earlier one; no file write.
  template <eng::FieldRecord T>
  static void SetClass(std::string_view key, const T& obj);

  // Writes the whole store to the file. False (logged once per kind of
  // failure) when it was not written; the previous file then stays as it was.
  static bool Save();
  // The final save when the game ends: as Save, and only when the store was
  // ever used (nothing to write otherwise).
  static bool saveOnQuit();

  // Lists stored as {"target":[...]}.
  template <class T>
  static void SetList(std::string_view key, const std::vector<T>& list);
  template <class T>
  static std::vector<T> GetList(std::string_view key, std::vector<T> _default);

  static void SetString(std::string_view key, std::string_view text);
  static std::string GetString(std::string_view key, std::string _default);
  // Numbers are stored as their decimal text; a missing key or a text that is
  // not such a number gives the default.
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int _default);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float _default);

  static void Clear();
  static void Remove(std::string_view key);
  static bool ContainsKey(std::string_view _key);
  static std::vector<std::string> Keys();

  // Where the file is (or would be) for the current data folder and settings.
  static std::filesystem::path filePath();
  // Forgets the store without saving; the next use reads the file again.
  // For tests that switch data folders.
  static void reopen();

 private:
  static std::optional<std::string> storedText(std::string_view key);
  static void store(std::string_view key, std::string text);
  // Reads the text stored under `key` into `into`; false when it does not
  // read at all. Either way what did not read is noted.
  template <eng::FieldRecord T>
  static bool readStored(std::string_view key, const std::string& text, T& into);
  // A stored text that did not read, wholly or in part.
  static void noteUnreadable(std::string_view key, const std::string& reason, bool whole);

  template <class T>
  struct ListDocument {
    std::vector<T> target;
    void fields(eng::FieldVisitor& v) { v("target", target); }
  };
};

template <eng::FieldRecord T>
bool SaveData::readStored(std::string_view key, const std::string& text, T& into) {
  std::string error;
  eng::RejectedMembers rejected;
  if (!eng::fromJsonText(text, into, &error, &rejected)) {
    noteUnreadable(key, error, true);
    return false;
  }
  if (rejected.count > 0)
    noteUnreadable(key,
                   "\"" + rejected.first + "\"" +
                       (rejected.count == 1 ? "" : " and " + std::to_string(rejected.count - 1) + " more") +
                       " cannot be used",
                   false);
  return true;
}

template <eng::FieldRecord T>
T SaveData::GetClass(std::string_view key, T _default) {
  const auto text = storedText(key);
  if (!text) return _default;
  T loaded{};
  if (!readStored(key, *text, loaded)) return _default;
  if constexpr (requires { clampLoaded(loaded); }) clampLoaded(loaded);
  return loaded;
}

template <eng::FieldRecord T>
void SaveData::SetClass(std::string_view key, const T& obj) {
  T copy = obj;  // the writer walks fields through a non-const visitor
  store(key, eng::toJsonText(copy));
}

template <class T>
void SaveData::SetList(std::string_view key, const std::vector<T>& list) {
  ListDocument<T> doc{list};
  store(key, eng::toJsonText(doc));
}

template <class T>
std::vector<T> SaveData::GetList(std::string_view key, std::vector<T> _default) {
  const auto text = storedText(key);
  if (!text) return _default;
  ListDocument<T> doc;
  if (!readStored(key, *text, doc)) return _default;
  return doc.target;
}

}  // namespace game
