// sim_t: the simulation controller. Owns the simulation context, the waveform writer and the
// board model for the life of the adapter; loads a program, clocks the model, steps by source
// line, runs a paced loop that stops at breakpoints, and reports steps, stops and board changes
// through one callback.
#pragma once

#include "Vtb.h"
#include "base64.h"
#include "boardContext.h"
#include "boardVcd.h"
#include "dapDefines.h"
#include "handOffMutex.h"
#include "mem.h"
#include "pathNames.h"
#include "pcToLine.h"
#include "verilated.h"
#include "verilated_vcd_c.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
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
    HandOffMutex simMutex;

    explicit sim_t(bool traceOn_) {
        contextp = new VerilatedContext;
        ensureModelThreads(*contextp);
        tfp = new BoardVcd;  // built before the model: it takes the context's time scale now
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
            tfp->open(besideLastComponent(programPath, "dump.vcd").c_str());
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
        std::unique_lock lock(simMutex);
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
                    waitUntil(due);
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
            simMutex.letWaitersIn();  // even when behind its pace, a request waits one clock at most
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
        const auto planes = ledPorts();
        dap::optional<std::vector<dap::integer>>* cached[3] = {&board.ledArray.r, &board.ledArray.g,
                                                                &board.ledArray.b};
        for (int colour = 0; colour < 3; ++colour) {
            std::vector<dap::integer> rows = convertToDapArray(planes[colour]->data());
            if (!*cached[colour] || **cached[colour] != rows) {
                *cached[colour] = std::move(rows);
                changed = true;
            }
        }
        const auto outputs = digitPorts();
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

    // Looks up both the file and the line of the PC, whether or not the file has breakpoints.
    bool breakpointHit() {
        if (pc() == 0) return false;
        const std::string file = getFile();
        const int32_t lineNo = getLine();
        const auto entry = breakpoints.find(file);
        return entry != breakpoints.end() && entry->second.count(lineNo) != 0;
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

    // A plane as 10 rows (the first 10 entries; the caller guarantees them) to four 32-bit words,
    // the inverse of convertToDapArray for rows of 12 bits. Rows are not masked: higher bits of a
    // row spill into the rows after it, and bits past the plane land in word 3's top byte, which
    // the model's led_wr drops.
    static std::array<uint32_t, 4> convertToVlWide(const std::vector<dap::integer>& rows) {
        const dap::integer* e = rows.data();
        return {uint32_t(e[0] | e[1] << 12 | e[2] << 24), uint32_t(e[2] >> 8 | e[3] << 4 | e[4] << 16 | e[5] << 28),
                uint32_t(e[5] >> 4 | e[6] << 8 | e[7] << 20), uint32_t(e[8] | e[9] << 12)};
    }

    // A getState response carries at most this many memory words over all its runs (16 MiB of
    // memory): each word costs a store read and an array entry, and the response must stay of a
    // size that can be built and sent. Words past the bound are left out of "value" (a run keeps
    // its "size", so its "value" comes back shorter, and the runs after it come back empty).
    static constexpr uint64_t maxStateWords = uint64_t(1) << 22;

    // The board's outputs and inputs, the PC, the 32 registers and the requested memory runs.
    // Reads only: nothing is evaluated or clocked.
    dap::GetStateResponse getState(dap::GetStateRequest request) {
        dap::GetStateResponse state;
        const auto planes = ledPorts();
        state.ledArray.r = convertToDapArray(planes[0]->data());
        state.ledArray.g = convertToDapArray(planes[1]->data());
        state.ledArray.b = convertToDapArray(planes[2]->data());
        const auto digits = digitPorts();
        state.sevenSegment = {*digits[0], *digits[1], *digits[2], *digits[3]};
        state.joystick = {top->joystick_up_i != 0, top->joystick_down_i != 0, top->joystick_left_i != 0,
                          top->joystick_right_i != 0, top->joystick_pressed_i != 0};
        state.buttons = {top->button_top_i != 0, top->button_bottom_i != 0, top->button_left_i != 0,
                         top->button_right_i != 0, top->button_center_i != 0};
        state.dip_switches = top->dip_switches_i;
        uint64_t budget = maxStateWords;
        for (const dap::getMemory& run : request.memory) {
            dap::SetMemory words{run.address, run.size, {}};
            const uint64_t count = std::min<uint64_t>(run.size > 0 ? uint64_t(run.size) : 0, budget);
            budget -= count;
            words.value.reserve(count);
            for (uint64_t i = 0; i < count; ++i) words.value.push_back(mem_rd(wordAddress(run.address, i)));
            state.memory.push_back(std::move(words));
        }
        state.pc = get_cpu_get_pc()();
        for (uint32_t n = 0; n < 32; ++n) state.registers.push_back(get_cpu_get_gpr()(n));
        return state;
    }

    // Writes the present fields of a state back; the inputs and the access functions' writes take
    // effect at the next evaluation, memory words at once. An array shorter than its field needs
    // is never read past: a plane of fewer than 10 rows is left out whole (a plane is written as
    // one), while the words of a run and the registers that are missing count as absent.
    void setState(dap::SetStateRequest state) {
        const dap::optional<std::vector<dap::integer>>* planes[3] = {&state.ledArray.r, &state.ledArray.g,
                                                                     &state.ledArray.b};
        for (uint32_t colour = 0; colour < 3; ++colour) {
            if (!*planes[colour] || (*planes[colour])->size() < 10) continue;
            const auto words = convertToVlWide(**planes[colour]);
            get_led_wr()(colour, words.data());
        }
        const dap::optional<dap::integer>* digits[4] = {&state.sevenSegment.zero, &state.sevenSegment.one,
                                                        &state.sevenSegment.two, &state.sevenSegment.three};
        for (uint32_t digit = 0; digit < 4; ++digit)
            if (*digits[digit]) get_lcd_wr()(digit, uint32_t(**digits[digit]));
        setInputs(state.joystick, state.buttons, state.dip_switches);
        for (const dap::SetMemory& run : state.memory) {
            const uint64_t count = std::min<uint64_t>(run.size > 0 ? uint64_t(run.size) : 0, run.value.size());
            for (uint64_t i = 0; i < count; ++i) mem_wr(wordAddress(run.address, i), uint32_t(run.value[i]), 0xF);
        }
        if (state.pc) get_cpu_set_pc()(uint32_t(*state.pc));
        const size_t registers = std::min<size_t>(state.registers.size(), 32);
        for (uint32_t n = 0; n < registers; ++n)
            if (state.registers[n]) get_cpu_set_gpr()(n, uint32_t(*state.registers[n]));
    }

    // The present fields into the joystick, push-button and switch input ports, in that order.
    void setInputs(const dap::JoyStick& joystick, const dap::Buttons& buttons,
                   const dap::optional<dap::integer>& dipSwitches) {
        const std::pair<const dap::optional<dap::boolean>*, CData*> inputs[] = {
            {&joystick.up, &top->joystick_up_i},       {&joystick.down, &top->joystick_down_i},
            {&joystick.left, &top->joystick_left_i},   {&joystick.right, &top->joystick_right_i},
            {&joystick.pressed, &top->joystick_pressed_i}, {&buttons.top, &top->button_top_i},
            {&buttons.bottom, &top->button_bottom_i},  {&buttons.left, &top->button_left_i},
            {&buttons.right, &top->button_right_i},    {&buttons.center, &top->button_center_i}};
        for (const auto& [value, port] : inputs)
            if (*value) *port = **value ? 1 : 0;
        if (dipSwitches) top->dip_switches_i = CData(*dipSwitches & 0xFF);
    }

    // One readMemory returns at most this many bytes, the memory a getState returns at most: the
    // read holds the model for its whole length, and its response must stay of a size that can be
    // built and sent.
    static constexpr uint32_t maxReadBytes = uint32_t(maxStateWords * 4);

    // Reads count bytes (a multiple of 4, at most maxReadBytes) from start, past the bus, as base64
    // text; the read ends where no memory region maps the address, and the bytes from there to the
    // end are returned as unreadable. Bytes are taken at their own addresses, so an unaligned start
    // reads from that very byte. An end that wraps past 0xFFFFFFFF reads nothing.
    std::pair<uint32_t, std::string> readMemory(uint32_t start, uint32_t count) {
        const uint32_t end = start + count;
        std::vector<uint8_t> bytes;
        uint32_t address = start;
        while (address < end && mem_get(address)) {
            const uint32_t word = mem_rd(address);
            const uint32_t lane = address & 3;
            const uint32_t take = std::min<uint32_t>(4 - lane, end - address);
            for (uint32_t k = 0; k < take; ++k) bytes.push_back(uint8_t(word >> (8 * (lane + k))));
            address += take;
        }
        return {end - address, base64_encode(bytes.data(), uint32_t(bytes.size()))};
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
    std::array<VlWide<4>*, 3> ledPorts() { return {&top->led_r_o, &top->led_g_o, &top->led_b_o}; }
    std::array<CData*, 4> digitPorts() {
        return {&top->sevensegment_1_o, &top->sevensegment_2_o, &top->sevensegment_3_o, &top->sevensegment_4_o};
    }

    // Word i of a memory run: the run's address plus 4 i, cut to 32 bits.
    static uint32_t wordAddress(dap::integer address, uint64_t i) { return uint32_t(uint64_t(address) + 4 * i); }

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

    // Waits for the moment given by yielding the processor, never sleeping. The wait is under one
    // clock, and a thread that slept on a virtual machine's idle processor wakes 30-40 us late, a
    // third of a clock; the clocks still due when a 34 ms period ends are dropped, so late wake-ups
    // cost clocks. The cost: the run thread keeps a processor busy while the board runs; it ends
    // when the board is paused.
    static void waitUntil(std::chrono::steady_clock::time_point due) {
        while (std::chrono::steady_clock::now() < due) std::this_thread::yield();
    }
};
