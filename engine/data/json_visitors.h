#pragma once
// Engine-internal: field visitors over nlohmann JSON values. Only engine .cpp
// files include this header.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"
#include "engine/data/json_parse.h"
#include "engine/data/json_record.h"

namespace eng {

// Turns an object reference into JSON and back; the scene loader and the
// cloner supply their own path rules.
struct RefCodec {
  std::function<JsonValue(const ObjectRef&)> write;
  std::function<ObjectRef(const JsonValue&)> read;
};

// Reads fields from a JSON object of either kind. Object references are read
// through the codec, which only a JsonValue reader has.
template <class Json>
class BasicJsonFieldReader : public FieldVisitor {
 public:
  BasicJsonFieldReader(const Json& root, const RefCodec* refs) : refs_(refs) { stack_.push_back(&root); }
  bool loading() const override { return true; }
  void field(std::string_view name, bool& v) override;
  void field(std::string_view name, int& v) override;
  void field(std::string_view name, std::int64_t& v) override;
  void field(std::string_view name, float& v) override;
  void field(std::string_view name, double& v) override;
  void field(std::string_view name, std::string& v) override;
  void field(std::string_view name, Vector2& v) override;
  void field(std::string_view name, Vector3& v) override;
  void field(std::string_view name, Quaternion& v) override;
  void field(std::string_view name, Color& v) override;
  void field(std::string_view name, ObjectRef& v) override;
  bool beginArray(std::string_view name, std::size_t& size) override;
  void endArray() override;
  bool beginRecord(std::string_view name) override;
  void endRecord() override;
  using FieldVisitor::field;

  // Members that were there but did not fit their fields.
  const RejectedMembers& rejected() const { return rejected_; }

 private:
  const Json* member(std::string_view name);
  // Reads a member that is there through `read`, which returns whether it fit.
  template <class Read>
  void readMember(std::string_view name, Read&& read);
  void reject(std::string_view name);
  bool open(std::string_view name, bool array);
  void close();
  const RefCodec* refs_;
  std::vector<const Json*> stack_;
  std::vector<std::size_t> index_;  // element position inside each open array
  std::vector<std::string> names_;  // names of the open arrays and records
  RejectedMembers rejected_;
};

using JsonFieldReader = BasicJsonFieldReader<JsonValue>;
extern template class BasicJsonFieldReader<JsonValue>;
extern template class BasicJsonFieldReader<JsonLookup>;

// Writes fields into a JSON object (ordered as declared).
class JsonFieldWriter : public FieldVisitor {
 public:
  explicit JsonFieldWriter(const RefCodec* refs) : refs_(refs) { stack_.push_back(&root_); }
  bool loading() const override { return false; }
  void field(std::string_view name, bool& v) override { put(name, v); }
  void field(std::string_view name, int& v) override { put(name, v); }
  void field(std::string_view name, std::int64_t& v) override { put(name, v); }
  void field(std::string_view name, float& v) override { put(name, v); }
  void field(std::string_view name, double& v) override { put(name, v); }
  void field(std::string_view name, std::string& v) override { put(name, v); }
  void field(std::string_view name, Vector2& v) override { put(name, JsonValue::array({v.x, v.y})); }
  void field(std::string_view name, Vector3& v) override { put(name, JsonValue::array({v.x, v.y, v.z})); }
  void field(std::string_view name, Quaternion& v) override { put(name, JsonValue::array({v.x, v.y, v.z, v.w})); }
  void field(std::string_view name, Color& v) override { put(name, JsonValue::array({v.r, v.g, v.b, v.a})); }
  void field(std::string_view name, ObjectRef& v) override { put(name, refs_ && refs_->write ? refs_->write(v) : nullptr); }
  bool beginArray(std::string_view name, std::size_t& size) override;
  void endArray() override { stack_.pop_back(); }
  bool beginRecord(std::string_view name) override;
  void endRecord() override { stack_.pop_back(); }
  using FieldVisitor::field;

  JsonValue& result() { return root_; }

 private:
  JsonValue* put(std::string_view name, JsonValue value);
  const RefCodec* refs_;
  JsonValue root_ = JsonValue::object();
  std::vector<JsonValue*> stack_;
};

}  // namespace eng
