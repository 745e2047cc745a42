#include "game/manager/main.h"
#include "game/services/save_data.h"

namespace game {

void Main::missionSave() {
  SaveData::SetClass("mis1", mis1);
  SaveData::Save();
}

}  // namespace game
