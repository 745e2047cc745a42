#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

int Character::getMyClassNo(int no2) const {
  // The six homeroom teachers follow the students in the roster, one per class.
  const int teacher = no2 - Main::TeacherStartNo;
  if (teacher >= 0 && teacher < Main::classMax) return teacher + 1;
  const int perClass = Main::classStudentMax;
  for (int c = 1; c < Main::classMax; ++c)
    if (no2 < c * perClass) return c;
  return Main::classMax;
}

}  // namespace game
