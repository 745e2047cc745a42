#pragma once
// Materials: how a surface is drawn, shared by name.
//
// A material has a colour (linear RGBA), a main texture (a texture name, ""
// for none), a shader name, the main texture's offset and scale in uv units,
// and named float and colour properties ("_Snow"). Renderers hold materials
// by handle; a change to a shared material shows on every renderer that holds
// it. Renderer::ownMaterial gives one renderer a private copy instead.
// texture() is the main texture by name from the TextureLibrary (texture.h),
// looked up again only when the name or the library's textures change.
//
// Library: MaterialLibrary::get(name) returns the one shared material of that
// name, read on first use from assets/materials/<name>.json when that file
// exists, else a default material (white, shader "Lit", no texture) with one
// log line per name. A corrupt file also gives the default, with its reason.
//
// Shaders are names. The window draws these (gl_backend.h); any other name,
// kDefaultShader included, draws plain lit:
//   Shaders::kToonPlain                      lit, no outline
//   Shaders::kToonOutline, kToonHairOutline  lit, with a dark outline
//   Shaders::kDiffuse                        lit
//   Shaders::kSnow                           lit, upward faces whitened by the
//                                            float kSnowAmount (0..1)
//
// Material file: {"color": [r,g,b,a], "mainTexture": "...", "shader": "...",
//   "mainTextureOffset": [x,y], "mainTextureScale": [x,y],
//   "floats": [{"name": "_Snow", "value": 0.5}],
//   "colors": [{"name": "_SkyTop", "value": [r,g,b,a]}]}, every member optional.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/fields.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace eng {

struct NamedFloat {
  std::string name;
  float value = 0;
  void fields(FieldVisitor& v) {
    v("name", name);
    v("value", value);
  }
};

struct NamedColor {
  std::string name;
  Color value;
  void fields(FieldVisitor& v) {
    v("name", name);
    v("value", value);
  }
};

struct Shaders {
  static constexpr std::string_view kToonPlain = "Toon/Plain";
  static constexpr std::string_view kToonOutline = "Toon/Mobile";
  static constexpr std::string_view kToonHairOutline = "Toon/HairEyeDecalOutline";
  static constexpr std::string_view kDiffuse = "Mobile/Diffuse";
  static constexpr std::string_view kSnow = "Custom/Snow2";
  static constexpr std::string_view kSnowAmount = "_Snow";
};

class Material {
 public:
  static constexpr const char* kDefaultShader = "Lit";

  std::string name;
  Color color = Color::white();
  std::string mainTexture;
  std::string shader = kDefaultShader;
  Vector2 mainTextureOffset{0, 0};
  Vector2 mainTextureScale{1, 1};

  bool hasFloat(std::string_view property) const;
  float getFloat(std::string_view property, float fallback = 0) const;
  void setFloat(std::string_view property, float value);
  bool hasColor(std::string_view property) const;
  Color getColor(std::string_view property, const Color& fallback = Color::white()) const;
  void setColor(std::string_view property, const Color& value);
  const std::vector<NamedFloat>& floats() const { return floats_; }
  const std::vector<NamedColor>& colors() const { return colors_; }
  // The texture `mainTexture` names, or nullptr (none, or missing).
  const TextureHandle& texture() const;

  // The file layout (header comment); the name comes from the file name.
  void fields(FieldVisitor& v) {
    v("color", color);
    v("mainTexture", mainTexture);
    v("shader", shader);
    v("mainTextureOffset", mainTextureOffset);
    v("mainTextureScale", mainTextureScale);
    v("floats", floats_);
    v("colors", colors_);
  }

 private:
  std::vector<NamedFloat> floats_;
  std::vector<NamedColor> colors_;
  mutable std::string resolvedName_;
  mutable std::uint64_t resolvedGeneration_ = 0;
  mutable TextureHandle texture_;
};

using MaterialHandle = std::shared_ptr<Material>;

class MaterialLibrary {
 public:
  static MaterialLibrary& instance();

  // See the header comment. Never null for a non-empty name; nullptr for "".
  MaterialHandle get(std::string_view name);
  // Forgets every material and every "logged once" note (tests, asset
  // reloads). Renderers keep the materials they hold.
  void reset();

 private:
  std::unordered_map<std::string, MaterialHandle> materials_;
};

// Shorthand for MaterialLibrary::instance().get(name).
MaterialHandle findMaterial(std::string_view name);

}  // namespace eng
