/*
 * Handles the requests that drive the model. Breakpoint edits, line steps and single clocks take
 * simMutex, while continue and pause manage the run thread stored in the adapter.
 */
#include "executionRequests.h"

#include <mutex>

namespace requests {

dap::SetBreakpointsResponse setBreakpoints(Adapter& adapter, const dap::SetBreakpointsRequest& request) {
    sim_t& sim = adapter.sim;
    std::lock_guard lock(sim.simMutex);
    const std::string file = request.source.path.value_or(sim.programPath);
    // Erasing first makes the request's list the file's whole set, so a missing or empty list
    // clears it.
    sim.breakpoints.erase(file);
    dap::SetBreakpointsResponse response;
    for (const dap::SourceBreakpoint& wanted : request.breakpoints.value_or(std::vector<dap::SourceBreakpoint>{})) {
        dap::Breakpoint breakpoint;
        breakpoint.verified = sim.addBreakpoint(file, int32_t(wanted.line));
        // The response lists the breakpoints in request order.
        response.breakpoints.push_back(breakpoint);
    }
    return response;
}

// continue and pause take no lock: the run loop needs simMutex to end, so joining it while
// holding the mutex would wait forever.
dap::ContinueResponse continueRun(Adapter& adapter, const dap::ContinueRequest&) {
    // While a loop runs, a second continue does nothing.
    if (adapter.sim.running) return {};
    if (adapter.runThread) {
        // running is false here, so the earlier loop has ended or is ending; joining it first
        // matters because replacing a joinable std::thread terminates the program.
        adapter.runThread->join();
        adapter.runThread.reset();
    }
    // This is set before the thread starts, so a continue that arrives at once already sees a
    // running loop.
    adapter.sim.running = true;
    adapter.runThread = std::make_unique<std::thread>([&sim = adapter.sim] { sim.run(); });
    return {};
}

dap::PauseResponse pause(Adapter& adapter, const dap::PauseRequest&) {
    adapter.sim.pause();
    if (adapter.runThread) {
        adapter.runThread->join();
        adapter.runThread.reset();
    }
    return {};
}

dap::NextResponse next(Adapter& adapter, const dap::NextRequest&) {
    std::lock_guard lock(adapter.sim.simMutex);
    adapter.sim.runinsn();
    return {};
}

dap::StepInResponse stepIn(Adapter& adapter, const dap::StepInRequest&) {
    sim_t& sim = adapter.sim;
    std::lock_guard lock(sim.simMutex);
    sim.runclk();
    // No step event is sent when no callback is set.
    if (sim.callback) sim.callback(sim_t::Event::Step, std::nullopt);
    return {};
}

dap::StepOutResponse stepOut(const dap::StepOutRequest&) { return {}; }

}  // namespace requests
