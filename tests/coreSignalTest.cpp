// Decode, execute and write-back signals at their edge cases, read from the waveform in the cycle
// where the instruction is in the given state: flags that no consumer uses in that case, the
// adder's intermediate sum and carries, and the write enables must hold their defined values.
#include "recordedProgram.h"

namespace {

// One check: the label for messages, the word matched against u_cpu.de_ins, the state to sample
// in, the signal name under u_cpu. and its expected value.
struct SignalCase {
    const char* instruction;
    uint32_t word;
    CoreFixture::State state;
    const char* signal;
    uint64_t expected;
};

// Word 0 and all ones set every field to its extreme: all ones gives imm_b and imm_j 0xFFFFFFFE
// and imm_u 0xFFFFF000, which leaves clear the low bits those formats never set.
constexpr uint32_t ZERO = 0x00000000, ONES = 0xFFFFFFFF, EBREAK = 0x00100073, MRET = 0x30200073;
constexpr uint32_t ADDI_0X300 = 0x30000513;  // addi a0, zero, 0x300
constexpr uint32_t SUB_5_7 = 0x40b50633;     // sub a2, a0, a1 with a0 = 5, a1 = 7
constexpr uint32_t SUB_7_5 = 0x40a58633;     // sub a2, a1, a0
constexpr uint32_t SUB_SAME = 0x40a50633;    // sub a2, a0, a0
constexpr uint32_t ADDI_MINUS_1 = 0xfff00613;
constexpr uint32_t LUI = 0x12345637;
constexpr uint32_t ADD = 0x00b50633;
constexpr uint32_t BNE_BACK_4 = 0xfe001ee3;  // bne zero, zero, .-4
// With a zero source, the set and clear forms expect no CSR write, while csrrs still writes its
// destination register; csrrwi with 0 is the contrast, writing mepc but no register.
constexpr uint32_t CSRRS_ZERO = 0x30002673;  // csrrs a2, mstatus, zero
constexpr uint32_t CSRRSI_ZERO = 0x30006673; // csrrsi a2, mstatus, 0
constexpr uint32_t CSRRC_ZERO = 0x30003673;  // csrrc a2, mstatus, zero
constexpr uint32_t CSRRWI_ZERO = 0x34105073; // csrrwi zero, mepc, 0

// The waveform comes from one recording of the coreSignals program, and each case scans its
// cycles.
class CoreSignal : public RecordedProgram, public ::testing::WithParamInterface<SignalCase> {};

// Only the first cycle in which both the state register and the decoded word match is checked;
// later matches are not looked at.
TEST_P(CoreSignal, HoldsItsDefinedValue) {
    const SignalCase& c = GetParam();
    record("coreSignals");
    for (uint64_t t : cycles) {
        // The state must match too, since de_ins keeps its word through the later states until the
        // next decode.
        if (at("u_cpu.st_q", t) != c.state || at("u_cpu.de_ins", t) != c.word) continue;
        EXPECT_EQ(at(std::string("u_cpu.") + c.signal, t), c.expected) << c.instruction << ": " << c.signal;
        return;
    }
    // Reached only when no recorded cycle matched, so a case whose word the program never runs
    // fails instead of passing silently.
    ADD_FAILURE() << c.instruction << " never reached " << CoreFixture::stateName(c.state);
}

using S = CoreFixture::State;
// The expected values make ex_alu_add the 33-bit sum a + ~b + 1 with the carry in bit 32. For 5 -
// 7 that is 5 + 0xFFFFFFF8 + 1 = 0x0FFFFFFFE with no carry, so ltu is 1. For 7 - 5 it is
// 0x100000002 with ltu 0, and 5 - 5 gives 0x100000000 with eq set. Word 0 and all ones are both
// invalid with cause 2, while ebreak and mret give cause 3. addi with 0x300 raises the mstatus
// flag although it is no CSR instruction.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreSignal,
    ::testing::Values(
        SignalCase{"word 0", ZERO, S::DE, "de_ins_funct3_eq_0", 1},
        SignalCase{"word 0", ZERO, S::DE, "de_ins_funct7_eq_0", 1},
        SignalCase{"word 0", ZERO, S::DE, "de_ins_rs1_eq_0", 1},
        SignalCase{"word 0", ZERO, S::DE, "de_ins_rs2_eq_0", 1},
        SignalCase{"word 0", ZERO, S::DE, "de_ins_rd_eq_0", 1},
        SignalCase{"word 0", ZERO, S::DE, "de_ins_imm_j", 0},
        SignalCase{"word 0", ZERO, S::DE, "de_ins_is_inv", 1},
        SignalCase{"word 0", ZERO, S::DE, "de_cause", 2},
        SignalCase{"all ones", ONES, S::DE, "de_ins_opcode", 0x7F},
        SignalCase{"all ones", ONES, S::DE, "de_ins_imm_i", 0xFFFFFFFF},
        SignalCase{"all ones", ONES, S::DE, "de_ins_imm_s", 0xFFFFFFFF},
        SignalCase{"all ones", ONES, S::DE, "de_ins_imm_b", 0xFFFFFFFE},
        SignalCase{"all ones", ONES, S::DE, "de_ins_imm_u", 0xFFFFF000},
        SignalCase{"all ones", ONES, S::DE, "de_ins_imm_j", 0xFFFFFFFE},
        SignalCase{"all ones", ONES, S::DE, "de_cause", 2},
        SignalCase{"ebreak", EBREAK, S::DE, "de_ins_is_ev", 1},
        SignalCase{"ebreak", EBREAK, S::DE, "de_ins_is_ebreak", 1},
        SignalCase{"ebreak", EBREAK, S::DE, "de_ins_rs2_eq_1", 1},
        SignalCase{"ebreak", EBREAK, S::DE, "de_cause", 3},
        SignalCase{"mret", MRET, S::DE, "de_ins_is_mret", 1},
        SignalCase{"mret", MRET, S::DE, "de_ins_is_ev", 1},
        SignalCase{"mret", MRET, S::DE, "de_ins_funct7_eq_18", 1},
        SignalCase{"mret", MRET, S::DE, "de_ins_rs2_eq_2", 1},
        SignalCase{"mret", MRET, S::DE, "de_ins_is_inv", 0},
        SignalCase{"mret", MRET, S::DE, "de_cause", 3},
        SignalCase{"addi with immediate 0x300", ADDI_0X300, S::DE, "de_ins_is_csr_mstatus", 1},
        SignalCase{"bne back by 4", BNE_BACK_4, S::DE, "de_ins_imm_b", 0xFFFFFFFC},
        SignalCase{"5 - 7", SUB_5_7, S::EX, "ex_alu_add_s", 0xFFFFFFFC},
        SignalCase{"5 - 7", SUB_5_7, S::EX, "ex_alu_add_c", 0x00000001},
        SignalCase{"5 - 7", SUB_5_7, S::EX, "ex_alu_add", 0x0FFFFFFFE},
        SignalCase{"5 - 7", SUB_5_7, S::EX, "ex_alu_ltu", 1},
        SignalCase{"7 - 5", SUB_7_5, S::EX, "ex_alu_add", 0x100000002},
        SignalCase{"7 - 5", SUB_7_5, S::EX, "ex_alu_ltu", 0},
        SignalCase{"5 - 5", SUB_SAME, S::EX, "ex_alu_add", 0x100000000},
        SignalCase{"5 - 5", SUB_SAME, S::EX, "ex_alu_eq", 1},
        SignalCase{"0 + -1", ADDI_MINUS_1, S::EX, "ex_alu_add", 0x0FFFFFFFF},
        SignalCase{"lui", LUI, S::EX, "ex_ins_is_rs2", 0},
        SignalCase{"lui", LUI, S::EX, "ex_rs1_pc", 0},
        SignalCase{"add", ADD, S::EX, "ex_ins_is_rs2", 1},
        SignalCase{"add", ADD, S::EX, "ex_alu_add_op2", 0},
        SignalCase{"csrrs with rs1 zero", CSRRS_ZERO, S::WB, "wb_csr_we", 0},
        SignalCase{"csrrs with rs1 zero", CSRRS_ZERO, S::WB, "wb_gpr_we", 1},
        SignalCase{"csrrsi with 0", CSRRSI_ZERO, S::WB, "wb_csr_we", 0},
        SignalCase{"csrrc with rs1 zero", CSRRC_ZERO, S::WB, "wb_csr_we", 0},
        SignalCase{"csrrwi with 0", CSRRWI_ZERO, S::WB, "wb_csr_we", 1},
        SignalCase{"csrrwi with 0", CSRRWI_ZERO, S::WB, "wb_csr_we_mepc", 1},
        SignalCase{"csrrwi with 0", CSRRWI_ZERO, S::WB, "wb_gpr_we", 0}));

}  // namespace
