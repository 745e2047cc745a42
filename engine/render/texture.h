#pragma once
// Textures: pictures that materials name as their main texture.
//
// A Texture is `width` x `height` RGBA8 pixels, 4 bytes each, rows stored
// from the bottom row up, so that pixel (x, y) sits at uv ((x + 0.5) / width,
// (y + 0.5) / height) with uv (0, 0) the lower-left corner (as mesh uvs).
// Whoever changes `pixels` after the texture was first drawn calls changed(),
// so that the window uploads it again; nothing else tracks edits.
//
// Library: TextureLibrary::get(name) returns the one shared texture of that
// name: a runtime texture registered by create(), or assets/textures/<name>.png
// read on first use (any bit depth and channel count stb_image reads, turned
// into RGBA8). A missing or unreadable file gives none (nullptr), with one log
// line per name; later asks give none again without a line. create(name,
// width, height) makes a transparent black texture of that size (each side at
// least 1) under that name, replacing any texture of the name.
//
// Drawing: the window's lit shader multiplies the material colour by the main
// texture sampled at mesh uv x mainTextureScale + mainTextureOffset, with
// repeat wrapping and linear filtering; a material without a texture, or
// whose texture is missing, keeps its plain colour. Headless runs never read
// or upload textures for drawing; pixels stay on the CPU.
//
// Packing: packTextures copies `sources` into `target` left to right in rows
// from the bottom-left corner, `padding` pixels between neighbours (and
// between rows), and returns one rectangle per source in uv units (inside
// 0..1, y up), in source order. When they do not fit at full size, all are
// scaled down by one factor (nearest pixel) until they do; a null or empty
// source gets an empty rectangle at (0, 0). The target's pixels outside the
// rectangles are left as they were; it is marked changed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace eng {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, bottom row first

  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel (x, y) from the lower-left corner; transparent black outside.
  Color pixel(int x, int y) const;
  void setPixel(int x, int y, const Color& c);
  // Bumped by changed(): the window uploads a texture again when it differs.
  std::uint64_t revision() const { return revision_; }
  void changed() { ++revision_; }

 private:
  std::uint64_t revision_ = 1;
};

using TextureHandle = std::shared_ptr<Texture>;

class TextureLibrary {
 public:
  static TextureLibrary& instance();

  TextureHandle get(std::string_view name);
  TextureHandle create(std::string_view name, int width, int height);
  // Forgets the texture of that name (a runtime texture whose maker is gone);
  // holders keep theirs, and the next get() asks the assets folder again.
  void release(std::string_view name);
  // Forgets every texture and every "logged once" note (tests, asset reloads).
  void reset();
  // Changes whenever create() or reset() may have changed what a name gives.
  std::uint64_t generation() const { return generation_; }

 private:
  std::uint64_t generation_ = 1;
  std::unordered_map<std::string, TextureHandle> textures_;  // null: known missing
};

// Shorthand for TextureLibrary::instance().get(name).
TextureHandle findTexture(std::string_view name);

// Decodes a PNG (or any picture stb_image reads) into RGBA8, bottom row
// first; false with the reason in `error` when it cannot.
bool decodePicture(const std::vector<std::uint8_t>& bytes, Texture& out, std::string* error = nullptr);

std::vector<Rect> packTextures(Texture& target, const std::vector<const Texture*>& sources, int padding);

}  // namespace eng
