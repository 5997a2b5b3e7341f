/*
 * Builds an Error's message printf-style: one vsnprintf on a copy of the arguments measures the
 * text, a second writes it; empty text or a format error leaves the message empty.
 */
#include <cstdarg>
#include <cstdio>

#include "dap/types.h"

namespace dap {

Error::Error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list sizing;
  va_copy(sizing, args);
  const int length = std::vsnprintf(nullptr, 0, format, sizing);
  va_end(sizing);
  if (length > 0) {
    message.resize(static_cast<std::size_t>(length));
    // The size passed is size()+1 because vsnprintf also writes a terminating null, and a
    // std::string keeps room for one past its end.
    std::vsnprintf(message.data(), message.size() + 1, format, args);
  }
  va_end(args);
}

}  // namespace dap
