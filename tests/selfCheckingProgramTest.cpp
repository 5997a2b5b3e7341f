// RV32I programs that check their own results (programs/selfCheck.h) run on the board to their
// end; every check they recorded must hold, and none may be missing.
#include "programFixture.h"
#include "programs/selfCheck.h"

#include "mem.h"

#include <cstdio>

namespace {

constexpr unsigned MAX_CLOCKS = 100000;
// A record is three words: source line, value, expected value.
constexpr uint32_t RECORD_BYTES = 12;

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

class SelfCheckingProgram : public ProgramFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SelfCheckingProgram, PassesEveryCheck) {
    const std::string program = GetParam();
    loadProgram(program.c_str());
    startBoard();
    ASSERT_TRUE(runUntilEnd(MAX_CLOCKS)) << program << " did not end";

    const uint32_t declared = mem_rd(REPORT_CHECKS);
    // s11 ends one record past the last one written, so its distance from REPORT_RECORDS divided
    // by 12 counts the checks that ran. For example, 0x80040028 gives 36 / 12 = 3.
    const uint32_t recorded = (Vtb::cpu_get_gpr(REPORT_POINTER_REGISTER) - REPORT_RECORDS) / RECORD_BYTES;
    EXPECT_GT(declared, 0u);
    EXPECT_EQ(recorded, declared) << "checks were skipped";
    for (uint32_t i = 0; i < recorded; ++i) {
        const uint32_t record = REPORT_RECORDS + i * RECORD_BYTES;
        // The value and expected value sit at offsets 4 and 8 of each record; offset 0 holds the
        // line, used in the message.
        const uint32_t value = mem_rd(record + 4), expected = mem_rd(record + 8);
        EXPECT_EQ(value, expected) << program << ".S:" << mem_rd(record) << ": got " << hex(value)
                                   << ", expected " << hex(expected);
    }
}

// Each name is passed to loadProgram and also names its instantiated test.
INSTANTIATE_TEST_SUITE_P(Rv32i, SelfCheckingProgram,
                         ::testing::Values("aluOps", "branches", "loadStore", "csrOps", "traps"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
