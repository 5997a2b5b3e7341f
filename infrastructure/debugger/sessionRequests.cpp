/*
 * Handles the session requests: most return an empty or fixed response, launch loads the program
 * under the model's lock, configurationDone fires the adapter's configured signal and disconnect
 * may end the adapter.
 */
#include "sessionRequests.h"

#include "pathNames.h"

#include <mutex>

namespace requests {

dap::InitializeResponse initialize(const dap::InitializeRequest&) {
    dap::InitializeResponse response;
    response.supportsConfigurationDoneRequest = true;
    response.supportsReadMemoryRequest = true;
    response.supportsSetVariable = true;
    response.supportsWriteMemoryRequest = true;
    return response;
}

dap::LaunchResponse launch(Adapter& adapter, const dap::LaunchRequestWithArgs& request) {
    const ProgramFiles files = programFiles(request.program);
    if (adapter.log) dap::writef(adapter.log, "\nbin: %s exe: %s\n", files.image.c_str(), files.elf.c_str());
    // Held for the load, so no other holder of simMutex touches the model while it is loaded and
    // reset.
    std::lock_guard lock(adapter.sim.simMutex);
    adapter.sim.load(request.program, files.image, files.elf);
    return {};
}

dap::SetExceptionBreakpointsResponse setExceptionBreakpoints(const dap::SetExceptionBreakpointsRequest&) {
    return {};
}

dap::ConfigurationDoneResponse configurationDone(Adapter& adapter, const dap::ConfigurationDoneRequest&) {
    adapter.configured.fire();
    return {};
}

dap::ResponseOrError<dap::SourceResponse> source(const dap::SourceRequest& request) {
    // Every reference is refused; the id is cut to 32 bits for the message.
    return dap::Error("Unknown source reference '%d'", int32_t(request.sourceReference));
}

dap::DisconnectResponse disconnect(Adapter& adapter, const dap::DisconnectRequest& request) {
    // A disconnect without terminateDebuggee, or with it false, leaves the adapter running.
    if (request.terminateDebuggee.value_or(false)) adapter.end();
    return {};
}

}  // namespace requests
