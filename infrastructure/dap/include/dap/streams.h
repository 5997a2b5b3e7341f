#pragma once

// Byte streams the session reads requests from and writes messages to, and the helpers that
// build them: files, spies that copy traffic into a log, and formatted writes.

#include <cstddef>
#include <cstdio>
#include <memory>

namespace dap {

class Reader {
 public:
  virtual ~Reader() = default;
  // Blocks until at least one byte is available; returns the number of bytes read, 0 at the end
  // of the stream or once the stream is closed.
  virtual std::size_t read(void* buffer, std::size_t size) = 0;
  virtual bool isOpen() = 0;
  // Idempotent.
  virtual void close() = 0;
};

class Writer {
 public:
  virtual ~Writer() = default;
  // Writes all bytes; false when the stream is closed or the write failed.
  virtual bool write(const void* buffer, std::size_t size) = 0;
  virtual bool isOpen() = 0;
  // Idempotent.
  virtual void close() = 0;
};

class ReaderWriter : public Reader, public Writer {
 public:
  bool isOpen() override = 0;
  void close() override = 0;
};

// A stream over an open FILE*. Reads go straight to its descriptor, so a read returns what has
// arrived instead of waiting for a full buffer; every write is flushed; writes and close are
// serialised. The FILE* is closed by close() only when closable is true.
std::shared_ptr<ReaderWriter> file(std::FILE* stream, bool closable = true);

// The file at path, created or truncated, for binary writing; null when it cannot be opened.
std::shared_ptr<ReaderWriter> file(const char* path);

// Streams that pass everything through and copy each chunk that passes (each read that returns
// bytes, each write that succeeds) into log as one write: prefix followed by the chunk.
std::shared_ptr<Reader> spy(const std::shared_ptr<Reader>& reader,
                            const std::shared_ptr<Writer>& log, const char* prefix);
std::shared_ptr<Writer> spy(const std::shared_ptr<Writer>& writer,
                            const std::shared_ptr<Writer>& log, const char* prefix);
// A reader-writer spies both ways with the same prefix; binding a session to the reading side of
// one spy and the writing side of another gives each direction its own prefix.
std::shared_ptr<ReaderWriter> spy(const std::shared_ptr<ReaderWriter>& stream,
                                  const std::shared_ptr<Writer>& log, const char* prefix);

// Formats like printf (at most 2047 characters; longer texts are cut) and writes the text.
bool writef(const std::shared_ptr<Writer>& writer, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace dap
