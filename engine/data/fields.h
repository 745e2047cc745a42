#pragma once
// Field declarations: a record or behaviour lists its fields once, in order,
// and every reader and writer (scene loader, template cloner, save records,
// data tables) walks that one list.
//
//   struct Seat { int reserveNo = -1; std::vector<int> owners;
//                 void fields(FieldVisitor& v) { v("reserveNo", reserveNo); v("owners", owners); } };
//
// Supported field types: bool, int, int64, float, double, std::string,
// Vector2, Vector3, Quaternion, Color, ObjectRef (and Ref<C> of a component
// type, stored as its object), any type with a `fields(FieldVisitor&)` member
// (a nested record), and std::vector / std::array of any of these.
//
// Readers leave a field that the data lacks at its current value (the
// constructor default) and ignore data members the declaration does not name.
// Array elements are visited with an empty name. A reader resizes a
// std::vector to the stored length; a std::array keeps its size and reads as
// many elements as both have.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/handle.h"

namespace eng {

class SceneObject;
class Component;
using ObjectRef = Ref<SceneObject>;

class FieldVisitor;
template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& v) { t.fields(v); };

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  // True for visitors that write into the fields (loaders), false for those
  // that only read them (writers, hashers).
  virtual bool loading() const = 0;

  virtual void field(std::string_view name, bool& v) = 0;
  virtual void field(std::string_view name, int& v) = 0;
  virtual void field(std::string_view name, std::int64_t& v) = 0;
  virtual void field(std::string_view name, float& v) = 0;
  virtual void field(std::string_view name, double& v) = 0;
  virtual void field(std::string_view name, std::string& v) = 0;
  virtual void field(std::string_view name, Vector2& v) = 0;
  virtual void field(std::string_view name, Vector3& v) = 0;
  virtual void field(std::string_view name, Quaternion& v) = 0;
  virtual void field(std::string_view name, Color& v) = 0;
  virtual void field(std::string_view name, ObjectRef& v) = 0;

  // Arrays and nested records. begin* returns false when the data has no such
  // member (loading) and the matching end* must then not be called. On
  // loading, `size` receives the stored length; on writing it gives the length.
  virtual bool beginArray(std::string_view name, std::size_t& size) = 0;
  virtual void endArray() = 0;
  virtual bool beginRecord(std::string_view name) = 0;
  virtual void endRecord() = 0;

  template <class T>
  void operator()(std::string_view name, T& value) {
    field(name, value);
  }

  template <FieldRecord T>
  void field(std::string_view name, T& record) {
    if (beginRecord(name)) {
      record.fields(*this);
      endRecord();
    }
  }

  // A component reference is stored as the object that carries it.
  template <class C>
    requires std::is_base_of_v<Component, C>
  void field(std::string_view name, Ref<C>& ref);

  template <class T>
  void field(std::string_view name, std::vector<T>& items) {
    std::size_t size = items.size();
    if (!beginArray(name, size)) return;
    if (loading()) items.resize(size);
    for (std::size_t i = 0; i < size && i < items.size(); ++i) element(items[i]);
    endArray();
  }

  void field(std::string_view name, std::vector<bool>& items) {
    std::size_t size = items.size();
    if (!beginArray(name, size)) return;
    if (loading()) items.resize(size);
    for (std::size_t i = 0; i < size && i < items.size(); ++i) {
      bool b = items[i];
      field({}, b);
      items[i] = b;
    }
    endArray();
  }

  template <class T, std::size_t N>
  void field(std::string_view name, std::array<T, N>& items) {
    std::size_t size = N;
    if (!beginArray(name, size)) return;
    for (std::size_t i = 0; i < size && i < N; ++i) element(items[i]);
    endArray();
  }

 private:
  template <class T>
  void element(T& value) {
    field(std::string_view{}, value);
  }
};

}  // namespace eng

#include "engine/scene/object.h"

namespace eng {
template <class C>
  requires std::is_base_of_v<Component, C>
void FieldVisitor::field(std::string_view name, Ref<C>& ref) {
  C* current = ref.get();
  ObjectRef object = current ? &current->gameObject() : nullptr;
  field(name, object);
  if (loading()) ref = object ? object->template getComponent<C>() : nullptr;
}
}  // namespace eng
