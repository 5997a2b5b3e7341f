// The adapter process ends the orderly way, with status 0 about one second later and the
// waveform complete, however the session ends: a session error or a terminating disconnect
// before configurationDone, the end of its input, or a termination signal (also a second one
// during the shutdown). A launch that ends the process closes the waveform first.
#include "adapterProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

const fs::path PROGRAMS = TEST_PROGRAMS_DIR;

bool isResponse(const json& message, const char* command) {
    return message.value("type", "") == "response" && message.value("command", "") == command;
}

// A directory of its own for the log files and the waveform, with the test program's image and
// ELF file in "out" (the program's source itself is never read).
struct Workspace {
    fs::path dir;
    Workspace() {
        char name[] = "/tmp/adapterShutdownXXXXXX";
        dir = mkdtemp(name);
        fs::create_directory(dir / "out");
        fs::copy_file(PROGRAMS / "out/lines.bin", dir / "out/lines.bin");
        fs::copy_file(PROGRAMS / "out/lines", dir / "out/lines");
    }
    ~Workspace() { fs::remove_all(dir); }
    std::string program() const { return (dir / "lines.S").string(); }
    std::string logArgument() const { return (dir / "session").string(); }
    std::string waveform() const {
        std::ifstream file(dir / "dump.vcd");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

// The adapter ends with status 0 after its one-second wait, not at once and not never.
void expectOrderlyEnd(AdapterProcess& adapter, std::chrono::steady_clock::time_point since) {
    EXPECT_EQ(adapter.waitExit(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - since, 900ms);
}

struct EndBeforeConfiguration {
    const char* name;
    std::function<void(AdapterProcess&)> end;
};

void PrintTo(const EndBeforeConfiguration& end, std::ostream* out) { *out << end.name; }

class EndsBeforeConfiguration : public ::testing::TestWithParam<EndBeforeConfiguration> {};

TEST_P(EndsBeforeConfiguration, WithStatusZeroAboutOneSecondLater) {
    AdapterProcess adapter;
    ASSERT_TRUE(isResponse(adapter.request("initialize", {{"adapterID", "test"}}), "initialize"));
    const auto since = std::chrono::steady_clock::now();
    GetParam().end(adapter);
    expectOrderlyEnd(adapter, since);
}

INSTANTIATE_TEST_SUITE_P(
    Adapter, EndsBeforeConfiguration,
    ::testing::Values(
        EndBeforeConfiguration{"UnknownCommand", [](AdapterProcess& a) { a.send("evaluate", {{"expression", "x"}}); }},
        EndBeforeConfiguration{"UndecodableArguments", [](AdapterProcess& a) { a.send("scopes", {{"frameId", "x"}}); }},
        EndBeforeConfiguration{"TerminatingDisconnect",
                               [](AdapterProcess& a) { a.send("disconnect", {{"terminateDebuggee", true}}); }},
        EndBeforeConfiguration{"EndOfInput", [](AdapterProcess& a) { a.closeInput(); }},
        EndBeforeConfiguration{"Sigterm", [](AdapterProcess& a) { a.signal(SIGTERM); }},
        EndBeforeConfiguration{"Sigint", [](AdapterProcess& a) { a.signal(SIGINT); }},
        EndBeforeConfiguration{"Sighup", [](AdapterProcess& a) { a.signal(SIGHUP); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Launches in logging mode and makes three single clocks: dumps at times 0 to 5.
void launchAndClock(AdapterProcess& adapter, const Workspace& workspace) {
    ASSERT_TRUE(isResponse(adapter.request("initialize", {{"adapterID", "test"}}), "initialize"));
    ASSERT_TRUE(isResponse(adapter.request("launch", {{"program", workspace.program()}}), "launch"));
    ASSERT_TRUE(isResponse(adapter.request("configurationDone"), "configurationDone"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(isResponse(adapter.request("stepIn", {{"threadId", 100}}), "stepIn"));
}

TEST(AdapterShutdown, SignalsCompleteTheWaveformAndASecondSignalDoesNotCutItShort) {
    for (int first : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(first));
        Workspace workspace;
        AdapterProcess adapter({workspace.logArgument()});
        launchAndClock(adapter, workspace);
        const auto since = std::chrono::steady_clock::now();
        adapter.signal(first);
        std::this_thread::sleep_for(300ms);
        adapter.signal(SIGTERM);
        expectOrderlyEnd(adapter, since);
        EXPECT_NE(workspace.waveform().find("\n#5\n"), std::string::npos) << "the last dump is in the file";
    }
}

TEST(AdapterShutdown, EndOfInputWhileRunningStopsTheRunAndCompletesTheWaveform) {
    Workspace workspace;
    AdapterProcess adapter({workspace.logArgument()});
    launchAndClock(adapter, workspace);
    adapter.send("setVariable", {{"variablesReference", 300}, {"name", "t5"}, {"value", "1"}});  // never ends
    ASSERT_TRUE(isResponse(adapter.request("continue", {{"threadId", 100}}), "continue"));
    std::this_thread::sleep_for(200ms);
    const auto since = std::chrono::steady_clock::now();
    adapter.closeInput();
    expectOrderlyEnd(adapter, since);
    // The run went on during the one-second wait: well past the 100 clocks of a few steps.
    const std::string waveform = workspace.waveform();
    const size_t lastTime = waveform.rfind("\n#");
    ASSERT_NE(lastTime, std::string::npos);
    EXPECT_GT(std::stoul(waveform.substr(lastTime + 2)), 2000u);
}

struct EndingLaunch {
    const char* name;
    std::function<void(const Workspace&)> prepare;
    bool launchTwice;
    int status;
};

void PrintTo(const EndingLaunch& launch, std::ostream* out) { *out << launch.name; }

class LaunchThatEndsTheProcess : public ::testing::TestWithParam<EndingLaunch> {};

TEST_P(LaunchThatEndsTheProcess, ClosesTheWaveformFirst) {
    Workspace workspace;
    GetParam().prepare(workspace);
    AdapterProcess adapter({workspace.logArgument()});
    ASSERT_TRUE(isResponse(adapter.request("initialize", {{"adapterID", "test"}}), "initialize"));
    if (GetParam().launchTwice) {
        ASSERT_TRUE(isResponse(adapter.request("launch", {{"program", workspace.program()}}), "launch"));
        ASSERT_TRUE(isResponse(adapter.request("stepIn", {{"threadId", 100}}), "stepIn"));
    }
    adapter.send("launch", {{"program", workspace.program()}});
    EXPECT_EQ(adapter.waitExit(), GetParam().status);
    const std::string waveform = workspace.waveform();
    EXPECT_NE(waveform.find("$enddefinitions"), std::string::npos) << "the declarations are in the file";
    if (GetParam().launchTwice) EXPECT_NE(waveform.find("\n#1\n"), std::string::npos) << "so are the dumps";
}

INSTANTIATE_TEST_SUITE_P(
    Adapter, LaunchThatEndsTheProcess,
    ::testing::Values(EndingLaunch{"SecondLaunch", [](const Workspace&) {}, true, 1},
                      EndingLaunch{"MissingImage", [](const Workspace& w) { fs::remove(w.dir / "out/lines.bin"); },
                                   false, 1},
                      EndingLaunch{"MissingElfFile", [](const Workspace& w) { fs::remove(w.dir / "out/lines"); },
                                   false, 255}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
