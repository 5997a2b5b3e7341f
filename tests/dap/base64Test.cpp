// base64 text and little-endian words, as the memory requests use them.

#include <gtest/gtest.h>

#include "base64.h"

namespace {

// Each character becomes one byte, so expected plaintexts compare directly with the decoder
// output.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::string encode(const std::string& text) {
  return base64_encode(reinterpret_cast<const std::uint8_t*>(text.data()),
                       static_cast<std::uint32_t>(text.size()));
}

// Lengths 0 to 6 cover both padding lengths and the unpadded case, each checked in both
// directions.
TEST(Base64, EncodesTheStandardVectorsAndDecodesThemBack) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, text] : vectors) {
    EXPECT_EQ(encode(plain), text);
    EXPECT_EQ(base64_decode(text), bytesOf(plain)) << text;
  }
}

// Sizes 0 to 299 are tried, and each round adds one byte counting down from 255; from i = 256 the
// cast wraps, so 255 - 256 gives 255. For the length check, 4 bytes give (4 + 2) / 3 * 4 = 8
// characters.
TEST(Base64, RoundTripsEveryByteValueAtEveryLength) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 300; ++i) {
    const std::string text = base64_encode(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(base64_decode(text), bytes);
    bytes.push_back(static_cast<std::uint8_t>(255 - i));
  }
}

// Padding and any byte outside the alphabet end the decode, and a trailing lone character yields
// no byte, as with "Z" and "Zm9vY".
TEST(Base64, DecoderStopsAtTheFirstCharacterOutsideTheAlphabet) {
  const std::pair<std::string, std::string> cases[] = {
      {"Zm9v YmFy", "foo"}, {"Zm9v\nYmFy", "foo"}, {"Zm9v-YmFy", "foo"}, {"Zm9v_YmFy", "foo"},
      {"Zm8=YmFy", "fo"},   {"Zm9vY", "foo"},      {"Zm9vYm", "foob"},  {"Zg", "f"},
      {"Z", ""},            {"=Zm9v", ""},         {"Zm\xC3\xA9", "f"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(base64_decode(text), bytesOf(plain)) << text;
}

TEST(Base64, AlphabetIsTheStandardOne) {
  EXPECT_EQ(base64_chars, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

TEST(Words, AreLittleEndian) {
  EXPECT_EQ(uint32_to_bytes(0xdeadbeef), (std::vector<std::uint8_t>{0xef, 0xbe, 0xad, 0xde}));
  // Only the first four bytes are read, and with two bytes the upper bytes are 0.
  EXPECT_EQ(bytes_to_uint32({0x01, 0x02, 0x03, 0x04, 0x05}), 0x04030201u);
  EXPECT_EQ(bytes_to_uint32({0x01, 0x02}), 0x0201u);
  for (std::uint32_t word : {0u, 1u, 0x80000000u, 0xffffffffu, 0x12345678u}) {
    EXPECT_EQ(bytes_to_uint32(uint32_to_bytes(word)), word);
  }
}

}  // namespace
