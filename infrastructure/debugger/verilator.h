// sim_t: the simulation controller. Owns the simulation context, the waveform writer and the
// board model for the life of the adapter; loads a program, clocks the model, steps by source
// line, runs a paced loop that stops at breakpoints, and reports steps, stops and board changes
// through one callback.
#pragma once

#include "Vtb.h"
#include "boardContext.h"
#include "dapDefines.h"
#include "mem.h"
#include "pcToLine.h"
#include "verilated.h"
#include "verilated_vcd_c.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class sim_t {
public:
    enum class Event { Breakpoint = 0, Step = 1, Pause = 2, BoardUpdate = 3, Output = 4 };

    // The board as last reported to the client.
    struct Board {
        dap::ledArray ledArray;
        dap::sevenSegment sevenSegment;
    };

    static constexpr const char* regNames[32] = {
        "zero", "ra", "sp", "gp", "tp", "t0", "t1", "t2", "s0", "s1", "a0",  "a1",  "a2", "a3", "a4", "a5",
        "a6",   "a7", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "t3", "t4", "t5", "t6"};
    // The CSRs in the order the System scope lists them, with their numbers.
    static constexpr const char* sysRegNames[6] = {"mstatus", "mie", "mip", "mtvec", "mepc", "mcause"};
    static constexpr uint32_t sysRegNo[6] = {0x300, 0x304, 0x344, 0x305, 0x341, 0x342};

    static constexpr const char* CPU_SCOPE = "TOP.tb.u_cpu";
    static constexpr const char* LCD_SCOPE = "TOP.tb.u_lcd";
    static constexpr const char* LED_SCOPE = "TOP.tb.u_led";

    VerilatedContext* contextp = nullptr;
    VerilatedVcdC* tfp = nullptr;
    Vtb* top = nullptr;
    PcToLine line;  // before the owned objects: its session exists first
    std::string programPath;
    std::atomic<bool> running{false};
    std::unordered_map<std::string, std::unordered_map<int32_t, bool>> breakpoints;
    bool traceOn = false;
    Board board;
    std::function<void(Event, std::optional<std::string>)> callback;
    std::mutex simMutex;

    explicit sim_t(bool traceOn_) {
        contextp = new VerilatedContext;
        ensureModelThreads(*contextp);
        tfp = new VerilatedVcdC;  // built before the model: it takes the context's time scale now
        top = new Vtb(contextp, "TOP");
        contextp->commandArgs(0, static_cast<const char**>(nullptr));
        contextp->assertOn(false);
        contextp->traceEverOn(true);
        traceOn = traceOn_;
    }

    ~sim_t() {
        finish();
        delete top;
        delete tfp;
        delete contextp;
    }

    sim_t(const sim_t&) = delete;
    sim_t& operator=(const sim_t&) = delete;

    // The end-of-simulation step and the waveform's close: what shutdown needs before exiting.
    void finish() {
        top->final();
        if (tfp->isOpen()) tfp->close();
    }

    void load(std::string program, std::string bin, std::string exe) {
        programPath = program;
        if (traceOn && !tfp->isOpen()) {
            contextp->trace(tfp, 99, 0);
            tfp->open(waveformPath(programPath).c_str());
        }
        mem_init(bin.c_str());
        line.registerFile(exe.c_str());
        top->clk_i = 1;
        top->rst_ni = 0;
        top->eval_step();
    }

    // One clock: the reset input for this clock, then the rising and the falling half, each
    // evaluated, dumped in logging mode and one time unit long.
    void runclk() {
        top->rst_ni = contextp->time() > 2 ? 1 : 0;
        halfClock(1);
        halfClock(0);
    }

    // A step by source line: clocks until the file or the line of the PC changes, 100 clocks at most.
    void runinsn() {
        if (!isValid_cpu_get_pc()) {
            runclk();
        } else if (pc() == 0) {
            report(Event::Step);
            return;
        } else {
            stepOffLine();
        }
        report(Event::Step);
        checkBoard();
    }

    // The paced run loop of the run thread: one clock per 100 µs at most, until a breakpoint line,
    // a PC of 0 or a pause. The board is checked at the end of every 34 ms period and at the end.
    void run() {
        using Clock = std::chrono::steady_clock;
        auto periodStart = Clock::now();
        int64_t clocks = 0;
        bool first = true;
        std::unique_lock<std::mutex> lock(simMutex);
        while (running) {
            if (isValid_cpu_get_pc() && pc() == 0) {
                stop();
                break;
            }
            if (breakpointHit()) {
                if (!first) {
                    stop();
                    break;
                }
                stepOffLine();
            } else {
                const auto due = periodStart + std::chrono::microseconds(100) * clocks;
                if (Clock::now() < due) {
                    lock.unlock();
                    sleepUntil(due);
                    lock.lock();
                }
                ++clocks;
                runclk();
                if (Clock::now() - periodStart >= std::chrono::milliseconds(34)) {
                    periodStart = Clock::now();
                    clocks = 1;
                    checkBoard();
                }
            }
            first = false;
        }
        checkBoard();
    }

    void pause() {
        running = false;
        report(Event::Pause);
    }

    // Reports a board change when an LED plane or a display digit differs from the last report.
    void checkBoard() {
        bool changed = false;
        VlWide<4>* planes[3] = {&top->led_r_o, &top->led_g_o, &top->led_b_o};
        dap::optional<std::vector<dap::integer>>* cached[3] = {&board.ledArray.r, &board.ledArray.g,
                                                                &board.ledArray.b};
        for (int colour = 0; colour < 3; ++colour) {
            std::vector<dap::integer> rows = convertToDapArray(planes[colour]->data());
            if (!*cached[colour] || **cached[colour] != rows) {
                *cached[colour] = std::move(rows);
                changed = true;
            }
        }
        const CData* outputs[4] = {&top->sevensegment_1_o, &top->sevensegment_2_o, &top->sevensegment_3_o,
                                   &top->sevensegment_4_o};
        dap::optional<dap::integer>* digits[4] = {&board.sevenSegment.zero, &board.sevenSegment.one,
                                                  &board.sevenSegment.two, &board.sevenSegment.three};
        for (int digit = 0; digit < 4; ++digit) {
            const dap::integer value = *outputs[digit];
            if (digits[digit]->value_or(0) != value) {
                *digits[digit] = value;
                changed = true;
            }
        }
        if (changed) report(Event::BoardUpdate);
    }

    bool addBreakpoint(std::string file, int32_t lineNo) {
        if (pc() == 0) return false;
        breakpoints[file][lineNo] = true;
        return true;
    }

    bool breakpointHit() {
        if (pc() == 0) return false;
        const auto file = breakpoints.find(getFile());
        return file != breakpoints.end() && file->second.count(getLine()) != 0;
    }

    int32_t getLine() {
        const uint32_t address = pc();
        return address == 0 ? 0 : line.getLine(address);
    }

    std::string getFile() {
        const uint32_t address = pc();
        if (address == 0) return programPath;
        const char* name = line.getFileName(address);
        return name ? std::string(name) : programPath;
    }

    uint32_t pc() { return get_cpu_get_pc()(); }

    // A plane as four 32-bit words to 10 rows of 12 bits: element k is plane bits 12k to 12k + 11.
    static std::vector<dap::integer> convertToDapArray(const uint32_t* words) {
        std::vector<dap::integer> rows(10);
        for (unsigned row = 0; row < 10; ++row) {
            const unsigned bit = row * 12, word = bit / 32, shift = bit % 32;
            uint64_t pair = words[word];
            if (word < 3) pair |= uint64_t(words[word + 1]) << 32;
            rows[row] = dap::integer((pair >> shift) & 0xFFF);
        }
        return rows;
    }

    // Scope selectors: select the access function's design scope and yield the function, or a
    // fallback that returns 0 or does nothing when the model has no such scope.
    using Get0 = uint32_t (*)();
    using Get1 = uint32_t (*)(uint32_t);
    using Set1 = void (*)(uint32_t);
    using Set2 = void (*)(uint32_t, uint32_t);
    using SetPlane = void (*)(uint32_t, const uint32_t*);

    template <class R, class... Args>
    static R defaultFn(Args...) {
        return R();
    }

    static bool isValid_cpu_get_pc() { return selectScope(CPU_SCOPE); }
    static Get0 get_cpu_get_pc() { return selectScope(CPU_SCOPE) ? &Vtb::cpu_get_pc : &defaultFn<uint32_t>; }
    static Set1 get_cpu_set_pc() { return selectScope(CPU_SCOPE) ? &Vtb::cpu_set_pc : &defaultFn<void, uint32_t>; }
    static Get1 get_cpu_get_gpr() {
        return selectScope(CPU_SCOPE) ? &Vtb::cpu_get_gpr : &defaultFn<uint32_t, uint32_t>;
    }
    static Set2 get_cpu_set_gpr() {
        return selectScope(CPU_SCOPE) ? &Vtb::cpu_set_gpr : &defaultFn<void, uint32_t, uint32_t>;
    }
    static Get1 get_cpu_get_csr() {
        return selectScope(CPU_SCOPE) ? &Vtb::cpu_get_csr : &defaultFn<uint32_t, uint32_t>;
    }
    static Set2 get_cpu_set_csr() {
        return selectScope(CPU_SCOPE) ? &Vtb::cpu_set_csr : &defaultFn<void, uint32_t, uint32_t>;
    }
    static Set2 get_lcd_wr() { return selectScope(LCD_SCOPE) ? &Vtb::lcd_wr : &defaultFn<void, uint32_t, uint32_t>; }
    static SetPlane get_led_wr() {
        return selectScope(LED_SCOPE) ? &Vtb::led_wr : &defaultFn<void, uint32_t, const uint32_t*>;
    }

private:
    static bool selectScope(const char* name) {
        const svScope scope = svGetScopeFromName(name);
        if (scope) svSetScope(scope);
        return scope != nullptr;
    }

    void report(Event event) {
        if (callback) callback(event, std::nullopt);
    }

    void stop() {
        running = false;
        report(Event::Breakpoint);
    }

    void halfClock(CData clk) {
        top->clk_i = clk;
        top->eval_step();
        if (traceOn) tfp->dump(contextp->time());
        contextp->timeInc(1);
    }

    // Clocks until the PC's file or line changes, at most 100 clocks.
    void stepOffLine() {
        const int32_t startLine = getLine();
        const std::string startFile = getFile();
        for (int clocks = 0; clocks < 100; ++clocks) {
            if (getLine() != startLine || getFile() != startFile) return;
            runclk();
        }
    }

    // Sleeps until the moment given; a sleep cut short by a signal resumes for the rest.
    static void sleepUntil(std::chrono::steady_clock::time_point due) {
        const auto sinceEpoch = due.time_since_epoch();
        timespec target{};
        target.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
        target.tv_nsec = (sinceEpoch - std::chrono::seconds(target.tv_sec)).count();
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
        }
    }

    // "dump.vcd" in place of the program path's last component.
    static std::string waveformPath(const std::string& program) {
        const size_t slash = program.rfind('/');
        return slash == std::string::npos ? "dump.vcd" : program.substr(0, slash + 1) + "dump.vcd";
    }
};
