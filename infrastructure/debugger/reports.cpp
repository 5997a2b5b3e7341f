/*
 * Builds the callback that maps each controller report to one DAP event sent on the session; only
 * a board update reads controller state, copying the cached board.
 */
#include "reports.h"

#include "dapDefines.h"

ReportCallback reportCallback(dap::Session& session, const sim_t& sim, dap::integer threadId) {
    // Session and controller are captured by reference, so both must outlive the returned
    // callback; the thread id is copied.
    return [&session, &sim, threadId](sim_t::Event kind, std::optional<std::string> text) {
        // The three stop reports share one event shape and differ only in the reason string.
        const auto stopped = [&](const char* reason) {
            dap::StoppedEvent event;
            event.reason = reason;
            event.threadId = threadId;
            session.send(event);
        };
        switch (kind) {
            case sim_t::Event::Breakpoint:
                stopped("breakpoint");
                break;
            case sim_t::Event::Step:
                stopped("step");
                break;
            case sim_t::Event::Pause:
                stopped("pause");
                break;
            case sim_t::Event::BoardUpdate: {
                // Raised with simMutex held, so the cached board cannot change under the copy.
                dap::BoardUpdateEvent event;
                event.ledArray = sim.board.ledArray;
                event.sevenSegment = sim.board.sevenSegment;
                session.send(event);
                break;
            }
            case sim_t::Event::Output:
                // An output report without text sends no event.
                if (text) {
                    dap::OutputEvent event;
                    event.category = "console";
                    event.output = *text;
                    session.send(event);
                }
                break;
        }
    };
}
