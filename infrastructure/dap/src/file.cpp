/*
 * Wraps a FILE* as a stream: reads go straight to its descriptor with ::read, and writes go
 * through stdio and are flushed. One mutex serialises writes, the open flag and close. Reads run
 * outside the mutex but are counted, so a close during a blocked read only marks the stream
 * closed, and the FILE* is released when the last read returns.
 */
#include <cerrno>
#include <mutex>
#include <unistd.h>

#include "dap/streams.h"

namespace dap {
namespace {

class File final : public ReaderWriter {
 public:
  File(std::FILE* stream, bool closable) : stream_(stream), closable_(closable) {}
  ~File() override { close(); }

  std::size_t read(void* buffer, std::size_t size) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!open_) return 0;
      ++activeReads_;
    }
    ssize_t count;
    do {
      // Retried on EINTR so that a signal is not taken for the end of the stream; an error or end
      // of file returns 0.
      count = ::read(fileno(stream_), buffer, size);
    } while (count < 0 && errno == EINTR);
    std::lock_guard<std::mutex> lock(mutex_);
    --activeReads_;
    releaseIfClosed();
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }

  bool write(const void* buffer, std::size_t size) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // The open flag is checked first because once closed, stream_ may already be null.
    if (!open_) return false;
    return std::fwrite(buffer, 1, size, stream_) == size && std::fflush(stream_) == 0;
  }

  bool isOpen() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
  }

  void close() override {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
    releaseIfClosed();
  }

 private:
  // A read blocked on the descriptor keeps the FILE* alive until it returns, so the descriptor
  // is never closed (and reused) under it.
  void releaseIfClosed() {
    if (open_ || activeReads_ > 0 || stream_ == nullptr) return;
    if (closable_) std::fclose(stream_);
    stream_ = nullptr;
  }

  std::mutex mutex_;
  std::FILE* stream_;
  const bool closable_;
  bool open_ = true;
  int activeReads_ = 0;
};

}  // namespace

std::shared_ptr<ReaderWriter> file(std::FILE* stream, bool closable) {
  if (stream == nullptr) return nullptr;
  return std::make_shared<File>(stream, closable);
}

std::shared_ptr<ReaderWriter> file(const char* path) {
  std::FILE* stream = std::fopen(path, "wb");
  if (stream == nullptr) return nullptr;
  return std::make_shared<File>(stream, true);
}

}  // namespace dap
