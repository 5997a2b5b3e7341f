/*
 * Wraps strtoull: nothing when it consumes no character or overflows.
 */
#include "numberText.h"

#include <cerrno>
#include <cstdlib>

std::optional<uint64_t> readUnsigned(const std::string& text, int base) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoull sets errno only on overflow and never clears it.
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, base);
    if (end == begin || errno == ERANGE) return std::nullopt;
    return uint64_t(value);
}
