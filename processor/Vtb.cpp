#include "Vtb.h"

#include "Vboard__Syms.h"
#include "verilated_dpi.h"
#include "verilated_trace.h"
#include "verilated_vcd_c.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace {

// The models alive in this process, so that a selected scope leads back to its Vtb.
std::mutex g_modelsMutex;
std::vector<Vtb*> g_models;

}  // namespace

Vtb::Vtb(VerilatedContext* contextp, const char* name)
    : VerilatedModel(*contextp),
      traceHook_(*contextp),
      board_(std::make_unique<Vboard>(contextp, name)),
      rst_ni(board_->rst_ni),
      button_top_i(board_->button_top_i),
      button_bottom_i(board_->button_bottom_i),
      button_left_i(board_->button_left_i),
      button_right_i(board_->button_right_i),
      button_center_i(board_->button_center_i),
      joystick_up_i(board_->joystick_up_i),
      joystick_down_i(board_->joystick_down_i),
      joystick_left_i(board_->joystick_left_i),
      joystick_right_i(board_->joystick_right_i),
      joystick_pressed_i(board_->joystick_pressed_i),
      sevensegment_1_o(board_->sevensegment_1_o),
      sevensegment_2_o(board_->sevensegment_2_o),
      sevensegment_3_o(board_->sevensegment_3_o),
      sevensegment_4_o(board_->sevensegment_4_o),
      dip_switches_i(board_->dip_switches_i),
      led_r_o(board_->led_r_o),
      led_g_o(board_->led_g_o),
      led_b_o(board_->led_b_o),
      clk_i(board_->clk_i),
      rootp(board_->rootp) {
    std::lock_guard<std::mutex> lock(g_modelsMutex);
    g_models.push_back(this);
}

namespace {
void reserveCode(void*, VerilatedVcd*, uint32_t) {}
}  // namespace

// Runs when the context is handed a writer, before the design registers its declarations. It
// refuses any writer but a VCD one, under the model's own name, and holds back trace code 1, so
// the design's values take codes 2 and up: code 1 never appears in the file and its first
// identifier is "#", the board's established numbering of waveform identifiers.
Vtb::TraceHook::TraceHook(VerilatedContext& context) {
    context.traceBaseModelCbAdd([](VerilatedTraceBaseC* writer, int, int) {
        auto* const vcd = dynamic_cast<VerilatedVcdC*>(writer);
        if (!vcd) {
            vl_fatal(__FILE__, __LINE__, __FILE__,
                     "'Vtb::trace()' called on non-VerilatedVcdC object; use --trace-fst with VerilatedFst "
                     "object, and --trace with VerilatedVcd object");
        }
        vcd->spTrace()->addInitCb(&reserveCode, nullptr, "", false, 1);
    });
}

Vtb::Vtb(const char* name) : Vtb(Verilated::threadContextp(), name) {}

Vtb::~Vtb() {
    std::lock_guard<std::mutex> lock(g_modelsMutex);
    g_models.erase(std::remove(g_models.begin(), g_models.end(), this), g_models.end());
}

void Vtb::eval_step() {
    board_->eval_step();
    if (pending_.empty()) return;
    // The exports write their registers at once; run them now, after the clocked update, each
    // in the scope it was called for, then evaluate again so every signal settles on them.
    const svScope callerScope = svGetScope();
    for (const PendingWrite& write : pending_) {
        svSetScope(write.scope);
        write.apply();
    }
    pending_.clear();
    svSetScope(callerScope);
    board_->eval_step();
}

std::unique_ptr<VerilatedTraceConfig> Vtb::traceConfig() const { return board_->traceConfig(); }

const VerilatedScope* Vtb::requireScope(const Export& function) {
    const VerilatedScope* scope = Verilated::dpiScope();
    const int number = Verilated::exportFuncNum(function.name);
    if (!scope) VerilatedScope::exportFindNullError(number);
    // The runtime finds a function that only one unit exports from any scope, so check the unit.
    if (std::strcmp(scope->identifier(), function.unit) != 0) scope->exportFindError(number);
    return scope;
}

void Vtb::defer(const Export& function, std::function<void()> apply) {
    const VerilatedScope* scope = requireScope(function);
    const Vboard* board = static_cast<Vboard__Syms*>(scope->symsp())->__Vm_modelp;
    std::lock_guard<std::mutex> lock(g_modelsMutex);
    for (Vtb* model : g_models) {
        if (model->board_.get() == board) {
            model->pending_.push_back({const_cast<VerilatedScope*>(scope), std::move(apply)});
            return;
        }
    }
}

namespace {
const char CPU[] = "u_cpu";
const char BUT[] = "u_but";
const char LCD[] = "u_lcd";
const char LED[] = "u_led";
}  // namespace

uint32_t Vtb::cpu_get_pc() {
    requireScope({"cpu_get_pc", CPU});
    return Vboard::cpu_get_pc();
}

uint32_t Vtb::cpu_get_st() {
    requireScope({"cpu_get_st", CPU});
    return Vboard::cpu_get_st();
}

void Vtb::cpu_set_pc(uint32_t value) {
    defer({"cpu_set_pc", CPU}, [value] { Vboard::cpu_set_pc(value); });
}

uint32_t Vtb::cpu_get_ins() {
    requireScope({"cpu_get_ins", CPU});
    return Vboard::cpu_get_ins();
}

uint32_t Vtb::cpu_get_gpr(uint32_t n) {
    requireScope({"cpu_get_gpr", CPU});
    return Vboard::cpu_get_gpr(n);
}

void Vtb::cpu_set_gpr(uint32_t n, uint32_t value) {
    defer({"cpu_set_gpr", CPU}, [n, value] { Vboard::cpu_set_gpr(n, value); });
}

uint32_t Vtb::cpu_get_csr(uint32_t number) {
    requireScope({"cpu_get_csr", CPU});
    return Vboard::cpu_get_csr(number);
}

void Vtb::cpu_set_csr(uint32_t number, uint32_t value) {
    defer({"cpu_set_csr", CPU}, [number, value] { Vboard::cpu_set_csr(number, value); });
}

uint32_t Vtb::but_rd() {
    requireScope({"but_rd", BUT});
    return Vboard::but_rd();
}

void Vtb::but_wr(uint32_t valid, uint32_t value) {
    defer({"but_wr", BUT}, [valid, value] { Vboard::but_wr(valid, value); });
}

uint32_t Vtb::lcd_rd(uint32_t digit) {
    requireScope({"lcd_rd", LCD});
    return Vboard::lcd_rd(digit);
}

void Vtb::lcd_wr(uint32_t digit, uint32_t value) {
    defer({"lcd_wr", LCD}, [digit, value] { Vboard::lcd_wr(digit, value); });
}

void Vtb::led_rd(uint32_t colour, uint32_t* plane) {
    requireScope({"led_rd", LED});
    Vboard::led_rd(colour, plane);
}

void Vtb::led_wr(uint32_t colour, const uint32_t* plane) {
    // The caller's words may change before the write lands: keep a copy of them.
    std::array<uint32_t, 4> words;
    std::copy_n(plane, words.size(), words.begin());
    defer({"led_wr", LED}, [colour, words] { Vboard::led_wr(colour, words.data()); });
}
