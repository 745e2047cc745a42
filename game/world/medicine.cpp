/*
 * Looks up a bottle's shown name in a fixed bilingual table whose row order is the medicine
 * number; onStart copies the name, so a later language change does not reach a bottle already
 * started.
 */
#include "game/world/medicine.h"

#include <array>

#include "game/manager/main.h"

namespace game {

namespace {

struct MedicineNames {
  std::string english;
  std::string chinese;
};

const std::array<MedicineNames, 11>& names() {
  static const std::array<MedicineNames, 11> table = {{
      {"Poison", "毒药"},
      {"Survive liquid", "复苏药"},
      {"Sleeping liquid", "安眠药"},
      {"Zombie liquid", "僵尸药"},
      {"Diuretic", "利尿药"},
      {"AntiZombie liquid", "抗僵尸药"},
      {"Hungry", "空腹药"},
      {"HP Recovery", "HP恢复药"},
      {"Frozen", "冷冻药"},
      {"Petrified", "石化药"},
      {"Unknown liquid", "不明的药"},
  }};
  return table;
}

}  // namespace

const std::string& medicineName(int no, bool english) {
  const auto& table = names();
  const std::size_t unknown = table.size() - 1;
  // The last row, index 10, catches every number outside 0..9: 3 gives "Zombie liquid", while 10,
  // 42 and -1 all give "Unknown liquid".
  const MedicineNames& entry = table[no >= 0 && static_cast<std::size_t>(no) < unknown ? static_cast<std::size_t>(no) : unknown];
  return english ? entry.english : entry.chinese;
}

void Medicine::onStart() {
  name = medicineName(no, Main::English);
  empty = false;
}

}  // namespace game
