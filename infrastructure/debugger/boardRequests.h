// The board protocol's requests: updateInput drives the inputs, getState reads the whole board
// and CPU state with chosen memory runs, setState writes such a state back. None answers with an
// error, and none evaluates or clocks the model.
#pragma once

#include "adapter.h"
#include "dapDefines.h"

namespace requests {

dap::UpdateInputResponse updateInput(Adapter& adapter, const dap::UpdateInputRequest& request);
dap::GetStateResponse getState(Adapter& adapter, const dap::GetStateRequest& request);
dap::SetStateResponse setState(Adapter& adapter, const dap::SetStateRequest& request);

}  // namespace requests
