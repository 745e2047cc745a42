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
// members the record does not declare. A number that does not fit the field
// (a fraction into an int, out of range) leaves the field unchanged. On a
// syntax error nothing is changed and false is returned with the reason.
#include <functional>
#include <string>
#include <string_view>

#include "engine/data/fields.h"

namespace eng {

std::string writeFieldsJson(const std::function<void(FieldVisitor&)>& visit);
bool readFieldsJson(std::string_view text, const std::function<void(FieldVisitor&)>& visit,
                    std::string* error = nullptr);

template <FieldRecord T>
std::string toJsonText(T& record) {
  return writeFieldsJson([&](FieldVisitor& v) { record.fields(v); });
}

template <FieldRecord T>
bool fromJsonText(std::string_view text, T& record, std::string* error = nullptr) {
  return readFieldsJson(text, [&](FieldVisitor& v) { record.fields(v); }, error);
}

// The float text used by the writer (also for numbers shown in logs).
std::string shortestFloatText(float value);

}  // namespace eng
