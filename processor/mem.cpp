#include "mem.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>

// Never destroyed, like the regions it lists: they serve until the process ends, and a list torn
// down by the static destructors would leave them unreachable (a leak to the leak checker) while
// another thread may still read through it.
std::vector<mem_t*>& g_mem = *new std::vector<mem_t*>;

namespace {

constexpr uint32_t RAM_BASE = 0x80000000u;
constexpr uint32_t RAM_SIZE = 0x20000000u;
constexpr uint32_t UNMAPPED = 0xdeadbeefu;

// Each set-up failure names a fixed place in this file (its line number in the message is part
// of the store's documented output), then the system's error text, and ends the process.
enum FailLine : int {
    EMPTY_NAME = 41, STAT = 46, TOO_LARGE = 49, FOPEN = 52, MMAP = 55, FREAD = 58,
    OVERLAP_BELOW = 99, OVERLAP_ABOVE = 107,
};

[[noreturn]] void fail(FailLine line, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

[[noreturn]] void fail(FailLine line, const char* fmt, ...) {
    const char* reason = strerror(errno);
    std::fprintf(stderr, "%s:%d: ", __FILE__, int(line));
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
    std::fprintf(stderr, ": %s\n", reason);
    // Other threads may still run (a debugger's session): end without static destructors.
    std::quick_exit(1);
}

[[noreturn]] void failOverlap(FailLine line, const mem_t& added, const mem_t& other) {
    fail(line, "overlapping mem: %x:%x vs. %x:%x\n", added.base, added.size, other.base, other.size);
}

}  // namespace

void ram_t::init(const char* path) {
    if (!path || !*path) fail(EMPTY_NAME, "empty file name");
    struct stat st;
    if (stat(path, &st) != 0) fail(STAT, "stat(%s) failed", path);
    const uint64_t fileSize = uint64_t(st.st_size);
    if (fileSize > uint64_t(size)) fail(TOO_LARGE, "image (%lx) too large", (unsigned long)fileSize);
    FILE* file = std::fopen(path, "rb");
    if (!file) fail(FOPEN, "fopen(%s) failed", path);
    // Without swap reservation only the pages a program touches take memory.
    void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) fail(MMAP, "mmap(%x) failed", size);
    mem = static_cast<uint8_t*>(mapping);
    // One item of the file's size: an empty file reads no item and fails like a short read.
    if (std::fread(mem, fileSize, 1, file) != 1) fail(FREAD, "fread(%lx) failed", (unsigned long)fileSize);
    std::fclose(file);
}

mem_t* mem_get(uint32_t addr) {
    auto above = std::upper_bound(g_mem.begin(), g_mem.end(), addr, cmp_t());
    if (above == g_mem.begin()) return nullptr;
    mem_t* region = *(above - 1);
    return addr >= region->base && addr < uint32_t(region->base + region->size) ? region : nullptr;
}

void mem_init(const char* path) {
    auto* ram = new ram_t(RAM_BASE, RAM_SIZE);
    ram->init(path);
    auto above = std::upper_bound(g_mem.begin(), g_mem.end(), ram->base, cmp_t());
    if (above != g_mem.begin()) {
        const mem_t* below = *(above - 1);
        if (ram->base < uint32_t(below->base + below->size)) failOverlap(OVERLAP_BELOW, *ram, *below);
    }
    if (above != g_mem.end() && (*above)->base < uint32_t(ram->base + ram->size))
        failOverlap(OVERLAP_ABOVE, *ram, **above);
    g_mem.insert(above, ram);
}

uint32_t mem_rd(uint32_t addr) {
    mem_t* region = mem_get(addr);
    return region ? region->rd(addr) : UNMAPPED;
}

void mem_wr(uint32_t addr, uint32_t data, uint32_t strb) {
    if (mem_t* region = mem_get(addr)) region->wr(addr, data, strb);
}
