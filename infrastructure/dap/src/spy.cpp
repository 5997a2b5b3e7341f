/*
 * Wraps a reader, a writer or both so that traffic passes through unchanged while each chunk is
 * also copied to a log as one write of the prefix followed by the bytes. One Spy class serves all
 * three factories, holding whichever sides it was given. A null stream gives a null spy; a null
 * log means no copies, and a null prefix means an empty one.
 */
#include <string>

#include "dap/streams.h"

namespace dap {
namespace {

// Either side may be missing: a reader spy has no writer and the other way round.
class Spy final : public ReaderWriter {
 public:
  Spy(std::shared_ptr<Reader> reader, std::shared_ptr<Writer> writer, std::shared_ptr<Writer> log,
      const char* prefix)
      : reader_(std::move(reader)), writer_(std::move(writer)), log_(std::move(log)),
        prefix_(prefix != nullptr ? prefix : "") {}

  std::size_t read(void* buffer, std::size_t size) override {
    if (!reader_) return 0;
    const std::size_t count = reader_->read(buffer, size);
    if (count > 0) copy(buffer, count);
    return count;
  }

  bool write(const void* buffer, std::size_t size) override {
    // Only bytes the underlying writer accepted are logged; a spy without a writer side fails
    // every write.
    if (!writer_ || !writer_->write(buffer, size)) return false;
    copy(buffer, size);
    return true;
  }

  // A reader spy reports its reader's state, a writer spy its writer's.
  bool isOpen() override { return reader_ ? reader_->isOpen() : writer_->isOpen(); }

  void close() override {
    if (reader_) reader_->close();
    if (writer_) writer_->close();
  }

 private:
  void copy(const void* buffer, std::size_t size) {
    if (!log_) return;
    std::string chunk = prefix_;
    chunk.append(static_cast<const char*>(buffer), size);
    // The result of the log write is ignored, so logging never changes what the session sees.
    log_->write(chunk.data(), chunk.size());
  }

  std::shared_ptr<Reader> reader_;
  std::shared_ptr<Writer> writer_;
  std::shared_ptr<Writer> log_;
  std::string prefix_;
};

}  // namespace

std::shared_ptr<Reader> spy(const std::shared_ptr<Reader>& reader,
                            const std::shared_ptr<Writer>& log, const char* prefix) {
  if (!reader) return nullptr;
  return std::make_shared<Spy>(reader, nullptr, log, prefix);
}

std::shared_ptr<Writer> spy(const std::shared_ptr<Writer>& writer,
                            const std::shared_ptr<Writer>& log, const char* prefix) {
  if (!writer) return nullptr;
  return std::make_shared<Spy>(nullptr, writer, log, prefix);
}

std::shared_ptr<ReaderWriter> spy(const std::shared_ptr<ReaderWriter>& stream,
                                  const std::shared_ptr<Writer>& log, const char* prefix) {
  if (!stream) return nullptr;
  return std::make_shared<Spy>(stream, stream, log, prefix);
}

}  // namespace dap
