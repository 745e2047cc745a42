#pragma once
// PNG files of read-back frames (screenshots).
#include <filesystem>

#include "engine/window/sdl_window.h"

namespace eng {

// Writes the image as an 8-bit RGBA PNG, through a temporary file renamed over
// the target. Returns false, with a log line, when the image is empty or the
// file cannot be written.
bool writePng(const std::filesystem::path& path, const PixelImage& image);

}  // namespace eng
