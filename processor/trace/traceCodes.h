// Trace codes as the waveform shows them: a code's identifier, and the board's own numbering of
// the values that the runtime declares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The identifier of a code: digits of base 94 from "!", lowest first, each digit above the first
// counting from 1 ("#" for 2, "!!" for 94).
std::string vcdIdentifier(uint32_t code);

// The code behind the identifier [begin, end); the inverse of vcdIdentifier.
inline uint32_t vcdCode(const char* begin, const char* end) {
    uint32_t code = uint32_t(*--end - '!');
    while (end != begin) code = (code + 1) * 94 + uint32_t(*--end - '!');
    return code;
}

// One declared variable: its path below the model ("tb.u_cpu.gpr_q[5]"; a port of the model is
// its bare name), the code of its value and its width in bits.
struct TraceDeclaration {
    std::string path;
    uint32_t code;
    uint32_t width;
};

// The board's code for each code the declarations carry, indexed by that code. The values that a
// reader follows most keep one place in every build of the board, counted from the lowest code
// declared: general register k at k, the adder's sum at 171, the model's ports in their order of
// declaration from 638. Every other value follows in the order of its declared code, which groups
// the values that change together, each at the lowest free code where its words fit; so the
// values above every fixed place keep their codes.
std::vector<uint32_t> boardTraceCodes(const std::vector<TraceDeclaration>& declarations);
