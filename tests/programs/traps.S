# Every trap cause with its mcause and mepc, mret, and the bus map's edges: the tmp page,
# addresses without a device, and the top of the memory port's range. The handler only resumes
# at the address in s1, so each case checks what the trap left in the CSRs.
#include "selfCheck.h"

// Runs the instruction, expecting a trap with this cause and mepc at the instruction.
#define TEST_TRAP(cause, ...)                                                             \
    csrw mcause, zero; csrw mepc, zero; la s1, 2f; 1: __VA_ARGS__; 2: csrr a5, mcause;    \
    CHECK(a5, cause); csrr a5, mepc; la a6, 1b; CHECK_EQ(a5, a6)

// Runs the instruction, expecting no trap: mcause keeps a value no trap writes.
#define TEST_NO_TRAP(...) \
    li a5, 0x3f; csrw mcause, a5; la s1, 1f; __VA_ARGS__; 1: csrr a5, mcause; CHECK(a5, 0x3f)

// Jumps to target, expecting a trap with this cause and mepc at the target.
#define TEST_FETCH_TRAP(cause, target) \
    csrw mcause, zero; li a0, target; la s1, 1f; jr a0; 1: csrr a5, mcause; CHECK(a5, cause); \
    csrr a5, mepc; CHECK(a5, target)

    SELF_CHECK_START
    la a0, handler
    csrw mtvec, a0
    la s0, data

    # Illegal instructions (cause 2): words outside the instruction set, and what the core
    # leaves out of it.
    TEST_TRAP(2, .word 0)
    TEST_TRAP(2, .word 0xffffffff)
    TEST_TRAP(2, .word 0x00004501)              # a compressed instruction
    TEST_TRAP(2, .word 0x0000005b)              # an opcode of no class
    TEST_TRAP(2, wfi)
    TEST_TRAP(2, sret)
    TEST_TRAP(2, .insn i 0x0f, 1, x0, x0, 0)    # fence.i
    TEST_TRAP(2, csrr a0, mscratch)             # CSRs other than the six
    TEST_TRAP(2, csrr a0, misa)
    TEST_TRAP(2, csrr a0, 0xc00)
    TEST_TRAP(2, .insn i 0x73, 4, a0, x0, 0x300)
    TEST_TRAP(2, .insn i 0x73, 0, ra, x0, 0)    # ecall with rd 1
    TEST_TRAP(2, .insn i 0x73, 0, x0, ra, 0)    # ecall with rs1 1
    TEST_TRAP(2, .insn i 0x73, 0, ra, x0, 1)    # ebreak with rd 1
    TEST_TRAP(2, .insn i 0x13, 1, a0, a0, 32)   # slli by 32
    TEST_TRAP(2, .insn i 0x13, 5, a0, a0, 0x601)
    TEST_TRAP(2, .insn r 0x33, 0, 1, a0, a0, a1)  # mul
    TEST_TRAP(2, .insn r 0x33, 1, 0x20, a0, a0, a1)
    TEST_TRAP(2, .insn i 0x03, 3, a0, 0(s0))    # ld
    TEST_TRAP(2, .insn i 0x03, 6, a0, 0(s0))    # lwu
    TEST_TRAP(2, .insn s 0x23, 3, a0, 0(s0))    # sd
    TEST_TRAP(2, .insn i 0x67, 1, x0, s1, 0)    # jalr with funct3 1
    TEST_TRAP(2, .insn b 0x63, 2, x0, x0, .+8)
    TEST_NO_TRAP(.insn i 0x0f, 0, x0, x0, 0x7ff)  # fence ignores its other fields
    TEST_NO_TRAP(.insn i 0x13, 5, a0, a0, 0x41f)  # srai by 31

    # ecall and ebreak trap at their own address; ecall is not an interrupt.
    TEST_TRAP(11, ecall)
    TEST_TRAP(3, ebreak)

    # Misaligned loads (4) and stores (6) trap in EX: nothing is read or written.
    li a0, 0x1234
    TEST_TRAP(4, lw a0, 2(s0))
    TEST_TRAP(4, lh a0, 1(s0))
    TEST_TRAP(4, lhu a0, 3(s0))
    CHECK(a0, 0x1234)
    TEST_TRAP(6, sw a0, 2(s0))
    TEST_TRAP(6, sh a0, 1(s0))
    TEST_TRAP(6, sh a0, 3(s0))
    lw a1, 0(s0)
    CHECK(a1, 0x11223344)
    TEST_NO_TRAP(lb a1, 3(s0))
    TEST_NO_TRAP(lbu a1, 1(s0))
    TEST_NO_TRAP(sb a0, 3(s0))

    # Loads (5) and stores (7) that no device accepts trap in WB; the load writes no register.
    li a0, 0x1234
    TEST_TRAP(5, lw a0, 0(zero))
    li a1, 0x10001000                           # just past the tmp page
    TEST_TRAP(5, lw a0, 0(a1))
    li a1, 0x40001000                           # just past the random-number page
    TEST_TRAP(5, lb a0, 0(a1))
    li a1, 0x7ffffffc                           # just below the memory range
    TEST_TRAP(5, lw a0, 0(a1))
    li a1, 0xf0000004                           # above the memory port's range
    TEST_TRAP(5, lw a0, 0(a1))
    CHECK(a0, 0x1234)
    TEST_TRAP(7, sw a0, 0(zero))
    TEST_TRAP(7, sb a0, 0(a1))

    # The tmp page accepts anything, reads 0 and keeps nothing.
    li a1, 0x10000000
    TEST_NO_TRAP(lw a0, 0(a1))
    CHECK(a0, 0)
    li a1, 0x10000ffc
    li a2, -1
    TEST_NO_TRAP(sw a2, 0(a1))
    TEST_NO_TRAP(lw a0, 0(a1))
    CHECK(a0, 0)

    # The memory port passes addresses up to 0xf0000000 to the memory store, which maps RAM only.
    li a1, 0xf0000000
    TEST_NO_TRAP(lw a0, 0(a1))
    CHECK(a0, 0xdeadbeef)
    li a1, 0xa0000000
    TEST_NO_TRAP(sw a2, 0(a1))
    TEST_NO_TRAP(lw a0, 0(a1))
    CHECK(a0, 0xdeadbeef)

    # Fetch traps: a misaligned PC traps in IF (cause 0); a fetch where no device answers, or
    # from the tmp page, reads the word 0, an illegal instruction.
    la a1, 1f + 2
    li a5, 0x3f
    csrw mcause, a5
    la s1, 2f
    jr a1
1:  nop
    nop
2:  csrr a5, mcause
    CHECK(a5, 0)
    csrr a5, mepc
    CHECK_EQ(a5, a1)
    TEST_FETCH_TRAP(2, 0x00000004)
    TEST_FETCH_TRAP(2, 0x10000000)

    # A fetch above the memory port's range gets the last word the port read: here the jalr
    # itself, which runs again at 0xf0000004 and returns through the link it wrote first.
    li t0, 0xf0000004
    jalr t0, 0(t0)
    CHECK(t0, 0xf0000008)

    # Trap entry saves MIE in MPIE and clears it; mret restores MIE from MPIE and sets MPIE,
    # leaving mepc and mcause alone.
    csrwi mstatus, 8
    TEST_TRAP(11, ecall)
    csrr a5, mstatus
    CHECK(a5, 0x1880)
    TEST_TRAP(11, ecall)
    csrr a5, mstatus
    CHECK(a5, 0x1800)
    li a0, 0x80
    csrw mstatus, a0
    la a0, 1f
    csrw mepc, a0
    li a1, 0x3f
    csrw mcause, a1
    mret
    j 9f
1:  csrr a5, mstatus
    CHECK(a5, 0x1888)
    csrr a5, mepc
    CHECK_EQ(a5, a0)
    csrr a5, mcause
    CHECK(a5, 0x3f)
    csrwi mstatus, 0
    la a0, 1f
    csrw mepc, a0
    mret
    j 9f
1:  csrr a5, mstatus
    CHECK(a5, 0x1880)

    SELF_CHECK_END

    # Reached only when control went astray: the missing checks show it.
9:  SELF_CHECK_END

handler:
    jr s1

    .balign 4
data:
    .word 0x11223344
