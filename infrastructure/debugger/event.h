// A one-shot signal between threads: once fired it stays fired, and every wait returns.
#pragma once

#include <condition_variable>
#include <mutex>

class Event {
public:
    // Marks the event fired and wakes every waiter; firing again changes nothing.
    void fire();
    // Returns once the event has fired (at once when it already has).
    void wait();
    bool fired();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool fired_ = false;
};
