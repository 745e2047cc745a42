#pragma once
// The window service: the desktop front end of an engine. It opens the SDL
// window, feeds its events into the Input and UI services, draws the render
// service's frames through its GL backend, paints the canvas over them and
// presents.
//
// Frame hooks:
//   draw        (the render service calls the backend; the renderer presents
//               the frame before just before it first draws into the
//               framebuffer, gl_renderer.h)
//   endFrame    clears the screen when no world frame came, paints the
//               canvas (and over it the full-screen message, when one is
//               set), reads the pixels back when a capture was asked for,
//               finishes the frame (sdl_window.h: the driver draws it while
//               the next frame updates, and it is presented just before the
//               next frame draws anything), and then pumps SDL's events: input devices
//               (sdl_input.h), typed text and the return and backspace keys to
//               the focused input field, the mouse wheel to the scroll view
//               under the mouse, F11 or Alt+Return toggling fullscreen,
//               resizes (the Input screen size and the render Screen follow
//               the drawable size), the close button (Engine::requestQuit).
// The game's Screen::setResolution never resizes the window: the render
// service's frames carry the resolution, and the renderer draws the 3D views
// at it and stretches them over the window (screen.h).
// Pumping at the end of the frame hands the next frame's input poll
// everything that happened up to its start, whatever the order of the
// services; events pushed before a frame are therefore seen by the frame
// after it. With vsync the wait for the screen falls in the next frame's
// draw phase, where the frame is presented.
//
// One window per process at a time (SDL's video subsystem and the GL context
// are process-wide).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/service.h"
#include "engine/window/sdl_window.h"

union SDL_Event;

namespace eng {

class Engine;
class GlRenderBackend;
class GlRenderer;
class GuiLayer;
class Input;
class SdlInput;

class WindowService : public EngineService {
 public:
  // Opens the window and its GL objects; nullptr with `error` set when there
  // is no video device or no OpenGL 3.3.
  static std::unique_ptr<WindowService> open(Engine& engine, const WindowOptions& options, std::string& error);
  ~WindowService() override;

  const char* serviceName() const override { return "window"; }
  void endFrame() override;
  void sceneLoaded(Scene& scene) override;

  // Reads the next presented frame back (capture()); with a path, also
  // writes it as a PNG.
  void captureNextFrame(std::filesystem::path pngPath = {});
  // The last frame read back (empty before the first capture).
  const PixelImage& capture() const { return capture_; }
  // False when the last PNG asked for could not be written.
  bool lastPngWritten() const { return pngWritten_; }

  // A text shown centred on black over the whole window, every frame until
  // it is set to empty (the host's desktop videos).
  void setFullScreenMessage(std::string text) { fullScreenMessage_ = std::move(text); }
  const std::string& fullScreenMessage() const { return fullScreenMessage_; }

  SdlWindow& window() { return *window_; }
  GlRenderer& renderer() { return *renderer_; }
  GuiLayer& gui() { return *gui_; }
  GlRenderBackend& backend() { return *backend_; }

 private:
  // Calls every behaviour's onPause once per change (minimised / restored).
  void setApplicationPaused(bool paused);
  friend WindowService* installWindow(Engine&, const WindowOptions&, std::string&);
  explicit WindowService(Engine& engine);
  void attachInput(Input& input);
  void pumpEvents();
  void updateSize();
  void handleTextEntry(const SDL_Event& event, bool& used);
  void scrollUnderMouse(float wheelX, float wheelY);

  Engine& engine_;
  std::unique_ptr<SdlWindow> window_;  // first in, last out: the GL context outlives the GL objects
  std::unique_ptr<GuiLayer> gui_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<GlRenderBackend> backend_;
  std::unique_ptr<SdlInput> input_;
  int framebufferWidth_ = 0, framebufferHeight_ = 0;
  bool textInputOn_ = false;
  bool cursorShown_ = true;  // what SDL was last told (Input::setCursorVisible)
  bool applicationPaused_ = false;
  bool captureRequested_ = false;
  std::filesystem::path capturePath_;
  PixelImage capture_;
  bool pngWritten_ = true;
  std::string fullScreenMessage_;
};

// Opens the window and wires the engine for it: adds the window service,
// then the Input service, the UI system and the render service when they are
// missing, and sets the render service's backend. Returns nullptr (nothing
// added) when the window cannot be opened. Call it while setting the engine
// up, before the first frame.
WindowService* installWindow(Engine& engine, const WindowOptions& options, std::string& error);

}  // namespace eng
