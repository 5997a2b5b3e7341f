// The board model with its waveform writer: the model takes only a VCD writer; a dump
// writes only what changed, and a request for a time already dumped writes nothing. The writer
// keeps a time line that no value follows only at the end of the file: the next dump's time line
// takes its place. The adapter's dumps always carry the clock, so its waveform has every time.
#include "boardFixture.h"
#include "boardVcd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

using WaveformWriter = BoardFixture;

class NotAVcdWriter : public VerilatedTraceBaseC {
public:
    bool isOpen() const override { return false; }
};

TEST_F(WaveformWriter, RefusesAWriterOtherThanVcd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the model runs threads of its own
    NotAVcdWriter writer;
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);  // the runtime reports its fatal errors on standard output
            context->trace(&writer, 99, 0);
        },
        "'Vtb::trace\\(\\)' called on non-VerilatedVcdC object; use --trace-fst with VerilatedFst object, "
        "and --trace with VerilatedVcd object");
}

TEST_F(WaveformWriter, KeepsATimeLineOnlyWhereAValueFollowsOrAtTheEnd) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("waveformWriter." + std::to_string(getpid()) + ".vcd");
    {
        BoardVcd vcd;
        context->traceEverOn(true);
        context->trace(&vcd, 99, 0);
        vcd.open(path.c_str());
        resetEvaluation();
        vcd.dump(0);
        model->eval_step();  // at the same inputs: nothing changes
        vcd.dump(1);
        vcd.dump(1);  // a time already dumped
        vcd.dump(2);  // no evaluation since the last dump
        model->clk_i = 0;
        model->eval_step();
        vcd.dump(3);
        vcd.dump(4);  // the last, with nothing changed
        vcd.close();
    }
    std::stringstream file;
    file << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    const std::string text = file.str();
    std::smatch clock;
    ASSERT_TRUE(std::regex_search(text, clock, std::regex("\n  \\$var wire 1 (\\S+) clk_i \\$end\n")));
    for (const char* overwritten : {"\n#1\n", "\n#2\n"}) EXPECT_EQ(text.find(overwritten), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n#3\n0" + clock[1].str() + "\n#4\n")) << text.substr(text.size() - 60);
}

}  // namespace
