// TrafficLog: the writer of "log.txt" in logging mode. The session's spies copy every chunk into
// it from the receive, dispatch and run threads, while a session error must be the last thing in
// the file: its line is written and the log closed with no other thread's chunk between the two.
#pragma once

#include "dap/streams.h"

#include <memory>
#include <mutex>

class TrafficLog final : public dap::Writer {
public:
    explicit TrafficLog(std::shared_ptr<dap::Writer> file) : file_(std::move(file)) {}

    bool write(const void* buffer, std::size_t size) override {
        std::lock_guard lock(mutex_);
        return file_->write(buffer, size);
    }
    bool isOpen() override {
        std::lock_guard lock(mutex_);
        return file_->isOpen();
    }
    void close() override {
        std::lock_guard lock(mutex_);
        file_->close();
    }

    // The log keeps the first session error only: later ones find it closed.
    void endWithSessionError(const char* message) {
        std::lock_guard lock(mutex_);
        if (!file_->isOpen()) return;
        dap::writef(file_, "dap::Session error: %s\n", message);
        file_->close();
    }

private:
    std::mutex mutex_;
    std::shared_ptr<dap::Writer> file_;
};
