#pragma once

// How a record is written to and read from JSON. Every message and every record inside one is
// described by a TypeInfo: its type name and, for records, the table of its fields (JSON key,
// field type, order). TypeOf<T>::type() gives the description of T; records get theirs from
// DAP_STRUCT_TYPEINFO, scalars, optionals and arrays from the specialisations below.
//
// Decoding rules, shared by all messages:
// - an optional field that is missing, null or of the wrong JSON kind stays absent;
// - a required field that is missing or of the wrong kind fails the whole decode;
// - an integer must be a JSON integer that fits in 64 signed bits (no fraction, no exponent);
// - a boolean must be true or false;
// - a record must be a JSON object; a JSON array counts as an object without keys;
// - keys that are not in a record's table are ignored.

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "dap/types.h"

namespace dap {

using json = nlohmann::json;

class TypeInfo {
 public:
  virtual ~TypeInfo() = default;
  virtual std::string name() const = 0;
  // Writes *value into out; returns false when the value is absent and its key is to be left out.
  virtual bool encode(const void* value, json& out) const = 0;
  // Reads in into *value, which holds its defaults; returns false when in cannot be this type.
  virtual bool decode(const json& in, void* value) const = 0;
  // Whether a record may lack this field's key.
  virtual bool isOptional() const { return false; }
};

// Specialised for every type that can be a message or a field; a missing specialisation is a
// compile error at the place that needs it.
template <typename T>
struct TypeOf;

// One entry of a record's field table.
struct Field {
  std::string key;
  const TypeInfo* type;
  void* (*member)(void* record);

  // The field of Record reached through the member pointer Member.
  template <typename Record, auto Member>
  static Field of(std::string key) {
    using Value = std::remove_cvref_t<decltype(std::declval<Record&>().*Member)>;
    return Field{std::move(key), TypeOf<Value>::type(),
                 [](void* record) -> void* { return &(static_cast<Record*>(record)->*Member); }};
  }
};

// The description of a record: its type name and its fields in the order they are visited.
class BasicTypeInfo final : public TypeInfo {
 public:
  BasicTypeInfo(std::string name, std::vector<Field> fields);

  std::string name() const override;
  bool encode(const void* value, json& out) const override;
  bool decode(const json& in, void* value) const override;
  const std::vector<Field>& fields() const { return fields_; }

 private:
  std::string name_;
  std::vector<Field> fields_;
};

template <>
struct TypeOf<integer> {
  static const TypeInfo* type();
};

template <>
struct TypeOf<boolean> {
  static const TypeInfo* type();
};

template <>
struct TypeOf<std::string> {
  static const TypeInfo* type();
};

template <typename T>
class OptionalTypeInfo final : public TypeInfo {
 public:
  std::string name() const override { return "optional<" + TypeOf<T>::type()->name() + ">"; }

  bool encode(const void* value, json& out) const override {
    const auto& field = *static_cast<const optional<T>*>(value);
    return field.has_value() && TypeOf<T>::type()->encode(&*field, out);
  }

  // Never fails: whatever cannot be read as T leaves the field absent.
  bool decode(const json& in, void* value) const override {
    auto& field = *static_cast<optional<T>*>(value);
    field.reset();
    T decoded{};
    if (!in.is_null() && TypeOf<T>::type()->decode(in, &decoded)) field = std::move(decoded);
    return true;
  }

  bool isOptional() const override { return true; }
};

template <typename T>
struct TypeOf<optional<T>> {
  static const TypeInfo* type() {
    static const OptionalTypeInfo<T> info;
    return &info;
  }
};

template <typename T>
class ArrayTypeInfo final : public TypeInfo {
 public:
  std::string name() const override { return "array<" + TypeOf<T>::type()->name() + ">"; }

  // An absent element (an optional one) is written as null.
  bool encode(const void* value, json& out) const override {
    out = json::array();
    for (const T& element : *static_cast<const std::vector<T>*>(value)) {
      json encoded;
      TypeOf<T>::type()->encode(&element, encoded);
      out.push_back(std::move(encoded));
    }
    return true;
  }

  // Fails when in is not an array or any element fails.
  bool decode(const json& in, void* value) const override {
    if (!in.is_array()) return false;
    std::vector<T> elements;
    elements.reserve(in.size());
    for (const json& item : in) {
      T element{};
      if (!TypeOf<T>::type()->decode(item, &element)) return false;
      elements.push_back(std::move(element));
    }
    *static_cast<std::vector<T>*>(value) = std::move(elements);
    return true;
  }
};

template <typename T>
struct TypeOf<std::vector<T>> {
  static const TypeInfo* type() {
    static const ArrayTypeInfo<T> info;
    return &info;
  }
};

}  // namespace dap

// Declares the description of a record; use inside namespace dap, after the descriptions of its
// field types. The type name of a request is its command, of an event its event name.
//   DAP_STRUCT_TYPEINFO(Thread, "Thread", DAP_FIELD(id, "id"), DAP_FIELD(name, "name"));
// The description is built once, on first use (thread-safe static initialisation).
#define DAP_STRUCT_TYPEINFO(Type, Name, ...)                                 \
  template <>                                                                \
  struct TypeOf<Type> {                                                      \
    static const ::dap::TypeInfo* type() {                                   \
      using DapRecord [[maybe_unused]] = Type;                               \
      static const ::dap::BasicTypeInfo info(Name, {__VA_ARGS__});           \
      return &info;                                                          \
    }                                                                        \
  }

// One field of the record named in the enclosing DAP_STRUCT_TYPEINFO.
#define DAP_FIELD(member, key) ::dap::Field::of<DapRecord, &DapRecord::member>(key)
