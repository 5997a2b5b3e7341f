// The PC-to-line lookup on real cross-built programs, with and without line information.
#include "childProcess.h"
#include "pcToLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// TEST_PROGRAMS_DIR holds the programs' sources, such as lines.S. Their built files sit in its out
// directory.
const std::string PROGRAMS = TEST_PROGRAMS_DIR;

// Counts occurrences of what in text, overlapping ones included, since each search resumes one
// past the previous match.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(PcToLine, FindsTheFileAndLineOfCodeWithLineInformation) {
    PcToLine lookup;
    lookup.registerFile((PROGRAMS + "/out/lines").c_str());
    EXPECT_EQ(lookup.getLine(0x80000000u), 6);
    EXPECT_EQ(lookup.getLine(0x80000004u), 7);
    EXPECT_EQ(std::string(lookup.getFileName(0x80000000u)), PROGRAMS + "/lines.S");
    EXPECT_EQ(lookup.getLine(0x80000030u), 6);
    EXPECT_EQ(std::string(lookup.getFileName(0x80000030u)), PROGRAMS + "/helper.inc");
}

// Each case runs in a child. getLine and getFileName each print the failure message once, hence
// two messages per case, and return 0 and nullptr.
TEST(PcToLine, EveryFailedLookupReportsOnceAndGivesNothing) {
    struct Case {
        const char* name;
        std::string elf;  // empty: no file registered
        uint64_t address;
    };
    const Case cases[] = {
        {"no line information", PROGRAMS + "/out/lines-nodebug", 0x80000000u},
        {"outside the program", PROGRAMS + "/out/lines", 0x90000000u},
        {"before registration", "", 0x80000000u},
    };
    for (const Case& c : cases) {
        const ChildResult child = runInChild([&] {
            PcToLine lookup;
            if (!c.elf.empty()) lookup.registerFile(c.elf.c_str());
            const bool nothing = lookup.getLine(c.address) == 0 && lookup.getFileName(c.address) == nullptr;
            std::exit(nothing ? 0 : 3);
        });
        EXPECT_TRUE(child.exited && child.status == 0) << c.name << ": " << child.err;
        EXPECT_EQ(count(child.err, "Failed to get source line information\n"), 2u) << c.name;
    }
}

// Both a missing path and a file that is no ELF, here an assembly source, must end the process
// with status 255 and that message.
TEST(PcToLine, AFileThatCannotBeReportedEndsTheProcessWith255) {
    for (const std::string& elf : {PROGRAMS + "/missing", PROGRAMS + "/lines.S"}) {
        const ChildResult child = runInChild([&] { PcToLine().registerFile(elf.c_str()); });
        EXPECT_TRUE(child.exited);
        EXPECT_EQ(child.status, 255) << elf;
        EXPECT_EQ(child.err, "dwfl_report_offline failed\n") << elf;
    }
}

}  // namespace
