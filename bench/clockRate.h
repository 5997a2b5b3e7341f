// Clocks a board model as the debugger does, unpaced, and measures how many clocks a second it
// takes. A template, so that the model class and the bare generated one are measured alike.
#pragma once

#include <chrono>

constexpr unsigned WARM_UP_CLOCKS = 10000;

template <class Model>
double clockRate(Model& model, unsigned clocks) {
    // The launch's reset evaluation, then the reset released.
    model.clk_i = 1;
    model.rst_ni = 0;
    model.eval_step();
    model.rst_ni = 1;
    const auto clock = [&model] {
        model.clk_i = 1;
        model.eval_step();
        model.clk_i = 0;
        model.eval_step();
    };
    for (unsigned i = 0; i < WARM_UP_CLOCKS; ++i) clock();
    const auto start = std::chrono::steady_clock::now();
    for (unsigned i = 0; i < clocks; ++i) clock();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return clocks / seconds.count();
}
