/*
 * Maps each writer trace code to a board code, all offset by the lowest writer code. Ports take
 * consecutive codes from MODEL_PORTS in declaration order, the general registers and the adder sum
 * take fixed codes, and every other value takes the lowest free run of codes wide enough for it,
 * in order of its writer code.
 */
#include "traceCodes.h"

#include <algorithm>
#include <optional>

namespace {

constexpr uint32_t GENERAL_REGISTERS = 0;
constexpr uint32_t ADDER_SUM = 171;
constexpr uint32_t MODEL_PORTS = 638;
constexpr char REGISTER_PREFIX[] = "tb.u_cpu.gpr_q[";

// Codes a value occupies: width 33 takes 2.
uint32_t wordsOf(uint32_t width) { return (width + 31) / 32; }

// Only paths outside the design's top scope lack a dot, as pathOf builds them.
bool isPort(const std::string& path) { return path.find('.') == std::string::npos; }

// The fixed place of a value other than a port, by the path of its first declaration.
std::optional<uint32_t> fixedPlace(const std::string& path) {
    if (path == "tb.u_cpu.ex_alu_add") return ADDER_SUM;
    if (path.starts_with(REGISTER_PREFIX)) {
        // Register n takes code n: "tb.u_cpu.gpr_q[5]" gives 5, as stoul stops at the bracket.
        return GENERAL_REGISTERS + uint32_t(std::stoul(path.substr(sizeof REGISTER_PREFIX - 1)));
    }
    return std::nullopt;
}

// Codes taken so far, growing as values are placed.
class CodeSpace {
public:
    bool fits(uint32_t code, uint32_t words) const {
        // Codes beyond taken_ count as free.
        for (uint32_t k = code; k < code + words; ++k)
            if (k < taken_.size() && taken_[k]) return false;
        return true;
    }
    void take(uint32_t code, uint32_t words) {
        if (taken_.size() < code + words) taken_.resize(code + words, false);
        std::fill_n(taken_.begin() + code, words, true);
    }

private:
    std::vector<bool> taken_;
};

}  // namespace

// Base-94 digits from '!', least significant first, each further digit offset by one: 93 gives
// "~", 94 gives "!!", 95 gives "\"!".
std::string vcdIdentifier(uint32_t code) {
    std::string identifier;
    do {
        identifier += char('!' + code % 94);
        code /= 94;
    } while (code-- != 0);
    return identifier;
}

std::vector<uint32_t> boardTraceCodes(const std::vector<TraceDeclaration>& declarations) {
    if (declarations.empty()) return {};
    uint32_t first = declarations.front().code, last = first;
    for (const TraceDeclaration& declaration : declarations) {
        first = std::min(first, declaration.code);
        last = std::max(last, declaration.code);
    }
    // Writer codes no declaration uses stay 0.
    std::vector<uint32_t> boardCode(last + 1, 0);
    std::vector<bool> placed(last + 1, false);
    std::vector<const TraceDeclaration*> others;  // by the first declaration of each value
    CodeSpace space;
    uint32_t nextPort = MODEL_PORTS;
    for (const TraceDeclaration& declaration : declarations) {
        if (placed[declaration.code]) continue;  // a value's first declaration decides its place
        placed[declaration.code] = true;
        const uint32_t words = wordsOf(declaration.width);
        std::optional<uint32_t> place;
        if (isPort(declaration.path)) {
            place = nextPort;
            nextPort += words;
        } else {
            place = fixedPlace(declaration.path);
        }
        if (place) {
            // With first 2 the adder sum gets code 173.
            boardCode[declaration.code] = first + *place;
            space.take(first + *place, words);
        } else {
            others.push_back(&declaration);
        }
    }
    std::sort(others.begin(), others.end(), [](auto* a, auto* b) { return a->code < b->code; });
    uint32_t lowestFree = first;
    for (const TraceDeclaration* value : others) {
        const uint32_t words = wordsOf(value->width);
        while (!space.fits(lowestFree, 1)) ++lowestFree;
        uint32_t code = lowestFree;
        while (!space.fits(code, words)) ++code;
        boardCode[value->code] = code;
        space.take(code, words);
    }
    return boardCode;
}
