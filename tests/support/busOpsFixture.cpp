/*
 * Drives busOps through a mailbox in RAM. The test writes the operation count and 12-byte records
 * of kind, address and value, and fills each 8-byte result slot with NO_RESULT. It then sets GO to
 * 1 and clocks until the program sets GO back to 0, and reads the loaded value and the cause from
 * each slot.
 */
#include "busOpsFixture.h"

#include "mem.h"

namespace {

// The layout busOps reads and writes (see tests/programs/busOps.S).
constexpr uint32_t GO = 0x80010000u;
constexpr uint32_t COUNT = GO + 4;
constexpr uint32_t OPS = GO + 8;
constexpr uint32_t RESULTS = 0x80020000u;
constexpr uint32_t NO_RESULT = 0xFFFFFFFFu;  // a slot the program did not write
// Enough for the start-up, and for any one operation with its trap.
constexpr unsigned START_CLOCKS = 100;
constexpr unsigned CLOCKS_PER_OP = 150;

}  // namespace

void BusOpsFixture::start() {
    loadProgram("busOps");
    // GO is cleared before reset, so the program starts by waiting instead of running a stale
    // list.
    mem_wr(GO, 0, 0xF);
    startBoard();
    clock(START_CLOCKS);
}

std::vector<BusResult> BusOpsFixture::perform(const std::vector<BusOp>& ops,
                                              const std::function<void()>& beforeEachClock) {
    mem_wr(COUNT, uint32_t(ops.size()), 0xF);
    for (size_t i = 0; i < ops.size(); ++i) {
        mem_wr(OPS + 12 * i, ops[i].kind, 0xF);
        mem_wr(OPS + 12 * i + 4, ops[i].address, 0xF);
        mem_wr(OPS + 12 * i + 8, ops[i].value, 0xF);
        // The marker makes a slot the program never wrote show up in the results.
        mem_wr(RESULTS + 8 * i, NO_RESULT, 0xF);
        mem_wr(RESULTS + 8 * i + 4, NO_RESULT, 0xF);
    }
    mem_wr(GO, 1, 0xF);
    // The clock limit scales with the list; for example, 3 operations allow 100 + 3 × 150 = 550
    // clocks.
    const unsigned limit = START_CLOCKS + CLOCKS_PER_OP * unsigned(ops.size());
    unsigned clocks = 0;
    // The post-increment lets exactly limit clocks run before the loop gives up.
    while (mem_rd(GO) != 0 && clocks++ < limit) {
        if (beforeEachClock) beforeEachClock();
        clock();
    }
    EXPECT_EQ(mem_rd(GO), 0u) << "busOps did not finish its list";
    std::vector<BusResult> results;
    for (size_t i = 0; i < ops.size(); ++i)
        results.push_back({mem_rd(RESULTS + 8 * i), mem_rd(RESULTS + 8 * i + 4)});
    return results;
}
