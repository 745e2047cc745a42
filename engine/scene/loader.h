#pragma once
// Engine-internal: scene and template data files.
//
// An object in data:
//   { "name": "Door", "id": "door3", "tag": "Untagged", "layer": 0 or "Ignore Raycast",
//     "active": true, "position": [x,y,z], "rotation": [ex,ey,ez] (Euler degrees) or
//     {"quat": [x,y,z,w]}, "scale": [x,y,z] or s,
//     "template": "hats/XmasHat",             (optional: start from a template's copy)
//     "components": [ {"type": "door", "enabled": true, "fields": {...}} ],
//     "children": [ ... ] }
// A scene file is { "name": "...", "objects": [ ... ] }; a template file under
// assets/templates/<path>.json is one object. Transforms are local to the parent.
//
// Object references in fields: "#id" (an object of the same file by its "id"),
// "/A/B" (a path from a scene root, inactive objects included), "." (the root
// of the template) or "./a/b" (a path below it). A reference that does not
// resolve logs a warning and reads as none.
//
// Loading creates every object and component first, then fills every field
// (so references may point forward), then runs the first steps.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng {

class Scene;
class SceneObject;
class Transform;
struct TemplateData;

// Parsed template files by resource path, read once each.
class TemplateLibrary {
 public:
  TemplateLibrary();
  ~TemplateLibrary();
  // nullptr (after one log line) when the file is missing or unreadable.
  const TemplateData* get(std::string_view path);
  const TemplateData* get(std::string_view path) const { return const_cast<TemplateLibrary*>(this)->get(path); }

 private:
  std::unordered_map<std::string, std::shared_ptr<TemplateData>> cache_;
};

SceneObject* instantiateData(Scene& scene, const TemplateData& data, Transform* parent, const Vector3* position,
                             const Quaternion* rotation, bool cloneName);
std::shared_ptr<TemplateData> captureTemplateShared(SceneObject& original);
bool loadSceneData(Scene& scene, std::string_view jsonText, std::string_view sourceName);

}  // namespace eng
