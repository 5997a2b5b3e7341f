// The board model's unpaced speed in clocks per second (one clock is two evaluations, as the
// debugger makes them) on a program that never ends, beside the same design verilated for one
// thread (modelSpeedOneThread, run as a child: the two designs cannot share a process).
//
// Usage: modelSpeed [clocks]
#include "Vtb.h"
#include "boardContext.h"
#include "clockRate.h"
#include "mem.h"

#include <cstdio>
#include <string>

namespace {

double oneThreadRate(unsigned clocks) {
    const std::string command = std::string(ONE_THREAD_BENCH) + " " + std::to_string(clocks);
    FILE* child = popen(command.c_str(), "r");
    double rate = 0;
    if (!child || std::fscanf(child, "%lf", &rate) != 1) std::fprintf(stderr, "%s failed\n", command.c_str());
    if (child) pclose(child);
    return rate;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned clocks = argc > 1 ? unsigned(std::stoul(argv[1])) : 1000000;
    mem_init(BENCH_PROGRAM);
    double modelRate;
    {
        VerilatedContext context;
        ensureModelThreads(context);
        Vtb model(&context, "TOP");
        modelRate = clockRate(model, clocks);
    }
    const double singleRate = oneThreadRate(clocks);
    std::printf("board model (%u threads): %.0f clocks/s\n", 4u, modelRate);
    std::printf("one thread:              %.0f clocks/s\n", singleRate);
    std::printf("ratio:                   %.2f\n", singleRate > 0 ? modelRate / singleRate : 0.0);
}
