#include "memoryRequests.h"

#include "base64.h"
#include "numberText.h"

#include <cinttypes>
#include <mutex>

namespace requests {
namespace {

// The request's start address: the memory reference, read as strtoul reads base 10, plus the
// offset, both modulo 2^32.
template <class Request>
std::optional<uint32_t> startAddress(const Request& request) {
    const std::optional<uint64_t> reference = readUnsigned(request.memoryReference, 10);
    if (!reference) return std::nullopt;
    return uint32_t(*reference) + uint32_t(request.offset.value_or(0));
}

dap::Error badReference(const std::string& reference) {
    return dap::Error("Cannot read memory reference '%s' as a decimal address", reference.c_str());
}

// Writes bytes from start on, each into its own byte lane: one mem_wr per word touched, with the
// strobe of the bytes that fall in it (0xF for a whole word).
void writeBytes(uint32_t start, const std::vector<uint8_t>& bytes) {
    size_t k = 0;
    while (k < bytes.size()) {
        const uint32_t address = start + uint32_t(k);
        uint32_t data = 0, strobe = 0;
        for (uint32_t lane = address & 3; lane < 4 && k < bytes.size(); ++lane, ++k) {
            data |= uint32_t(bytes[k]) << (8 * lane);
            strobe |= 1u << lane;
        }
        mem_wr(address, data, strobe);
    }
}

}  // namespace

dap::ResponseOrError<dap::ReadMemoryResponse> readMemory(Adapter& adapter, const dap::ReadMemoryRequest& request) {
    const std::optional<uint32_t> start = startAddress(request);
    if (!start) return badReference(request.memoryReference);
    const uint32_t count = uint32_t(request.count);
    if (count % 4 != 0) return dap::Error("Count %" PRId64 " is not a multiple of 4", request.count);
    // Refused before the model is taken: a read that long would hold it for seconds.
    if (count > sim_t::maxReadBytes)
        return dap::Error("Count %" PRIu32 " is more than one read returns: %" PRIu32 " bytes at most", count,
                          sim_t::maxReadBytes);
    dap::ReadMemoryResponse response;
    response.address = std::to_string(*start);
    std::lock_guard lock(adapter.sim.simMutex);
    auto [unreadable, data] = adapter.sim.readMemory(*start, count);
    response.unreadableBytes = unreadable;
    response.data = std::move(data);
    return response;
}

dap::ResponseOrError<dap::WriteMemoryResponse> writeMemory(Adapter& adapter, const dap::WriteMemoryRequest& request) {
    const std::optional<uint32_t> start = startAddress(request);
    if (!start) return badReference(request.memoryReference);
    const std::vector<uint8_t> bytes = base64_decode(request.data);
    std::lock_guard lock(adapter.sim.simMutex);
    writeBytes(*start, bytes);
    return dap::WriteMemoryResponse{};
}

}  // namespace requests
