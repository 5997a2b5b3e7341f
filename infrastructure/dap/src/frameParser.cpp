/*
 * Splits a byte stream into message bodies framed by a Content-Length header. It is a state
 * machine that can be fed chunks of any size: it scans for the header, reads decimal digits,
 * expects the blank-line terminator, then collects exactly that many body bytes. Bytes before a
 * header are skipped, and a malformed or oversized header drops back to scanning, so parsing picks
 * up again at the next header.
 */
#include "dap/frameParser.h"

#include <algorithm>
#include <string_view>

namespace dap {
namespace {

constexpr std::string_view kHeader = "Content-Length: ";
constexpr std::string_view kTerminator = "\r\n\r\n";

}  // namespace

FrameParser::FrameParser(MessageHandler onMessage, ErrorHandler onError)
    : onMessage_(std::move(onMessage)), onError_(std::move(onError)) {}

void FrameParser::feed(const char* data, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    if (state_ == State::Body) {
      // Body bytes are copied in bulk; take is the lesser of what is left in the chunk and what
      // the body still needs, e.g. 100 bytes left in the chunk and 30 still needed gives 30.
      const std::size_t take = std::min(size - at, length_ - body_.size());
      body_.append(data + at, take);
      at += take;
      if (body_.size() == length_) deliver();
    } else if (step(data[at])) {
      ++at;
    }
  }
}

bool FrameParser::step(char c) {
  switch (state_) {
    case State::Header:
      if (c == kHeader[matched_]) {
        if (++matched_ == kHeader.size()) {
          state_ = State::Length;
          length_ = 0;
          digits_ = 0;
        }
      } else {
        // No proper prefix of the header recurs inside it, so a mismatch can only restart the
        // match at its first character.
        matched_ = c == kHeader[0] ? 1 : 0;
      }
      return true;
    case State::Length:
      if (c >= '0' && c <= '9') {
        length_ = length_ * 10 + static_cast<std::size_t>(c - '0');
        ++digits_;
        if (length_ > kMaxMessageLength) {
          restart();
          onError_("Malformed message: Content-Length exceeds the limit of " +
                   std::to_string(kMaxMessageLength) + " bytes");
        }
        return true;
      }
      if (digits_ == 0) {
        restart();
      } else {
        state_ = State::Terminator;
        matched_ = 0;
      }
      return false;
    case State::Terminator:
      if (c != kTerminator[matched_]) {
        restart();
        return false;
      }
      if (++matched_ == kTerminator.size()) {
        state_ = State::Body;
        body_.clear();
        // An empty body has no bytes to wait for, so it is delivered at once.
        if (length_ == 0) deliver();
      }
      return true;
    case State::Body:
      break;
  }
  return true;
}

void FrameParser::restart() {
  state_ = State::Header;
  matched_ = 0;
}

void FrameParser::deliver() {
  restart();
  std::string body;
  body.swap(body_);
  onMessage_(std::move(body));
}

}  // namespace dap
