// The file beneath the runtime's VCD writer that gives the board's values their own identifiers
// (boardTraceCodes). The writer keeps formatting the values, in parallel and buffered; this file
// rewrites the identifiers in the declarations, derives the renumbering from those declarations,
// and writes each dump's value lines in ascending order of the board's codes.
//
// The writer hands its text over in large pieces cut anywhere, mid-line included. The header is
// held until its last line has come; after it, whatever follows the last time line is held, as
// that dump may go on in the next piece: it reaches the file with the next dump's time line, or
// when the file is closed.
#pragma once

#include "verilated_vcd_c.h"

#include <cstdint>
#include <string>
#include <vector>

class RenumberingVcdFile : public VerilatedVcdFile {
public:
    bool open(const std::string& name) override;
    void close() override;
    ssize_t write(const char* bufp, ssize_t len) override;

private:
    // A code's identifier and the line feed after it, as a value line ends.
    struct LineEnd {
        char text[7];
        uint8_t length;
    };
    // A value line of the dump being rewritten: its value, up to where the identifier starts.
    struct Value {
        const char* text;
        uint32_t length;
    };

    bool headerDone_ = false;
    std::string held_;  // text taken from the writer but not yet rewritten
    std::string out_;  // rewritten text on its way to the file
    std::vector<uint32_t> boardCode_;  // by the writer's code
    std::vector<LineEnd> lineEnd_;  // by the board's code
    std::vector<Value> values_;  // of the dump being rewritten, by the board's code
    std::vector<uint64_t> present_;  // which of values_ the dump holds, one bit per board code

    // Rewrites the header's identifiers once its last line is held.
    void rewriteHeader();
    // Rewrites [begin, end): text ahead of the first time line as it is, then whole dumps.
    void rewriteDumps(const char* begin, const char* end);
    // Rewrites the dump whose time line starts at timeLine; answers where the next one starts.
    const char* rewriteDump(const char* timeLine, const char* end);
    // Writes out_ to the file, retrying where the system asks to; any other failure ends the
    // process with the system's error text.
    void writeOut();
};
