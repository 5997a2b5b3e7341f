// The random-number register and the display as programs on the core see them.
#include "busOpsFixture.h"
#include "mem.h"

namespace {

constexpr uint32_t RNG = 0x40000000u;
constexpr uint32_t LCD = 0x60000000u;

// The register's sequence from its reset value: shift left, feeding back x^7 + x^6 + x^2 + 1.
uint32_t sequenceAt(unsigned position) {
    uint32_t value = 0x55555555u;
    for (unsigned i = 0; i < position; ++i) value = (value << 1) ^ (value >> 31 ? 0xC5u : 0u);
    return value;
}

// Where a value lies in the sequence, searching the first positions; -1 when it is not there.
int positionOf(uint32_t value) {
    for (unsigned position = 0; position < 10000; ++position)
        if (sequenceAt(position) == value) return int(position);
    return -1;
}

TEST(RandomNumberSequence, StartsFromTheResetValue) {
    EXPECT_EQ(sequenceAt(0), 0x55555555u);
    EXPECT_EQ(sequenceAt(1), 0xAAAAAAAAu);
    EXPECT_EQ(sequenceAt(2), 0x55555591u);
    EXPECT_EQ(sequenceAt(3), 0xAAAAAB22u);
}

using RandomNumbers = BusOpsFixture;

TEST_F(RandomNumbers, AdvanceOncePerClockFromTheReset) {
    loadProgram("rngSequence");
    startBoard();
    ASSERT_TRUE(runUntilEnd(200));
    // The first load is the second instruction: its request is sampled at the eighth edge after
    // the reset; each instruction takes four clocks.
    EXPECT_EQ(mem_rd(0x80020000u), sequenceAt(8));
    EXPECT_EQ(mem_rd(0x80020004u), sequenceAt(12));
    EXPECT_EQ(mem_rd(0x80020008u), sequenceAt(20));
}

TEST_F(RandomNumbers, WritesAndOtherOffsetsFaultWithoutDisturbingTheSequence) {
    start();
    const auto results = perform({{BusOp::LW, RNG},
                                  {BusOp::SW, RNG, 0},
                                  {BusOp::LW, RNG + 4},
                                  {BusOp::LBU, RNG + 1},
                                  {BusOp::LW, RNG}});
    EXPECT_EQ(results[1], (BusResult{0, STORE_ACCESS_FAULT}));
    EXPECT_EQ(results[2], (BusResult{0, LOAD_ACCESS_FAULT}));
    EXPECT_EQ(results[3], (BusResult{0, LOAD_ACCESS_FAULT}));
    const int first = positionOf(results[0].loaded), last = positionOf(results[4].loaded);
    EXPECT_EQ(results[0].cause, 0u);
    EXPECT_EQ(results[4].cause, 0u);
    EXPECT_GE(first, 0);
    EXPECT_GT(last, first) << "a later read is further along the same sequence";
}

using Display = BusOpsFixture;

TEST_F(Display, StoresReplaceTheDigitsTheirStrobesSelect) {
    struct Step {
        BusOp op;
        BusResult expected;
    };
    const Step steps[] = {
        {{BusOp::LW, LCD}, {0, 0}},  // after reset every digit is 0
        // Only offset 0 is the register: a store to another byte still writes its lanes, then faults.
        {{BusOp::SB, LCD + 2, 0x3F}, {0, STORE_ACCESS_FAULT}},
        {{BusOp::LW, LCD}, {0x003F0000u, 0}},
        {{BusOp::SW, LCD, 0x12345678u}, {0, 0}},
        {{BusOp::LW, LCD}, {0x12345678u, 0}},
        {{BusOp::SB, LCD, 0x99}, {0, 0}},  // the stored byte reaches every lane; the strobe picks lane 0
        {{BusOp::LW, LCD}, {0x12345699u, 0}},
        {{BusOp::SH, LCD + 2, 0xABCD}, {0, STORE_ACCESS_FAULT}},
        {{BusOp::LW, LCD}, {0xABCD5699u, 0}},
        {{BusOp::SW, LCD + 4, 0xCAFEBABEu}, {0, STORE_ACCESS_FAULT}},
        {{BusOp::LW, LCD}, {0xCAFEBABEu, 0}},
        {{BusOp::LW, LCD + 4}, {0, LOAD_ACCESS_FAULT}},
        {{BusOp::LBU, LCD + 1}, {0, LOAD_ACCESS_FAULT}},
    };
    std::vector<BusOp> ops;
    for (const Step& step : steps) ops.push_back(step.op);
    start();
    const auto results = perform(ops);
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(results[i], steps[i].expected) << "step " << i;

    EXPECT_EQ(model->sevensegment_1_o, 0xBE);
    EXPECT_EQ(model->sevensegment_2_o, 0xBA);
    EXPECT_EQ(model->sevensegment_3_o, 0xFE);
    EXPECT_EQ(model->sevensegment_4_o, 0xCA);
    select("u_lcd");
    EXPECT_EQ(Vtb::lcd_rd(3), 0xCAu);
}

TEST_F(Display, ResetClearsTheDigits) {
    start();
    perform({{BusOp::SW, LCD, 0xFFFFFFFFu}});
    model->rst_ni = 0;
    model->eval_step();
    EXPECT_EQ(model->sevensegment_1_o | model->sevensegment_2_o | model->sevensegment_3_o |
                  model->sevensegment_4_o,
              0);
    select("u_lcd");
    EXPECT_EQ(Vtb::lcd_rd(0), 0u);
}

}  // namespace
