#include "pcToLine.h"

#include <elfutils/libdwfl.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Offline mode: the ELF file is read from disk, its addresses are the board's addresses.
const Dwfl_Callbacks callbacks = {
    .find_elf = dwfl_build_id_find_elf,
    .find_debuginfo = dwfl_standard_find_debuginfo,
    .section_address = dwfl_offline_section_address,
    .debuginfo_path = nullptr,
};

void report(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
}

// The line record of an address, or null after reporting the failure.
Dwfl_Line* lineRecord(Dwfl* dwfl, uint64_t address) {
    Dwfl_Line* line = dwfl ? dwfl_getsrc(dwfl, address) : nullptr;
    if (!line) report("Failed to get source line information");
    return line;
}

}  // namespace

PcToLine::PcToLine() : dwfl_(dwfl_begin(&callbacks)) {
    if (!dwfl_) report("dwfl_begin failed");
}

PcToLine::~PcToLine() { dwfl_end(dwfl_); }

void PcToLine::registerFile(const char* path) {
    if (!dwfl_ || !dwfl_report_offline(dwfl_, path, path, -1)) {
        report("dwfl_report_offline failed");
        dwfl_end(dwfl_);
        dwfl_ = nullptr;
        // Other threads may still run: end without static destructors.
        std::quick_exit(-1);
    }
    dwfl_report_end(dwfl_, nullptr, nullptr);
}

int32_t PcToLine::getLine(uint64_t address) {
    Dwfl_Line* record = lineRecord(dwfl_, address);
    int line = 0;
    if (record) dwfl_lineinfo(record, nullptr, &line, nullptr, nullptr, nullptr);
    return line;
}

const char* PcToLine::getFileName(uint64_t address) {
    Dwfl_Line* record = lineRecord(dwfl_, address);
    return record ? dwfl_lineinfo(record, nullptr, nullptr, nullptr, nullptr, nullptr) : nullptr;
}
