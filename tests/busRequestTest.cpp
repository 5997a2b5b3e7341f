// The bus request between the core and the devices, read from the waveform: which states present
// one, its address, data and strobes, and what the core sees on the bus in the following state.
#include "mem.h"
#include "recordedProgram.h"

namespace {

// One expected bus request per load or store in EX, listed in program order.
struct Request {
    const char* instruction;
    uint64_t en, we, addr, wstrb, wdata;
};

class BusRequest : public RecordedProgram {
protected:
    void SetUp() override { record("busRequests"); }
};

TEST_F(BusRequest, LoadsAndStoresPresentTheirRequestInExecute) {
    // Store data repeats the byte or halfword across every lane, as in 0x78787878 and 0x56785678.
    // The misaligned sw still drives we, addr and strobes but keeps en low.
    const Request expected[] = {
        {"sb to byte 3", 1, 1, 0x80000103, 0b1000, 0x78787878},
        {"sb to byte 2", 1, 1, 0x80000102, 0b0100, 0x78787878},
        {"sh to the upper half", 1, 1, 0x80000102, 0b1100, 0x56785678},
        {"misaligned sw: a write, not presented", 0, 1, 0x80000102, 0b1111, 0x12345678},
        {"lw", 1, 0, 0x80000100, 0, 0},
        {"lw above the memory port's range", 1, 0, 0xF0000004, 0, 0},
    };
    size_t row = 0;
    for (uint64_t t : cycles) {
        // Only dumps in EX that hold a load or store are checked against a row.
        if (at("u_cpu.st_q", t) != EX || !at("u_cpu.ex_ins_is_ls", t)) continue;
        // This stops the loop from indexing past the table if the program makes more accesses.
        ASSERT_LT(row, std::size(expected));
        const Request& want = expected[row++];
        EXPECT_EQ(at("bus_en", t), want.en) << want.instruction;
        EXPECT_EQ(at("bus_we", t), want.we) << want.instruction;
        EXPECT_EQ(at("bus_addr", t), want.addr) << want.instruction;
        EXPECT_EQ(at("bus_wstrb", t), want.wstrb) << want.instruction;
        EXPECT_EQ(at("bus_wdata", t), want.wdata) << want.instruction;
    }
    EXPECT_EQ(row, std::size(expected));
    // The two sb write 0x78 into bytes 3 and 2, and the sh then writes 0x5678 over both. The
    // unpresented sw leaves the word at 0x56780000.
    EXPECT_EQ(mem_rd(0x80000100), 0x56780000u) << "each store wrote its strobed lanes only";
}

TEST_F(BusRequest, OnlyFetchAndExecuteRequestAndTheStateAfterNoRequestSeesAnError) {
    for (uint64_t t : cycles) {
        const uint64_t state = at("u_cpu.st_q", t);
        const std::string where = stateName(uint32_t(state)) + " at dump " + std::to_string(t);
        if (state == IF) {
            EXPECT_EQ(at("bus_en", t), 1u) << where;
            // A fetch requests the address held in pc_q.
            EXPECT_EQ(at("bus_addr", t), at("u_cpu.pc_q", t)) << where;
        } else if (state != EX) {
            EXPECT_EQ(at("bus_en", t), 0u) << where;
            EXPECT_EQ(at("bus_addr", t), 0u) << where;
        }
        // The states before IF and EX never request, so nothing was sampled for them.
        if (state == IDLE || state == IF || state == EX) {
            EXPECT_EQ(at("bus_err", t), 1u) << where;
            EXPECT_EQ(at("bus_rdata", t), 0u) << where;
        }
    }
}

TEST_F(BusRequest, LoadAboveThePortsRangeGetsThePortsLastReadWithAnError) {
    bool seen = false;
    // The loop starts at 1 so that each dump is paired with the one before it: the EX state, then
    // the state after it.
    for (size_t i = 1; i < cycles.size(); ++i) {
        const uint64_t ex = cycles[i - 1], wb = cycles[i];
        if (at("u_cpu.st_q", ex) != EX || !at("u_cpu.ex_ins_is_ls", ex) || at("bus_addr", ex) != 0xF0000004)
            continue;
        seen = true;
        // A zero sel means the memory model saw no access for this address.
        EXPECT_EQ(at("u_mem.sel", ex), 0u) << "no memory store call";
        EXPECT_EQ(at("u_mem.ren", ex), 0u);
        EXPECT_EQ(at("u_cpu.st_q", wb), WB);
        EXPECT_EQ(at("bus_err", wb), 1u);
        // The read data shown in WB equals de_ins, the word the port last read.
        EXPECT_EQ(at("bus_rdata", wb), at("u_cpu.de_ins", wb)) << "the port's last read was this load's fetch";
    }
    EXPECT_TRUE(seen);
}

}  // namespace
