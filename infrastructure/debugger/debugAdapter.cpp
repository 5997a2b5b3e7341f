// The debug adapter: serves one IDE session over standard input and output, which carry the
// protocol and nothing else. With exactly one argument it also logs the traffic to "log.txt",
// sends its error stream to "err.log" (both in place of the argument's last component) and
// writes the waveform "dump.vcd" beside the launched program.
#include "adapter.h"
#include "boardRequests.h"
#include "dap/session.h"
#include "executionRequests.h"
#include "inspectionRequests.h"
#include "memoryRequests.h"
#include "pathNames.h"
#include "reports.h"
#include "sessionRequests.h"
#include "terminationSignals.h"
#include "trafficLog.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

// Makes the process's error stream the file at path, which stays open until the process ends.
bool redirectErrorStream(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    return file && dup2(fileno(file), fileno(stderr)) >= 0;
}

// The files that must be complete when the process ends, whichever way it ends: the orderly
// shutdown below, or a launch that fails in the memory store or the line lookup. Both end the
// process by quick_exit, which runs this and then ends it without running static destructors:
// the session's threads may still be decoding and encoding with what those would tear down.
// Whoever ends the process holds simMutex, so no clock is under way. The error stream is
// unbuffered: whatever was written to "err.log" is there already.
Adapter* endingAdapter = nullptr;
void completeFilesAtEnd() {
    if (endingAdapter->sim.tfp->isOpen()) endingAdapter->sim.tfp->close();
    // Closing waits for a write under way, so the log ends with whole chunks.
    if (endingAdapter->log) endingAdapter->log->close();
}

void registerRequests(dap::Session& session, Adapter& adapter) {
    using namespace requests;
    session.registerHandler([](const dap::InitializeRequest& request) { return initialize(request); });
    // The client configures the session once it has seen "initialized", also after an error.
    session.registerSentHandler([&session](const dap::ResponseOrError<dap::InitializeResponse>&) {
        session.send(dap::InitializedEvent());
    });
    session.registerHandler([](const dap::ThreadsRequest& request) { return threads(request); });
    session.registerHandler([&](const dap::StackTraceRequest& request) { return stackTrace(adapter, request); });
    session.registerHandler([](const dap::ScopesRequest& request) { return scopes(request); });
    session.registerHandler([&](const dap::VariablesRequest& request) { return variables(adapter, request); });
    session.registerHandler([&](const dap::SetVariableRequest& request) { return setVariable(adapter, request); });
    session.registerHandler([&](const dap::UpdateInputRequest& request) { return updateInput(adapter, request); });
    session.registerHandler([&](const dap::PauseRequest& request) { return pause(adapter, request); });
    session.registerHandler([&](const dap::ContinueRequest& request) { return continueRun(adapter, request); });
    session.registerHandler([&](const dap::NextRequest& request) { return next(adapter, request); });
    session.registerHandler([&](const dap::StepInRequest& request) { return stepIn(adapter, request); });
    session.registerHandler([](const dap::StepOutRequest& request) { return stepOut(request); });
    session.registerHandler([&](const dap::ReadMemoryRequest& request) { return readMemory(adapter, request); });
    session.registerHandler([&](const dap::WriteMemoryRequest& request) { return writeMemory(adapter, request); });
    session.registerHandler([&](const dap::GetStateRequest& request) { return getState(adapter, request); });
    session.registerHandler([&](const dap::SetStateRequest& request) { return setState(adapter, request); });
    session.registerHandler([&](const dap::SetBreakpointsRequest& request) { return setBreakpoints(adapter, request); });
    session.registerHandler(
        [](const dap::SetExceptionBreakpointsRequest& request) { return setExceptionBreakpoints(request); });
    session.registerHandler([](const dap::SourceRequest& request) { return source(request); });
    session.registerHandler([&](const dap::LaunchRequestWithArgs& request) { return launch(adapter, request); });
    session.registerHandler([&](const dap::DisconnectRequest& request) { return disconnect(adapter, request); });
    session.registerHandler(
        [&](const dap::ConfigurationDoneRequest& request) { return configurationDone(adapter, request); });
}

// Leaves a second for the last response to go out, stops the run loop, takes the model for good
// and completes the waveform. Threads are neither joined nor torn down: the receive thread may
// be blocked in a read of standard input.
[[noreturn]] void shutdown(sim_t& sim) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    sim.running = false;
    sim.simMutex.lock();
    sim.finish();
    std::quick_exit(EXIT_SUCCESS);
}

}  // namespace

int main(int argc, char** argv) {
    blockTerminationSignals();  // before any thread starts, so that every thread inherits it
    // A client that has gone away makes writes fail instead of killing the adapter mid-run.
    std::signal(SIGPIPE, SIG_IGN);

    std::shared_ptr<TrafficLog> log;
    if (argc == 2) {
        std::shared_ptr<dap::Writer> file = dap::file(besideLastComponent(argv[1], "log.txt").c_str());
        if (file) log = std::make_shared<TrafficLog>(file);
        if (!redirectErrorStream(besideLastComponent(argv[1], "err.log"))) {
            std::fprintf(stderr, "Unable to open file\n");
            return EXIT_FAILURE;
        }
    }

    // Neither is ever destroyed: the process ends by quick_exit while their threads still run.
    std::unique_ptr<dap::Session> session = dap::Session::create();
    Adapter adapter(log);
    endingAdapter = &adapter;
    std::at_quick_exit(completeFilesAtEnd);
    watchTerminationSignals([&adapter] { adapter.end(); });

    adapter.sim.callback = reportCallback(*session, adapter.sim, Adapter::threadId);
    session->onError([&adapter, log](const char* message) {
        if (log) log->endWithSessionError(message);
        adapter.end();
    });
    registerRequests(*session, adapter);

    std::shared_ptr<dap::Reader> input = dap::file(stdin, false);
    std::shared_ptr<dap::Writer> output = dap::file(stdout, false);
    if (log) {
        input = dap::spy(input, log, "\n->");
        output = dap::spy(output, log, "\n<-");
    }
    // The end of standard input ends the adapter as a terminating disconnect does: no request
    // can arrive any more.
    session->bind(input, output, [&adapter] { adapter.end(); });

    adapter.configured.wait();
    if (!adapter.terminate.fired()) {
        dap::ThreadEvent started;
        started.reason = "started";
        started.threadId = Adapter::threadId;
        session->send(started);
        adapter.sim.pause();
    }
    adapter.terminate.wait();
    shutdown(adapter.sim);
}
