// The simulation controller on a real cross-built program: reset timing, stepping by line,
// breakpoints across two files, the paced run loop, pause, and board-change reports. Each test
// launches in a process of its own (the memory store takes one image per process).
#include "freshProcess.h"
#include "verilator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Event = sim_t::Event;

const std::string PROGRAMS = TEST_PROGRAMS_DIR;
const std::string MAIN_FILE = PROGRAMS + "/lines.S";
const std::string HELPER_FILE = PROGRAMS + "/helper.inc";

// A controller whose reports are recorded. A run reports on its own thread while the test's
// thread reads the record (and pauses, which reports too), so the record has a lock of its own,
// and the time is read under the controller's lock, as the run loop advances it under that lock.
struct Controller {
    sim_t sim{false};

    Controller() {
        sim.callback = [this](Event event, std::optional<std::string>) {
            std::lock_guard<std::mutex> lock(recordMutex);
            record.push_back(event);
        };
    }
    void launch() { sim.load(MAIN_FILE, PROGRAMS + "/out/lines.bin", PROGRAMS + "/out/lines"); }
    std::vector<Event> events() {
        std::lock_guard<std::mutex> lock(recordMutex);
        return record;
    }
    void clearEvents() {
        std::lock_guard<std::mutex> lock(recordMutex);
        record.clear();
    }
    uint64_t time() {
        std::lock_guard lock(sim.simMutex);
        return sim.contextp->time();
    }

    // Runs the loop on a thread of its own, as the continue request does, until it stops.
    void runToStop() {
        sim.running = true;
        std::thread([this] { sim.run(); }).join();
    }
    // Steps by line until the position is the file and line given (a bounded number of steps).
    void stepTo(const std::string& file, int32_t line) {
        for (int i = 0; i < 50 && (sim.getFile() != file || sim.getLine() != line); ++i) sim.runinsn();
        ASSERT_EQ(sim.getFile(), file);
        ASSERT_EQ(sim.getLine(), line);
    }

private:
    std::mutex recordMutex;
    std::vector<Event> record;
};

TEST(SimController, ResetIsHeldForTheFirstTwoClocksAfterTheLaunch) {
    inFreshProcess([] {
        Controller c;
        c.launch();
        EXPECT_EQ(c.sim.pc(), 0x80000000u);
        EXPECT_EQ(c.time(), 0u);
        for (uint64_t start : {0u, 2u, 4u, 6u}) {
            ASSERT_EQ(c.time(), start);
            c.sim.runclk();
            EXPECT_EQ(c.sim.top->rst_ni, start > 2 ? 1 : 0) << "clock starting at " << start;
        }
        EXPECT_EQ(c.time(), 8u);
    });
}

TEST(SimController, StepsByLineWithinAndAcrossFiles) {
    inFreshProcess([] {
        Controller c;
        c.launch();
        EXPECT_EQ(c.sim.getLine(), 6);
        c.sim.runinsn();
        EXPECT_EQ(c.sim.getFile(), MAIN_FILE);
        EXPECT_EQ(c.sim.getLine(), 7);
        EXPECT_EQ(c.events().front(), Event::Step);
        EXPECT_EQ(c.events().back(), Event::BoardUpdate) << "the first board check reports";

        c.stepTo(MAIN_FILE, 9);
        c.sim.runinsn();  // the call
        EXPECT_EQ(c.sim.getFile(), HELPER_FILE);
        EXPECT_EQ(c.sim.getLine(), 5);
    });
}

TEST(SimController, AStepOnALoopingLineEndsAfterExactly100Clocks) {
    inFreshProcess([] {
        Controller c;
        c.launch();
        c.stepTo(MAIN_FILE, 12);
        const uint64_t before = c.time();
        c.sim.runinsn();
        EXPECT_EQ(c.time() - before, 200u);
        EXPECT_EQ(c.sim.getLine(), 12);
    });
}

TEST(SimController, WithThePcAtZeroNothingRuns) {
    inFreshProcess([] {
        Controller c;  // before any launch the PC reads 0
        EXPECT_EQ(c.sim.getLine(), 0);
        EXPECT_EQ(c.sim.getFile(), "");
        EXPECT_FALSE(c.sim.addBreakpoint(MAIN_FILE, 6));
        EXPECT_TRUE(c.sim.breakpoints.empty());
        c.sim.runinsn();
        EXPECT_EQ(c.events(), std::vector<Event>{Event::Step}) << "a step only reports";
        EXPECT_EQ(c.time(), 0u);
        c.clearEvents();
        c.runToStop();
        EXPECT_EQ(c.events(), (std::vector<Event>{Event::Breakpoint, Event::BoardUpdate}));
        EXPECT_FALSE(c.sim.running);
        ASSERT_TRUE(c.sim.board.ledArray.r.has_value());
        EXPECT_EQ(*c.sim.board.ledArray.r, std::vector<dap::integer>(10, 0));
        EXPECT_FALSE(c.sim.board.sevenSegment.zero.has_value());
    });
}

TEST(SimController, AProgramThatJumpsToZeroStopsTheRun) {
    inFreshProcess([] {
        Controller c;
        c.launch();
        c.stepTo(MAIN_FILE, 14);
        c.clearEvents();
        c.runToStop();
        EXPECT_EQ(c.sim.pc(), 0u);
        ASSERT_FALSE(c.events().empty());
        EXPECT_EQ(c.events().front(), Event::Breakpoint);
        EXPECT_EQ(c.sim.getFile(), MAIN_FILE) << "no position: the program's path";
        const uint64_t before = c.time();
        c.sim.runinsn();
        EXPECT_EQ(c.time(), before);
    });
}

TEST(SimController, RunStepsOffItsLineThenStopsAtTheNextBreakpointInEitherFile) {
    inFreshProcess([] {
        Controller c;
        c.launch();
        c.sim.runclk();  // leave the launch position so that line 6 is an ordinary line
        ASSERT_TRUE(c.sim.addBreakpoint("lines.S", 6));
        EXPECT_FALSE(c.sim.breakpointHit()) << "file names compare exactly";
        ASSERT_TRUE(c.sim.addBreakpoint(MAIN_FILE, 6));
        EXPECT_TRUE(c.sim.breakpointHit());
        ASSERT_TRUE(c.sim.addBreakpoint(MAIN_FILE, 8));
        ASSERT_TRUE(c.sim.addBreakpoint(HELPER_FILE, 6));
        ASSERT_TRUE(c.sim.addBreakpoint(HELPER_FILE, 6)) << "adding a pair twice is fine";

        c.runToStop();
        EXPECT_EQ(c.sim.getLine(), 8) << "the run left line 6 before testing breakpoints again";
        // The stop and the first board report; a slow clock lets the board check come first.
        std::vector<Event> events = c.events();
        std::sort(events.begin(), events.end());
        EXPECT_EQ(events, (std::vector<Event>{Event::Breakpoint, Event::BoardUpdate}));
        c.runToStop();
        EXPECT_EQ(c.sim.getFile(), HELPER_FILE);
        EXPECT_EQ(c.sim.getLine(), 6);
    });
}

TEST(SimController, EveryBreakpointTestLooksUpBothTheFileAndTheLine) {
    // Code without line information: each failed lookup writes its own line to the error stream,
    // so a run over it writes two lines per clock whatever the breakpoint table holds.
    struct Case {
        const char* name;
        std::string file;  // empty: no breakpoint at all
        bool hit;
    };
    const Case cases[] = {
        {"no breakpoints", "", false},
        {"breakpoints in another file only", HELPER_FILE, false},
        {"line 0 of the program's path", MAIN_FILE, true},
    };
    for (const Case& c : cases) {
        const ChildResult child = runInChild([&] {
            sim_t sim(false);
            sim.load(MAIN_FILE, PROGRAMS + "/out/lines.bin", PROGRAMS + "/out/lines-nodebug");
            if (!c.file.empty()) sim.breakpoints[c.file][0] = true;
            std::fprintf(stderr, "--\n");
            const bool hit = sim.breakpointHit();
            std::fflush(stderr);
            std::_Exit(hit == c.hit ? 0 : 3);
        });
        EXPECT_TRUE(child.exited && child.status == 0) << c.name << ": " << child.err;
        const std::string test = child.err.substr(child.err.rfind("--\n") + 3);
        EXPECT_EQ(test, "Failed to get source line information\nFailed to get source line information\n") << c.name;
    }
}

TEST(SimController, PauseStopsARunningLoop) {
    inFreshProcess([] {
        Controller c;
        c.launch();
        sim_t::get_cpu_set_gpr()(30, 1);  // t5: the program ends in an endless loop
        c.sim.running = true;
        std::thread runner([&] { c.sim.run(); });
        // Well past the end of the program's straight-line part, into its endless loop.
        for (int wait = 0; wait < 2000 && c.time() < 2 * 1000; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        c.sim.pause();
        runner.join();
        EXPECT_FALSE(c.sim.running);
        EXPECT_GE(c.time(), 2u * 1000) << "the loop clocked while it ran";
        const std::vector<Event> events = c.events();
        ASSERT_GE(events.size(), 2u);
        EXPECT_TRUE(events.end()[-1] == Event::Pause || events.end()[-2] == Event::Pause);
    });
}

TEST(SimController, BoardReportsCarryAllPlanesAndOnlyDigitsThatWereEverNonZero) {
    inFreshProcess([] {
        Controller c;
        c.launch();
        c.sim.checkBoard();
        ASSERT_EQ(c.events(), std::vector<Event>{Event::BoardUpdate});
        EXPECT_TRUE(c.sim.board.ledArray.g.has_value() && c.sim.board.ledArray.b.has_value());
        c.sim.checkBoard();
        EXPECT_EQ(c.events().size(), 1u) << "no change, no report";

        sim_t::get_lcd_wr()(1, 5);
        const uint32_t plane[4] = {0, 0, 0, 0x00800000};  // bit 119: row 9, column 11
        sim_t::get_led_wr()(2, plane);
        c.sim.runclk();
        c.sim.checkBoard();
        EXPECT_EQ(c.events().size(), 2u);
        EXPECT_EQ(c.sim.board.sevenSegment.one, 5);
        EXPECT_FALSE(c.sim.board.sevenSegment.zero.has_value());
        EXPECT_EQ((*c.sim.board.ledArray.b)[9], 0x800);

        sim_t::get_lcd_wr()(1, 0);
        c.sim.runclk();
        c.sim.checkBoard();
        EXPECT_EQ(c.events().size(), 3u);
        EXPECT_EQ(c.sim.board.sevenSegment.one, 0) << "a digit once present stays present";
    });
}

}  // namespace
