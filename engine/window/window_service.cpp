/*
 * Turns the engine's frames into window pictures and SDL's events into engine input. open() builds
 * the GL objects in dependency order, and installWindow() then adds the services they work with.
 * From there endFrame() drives everything: it completes whatever the backend drew, passes the
 * picture to the driver and drains SDL's queue. The framebuffer size cached by updateSize() is
 * shared by painting, scrolling and the input mapping, so any change of window size has to pass
 * through that method.
 */
#include "engine/window/window_service.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_characters.h"
#include "engine/ui/ui_system.h"
#include "engine/window/canvas_painter.h"
#include "engine/window/gl_backend.h"
#include "engine/window/gl_renderer.h"
#include "engine/window/gui_layer.h"
#include "engine/window/png_writer.h"
#include "engine/window/sdl_input.h"

namespace eng {
namespace {
// Counted in window points: scrollUnderMouse() multiplies it by the pixel scale, so one notch
// moves 80 drawable pixels at scale 2.
constexpr float kWheelStepPixels = 40;  // scroll per wheel notch
}  // namespace

WindowService::WindowService(Engine& engine) : engine_(engine) {}

std::unique_ptr<WindowService> WindowService::open(Engine& engine, const WindowOptions& options,
                                                   std::string& error) {
  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<WindowService> service(new WindowService(engine));
  service->window_ = SdlWindow::open(options, error);
  if (!service->window_) return nullptr;
  service->gui_ = std::make_unique<GuiLayer>();
  service->renderer_ = std::make_unique<GlRenderer>();
  // Returning early destroys the half-built service; its destructor copes because resetting an
  // empty pointer does nothing.
  if (!service->renderer_->ready()) {
    error = "the window's shaders do not build on this OpenGL";
    return nullptr;
  }
  service->backend_ = std::make_unique<GlRenderBackend>(*service->renderer_, *service->gui_);
  SdlWindow* window = service->window_.get();
  // The hook holds a plain pointer, valid because the destructor resets the renderer while window_
  // is still alive.
  service->renderer_->setBeforeDrawing([window] { window->present(); });
  service->updateSize();
  return service;
}

WindowService::~WindowService() {
  if (textInputOn_) SDL_StopTextInput();
  // The pads and GL objects go before the window and its context.
  input_.reset();
  backend_.reset();
  renderer_.reset();
  gui_.reset();
}

// Needs backend_, so open() calls it only once that exists. The other receivers are optional and
// skipped while absent, which is why attachInput() and installWindow() call it again after adding
// one. Sizes are floored at 1, so no receiver gets a zero dimension.
void WindowService::updateSize() {
  framebufferWidth_ = std::max(1, window_->drawableWidth());
  framebufferHeight_ = std::max(1, window_->drawableHeight());
  backend_->setFramebufferSize(framebufferWidth_, framebufferHeight_);
  int pointsWide = 0, pointsHigh = 0;
  SDL_GetWindowSize(window_->sdlWindow(), &pointsWide, &pointsHigh);
  // A window 1280 points wide with 2560 drawable pixels gives 2; a width of zero falls back to 1
  // instead of dividing by it.
  const float pixelsPerPoint = pointsWide > 0 ? static_cast<float>(framebufferWidth_) / pointsWide : 1.0f;
  if (input_) input_->setScreen(framebufferWidth_, framebufferHeight_, pixelsPerPoint);
  if (Input* in = engine_.service<Input>()) in->setScreenSize(framebufferWidth_, framebufferHeight_);
  if (RenderSystem* render = engine_.service<RenderSystem>())
    render->screen().setWindowSize(framebufferWidth_, framebufferHeight_);
}

void WindowService::attachInput(Input& in) {
  input_ = std::make_unique<SdlInput>(in);
  updateSize();
}

// Sets `used` only for typed text, which pumpEvents() then keeps from the input devices. Backspace
// and return leave it false, so those key events reach the devices too.
void WindowService::handleTextEntry(const SDL_Event& e, bool& used) {
  UiSystem* ui = engine_.service<UiSystem>();
  if (!ui || !ui->focusedField()) return;
  if (e.type == SDL_TEXTINPUT) {
    ui->typeText(e.text.text);
    used = true;
  } else if (e.type == SDL_KEYDOWN) {
    const SDL_Keycode key = e.key.keysym.sym;
    // Key repeats count here, so holding backspace keeps deleting, while a held return submits
    // once.
    if (key == SDLK_BACKSPACE) ui->typeText("\b");
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !e.key.repeat) ui->submit();
  }
}

void WindowService::scrollUnderMouse(float wheelX, float wheelY) {
  UiSystem* ui = engine_.service<UiSystem>();
  Input* in = engine_.service<Input>();
  if (!ui || !in) return;
  int pointsWide = 0, pointsHigh = 0;
  SDL_GetWindowSize(window_->sdlWindow(), &pointsWide, &pointsHigh);
  const float pixelsPerPoint = pointsWide > 0 ? static_cast<float>(framebufferWidth_) / pointsWide : 1.0f;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  // SDL counts y down from the top in points, the UI up from the bottom in pixels: at scale 2 in a
  // framebuffer 1440 high, mouse y 100 becomes 1440 - 200 = 1240.
  const Vector2 at{x * pixelsPerPoint, framebufferHeight_ - y * pixelsPerPoint};
  // Hits without a ScrollRect above them are passed over; the first one that has it takes the
  // whole wheel movement.
  for (Graphic* g : ui->raycastAll(at)) {
    if (auto* view = g->gameObject().getComponentInParent<ScrollRect>()) {
      // Wheel up shows what is above: the content moves down.
      view->scrollBy(Vector2(wheelX, -wheelY) * (kWheelStepPixels * pixelsPerPoint));
      return;
    }
  }
}

void WindowService::setApplicationPaused(bool paused) {
  // Repeated window events stop here, so the scene hears of changes only.
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  engine_.scene().broadcastPause(paused);
}

void WindowService::pumpEvents() {
  // A service that installWindow() did not set up attaches its input here, at the first pump that
  // finds an Input service. Until then nothing is polled.
  if (!input_) {
    Input* in = engine_.service<Input>();
    if (!in) return;
    attachInput(*in);
  }
  input_->beginEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    bool used = false;
    handleTextEntry(e, used);
    switch (e.type) {
      case SDL_QUIT:
        engine_.requestQuit();
        break;
      case SDL_WINDOWEVENT:
        // One resize can send both events; the second call just sets the same sizes again.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) updateSize();
        // A minimised window is the desktop's "application in the background".
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setApplicationPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) setApplicationPaused(false);
        break;
      case SDL_KEYDOWN:
        // Ignoring repeats keeps a held key from flipping the mode back and forth.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                              (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
          window_->toggleFullscreen();
          updateSize();
        }
        break;
      case SDL_MOUSEWHEEL:
        scrollUnderMouse(e.wheel.preciseX, e.wheel.preciseY);
        break;
      default:
        break;
    }
    if (!used) input_->handle(e);
  }
  input_->endEvents();

  UiSystem* ui = engine_.service<UiSystem>();
  // Read after the queue is drained, since a submit or a click among the events may have moved the
  // focus. SDL is told only when the answer changes.
  const bool wantText = ui && ui->focusedField();
  if (wantText != textInputOn_) {
    if (wantText)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    textInputOn_ = wantText;
  }

  const Input* in = engine_.service<Input>();
  const bool showCursor = !in || in->cursorVisible();
  if (showCursor != cursorShown_) {
    SDL_ShowCursor(showCursor ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = showCursor;
  }
}

void WindowService::endFrame() {
  if (!backend_->takeFrameDrawn()) {
    // No render service, or it drew nothing: show the sky of a fresh scene.
    const RenderSettings defaults;
    renderer_->beginFrame(framebufferWidth_, framebufferHeight_, defaults.skyBottomColor);
    renderer_->startDrawing();
  }
  // Unscaled time keeps the GUI layer's clock independent of the game's time scale.
  gui_->beginFrame(framebufferWidth_, framebufferHeight_, engine_.time().unscaledDeltaTime);
  if (UiSystem* ui = engine_.service<UiSystem>()) {
    const Input* in = engine_.service<Input>();
    paintCanvas(*ui, *gui_, framebufferWidth_, framebufferHeight_, in ? in->screenWidth() : framebufferWidth_,
                in ? in->screenHeight() : framebufferHeight_);
  }
  if (!fullScreenMessage_.empty()) paintFullScreenMessage(*gui_, framebufferWidth_, framebufferHeight_, fullScreenMessage_);
  gui_->render();
  if (captureRequested_) {
    // Cleared first, so one request yields one capture. Without a path pngWritten_ keeps the
    // result of the last PNG.
    captureRequested_ = false;
    capture_ = window_->readPixels();
    if (!capturePath_.empty()) pngWritten_ = writePng(capturePath_, capture_);
  }
  window_->finishFrame();
  pumpEvents();
}

void WindowService::sceneLoaded(Scene& scene) { gui_->requireCharacters(collectUiCharacters(scene)); }

// A second call before the frame ends replaces the path, so only the later file is written.
void WindowService::captureNextFrame(std::filesystem::path pngPath) {
  captureRequested_ = true;
  capturePath_ = std::move(pngPath);
}

WindowService* installWindow(Engine& engine, const WindowOptions& options, std::string& error) {
  std::unique_ptr<WindowService> opened = WindowService::open(engine, options, error);
  if (!opened) return nullptr;
  // The engine owns the service from here on; the plain pointer is for the remaining setup and the
  // caller.
  WindowService* window = engine.addService(std::move(opened));
  // The pads open now, so that controllers attached before the first frame are seen.
  window->attachInput(input(engine));
  installUi(engine);
  RenderSystem* render = engine.service<RenderSystem>();
  if (!render) render = engine.addService(std::make_unique<RenderSystem>(engine));
  render->setBackend(&window->backend());
  // The render service may have been added just above, after attachInput() had passed the size
  // round, so its screen gets it now.
  window->updateSize();
  return window;
}

}  // namespace eng
