// What the request handlers share: the protocol's fixed identifiers, the traffic log, the two
// one-shot signals of start-up and shutdown, the simulation controller and the run thread.
#pragma once

#include "dap/streams.h"
#include "dap/types.h"
#include "event.h"
#include "verilator.h"

#include <memory>
#include <thread>

struct Adapter {
    static constexpr dap::integer threadId = 100;
    static constexpr dap::integer frameId = 200;
    static constexpr dap::integer localsReference = 300;
    static constexpr dap::integer systemReference = 310;

    // The traffic log; null outside logging mode, which also decides whether a waveform is written.
    std::shared_ptr<dap::Writer> log;
    Event configured;
    Event terminate;
    sim_t sim;
    // The thread of the run loop that the last continue started, until a pause or the next
    // continue joins it.
    std::unique_ptr<std::thread> runThread;

    explicit Adapter(std::shared_ptr<dap::Writer> log_) : log(std::move(log_)), sim(log != nullptr) {}

    // Starts the shutdown. Firing configured as well lets a start-up that still waits for the
    // configuration go straight on to it.
    void end() {
        terminate.fire();
        configured.fire();
    }
};
