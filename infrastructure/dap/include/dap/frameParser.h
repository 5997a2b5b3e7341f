#pragma once

// Splits the incoming byte stream into message bodies. A message is the header
// "Content-Length: <decimal>" followed by "\r\n\r\n" and exactly that many bytes of body.
// Bytes that do not start a header are skipped up to the next header, without an error.

#include <cstddef>
#include <functional>
#include <string>

namespace dap {

// The largest body a message may declare: 16 MiB. Real messages are far smaller; a larger declared
// length is refused as malformed when its header is read, before any of its body is stored, so a
// hostile or corrupt length can never exhaust memory. Bodies within the bound are stored only as
// their bytes arrive.
inline constexpr std::size_t kMaxMessageLength = 16u * 1024u * 1024u;

class FrameParser {
 public:
  using MessageHandler = std::function<void(std::string body)>;
  using ErrorHandler = std::function<void(const std::string& error)>;

  FrameParser(MessageHandler onMessage, ErrorHandler onError);

  // Takes the next chunk of the stream; calls the handlers for every message completed and every
  // header refused by it, in stream order.
  void feed(const char* data, std::size_t size);

 private:
  enum class State { Header, Length, Terminator, Body };

  // Takes one byte of header text; returns false when the byte is to be looked at again in the
  // new state.
  bool step(char c);
  void restart();
  void deliver();

  MessageHandler onMessage_;
  ErrorHandler onError_;
  State state_ = State::Header;
  std::size_t matched_ = 0;  // bytes of the header or terminator matched so far
  std::size_t length_ = 0;
  std::size_t digits_ = 0;
  std::string body_;
};

}  // namespace dap
