#pragma once
// The screen: the rendering resolution in pixels, full-screen flag and
// orientation.
//
// Screen coordinates everywhere in the engine's rendering are pixels with
// (0, 0) at the lower-left corner of the screen, x right, y up.
//
// width()/height() read the current rendering resolution: the window's size
// as the window reports it (setWindowSize), or the last setResolution the
// game asked for, whichever came last. A headless engine starts at 1280 x 720.
// The window applies a request when resolutionRequests() has moved on.
// Sizes below 1 are refused with a log line.
#include <cstdint>

namespace eng {

enum class ScreenOrientation { LandscapeLeft, LandscapeRight };

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  int width() const { return width_; }
  int height() const { return height_; }
  bool fullScreen() const { return fullScreen_; }
  ScreenOrientation orientation() const { return orientation_; }

  // The game's request.
  void setResolution(int width, int height, bool fullScreen);
  void setOrientation(ScreenOrientation o) { orientation_ = o; }
  std::uint64_t resolutionRequests() const { return requests_; }

  // The window's report of its drawable size.
  void setWindowSize(int width, int height);

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  bool fullScreen_ = false;
  ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
  std::uint64_t requests_ = 0;
};

// The screen of the current engine's render service; a process-wide default
// screen when there is no engine or no render service.
Screen& currentScreen();

}  // namespace eng
