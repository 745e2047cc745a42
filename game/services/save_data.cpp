#include "game/services/save_data.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/files.h"
#include "game/services/crypt.h"
#include "game/services/save_settings.h"

namespace game {
namespace fs = std::filesystem;

namespace {

// The file's document: parallel arrays, entry i of values stored under entry i
// of keys.
struct SaveDocument {
  std::vector<std::string> keys;
  std::vector<std::string> values;
  void fields(eng::FieldVisitor& v) {
    v("keys", keys);
    v("values", values);
  }
};

// Whether a document text has both arrays at all: a JSON object without them
// is someone else's file, not an empty store.
struct SaveDocumentShape {
  bool hasKeys = false;
  bool hasValues = false;
  void fields(eng::FieldVisitor& v) {
    std::size_t size = 0;
    if (v.beginArray("keys", size)) {
      hasKeys = true;
      v.endArray();
    }
    if (v.beginArray("values", size)) {
      hasValues = true;
      v.endArray();
    }
  }
};

class SaveDataBase {
 public:
  SaveDataBase() : settings_(loadSaveSettings()) {
    if (!settings_.valid()) {
      eng::logError("save: no valid save settings in project.json; saves stay in memory only");
      return;
    }
    path_ = eng::dataFolder() / settings_.fileName();
    mayWrite_ = true;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    read();
  }

  const fs::path& path() const { return path_; }

  const std::string* find(std::string_view key) const {
    for (const auto& [k, v] : saveDictionary_)
      if (k == key) return &v;
    return nullptr;
  }
  void put(std::string_view key, std::string text) {
    for (auto& [k, v] : saveDictionary_) {
      if (k == key) {
        v = std::move(text);
        return;
      }
    }
    saveDictionary_.emplace_back(std::string(key), std::move(text));
  }
  void remove(std::string_view key) {
    std::erase_if(saveDictionary_, [&](const auto& entry) { return entry.first == key; });
  }
  void clear() { saveDictionary_.clear(); }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto& entry : saveDictionary_) out.push_back(entry.first);
    return out;
  }

  bool save() {
    if (!mayWrite_) {
      eng::logError(path_.empty()
                        ? "save: not saved, the store has no valid save settings"
                        : "save: not saved, " + path_.string() + " could not be read and no copy of it could be kept");
      return false;
    }
    SaveDocument doc;
    for (const auto& [k, v] : saveDictionary_) {
      doc.keys.push_back(k);
      doc.values.push_back(v);
    }
    const auto bytes = Crypt::EncryptB(eng::toJsonText(doc), settings_.cipher());
    if (!bytes) {
      eng::logError("save: not saved, the cipher failed");
      return false;
    }
    return eng::writeFileAtomic(path_, *bytes);
  }

 private:
  void read() {
    const auto bytes = eng::readFileBytes(path_);
    if (!bytes) return unreadable("it cannot be opened");
    const auto text = Crypt::DecryptB(*bytes, settings_.cipher());
    if (!text) return unreadable("its length " + std::to_string(bytes->size()) + " is not a multiple of 16");
    SaveDocument doc;
    std::string error;
    if (!eng::fromJsonText(*text, doc, &error))
      return unreadable("it does not decrypt to a JSON object (" + error + ")");
    SaveDocumentShape shape;
    eng::fromJsonText(*text, shape);
    if (!shape.hasKeys || !shape.hasValues) return unreadable("it has no \"keys\" and \"values\" arrays");
    const std::size_t n = std::min(doc.keys.size(), doc.values.size());
    for (std::size_t i = 0; i < n; ++i) {
      if (doc.keys[i].empty()) return unreadable("it holds an empty key");
      for (std::size_t j = 0; j < i; ++j)
        if (doc.keys[j] == doc.keys[i]) return unreadable("the key \"" + doc.keys[i] + "\" appears twice");
    }
    for (std::size_t i = 0; i < n; ++i) saveDictionary_.emplace_back(std::move(doc.keys[i]), std::move(doc.values[i]));
  }

  void unreadable(const std::string& reason) {
    eng::logError("save: " + path_.string() + " cannot be read: " + reason + "; starting with an empty store");
    if (const auto copy = eng::keepCorruptCopy(path_)) {
      eng::logMessage("save: the unreadable file is kept as " + copy->string());
    } else {
      eng::logError("save: no copy of " + path_.string() + " could be kept, so it will not be overwritten");
      mayWrite_ = false;
    }
  }

  SaveSettings settings_;
  fs::path path_;
  bool mayWrite_ = false;
  std::vector<std::pair<std::string, std::string>> saveDictionary_;
};

std::unique_ptr<SaveDataBase>& savedatabase() {
  static std::unique_ptr<SaveDataBase> store;
  return store;
}

SaveDataBase& Savedatabase() {
  auto& store = savedatabase();
  if (!store) store = std::make_unique<SaveDataBase>();
  return *store;
}

void keyCheck(std::string_view key) {
  if (key.empty()) throw std::invalid_argument("invalid key!!");
}

template <class Number>
std::optional<Number> parseNumber(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  if (res.ec != std::errc() || res.ptr != end) return std::nullopt;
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

void SaveData::logUnreadable(std::string_view key, const std::string& error) {
  eng::logWarning("save: the text stored under \"" + std::string(key) + "\" does not read (" + error +
                  "); using the default");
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
  return text ? parseNumber<int>(*text).value_or(_default) : _default;
}

void SaveData::SetFloat(std::string_view key, float value) { store(key, eng::shortestFloatText(value)); }

float SaveData::GetFloat(std::string_view key, float _default) {
  const auto text = storedText(key);
  return text ? parseNumber<float>(*text).value_or(_default) : _default;
}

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

fs::path SaveData::filePath() {
  if (const auto& store = savedatabase()) return store->path();
  const SaveSettings settings = loadSaveSettings();
  return settings.valid() ? eng::dataFolder() / settings.fileName() : fs::path();
}

void SaveData::reopen() { savedatabase().reset(); }

}  // namespace game
