#pragma once

// The value types of the protocol's messages and the result type of request handlers.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace dap {

// JSON integers travel as 64-bit signed values.
using integer = std::int64_t;
using boolean = bool;

// A field that may be absent: an absent field's key is left out of the JSON object.
template <typename T>
using optional = std::optional<T>;

// Role markers: the session accepts only requests for handlers and only events for send().
struct Request {};
struct Response {};
struct Event {};

// The failure a request handler answers with; its message becomes the error response's "message".
struct Error {
  Error() = default;
  explicit Error(std::string text) : message(std::move(text)) {}
  // printf-style, e.g. Error("Unknown frameId '%d'", id).
  Error(const char* format, ...) __attribute__((format(printf, 2, 3)));

  std::string message;
};

// What a request handler returns: either its response record or an Error.
template <typename T>
class ResponseOrError {
 public:
  ResponseOrError() = default;
  ResponseOrError(const T& value) : response(value) {}
  ResponseOrError(T&& value) : response(std::move(value)) {}
  ResponseOrError(const Error& failure) : error(failure), failed_(true) {}

  bool isError() const { return failed_; }

  T response;
  Error error;

 private:
  bool failed_ = false;
};

}  // namespace dap
