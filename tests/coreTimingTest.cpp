// The control sequence: each kind of instruction passes through its own states, one clock each,
// and a reset returns the core to IDLE at the start of RAM.
#include "coreFixture.h"

#include <vector>

namespace {

using CoreTiming = CoreFixture;

constexpr uint32_t MTVEC = 0x305, MEPC = 0x341, MCAUSE = 0x342;
constexpr const char* COMPLETES = "IF DE EX WB";

struct Step {
    const char* instruction;
    const char* states;
};

TEST_F(CoreTiming, EachKindOfInstructionTakesItsStates) {
    loadProgram("timing");
    startBoard();
    ASSERT_EQ(state(), IDLE);
    clock();
    ASSERT_EQ(state(), IF) << "IDLE lasts one clock";

    std::vector<Step> steps = {
        {"auipc", COMPLETES},     {"addi", COMPLETES},          {"csrw", COMPLETES},
        {"auipc", COMPLETES},     {"addi", COMPLETES},          {"addi", COMPLETES},
        {"lw", COMPLETES},        {"sw", COMPLETES},            {"beq taken", COMPLETES},
        {"bne not taken", COMPLETES}, {"jal", COMPLETES},       {"fence", COMPLETES},
    };
    // Each trap is followed by the handler that steps over the trapping instruction.
    const auto trap = [&steps](Step step) {
        steps.push_back(step);
        steps.insert(steps.end(), {{"handler: csrr", COMPLETES},
                                   {"handler: addi", COMPLETES},
                                   {"handler: csrw", COMPLETES},
                                   {"handler: mret", "IF DE IE"}});
    };
    trap({"ecall", "IF DE IE"});
    trap({"misaligned lw", "IF DE EX IE"});
    trap({"lw that no device answers", "IF DE EX WB IE"});
    steps.insert(steps.end(), {{"auipc", COMPLETES},
                               {"addi", COMPLETES},
                               {"jr to a misaligned address", COMPLETES},
                               {"misaligned fetch", "IF IE"}});

    for (const Step& step : steps) EXPECT_EQ(clockInstruction(), step.states) << step.instruction;
}

TEST_F(CoreTiming, MisalignedTrapVectorAlternatesBetweenFetchAndTrap) {
    loadProgram("timing");
    startBoard();
    clock();
    for (int i = 0; i < 3; ++i) clockInstruction();  // the program has set mtvec now
    Vtb::cpu_set_csr(MTVEC, 0x80000006);
    while (clockInstruction() != "IF DE IE") {}  // up to the ecall
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(clockInstruction(), "IF IE");
        EXPECT_EQ(Vtb::cpu_get_pc(), 0x80000006u);
        EXPECT_EQ(Vtb::cpu_get_csr(MEPC), 0x80000006u);
        EXPECT_EQ(Vtb::cpu_get_csr(MCAUSE), 0u);
    }
}

TEST_F(CoreTiming, ResetMidProgramRestartsTheCoreAndKeepsRegistersAndCsrs) {
    loadProgram("timing");
    startBoard();
    clock();
    for (int i = 0; i < 7; ++i) clockInstruction();  // through the first load
    const uint32_t a0 = Vtb::cpu_get_gpr(10), mtvec = Vtb::cpu_get_csr(MTVEC);
    ASSERT_EQ(a0, 1u);
    clock(2);  // into the store's execute
    model->rst_ni = 0;
    model->eval_step();
    EXPECT_EQ(state(), IDLE) << "the reset acts at once";
    EXPECT_EQ(Vtb::cpu_get_pc(), 0x80000000u);
    clock(2);
    EXPECT_EQ(state(), IDLE) << "and holds while asserted";
    EXPECT_EQ(Vtb::cpu_get_gpr(10), a0);
    EXPECT_EQ(Vtb::cpu_get_csr(MTVEC), mtvec);
    model->rst_ni = 1;
    clock();
    EXPECT_EQ(state(), IF);
    EXPECT_EQ(clockInstruction(), COMPLETES) << "the program starts again";
}

// The state register never takes 6 or 7 by itself; one that holds such a value anyway (set here
// past the design) presents no request and returns to IDLE at the next edge, keeping the PC.
class OutOfRangeState : public CoreFixture, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(OutOfRangeState, ReturnsToIdleAtTheNextEdgeWithoutARequest) {
    loadProgram("timing");
    startBoard();
    clock();
    ASSERT_EQ(state(), IF);
    auto& design = *model->rootp;
    design.tb__DOT__u_cpu__DOT__st_q = GetParam();
    model->eval_step();
    EXPECT_EQ(state(), GetParam());
    EXPECT_EQ(design.tb__DOT__u_cpu__DOT__st_nxt, IDLE);
    EXPECT_EQ(design.tb__DOT__u_bus__DOT__bus_en, 0) << "the fetch is withdrawn";
    EXPECT_EQ(clockInstruction(), stateName(GetParam()) + " IDLE") << "one clock, then a fetch";
    EXPECT_EQ(Vtb::cpu_get_pc(), 0x80000000u);
    EXPECT_EQ(clockInstruction(), COMPLETES) << "the first instruction again";
}

INSTANTIATE_TEST_SUITE_P(CoreTiming, OutOfRangeState, ::testing::Values(6, 7));

}  // namespace
