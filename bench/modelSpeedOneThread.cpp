// The design verilated for one thread, clocked unpaced: prints its clocks per second, for
// modelSpeed to set beside the board model's own figure.
#include "Vboard1.h"
#include "clockRate.h"
#include "mem.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const unsigned clocks = argc > 1 ? unsigned(std::stoul(argv[1])) : 1000000;
    mem_init(BENCH_PROGRAM);
    VerilatedContext context;
    Vboard1 model(&context, "TOP");
    std::printf("%.0f\n", clockRate(model, clocks));
}
