/*
 * Keeps one list of key and text pairs in memory and moves it to and from an encrypted file. The
 * static calls that take a key check it and pass on to a single store object, built on first use,
 * whose constructor reads the file. From then on reads and changes touch the list alone, until a
 * save encrypts all of it. Whether a save may write depends on a block set while opening and on
 * damaged texts that first need a copy of the file. Failed saves are reported by a false result
 * and a log line, while an empty key throws.
 */
#include "game/services/save_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "engine/core/files.h"
#include "game/services/crypt.h"
#include "game/services/save_settings.h"

namespace game {
namespace fs = std::filesystem;

namespace {

// The file's document: parallel arrays, entry i of values stored under entry i
// of keys. A JSON object without both arrays is someone else's file, not an
// empty store.
struct SaveDocument {
  std::vector<std::string> keys;
  std::vector<std::string> values;
  bool hasKeys = false;
  bool hasValues = false;
  void fields(eng::FieldVisitor& v) {
    if (v.loading()) {
      std::size_t size = 0;
      // beginArray is called here only to learn whether the array is present, and the array is
      // closed at once so that the normal reads below can follow. The flags tell
      // {"keys":[],"values":[]}, a valid empty store, from {}, which read refuses.
      if ((hasKeys = v.beginArray("keys", size))) v.endArray();
      if ((hasValues = v.beginArray("values", size))) v.endArray();
    }
    v("keys", keys);
    v("values", values);
  }
};

// Why a save wrote nothing. Each kind is logged once until a save succeeds.
enum class SaveFailure { NoSettings, NotRegularFile, UnkeptFile, DamageNotKept, Cipher, Write, Count };

// The store itself. blocked_ is set only while the constructor runs and is not cleared afterwards,
// so a blocked store keeps working in memory but refuses each save until reopen lets a new one be
// built.
class SaveDataBase {
 public:
  SaveDataBase() : settings_(loadSaveSettings()) {
    if (!settings_.valid()) {
      eng::logError("save: no valid save settings in project.json; saves stay in memory only");
      blocked_ = SaveFailure::NoSettings;
      return;
    }
    path_ = eng::dataFolder() / settings_.fileName();
    eng::removeInterruptedWrites(path_);
    read();
  }

  const fs::path& path() const { return path_; }

  // The pointer leads into saveDictionary_ and must not be held across a put, remove or clear;
  // storedText copies the text before returning.
  const std::string* find(std::string_view key) const {
    const Entry* entry = entryOf(key);
    return entry ? &entry->text : nullptr;
  }
  bool fromFile(std::string_view key) const {
    const Entry* entry = entryOf(key);
    return entry && entry->fromFile;
  }
  // An existing key is replaced in place and so keeps its position. Its logged_ mark is dropped so
  // that a new text that does not read is reported again. damaged_ stays as it is: a damaged key
  // whose entry is no longer fromFile is what makes the next save copy the file first.
  void put(std::string_view key, std::string text) {
    logged_.erase(std::string(key));
    for (auto& entry : saveDictionary_) {
      if (entry.key == key) {
        entry.text = std::move(text);
        entry.fromFile = false;
        return;
      }
    }
    saveDictionary_.push_back({std::string(key), std::move(text), false});
  }
  // damaged_ keeps the key here as well. With the entry gone, fromFile answers false, so removing
  // a damaged text counts as replacing it.
  void remove(std::string_view key) {
    logged_.erase(std::string(key));
    std::erase_if(saveDictionary_, [&](const Entry& entry) { return entry.key == key; });
  }
  void clear() {
    logged_.clear();
    saveDictionary_.clear();
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    out.reserve(saveDictionary_.size());
    for (const auto& entry : saveDictionary_) out.push_back(entry.key);
    return out;
  }

  // Logs a stored text that does not read once, and remembers it when it is
  // the file's own text, which must then be kept before it is replaced.
  void noteUnreadable(std::string_view key, const std::string& what) {
    if (!logged_.insert(std::string(key)).second) return;
    const bool fileText = fromFile(key);
    // Only a text still marked fromFile is recorded, because one stored during this run is not
    // what the file holds and a copy of the file would not preserve it.
    if (fileText) damaged_.insert(std::string(key));
    eng::logWarning("save: the text stored under \"" + std::string(key) + "\" " + what +
                    (fileText ? "; the save file is copied aside before this text is replaced" : ""));
  }

  bool save() {
    if (blocked_) return fail(*blocked_, blockedReason());
    // This must come before the write, which replaces the very file that holds the damaged texts.
    if (!keepDamagedFile()) return false;
    SaveDocument doc;
    doc.keys.reserve(saveDictionary_.size());
    doc.values.reserve(saveDictionary_.size());
    for (const auto& entry : saveDictionary_) {
      doc.keys.push_back(entry.key);
      doc.values.push_back(entry.text);
    }
    const auto bytes = Crypt::EncryptB(eng::toJsonText(doc), settings_.cipher());
    if (!bytes) return fail(SaveFailure::Cipher, "the cipher failed");
    std::string error;
    if (!eng::writeFileAtomic(path_, *bytes, &error)) return fail(SaveFailure::Write, error);
    loggedFailures_ = {};
    return true;
  }

 private:
  struct Entry {
    std::string key;
    std::string text;
    bool fromFile;  // still the text read from the file
  };

  // A linear scan, so a lookup takes longer as keys are added; the vector in return preserves the
  // order in which entries are written.
  const Entry* entryOf(std::string_view key) const {
    for (const auto& entry : saveDictionary_)
      if (entry.key == key) return &entry;
    return nullptr;
  }

  // A missing file is no error and leaves saving possible, a path that is not a regular file
  // blocks saving without trying a copy, and the other failures go through unreadable. The list is
  // filled last, after the checks, so a refused file leaves it empty.
  void read() {
    eng::ReadFailure failure = eng::ReadFailure::Failed;
    const auto bytes = eng::readFileBytes(path_, SaveData::kMaxFileBytes, &failure);
    if (!bytes) {
      switch (failure) {
        case eng::ReadFailure::Missing:
          return;  // a first start: the store starts empty
        case eng::ReadFailure::NotRegularFile:
          eng::logError("save: " + path_.string() +
                        " cannot be read: it is not a regular file; it is left alone and will not be "
                        "overwritten, saves stay in memory only");
          blocked_ = SaveFailure::NotRegularFile;
          return;
        case eng::ReadFailure::TooLarge: {
          std::error_code ec;
          return unreadable("it is " + std::to_string(fs::file_size(path_, ec)) + " bytes, more than the limit of " +
                            std::to_string(SaveData::kMaxFileBytes));
        }
        case eng::ReadFailure::Failed:
          return unreadable("it cannot be opened");
      }
    }
    const auto text = Crypt::DecryptB(*bytes, settings_.cipher());
    if (!text) return unreadable("its length " + std::to_string(bytes->size()) + " is not a multiple of 16");
    SaveDocument doc;
    std::string error;
    eng::RejectedMembers rejected;
    if (!eng::fromJsonText(*text, doc, &error, &rejected))
      return unreadable("it does not decrypt to a JSON object (" + error + ")");
    if (!doc.hasKeys || !doc.hasValues) return unreadable("it has no \"keys\" and \"values\" arrays");
    if (rejected.count > 0) return unreadable("its entry " + rejected.first + " is not a text");
    const std::size_t n = std::min(doc.keys.size(), doc.values.size());
    // The views point into the strings of doc.keys, so those strings may be moved out only after
    // this check has finished; that is why moving has a loop of its own.
    std::unordered_set<std::string_view> seen;
    seen.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      if (doc.keys[i].empty()) return unreadable("it holds an empty key");
      if (!seen.insert(doc.keys[i]).second) return unreadable("the key \"" + doc.keys[i] + "\" appears twice");
    }
    saveDictionary_.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      saveDictionary_.push_back({std::move(doc.keys[i]), std::move(doc.values[i]), true});
  }

  // With a copy made, saving stays possible, since the next save replaces only bytes that are also
  // kept elsewhere. Without one, blocked_ stops later saves.
  void unreadable(const std::string& reason) {
    eng::logError("save: " + path_.string() + " cannot be read: " + reason + "; starting with an empty store");
    if (const auto copy = eng::keepCorruptCopy(path_)) {
      eng::logMessage("save: the unreadable file is kept as " + copy->string());
    } else {
      eng::logError("save: no copy of " + path_.string() + " could be kept, so it will not be overwritten");
      blocked_ = SaveFailure::UnkeptFile;
    }
  }

  // Before a save replaces or drops a damaged text read from the file, the
  // whole file is copied aside; without a copy nothing is written.
  bool keepDamagedFile() {
    // If "a" and "b" are both damaged and only "a" was stored anew, fromFile("a") is false and one
    // copy is made. A damaged text nobody replaced needs none, because save writes it back
    // unchanged.
    const bool replaced =
        std::any_of(damaged_.begin(), damaged_.end(), [&](const std::string& key) { return !fromFile(key); });
    if (!replaced) return true;
    const auto copy = eng::keepCorruptCopy(path_);
    if (!copy)
      return fail(SaveFailure::DamageNotKept,
                  "no copy of " + path_.string() + " with its damaged records could be kept");
    eng::logMessage("save: the file with its damaged records is kept as " + copy->string());
    // The copy holds every damaged text the file had.
    damaged_.clear();
    return true;
  }

  // Call this only while blocked_ holds a value, as it is dereferenced unchecked. The default
  // branch serves UnkeptFile, the one other kind that is put into blocked_.
  std::string blockedReason() const {
    switch (*blocked_) {
      case SaveFailure::NoSettings:
        return "the store has no valid save settings";
      case SaveFailure::NotRegularFile:
        return path_.string() + " is not a regular file";
      default:
        return path_.string() + " could not be read and no copy of it could be kept";
    }
  }

  // Returns false whether or not it logs, so save and keepDamagedFile can return its result
  // directly.
  bool fail(SaveFailure kind, const std::string& reason) {
    auto& logged = loggedFailures_[static_cast<std::size_t>(kind)];
    if (!logged) eng::logError("save: not saved, " + reason);
    logged = true;
    return false;
  }

  SaveSettings settings_;
  fs::path path_;
  std::optional<SaveFailure> blocked_;  // why this store never writes
  std::vector<Entry> saveDictionary_;
  std::unordered_set<std::string> logged_;   // keys whose unreadable text was logged
  std::unordered_set<std::string> damaged_;  // keys of damaged texts that only the file holds
  std::array<bool, static_cast<std::size_t>(SaveFailure::Count)> loggedFailures_{};
};

// Hands out the holder, which may be empty, without building a store. saveOnQuit, filePath and
// reopen use it so that they do not open the file themselves.
std::unique_ptr<SaveDataBase>& savedatabase() {
  static std::unique_ptr<SaveDataBase> store;
  return store;
}

// Builds the store on demand, which reads the file and fixes path_. A data folder changed later
// takes effect only after reopen.
SaveDataBase& Savedatabase() {
  auto& store = savedatabase();
  if (!store) store = std::make_unique<SaveDataBase>();
  return *store;
}

// Callers run this before Savedatabase(), so a refused key does not even open the store.
void keyCheck(std::string_view key) {
  if (key.empty()) throw std::invalid_argument("invalid key!!");
}

// The text counts only when from_chars consumes all of it: "42" gives 42, while "42x", " 42" and,
// for an int, "4.5" give nothing. A number beyond the type's range sets res.ec and is refused too.
template <class Number>
std::optional<Number> parseNumber(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  if (res.ec != std::errc() || res.ptr != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) return std::nullopt;  // "nan" and "inf" read, but are no stored number
  }
  return value;
}

}  // namespace

std::optional<std::string> SaveData::storedText(std::string_view key) {
  keyCheck(key);
  const std::string* text = Savedatabase().find(key);
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

void SaveData::store(std::string_view key, std::string text) {
  keyCheck(key);
  Savedatabase().put(key, std::move(text));
}

void SaveData::noteUnreadable(std::string_view key, const std::string& reason, bool whole) {
  Savedatabase().noteUnreadable(key, whole
                                         ? "does not read (" + reason + "); using the default"
                                         : "does not read in full (" + reason + "); those fields keep their defaults");
}

bool SaveData::Save() { return Savedatabase().save(); }

bool SaveData::saveOnQuit() { return savedatabase() ? savedatabase()->save() : true; }

void SaveData::SetString(std::string_view key, std::string_view text) { store(key, std::string(text)); }

std::string SaveData::GetString(std::string_view key, std::string _default) {
  auto text = storedText(key);
  return text ? std::move(*text) : std::move(_default);
}

void SaveData::SetInt(std::string_view key, int value) { store(key, std::to_string(value)); }

int SaveData::GetInt(std::string_view key, int _default) {
  const auto text = storedText(key);
  // Both ways to the default meet here: the conditional covers a missing key, value_or a text that
  // is no int.
  return text ? parseNumber<int>(*text).value_or(_default) : _default;
}

void SaveData::SetFloat(std::string_view key, float value) { store(key, eng::shortestFloatText(value)); }

float SaveData::GetFloat(std::string_view key, float _default) {
  const auto text = storedText(key);
  return text ? parseNumber<float>(*text).value_or(_default) : _default;
}

// Empties memory only; the file keeps its entries until a later save succeeds, which then writes
// two empty arrays if nothing new was stored.
void SaveData::Clear() { Savedatabase().clear(); }

void SaveData::Remove(std::string_view key) {
  keyCheck(key);
  Savedatabase().remove(key);
}

bool SaveData::ContainsKey(std::string_view _key) {
  keyCheck(_key);
  return Savedatabase().find(_key) != nullptr;
}

std::vector<std::string> SaveData::Keys() { return Savedatabase().keys(); }

// An open store answers with the path it was built with. Otherwise the path is worked out from the
// settings without reading the save file, and it is empty when the settings are not valid.
fs::path SaveData::filePath() {
  if (const auto& store = savedatabase()) return store->path();
  const SaveSettings settings = loadSaveSettings();
  return settings.valid() ? eng::dataFolder() / settings.fileName() : fs::path();
}

void SaveData::reopen() { savedatabase().reset(); }

}  // namespace game
