/*
 * Keeps the window's last reported size apart from the render resolution, which both setters
 * write, so the later call wins.
 */
#include "engine/render/screen.h"

#include <string>

#include "engine/core/log.h"

namespace eng {

void Screen::setResolution(int width, int height, bool fullScreen) {
  if (width < 1 || height < 1) {
    logWarning("screen: refused resolution " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  width_ = width;
  height_ = height;
  fullScreen_ = fullScreen;
}

void Screen::setWindowSize(int width, int height) {
  if (width < 1 || height < 1) return;  // a minimised window keeps the last size
  // Without this test, a repeated report would overwrite a resolution set by the game.
  if (width == windowWidth_ && height == windowHeight_) return;
  windowWidth_ = width;
  windowHeight_ = height;
  width_ = width;
  height_ = height;
}

}  // namespace eng
