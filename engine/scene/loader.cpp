/*
 * Turns JSON into live objects and live objects back into JSON. loadSceneData and instantiateData
 * each run a Builder between beginLoading and endLoading: build creates objects and components and
 * queues their field data, fillFields then reads that data into the components, and awaken comes
 * last. captureTemplateShared goes the other way and writes a live tree in the same format, so a
 * copy is built along the same path as a file. The queue points into the parsed JSON, which must
 * therefore outlive the Builder's work.
 */
#include "engine/scene/loader.h"

#include <set>
#include <typeinfo>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_visitors.h"
#include "engine/scene/layers.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

namespace eng {

struct TemplateData {
  JsonValue root;  // one object
  std::string source;
};

TemplateLibrary::TemplateLibrary() = default;
TemplateLibrary::~TemplateLibrary() = default;

// The returned pointer stays good as long as the library does: entries are held by shared_ptr, and
// a key already in the cache is never replaced. Failures are cached as null too, so a file added
// later under the same path is not noticed.
const TemplateData* TemplateLibrary::get(std::string_view path) {
  const std::string key(path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  std::shared_ptr<TemplateData> data;
  const auto file = resourcePath("templates/" + key + ".json");
  if (auto text = file ? readFileText(*file) : std::nullopt) {
    JsonValue doc = parseJsonText<JsonValue>(*text);
    if (doc.is_discarded() || !doc.is_object())
      logWarning("template \"" + key + "\" is not a readable JSON object");
    else
      data = std::make_shared<TemplateData>(TemplateData{std::move(doc), key});
  }
  cache_[key] = data;  // a missing template is looked for once
  return data.get();
}

namespace {

void warnUnknownTypeOnce(const std::string& type) {
  static std::set<std::string> told;
  if (told.insert(type).second)
    logWarning("scene data: component type \"" + type + "\" is not registered; its data is kept");
}

// Field data waiting for fillFields. `fields` points into the parsed document or at a shared empty
// object, and `root` is the object that "." and "./" references start from.
struct PendingFields {
  Component* component;
  const JsonValue* fields;
  SceneObject* root;
};

// One load: a scene file or one instantiation, with its own "id" table.
class Builder {
 public:
  Builder(Scene& scene, std::string source) : scene_(scene), source_(std::move(source)) {}

  // Returns null only for an entry that is not an object or lies too deep. Both children and
  // nested templates add one to the depth, so a template that names itself gets null at depth 65,
  // and the call at depth 64 then creates a plain object instead.
  SceneObject* build(const JsonValue& data, Transform* parent, SceneObject* root, int depth) {
    if (!data.is_object()) {
      logWarning(source_ + ": an object entry is not a JSON object");
      return nullptr;
    }
    if (depth > 64) {
      logWarning(source_ + ": objects nested too deep (template loop?)");
      return nullptr;
    }
    SceneObject* obj = nullptr;
    // The template is built first and this entry's own keys are applied on top: name, tag, layer
    // and transform values replace the template's, while components and children are added to
    // those it brought.
    if (auto t = data.find("template"); t != data.end() && t->is_string()) {
      const TemplateData* inner = scene_.templates().get(t->get<std::string>());
      if (!inner) {
        logWarning(source_ + ": template not found: " + t->get<std::string>());
      } else {
        // The nested template's "." references name its own root.
        obj = build(inner->root, parent, nullptr, depth + 1);
      }
    }
    if (!obj) obj = scene_.createObject(data.value("name", std::string("GameObject")), parent);
    // The outermost object of a build becomes the root for everything below it.
    if (!root) root = obj;
    if (auto n = data.find("name"); n != data.end() && n->is_string()) obj->setName(n->get<std::string>());
    // Nested templates share this table with the data around them, so a repeated id names the
    // object that was entered last.
    if (auto id = data.find("id"); id != data.end() && id->is_string()) ids_[id->get<std::string>()] = obj;
    if (auto tag = data.find("tag"); tag != data.end() && tag->is_string()) obj->setTag(tag->get<std::string>());
    if (auto layer = data.find("layer"); layer != data.end()) {
      if (layer->is_number_integer()) {
        obj->setLayer(layer->get<int>());
      } else if (layer->is_string()) {
        const int l = layerFromName(layer->get<std::string>());
        if (l < 0)
          logWarning(source_ + ": unknown layer \"" + layer->get<std::string>() + "\" on " + obj->name());
        else
          obj->setLayer(l);
      }
    }
    readTransform(data, obj->transform());
    if (auto a = data.find("active"); a != data.end() && a->is_boolean()) obj->setActive(a->get<bool>());
    if (auto comps = data.find("components"); comps != data.end() && comps->is_array())
      for (const JsonValue& c : *comps) addComponent(*obj, c, root);
    if (auto kids = data.find("children"); kids != data.end() && kids->is_array())
      for (const JsonValue& k : *kids) build(k, &obj->transform(), root, depth + 1);
    return obj;
  }

  // Call once, after all build calls, since only then are ids_ and the object tree complete. Each
  // entry gets its own codec because relative references depend on that entry's root.
  void fillFields() {
    for (const PendingFields& p : pending_) {
      RefCodec codec;
      SceneObject* root = p.root;
      codec.read = [this, root](const JsonValue& j) { return resolve(j, root); };
      JsonFieldReader reader(*p.fields, &codec);
      p.component->fields(reader);
    }
  }

 private:
  void readTransform(const JsonValue& data, Transform& t) {
    // Succeeds only for an array of exactly n numbers. On failure `out` may be partly written, so
    // the callers use it only after true; a malformed value leaves the transform as it was.
    auto floats = [](const JsonValue& j, float* out, std::size_t n) {
      if (!j.is_array() || j.size() != n) return false;
      for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
      }
      return true;
    };
    float f[4];
    if (auto p = data.find("position"); p != data.end() && floats(*p, f, 3)) t.setLocalPosition({f[0], f[1], f[2]});
    // Three numbers are Euler degrees; the "quat" form need not have unit length, because
    // setLocalRotation normalizes it.
    if (auto r = data.find("rotation"); r != data.end()) {
      if (floats(*r, f, 3))
        t.setLocalRotation(Quaternion::euler(Vector3{f[0], f[1], f[2]}));
      else if (r->is_object() && r->contains("quat") && floats((*r)["quat"], f, 4))
        t.setLocalRotation(Quaternion{f[0], f[1], f[2], f[3]});
    }
    // A single number scales all axes alike: 2 gives (2, 2, 2).
    if (auto s = data.find("scale"); s != data.end()) {
      if (s->is_number())
        t.setLocalScale(Vector3{1, 1, 1} * s->get<float>());
      else if (floats(*s, f, 3))
        t.setLocalScale({f[0], f[1], f[2]});
    }
  }

  void addComponent(SceneObject& obj, const JsonValue& data, SceneObject* root) {
    if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
      logWarning(source_ + ": a component of " + obj.name() + " has no type");
      return;
    }
    const std::string type = data["type"].get<std::string>();
    // Static because pending_ keeps its address until fillFields. A component without "fields" is
    // still queued, so its fields() runs against an empty object.
    static const JsonValue emptyFields = JsonValue::object();
    const JsonValue* fields = &emptyFields;
    if (auto f = data.find("fields"); f != data.end() && f->is_object()) fields = &*f;
    std::unique_ptr<Component> c = ComponentRegistry::instance().create(type);
    if (!c) {
      // An unregistered type is held as its name and JSON text, which captureObject writes out
      // again, so the data survives copying. It is not queued for fillFields.
      warnUnknownTypeOnce(type);
      auto pendingComponent = std::make_unique<PendingComponent>();
      pendingComponent->pendingType = type;
      pendingComponent->pendingData = fields->dump();
      obj.addComponent(std::move(pendingComponent));
      return;
    }
    Component* raw = obj.addComponent(std::move(c));
    // After attaching: setEnabled needs the component's object.
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
      if (auto e = data.find("enabled"); e != data.end() && e->is_boolean()) b->setEnabled(e->get<bool>());
    }
    // Queued in build order, so a template's components are filled before those the instance adds
    // to the same object.
    pending_.push_back({raw, fields, root});
  }

  // Turns one reference into an object. Null, an empty string or an unknown shape reads as none
  // without a warning; a path or id that finds nothing warns.
  ObjectRef resolve(const JsonValue& j, SceneObject* root) {
    // The slot and generation pair that captureTemplateShared writes for a target outside the
    // copied tree. If that target has been deleted since, the generation no longer matches and the
    // reference reads as none.
    if (j.is_object() && j.contains("handle") && j["handle"].is_array() && j["handle"].size() == 2) {
      auto* h = detail::resolveHandle(j["handle"][0].get<std::uint32_t>(), j["handle"][1].get<std::uint32_t>());
      return dynamic_cast<SceneObject*>(h);
    }
    std::string path;
    if (j.is_string())
      path = j.get<std::string>();
    else if (j.is_object() && j.contains("ref") && j["ref"].is_string())
      path = j["ref"].get<std::string>();
    if (path.empty()) return nullptr;
    SceneObject* hit = nullptr;
    if (path[0] == '#') {
      auto it = ids_.find(path.substr(1));
      hit = it == ids_.end() ? nullptr : it->second;
    } else if (path == ".") {
      hit = root;
    } else if (path.rfind("./", 0) == 0) {
      // Transform::find returns its start for an empty path, so "./" alone names the root, just as
      // "." does.
      Transform* t = root ? root->transform().find(path.substr(2)) : nullptr;
      hit = t ? &t->gameObject() : nullptr;
    } else {
      hit = scene_.findAnyPath(path);
    }
    if (!hit) logWarning(source_ + ": unresolved reference \"" + path + "\"");
    return hit;
  }

  Scene& scene_;
  std::string source_;
  std::unordered_map<std::string, SceneObject*> ids_;
  std::vector<PendingFields> pending_;
};

std::string cloneName(std::string name) {
  return name + "(Clone)";
}

}  // namespace

// Position and rotation are world values that override the template's own placement; null keeps
// the template's local value under the new parent. Both are set before the fields are filled and
// before any first step, so component code sees the copy in its final place.
SceneObject* instantiateData(Scene& scene, const TemplateData& data, Transform* parent, const Vector3* position,
                             const Quaternion* rotation, bool renameClone) {
  scene.beginLoading();
  Builder builder(scene, data.source);
  SceneObject* root = builder.build(data.root, parent, nullptr, 0);
  if (root) {
    if (renameClone) root->setName(cloneName(root->name()));
    if (position) root->transform().setPosition(*position);
    if (rotation) root->transform().setRotation(*rotation);
    // The copy's activity follows its new parent.
    root->refreshActiveFromParent();
    builder.fillFields();
  }
  scene.endLoading();
  if (root) scene.awaken(*root);
  return root;
}

// Returns false before touching the scene when the document as a whole is unusable. A bad entry
// inside "objects" is only skipped with a warning, and the result is still true.
bool loadSceneData(Scene& scene, std::string_view jsonText, std::string_view sourceName) {
  JsonValue doc = parseJsonText<JsonValue>(jsonText);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    logError("scene " + std::string(sourceName) + " is not a readable scene file");
    return false;
  }
  scene.beginLoading();
  Builder builder(scene, std::string(sourceName));
  std::vector<SceneObject*> roots;
  for (const JsonValue& o : doc["objects"])
    if (SceneObject* r = builder.build(o, nullptr, nullptr, 0)) roots.push_back(r);
  for (SceneObject* r : roots) r->refreshActiveFromParent();
  builder.fillFields();
  scene.endLoading();
  // Every first step of the scene runs here, before any second step.
  std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
  // First steps run component code that may delete a later root, so the roots are held as Refs and
  // one that is gone is skipped.
  for (auto& r : refs)
    if (SceneObject* o = r.get()) scene.awaken(*o);
  return true;
}

// ---- capture (copying a live object) ----

namespace {
// Ids of the objects of a copied tree ("@0", "@1", ...): no data file uses "@".
std::string copyId(int n) {
  std::string id(1, '@');
  id += std::to_string(n);
  return id;
}

// Numbers the tree parent first: a root with children A and C, where A has a child B, gives root
// 0, A 1, B 2, C 3.
void collect(SceneObject& o, std::unordered_map<const SceneObject*, int>& ids) {
  ids.emplace(&o, static_cast<int>(ids.size()));
  for (Transform* c : o.transform().children()) collect(c->gameObject(), ids);
}

void warnUncopyableOnce(const std::type_info& type) {
  static std::set<std::string> told;
  if (told.insert(type.name()).second)
    logWarning(std::string("instantiate: a component of an unregistered type (") + type.name() +
               ") cannot be copied and is left out");
}

// Writes one object and, by recursion, its children in the format build reads. `ids` must come
// from collect on the same tree, because at() throws for an object without a number.
JsonValue captureObject(SceneObject& o, const std::unordered_map<const SceneObject*, int>& ids, const RefCodec& codec) {
  JsonValue j = JsonValue::object();
  j["name"] = o.name();
  j["id"] = copyId(ids.at(&o));
  j["tag"] = o.tag();
  j["layer"] = o.layer();
  j["active"] = o.activeSelf();
  const Transform& t = o.transform();
  j["position"] = {t.localPosition().x, t.localPosition().y, t.localPosition().z};
  const Quaternion& q = t.localRotation();
  // Written as a quaternion so that the copy's rotation does not pass through Euler angles.
  j["rotation"] = {{"quat", {q.x, q.y, q.z, q.w}}};
  j["scale"] = {t.localScale().x, t.localScale().y, t.localScale().z};
  JsonValue comps = JsonValue::array();
  for (const auto& c : o.components()) {
    if (c->destroyPending()) continue;
    if (auto* p = dynamic_cast<PendingComponent*>(c.get())) {
      // Text that no longer parses becomes an empty object, so the type name is still carried
      // over.
      JsonValue fields = parseJsonText<JsonValue>(p->pendingData);
      comps.push_back({{"type", p->pendingType}, {"fields", fields.is_discarded() ? JsonValue::object() : fields}});
      continue;
    }
    const auto* entry = ComponentRegistry::instance().find(typeid(*c));
    if (!entry) {
      warnUncopyableOnce(typeid(*c));
      continue;
    }
    // The same fields() that fills a component from data writes it out here; the writer and its
    // codec decide the direction.
    JsonFieldWriter w(&codec);
    c->fields(w);
    JsonValue cj = {{"type", entry->name}, {"fields", std::move(w.result())}};
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) cj["enabled"] = b->enabled();
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  JsonValue kids = JsonValue::array();
  for (Transform* c : t.children())
    if (!c->gameObject().destroyPending()) kids.push_back(captureObject(c->gameObject(), ids, codec));
  j["children"] = std::move(kids);
  return j;
}
}  // namespace

// The result holds ids and handles, no pointers into the original, so the original may change or
// be deleted before the copy is built.
std::shared_ptr<TemplateData> captureTemplateShared(SceneObject& original) {
  std::unordered_map<const SceneObject*, int> ids;
  collect(original, ids);
  RefCodec codec;
  // References inside the copied tree point at the copies; others keep their target.
  codec.write = [&ids](const ObjectRef& ref) -> JsonValue {
    SceneObject* target = ref.get();
    if (!target) return nullptr;
    if (auto it = ids.find(target); it != ids.end()) {
      std::string ref(1, '#');
      ref += copyId(it->second);
      return ref;
    }
    return {{"handle", {target->handleIndex(), target->handleGeneration()}}};
  };
  auto data = std::make_shared<TemplateData>();
  data->root = captureObject(original, ids, codec);
  data->source = "copy of " + original.name();
  return data;
}

}  // namespace eng
