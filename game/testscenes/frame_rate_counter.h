#pragma once
// The frame-rate counter of the frame-rate and load tests, and the
// rendering-width cap of the frame-rate test.
//
// The counter writes its reading into the canvas text "/Canvas/FPS": the
// first 0.5 s after it starts, later ones about once a second, each the frames
// since the last reading over the real seconds since then (plus the time the
// reading came late).
#include <string>

#include "engine/scene/handle.h"

namespace eng {
class Scene;
class Text;
}  // namespace eng

namespace game::testscene {

struct FrameRateCounter {
  eng::Ref<eng::Text> fpsText;
  float frameCount = 0;  // frames since the last reading
  float nextTime = 0;    // real seconds since start at which the next reading is due

  // Binds "/Canvas/FPS" (a log line when it is missing) and schedules the
  // first reading.
  void start(eng::Scene& scene);
  // One frame; a due reading goes into the text as `format` writes it.
  void tick(std::string (*format)(float reading));
};

struct Resolution {
  int width = 0;
  int height = 0;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

// The screen scaled so that it is at most 800 pixels wide, in single
// precision and truncated (so 2960 wide comes to 799).
Resolution cappedResolution(int width, int height);

}  // namespace game::testscene
