// A board model that runs a program from tests/programs: loading its image into RAM, starting the
// core and clocking until the program ends by jumping to address 0.
#pragma once

#include "boardFixture.h"

class ProgramFixture : public BoardFixture {
protected:
    // Loads tests/programs/out/<name>.bin into RAM at 0x80000000. The memory store takes one
    // image per process, so a later program is copied over the first.
    static void loadProgram(const char* name);
    // The launch's reset evaluation, then the reset released: the core starts at 0x80000000.
    void startBoard();
    // Clocks until the core's PC is 0; false when that takes more than maxClocks.
    bool runUntilEnd(unsigned maxClocks);
};
