#pragma once
// The desktop window: one SDL2 window with an OpenGL 3.3 core context.
//
// Sizes are in drawable pixels (what the GL framebuffer has), which equal
// window points except on high-density displays. Swapping uses adaptive vsync
// where the driver offers it, else plain vsync, else none (logged once).
//
// A frame is shown in two steps. finishFrame() hands the frame's commands to
// the driver, which goes on drawing them (software GL rasterises on its own
// threads) while the caller does other work; present() swaps it onto the
// screen and must come before the next frame draws anything into the
// framebuffer. Splitting them lets the wait for the picture and its copy to
// the display (Mesa's software GLX swap does both) overlap the next frame's
// update. present() lets at most one presented frame wait to be drawn: it
// first waits for the frame before, so that a driver without vsync (the
// offscreen one, software GL) cannot queue frames faster than it rasterises
// them, which would grow memory without bound and run the game clock ahead of
// the picture. present() without a finished frame does nothing. Pixels must
// be read with readPixels before present(): after the swap the back buffer's
// content is undefined.
//
// SDL's video subsystem and the GL library are started by the first open()
// and then stay up until the process ends: unloading Mesa's drivers leaks
// what they hold (and a sanitizer build reports it), and reloading them for
// every window costs time. Under SDL_VIDEODRIVER=offscreen the window is an
// off-screen surface with a real GL context, so tests and --screenshot runs
// need no display server.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace eng {

struct WindowOptions {
  std::string title = "campus";
  int width = 1280;  // window points
  int height = 720;
  bool fullscreen = false;  // desktop fullscreen
  bool vsync = true;
};

// Pixels read back from the framebuffer: RGBA, 8 bits a channel, the top row first.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // The pixel at (x, y) counted from the top-left corner; all zero outside.
  std::uint32_t at(int x, int y) const;
};

// Whether a window would show on a screen, decided from the environment
// first. A driver named in SDL_VIDEODRIVER counts as chosen: true, and opening
// the window reports what fails. With no driver named and neither DISPLAY nor
// WAYLAND_DISPLAY set (or all empty), false without starting SDL's video at
// all. Only when a display is named is it probed: false when SDL's video does
// not start, or starts on a driver without a screen (offscreen, dummy), and
// then it is shut down again, so that none of its handlers or threads stays
// behind; true leaves it up for the window.
bool displayAvailable();

class SdlWindow {
 public:
  // Opens the window and its context, or returns nullptr with `error` set.
  static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

  int drawableWidth() const;
  int drawableHeight() const;
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void toggleFullscreen() { setFullscreen(!fullscreen_); }

  PixelImage readPixels() const;
  void finishFrame();
  void present();

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  void* lastFrameDrawn_ = nullptr;  // GLsync of the last presented frame
  bool framePending_ = false;       // finished, not yet presented
  bool fullscreen_ = false;
};

}  // namespace eng
