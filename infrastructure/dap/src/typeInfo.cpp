/*
 * Converts C++ records and scalars to and from JSON. A record's type info walks its field table
 * and hands each member's address to that field's own type info, so nested records and scalars are
 * handled by the same calls. The scalar type infos are function-local singletons, and each checks
 * the JSON kind before reading a value.
 */
#include "dap/typeInfo.h"

#include <limits>

namespace dap {

BasicTypeInfo::BasicTypeInfo(std::string name, std::vector<Field> fields)
    : name_(std::move(name)), fields_(std::move(fields)) {}

std::string BasicTypeInfo::name() const { return name_; }

// A field whose encoder returns false is left out of the object, not treated as a failure, so
// encoding a record always reports success.
bool BasicTypeInfo::encode(const void* value, json& out) const {
  out = json::object();
  auto* record = const_cast<void*>(value);  // read only: member() just locates the field
  for (const Field& field : fields_) {
    json encoded;
    if (field.type->encode(field.member(record), encoded)) out[field.key] = std::move(encoded);
  }
  return true;
}

bool BasicTypeInfo::decode(const json& in, void* value) const {
  // An array is accepted, but no key is ever found in it, so an array decodes only when every
  // field is optional.
  if (!in.is_object() && !in.is_array()) return false;
  for (const Field& field : fields_) {
    // For an array, in.end() stands for "not found".
    const auto found = in.is_object() ? in.find(field.key) : in.end();
    if (found == in.end()) {
      if (!field.type->isOptional()) return false;
      continue;
    }
    // Decoding stops at the first field that fails, and the fields before it have already been
    // written into value.
    if (!field.type->decode(*found, field.member(value))) return false;
  }
  return true;
}

namespace {

// A value taken as it is when the JSON holds the kind that accepts() checks.
template <typename T>
class ScalarTypeInfo final : public TypeInfo {
 public:
  ScalarTypeInfo(const char* name, bool (*accepts)(const json&)) : name_(name), accepts_(accepts) {}

  std::string name() const override { return name_; }

  bool encode(const void* value, json& out) const override {
    out = *static_cast<const T*>(value);
    return true;
  }

  bool decode(const json& in, void* value) const override {
    if (!accepts_(in)) return false;
    *static_cast<T*>(value) = in.get<T>();
    return true;
  }

 private:
  const char* name_;
  bool (*accepts_)(const json&);
};

// A JSON integer (no fraction, no exponent) within the 64-bit signed range.
bool isInteger(const json& in) {
  // The 64-bit signed range decides the case. For example, 9223372036854775807 passes, while
  // 9223372036854775808, which the JSON holds as unsigned, is rejected. Negative integers pass the
  // first test directly.
  return in.is_number_integer() &&
         (!in.is_number_unsigned() ||
          in.get<json::number_unsigned_t>() <=
              static_cast<json::number_unsigned_t>(std::numeric_limits<integer>::max()));
}

bool isBoolean(const json& in) { return in.is_boolean(); }

bool isString(const json& in) { return in.is_string(); }

}  // namespace

const TypeInfo* TypeOf<integer>::type() {
  // This is built on the first call and shared by every field of this type, and the pointer stays
  // valid until the program ends.
  static const ScalarTypeInfo<integer> info("integer", isInteger);
  return &info;
}

const TypeInfo* TypeOf<boolean>::type() {
  static const ScalarTypeInfo<boolean> info("boolean", isBoolean);
  return &info;
}

const TypeInfo* TypeOf<std::string>::type() {
  static const ScalarTypeInfo<std::string> info("string", isString);
  return &info;
}

}  // namespace dap
