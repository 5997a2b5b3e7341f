/*
 * Loads a program image into the memory store, releases reset and clocks the board until the
 * core's PC reaches 0. Only the first load goes through mem_init. Later loads copy the image byte
 * by byte through mem_wr.
 */
#include "programFixture.h"

#include "mem.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

void ProgramFixture::loadProgram(const char* name) {
    const std::string path = std::string(TEST_PROGRAMS_DIR) + "/out/" + name + ".bin";
    if (g_mem.empty()) {
        mem_init(path.c_str());
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    // Each byte is shifted into lane i % 4 and written with 1 << (i % 4) as the last argument. For
    // example, byte 6 goes to 0x80000006 shifted left 16 bits, with 4.
    for (size_t i = 0; i < bytes.size(); ++i)
        mem_wr(0x80000000u + uint32_t(i), uint32_t(uint8_t(bytes[i])) << (8 * (i % 4)), 1u << (i % 4));
}

void ProgramFixture::startBoard() {
    resetEvaluation();
    model->rst_ni = 1;
    clock();
}

bool ProgramFixture::runUntilEnd(unsigned maxClocks) {
    select("u_cpu");
    for (unsigned i = 0; i < maxClocks; ++i) {
        // The PC is checked before each clock, so a core already at 0 returns true without
        // clocking.
        if (Vtb::cpu_get_pc() == 0) return true;
        clock();
    }
    return Vtb::cpu_get_pc() == 0;
}
