#pragma once
// The screen: the resolution the 3D views are drawn at, the full-screen flag
// the game asked for, and the orientation.
//
// Screen coordinates everywhere in the engine's rendering are pixels of the
// render resolution with (0, 0) at the lower-left corner, x right, y up
// (Camera::pixelRect and the point conversions).
//
// width()/height() read the render resolution: the window's drawable size,
// or the last setResolution the game asked for, whichever came last. A
// headless engine starts at 1280 x 720 with no window.
//
// setResolution is a request of the game: the window draws the 3D views at
// that size into a picture of their own and stretches it over the whole
// window (gl_renderer.h). The window's size and its full-screen state stay
// the player's (resizing, F11); fullScreen() only records the request. The
// canvas is always painted at the window's own resolution. When the window's
// drawable size changes, the render resolution becomes the new size again.
// Sizes below 1 are refused with a log line.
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

  // The window's report of its drawable size; the same size again changes
  // nothing. 0 x 0 before the first report (headless: never).
  void setWindowSize(int width, int height);
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  bool fullScreen_ = false;
  ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
};

// The screen of the current engine's render service; a process-wide default
// screen when there is no engine or no render service.
Screen& currentScreen();

}  // namespace eng
