// How well the paced run loop holds its pace of 10,000 clocks a second, with and without the
// waveform, with the processor time the process takes meanwhile (100% is one processor busy), and
// what a step by line and the per-clock breakpoint test cost.
// Usage: runPace [seconds]   (run it under `taskset -c 0,1` for a two-processor figure)
#include "verilator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
const std::string PROGRAM = std::string(BENCH_PROGRAMS_DIR) + "/spin.S";

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Processor time of the whole process so far (every thread, user and system), in seconds.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void measure(bool logging, double seconds) {
    // Logging mode writes dump.vcd beside the program: use a copy in a scratch folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("runPace." + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "out");
    for (const char* name : {"out/spin", "out/spin.bin"})
        std::filesystem::copy_file(std::string(BENCH_PROGRAMS_DIR) + "/" + name, dir / name,
                                   std::filesystem::copy_options::overwrite_existing);

    sim_t sim(logging);
    sim.callback = [](sim_t::Event, std::optional<std::string>) {};
    sim.load((dir / "spin.S").string(), (dir / "out/spin.bin").string(), (dir / "out/spin").string());

    sim.runinsn();  // into the loop, whose every step runs the full 100 clocks
    const auto stepStart = Clock::now();
    const int steps = 200;
    for (int i = 0; i < steps; ++i) sim.runinsn();
    const double perStep = microseconds(Clock::now() - stepStart) / steps;

    const int tests = 100000;
    const auto testStart = Clock::now();
    for (int i = 0; i < tests; ++i) sim.breakpointHit();
    const double perTest = microseconds(Clock::now() - testStart) / tests;

    const uint64_t startTime = sim.contextp->time();
    sim.running = true;
    const double processorAtStart = processorSeconds();
    const auto runStart = Clock::now();
    std::thread runner([&] { sim.run(); });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    sim.pause();
    runner.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - runStart).count();
    const double processorUse = (processorSeconds() - processorAtStart) / elapsed;
    const double clocks = double(sim.contextp->time() - startTime) / 2;
    sim.finish();

    std::printf("%-11s run: %8.0f clocks/s (%.2f%% of 10000, CPU %3.0f%%)   step by line (100 clocks): %7.1f us   "
                "breakpoint test: %.3f us\n",
                logging ? "logging" : "no logging", clocks / elapsed, clocks / elapsed / 100, processorUse * 100, perStep,
                perTest);
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::printf("processors available: %d\n", CPU_COUNT(&allowed));
    // A process per mode: the memory store takes one image per process.
    for (bool logging : {false, true}) {
        std::fflush(stdout);
        if (fork() == 0) {
            measure(logging, seconds);
            std::fflush(stdout);
            _exit(0);
        }
        wait(nullptr);
    }
}
