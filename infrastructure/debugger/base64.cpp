/*
 * Converts bytes to and from base64 text, and 32-bit words to and from little-endian bytes.
 * Decoding looks each character up in a value table built at compile time from the same alphabet
 * that encoding uses.
 */
#include "base64.h"

#include <array>

namespace {

// A constant table, so the functions work even before base64_chars is constructed.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> makeValues() {
  std::array<int, 256> values{};
  values.fill(kNotInAlphabet);
  // The cast keeps the index within 0 to 255 even where char is signed.
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
  return values;
}

constexpr std::array<int, 256> kValues = makeValues();

}  // namespace

const std::string base64_chars = kAlphabet;

std::string base64_encode(const std::uint8_t* bytes, std::uint32_t count) {
  std::string text;
  // Each started group of three bytes takes four characters; for example, 5 bytes give (5 + 2) / 3
  // * 4 = 8.
  text.reserve((static_cast<std::size_t>(count) + 2) / 3 * 4);
  for (std::uint32_t at = 0; at < count; at += 3) {
    const std::uint32_t left = count - at;
    // Missing bytes count as zero. With two bytes left, the third character still carries bits
    // 11..6, and only the fourth becomes "=".
    const std::uint32_t group = bytes[at] << 16 | (left > 1 ? bytes[at + 1] << 8 : 0) |
                                (left > 2 ? bytes[at + 2] : 0);
    text += kAlphabet[group >> 18 & 63];
    text += kAlphabet[group >> 12 & 63];
    text += left > 1 ? kAlphabet[group >> 6 & 63] : '=';
    text += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

std::vector<std::uint8_t> base64_decode(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (const char c : text) {
    const int value = kValues[static_cast<unsigned char>(c)];
    if (value == kNotInAlphabet) break;  // also "=": padding ends the data
    // Masking after each emitted byte keeps fewer than 8 bits pending, so bits never exceeds 13
    // bits.
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      // For example, "QQ" gives 12 bits, 010000 010000. The top 8 bits emit 0x41, and the 4 bits
      // left over are dropped at the end.
      bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
      bits &= (1u << bitCount) - 1;
    }
  }
  return bytes;
}

std::vector<std::uint8_t> uint32_to_bytes(std::uint32_t word) {
  return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
          static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
}

std::uint32_t bytes_to_uint32(std::vector<std::uint8_t> bytes) {
  // Resizing pads with zero bytes or drops the ones past the fourth.
  bytes.resize(4);
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
