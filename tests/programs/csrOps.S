# The six CSRs through every CSR instruction form: the value each returns (the CSR before the
# write), which fields each write reaches, and the read views of the fixed and dropped bits.
#include "selfCheck.h"

// Writes value to csr, then reads it back.
#define TEST_WRITE(csr, value, readBack) li a0, value; csrw csr, a0; csrr a1, csr; CHECK(a1, readBack)

    SELF_CHECK_START

    csrr a1, mstatus                # MPP always reads machine mode
    CHECK(a1, 0x1800)
    TEST_WRITE(mstatus, 0xffffffff, 0x1888)
    TEST_WRITE(mstatus, 0x00000008, 0x1808)
    TEST_WRITE(mstatus, 0x00000080, 0x1880)
    TEST_WRITE(mstatus, 0, 0x1800)
    TEST_WRITE(mie, 0xffffffff, 0x880)
    TEST_WRITE(mie, 0x00000800, 0x800)
    TEST_WRITE(mie, 0, 0)
    TEST_WRITE(mtvec, 0xffffffff, 0xffffffff)
    TEST_WRITE(mtvec, 0x80000001, 0x80000001)   # kept as written, low bits included
    TEST_WRITE(mepc, 0x12345677, 0x12345677)
    TEST_WRITE(mcause, 0xffffffff, 0x8000003f)
    TEST_WRITE(mcause, 0x0000004f, 0x0000000f)
    TEST_WRITE(mip, 0xffffffff, 0)              # no interrupt pending; writes are dropped

    # csrrw returns the old value and writes rs1.
    li a0, 5
    csrw mepc, a0
    li a0, 7
    csrrw a1, mepc, a0
    CHECK(a1, 5)
    csrr a1, mepc
    CHECK(a1, 7)
    csrrw x0, mepc, a0              # no destination: still a write
    csrrw a1, mip, a0
    CHECK(a1, 0)

    # csrrs and csrrc set and clear the bits of rs1; with rs1 = x0 they only read.
    li a0, 0x0f0
    csrw mtvec, a0
    li a0, 0x00f
    csrrs a1, mtvec, a0
    CHECK(a1, 0x0f0)
    csrr a1, mtvec
    CHECK(a1, 0x0ff)
    li a0, 0x0f0
    csrrc a1, mtvec, a0
    CHECK(a1, 0x0ff)
    csrr a1, mtvec
    CHECK(a1, 0x00f)
    csrrs a1, mtvec, x0
    CHECK(a1, 0x00f)
    csrrc a1, mtvec, x0
    CHECK(a1, 0x00f)

    # The immediate forms take the 5-bit field, zero-extended.
    csrrwi a1, mepc, 31
    CHECK(a1, 7)
    csrr a1, mepc
    CHECK(a1, 31)
    csrrwi x0, mepc, 0              # a zero immediate still writes
    csrr a1, mepc
    CHECK(a1, 0)
    csrrsi a1, mepc, 0x12
    csrrsi a1, mepc, 0
    CHECK(a1, 0x12)
    csrrci a1, mepc, 0x10
    CHECK(a1, 0x12)
    csrr a1, mepc
    CHECK(a1, 0x02)

    # Field by field: clearing MIE keeps MPIE; mcause keeps bit 31 and the code.
    csrwi mstatus, 0
    csrsi mstatus, 8
    li a0, 0x80
    csrs mstatus, a0
    csrr a1, mstatus
    CHECK(a1, 0x1888)
    li a0, 8
    csrrc x0, mstatus, a0
    csrr a1, mstatus
    CHECK(a1, 0x1880)
    csrwi mstatus, 0
    li a0, 0x8000000b
    csrw mcause, a0
    csrr a1, mcause
    CHECK(a1, 0x8000000b)
    li a0, 0x80
    csrs mie, a0
    csrr a1, mie
    CHECK(a1, 0x80)

    SELF_CHECK_END
