// What the waveform costs: the first (full) dump, and the dump after each half clock, timed on
// its own beside the evaluation it follows, clocking as the debugger does on a program that never
// ends; then the same clocks without dumps.
// Usage: waveformDump [clocks]   (run it under `taskset -c 0,1` for a two-processor figure)
#include "Vtb.h"
#include "boardContext.h"
#include "boardVcd.h"
#include "mem.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct HalfClockTimes {
    Clock::duration eval{};
    Clock::duration dump[2]{};  // by the clock's level after the half: falling 0, rising 1
};

}  // namespace

int main(int argc, char** argv) {
    const unsigned clocks = argc > 1 ? unsigned(std::stoul(argv[1])) : 200000;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("waveformDump." + std::to_string(getpid()) + ".vcd");
    mem_init(BENCH_PROGRAM);
    VerilatedContext context;
    ensureModelThreads(context);
    BoardVcd vcd;  // before the model, as the controller builds them
    Vtb model(&context, "TOP");
    context.traceEverOn(true);
    context.trace(&vcd, 99, 0);
    vcd.open(path.c_str());

    model.clk_i = 1;
    model.rst_ni = 0;
    model.eval_step();
    uint64_t time = 0;
    HalfClockTimes times;
    const auto half = [&](uint8_t level, bool dumping) {
        model.clk_i = level;
        const auto start = Clock::now();
        model.eval_step();
        const auto evaluated = Clock::now();
        times.eval += evaluated - start;
        if (dumping) {
            vcd.dump(time);
            times.dump[level] += Clock::now() - evaluated;
        }
        ++time;
    };
    const auto run = [&](unsigned count, bool dumping) {
        times = {};
        const auto start = Clock::now();
        for (unsigned i = 0; i < count; ++i) {
            model.rst_ni = time > 2 ? 1 : 0;
            half(1, dumping);
            half(0, dumping);
        }
        return Clock::now() - start;
    };

    const auto fullStart = Clock::now();
    vcd.dump(time++);
    const double fullDump = microseconds(Clock::now() - fullStart);
    run(10000, true);  // warm-up
    const auto sizeBefore = std::filesystem::file_size(path);
    const Clock::duration withDumps = run(clocks, true);
    vcd.flush();
    const double bytesPerClock = double(std::filesystem::file_size(path) - sizeBefore) / clocks;
    const HalfClockTimes dumping = times;
    const Clock::duration withoutDumps = run(clocks, false);
    const HalfClockTimes plain = times;
    vcd.close();
    std::filesystem::remove(path);

    const double rising = microseconds(dumping.dump[1]) / clocks;
    const double falling = microseconds(dumping.dump[0]) / clocks;
    std::printf("first (full) dump:        %8.1f us\n", fullDump);
    std::printf("dump per half clock:      %8.2f us mean (rising %.2f us, falling %.2f us)\n",
                (rising + falling) / 2, rising, falling);
    std::printf("evaluation per half clock:%8.2f us with dumps, %.2f us without\n",
                microseconds(dumping.eval) / clocks / 2, microseconds(plain.eval) / clocks / 2);
    std::printf("unpaced clock rate:       %8.0f clocks/s with dumps, %.0f without\n",
                clocks / std::chrono::duration<double>(withDumps).count(),
                clocks / std::chrono::duration<double>(withoutDumps).count());
    std::printf("dumps' share of a paced clock (100 us): %.1f%%; waveform: %.0f bytes per clock\n",
                rising + falling, bytesPerClock);
}
