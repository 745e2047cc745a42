#pragma once
// Records as JSON text.
//
// toJsonText writes one compact object (no whitespace) with the fields in
// declaration order: strings as JSON strings (bytes that are not UTF-8 become
// U+FFFD), bool as true/false, integers as JSON integers, float as the
// shortest decimal that reads back to the same float, arrays as JSON arrays,
// nested records as objects, vectors and colours as arrays of numbers, object
// references as null.
//
// fromJsonText accepts trailing whitespace and NUL characters after the
// object, leaves fields the text lacks at their current values and ignores
// members the record does not declare. A member that does not fit its field
// leaves the field unchanged and is counted in `rejected` (when given): a
// value of another type, a fraction into an int, an integer out of the
// field's range, a number that is not finite or (for float fields and the
// floats of vectors and colours) outside the float range. On a syntax error,
// or a text nested deeper than 256 arrays and objects, nothing is
// changed and false is returned with the reason. Reading takes time linear in
// the text, however many members an object has.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/data/fields.h"

namespace eng {

// Members a read could not use (see above).
struct RejectedMembers {
  std::size_t count = 0;
  std::string first;  // where the first one was: "name", "list[3]" or "outer.inner"
};

std::string writeFieldsJson(const std::function<void(FieldVisitor&)>& visit);
bool readFieldsJson(std::string_view text, const std::function<void(FieldVisitor&)>& visit,
                    std::string* error = nullptr, RejectedMembers* rejected = nullptr);

template <FieldRecord T>
std::string toJsonText(T& record) {
  return writeFieldsJson([&](FieldVisitor& v) { record.fields(v); });
}

template <FieldRecord T>
bool fromJsonText(std::string_view text, T& record, std::string* error = nullptr,
                  RejectedMembers* rejected = nullptr) {
  return readFieldsJson(text, [&](FieldVisitor& v) { record.fields(v); }, error, rejected);
}

// The float text used by the writer (also for numbers shown in logs).
std::string shortestFloatText(float value);

}  // namespace eng
