// A board model in a fresh simulation context, with helpers to clock it the way the debugger does.
#pragma once

#include "Vtb.h"
#include "boardContext.h"
#include "verilated.h"

#include <gtest/gtest.h>

#include <memory>

class BoardFixture : public ::testing::Test {
protected:
    std::unique_ptr<VerilatedContext> context = makeContext();
    std::unique_ptr<Vtb> model = std::make_unique<Vtb>(context.get(), "TOP");

    static std::unique_ptr<VerilatedContext> makeContext() {
        auto ctx = std::make_unique<VerilatedContext>();
        ensureModelThreads(*ctx);
        return ctx;
    }

    // Selects the design scope of a unit ("u_cpu", ...) for this thread's access-function calls.
    void select(const char* unit) {
        const std::string name = std::string("TOP.tb.") + unit;
        svScope scope = svGetScopeFromName(name.c_str());
        ASSERT_NE(scope, nullptr) << name;
        svSetScope(scope);
    }

    // The launch's reset evaluation: clock high, reset asserted, one evaluation.
    void resetEvaluation() {
        model->clk_i = 1;
        model->rst_ni = 0;
        model->eval_step();
    }

    // One clock: the rising half, then the falling half, each evaluated.
    void clock(unsigned count = 1) {
        for (unsigned i = 0; i < count; ++i) {
            model->clk_i = 1;
            model->eval_step();
            model->clk_i = 0;
            model->eval_step();
        }
    }
};
