/*
 * Encodes a read-back frame as a PNG in memory and hands the finished bytes to writeFileAtomic, so
 * a failed encoding leaves the target file untouched.
 */
#include "engine/window/png_writer.h"

#include <stb_image_write.h>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace eng {
namespace {
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool writePng(const std::filesystem::path& path, const PixelImage& image) {
  // The encoder trusts the dimensions, so the buffer must match them exactly: a 2x2 image needs 2
  // * 2 * 4 = 16 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    logError("screenshot: no image to write to " + path.string());
    return false;
  }
  Bytes png;
  // The last argument is the row stride in bytes.
  if (!stbi_write_png_to_func(appendBytes, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    logError("screenshot: PNG encoding failed for " + path.string());
    return false;
  }
  if (!writeFileAtomic(path, png)) return false;
  logMessage("screenshot: wrote " + path.string() + " (" + std::to_string(image.width) + "x" +
             std::to_string(image.height) + ")");
  return true;
}

}  // namespace eng
