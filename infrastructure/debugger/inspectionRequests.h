// The requests that show the core: one thread with one frame at the PC's source line, and the
// registers as variables in two scopes, "Locals" (PC and general registers) and "System" (CSRs).
#pragma once

#include "adapter.h"
#include "dap/messages.h"

namespace requests {

dap::ThreadsResponse threads(const dap::ThreadsRequest& request);
dap::ResponseOrError<dap::StackTraceResponse> stackTrace(Adapter& adapter, const dap::StackTraceRequest& request);
dap::ResponseOrError<dap::ScopesResponse> scopes(const dap::ScopesRequest& request);
dap::ResponseOrError<dap::VariablesResponse> variables(Adapter& adapter, const dap::VariablesRequest& request);
// Writes a register, the PC or a CSR; the write lands at the model's next evaluation. The value
// text is read like strtoul with base 0 and echoed as sent.
dap::ResponseOrError<dap::SetVariableResponse> setVariable(Adapter& adapter, const dap::SetVariableRequest& request);

}  // namespace requests
