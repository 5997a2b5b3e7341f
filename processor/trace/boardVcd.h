// The board's VCD writer: the runtime's writer over a file that gives the board's values their
// own identifiers (RenumberingVcdFile). Used wherever the runtime's VerilatedVcdC would be.
#pragma once

#include "renumberingVcdFile.h"
#include "verilated_vcd_c.h"

namespace detail {
// Built before the writer that writes into it and destroyed after the writer has closed it.
struct RenumberingVcdFileHolder {
    RenumberingVcdFile file;
};
}  // namespace detail

class BoardVcd : private detail::RenumberingVcdFileHolder, public VerilatedVcdC {
public:
    BoardVcd() : VerilatedVcdC(&file) {}
};
