// The buttons, joystick and switches as programs on the core see them: the value register, the
// events with their four modes, clearing, the forbidden accesses and the external interrupt.
#include "busOpsFixture.h"
#include "mem.h"

namespace {

constexpr uint32_t BUT = 0x70000000u;
// The four registers are word-spaced from BUT, and offset 16 has none.
constexpr uint32_t VALUE = BUT, EVENTS = BUT + 4, PUSH_MODES = BUT + 8, SWITCH_MODES = BUT + 12;
constexpr uint32_t CENTRE = 1u << 5;       // push input 5 in the value and events registers
constexpr uint32_t SWITCH_0 = 1u << 16;    // switch 0 in the value and events registers
// Each input takes two mode bits, and mode 3 is the rising edge. Ten push inputs take 20 bits
// (0xFFFFF) and eight switches take 16 (0xFFFF).
constexpr uint32_t ALL_RISING_PUSH = 0xFFFFFu, ALL_RISING_SWITCH = 0xFFFFu;
// Bit 11 of mip is the machine external interrupt pending bit.
constexpr uint32_t MIP_EXTERNAL = 0x800;

class Buttons : public BusOpsFixture {
protected:
    void SetUp() override { start(); }

    // Mode m for push input k, every other push input rising edge (3).
    static uint32_t pushModes(unsigned k, uint32_t mode) {
        // For k=5 and mode 1, bits 10 and 11 are cleared from 0xFFFFF and bit 10 is set, giving
        // 0xFF7FF.
        return (ALL_RISING_PUSH & ~(3u << 2 * k)) | mode << 2 * k;
    }
    uint32_t mip() {
        select("u_cpu");
        // 0x344 is the mip CSR.
        return Vtb::cpu_get_csr(0x344);
    }
    // Loads the events register.
    uint32_t events() { return perform({{BusOp::LW, EVENTS}})[0].loaded; }
};

TEST_F(Buttons, ValueRegisterHasPushInputsLowAndSwitchesAbove) {
    model->button_top_i = 1;
    model->dip_switches_i = 1;
    // Only word loads at offsets 0 to 12 succeed. Halfword and byte loads, and any access at
    // offset 16, fault.
    const auto results = perform({{BusOp::LW, VALUE},
                                  {BusOp::LHU, VALUE + 2},  // no register at offset 2
                                  {BusOp::LBU, VALUE + 2},
                                  {BusOp::LW, BUT + 16},
                                  {BusOp::LW, PUSH_MODES},
                                  {BusOp::LW, SWITCH_MODES}});
    // The top button shows at bit 9 and switch 0 at bit 16.
    EXPECT_EQ(results[0], (BusResult{0x00010200u, 0}));
    EXPECT_EQ(results[1], (BusResult{0, LOAD_ACCESS_FAULT}));
    EXPECT_EQ(results[2], (BusResult{0, LOAD_ACCESS_FAULT}));
    EXPECT_EQ(results[3], (BusResult{0, LOAD_ACCESS_FAULT}));
    EXPECT_EQ(results[4], (BusResult{ALL_RISING_PUSH, 0})) << "every input rises after reset";
    EXPECT_EQ(results[5], (BusResult{ALL_RISING_SWITCH, 0}));
}

TEST_F(Buttons, RisingEdgeLatchesUntilAZeroIsStoredToTheEvents) {
    model->button_center_i = 1;
    // Evaluating without a clock edge sets the input, but the detector has not latched it yet.
    model->eval_step();
    EXPECT_EQ(mip(), 0u) << "an edge is latched at the next clock";
    clock();
    EXPECT_EQ(mip(), MIP_EXTERNAL);
    model->button_center_i = 0;
    clock(2);
    const auto results = perform({{BusOp::LW, EVENTS}, {BusOp::SW, EVENTS, 0}, {BusOp::LW, EVENTS}});
    EXPECT_EQ(results[0], (BusResult{CENTRE, 0})) << "the release does not clear the event";
    EXPECT_EQ(results[1], (BusResult{0, 0}));
    EXPECT_EQ(results[2], (BusResult{0, 0}));
    EXPECT_EQ(mip(), 0u);
}

TEST_F(Buttons, FallingEdgeModeIgnoresTheRise) {
    // Clearing bit 0 turns switch 0's mode from 3 to 2, the falling edge.
    perform({{BusOp::SW, SWITCH_MODES, ALL_RISING_SWITCH & ~1u}});  // switch 0 in mode 2
    model->dip_switches_i = 1;
    clock(2);
    EXPECT_EQ(events(), 0u);
    model->dip_switches_i = 0;
    clock(2);
    EXPECT_EQ(events(), SWITCH_0);
}

TEST_F(Buttons, LevelModeFollowsTheInputAndIgnoresTheClear) {
    // Mode 1 on push input 5 is the level mode.
    perform({{BusOp::SW, PUSH_MODES, pushModes(5, 1)}});
    model->button_center_i = 1;
    model->eval_step();
    EXPECT_EQ(mip(), MIP_EXTERNAL) << "a level shows without a clock";
    const auto results = perform({{BusOp::SW, EVENTS, 0}, {BusOp::LW, EVENTS}});
    // The store of 0 did not clear it: in level mode the event follows the input.
    EXPECT_EQ(results[1], (BusResult{CENTRE, 0}));
    model->button_center_i = 0;
    model->eval_step();
    EXPECT_EQ(mip(), 0u);

    select("u_but");
    // The override with bit 5 set presses the centre button for the host.
    Vtb::but_wr(1, CENTRE);
    model->eval_step();
    EXPECT_EQ(mip(), MIP_EXTERNAL) << "the host's override settles within the evaluation";
}

TEST_F(Buttons, LowLevelModeMakesEveryReleasedInputAnEvent) {
    // Mode 0 for every push input is the low level. All ten released inputs are events (0x3FF),
    // and pressing top drops bit 9, leaving 0x1FF.
    perform({{BusOp::SW, PUSH_MODES, 0}});
    EXPECT_EQ(events(), 0x3FFu);
    EXPECT_EQ(mip(), MIP_EXTERNAL);
    model->button_top_i = 1;
    model->eval_step();
    EXPECT_EQ(events(), 0x1FFu);
}

TEST_F(Buttons, ModeWriteClearsOnlyItsOwnDetectorsEvents) {
    model->button_center_i = 1;
    model->dip_switches_i = 1;
    clock(2);
    const auto results = perform({{BusOp::LW, EVENTS},
                                  {BusOp::SW, PUSH_MODES, ALL_RISING_PUSH},
                                  {BusOp::LW, EVENTS},
                                  {BusOp::SW, SWITCH_MODES, ALL_RISING_SWITCH},
                                  {BusOp::LW, EVENTS}});
    EXPECT_EQ(results[0].loaded, SWITCH_0 | CENTRE);
    // Writing the push modes cleared the centre event but left switch 0's.
    EXPECT_EQ(results[2].loaded, SWITCH_0);
    EXPECT_EQ(results[4].loaded, 0u);
}

TEST_F(Buttons, ForbiddenAccessesFaultAndChangeNothing) {
    model->button_center_i = 1;
    clock(2);
    // Forbidden accesses include stores to the value register and to offset 16, a nonzero store to
    // the events, and byte or halfword stores to any register.
    const std::vector<BusOp> forbidden = {
        {BusOp::SW, VALUE, 0},   {BusOp::SW, EVENTS, 1},      {BusOp::SB, EVENTS, 0},
        {BusOp::SH, PUSH_MODES, 0}, {BusOp::SB, SWITCH_MODES, 0}, {BusOp::SW, BUT + 16, 0},
    };
    for (const BusResult& result : perform(forbidden)) EXPECT_EQ(result, (BusResult{0, STORE_ACCESS_FAULT}));
    const auto after = perform({{BusOp::LW, EVENTS}, {BusOp::LW, PUSH_MODES}, {BusOp::LW, SWITCH_MODES}});
    // None of the faulting stores changed the events or either mode register.
    EXPECT_EQ(after[0].loaded, CENTRE);
    EXPECT_EQ(after[1].loaded, ALL_RISING_PUSH);
    EXPECT_EQ(after[2].loaded, ALL_RISING_SWITCH);
}

// The centre button rises in one state of the store that clears the events. At the edge that ends
// EX the clear wins over the edge seen in that cycle, and the edge is gone for good: the button
// stays pressed, so no later edge brings it back.
struct RiseDuringClear {
    uint32_t state;  // of the clearing store when the button rises
    uint32_t events;  // read afterwards
    const char* name;
};

class EdgeDuringClear : public Buttons, public ::testing::WithParamInterface<RiseDuringClear> {};

TEST_P(EdgeDuringClear, IsLostOnlyInTheClearsOwnCycle) {
    // EX is state 3 and 0x23 is the store opcode.
    constexpr uint32_t EX = 3, STORE = 0x23;
    const RiseDuringClear& c = GetParam();
    bool raised = false, inClear = false;
    // The raise step finds the clearing store by its address. Bits 31:25 of an S-type instruction,
    // shifted arithmetically by 20, give imm[11:5] sign-extended, and bits 11:7 give imm[4:0]; rs1
    // plus that offset is the target.
    const auto raiseInState = [&] {
        select("u_cpu");
        const uint32_t st = Vtb::cpu_get_st(), ins = Vtb::cpu_get_ins();
        const int32_t offset = int32_t(ins & 0xFE000000u) >> 20 | int32_t(ins >> 7 & 31);
        // inClear is only re-evaluated in EX, so it stays set through the states that follow that
        // store.
        if (st == EX) inClear = (ins & 0x7F) == STORE && Vtb::cpu_get_gpr(ins >> 15 & 31) + offset == EVENTS;
        // The button is raised once, the first time the clearing store is in the chosen state.
        if (inClear && st == c.state && !raised) model->button_center_i = raised = true;
    };
    EXPECT_EQ(perform({{BusOp::SW, EVENTS, 0}}, raiseInState)[0], (BusResult{0, 0}));
    ASSERT_TRUE(raised);
    clock(2);
    EXPECT_EQ(events(), c.events);
}

// Rising in EX (state 3) is lost to the clear, while rising in WB (state 4) is latched after it.
INSTANTIATE_TEST_SUITE_P(
    Buttons, EdgeDuringClear,
    ::testing::Values(RiseDuringClear{3, 0, "LostInExecute"}, RiseDuringClear{4, CENTRE, "LatchedInWriteBack"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Buttons, HostOverrideReplacesThePorts) {
    select("u_but");
    // Override bit 10 shows up as bit 16 of the value, switch 0.
    Vtb::but_wr(1, 1u << 10 | 1u);  // switch 0 and the joystick press
    clock(2);
    // Once the override is on, changes at the ports show nothing.
    model->dip_switches_i = 0xFF;
    model->button_top_i = 1;
    clock(2);
    const auto results = perform({{BusOp::LW, VALUE}, {BusOp::LW, EVENTS}});
    EXPECT_EQ(results[0].loaded, SWITCH_0 | 1u);
    EXPECT_EQ(results[1].loaded, SWITCH_0 | 1u) << "the override's own rises are events";
}

using ButtonInterrupt = ProgramFixture;

TEST_F(ButtonInterrupt, EventTrapsTheCoreUntilTheHandlerClearsIt) {
    constexpr uint32_t RESULTS = 0x80020000u, NONE = 0xFFFFFFFFu;
    loadProgram("buttonIrq");
    // The three result words are preset to NONE, so a word the handler never writes stays
    // recognisable.
    for (uint32_t offset : {0u, 4u, 8u}) mem_wr(RESULTS + offset, NONE, 0xF);
    startBoard();
    clock(100);
    ASSERT_EQ(mem_rd(RESULTS), NONE) << "no interrupt without an event";

    model->joystick_up_i = 1;
    ASSERT_TRUE(runUntilEnd(200));
    // The top bit marks an interrupt and 11 is the machine external cause.
    EXPECT_EQ(mem_rd(RESULTS), 0x8000000Bu) << "machine external interrupt";
    // The handler records the events register, where joystick up is bit 4.
    EXPECT_EQ(mem_rd(RESULTS + 4), 1u << 4) << "joystick up";
    EXPECT_EQ(mem_rd(RESULTS + 8) & MIP_EXTERNAL, 0u) << "cleared by the handler";
}

}  // namespace
