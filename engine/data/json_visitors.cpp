#include "engine/data/json_visitors.h"

#include <cmath>
#include <limits>

namespace eng {

const JsonValue* JsonFieldReader::member(std::string_view name) {
  const JsonValue* top = stack_.back();
  if (top->is_array()) {
    std::size_t& i = index_.back();
    return i < top->size() ? &(*top)[i++] : nullptr;
  }
  if (!top->is_object()) return nullptr;
  auto it = top->find(std::string(name));
  return it == top->end() ? nullptr : &*it;
}

void JsonFieldReader::field(std::string_view name, bool& v) {
  if (const JsonValue* j = member(name); j && j->is_boolean()) v = j->get<bool>();
}

namespace {
template <class Int>
void readInteger(const JsonValue* j, Int& v) {
  if (!j) return;
  if (j->is_number_integer()) {
    if (j->is_number_unsigned()) {
      const auto u = j->get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) v = static_cast<Int>(u);
    } else {
      const auto s = j->get<std::int64_t>();
      if (s >= std::numeric_limits<Int>::min() && s <= std::numeric_limits<Int>::max()) v = static_cast<Int>(s);
    }
  } else if (j->is_number_float()) {
    // Whole numbers written as 3.0 by other writers still read.
    const double d = j->get<double>();
    if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        d <= static_cast<double>(std::numeric_limits<Int>::max()))
      v = static_cast<Int>(d);
  }
}

bool readFloats(const JsonValue* j, float* out, std::size_t n) {
  if (!j || !j->is_array() || j->size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!(*j)[i].is_number()) return false;
  for (std::size_t i = 0; i < n; ++i) out[i] = (*j)[i].get<float>();
  return true;
}
}  // namespace

void JsonFieldReader::field(std::string_view name, int& v) { readInteger(member(name), v); }
void JsonFieldReader::field(std::string_view name, std::int64_t& v) { readInteger(member(name), v); }

void JsonFieldReader::field(std::string_view name, float& v) {
  if (const JsonValue* j = member(name); j && j->is_number()) v = j->get<float>();
}
void JsonFieldReader::field(std::string_view name, double& v) {
  if (const JsonValue* j = member(name); j && j->is_number()) v = j->get<double>();
}
void JsonFieldReader::field(std::string_view name, std::string& v) {
  if (const JsonValue* j = member(name); j && j->is_string()) v = j->get<std::string>();
}
void JsonFieldReader::field(std::string_view name, Vector2& v) {
  float f[2];
  if (readFloats(member(name), f, 2)) v = {f[0], f[1]};
}
void JsonFieldReader::field(std::string_view name, Vector3& v) {
  float f[3];
  if (readFloats(member(name), f, 3)) v = {f[0], f[1], f[2]};
}
void JsonFieldReader::field(std::string_view name, Quaternion& v) {
  const JsonValue* j = member(name);
  float f[4];
  if (j && j->is_object() && j->contains("euler")) {
    if (readFloats(&(*j)["euler"], f, 3)) v = Quaternion::euler(Vector3{f[0], f[1], f[2]});
  } else if (readFloats(j, f, 4)) {
    v = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
  }
}
void JsonFieldReader::field(std::string_view name, Color& v) {
  const JsonValue* j = member(name);
  if (j && j->is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    const std::string s = j->get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      auto hex = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
      try {
        v = Color{hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
      } catch (...) {
      }
    }
    return;
  }
  float f[4] = {0, 0, 0, 1};
  if (j && j->is_array() && j->size() == 3) {
    if (readFloats(j, f, 3)) v = Color{f[0], f[1], f[2], 1};
  } else if (readFloats(j, f, 4)) {
    v = Color{f[0], f[1], f[2], f[3]};
  }
}
void JsonFieldReader::field(std::string_view name, ObjectRef& v) {
  const JsonValue* j = member(name);
  if (!j) return;
  if (j->is_null()) {
    v = nullptr;
    return;
  }
  if (refs_ && refs_->read) v = refs_->read(*j);
}

bool JsonFieldReader::beginArray(std::string_view name, std::size_t& size) {
  const JsonValue* j = member(name);
  if (!j || !j->is_array()) return false;
  size = j->size();
  stack_.push_back(j);
  index_.push_back(0);
  return true;
}
void JsonFieldReader::endArray() {
  stack_.pop_back();
  index_.pop_back();
}
bool JsonFieldReader::beginRecord(std::string_view name) {
  const JsonValue* j = member(name);
  if (!j || !j->is_object()) return false;
  stack_.push_back(j);
  index_.push_back(0);
  return true;
}
void JsonFieldReader::endRecord() {
  stack_.pop_back();
  index_.pop_back();
}

JsonValue* JsonFieldWriter::put(std::string_view name, JsonValue value) {
  JsonValue* top = stack_.back();
  if (top->is_array()) {
    top->push_back(std::move(value));
    return &top->back();
  }
  JsonValue& slot = (*top)[std::string(name)];
  slot = std::move(value);
  return &slot;
}
bool JsonFieldWriter::beginArray(std::string_view name, std::size_t&) {
  stack_.push_back(put(name, JsonValue::array()));
  return true;
}
bool JsonFieldWriter::beginRecord(std::string_view name) {
  stack_.push_back(put(name, JsonValue::object()));
  return true;
}

}  // namespace eng
