// Runs the program busOps on the board: it performs a list of loads and stores that a test gives
// and reports what each returned, so a test can exercise a device's register map from the core.
#pragma once

#include "programFixture.h"

#include <cstdint>
#include <vector>

struct BusOp {
    enum Kind : uint32_t { LW, LHU, LBU, SW, SH, SB } kind;
    uint32_t address;
    uint32_t value = 0;  // stored by SW, SH and SB
};

struct BusResult {
    uint32_t loaded;  // the loaded word (0 for a store or a faulting load)
    uint32_t cause;   // mcause of the trap the access raised, 0 when none
};

// Trap causes an access can raise.
constexpr uint32_t LOAD_ACCESS_FAULT = 5;
constexpr uint32_t STORE_ACCESS_FAULT = 7;

class BusOpsFixture : public ProgramFixture {
protected:
    // Loads busOps, resets the board and lets the program reach its wait for the go word.
    void start();
    // Performs the operations in order and returns their results; the program has ended after it.
    std::vector<BusResult> perform(const std::vector<BusOp>& ops);
    // start() and perform() in one.
    std::vector<BusResult> run(const std::vector<BusOp>& ops) {
        start();
        return perform(ops);
    }
};
