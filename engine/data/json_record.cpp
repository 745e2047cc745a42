/*
 * Converts a field list to compact JSON text and back. For writing, the visit callback drives a
 * CompactWriter, which appends values to one string as they are visited and tracks nesting on two
 * parallel stacks with one entry per open object or array. For reading, the text is parsed first
 * and the callback then drives a reader over the result, so it runs only when the text is a JSON
 * object.
 */
#include "engine/data/json_record.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/data/json_visitors.h"

namespace eng {

std::string shortestFloatText(float value) {
  if (!std::isfinite(value)) return "0";  // JSON has no NaN or infinity
  char buf[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same float: 0.1f
  // is "0.1", where its double value would print as 0.10000000149011612.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

namespace {
// Writes the record text directly, so that floats keep their shortest float
// form (a JSON library would widen them to double first).
class CompactWriter : public FieldVisitor {
 public:
  bool loading() const override { return false; }
  void field(std::string_view name, bool& v) override { raw(name, v ? "true" : "false"); }
  void field(std::string_view name, int& v) override { raw(name, std::to_string(v)); }
  void field(std::string_view name, std::int64_t& v) override { raw(name, std::to_string(v)); }
  void field(std::string_view name, float& v) override { raw(name, shortestFloatText(v)); }
  void field(std::string_view name, double& v) override {
    if (!std::isfinite(v)) return raw(name, "0");
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    raw(name, std::string(buf, res.ptr));
  }
  // Invalid UTF-8 (a damaged name) is written as U+FFFD instead of throwing.
  void field(std::string_view name, std::string& v) override {
    raw(name, JsonValue(v).dump(-1, ' ', false, JsonValue::error_handler_t::replace));
  }
  void field(std::string_view name, Vector2& v) override { floats(name, {v.x, v.y}); }
  void field(std::string_view name, Vector3& v) override { floats(name, {v.x, v.y, v.z}); }
  void field(std::string_view name, Quaternion& v) override { floats(name, {v.x, v.y, v.z, v.w}); }
  void field(std::string_view name, Color& v) override { floats(name, {v.r, v.g, v.b, v.a}); }
  // The target of a reference is not stored, whether it is set or not.
  void field(std::string_view name, ObjectRef&) override { raw(name, "null"); }
  // The size is left alone, so the caller's loop visits all the elements it holds.
  bool beginArray(std::string_view name, std::size_t&) override {
    open(name, '[');
    return true;
  }
  void endArray() override { close(']'); }
  bool beginRecord(std::string_view name) override {
    open(name, '{');
    return true;
  }
  void endRecord() override { close('}'); }
  using FieldVisitor::field;

  // Closes the brace that out_ starts with and moves the text out, so it is called once, after the
  // last field.
  std::string finish() {
    out_ += '}';
    return std::move(out_);
  }

 private:
  // Runs before a value is written: a comma unless it is the first at this level, then the name
  // unless the level is an array. Fields a = 1 and b = {2, 3} give {"a":1,"b":[2,3]}.
  void separator(std::string_view name) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    if (!inArray_.back()) {
      out_ += JsonValue(std::string(name)).dump();
      out_ += ':';
    }
  }
  void raw(std::string_view name, const std::string& text) {
    separator(name);
    out_ += text;
  }
  void floats(std::string_view name, std::initializer_list<float> values) {
    separator(name);
    out_ += '[';
    bool first = true;
    for (float f : values) {
      if (!first) out_ += ',';
      first = false;
      out_ += shortestFloatText(f);
    }
    out_ += ']';
  }
  void open(std::string_view name, char bracket) {
    // Must come before the pushes, because the comma and name belong to the enclosing level.
    separator(name);
    out_ += bracket;
    first_.push_back(true);
    inArray_.push_back(bracket == '[');
  }
  void close(char bracket) {
    out_ += bracket;
    first_.pop_back();
    inArray_.pop_back();
  }

  std::string out_ = "{";
  std::vector<bool> first_{true};
  std::vector<bool> inArray_{false};
};
}  // namespace

std::string writeFieldsJson(const std::function<void(FieldVisitor&)>& visit) {
  CompactWriter w;
  visit(w);
  return w.finish();
}

bool readFieldsJson(std::string_view text, const std::function<void(FieldVisitor&)>& visit, std::string* error,
                    RejectedMembers* rejected) {
  // Zero bytes at the end, such as the padding decryptCbc leaves, are cut off before parsing.
  while (!text.empty() && (text.back() == '\0' || text.back() == ' ' || text.back() == '\n' ||
                           text.back() == '\r' || text.back() == '\t'))
    text.remove_suffix(1);
  std::string parseError;
  const JsonLookup doc = parseJsonText<JsonLookup>(text, &parseError);
  if (doc.is_discarded() || !doc.is_object()) {
    // Valid JSON of another kind, such as "[1]", gets its own message; either way the fields keep
    // their values.
    if (error) *error = doc.is_discarded() ? parseError : "not a JSON object";
    return false;
  }
  BasicJsonFieldReader<JsonLookup> reader(doc, nullptr);
  visit(reader);
  if (rejected) *rejected = reader.rejected();
  return true;
}

}  // namespace eng
