/*
 * Formats printf-style text into a 2048-byte buffer and writes it; longer text is cut.
 */
#include <algorithm>
#include <cstdarg>

#include "dap/streams.h"

namespace dap {

bool writef(const std::shared_ptr<Writer>& writer, const char* format, ...) {
  if (!writer) return false;
  char text[2048];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0) return false;
  // vsnprintf returns the untruncated length, so it is clamped to 2047 characters.
  return writer->write(text, std::min(static_cast<std::size_t>(length), sizeof text - 1));
}

}  // namespace dap
