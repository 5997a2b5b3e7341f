// The LED matrix as programs on the core drive it: each case is a list of stores to its page,
// after which the three colour planes must hold exactly the expected LEDs.
#include "busOpsFixture.h"

#include <array>
#include <functional>
#include <string>

namespace {

// Base address of the LED page. Only a full-word store to offset 0 is the register; any other
// store still writes the LEDs, then faults with STORE_ACCESS_FAULT.
constexpr uint32_t LED = 0x50000000u;
// A field value of 15 selects every column or every row at once. As the no_such_column and
// no_such_row cases expect, columns 12 to 14 and rows 10 to 14 light nothing.
constexpr uint32_t COL_ALL = 15, ROW_ALL = 15;
constexpr uint32_t R = 1u << 8, G = 1u << 9, B = 1u << 10;

// A write word: column, row, colour enables and the value bits 27:16.
constexpr uint32_t word(uint32_t col, uint32_t row, uint32_t colours, uint32_t values) {
    // Example: word(3, 2, R, 1) = 3 | 2 << 4 | 0x100 | 1 << 16 = 0x00010123. Shifts bind tighter
    // than |, so no parentheses are needed.
    return col | row << 4 | colours | values << 16;
}

using Plane = std::array<uint32_t, 4>;
using LedLit = std::function<bool(unsigned row, unsigned col)>;

// Packs the 10 by 12 matrix row by row into 120 bits over four words, with LED (r, c) at bit 12r +
// c. For example, row 2, column 3 is bit 27 of word 0. The last word uses only bits 0 to 23.
Plane plane(const LedLit& lit) {
    Plane words{};
    for (unsigned r = 0; r < 10; ++r)
        for (unsigned c = 0; c < 12; ++c)
            if (lit(r, c)) words[(12 * r + c) / 32] |= 1u << ((12 * r + c) % 32);
    return words;
}
const LedLit NONE = [](unsigned, unsigned) { return false; };
const LedLit ALL = [](unsigned, unsigned) { return true; };

// One parameterised case: the stores to perform and, for each colour, a predicate saying which
// LEDs must be lit afterwards.
struct LedCase {
    std::string name;
    std::vector<BusOp> ops;
    LedLit red, green, blue;
    uint32_t lastCause = 0;  // trap cause of the last store
};

// Lets gtest print a failing parameter by its case name.
std::ostream& operator<<(std::ostream& out, const LedCase& c) { return out << c.name; }

// With column 15 and one row, value bit 16 + c drives column c. With one column and row 15, bit 16
// + r drives row r, so only 0xEA5's low ten bits, 0x2A5, matter. With both fields at 15, only bit
// 16 counts, so 0xFFE lights nothing.
const LedCase CASES[] = {
    {"single_led_on", {{BusOp::SW, LED, word(3, 2, R, 1)}},
     [](unsigned r, unsigned c) { return r == 2 && c == 3; }, NONE, NONE},
    {"single_led_off", {{BusOp::SW, LED, word(3, 2, R, 1)}, {BusOp::SW, LED, word(3, 2, R, 0)}},
     NONE, NONE, NONE},
    {"row_takes_one_bit_per_column", {{BusOp::SW, LED, word(COL_ALL, 4, G, 0xA5A)}},
     NONE, [](unsigned r, unsigned c) { return r == 4 && (0xA5A >> c & 1); }, NONE},
    {"column_takes_one_bit_per_row", {{BusOp::SW, LED, word(7, ROW_ALL, B, 0xEA5)}},  // bits 26, 27 unused
     NONE, NONE, [](unsigned r, unsigned c) { return c == 7 && (0x2A5 >> r & 1); }},
    {"matrix_on_in_every_colour", {{BusOp::SW, LED, word(COL_ALL, ROW_ALL, R | G | B, 1)}},
     ALL, ALL, ALL},
    {"matrix_off_in_every_colour",
     {{BusOp::SW, LED, word(COL_ALL, ROW_ALL, R | G | B, 1)},
      {BusOp::SW, LED, word(COL_ALL, ROW_ALL, R | G | B, 0)}},
     NONE, NONE, NONE},
    {"matrix_on_in_two_colours", {{BusOp::SW, LED, word(COL_ALL, ROW_ALL, R | B, 1)}}, ALL, NONE, ALL},
    {"matrix_takes_only_bit_16", {{BusOp::SW, LED, word(COL_ALL, ROW_ALL, G, 0xFFE)}}, NONE, NONE, NONE},
    {"no_colour_enabled", {{BusOp::SW, LED, word(COL_ALL, ROW_ALL, 0, 0xFFF)}}, NONE, NONE, NONE},
    {"no_such_column", {{BusOp::SW, LED, word(12, 0, R, 1)}, {BusOp::SW, LED, word(14, ROW_ALL, R, 0xFFF)}},
     NONE, NONE, NONE},
    {"no_such_row", {{BusOp::SW, LED, word(0, 10, G, 1)}, {BusOp::SW, LED, word(COL_ALL, 14, G, 0xFFF)}},
     NONE, NONE, NONE},
    // A byte store puts its byte in every lane: 0x21 is column 1, row 2, red, value 1.
    {"byte_store_writes_then_faults", {{BusOp::SB, LED, 0x21}},
     [](unsigned r, unsigned c) { return r == 2 && c == 1; }, NONE, NONE, STORE_ACCESS_FAULT},
    {"zero_byte_store_faults", {{BusOp::SB, LED, 0}}, NONE, NONE, NONE, STORE_ACCESS_FAULT},
    {"halfword_store_writes_then_faults", {{BusOp::SH, LED, 0x0101}},  // 0x01010101: column 1, row 0
     [](unsigned r, unsigned c) { return r == 0 && c == 1; }, NONE, NONE, STORE_ACCESS_FAULT},
    {"other_offset_writes_then_faults", {{BusOp::SW, LED + 4, word(0, 9, G, 1)}},
     NONE, [](unsigned r, unsigned c) { return r == 9 && c == 0; }, NONE, STORE_ACCESS_FAULT},
};

// Copies a four-word output port into a Plane so it compares directly with plane().
Plane port(const VlWide<4>& p) { return {p[0], p[1], p[2], p[3]}; }

class LedMatrix : public BusOpsFixture, public ::testing::WithParamInterface<LedCase> {};

TEST_P(LedMatrix, StoresSetExactlyTheirLeds) {
    const LedCase& c = GetParam();
    start();
    const auto results = perform(c.ops);
    // The loop stops before the last result, which is checked against lastCause instead; every
    // case has at least one store.
    for (size_t i = 0; i + 1 < results.size(); ++i) EXPECT_EQ(results[i].cause, 0u) << "store " << i;
    EXPECT_EQ(results.back().cause, c.lastCause);
    EXPECT_EQ(port(model->led_r_o), plane(c.red));
    EXPECT_EQ(port(model->led_g_o), plane(c.green));
    EXPECT_EQ(port(model->led_b_o), plane(c.blue));
}

// The fourth argument names each instantiated test after its case, so each case name must be a
// valid gtest name of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(WriteModes, LedMatrix, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return info.param.name; });

using LedMatrixReads = BusOpsFixture;

// Every LED is lit first, so reading 0 at offset 0 shows the register does not read back the LED
// state. Word offset 8 and byte offset 1 fault.
TEST_F(LedMatrixReads, ReadZeroAndFaultOnlyAtOtherOffsets) {
    start();
    perform({{BusOp::SW, LED, word(COL_ALL, ROW_ALL, R | G | B, 1)}});
    const auto results = perform({{BusOp::LW, LED}, {BusOp::LW, LED + 8}, {BusOp::LBU, LED + 1}});
    EXPECT_EQ(results[0], (BusResult{0, 0}));
    EXPECT_EQ(results[1], (BusResult{0, LOAD_ACCESS_FAULT}));
    EXPECT_EQ(results[2], (BusResult{0, LOAD_ACCESS_FAULT}));
}

// Pulling rst_ni low and evaluating once, with no clock edge, must clear all three planes.
TEST_F(LedMatrixReads, ResetTurnsEveryLedOff) {
    start();
    perform({{BusOp::SW, LED, word(COL_ALL, ROW_ALL, R | G | B, 1)}});
    model->rst_ni = 0;
    model->eval_step();
    EXPECT_EQ(port(model->led_r_o), Plane{});
    EXPECT_EQ(port(model->led_g_o), Plane{});
    EXPECT_EQ(port(model->led_b_o), Plane{});
}

}  // namespace
