// The requests that set a debug session up and end it: initialize, launch, configurationDone,
// setExceptionBreakpoints, source and disconnect.
#pragma once

#include "adapter.h"
#include "dap/messages.h"
#include "dapDefines.h"

namespace requests {

// Announces the configurationDone, readMemory, setVariable and writeMemory requests.
dap::InitializeResponse initialize(const dap::InitializeRequest& request);
// Loads the program's image and ELF file from "out" beside it and resets the board. A file that
// cannot be loaded, or a second launch, ends the process.
dap::LaunchResponse launch(Adapter& adapter, const dap::LaunchRequestWithArgs& request);
dap::SetExceptionBreakpointsResponse setExceptionBreakpoints(const dap::SetExceptionBreakpointsRequest& request);
dap::ConfigurationDoneResponse configurationDone(Adapter& adapter, const dap::ConfigurationDoneRequest& request);
// Frames name their files by path, so no source is ever served by reference.
dap::ResponseOrError<dap::SourceResponse> source(const dap::SourceRequest& request);
// Ends the adapter when the client asks for the debuggee to be terminated.
dap::DisconnectResponse disconnect(Adapter& adapter, const dap::DisconnectRequest& request);

}  // namespace requests
