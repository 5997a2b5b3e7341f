// The requests that drive the program: setBreakpoints, continue, pause, next, stepIn and stepOut.
#pragma once

#include "adapter.h"
#include "dap/messages.h"

namespace requests {

// Replaces the breakpoints of one file (the launched program when the source has no path); each
// is verified when stored, which needs a program position (a PC other than 0).
dap::SetBreakpointsResponse setBreakpoints(Adapter& adapter, const dap::SetBreakpointsRequest& request);
// Starts the run loop on a thread of its own unless one is active, joining a loop that ended.
dap::ContinueResponse continueRun(Adapter& adapter, const dap::ContinueRequest& request);
// Stops the run loop (stopped event "pause" in any case) and joins its thread.
dap::PauseResponse pause(Adapter& adapter, const dap::PauseRequest& request);
// One step by source line; its events go out before the response.
dap::NextResponse next(Adapter& adapter, const dap::NextRequest& request);
// One clock, reported as a step.
dap::StepInResponse stepIn(Adapter& adapter, const dap::StepInRequest& request);
dap::StepOutResponse stepOut(const dap::StepOutRequest& request);

}  // namespace requests
