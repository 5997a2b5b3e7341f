// The model's lock between the run loop, which takes it again right after every clock, and the
// request handlers: a handler that waits for it gets it at the holder's next hand-off, however
// busy the holder keeps it.
#include "handOffMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A holder that never pauses between its rounds, as the run loop behind its pace; each round
// holds the lock for a while, as a clock does. It goes on until the test is over, however late
// the test's own thread gets a processor.
struct BusyHolder {
    HandOffMutex& mutex;
    std::chrono::microseconds round;
    std::atomic<long> rounds{0};
    std::atomic<bool> over{false};
    std::thread thread{[this] {
        std::unique_lock lock(mutex);
        while (!over) {
            std::this_thread::sleep_for(round);
            rounds.fetch_add(1);
            mutex.letWaitersIn();
        }
    }};
    ~BusyHolder() {
        over = true;
        thread.join();
    }
};

TEST(HandOffMutex, AWaiterGetsTheLockAtTheHoldersNextHandOff) {
    HandOffMutex mutex;
    BusyHolder holder{mutex, 100us};
    while (holder.rounds == 0) std::this_thread::yield();
    for (int attempt = 0; attempt < 20; ++attempt) {
        const long asked = holder.rounds;
        std::lock_guard lock(mutex);
        // The round under way when it asked, then at most the one it may have just missed.
        EXPECT_LE(holder.rounds - asked, 2) << "attempt " << attempt;
    }
}

TEST(HandOffMutex, TheHolderGoesOnOnceTheWaitersAreServed) {
    HandOffMutex mutex;
    BusyHolder holder{mutex, 0us};
    { std::lock_guard lock(mutex); }
    const long after = holder.rounds;
    while (holder.rounds < after + 1000) std::this_thread::yield();
}

}  // namespace
