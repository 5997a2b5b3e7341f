// Files, spies and formatted writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "dap/streams.h"
#include "testStreams.h"

namespace dap {
namespace {

// Read in binary so the bytes compare exactly as written.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects what is written, chunk by chunk.
class ChunkLog final : public Writer {
 public:
  // Every chunk is recorded even after close, but the write reports failure then; the spy test
  // depends on this to see "lost" reach the output while the spy treats it as failed.
  bool write(const void* buffer, std::size_t size) override {
    chunks.emplace_back(static_cast<const char*>(buffer), size);
    return open;
  }
  bool isOpen() override { return open; }
  void close() override { open = false; }

  std::vector<std::string> chunks;
  bool open = true;
};

class Streams : public testing::Test {
 protected:
  // Adding the process id keeps concurrent runs of the test binary from sharing a file; the
  // destructor removes it.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("dapStreams" + std::to_string(getpid()) + ".txt");
  ~Streams() override { std::filesystem::remove(path); }
};

TEST_F(Streams, FileOverAPathTruncatesWritesAndCloses) {
  // Contents already in the file show that opening by path truncates.
  std::ofstream(path) << "old contents";
  auto log = file(path.c_str());
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->write("ab", 2));
  EXPECT_EQ(contents(path), "ab");  // flushed at once
  log->close();
  EXPECT_FALSE(log->isOpen());
  // Writes after close fail and leave the file untouched.
  EXPECT_FALSE(log->write("c", 1));
  EXPECT_EQ(contents(path), "ab");
}

TEST_F(Streams, FileOverAPathThatCannotBeOpenedIsNull) {
  EXPECT_EQ(file("/nonexistent-directory/log.txt"), nullptr);
}

TEST_F(Streams, FileOverAStreamLeavesItOpenWhenNotClosable) {
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  // Passing false means closing the writer leaves the FILE open for the caller to use and close.
  auto writer = file(stream, false);
  EXPECT_TRUE(writer->write("ab", 2));
  writer->close();
  EXPECT_FALSE(writer->write("x", 1));
  EXPECT_GE(std::fputs("cd", stream), 0);  // still usable after the stream object closed
  std::fclose(stream);
  EXPECT_EQ(contents(path), "abcd");
}

TEST_F(Streams, FileReadReturnsWhatHasArrived) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::FILE* in = fdopen(fds[0], "rb");
  // Passing true hands the FILE to the reader, which closes it.
  auto reader = file(in, true);
  ASSERT_EQ(write(fds[1], "abc", 3), 3);
  char buffer[4096];
  // read returns the 3 bytes that have arrived rather than waiting to fill the 4096-byte buffer.
  EXPECT_EQ(reader->read(buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  ::close(fds[1]);
  // After the write end closes, read returns 0; after the reader itself is closed it still returns
  // 0.
  EXPECT_EQ(reader->read(buffer, sizeof buffer), 0u);  // end of input
  reader->close();
  EXPECT_EQ(reader->read(buffer, sizeof buffer), 0u);
}

TEST_F(Streams, SpiesCopyEveryChunkWithItsPrefix) {
  auto log = std::make_shared<ChunkLog>();
  auto input = std::make_shared<test::Pipe>();
  auto output = std::make_shared<ChunkLog>();
  // The prefixes tell the two directions apart in the shared log.
  std::shared_ptr<Reader> reader = spy(std::shared_ptr<Reader>(input), log, "\n->");
  std::shared_ptr<Writer> writer = spy(std::shared_ptr<Writer>(output), log, "\n<-");

  input->write("req");
  char buffer[16];
  ASSERT_EQ(reader->read(buffer, sizeof buffer), 3u);
  EXPECT_TRUE(writer->write("resp", 4));
  output->open = false;
  // The output records "lost" but returns false, and the spy leaves failed writes out of the log.
  EXPECT_FALSE(writer->write("lost", 4));  // a failed write is not logged
  EXPECT_EQ(log->chunks, (std::vector<std::string>{"\n->req", "\n<-resp"}));
  EXPECT_EQ(output->chunks, (std::vector<std::string>{"resp", "lost"}));
}

TEST_F(Streams, SpyOverAReaderWriterCopiesBothWays) {
  auto log = std::make_shared<ChunkLog>();
  auto pipe = std::make_shared<test::Pipe>();
  // One spy over a ReaderWriter logs both writes and reads with the same prefix, and its close
  // reaches the pipe.
  auto both = spy(std::shared_ptr<ReaderWriter>(pipe), log, ">");
  EXPECT_TRUE(both->write("x", 1));
  char byte;
  EXPECT_EQ(both->read(&byte, 1), 1u);
  EXPECT_EQ(log->chunks, (std::vector<std::string>{">x", ">x"}));
  both->close();
  EXPECT_FALSE(pipe->isOpen());
}

TEST_F(Streams, WritefFormatsAndCutsAt2047Characters) {
  auto log = std::make_shared<ChunkLog>();
  EXPECT_TRUE(writef(log, "dap::Session error: %s\n", "No request handler"));
  EXPECT_TRUE(writef(log, "%s", std::string(5000, 'x').c_str()));
  ASSERT_EQ(log->chunks.size(), 2u);
  EXPECT_EQ(log->chunks[0], "dap::Session error: No request handler\n");
  // Output is cut to 2047 characters, so 5000 x's come out as 2047; a null writer makes writef
  // return false.
  EXPECT_EQ(log->chunks[1], std::string(2047, 'x'));
  EXPECT_FALSE(writef(nullptr, "x"));
}

}  // namespace
}  // namespace dap
