// The simulation controller's state transfer and memory read: LED plane conversions, getState,
// setState (short arrays, bounds), and readMemory at the edges of the RAM and on words that
// merely hold 0xdeadbeef. Tests that launch run in a process of their own.
#include "freshProcess.h"
#include "verilator.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<dap::integer>;
using Plane = std::array<uint32_t, 4>;

// TEST_PROGRAMS_DIR comes from the build; it holds the programs' sources and, under out/, their
// images and linked builds.
const std::string PROGRAMS = TEST_PROGRAMS_DIR;
constexpr uint32_t RAM = 0x80000000u;
// The first address past the RAM, so RAM_END - 4 is the RAM's last word and RAM_END itself is
// unmapped.
constexpr uint32_t RAM_END = 0xA0000000u;

// The raw image that load() places at RAM, read whole; a missing file gives an empty vector.
std::vector<uint8_t> imageBytes() {
    std::ifstream file(PROGRAMS + "/out/lines.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// readMemory returns its bytes base64-encoded, so expected bytes are encoded the same way; taking
// the vector by value lets a case pass a braced list of byte values.
std::string encoded(std::vector<uint8_t> bytes) { return base64_encode(bytes.data(), uint32_t(bytes.size())); }

// A launched controller, clocked out of reset.
struct Launched {
    sim_t sim{false};
    Launched() {
        sim.load(PROGRAMS + "/lines.S", PROGRAMS + "/out/lines.bin", PROGRAMS + "/out/lines");
        // The first two clocks hold reset and the third runs with it released, so the core has
        // left reset when a test begins.
        for (int i = 0; i < 3; ++i) sim.runclk();
    }
};

// The ten 12-bit row values of an LED plane, and the four 32-bit words holding its 120 bits.
struct PlaneCase {
    const char* name;
    Rows rows;
    Plane words;
};

// Row r, column c is plane bit 12r + c. For example, row 2 = 0xABC covers bits 24..35, so word 0
// gets 0xBC in its top byte and word 1 gets 0xA in its low nibble; row 5 = 0x123 covers bits
// 60..71, giving 0x3 at the top of word 1 and 0x12 at the bottom of word 2.
TEST(PlaneConversion, RowsToWordsAndBack) {
    const PlaneCase cases[] = {
        {"all off", Rows(10, 0), {0, 0, 0, 0}},
        {"all on", Rows(10, 0xFFF), {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x00FFFFFF}},
        {"column 0 of every row", Rows(10, 1), {0x01001001, 0x10010010, 0x00100100, 0x00001001}},
        {"rows straddling words", {0, 0, 0xABC, 0, 0, 0x123, 0, 0, 0, 0}, {0xBC000000, 0x3000000A, 0x00000012, 0}},
        {"last row", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x800}, {0, 0, 0, 0x00800000}},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sim_t::convertToVlWide(c.rows), c.words);
        // The reverse conversion reads the words from a pointer, so both directions are checked on
        // the same pair.
        EXPECT_EQ(sim_t::convertToDapArray(c.words.data()), c.rows);
    }
}

TEST(PlaneConversion, UnmaskedRowsSpillIntoTheNextRowAndExtraEntriesAreIgnored) {
    Rows rows(12, 0);
    // 4096 is 0x1000, bit 12: the row value is not cut to 12 bits, so it lands in row 1.
    rows[0] = 4096;   // row 1, column 0
    rows[10] = 0xFFF;  // beyond the plane: not read
    EXPECT_EQ(sim_t::convertToVlWide(rows), (Plane{0x1000, 0, 0, 0}));
    Rows negative(10, 0);
    negative[9] = -1;  // every bit from plane bit 108 up, cut to the 32 bits of word 3
    // -1 shifted to bit 108 sets bits 108..127. Word 3 holds bits 96..127, so its bits 12..31 are
    // set: 0xFFFFF000.
    EXPECT_EQ(sim_t::convertToVlWide(negative), (Plane{0, 0, 0, 0xFFFFF000}));
}

// A request with only memory runs set; every other field keeps its default.
dap::GetStateRequest runs(std::vector<dap::getMemory> memory) {
    dap::GetStateRequest request;
    request.memory = std::move(memory);
    return request;
}

TEST(GetState, BeforeALaunchEveryWordIsUnmappedAndEveryFieldIsThere) {
    inFreshProcess([] {
        sim_t sim(false);
        const dap::GetStateResponse state = sim.getState(runs({{RAM, 2}}));
        // Before load() nothing is mapped, so each word reads as the store's unmapped value.
        EXPECT_EQ(state.memory.at(0).value, (Rows{0xdeadbeef, 0xdeadbeef}));
        EXPECT_EQ(state.registers.size(), 32u);
        EXPECT_EQ(state.pc, 0);
        EXPECT_EQ(state.ledArray.r, Rows(10, 0));
        EXPECT_EQ(state.sevenSegment.three, 0) << "digits are sent also when 0";
        EXPECT_EQ(state.joystick.pressed, false);
        EXPECT_EQ(state.buttons.center, false);
        EXPECT_EQ(state.dip_switches, 0);
    });
}

TEST(GetState, MemoryRunsAreReadWordByWordUpToTheBound) {
    inFreshProcess([] {
        Launched board;
        const std::vector<uint8_t> image = imageBytes();
        const auto word = [&](size_t i) {
            // Little-endian word i of the image; the top byte is widened to uint32_t first,
            // because a byte promoted to int and shifted left by 24 can overflow.
            return dap::integer(image[4 * i] | image[4 * i + 1] << 8 | image[4 * i + 2] << 16 | uint32_t(image[4 * i + 3]) << 24);
        };
        // The bound counts words over all runs of one request. Here the first six runs read 2 + 2
        // + 0 + 0 + 1 + 2 = 7 words, so the run of bound - 9 words brings the total to bound - 2.
        // The run of 10 then gets only 2 words, and the last run gets none.
        const dap::integer bound = dap::integer(sim_t::maxStateWords);
        const dap::GetStateResponse state = board.sim.getState(runs({
            {RAM, 2}, {RAM + 2, 2}, {RAM, 0}, {RAM, -3}, {0x10000000, 1}, {RAM_END - 4, 2},
            {RAM, bound - 9}, {RAM, 10}, {RAM, 1},  // 7 words before these; the last two pass the bound
        }));
        ASSERT_EQ(state.memory.size(), 9u);
        EXPECT_EQ(state.memory[0].value, (Rows{word(0), word(1)}));
        EXPECT_EQ(state.memory[1].value, (Rows{word(0), word(1)})) << "the two low address bits are ignored";
        EXPECT_EQ(state.memory[2].value, Rows{});
        EXPECT_EQ(state.memory[3].value, Rows{});
        EXPECT_EQ(state.memory[3].size, -3) << "the run is echoed as asked";
        // An unmapped word still counts as read, with the unmapped value.
        EXPECT_EQ(state.memory[4].value, Rows{0xdeadbeef});
        EXPECT_EQ(state.memory[5].value, (Rows{0, 0xdeadbeef})) << "the last RAM word, then unmapped";
        EXPECT_EQ(state.memory[6].value.size(), size_t(bound - 9));
        EXPECT_EQ(state.memory[7].value.size(), 2u) << "cut at the bound";
        EXPECT_EQ(state.memory[7].size, 10);
        EXPECT_EQ(state.memory[8].value, Rows{});
    });
}

TEST(SetState, WritesWhatGetStateReadsAtTheNextEvaluation) {
    inFreshProcess([] {
        Launched board;
        dap::SetStateRequest state;
        state.ledArray = {Rows(10, 0x0F0), Rows{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Rows(10, 0xFFF)};
        state.sevenSegment = {0x3F, 0x06, 0x5B, 0x4F};
        state.joystick = {true, false, true, false, true};
        state.buttons = {false, true, false, true, true};
        // 0x1A5 is cut to its low 8 bits, 0xA5.
        state.dip_switches = 0x1A5;  // low 8 bits
        state.memory = {{RAM + 0x100, 2, {0x11111111, 0x22222222}}};
        state.pc = RAM + 0x40;
        for (uint32_t n = 0; n < 32; ++n) state.registers.push_back(dap::integer(n * 3 + 1));
        board.sim.setState(state);

        // Inputs and memory at once; the access functions' writes only after the next evaluation.
        dap::GetStateResponse read = board.sim.getState(runs({{RAM + 0x100, 2}}));
        EXPECT_EQ(read.memory[0].value, state.memory[0].value);
        EXPECT_EQ(read.dip_switches, 0xA5);
        EXPECT_EQ(read.joystick.left, true);
        EXPECT_EQ(read.buttons.center, true);
        // The new PC is not visible until the clock below.
        EXPECT_NE(read.pc, state.pc);

        board.sim.runclk();
        read = board.sim.getState(runs({}));
        EXPECT_EQ(read.ledArray.r, state.ledArray.r);
        EXPECT_EQ(read.ledArray.g, state.ledArray.g);
        EXPECT_EQ(read.ledArray.b, state.ledArray.b);
        EXPECT_EQ(read.sevenSegment.zero, 0x3F);
        EXPECT_EQ(read.sevenSegment.three, 0x4F);
        EXPECT_EQ(read.pc, state.pc);
        // x0 is hardwired to zero in RISC-V, so the write of 1 to it is lost.
        EXPECT_EQ(read.registers[0], 0) << "register 0 ignores the write";
        for (uint32_t n = 1; n < 32; ++n) EXPECT_EQ(read.registers[n], state.registers[n]) << "x" << n;
    });
}

TEST(SetState, NeverReadsPastAShortArray) {
    inFreshProcess([] {
        Launched board;
        // An empty request, read before any change, gives the baseline that the later reads
        // compare against.
        board.sim.setState(dap::SetStateRequest{});  // nothing present: nothing changes
        const dap::GetStateResponse before = board.sim.getState(runs({{RAM + 0x200, 3}}));

        dap::SetStateRequest state;
        state.ledArray.r = Rows(9, 0xFFF);   // short plane: left out whole
        state.ledArray.g = Rows(11, 0x001);  // the eleventh row is ignored
        // The first run has two values for three words, so only two words are written. The second
        // run has size 1, so its second value is never written.
        state.memory = {{RAM + 0x200, 3, {7, 8}}, {RAM + 0x300, 1, {9, 10}}};  // a missing word counts as absent
        // Entries 0 and 2 are null, and entries 4..31 lie past the end of the list; neither kind
        // is written.
        state.registers = {dap::optional<dap::integer>(), 41, dap::optional<dap::integer>(), 43};
        board.sim.setState(state);
        board.sim.runclk();

        const dap::GetStateResponse after = board.sim.getState(runs({{RAM + 0x200, 3}, {RAM + 0x300, 2}}));
        EXPECT_EQ(after.ledArray.r, Rows(10, 0));
        EXPECT_EQ(after.ledArray.g, Rows(10, 1));
        // The third word, which had no value given, keeps what it held before.
        EXPECT_EQ(after.memory[0].value, (Rows{7, 8, before.memory[0].value[2]}));
        EXPECT_EQ(after.memory[1].value[1], before.memory[0].value[2]) << "words past \"size\" are not written";
        EXPECT_EQ(after.registers[1], 41);
        EXPECT_EQ(after.registers[2], before.registers[2]) << "a null entry is absent";
        EXPECT_EQ(after.registers[3], 43);
        EXPECT_EQ(after.registers[4], before.registers[4]);
    });
}

// start and count are in bytes, data is the expected base64 text, and unreadable is the number of
// bytes that could not be read.
struct ReadCase {
    const char* name;
    uint32_t start, count;
    std::string data;
    uint32_t unreadable;
};

TEST(ReadMemory, EndsWhereNoRegionMapsTheAddress) {
    inFreshProcess([] {
        {
            sim_t unloaded(false);
            // Nothing is loaded yet, so all 8 bytes count as unreadable and no data comes back.
            EXPECT_EQ(unloaded.readMemory(RAM, 8), std::make_pair(8u, std::string())) << "nothing is mapped yet";
        }
        Launched board;
        const std::vector<uint8_t> image = imageBytes();
        // A run of RAM words that happen to hold the value the store gives for unmapped memory.
        for (uint32_t k = 0; k < 3; ++k) mem_wr(RAM + 0x400 + 4 * k, 0xdeadbeef, 0xF);
        // Reading depends on whether an address is mapped, not on the value stored there, so RAM
        // words that hold 0xdeadbeef come back as data. A run past RAM_END returns the last RAM
        // word and counts 8 unreadable bytes. A run from 0xFFFFFFF0 for 32 bytes wraps past 2^32
        // and reads nothing.
        const ReadCase cases[] = {
            {"image start", RAM, 8, encoded({image.begin(), image.begin() + 8}), 0},
            {"nothing", RAM, 0, "", 0},
            {"unaligned start", RAM + 1, 8, encoded({image.begin() + 1, image.begin() + 9}), 0},
            {"0xdeadbeef in RAM", RAM + 0x400, 12, encoded({0xef, 0xbe, 0xad, 0xde, 0xef, 0xbe, 0xad, 0xde, 0xef, 0xbe, 0xad, 0xde}), 0},
            {"past the RAM's end", RAM_END - 4, 12, "AAAAAA==", 8},
            {"unmapped start", 0x10000000, 16, "", 16},
            {"wrapping end", 0xFFFFFFF0, 32, "", 32},
        };
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(c.name);
            // readMemory returns the pair of (unreadable byte count, base64 data).
            EXPECT_EQ(board.sim.readMemory(c.start, c.count), std::make_pair(c.unreadable, c.data));
        }
    });
}

}  // namespace
