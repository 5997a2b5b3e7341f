// The external interrupt as the core takes it: only at a fetch, after the instruction in progress
// has written back, with its own cause; an ecall in decode keeps its own cause.
#include "coreFixture.h"

#include "mem.h"

namespace {

constexpr uint32_t MSTATUS = 0x300, MTVEC = 0x305, MEPC = 0x341, MCAUSE = 0x342, MIP = 0x344;
constexpr uint32_t MSTATUS_MIE = 0x8;
constexpr uint32_t EXTERNAL_INTERRUPT = 0x8000000Bu, ECALL = 11;
constexpr uint32_t A1 = 11, A2 = 12;
constexpr uint32_t ECALL_WORD = 0x00000073;

class CoreInterrupt : public CoreFixture {
protected:
    // Starts the program with its options and lets it reach its wait loop.
    void start(bool intoEcall = false, bool levelMode = false) {
        loadProgram("interrupt");
        select("u_cpu");
        Vtb::cpu_set_gpr(A1, intoEcall);
        Vtb::cpu_set_gpr(A2, levelMode);
        startBoard();
        for (unsigned i = 0; i < 200 && !(Vtb::cpu_get_csr(MSTATUS) & MSTATUS_MIE); ++i) clock();
        ASSERT_TRUE(Vtb::cpu_get_csr(MSTATUS) & MSTATUS_MIE) << "the program did not enable the interrupt";
    }

    // Checks the trap entry of the interrupt that the IF at pc took, after the edge ending its IE.
    void expectInterruptEntry(uint32_t pc, uint32_t cause = EXTERNAL_INTERRUPT) {
        EXPECT_EQ(Vtb::cpu_get_csr(MCAUSE), cause);
        EXPECT_EQ(Vtb::cpu_get_csr(MEPC), pc) << "the instruction that was not fetched";
        EXPECT_EQ(Vtb::cpu_get_pc(), Vtb::cpu_get_csr(MTVEC));
        EXPECT_EQ(Vtb::cpu_get_csr(MSTATUS), 0x1880u) << "MIE saved in MPIE and cleared";
    }
};

struct PressCase {
    CoreFixture::State pressedIn;
    const char* statesUntilTaken;
};

class InterruptRequest : public CoreInterrupt, public ::testing::WithParamInterface<PressCase> {};

// A press is latched at the next rising edge; the request then waits for the next fetch.
TEST_P(InterruptRequest, IsTakenAtTheNextFetchAfterTheInstructionInProgress) {
    start();
    clock(8);  // well inside the loop
    while (state() != GetParam().pressedIn) clock();
    model->button_center_i = 1;
    std::string states;
    uint32_t fetchPc = 0;
    for (unsigned i = 0; i < 10 && state() != IE; ++i, clock()) {
        states += stateName(state()) + " ";
        if (state() == IF) fetchPc = Vtb::cpu_get_pc();
    }
    EXPECT_EQ(states + stateName(state()), GetParam().statesUntilTaken);
    clock();
    expectInterruptEntry(fetchPc);
}

INSTANTIATE_TEST_SUITE_P(PressedIn, InterruptRequest,
                         ::testing::Values(PressCase{CoreFixture::IF, "IF DE EX WB IF IE"},
                                           PressCase{CoreFixture::DE, "DE EX WB IF IE"},
                                           PressCase{CoreFixture::EX, "EX WB IF IE"},
                                           PressCase{CoreFixture::WB, "WB IF IE"}),
                         [](const auto& info) { return CoreFixture::stateName(info.param.pressedIn); });

TEST_F(CoreInterrupt, EcallKeepsItsCauseWhenTheInterruptArrivesInItsDecode) {
    start(true);
    uint32_t ecall = 0x80000000u;
    while (mem_rd(ecall) != ECALL_WORD) ecall += 4;
    ASSERT_TRUE(clockUntil(IF, ecall));
    model->button_center_i = 1;
    clock();
    ASSERT_EQ(state(), DE);
    ASSERT_EQ(Vtb::cpu_get_csr(MIP), 0x800u) << "the interrupt is pending during the ecall's decode";
    clock(2);
    EXPECT_EQ(Vtb::cpu_get_csr(MCAUSE), ECALL);
    EXPECT_EQ(Vtb::cpu_get_csr(MEPC), ecall);
    EXPECT_EQ(state(), IF);
    clock();
    EXPECT_EQ(state(), DE) << "with MIE cleared the interrupt waits";
}

// The cause is formed in IE: a level request released after the IF that took it leaves code 0.
TEST_F(CoreInterrupt, LevelRequestReleasedBeforeTrapEntryLeavesNoInterruptCause) {
    start(false, true);
    while (state() != IF) clock();
    const uint32_t pc = Vtb::cpu_get_pc();
    model->button_center_i = 1;
    model->eval_step();
    clock();
    ASSERT_EQ(state(), IE);
    model->button_center_i = 0;
    clock();
    expectInterruptEntry(pc, 0);
}

}  // namespace
