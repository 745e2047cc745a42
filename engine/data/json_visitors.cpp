/*
 * Carries a record's fields between C++ values and JSON trees, one visitor for each direction. The
 * reader looks a visited field up in the innermost open container, converts it, and stores it only
 * when it fits. Opening an array or record pushes it with an index and a name, so the three stacks
 * grow and shrink together and also give the path of the first misfit. The writer keeps a stack of
 * pointers into its own tree and adds values under the top one. In both, a begin that returned
 * true needs its matching end.
 */
#include "engine/data/json_visitors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace eng {

// Inside an array the name is ignored and the call consumes the next element, so it must run just
// once per visited field. Past the last element, or for a name the object lacks, it returns null,
// which callers treat as absent, not as rejected.
template <class Json>
const Json* BasicJsonFieldReader<Json>::member(std::string_view name) {
  const Json* top = stack_.back();
  if (top->is_array()) {
    std::size_t& i = index_.back();
    return i < top->size() ? &(*top)[i++] : nullptr;
  }
  if (!top->is_object()) return nullptr;
  auto it = top->find(std::string(name));
  return it == top->end() ? nullptr : &*it;
}

// Must run after member() and before anything is pushed, because the path is built from the parent
// that is still on top. Later misfits only raise the count. For the fourth element of "list" the
// steps give "list" and then, with the index already at 4, "[3]".
template <class Json>
void BasicJsonFieldReader<Json>::reject(std::string_view name) {
  if (rejected_.count++ > 0) return;
  // The path to the member: names inside records, positions inside arrays.
  std::string& where = rejected_.first;
  auto step = [&](std::string_view stepName, const Json* parent, std::size_t nextIndex) {
    if (parent->is_array()) {
      where += '[';
      where += std::to_string(nextIndex - 1);
      where += ']';
    } else {
      if (!where.empty()) where += '.';
      where += stepName;
    }
  };
  // The root has a place in stack_ but none in index_ or names_. The container at k was therefore
  // opened under names_[k - 1], and its parent's position is index_[k - 2].
  for (std::size_t k = 1; k < stack_.size(); ++k) step(names_[k - 1], stack_[k - 1], k >= 2 ? index_[k - 2] : 0);
  step(name, stack_.back(), index_.empty() ? 0 : index_.back());
}

namespace {
// Whether an integer member fits; it is stored when it does.
template <class Json, class Int>
bool readInteger(const Json& j, Int& v) {
  if (j.is_number_integer()) {
    // Unsigned values are compared as unsigned first: 18446744073709551615 fetched as int64_t
    // would turn into -1 and seem to fit.
    if (j.is_number_unsigned()) {
      const auto u = j.template get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
      v = static_cast<Int>(u);
      return true;
    }
    const auto s = j.template get<std::int64_t>();
    if (s < std::numeric_limits<Int>::min() || s > std::numeric_limits<Int>::max()) return false;
    v = static_cast<Int>(s);
    return true;
  }
  if (!j.is_number_float()) return false;
  // Whole numbers written as 3.0 by other writers still read.
  const double d = j.template get<double>();
  if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(std::numeric_limits<Int>::min()) ||
      d > static_cast<double>(std::numeric_limits<Int>::max()))
    return false;
  v = static_cast<Int>(d);
  return true;
}

// A number that is a finite float; 1e39 or an overflowed 1e400 is none.
template <class Json>
bool readFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.template get<double>();
  // The range is checked while the value is still a double, since narrowing one that float cannot
  // hold is undefined.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

// Takes the first n elements and ignores extra ones, so [1, 2, 3] fills a Vector2 with 1 and 2.
// The elements go through a local buffer, which limits n to 4 and leaves `out` untouched when a
// later element fails.
template <class Json>
bool readFloats(const Json* j, float* out, std::size_t n) {
  if (!j->is_array() || j->size() < n) return false;
  float read[4];
  for (std::size_t i = 0; i < n; ++i)
    if (!readFloat((*j)[i], read[i])) return false;
  std::copy_n(read, n, out);
  return true;
}
}  // namespace

template <class Json>
template <class Read>
void BasicJsonFieldReader<Json>::readMember(std::string_view name, Read&& read) {
  if (const Json* j = member(name); j && !read(*j)) reject(name);
}

template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, bool& v) {
  // The trailing `true` reports a fit whatever was stored; without it, reading a JSON false would
  // count as a rejection.
  readMember(name, [&](const Json& j) { return j.is_boolean() && (v = j.template get<bool>(), true); });
}
template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, int& v) {
  readMember(name, [&](const Json& j) { return readInteger(j, v); });
}
template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, std::int64_t& v) {
  readMember(name, [&](const Json& j) { return readInteger(j, v); });
}
template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, float& v) {
  readMember(name, [&](const Json& j) { return readFloat(j, v); });
}
template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, double& v) {
  readMember(name, [&](const Json& j) {
    if (!j.is_number() || !std::isfinite(j.template get<double>())) return false;
    v = j.template get<double>();
    return true;
  });
}
template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, std::string& v) {
  readMember(name, [&](const Json& j) { return j.is_string() && (v = j.template get<std::string>(), true); });
}
template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, Vector2& v) {
  readMember(name, [&](const Json& j) {
    float f[2];
    if (!readFloats(&j, f, 2)) return false;
    v = {f[0], f[1]};
    return true;
  });
}
template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, Vector3& v) {
  readMember(name, [&](const Json& j) {
    float f[3];
    if (!readFloats(&j, f, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  });
}
template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, Quaternion& v) {
  readMember(name, [&](const Json& j) {
    float f[4];
    // An object form {"euler": [x, y, z]} is accepted beside the four-number form. An object
    // without that key falls through to readFloats, which refuses it for not being an array.
    if (j.is_object() && j.contains("euler")) {
      if (!readFloats(&j["euler"], f, 3)) return false;
      v = Quaternion::euler(Vector3{f[0], f[1], f[2]});
      return true;
    }
    if (!readFloats(&j, f, 4)) return false;
    v = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    return true;
  });
}
template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, Color& v) {
  readMember(name, [&](const Json& j) {
    if (j.is_string()) {
      // "#rrggbb" or "#rrggbbaa"
      const std::string s = j.template get<std::string>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
      auto hex = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
      try {
        // For "#ff8000" this gives 1, 128/255 (about 0.502), 0 and alpha 1. stoi throws on a pair
        // it cannot start to read, and as `v` is assigned only after the pairs are converted, it
        // then keeps its old colour.
        v = Color{hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return true;
      } catch (...) {
        return false;
      }
    }
    float f[4] = {0, 0, 0, 1};
    // Three numbers leave the preset alpha of 1 in place; other lengths must supply at least four.
    const std::size_t n = j.is_array() && j.size() == 3 ? 3 : 4;
    if (!readFloats(&j, f, n)) return false;
    v = Color{f[0], f[1], f[2], f[3]};
    return true;
  });
}
// Bypasses readMember: JSON null clears the reference, and other values go to the codec without
// being counted as rejected. With no read function the reference keeps its value.
template <class Json>
void BasicJsonFieldReader<Json>::field(std::string_view name, ObjectRef& v) {
  const Json* j = member(name);
  if (!j) return;
  if (j->is_null()) {
    v = nullptr;
    return;
  }
  // The codec takes a JsonValue, so this branch must not be compiled for the JsonLookup reader.
  if constexpr (std::is_same_v<Json, JsonValue>) {
    if (refs_ && refs_->read) v = refs_->read(*j);
  }
}

// On false nothing was pushed, so the caller must not call the matching end; close() would then
// pop the parent. The stack holds pointers into the source tree, which has to outlive the reader.
template <class Json>
bool BasicJsonFieldReader<Json>::open(std::string_view name, bool array) {
  const Json* j = member(name);
  if (!j) return false;
  if (array ? !j->is_array() : !j->is_object()) {
    reject(name);
    return false;
  }
  stack_.push_back(j);
  index_.push_back(0);
  names_.emplace_back(name);
  return true;
}
template <class Json>
void BasicJsonFieldReader<Json>::close() {
  stack_.pop_back();
  index_.pop_back();
  names_.pop_back();
}
template <class Json>
bool BasicJsonFieldReader<Json>::beginArray(std::string_view name, std::size_t& size) {
  if (!open(name, true)) return false;
  size = stack_.back()->size();
  return true;
}
template <class Json>
void BasicJsonFieldReader<Json>::endArray() {
  close();
}
template <class Json>
bool BasicJsonFieldReader<Json>::beginRecord(std::string_view name) {
  return open(name, false);
}
template <class Json>
void BasicJsonFieldReader<Json>::endRecord() {
  close();
}

// The member templates are defined only in this .cpp and the header declares these two
// instantiations extern, so users of the reader link against the code generated here.
template class BasicJsonFieldReader<JsonValue>;
template class BasicJsonFieldReader<JsonLookup>;

// Returns the stored value's address so that a begin call can push it. Adding to a container may
// move its earlier children, but a child's pointer is popped before its parent receives the next
// value. In an object, a repeated name overwrites the earlier value.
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
