/*
 * Guards the fired flag with a mutex; waiters sleep on the condition variable, whose predicate
 * also absorbs spurious wake-ups.
 */
#include "event.h"

void Event::fire() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fired_ = true;
    }
    changed_.notify_all();
}

void Event::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return fired_; });
}

bool Event::fired() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
}
