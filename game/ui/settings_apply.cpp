// Setup-menu captions and their graphics settings, the outline shaders and
// snow on the materials. Until the setup menu is built they change nothing;
// the snow cover is only recorded.
#include "game/manager/main.h"

namespace game {

void Main::setButton() {}
void Main::setOutline() {}
void Main::setSnow(float amount) { snowAmount = amount; }

}  // namespace game
