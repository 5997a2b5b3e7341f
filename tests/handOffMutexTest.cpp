// The model's lock between the run loop, which takes it again right after every clock, and the
// request handlers: a handler that waits for it gets it at the holder's next hand-off, however
// busy the holder keeps it.
#include "handOffMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// A holder that never pauses between rounds, as the run loop behind its pace.
struct BusyHolder {
    HandOffMutex& mutex;
    std::atomic<long> rounds{0};
    std::atomic<bool> stop{false};
    std::thread thread{[this] {
        std::unique_lock lock(mutex);
        while (!stop) {
            rounds.fetch_add(1);
            mutex.letWaitersIn();
        }
    }};
    ~BusyHolder() {
        stop = true;
        thread.join();
    }
};

TEST(HandOffMutex, AWaiterGetsTheLockAtTheHoldersNextHandOff) {
    HandOffMutex mutex;
    BusyHolder holder{mutex};
    while (holder.rounds < 1000) std::this_thread::yield();
    for (int attempt = 0; attempt < 200; ++attempt) {
        const long asked = holder.rounds;
        std::lock_guard lock(mutex);
        // The holder may have passed its hand-off just before this thread counted as waiting.
        EXPECT_LE(holder.rounds - asked, 2) << "attempt " << attempt;
    }
}

TEST(HandOffMutex, TheHolderGoesOnOnceTheWaitersAreServed) {
    HandOffMutex mutex;
    BusyHolder holder{mutex};
    { std::lock_guard lock(mutex); }
    const long after = holder.rounds;
    while (holder.rounds < after + 1000) std::this_thread::yield();
}

}  // namespace
