#pragma once
// AdvertisingSystem: the host app's native advertisement, one call that any
// button or screen may make (no log line: it is called every frame by some).
#include "engine/scene/component.h"

namespace game {

class AdvertisingSystem : public eng::Behaviour {
 public:
  static void ADShowNative();
};

}  // namespace game
