// Runs the program busOps on the board: it performs lists of loads and stores that a test gives
// and reports what each returned, so a test can exercise a device's register map from the core.
#pragma once

#include "programFixture.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

struct BusOp {
    enum Kind : uint32_t { LW, LHU, LBU, SW, SH, SB } kind;
    uint32_t address;
    uint32_t value = 0;  // stored by SW, SH and SB
};

struct BusResult {
    uint32_t loaded;  // the loaded word (0 for a store or a faulting load)
    uint32_t cause;   // mcause of the trap the access raised, 0 when none
    bool operator==(const BusResult&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const BusResult& result) {
    return out << "{loaded 0x" << std::hex << result.loaded << std::dec << ", cause " << result.cause << "}";
}

// Trap causes an access can raise.
constexpr uint32_t LOAD_ACCESS_FAULT = 5;
constexpr uint32_t STORE_ACCESS_FAULT = 7;

class BusOpsFixture : public ProgramFixture {
protected:
    // Loads busOps, resets the board and lets the program reach its wait for a list.
    void start();
    // Performs the operations in order and returns their results. The program then waits for the
    // next list, so the board can be driven and perform() called again. beforeEachClock, when
    // given, runs before every clock of the list, to drive the board's inputs in a chosen cycle.
    std::vector<BusResult> perform(const std::vector<BusOp>& ops,
                                   const std::function<void()>& beforeEachClock = {});
};
