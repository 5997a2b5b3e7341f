// The board model's evaluation contract: what the first evaluation does, when edges are seen,
// how the reset holds, and how the host's writes through the access functions land.
#include "boardFixture.h"
#include "childProcess.h"

#include <thread>

namespace {

constexpr uint32_t RESET_PC = 0x80000000u;
constexpr uint32_t IDLE = 0, IF = 1;

using ModelShell = BoardFixture;

// The runtime's fatal routine ends the process with status 1 (or aborts, in debug mode).
bool stoppedByFatalError(const ChildResult& child) { return !child.exited || child.status == 1; }

TEST_F(ModelShell, IdentifiesItself) {
    EXPECT_STREQ(model->modelName(), "Vtb");
    EXPECT_STREQ(model->name(), "TOP");
    EXPECT_STREQ(model->hierName(), "TOP");
    EXPECT_EQ(model->threads(), 4u);
    EXPECT_FALSE(model->eventsPending());
}

TEST_F(ModelShell, EverythingIsZeroBeforeTheFirstEvaluation) {
    select("u_cpu");
    EXPECT_EQ(Vtb::cpu_get_pc(), 0u);
    EXPECT_EQ(model->clk_i, 0);
    EXPECT_EQ(model->rst_ni, 0);
    EXPECT_EQ(model->sevensegment_1_o, 0);
    EXPECT_EQ(model->led_r_o[0], 0u);
}

TEST_F(ModelShell, FirstEvaluationAppliesTheResetWithoutAnEdge) {
    resetEvaluation();
    select("u_cpu");
    EXPECT_EQ(Vtb::cpu_get_pc(), RESET_PC);
    EXPECT_EQ(Vtb::cpu_get_st(), IDLE);
}

TEST_F(ModelShell, FirstEvaluationOutOfResetRunsTheClockedProcessesOnce) {
    model->clk_i = 0;
    model->rst_ni = 1;
    model->eval_step();
    select("u_cpu");
    EXPECT_EQ(Vtb::cpu_get_st(), IF) << "IDLE moves on at a clock edge";
    EXPECT_EQ(Vtb::cpu_get_pc(), 0u) << "no reset was applied";
}

TEST_F(ModelShell, ResetHoldsWhileAssertedAndItsReleaseChangesNothing) {
    resetEvaluation();
    select("u_cpu");
    clock(3);
    EXPECT_EQ(Vtb::cpu_get_st(), IDLE);
    model->rst_ni = 1;
    model->eval_step();
    EXPECT_EQ(Vtb::cpu_get_st(), IDLE) << "releasing the reset is no edge";
    clock();
    EXPECT_EQ(Vtb::cpu_get_st(), IF);
}

TEST_F(ModelShell, EdgesNeedAnEvaluationBetweenPortWrites) {
    resetEvaluation();
    model->clk_i = 0;
    model->rst_ni = 1;
    model->eval_step();
    model->clk_i = 1;
    model->clk_i = 0;
    model->eval_step();
    select("u_cpu");
    EXPECT_EQ(Vtb::cpu_get_st(), IDLE) << "a pulse no evaluation saw is no edge";
}

TEST_F(ModelShell, AssertingTheResetAloneAppliesIt) {
    resetEvaluation();
    model->rst_ni = 1;
    clock(2);  // the clock is already high after the reset evaluation: the first rising half is no edge
    select("u_cpu");
    ASSERT_EQ(Vtb::cpu_get_st(), IF);
    model->rst_ni = 0;
    model->eval_step();
    EXPECT_EQ(Vtb::cpu_get_st(), IDLE);
}

TEST_F(ModelShell, HostWritesLandInTheNextEvaluationAfterItsClockedUpdate) {
    resetEvaluation();
    model->rst_ni = 1;
    model->clk_i = 0;
    model->eval_step();
    select("u_cpu");

    Vtb::cpu_set_pc(RESET_PC + 0x100);
    Vtb::cpu_set_pc(RESET_PC + 0x200);  // the later write wins
    Vtb::cpu_set_pc(RESET_PC + 2);      // refused: not word-aligned
    EXPECT_EQ(Vtb::cpu_get_pc(), RESET_PC) << "a pending write is not visible before the evaluation";

    model->clk_i = 1;
    model->eval_step();  // this edge alone would move IDLE to IF; the write forces IDLE after it
    EXPECT_EQ(Vtb::cpu_get_pc(), RESET_PC + 0x200);
    EXPECT_EQ(Vtb::cpu_get_st(), IDLE);

    model->clk_i = 0;
    model->eval_step();
    clock();
    EXPECT_EQ(Vtb::cpu_get_st(), IF) << "each write is applied once";
}

TEST_F(ModelShell, WritesBeforeTheFirstEvaluationOverrideTheReset) {
    select("u_cpu");
    Vtb::cpu_set_pc(RESET_PC + 0x40);
    resetEvaluation();
    EXPECT_EQ(Vtb::cpu_get_pc(), RESET_PC + 0x40);
}

TEST_F(ModelShell, WritesMadeOnAnotherThreadLandAtTheNextEvaluation) {
    resetEvaluation();
    std::thread([] {
        svSetScope(svGetScopeFromName("TOP.tb.u_cpu"));
        Vtb::cpu_set_pc(RESET_PC + 0x80);
    }).join();
    model->eval_step();
    select("u_cpu");
    EXPECT_EQ(Vtb::cpu_get_pc(), RESET_PC + 0x80);
}

TEST_F(ModelShell, AccessFunctionsStopTheProcessWithoutTheirScope) {
    const ChildResult noScope = runInChild([] {
        svSetScope(nullptr);
        Vtb::cpu_get_pc();
    });
    EXPECT_TRUE(stoppedByFatalError(noScope));
    EXPECT_NE(noScope.out.find("%Error: unknown:0: Testbench C called 'cpu_get_pc' but scope wasn't set, "
                               "perhaps due to dpi import call without 'context', or missing svSetScope. "
                               "See IEEE 1800-2023 35.5.3.\nAborting...\n"),
              std::string::npos)
        << noScope.out;

    const ChildResult otherScope = runInChild([] {
        svSetScope(svGetScopeFromName("TOP.tb.u_but"));
        Vtb::cpu_set_pc(RESET_PC);
    });
    EXPECT_TRUE(stoppedByFatalError(otherScope));
    EXPECT_NE(otherScope.out.find("Testbench C called 'cpu_set_pc' but this DPI export function exists only "
                                  "in other scopes, not scope 'TOP.tb.u_but'"),
              std::string::npos)
        << otherScope.out;
}

// The model needs 4 threads even where the process may use fewer processors (run under
// `taskset -c 0,1` by CTest); standard output must stay clean, as it carries the debug protocol.
TEST(ModelContext, ModelStartsOnAnyProcessorCountWithCleanStandardOutput) {
    const ChildResult child = runInChild([] {
        VerilatedContext context;
        ensureModelThreads(context);
        Vtb model(&context, "TOP");
        model.clk_i = 1;
        model.eval_step();
    });
    EXPECT_TRUE(child.exited) << child.out << child.err;
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.out, "");
}

}  // namespace
