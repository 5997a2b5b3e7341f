/*
 * Blocks the termination signals and receives them synchronously on a detached thread with
 * sigwait.
 */
#include "terminationSignals.h"

#include <csignal>
#include <pthread.h>
#include <thread>

namespace {

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void blockTerminationSignals() {
    const sigset_t set = terminationSignals();
    // pthread_sigmask changes only the calling thread's mask; threads created later inherit it.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watchTerminationSignals(std::function<void()> onSignal) {
    std::thread([onSignal = std::move(onSignal)] {
        const sigset_t set = terminationSignals();
        for (;;) {
            int signal = 0;
            // A failed sigwait is retried without calling onSignal.
            if (sigwait(&set, &signal) == 0) onSignal();
        }
    }).detach();
}
