// Vtb: the board model as the host uses it. A thin class over the verilated design (Vboard) that
// adds what the generated class lacks: the access functions' writes are deferred to the next
// eval_step, applied after that evaluation's clocked updates in call order, and settled into
// every signal and port before eval_step returns. Reads and ports go straight to the design.
#pragma once

#include "Vboard.h"
#include "Vboard___024root.h"
#include "svdpi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VerilatedScope;

class Vtb final : public VerilatedModel {
    // Vtb's own step of connecting a waveform writer; built before the design, whose hook
    // follows it.
    struct TraceHook {
        explicit TraceHook(VerilatedContext& context);
    } traceHook_;
    std::unique_ptr<Vboard> board_;  // the port references below bind into it

public:
    // Top-level ports, referring directly to the design's port signals.
    CData& rst_ni;
    CData& button_top_i;
    CData& button_bottom_i;
    CData& button_left_i;
    CData& button_right_i;
    CData& button_center_i;
    CData& joystick_up_i;
    CData& joystick_down_i;
    CData& joystick_left_i;
    CData& joystick_right_i;
    CData& joystick_pressed_i;
    CData& sevensegment_1_o;
    CData& sevensegment_2_o;
    CData& sevensegment_3_o;
    CData& sevensegment_4_o;
    CData& dip_switches_i;
    VlWide<4>& led_r_o;
    VlWide<4>& led_g_o;
    VlWide<4>& led_b_o;
    CData& clk_i;
    // The design's signal state, for the waveform and for tests that inspect internal signals.
    Vboard___024root* const rootp;

    Vtb(VerilatedContext* contextp, const char* name = "TOP");
    explicit Vtb(const char* name = "TOP");
    ~Vtb() override;
    Vtb(const Vtb&) = delete;
    Vtb& operator=(const Vtb&) = delete;

    // One evaluation at the current inputs, then the pending access-function writes.
    void eval_step();
    void final() { board_->final(); }
    bool eventsPending() { return board_->eventsPending(); }
    uint64_t nextTimeSlot() { return board_->nextTimeSlot(); }
    const char* name() const { return board_->name(); }
    void prepareClone() const { board_->prepareClone(); }
    void atClone() const { board_->atClone(); }

    const char* hierName() const override { return board_->hierName(); }
    const char* modelName() const override { return "Vtb"; }
    unsigned threads() const override { return board_->threads(); }
    std::unique_ptr<VerilatedTraceConfig> traceConfig() const override;

    // Access functions. Each acts on the model whose design scope the calling thread selected
    // (svSetScope); a call without one, or with another unit's scope, stops the process.
    static uint32_t cpu_get_pc();
    static uint32_t cpu_get_st();
    static void cpu_set_pc(uint32_t value);
    static uint32_t cpu_get_ins();
    // General registers by number; 0 and numbers above 31 read 0 and ignore writes.
    static uint32_t cpu_get_gpr(uint32_t n);
    static void cpu_set_gpr(uint32_t n, uint32_t value);
    // CSRs by number, through their read views; unknown numbers read 0 and ignore writes.
    static uint32_t cpu_get_csr(uint32_t number);
    static void cpu_set_csr(uint32_t number, uint32_t value);
    // LED planes (0 red, 1 green, 2 blue) as four words, bit i of the plane in bit i%32 of word i/32.
    static void led_rd(uint32_t colour, uint32_t* plane);
    static void led_wr(uint32_t colour, const uint32_t* plane);
    static uint32_t lcd_rd(uint32_t digit);
    static void lcd_wr(uint32_t digit, uint32_t value);
    static uint32_t but_rd();
    static void but_wr(uint32_t valid, uint32_t value);

private:
    struct PendingWrite {
        svScope scope;
        std::function<void()> apply;
    };
    std::vector<PendingWrite> pending_;

    // An access function and the unit whose scope carries it.
    struct Export {
        const char* name;
        const char* unit;  // the scope's own name, as "u_cpu"
    };
    // The calling thread's selected scope; stops the process unless it carries the function.
    static const VerilatedScope* requireScope(const Export& function);
    // Checks the scope, then queues the write on the model that owns it.
    static void defer(const Export& function, std::function<void()> apply);
};
