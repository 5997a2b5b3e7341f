#pragma once

// Memory contents travel in the memory requests as base64 text (RFC 4648, standard alphabet,
// "=" padding) of bytes in address order; words are little-endian.

#include <cstdint>
#include <string>
#include <vector>

// The 64 characters of the alphabet, value 0 first.
extern const std::string base64_chars;

// 4 * ceil(count / 3) characters, padded with "=", no line breaks.
std::string base64_encode(const std::uint8_t* bytes, std::uint32_t count);

// Lenient: reads up to the end, the first "=" or the first character outside the alphabet and
// ignores the rest; never fails. An unfinished last group of k characters gives the k - 1 bytes
// its bits fill.
std::vector<std::uint8_t> base64_decode(const std::string& text);

// Bytes 0 to 3 are bits 7..0, 15..8, 23..16 and 31..24.
std::vector<std::uint8_t> uint32_to_bytes(std::uint32_t word);

// The word whose bits 7..0 are the first byte; bytes past the fourth are ignored and missing ones
// count as zero.
std::uint32_t bytes_to_uint32(std::vector<std::uint8_t> bytes);
