// A program on the board, watched state by state: the core's control state after each clock.
#pragma once

#include "programFixture.h"

#include <iterator>
#include <string>

class CoreFixture : public ProgramFixture {
public:
    enum State : uint32_t { IDLE, IF, DE, EX, WB, IE };

    static std::string stateName(uint32_t state) {
        static const char* const names[] = {"IDLE", "IF", "DE", "EX", "WB", "IE"};
        return state < std::size(names) ? names[state] : "state " + std::to_string(state);
    }

protected:
    State state() {
        select("u_cpu");
        return State(Vtb::cpu_get_st());
    }

    // Clocks until the state is IF again and returns the states passed, as "IF DE EX WB". No
    // instruction takes more than five clocks; "..." marks a core that does not come back.
    std::string clockInstruction() {
        std::string states = stateName(state());
        for (unsigned i = 0; i < 6; ++i) {
            clock();
            if (state() == IF) return states;
            states += " " + stateName(state());
        }
        return states + " ...";
    }

    // Clocks until the core is in the given state with its PC at pc; false after maxClocks.
    bool clockUntil(State wanted, uint32_t pc, unsigned maxClocks = 1000) {
        for (unsigned i = 0; i < maxClocks; ++i, clock())
            if (state() == wanted && Vtb::cpu_get_pc() == pc) return true;
        return false;
    }
};
