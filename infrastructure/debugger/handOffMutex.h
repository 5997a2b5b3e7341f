// HandOffMutex: a mutex whose holder can hand it over to the threads waiting for it. The run
// loop takes the model's lock again right after every clock; a plain mutex would let it win
// every time when it runs behind its pace and never waits, and a request would wait for the
// whole run. With letWaitersIn after each clock, a waiting request gets the model within a clock.
#pragma once

#include <atomic>
#include <mutex>

class HandOffMutex {
public:
    void lock() {
        waiting_.fetch_add(1);
        mutex_.lock();
        waiting_.fetch_sub(1);
        waiting_.notify_all();
    }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

    // Called by the holder: when other threads wait for the lock, releases it, waits until they
    // all have had it (each one takes it in turn) and takes it again.
    void letWaitersIn() {
        if (waiting_.load() == 0) return;
        mutex_.unlock();
        for (int waiting = waiting_.load(); waiting != 0; waiting = waiting_.load()) waiting_.wait(waiting);
        lock();
    }

private:
    std::mutex mutex_;
    std::atomic<int> waiting_{0};
};
