#pragma once

// In-memory streams for driving a session the way a client would.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dap/frameParser.h"
#include "dap/streams.h"
#include "dap/typeInfo.h"

namespace dap::test {

// Frames a body the way the protocol does.
inline std::string frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A byte pipe: reads block until bytes arrive or the pipe is closed.
class Pipe final : public ReaderWriter {
 public:
  std::size_t read(void* buffer, std::size_t size) override {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return closed_ || !bytes_.empty(); });
    if (bytes_.empty()) return 0;
    const std::size_t count = std::min(size, bytes_.size());
    std::copy_n(bytes_.begin(), count, static_cast<char*>(buffer));
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
  }

  bool write(const void* buffer, std::size_t size) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (closed_) return false;
      const auto* bytes = static_cast<const char*>(buffer);
      bytes_.insert(bytes_.end(), bytes, bytes + size);
    }
    changed_.notify_all();
    return true;
  }

  bool write(const std::string& text) { return write(text.data(), text.size()); }

  bool isOpen() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return !closed_;
  }

  void close() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<char> bytes_;
  bool closed_ = false;
};

// A writer that keeps every chunk written and decodes the messages they frame.
class MessageLog final : public Writer {
 public:
  bool write(const void* buffer, std::size_t size) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      chunks_.emplace_back(static_cast<const char*>(buffer), size);
      parser_.feed(static_cast<const char*>(buffer), size);
    }
    changed_.notify_all();
    return true;
  }
  bool isOpen() override { return true; }
  void close() override {}

  // The first count messages, once written; nullopt when they do not come within five seconds.
  std::optional<std::vector<json>> waitFor(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(5),
                           [&] { return messages_.size() >= count; })) {
      return std::nullopt;
    }
    return std::vector<json>(messages_.begin(), messages_.begin() + count);
  }

  std::vector<json> messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }

  std::vector<std::string> chunks() {
    std::lock_guard<std::mutex> lock(mutex_);
    return chunks_;
  }

  // Bodies that were framed but are not JSON: a message torn by another's bytes ends up here.
  std::size_t undecodable() {
    std::lock_guard<std::mutex> lock(mutex_);
    return undecodable_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> chunks_;
  std::vector<json> messages_;
  std::size_t undecodable_ = 0;
  FrameParser parser_{[this](std::string body) {
                        json message = json::parse(body, nullptr, false);
                        if (message.is_discarded()) {
                          ++undecodable_;
                        } else {
                          messages_.push_back(std::move(message));
                        }
                      },
                      [this](const std::string&) { ++undecodable_; }};
};

}  // namespace dap::test
