# Register-register and register-immediate arithmetic, logic, comparisons and shifts, lui and
# auipc, at their sign and boundary cases.
#include "selfCheck.h"

#define TEST_RR(op, a, b, expected) li a0, a; li a1, b; op a2, a0, a1; CHECK(a2, expected)
#define TEST_RI(op, a, imm, expected) li a0, a; op a2, a0, imm; CHECK(a2, expected)

    SELF_CHECK_START

    TEST_RR(add, 1, 2, 3)
    TEST_RR(add, 0x7fffffff, 1, 0x80000000)     # signed overflow wraps, no trap
    TEST_RR(add, 0xffffffff, 1, 0)
    TEST_RR(sub, 5, 7, 0xfffffffe)
    TEST_RR(sub, 0x80000000, 1, 0x7fffffff)
    TEST_RR(sub, 0, 0x80000000, 0x80000000)
    TEST_RR(sub, 0x12345678, 0x12345678, 0)

    TEST_RR(slt, 0x80000000, 0x7fffffff, 1)     # most negative below most positive
    TEST_RR(slt, 0x7fffffff, 0x80000000, 0)
    TEST_RR(slt, 0xffffffff, 0, 1)
    TEST_RR(slt, 5, 5, 0)
    TEST_RR(sltu, 0x80000000, 0x7fffffff, 0)
    TEST_RR(sltu, 0, 0xffffffff, 1)
    TEST_RR(sltu, 0xffffffff, 0xffffffff, 0)
    TEST_RI(slti, 0xffffffff, 0, 1)
    TEST_RI(slti, 0x80000000, -2048, 1)
    TEST_RI(slti, 0, -1, 0)
    TEST_RI(sltiu, 0xfffffffe, -1, 1)           # the immediate -1 compares as 0xffffffff
    TEST_RI(sltiu, 0xffffffff, -1, 0)
    TEST_RI(sltiu, 0, 1, 1)
    TEST_RI(sltiu, 1, 1, 0)

    TEST_RR(xor, 0xff00ff00, 0x0ff00ff0, 0xf0f0f0f0)
    TEST_RR(or, 0xff00ff00, 0x0ff00ff0, 0xfff0fff0)
    TEST_RR(and, 0xff00ff00, 0x0ff00ff0, 0x0f000f00)
    TEST_RI(xori, 0x12345678, -1, 0xedcba987)   # immediates are sign-extended
    TEST_RI(ori, 0x12345678, -2048, 0xfffffe78)
    TEST_RI(andi, 0x12345678, -16, 0x12345670)
    TEST_RI(andi, 0x12345678, 0x7ff, 0x678)
    TEST_RI(addi, 0, -1, 0xffffffff)
    TEST_RI(addi, 0x7fffffff, 1, 0x80000000)
    TEST_RI(addi, 0, 2047, 0x7ff)
    TEST_RI(addi, 0, -2048, 0xfffff800)

    TEST_RR(sll, 1, 31, 0x80000000)
    TEST_RR(sll, 0x12345678, 0, 0x12345678)
    TEST_RR(sll, 0x12345678, 32, 0x12345678)    # only the amount's low five bits count
    TEST_RR(sll, 0x12345678, 33, 0x2468acf0)
    TEST_RR(srl, 0x80000000, 31, 1)
    TEST_RR(srl, 0x80000000, 33, 0x40000000)
    TEST_RR(srl, 0xffffffff, 4, 0x0fffffff)
    TEST_RR(sra, 0x80000000, 31, 0xffffffff)
    TEST_RR(sra, 0x80000000, 0xffffffe1, 0xc0000000)
    TEST_RR(sra, 0x7fffffff, 30, 1)
    TEST_RR(sra, 0x80000000, 0, 0x80000000)
    TEST_RI(slli, 1, 31, 0x80000000)
    TEST_RI(slli, 0x0000ffff, 16, 0xffff0000)
    TEST_RI(srli, 0x80000000, 31, 1)
    TEST_RI(srli, 0xf0000000, 4, 0x0f000000)    # no sign fill
    TEST_RI(srai, 0xf0000000, 4, 0xff000000)
    TEST_RI(srai, 0x70000000, 31, 0)            # a positive value fills with zeros
    TEST_RI(srai, 0x12345678, 0, 0x12345678)

    lui a2, 0xfffff
    CHECK(a2, 0xfffff000)
    lui a2, 0
    CHECK(a2, 0)
1:  auipc a2, 0
    la a3, 1b
    CHECK_EQ(a2, a3)
1:  auipc a2, 0x80000                           # adds to the PC, wrapping
    la a3, 1b
    li a4, 0x80000000
    add a3, a3, a4
    CHECK_EQ(a2, a3)

    # The destination may be a source; x0 reads 0 whatever is written to it.
    li a0, 21
    add a0, a0, a0
    CHECK(a0, 42)
    addi x0, x0, 5
    CHECK(x0, 0)
    li a0, 7
    add a1, x0, a0
    CHECK(a1, 7)

    # Every register keeps its own value (s11 and t6 belong to the checks).
    .irp n, 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,28,29,30
    li x\n, 0x01010101 * \n
    .endr
    .irp n, 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,28,29,30
    CHECK(x\n, 0x01010101 * \n)
    .endr

    SELF_CHECK_END
