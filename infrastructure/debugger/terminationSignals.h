// SIGTERM, SIGINT and SIGHUP end the adapter the orderly way a terminating disconnect does, so the
// waveform is completed even when an IDE stops the adapter by signal. The signals are blocked in
// every thread and taken by one watcher thread, so none can cut the shutdown short.
#pragma once

#include <functional>

// Blocks the three signals in the calling thread and in every thread it creates afterwards: call
// it before any thread starts.
void blockTerminationSignals();

// Starts a thread that calls onSignal for each of the signals, including any that arrived while
// they were blocked. The thread runs until the process ends.
void watchTerminationSignals(std::function<void()> onSignal);
