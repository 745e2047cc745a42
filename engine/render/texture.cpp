/*
 * Loads, creates and caches textures by name, and packs several into one. TextureLibrary::get
 * turns a name into a PNG path, hands the bytes to decodePicture and caches the result, failures
 * included. packTextures first plans with layout, which touches no pixels, and copies only once a
 * plan holds every source. The library is one process-wide map; its generation moves on when
 * create, release or reset changes it, not when get fills it.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// Rounds to nearest after clamping: 0.5 gives 127.5, stored as 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct Placement {
  int x, y, width, height;
};

// The shelf layout of the sources at `scale`; false when it does not fit.
bool layout(const Texture& target, const std::vector<const Texture*>& sources, int padding, float scale,
            std::vector<Placement>& out) {
  // Cleared on each try, since packTextures calls this again at smaller scales with the same
  // vector.
  out.clear();
  int x = 0, y = 0, rowHeight = 0;
  for (const Texture* source : sources) {
    if (!source || source->empty()) {
      // An empty placement keeps out in step with sources by index.
      out.push_back({0, 0, 0, 0});
      continue;
    }
    const int w = std::max(1, static_cast<int>(std::floor(static_cast<float>(source->width) * scale)));
    const int h = std::max(1, static_cast<int>(std::floor(static_cast<float>(source->height) * scale)));
    // No padding is needed at the right edge. With a 64 x 64 target, two 32 x 32 sources and
    // padding 2, the second would span 34 to 66, so it wraps to y = 34 and fails the height check;
    // at scale 0.95 both are 30 wide and end at 62.
    if (x > 0 && x + w > target.width) {
      x = 0;
      y += rowHeight + padding;
      rowHeight = 0;
    }
    if (x + w > target.width || y + h > target.height) return false;
    out.push_back({x, y, w, h});
    x += w + padding;
    rowHeight = std::max(rowHeight, h);
  }
  return true;
}

}  // namespace

Color Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color(0, 0, 0, 0);
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return Color(pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f);
}

// Leaves changed() to the caller, who can call it once after many pixels.
void Texture::setPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  pixels[at] = toByte(c.r);
  pixels[at + 1] = toByte(c.g);
  pixels[at + 2] = toByte(c.b);
  pixels[at + 3] = toByte(c.a);
}

TextureLibrary& TextureLibrary::instance() {
  static TextureLibrary library;
  return library;
}

bool decodePicture(const std::vector<std::uint8_t>& bytes, Texture& out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image return four channels whatever the file has; channels receives the
  // file's own count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable picture";
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  // The file holds the top row first; textures keep the bottom row first.
  for (int y = 0; y < h; ++y)
    std::copy_n(data + static_cast<std::size_t>(h - 1 - y) * row, row, out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
  stbi_image_free(data);
  // out may have been drawn before with other pixels, so its revision moves on.
  out.changed();
  return true;
}

TextureHandle TextureLibrary::get(std::string_view name) {
  if (name.empty()) return nullptr;
  const std::string key(name);
  // A hit may be null, meaning a name already known to be missing: no second read and no second
  // log line.
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  std::string resource = "textures/";
  resource += key;
  resource += ".png";
  const auto path = resourcePath(resource);
  const auto bytes = path ? readFileBytes(*path) : std::nullopt;
  auto texture = std::make_shared<Texture>();
  std::string error = "no such file";
  if (!bytes || !decodePicture(*bytes, *texture, &error)) {
    std::string line = "texture not found: ";
    line += key;
    line += " (";
    line += error;
    line += "; drawn in its plain colour)";
    logWarning(line);
    textures_[key] = nullptr;
    return nullptr;
  }
  texture->name = key;
  textures_[key] = texture;
  return texture;
}

TextureHandle TextureLibrary::create(std::string_view name, int width, int height) {
  auto texture = std::make_shared<Texture>();
  texture->name = std::string(name);
  texture->width = std::max(1, width);
  texture->height = std::max(1, height);
  texture->pixels.assign(static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4, 0);
  // Also overwrites a null left by a failed get; holders of a replaced texture keep the old one.
  textures_[texture->name] = texture;
  ++generation_;
  return texture;
}

void TextureLibrary::release(std::string_view name) {
  // A name that was not in the map leaves the generation alone.
  if (textures_.erase(std::string(name)) > 0) ++generation_;
}

void TextureLibrary::reset() {
  textures_.clear();
  ++generation_;
}

TextureHandle findTexture(std::string_view name) { return TextureLibrary::instance().get(name); }

std::vector<Rect> packTextures(Texture& target, const std::vector<const Texture*>& sources, int padding) {
  std::vector<Rect> rects(sources.size());
  if (target.empty()) return rects;
  padding = std::max(0, padding);
  std::vector<Placement> placed;
  // Shrinks by 5 percent per try until the layout fits or the scale is down to 1e-4.
  float scale = 1;
  while (!layout(target, sources, padding, scale, placed) && scale > 1e-4f) scale *= 0.95f;
  // A layout that gave up stops short of the full list, so the target stays untouched and every
  // rectangle empty.
  if (placed.size() != sources.size()) return rects;
  const float tw = static_cast<float>(target.width), th = static_cast<float>(target.height);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const Placement& p = placed[i];
    if (p.width == 0) continue;
    const Texture& source = *sources[i];
    const std::size_t rowBytes = static_cast<std::size_t>(target.width) * 4;
    for (int y = 0; y < p.height; ++y) {
      // Nearest source row, rounded down: 100 rows packed into 50 take row 20 for y = 10.
      const int sy = std::min(source.height - 1, y * source.height / p.height);
      for (int x = 0; x < p.width; ++x) {
        const int sx = std::min(source.width - 1, x * source.width / p.width);
        const auto from = source.pixels.begin() +
                          static_cast<std::ptrdiff_t>((static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.width) + static_cast<std::size_t>(sx)) * 4);
        const auto to = target.pixels.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(p.y + y) * rowBytes + static_cast<std::size_t>(p.x + x) * 4);
        std::copy_n(from, 4, to);
      }
    }
    rects[i] = Rect(static_cast<float>(p.x) / tw, static_cast<float>(p.y) / th, static_cast<float>(p.width) / tw,
                    static_cast<float>(p.height) / th);
  }
  target.changed();
  return rects;
}

}  // namespace eng
