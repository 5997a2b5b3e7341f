// Splitting the byte stream into messages, whatever the chunking.

#include <gtest/gtest.h>

#include "caseName.h"

#include "dap/frameParser.h"

namespace dap {
namespace {

// What the parser reported, in order: "message:<body>" or "error:<text>".
std::vector<std::string> parseChunks(const std::vector<std::string>& chunks) {
  // Events land in the order the parser calls back, so the test checks order as well as content;
  // both callbacks capture the vector by reference and the parser is local, so none fires after
  // return.
  std::vector<std::string> events;
  FrameParser parser([&](std::string body) { events.push_back("message:" + body); },
                     [&](const std::string& error) { events.push_back("error:" + error); });
  // Each chunk goes to feed exactly as given, so the parser has to carry a half-read header or
  // body from one call to the next.
  for (const std::string& chunk : chunks) parser.feed(chunk.data(), chunk.size());
  return events;
}

// Built from kMaxMessageLength so the expected text follows the limit if it changes.
const std::string kTooLong = "error:Malformed message: Content-Length exceeds the limit of " +
                             std::to_string(kMaxMessageLength) + " bytes";

}  // namespace

// Cases live in a named namespace so that GoogleTest prints them by name.
namespace test {
// name labels the case, stream is every byte the client sends, and expected is the whole event
// list in order; an empty list means nothing may be reported.
struct FramingCase {
  const char* name;
  std::string stream;
  std::vector<std::string> expected;
};
}  // namespace test

namespace {

using test::FramingCase;

// Malformed headers ("no digits", "wrong terminator", "restart inside a header") are dropped
// without an error event, and the parser picks up the next good header. A header inside a body is
// not looked at: 22 covers "Content-Length: 1" (17 bytes) plus "\r\n\r\n" (4) plus "x" (1). An
// oversized length reports one error and then resynchronises, so the following message still
// arrives. A body shorter than its declared length stays pending.
const FramingCase kCases[] = {
    {"one message", "Content-Length: 2\r\n\r\n{}", {"message:{}"}},
    {"two messages joined", "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]",
     {"message:{}", "message:[1]"}},
    {"garbage before the header", "xx\r\nContent-Lengt junk Content-Length: 2\r\n\r\n{}",
     {"message:{}"}},
    {"header inside a body is body", "Content-Length: 22\r\n\r\nContent-Length: 1\r\n\r\nx",
     {"message:Content-Length: 1\r\n\r\nx"}},
    {"no digits", "Content-Length: \r\n\r\nContent-Length: 1\r\n\r\nx", {"message:x"}},
    {"wrong terminator", "Content-Length: 1\r\nX\r\n\r\nContent-Length: 1\r\n\r\ny",
     {"message:y"}},
    {"restart inside a header", "Content-LengthContent-Length: 1\r\n\r\nz", {"message:z"}},
    {"empty body", "Content-Length: 0\r\n\r\nContent-Length: 1\r\n\r\nq", {"message:", "message:q"}},
    {"bytes after a body wait for their length", "Content-Length: 4\r\n\r\nab", {}},
    {"huge declared length", "Content-Length: 99999999999999999999\r\n\r\nContent-Length: 1\r\n\r\nk",
     {kTooLong, "message:k"}},
    {"just past the bound",
     "Content-Length: " + std::to_string(kMaxMessageLength + 1) + "\r\n\r\nContent-Length: 1\r\n\r\nk",
     {kTooLong, "message:k"}},
};

class Framing : public testing::TestWithParam<FramingCase> {};

// One case is run in three ways: as one feed, byte by byte, and at every two-piece split, and each
// must give the same events.
TEST_P(Framing, GivesTheSameMessagesForEveryChunking) {
  const FramingCase& c = GetParam();
  EXPECT_EQ(parseChunks({c.stream}), c.expected) << "as one chunk";

  std::vector<std::string> bytes;
  // One string per byte, so every boundary is a feed boundary.
  for (char byte : c.stream) bytes.emplace_back(1, byte);
  EXPECT_EQ(parseChunks(bytes), c.expected) << "byte by byte";

  // Splits run from 1 to size-1, so both pieces are never empty; "Content-Length: 2\r\n\r\n{}" is
  // 23 bytes and gets 22 splits, cutting inside the header, the terminator and the body.
  for (std::size_t split = 1; split < c.stream.size(); ++split) {
    EXPECT_EQ(parseChunks({c.stream.substr(0, split), c.stream.substr(split)}), c.expected)
        << "split at " << split;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Framing, testing::ValuesIn(kCases), test::CaseName());

// The length equal to the limit must pass, which pairs with the "just past the bound" case that
// fails at limit+1; the header and body arrive as separate feeds.
TEST(Framing, AcceptsABodyAtTheBound) {
  const std::string body(kMaxMessageLength, 'a');
  const auto events = parseChunks({"Content-Length: " + std::to_string(body.size()) + "\r\n\r\n",
                                   body});
  ASSERT_EQ(events.size(), 1u);
  // Comparing sizes shows the whole body came through without printing megabytes on failure.
  EXPECT_EQ(events[0].size(), std::string("message:").size() + body.size());
}

}  // namespace
}  // namespace dap
