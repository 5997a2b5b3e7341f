// Turns a program counter into the source file and line that the program's ELF file records for
// it, through the DWARF line table read offline by libdw.
#pragma once

#include <cstdint>

struct Dwfl;

class PcToLine {
public:
    PcToLine();
    ~PcToLine();
    PcToLine(const PcToLine&) = delete;
    PcToLine& operator=(const PcToLine&) = delete;

    // Registers the program's ELF file. When it cannot, it ends the process with status 255 by
    // quick_exit: the at_quick_exit hooks run, static destructors do not.
    void registerFile(const char* path);
    // The line recorded for the address, 0 when unknown.
    int32_t getLine(uint64_t address);
    // The source file recorded for the address (owned by the session), or null.
    const char* getFileName(uint64_t address);

private:
    Dwfl* dwfl_;
};
