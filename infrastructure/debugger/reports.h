// Turns the simulation controller's reports into DAP events.
#pragma once

#include "dap/session.h"
#include "verilator.h"

#include <functional>
#include <optional>
#include <string>

using ReportCallback = std::function<void(sim_t::Event, std::optional<std::string>)>;

// Breakpoint, step and pause become stopped events of the thread threadId, a board change a
// "boardUpdate" with the controller's cached board, and an output with text a console output
// event. Runs on the thread that raised the report; takes no lock of its own.
ReportCallback reportCallback(dap::Session& session, const sim_t& sim, dap::integer threadId);
