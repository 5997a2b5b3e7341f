# Conditional branches on the signed and unsigned boundaries, taken and not taken, forward and
# backward; jal and jalr with their link addresses and targets.
#include "selfCheck.h"

// a2 ends as 1 when the branch was taken and 0 when it fell through.
#define TEST_BRANCH(op, a, b, taken) \
    li a0, a; li a1, b; li a2, 1; op a0, a1, 1f; li a2, 0; 1: CHECK(a2, taken)

    SELF_CHECK_START

    TEST_BRANCH(beq, 5, 5, 1)
    TEST_BRANCH(beq, 5, 6, 0)
    TEST_BRANCH(beq, 0x80000000, 0, 0)
    TEST_BRANCH(bne, 5, 6, 1)
    TEST_BRANCH(bne, 0xffffffff, 0xffffffff, 0)
    TEST_BRANCH(blt, 0x80000000, 0x7fffffff, 1)   # signed: most negative below most positive
    TEST_BRANCH(blt, 0x7fffffff, 0x80000000, 0)
    TEST_BRANCH(blt, 0xffffffff, 0, 1)
    TEST_BRANCH(blt, 3, 3, 0)
    TEST_BRANCH(bge, 3, 3, 1)                     # equal operands take bge
    TEST_BRANCH(bge, 0x7fffffff, 0x80000000, 1)
    TEST_BRANCH(bge, 0x80000000, 0x7fffffff, 0)
    TEST_BRANCH(bge, 0, 0xffffffff, 1)
    TEST_BRANCH(bltu, 0x7fffffff, 0x80000000, 1)  # unsigned: the sign bit is the top bit
    TEST_BRANCH(bltu, 0x80000000, 0x7fffffff, 0)
    TEST_BRANCH(bltu, 0xffffffff, 0, 0)           # nothing is below 0
    TEST_BRANCH(bltu, 0, 0, 0)
    TEST_BRANCH(bgeu, 0xffffffff, 0, 1)
    TEST_BRANCH(bgeu, 0, 1, 0)
    TEST_BRANCH(bgeu, 0x80000000, 0x80000000, 1)

    # A backward branch closes a loop.
    li a0, 3
    li a1, 0
1:  addi a1, a1, 1
    addi a0, a0, -1
    bnez a0, 1b
    CHECK(a1, 3)

    # jal links the next address and skips what lies between.
    li a3, 0
    jal a0, 1f
2:  li a3, 1
1:  la a1, 2b
    CHECK_EQ(a0, a1)
    CHECK(a3, 0)

    # jal backward.
    j 3f
1:  la a1, 2f
    CHECK_EQ(a0, a1)
    j 4f
3:  jal a0, 1b
2:
4:

    # jalr adds a signed offset to its base register.
    la a1, 1f + 16
    jalr a0, -16(a1)
2:  j 9f
1:  la a1, 2b
    CHECK_EQ(a0, a1)

    # jalr clears bit 0 of the target: an odd sum lands on the instruction below it.
    la a1, 1f + 1
    li a3, 0
    jalr a0, 0(a1)
    li a3, 1
1:  CHECK(a3, 0)

    # jalr whose link register is its base jumps through the old value.
    la a0, 1f
    jalr a0, 0(a0)
2:  j 9f
1:  la a1, 2b
    CHECK_EQ(a0, a1)

    SELF_CHECK_END

    # Reached only when a jump lands on the instruction after it: the missing checks show it.
9:  SELF_CHECK_END
