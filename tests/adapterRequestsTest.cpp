// The adapter's own readings of request fields (numbers in text, the files a launch derives) and
// the memory requests' handling of references, offsets, counts and byte lanes. Whole sessions
// are the end-to-end tests' job.
#include "freshProcess.h"
#include "memoryRequests.h"
#include "numberText.h"
#include "pathNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>

namespace {

constexpr uint32_t RAM = 0x80000000u;
const std::string PROGRAMS = TEST_PROGRAMS_DIR;

// Base 0 takes a 0x or 0X prefix as hex and a leading 0 as octal ("020" gives 16). Reading stops
// at the first non-digit ("12abc" gives 12, and "0x10" in base 10 gives 0), leading blanks and a
// sign are skipped, and "-1" wraps to all ones. No digits at all gives nullopt, and 2^64 overflows
// to nullopt while 2^64-1 still fits.
TEST(NumberText, ReadsLikeStrtoul) {
    struct Case {
        const char* text;
        int base;
        std::optional<uint64_t> value;
    };
    const Case cases[] = {
        {"0x10", 0, 16},         {"0X10", 0, 16},  {"16", 0, 16},   {"020", 0, 16},
        {"12abc", 0, 12},        {"  +7", 0, 7},   {"-1", 0, ~uint64_t(0)},
        {"0x10", 10, 0},         {"2147483648 ", 10, 2147483648u},
        {"", 0, std::nullopt},   {"abc", 0, std::nullopt}, {"-", 10, std::nullopt},
        {"18446744073709551615", 10, ~uint64_t(0)}, {"18446744073709551616", 10, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(readUnsigned(c.text, c.base), c.value) << '"' << c.text << "\" base " << c.base;
}

// besideLastComponent swaps whatever follows the last slash for the name, and with no slash the
// result is the bare name.
TEST(PathNames, FilesBesideTheArgumentAndTheProgram) {
    EXPECT_EQ(besideLastComponent("/tmp/run/session", "log.txt"), "/tmp/run/log.txt");
    EXPECT_EQ(besideLastComponent("/tmp/run/", "err.log"), "/tmp/run/err.log");
    EXPECT_EQ(besideLastComponent("session", "log.txt"), "log.txt");

    struct Case {
        const char *program, *image, *elf;
    };
    // Image and ELF go in "out" beside the program, and only the last extension is dropped
    // ("a.b.c" gives "a.b"). A name that begins with its only dot keeps it whole, so ".init" stays
    // ".init", and ".." stays ".." and takes ".bin" as "...bin".
    const Case cases[] = {
        {"/work/demo/main.c", "/work/demo/out/main.bin", "/work/demo/out/main"},
        {"main.c", "out/main.bin", "out/main"},
        {"/work/demo/prog", "/work/demo/out/prog.bin", "/work/demo/out/prog"},
        {"/work/demo/a.b.c", "/work/demo/out/a.b.bin", "/work/demo/out/a.b"},
        {"/work/demo/.init", "/work/demo/out/.init.bin", "/work/demo/out/.init"},
        {"/work/demo/..", "/work/demo/out/...bin", "/work/demo/out/.."},
    };
    for (const Case& c : cases) {
        const ProgramFiles files = programFiles(c.program);
        EXPECT_EQ(files.image, c.image) << c.program;
        EXPECT_EQ(files.elf, c.elf) << c.program;
    }
}

// Offset defaults to empty, so only the reference and count place the read.
dap::ReadMemoryRequest readRequest(std::string reference, dap::integer count, dap::optional<dap::integer> offset = {}) {
    dap::ReadMemoryRequest request;
    request.memoryReference = std::move(reference);
    request.count = count;
    request.offset = offset;
    return request;
}

// The data is base64 text, as the memory requests expect it.
dap::WriteMemoryRequest writeRequest(std::string reference, std::string data) {
    dap::WriteMemoryRequest request;
    request.memoryReference = std::move(reference);
    request.data = std::move(data);
    return request;
}

// A launched adapter with a known pattern in the words at 0x80000100 and after.
struct LaunchedAdapter {
    Adapter adapter{nullptr};
    LaunchedAdapter() {
        adapter.sim.load(PROGRAMS + "/lines.S", PROGRAMS + "/out/lines.bin", PROGRAMS + "/out/lines");
        // The four words 0xA0A0A0A0 to 0xA0A0A0A3 go at RAM+0x100 to 0x10C, and strobe 0xF writes
        // all four lanes of each word.
        for (uint32_t k = 0; k < 4; ++k) mem_wr(RAM + 0x100 + 4 * k, 0xA0A0A0A0 + k, 0xF);
    }
};

TEST(MemoryRequests, ReferencesOffsetsAndCounts) {
    inFreshProcess([] {
        LaunchedAdapter launched;
        Adapter& adapter = launched.adapter;
        // References are given as decimal text of the address.
        const std::string base = std::to_string(RAM + 0x100);

        // The offset 4 is added to the reference, so a count of 4 reads exactly the second pattern
        // word, at RAM+0x104.
        auto read = requests::readMemory(adapter, readRequest(base + "xyz", 4, 4));
        ASSERT_FALSE(read.isError()) << "text after the digits is ignored";
        EXPECT_EQ(read.response.address, std::to_string(RAM + 0x104));
        EXPECT_EQ(read.response.data, "oaCgoA==");  // the word 0xA0A0A0A1, little-endian: a1 a0 a0 a0
        EXPECT_EQ(read.response.unreadableBytes, 0);

        // A zero count still succeeds: it returns no data and reports the reference's own address.
        read = requests::readMemory(adapter, readRequest(base, 0));
        EXPECT_EQ(read.response.data, "");
        EXPECT_EQ(read.response.address, base);

        // "" and "x12" carry no leading digits and fail. "0x80000000" reads as 0, because the
        // digits stop at the x, and that is accepted.
        for (const char* bad : {"", "x12", "0x80000000"}) {
            const bool hexReadsAsZero = std::string(bad) == "0x80000000";
            EXPECT_EQ(requests::readMemory(adapter, readRequest(bad, 4)).isError(), !hexReadsAsZero) << bad;
            EXPECT_EQ(requests::writeMemory(adapter, writeRequest(bad, "AAAA")).isError(), !hexReadsAsZero) << bad;
        }
        // Counts must be whole words, so 6 is refused.
        EXPECT_TRUE(requests::readMemory(adapter, readRequest(base, 6)).isError()) << "count not a multiple of 4";
        // Twenty digits overflow 64 bits and the reference is refused.
        EXPECT_TRUE(requests::readMemory(adapter, readRequest("99999999999999999999", 4)).isError());
    });
}

TEST(MemoryRequests, OneReadReturnsUpToItsBoundAndALongerOneIsRefusedWithoutWaitingForTheModel) {
    inFreshProcess([] {
        LaunchedAdapter launched;
        Adapter& adapter = launched.adapter;
        const std::string base = std::to_string(RAM);
        const auto whole = requests::readMemory(adapter, readRequest(base, sim_t::maxReadBytes));
        ASSERT_FALSE(whole.isError()) << whole.error.message;
        // Base64 takes 4 characters per started group of 3 bytes; for example, 12 bytes give
        // (12+2)/3*4 = 16.
        EXPECT_EQ(whole.response.data.value_or("").size(), (sim_t::maxReadBytes + 2) / 3 * 4)
            << "every byte, in base64";
        EXPECT_EQ(whole.response.unreadableBytes, 0);

        // A run's clock holds the model; the refusal must not wait for it.
        std::unique_lock clock(adapter.sim.simMutex);
        // The counts just past the bound, far past it, and negative must all be refused before the
        // model is touched.
        const dap::integer beyond[] = {dap::integer(sim_t::maxReadBytes) + 4, 0x7FFFFFFC, -4};
        for (const dap::integer count : beyond) {
            auto read = std::async(std::launch::async,
                                   [&] { return requests::readMemory(adapter, readRequest(base, count)); });
            // If the read is not ready after 10 seconds, it is blocked on the held mutex.
            const bool atOnce = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            if (!atOnce) clock.unlock();  // so that the read can end
            ASSERT_TRUE(atOnce) << count << " waited for the model";
            const auto refused = read.get();
            EXPECT_TRUE(refused.isError()) << count;
            // The refusal's message must quote maxReadBytes.
            EXPECT_NE(refused.error.message.find(std::to_string(sim_t::maxReadBytes)), std::string::npos)
                << "the message names the bound: " << refused.error.message;
        }
    });
}

TEST(MemoryRequests, WritesEachByteIntoItsOwnLane) {
    inFreshProcess([] {
        LaunchedAdapter launched;
        Adapter& adapter = launched.adapter;
        // Five bytes: one whole word, then the fifth into the lowest lane of the next word.
        EXPECT_FALSE(requests::writeMemory(adapter, writeRequest(std::to_string(RAM + 0x100), "AQIDBAU=")).isError());
        // The bytes land little-endian: the first byte written is the lowest lane.
        EXPECT_EQ(mem_rd(RAM + 0x100), 0x04030201u);
        // Only lane 0 takes the fifth byte, and the other three lanes keep the pattern's A0 bytes.
        EXPECT_EQ(mem_rd(RAM + 0x104), 0xA0A0A005u);
        EXPECT_EQ(mem_rd(RAM + 0x108), 0xA0A0A0A2u) << "the word after the data is untouched";
        // Two bytes from an unaligned address land in lanes 1 and 2 of that word.
        EXPECT_FALSE(requests::writeMemory(adapter, writeRequest(std::to_string(RAM + 0x109), "ERI=")).isError());
        // At 0x109 the two bytes fill lanes 1 and 2: lane 0 keeps A2 and lane 3 keeps A0.
        EXPECT_EQ(mem_rd(RAM + 0x108), 0xA01211A2u);
        // Writes into unmapped memory are dropped without an error; empty data writes nothing.
        EXPECT_FALSE(requests::writeMemory(adapter, writeRequest("4096", "AQIDBA==")).isError());
        EXPECT_FALSE(requests::writeMemory(adapter, writeRequest(std::to_string(RAM + 0x10C), "")).isError());
        EXPECT_EQ(mem_rd(RAM + 0x10C), 0xA0A0A0A3u);
        // What a write puts, a read of the same bytes gives back.
        const std::string twelve = "AAECAwQFBgcICQoL";
        EXPECT_FALSE(requests::writeMemory(adapter, writeRequest(std::to_string(RAM + 0x200), twelve)).isError());
        EXPECT_EQ(requests::readMemory(adapter, readRequest(std::to_string(RAM + 0x200), 12)).response.data, twelve);
    });
}

}  // namespace
