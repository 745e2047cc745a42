/*
 * Does nothing: the counter call returns without sending a request.
 */
#include <string>

#include "game/manager/main.h"

namespace game {

void Main::webApiInc(const std::string&, int) {}

}  // namespace game
