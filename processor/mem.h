// The memory store behind the board's memory port: address regions (in practice the one 512 MiB
// RAM at 0x80000000) that the model reads and writes at clock edges and the debugger reads and
// writes directly. Not thread-safe: callers serialise all access.
#pragma once

#include <cstdint>
#include <vector>

// An address region. Kept minimal on purpose: regions live until the process ends.
struct mem_t {
    uint32_t base;  // first byte address
    uint32_t size;  // length in bytes
    virtual uint32_t rd(uint32_t addr) = 0;
    virtual void wr(uint32_t addr, uint32_t data, uint32_t strb) = 0;
};

// RAM backed by an anonymous mapping, filled from a raw image file.
struct ram_t : mem_t {
    uint8_t* mem = nullptr;

    ram_t(uint32_t base_, uint32_t size_) {
        base = base_;
        size = size_;
    }
    void init(const char* path);

    uint32_t rd(uint32_t addr) override {
        uint32_t word;
        __builtin_memcpy(&word, mem + ((addr - base) & ~3u), sizeof word);  // little-endian host
        return word;
    }
    void wr(uint32_t addr, uint32_t data, uint32_t strb) override {
        uint8_t* word = mem + ((addr - base) & ~3u);
        for (unsigned k = 0; k < 4; ++k)
            if (strb & (1u << k)) word[k] = uint8_t(data >> (8 * k));
    }
};

// Orders regions by base so that a lookup is a binary search.
struct cmp_t {
    bool operator()(uint32_t addr, const mem_t* region) const { return addr < region->base; }
};

extern "C" {
extern std::vector<mem_t*>& g_mem;

// Loads the image at path into a new 512 MiB RAM region at 0x80000000. On failure it ends the
// process with status 1 by quick_exit: the at_quick_exit hooks run, static destructors do not.
void mem_init(const char* path);
// The aligned word holding addr, or 0xdeadbeef where no region is mapped.
uint32_t mem_rd(uint32_t addr);
// Writes byte k of data into the aligned word holding addr for each set strobe bit k (0..3).
void mem_wr(uint32_t addr, uint32_t data, uint32_t strb);
}

// The region holding addr, or null.
mem_t* mem_get(uint32_t addr);
