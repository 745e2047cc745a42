/*
 * Counts frames against the engine's real-time clock and periodically writes a formatted rate into
 * a canvas text. start must run before tick, since it binds the text and sets the first deadline.
 */
#include "game/testscenes/frame_rate_counter.h"

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"

namespace game::testscene {
namespace {

constexpr float kMaxWidth = 800;
constexpr float kFirstReading = 0.5f;  // seconds after the start
constexpr float kReadingInterval = 1;  // seconds

float realTime() { return static_cast<float>(eng::engineTime().realtimeSinceStartup); }

}  // namespace

void FrameRateCounter::start(eng::Scene& scene) {
  eng::SceneObject* text = scene.findAnyPath("/Canvas/FPS");
  fpsText = text ? text->getComponent<eng::Text>() : nullptr;
  if (!fpsText) eng::logWarning("frame-rate counter: no text at /Canvas/FPS; the readings are not shown");
  frameCount = 0;
  nextTime = realTime() + kFirstReading;
}

void FrameRateCounter::tick(std::string (*format)(float reading)) {
  frameCount += 1;
  const float now = realTime();
  if (now < nextTime) return;
  // For a reading after the first, nextTime is the previous reading plus 1, so the divisor is the
  // time since that reading: 66 frames read 0.1 s late give 66 / 1.1 = 60.
  const float reading = frameCount / (now - nextTime + 1);
  if (eng::Text* text = fpsText.get()) text->text = format(reading);
  frameCount = 0;
  nextTime = now + kReadingInterval;
}

Resolution cappedResolution(int width, int height) {
  // The factor never exceeds 1, so small screens are not enlarged; 1600 x 900 gives 0.5 and thus
  // 800 x 450.
  const float factor = std::min(1.0f, kMaxWidth / static_cast<float>(width));
  return {static_cast<int>(static_cast<float>(width) * factor), static_cast<int>(static_cast<float>(height) * factor)};
}

}  // namespace game::testscene
