// The traffic log of logging mode: a session error's line is the last thing in it, however busy
// the other threads are copying chunks into it at that moment, and a later error adds nothing.
#include "trafficLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Stands in for the file: keeps the chunks written while it is open. After the session error's
// line it lets another thread know and takes a while to return: the moment in which that thread's
// chunk could land between the error and the close.
class SlowAfterError final : public dap::Writer {
public:
    std::atomic<bool> errorWritten{false};

    bool write(const void* buffer, std::size_t size) override {
        const std::string chunk(static_cast<const char*>(buffer), size);
        {
            std::lock_guard lock(mutex_);
            if (!open_) return false;
            chunks_.push_back(chunk);
        }
        if (chunk.starts_with("dap::Session error")) {
            errorWritten = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    bool isOpen() override {
        std::lock_guard lock(mutex_);
        return open_;
    }
    void close() override {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    std::vector<std::string> chunks() {
        std::lock_guard lock(mutex_);
        return chunks_;
    }

private:
    std::mutex mutex_;
    bool open_ = true;
    std::vector<std::string> chunks_;
};

TEST(AdapterTrafficLog, ASessionErrorIsTheLastChunkEvenWhileAnotherThreadWrites) {
    auto file = std::make_shared<SlowAfterError>();
    TrafficLog log(file);
    const std::string header = "\n<-Content-Length: 2\r\n\r\n";
    ASSERT_TRUE(log.write(header.data(), header.size()));

    std::thread dispatch([&] {
        while (!file->errorWritten) std::this_thread::yield();
        EXPECT_FALSE(log.write("\n<-{}", 5)) << "a chunk after the error is dropped";
    });
    log.endWithSessionError("No request handler registered for command 'evaluate'");
    dispatch.join();
    log.endWithSessionError("a second error");

    EXPECT_EQ(file->chunks(),
              (std::vector<std::string>{header, "dap::Session error: No request handler registered for command 'evaluate'\n"}));
    EXPECT_FALSE(log.isOpen());
}

}  // namespace
