// readMemory and writeMemory: the board's memory as base64 text, straight from the memory store,
// past the bus and without clocking the model. A memory reference is a decimal address in text.
#pragma once

#include "adapter.h"
#include "dap/messages.h"

namespace requests {

dap::ResponseOrError<dap::ReadMemoryResponse> readMemory(Adapter& adapter, const dap::ReadMemoryRequest& request);
// Writes each decoded byte at its own address; unmapped addresses are skipped silently.
dap::ResponseOrError<dap::WriteMemoryResponse> writeMemory(Adapter& adapter, const dap::WriteMemoryRequest& request);

}  // namespace requests
