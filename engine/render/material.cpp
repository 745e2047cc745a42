/*
 * Looks up material properties, resolves texture names and loads shared materials on demand.
 * MaterialLibrary::get() checks its map first, then tries the file, and stores whatever results
 * under the name. Each material in turn remembers the texture it last resolved, so drawing
 * repeatedly does not query the texture library each time.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_record.h"

namespace eng {
namespace {

// Linear search returning the first match, so if a loaded list repeats a name, getters and setters
// both use the earliest entry.
template <class T>
auto findNamed(std::vector<T>& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [name](const T& e) { return e.name == name; });
}
template <class T>
auto findNamed(const std::vector<T>& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [name](const T& e) { return e.name == name; });
}

}  // namespace

bool Material::hasFloat(std::string_view property) const { return findNamed(floats_, property) != floats_.end(); }

float Material::getFloat(std::string_view property, float fallback) const {
  auto it = findNamed(floats_, property);
  return it == floats_.end() ? fallback : it->value;
}

void Material::setFloat(std::string_view property, float value) {
  if (auto it = findNamed(floats_, property); it != floats_.end())
    it->value = value;
  else
    floats_.push_back({std::string(property), value});
}

bool Material::hasColor(std::string_view property) const { return findNamed(colors_, property) != colors_.end(); }

Color Material::getColor(std::string_view property, const Color& fallback) const {
  auto it = findNamed(colors_, property);
  return it == colors_.end() ? fallback : it->value;
}

void Material::setColor(std::string_view property, const Color& value) {
  if (auto it = findNamed(colors_, property); it != colors_.end())
    it->value = value;
  else
    colors_.push_back({std::string(property), value});
}

MaterialLibrary& MaterialLibrary::instance() {
  static MaterialLibrary library;
  return library;
}

const TextureHandle& Material::texture() const {
  // A static empty handle, because the function returns a reference that must outlive the call.
  static const TextureHandle kNone;
  if (mainTexture.empty()) return kNone;
  const TextureLibrary& library = TextureLibrary::instance();
  // A changed name or library generation forces a new lookup. A null result is remembered too, so
  // a missing texture is not requested again until one of them changes.
  if (resolvedName_ != mainTexture || resolvedGeneration_ != library.generation()) {
    resolvedName_ = mainTexture;
    resolvedGeneration_ = library.generation();
    texture_ = TextureLibrary::instance().get(mainTexture);
  }
  return texture_;
}

MaterialHandle MaterialLibrary::get(std::string_view name) {
  if (name.empty()) return nullptr;
  const std::string key(name);
  if (auto it = materials_.find(key); it != materials_.end()) return it->second;
  auto material = std::make_shared<Material>();
  const std::string resource = "materials/" + key + ".json";
  const auto path = resourcePath(resource);
  const auto text = path ? readFileText(*path) : std::nullopt;
  if (!text) {
    logWarning("material not found: " + key + " (using the default material)");
  } else {
    // Parsed into a separate object, so a file that fails halfway leaves the default material
    // untouched.
    Material read;
    std::string error;
    if (fromJsonText(*text, read, &error))
      *material = std::move(read);
    else
      logWarning(resource + ": " + error + " (using the default material)");
  }
  // Must follow the move above, which overwrites the name along with everything else.
  material->name = key;
  // Failures are stored as well, which is why the warning appears once per name until reset().
  materials_[key] = material;
  return material;
}

// Handles already given out stay valid, but a later get() creates a different object, so changes
// to one no longer show on the other.
void MaterialLibrary::reset() { materials_.clear(); }

MaterialHandle findMaterial(std::string_view name) { return MaterialLibrary::instance().get(name); }

}  // namespace eng
