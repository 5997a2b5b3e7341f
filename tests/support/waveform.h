// The board's waveform as a test reads it: a recorder that clocks the model and dumps every
// signal after each evaluation, and a reader that answers what a signal held at a dump. For
// signals that no access function shows, such as the bus request between the core and devices.
#pragma once

#include "Vtb.h"
#include "boardVcd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class WaveRecorder {
public:
    // Opens the waveform file at path for the model; the context must not have been traced yet.
    WaveRecorder(VerilatedContext& context, Vtb& model, const std::string& path);
    ~WaveRecorder();
    // One clock, as the debugger makes it, with a dump after each half.
    void clock(unsigned count = 1);
    // Writes out everything dumped so far.
    void close();

private:
    Vtb& model_;
    std::unique_ptr<BoardVcd> vcd_;
    uint64_t time_ = 0;
    void evalAndDump();
};

class Waveform {
public:
    explicit Waveform(const std::string& path);
    // The dump times, in order.
    const std::vector<uint64_t>& times() const { return times_; }
    // The value that a signal, named by its scopes below TOP ("tb.u_cpu.st_q"), held at a dump;
    // signals wider than 64 bits are not kept.
    uint64_t value(const std::string& signal, uint64_t time) const;

private:
    std::map<std::string, std::string> idOfSignal_;
    std::map<std::string, std::map<uint64_t, uint64_t>> changesOfId_;
    std::vector<uint64_t> times_;
};
