#pragma once
// Product configuration of the save file, read from assets/project.json:
// "company" and "product" name the file ("<company>.<product>.savedata.json"
// in the data folder); "saveKey" and "saveIV" are the cipher's 16-character
// key and initialisation vector. A file can only be read back with the values
// that wrote it, so they change only with a new product.
#include <string>

#include "engine/crypto/aes.h"
#include "engine/data/fields.h"

namespace game {

struct SaveCipher {
  eng::aes::Block key{};
  eng::aes::Block iv{};
};

struct SaveSettings {
  std::string company;
  std::string product;
  std::string saveKey;
  std::string saveIV;

  void fields(eng::FieldVisitor& v);

  // Names that form one plain file name, and a key and IV of 16 bytes each.
  // Logs what is wrong.
  bool valid() const;
  std::string fileName() const;
  SaveCipher cipher() const;  // only meaningful when valid()
};

// Reads the settings from project.json; missing members stay empty (and then
// fail valid()).
SaveSettings loadSaveSettings();

}  // namespace game
