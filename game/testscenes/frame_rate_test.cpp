/*
 * Applies the width cap once at the start and then hands each frame to the shared counter, which
 * calls readingText only when a reading is due.
 */
#include "game/testscenes/frame_rate_test.h"

#include "engine/core/format.h"
#include "engine/render/screen.h"
#include "engine/scene/object.h"

namespace game::testscene {

void test0::onStart() {
  eng::Screen& screen = eng::currentScreen();
  const Resolution capped = cappedResolution(screen.width(), screen.height());
  screen.setResolution(capped.width, capped.height, true);
  counter_.start(gameObject().scene());
}

void test0::onFrame() { counter_.tick(&readingText); }

std::string test0::readingText(float reading) {
  std::string text = eng::formatFixed(reading, 1);
  text += " fps ";
  return text;
}

}  // namespace game::testscene
