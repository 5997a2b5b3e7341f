// The core's access functions: reads see the state the last evaluation left, writes land in the
// next evaluation after its clocked update, and arguments out of range read 0 or do nothing.
#include "coreFixture.h"

#include "mem.h"

namespace {

// Address of the first fetch after the reset; the tests read the first instruction words from
// memory here and place the PC target 0x100 above it.
constexpr uint32_t RESET_PC = 0x80000000u;
constexpr uint32_t A0 = 10;
constexpr uint32_t ADDI_A0_1 = 0x00100513;  // addi a0, zero, 1: the sixth instruction of timing.S

// Every test starts from the timing program with the board started, u_cpu selected and the core
// still in IDLE.
class CoreAccess : public CoreFixture {
protected:
    void SetUp() override {
        loadProgram("timing");
        startBoard();
        select("u_cpu");
    }
};

// Both writes to x5 wait for the next eval_step, and the second one replaces the first.
TEST_F(CoreAccess, GeneralRegisterWritesLandInTheNextEvaluationLastCallWinning) {
    Vtb::cpu_set_gpr(5, 1);
    Vtb::cpu_set_gpr(5, 2);
    EXPECT_EQ(Vtb::cpu_get_gpr(5), 0u) << "not before the evaluation";
    model->eval_step();
    EXPECT_EQ(Vtb::cpu_get_gpr(5), 2u);
    Vtb::cpu_set_gpr(31, 0xFFFFFFFF);
    // Register 0 ignores writes and 32 is past the last register, so both read 0 after the
    // evaluation, while x31 takes all 32 bits.
    Vtb::cpu_set_gpr(0, 7);
    Vtb::cpu_set_gpr(32, 7);
    model->eval_step();
    EXPECT_EQ(Vtb::cpu_get_gpr(31), 0xFFFFFFFFu);
    EXPECT_EQ(Vtb::cpu_get_gpr(0), 0u);
    EXPECT_EQ(Vtb::cpu_get_gpr(32), 0u);
}

// One CSR write: its number, the value written and the value read after one evaluation, which
// shows the bits that CSR keeps.
struct CsrCase {
    uint32_t number, written, readBack;
};

class CsrAccess : public CoreAccess, public ::testing::WithParamInterface<CsrCase> {};

TEST_P(CsrAccess, WritesTheFieldsOfTheCsrInstructions) {
    Vtb::cpu_set_csr(GetParam().number, GetParam().written);
    model->eval_step();
    EXPECT_EQ(Vtb::cpu_get_csr(GetParam().number), GetParam().readBack);
}

// A number above 0xFFF must not alias a CSR: 0x10300 has 0x300 as its low twelve bits, yet it
// reads 0 rather than mstatus's 0x1888. The two mcause cases show that bit 31 and the low four
// bits are kept, so 0x4F reads back as 0xF.
INSTANTIATE_TEST_SUITE_P(CoreAccess, CsrAccess,
                         ::testing::Values(CsrCase{0x300, 0xFFFFFFFF, 0x1888},        // mstatus
                                           CsrCase{0x304, 0xFFFFFFFF, 0x880},         // mie
                                           CsrCase{0x305, 0x80000003, 0x80000003},    // mtvec
                                           CsrCase{0x341, 0xFFFFFFFF, 0xFFFFFFFF},    // mepc
                                           CsrCase{0x342, 0x8000000B, 0x8000000B},    // mcause
                                           CsrCase{0x342, 0x0000004F, 0x0000000F},
                                           CsrCase{0x344, 0xFFFFFFFF, 0},             // mip
                                           CsrCase{0x345, 0xFFFFFFFF, 0},
                                           CsrCase{0x10300, 0xFFFFFFFF, 0}));

TEST_F(CoreAccess, InstructionWordFollowsTheBusInDecodeAndIsKeptUntilTheNext) {
    clock();
    ASSERT_EQ(state(), IF);
    EXPECT_EQ(Vtb::cpu_get_ins(), 0u) << "nothing decoded yet";
    clock();
    ASSERT_EQ(state(), DE);
    const uint32_t first = mem_rd(RESET_PC);
    EXPECT_EQ(Vtb::cpu_get_ins(), first);
    // From DE the three edges pass through EX and WB to the next IF.
    clock(3);
    ASSERT_EQ(state(), IF);
    EXPECT_EQ(Vtb::cpu_get_ins(), first) << "the previous word until the next decode";
    clock();
    EXPECT_EQ(Vtb::cpu_get_ins(), mem_rd(RESET_PC + 4));
}

TEST_F(CoreAccess, ProgramCounterWriteRestartsTheCoreAfterTheEdgesWriteBack) {
    const uint32_t target = RESET_PC + 0x100;
    while (!(state() == WB && Vtb::cpu_get_ins() == ADDI_A0_1)) clock();
    Vtb::cpu_set_pc(target + 2);  // refused: not word-aligned
    // The core sits in WB of addi a0, zero, 1 here, so this write meets that instruction's own
    // edge.
    Vtb::cpu_set_pc(target);
    clock();
    EXPECT_EQ(Vtb::cpu_get_pc(), target);
    EXPECT_EQ(state(), IDLE);
    EXPECT_EQ(Vtb::cpu_get_gpr(A0), 1u) << "the write-back of the WB edge still happens";
    // IDLE lasts one clock, and the fetch then starts at the written PC.
    clock();
    EXPECT_EQ(state(), IF);
    EXPECT_EQ(Vtb::cpu_get_pc(), target);
}

TEST_F(CoreAccess, FetchFromAPeripheralPageDecodesItsReadData) {
    constexpr uint32_t RNG = 0x40000000u;
    constexpr uint32_t THIRD_RANDOM_NUMBER = 0xAAAAAB22u;  // the register after three clocks
    Vtb::cpu_set_pc(RNG);
    clock(3);  // IDLE, then the fetch, sampled at the third edge since the reset
    ASSERT_EQ(state(), DE);
    EXPECT_EQ(Vtb::cpu_get_ins(), THIRD_RANDOM_NUMBER) << "the fetch's error is not looked at";
    clock(2);  // opcode 0x22 is illegal
    EXPECT_EQ(state(), IF);
    // Cause 2 with mepc at the peripheral address shows that the trap came from the fetched word
    // itself.
    EXPECT_EQ(Vtb::cpu_get_csr(0x342), 2u);
    EXPECT_EQ(Vtb::cpu_get_csr(0x341), RNG);
}

}  // namespace
