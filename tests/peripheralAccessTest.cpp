// The peripherals' access functions: what a read sees, when and how a write lands, which
// arguments are refused, and the scope each function needs.
#include "boardFixture.h"
#include "childProcess.h"

#include <array>

namespace {

using Plane = std::array<uint32_t, 4>;
// Colour indexes taken by led_rd and led_wr; index 3 is refused.
constexpr uint32_t RED = 0, GREEN = 1, BLUE = 2;

// Each test starts after the reset evaluation with rst_ni then released, so later evaluations are
// not held in reset.
class PeripheralAccess : public BoardFixture {
protected:
    void SetUp() override {
        resetEvaluation();
        model->rst_ni = 1;
    }

    // Fills the plane with 0xA5A5A5A5 first, so any word led_rd leaves unwritten shows as a
    // mismatch. It also leaves u_led as the selected scope.
    Plane readPlane(uint32_t colour) {
        select("u_led");
        Plane plane;
        plane.fill(0xA5A5A5A5u);  // every word must be written, also for a refused colour
        Vtb::led_rd(colour, plane.data());
        return plane;
    }
    static Plane port(const VlWide<4>& plane) { return {plane[0], plane[1], plane[2], plane[3]}; }
};

TEST_F(PeripheralAccess, LedWriteLandsInTheNextEvaluationWithoutTheMissingTopByte) {
    select("u_led");
    const Plane written{0x12345678u, 0x9ABCDEF0u, 0x0F0F0F0Fu, 0xFFFFFFFFu};
    Vtb::led_wr(GREEN, written.data());
    EXPECT_EQ(readPlane(GREEN), Plane{}) << "a pending write is not visible yet";
    EXPECT_EQ(port(model->led_g_o), Plane{});

    model->eval_step();  // no clock edge: the write lands all the same
    // The plane holds 120 bits and ends at bit 23 of word 3, so 0xFFFFFFFF in that word lands as
    // 0x00FFFFFF.
    const Plane landed{0x12345678u, 0x9ABCDEF0u, 0x0F0F0F0Fu, 0x00FFFFFFu};
    EXPECT_EQ(readPlane(GREEN), landed);
    EXPECT_EQ(port(model->led_g_o), landed);
    EXPECT_EQ(port(model->led_r_o), Plane{});
    EXPECT_EQ(port(model->led_b_o), Plane{});
}

// The plane is changed after led_wr but before the evaluation, yet the first contents land.
TEST_F(PeripheralAccess, LedWriteTakesThePlaneAsItWasAtTheCall) {
    select("u_led");
    Plane plane{1, 2, 3, 4};
    Vtb::led_wr(BLUE, plane.data());
    plane = {5, 6, 7, 8};
    model->eval_step();
    EXPECT_EQ(readPlane(BLUE), (Plane{1, 2, 3, 4}));
}

// Of two pending writes to the same target, the later lands. Colour 3 and digit 4 are refused and
// leave every plane and digit at zero.
TEST_F(PeripheralAccess, LaterWriteWinsAndRefusedArgumentsChangeNothing) {
    select("u_led");
    const Plane ones{~0u, ~0u, ~0u, ~0u}, zeros{};
    Vtb::led_wr(RED, ones.data());
    Vtb::led_wr(RED, zeros.data());
    Vtb::led_wr(3, ones.data());  // no such colour
    select("u_lcd");
    Vtb::lcd_wr(1, 0x11);
    Vtb::lcd_wr(1, 0x22);
    Vtb::lcd_wr(4, 0x33);  // no such digit
    model->eval_step();

    EXPECT_EQ(readPlane(RED), zeros);
    EXPECT_EQ(port(model->led_g_o), zeros);
    EXPECT_EQ(port(model->led_b_o), zeros);
    EXPECT_EQ(readPlane(3), zeros) << "an unknown colour reads as zeros";
    select("u_lcd");
    EXPECT_EQ(Vtb::lcd_rd(1), 0x22u);
    // Digit 1 drives sevensegment_2_o, since outputs are numbered from 1.
    EXPECT_EQ(model->sevensegment_2_o, 0x22);
    for (uint32_t digit : {0u, 2u, 3u}) EXPECT_EQ(Vtb::lcd_rd(digit), 0u) << digit;
    EXPECT_EQ(Vtb::lcd_rd(4), 0u);
}

// Only the low 8 bits of 0x1FF are kept, giving 0xFF. Digit 2 drives sevensegment_3_o and the
// other three outputs stay 0.
TEST_F(PeripheralAccess, DigitWriteKeepsTheLowByteAndDrivesItsOutput) {
    select("u_lcd");
    Vtb::lcd_wr(2, 0x1FF);
    EXPECT_EQ(Vtb::lcd_rd(2), 0u) << "a pending write is not visible yet";
    model->eval_step();
    EXPECT_EQ(Vtb::lcd_rd(2), 0xFFu);
    EXPECT_EQ(model->sevensegment_3_o, 0xFF);
    EXPECT_EQ(model->sevensegment_1_o | model->sevensegment_2_o | model->sevensegment_4_o, 0);
}

TEST_F(PeripheralAccess, WritesLandAfterTheClockedUpdateOfTheSameEvaluation) {
    // Asserting the reset clears the digits and planes in this evaluation; the writes come after.
    select("u_lcd");
    Vtb::lcd_wr(0, 0x3F);
    select("u_led");
    // 0x00800000 is bit 23 of word 3, bit 119 of the plane: the last LED, row 9, column 11.
    const Plane plane{0, 0, 0, 0x00800000u};
    Vtb::led_wr(RED, plane.data());
    // The asserted reset clears the digits and planes in this evaluation's clocked update; the
    // pending writes are applied afterwards, so they show.
    model->rst_ni = 0;
    model->eval_step();
    EXPECT_EQ(model->sevensegment_1_o, 0x3F);
    EXPECT_EQ(port(model->led_r_o), plane);
}

TEST_F(PeripheralAccess, InputOverrideMasksItsArgumentsAndHidesThePorts) {
    select("u_but");
    model->button_top_i = 1;
    model->dip_switches_i = 0x81;
    model->eval_step();
    // Switches 0x81 appear shifted up by 10 bits, and button_top_i sets 0x200.
    EXPECT_EQ(Vtb::but_rd(), (0x81u << 10) | 0x200u) << "the ports, switches above the push inputs";

    Vtb::but_wr(3, 0xFFFFFFFFu);  // valid is bit 0, the value bits 17:0
    EXPECT_EQ(Vtb::but_rd(), (0x81u << 10) | 0x200u) << "a pending write is not visible yet";
    model->eval_step();
    // 0xFFFFFFFF masked to bits 17:0 gives 0x3FFFF.
    EXPECT_EQ(Vtb::but_rd(), 0x3FFFFu);
    model->button_top_i = 0;
    model->dip_switches_i = 0;
    // The ports are cleared and a clock passes, yet the override still reads back, so it persists
    // until cleared.
    clock();
    EXPECT_EQ(Vtb::but_rd(), 0x3FFFFu) << "the override hides the ports";

    Vtb::but_wr(2, 0x12345u);  // valid bit 0 clear: the ports count again
    model->eval_step();
    // With the override off, the ports, now all zero, are read again.
    EXPECT_EQ(Vtb::but_rd(), 0u);
}

// The runtime's fatal routine ends the process with status 1 (or aborts, in debug mode).
bool stoppedByFatalError(const ChildResult& child) { return !child.exited || child.status == 1; }

// Each function is called in a child, either in a scope that lacks it or with no scope at all. The
// runtime must stop the process and print the matching message on standard output.
TEST_F(PeripheralAccess, FunctionsStopTheProcessOutsideTheirScope) {
    struct Case {
        const char* function;
        const char* scope;  // nullptr: none selected
        void (*call)();
    };
    const Case cases[] = {
        {"led_wr", "TOP.tb.u_lcd", [] { Vtb::led_wr(0, Plane{}.data()); }},
        {"led_rd", "TOP.tb.u_cpu", [] { Plane p; Vtb::led_rd(0, p.data()); }},
        {"lcd_wr", "TOP.tb.u_led", [] { Vtb::lcd_wr(0, 0); }},
        {"lcd_rd", nullptr, [] { Vtb::lcd_rd(0); }},
        {"but_wr", "TOP.tb.u_cpu", [] { Vtb::but_wr(1, 0); }},
        {"but_rd", "TOP.tb.u_led", [] { Vtb::but_rd(); }},
    };
    for (const Case& c : cases) {
        const ChildResult child = runInChild([&] {
            svSetScope(c.scope ? svGetScopeFromName(c.scope) : nullptr);
            c.call();
        });
        const std::string message =
            c.scope ? std::string("%Error: unknown:0: Testbench C called '") + c.function +
                          "' but this DPI export function exists only in other scopes, not scope '" +
                          c.scope + "'\nAborting...\n"
                    : std::string("%Error: unknown:0: Testbench C called '") + c.function +
                          "' but scope wasn't set, perhaps due to dpi import call without 'context', "
                          "or missing svSetScope. See IEEE 1800-2023 35.5.3.\nAborting...\n";
        EXPECT_TRUE(stoppedByFatalError(child)) << c.function;
        EXPECT_NE(child.out.find(message), std::string::npos) << c.function << ": " << child.out;
    }
}

}  // namespace
