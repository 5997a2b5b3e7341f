// The memory store: region boundaries, byte strobes and the set-up failures (which end the
// process, so each runs in a child).
#include "freshProcess.h"
#include "mem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a scratch directory named by the process ID. SetUp creates it and TearDown
// removes it with everything in it.
class MemStoreTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("memStoreTest." + std::to_string(getpid()));

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // The ofstream is a temporary, so the file is flushed and closed at the end of that statement,
    // before the path is returned and used.
    std::string image(const std::string& name, const std::string& bytes) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Extends an empty file to size bytes with resize_file, giving a large all-zero image without
    // writing its bytes.
    std::string sparseImage(const std::string& name, uintmax_t size) {
        const std::string path = image(name, "");
        fs::resize_file(path, size);
        return path;
    }
};

// A fresh process loads one image and runs the checks, so each test starts with an empty store.
template <class Checks>
void inFreshStore(const std::string& path, Checks checks) {
    inFreshProcess([&] {
        mem_init(path.c_str());
        checks();
    });
}

// Without mem_init, every read returns 0xdeadbeef, writes are dropped, and g_mem holds no region.
TEST_F(MemStoreTest, BeforeAnyImageEveryAddressIsUnmapped) {
    inFreshProcess([] {
        mem_wr(0x80000000u, 1, 0xF);
        EXPECT_EQ(mem_rd(0x80000000u), 0xdeadbeefu);
        EXPECT_EQ(mem_rd(0), 0xdeadbeefu);
        EXPECT_EQ(mem_rd(0xFFFFFFFCu), 0xdeadbeefu);
        EXPECT_TRUE(g_mem.empty());
    });
}

// An 8-byte image maps the whole region 0x80000000 to 0x9FFFFFFF. Words are little-endian, so
// bytes 37 11 22 33 read as 0x33221137. The two low address bits are ignored, bytes past the image
// read 0, and addresses outside the region read 0xdeadbeef and drop writes.
TEST_F(MemStoreTest, RegionBoundariesAndIgnoredLowAddressBits) {
    inFreshStore(image("small.bin", std::string("\x13\0\0\0\x37\x11\x22\x33", 8)), [] {
        EXPECT_EQ(mem_rd(0x80000000u), 0x00000013u);
        EXPECT_EQ(mem_rd(0x80000003u), 0x00000013u);
        EXPECT_EQ(mem_rd(0x80000004u), 0x33221137u);
        EXPECT_EQ(mem_rd(0x80000008u), 0u) << "bytes beyond the image read 0";
        EXPECT_EQ(mem_rd(0x7FFFFFFCu), 0xdeadbeefu);
        EXPECT_EQ(mem_rd(0xA0000000u), 0xdeadbeefu);
        mem_wr(0x9FFFFFFCu, 0xCAFEF00Du, 0xF);
        EXPECT_EQ(mem_rd(0x9FFFFFFFu), 0xCAFEF00Du) << "last word of the region";
        mem_wr(0xA0000000u, 1, 0xF);
        EXPECT_EQ(mem_rd(0xA0000000u), 0xdeadbeefu);
        ASSERT_EQ(g_mem.size(), 1u);
        EXPECT_EQ(mem_get(0x9FFFFFFFu), g_mem[0]);
        EXPECT_EQ(mem_get(0xA0000000u), nullptr);
    });
}

// Strobe bit i enables byte i of the word at the address with its two low bits dropped. For
// example, strobe 0x6 takes bytes 1 and 2 of 0xAABBCCDD over 0x11224433, giving 0x11BBCC33.
TEST_F(MemStoreTest, StrobesSelectTheBytesNotTheAddress) {
    struct Case {
        uint32_t addr, data, strb, expected;
    };
    const Case cases[] = {
        {0x80000103u, 0xAABBCCDDu, 0xC, 0xAABB4433u},  // bytes 2 and 3 only, whatever the low bits
        {0x80000100u, 0xAABBCCDDu, 0x10, 0x11224433u}, // strobe bits above 3 are ignored
        {0x80000100u, 0xAABBCCDDu, 0x0, 0x11224433u},
        {0x80000101u, 0xAABBCCDDu, 0xF, 0xAABBCCDDu},
        {0x80000100u, 0xAABBCCDDu, 0x1, 0x112244DDu},
        {0x80000102u, 0xAABBCCDDu, 0x6, 0x11BBCC33u},
    };
    inFreshStore(image("strobes.bin", "x"), [&] {
        for (const Case& c : cases) {
            // Each case first restores the word to a known value, so the cases do not depend on
            // each other.
            mem_wr(0x80000100u, 0x11224433u, 0xF);
            mem_wr(c.addr, c.data, c.strb);
            EXPECT_EQ(mem_rd(0x80000100u), c.expected) << std::hex << c.addr << " strobe " << c.strb;
        }
    });
}

// 0x20000000 bytes is exactly the region size, so the image fills the region up to its last word.
TEST_F(MemStoreTest, ImageOfExactlyTheRegionSizeLoads) {
    inFreshStore(sparseImage("full.bin", 0x20000000u), [] { EXPECT_EQ(mem_rd(0x9FFFFFFCu), 0u); });
}

// Each EXPECT_EXIT runs its call in a child and matches its standard error against a regex naming
// the place and cause. 0x20000001 is one byte more than the region holds.
TEST_F(MemStoreTest, SetUpFailuresNameTheirPlaceAndExitWithStatus1) {
    const std::string tooLarge = sparseImage("large.bin", 0x20000001u);
    const std::string empty = image("empty.bin", "");
    const std::string missing = (dir / "missing.bin").string();
    EXPECT_EXIT(mem_init(""), ::testing::ExitedWithCode(1), "mem\\.cpp:41: empty file name: .+\n");
    EXPECT_EXIT(mem_init(nullptr), ::testing::ExitedWithCode(1), "mem\\.cpp:41: empty file name: ");
    EXPECT_EXIT(mem_init(missing.c_str()), ::testing::ExitedWithCode(1),
                "mem\\.cpp:46: stat\\(" + missing + "\\) failed: No such file or directory\n");
    EXPECT_EXIT(mem_init(tooLarge.c_str()), ::testing::ExitedWithCode(1),
                "mem\\.cpp:49: image \\(20000001\\) too large: ");
    EXPECT_EXIT(mem_init(empty.c_str()), ::testing::ExitedWithCode(1), "mem\\.cpp:58: fread\\(0\\) failed: ");
}

// Both loads place the image at the same base, so the second region overlaps the first and the
// process ends with status 1.
TEST_F(MemStoreTest, SecondImageOverlapsTheFirst) {
    const std::string path = image("twice.bin", "abcd");
    EXPECT_EXIT(
        {
            mem_init(path.c_str());
            mem_init(path.c_str());
        },
        ::testing::ExitedWithCode(1), "mem\\.cpp:99: overlapping mem: 80000000:20000000 vs. 80000000:20000000\n: ");
}

}  // namespace
