/*
 * Each board request holds simMutex for the whole call and passes the work to the simulation
 * controller, so it waits for the model like every other holder of the mutex.
 */
#include "boardRequests.h"

#include <mutex>

namespace requests {

dap::UpdateInputResponse updateInput(Adapter& adapter, const dap::UpdateInputRequest& request) {
    std::lock_guard lock(adapter.sim.simMutex);
    adapter.sim.setInputs(request.joystick, request.button, request.dip_switches);
    return {};
}

dap::GetStateResponse getState(Adapter& adapter, const dap::GetStateRequest& request) {
    std::lock_guard lock(adapter.sim.simMutex);
    return adapter.sim.getState(request);
}

dap::SetStateResponse setState(Adapter& adapter, const dap::SetStateRequest& request) {
    std::lock_guard lock(adapter.sim.simMutex);
    adapter.sim.setState(request);
    return {};
}

}  // namespace requests
