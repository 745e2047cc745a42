/*
 * Opens an SDL window with an OpenGL 3.3 core context, reads its back buffer and paces its frames.
 * Opening starts SDL video once per process, then creates the window, the context and the swap
 * interval in that order, and reports a failure through the error string. A frame ends with
 * finishFrame, which submits the GL work, followed by present, which swaps the buffers. A fence
 * kept from one present to the next stops the CPU from running far ahead of the GPU.
 */
#include "engine/window/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL.h>

#include "engine/core/log.h"

namespace eng {
namespace {
// Once per process (see the header comment); the error, if any, sticks.
const std::string& startVideo() {
  // A local static runs this once; an empty string means success, and after a failure later calls
  // return the same error without trying again.
  static const std::string error = [] {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("SDL video: ") + SDL_GetError();
    if (SDL_GL_LoadLibrary(nullptr) != 0) return std::string("OpenGL library: ") + SDL_GetError();
    return std::string();
  }();
  return error;
}
}  // namespace

bool displayAvailable() {
  auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as not set.
    return value && *value;
  };
  // A driver chosen by name is accepted as it is, even one without a screen, and SDL is not
  // started to check it.
  if (named("SDL_VIDEODRIVER")) return true;
  if (!named("DISPLAY") && !named("WAYLAND_DISPLAY")) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL can fall back to a driver that shows nothing, so a successful start alone does not prove
  // there is a screen.
  const bool screen = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
  // A display named but not there: none of SDL's video stays behind. A screen
  // keeps it up for the window, which starts it once more (startVideo).
  if (!screen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return screen;
}

// Red ends up in the top byte and alpha in the lowest: 255, 128, 0, 255 gives 0xFF8000FF.
// Positions outside the picture give 0.
std::uint32_t PixelImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return (std::uint32_t{rgba[i]} << 24) | (std::uint32_t{rgba[i + 1]} << 16) | (std::uint32_t{rgba[i + 2]} << 8) |
         rgba[i + 3];
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
  if (!startVideo().empty()) {
    error = startVideo();
    return nullptr;
  }
  // Owned from the start, so each early return below destroys whatever was made so far.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  w->fullscreen_ = options.fullscreen;
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (options.vsync) {
    // Tries adaptive vsync (-1) first, which swaps late frames at once, then plain vsync (1).
    if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) {
      logMessage(std::string("window: no vsync on this driver (") + SDL_GetError() + ")");
      SDL_GL_SetSwapInterval(0);
    }
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  logMessage(std::string("window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

SdlWindow::~SdlWindow() {
  // The fence belongs to the context and must be deleted before it; the context in turn goes
  // before its window. Any of them may be absent if opening failed.
  if (lastFrameDrawn_) glDeleteSync(static_cast<GLsync>(lastFrameDrawn_));
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  // On high-DPI displays the size in pixels is larger than the window size in points.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void SdlWindow::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logWarning(std::string("window: fullscreen switch failed: ") + SDL_GetError());
    return;
  }
  // Reached only after a successful switch, so the flag keeps matching the window.
  fullscreen_ = on;
}

PixelImage SdlWindow::readPixels() const {
  PixelImage image;
  image.width = drawableWidth();
  image.height = drawableHeight();
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> bottomUp(row * image.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The frame must be read before present, because a swap leaves the back buffer's contents
  // undefined.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  // GL delivers the bottom row first, so the rows are reversed: at height 720, output row 0 comes
  // from row 719.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(bottomUp.data() + (image.height - 1 - y) * row, row, image.rgba.data() + y * row);
  return image;
}

void SdlWindow::finishFrame() {
  glFlush();
  framePending_ = true;
}

void SdlWindow::present() {
  // Without a finished frame since the last swap there is nothing new to show, so repeated calls
  // do nothing.
  if (!framePending_) return;
  framePending_ = false;
  if (lastFrameDrawn_) {
    auto previous = static_cast<GLsync>(lastFrameDrawn_);
    // Waits until the GPU has completed the frame before this one, which keeps frames from queuing
    // up and adding input delay.
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(previous);
  }
  SDL_GL_SwapWindow(window_);
  // Marks the end of this frame's commands for the next present to wait on.
  lastFrameDrawn_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace eng
