# Loads of every width from every lane with their sign and zero extension, and stores of every
# width into every lane, checked through the loads.
#include "selfCheck.h"

#define TEST_LOAD(op, offset, expected) op a0, offset(s0); CHECK(a0, expected)

    SELF_CHECK_START
    la s0, words

    TEST_LOAD(lb, 0, 0xffffffff)    # words: bytes ff 01 7f 80, then halves 7fff 8000
    TEST_LOAD(lb, 1, 0x00000001)
    TEST_LOAD(lb, 2, 0x0000007f)
    TEST_LOAD(lb, 3, 0xffffff80)
    TEST_LOAD(lbu, 0, 0x000000ff)
    TEST_LOAD(lbu, 1, 0x00000001)
    TEST_LOAD(lbu, 2, 0x0000007f)
    TEST_LOAD(lbu, 3, 0x00000080)
    TEST_LOAD(lh, 4, 0x00007fff)
    TEST_LOAD(lh, 6, 0xffff8000)
    TEST_LOAD(lhu, 4, 0x00007fff)
    TEST_LOAD(lhu, 6, 0x00008000)
    TEST_LOAD(lw, 0, 0x807f01ff)
    TEST_LOAD(lw, 4, 0x80007fff)
    addi s1, s0, 8
    lw a0, -8(s1)                   # negative offsets
    CHECK(a0, 0x807f01ff)
    lw x0, 0(s0)                    # a load into x0 is discarded
    CHECK(x0, 0)

    # Each store changes only its own lanes; rs2's bits above the access are dropped.
    la s1, scratch
    li a1, 0x12345678
    sw zero, 0(s1)
    sb a1, 0(s1)
    lw a0, 0(s1)
    CHECK(a0, 0x00000078)
    sb a1, 1(s1)
    lw a0, 0(s1)
    CHECK(a0, 0x00007878)
    sb a1, 2(s1)
    sb a1, 3(s1)
    lw a0, 0(s1)
    CHECK(a0, 0x78787878)
    sw zero, 0(s1)
    sh a1, 2(s1)
    lw a0, 0(s1)
    CHECK(a0, 0x56780000)
    sh a1, 0(s1)
    lw a0, 0(s1)
    CHECK(a0, 0x56785678)
    li a1, 0xdeadbeef
    sw a1, 4(s1)
    lw a0, 4(s1)
    CHECK(a0, 0xdeadbeef)
    lw a0, 0(s1)                    # the neighbouring word is untouched
    CHECK(a0, 0x56785678)
    addi s2, s1, 16
    sw a1, -8(s2)
    lw a0, 8(s1)
    CHECK(a0, 0xdeadbeef)

    # The last word of RAM.
    li s1, 0x9ffffffc
    li a1, 0xa5a5a5a5
    sw a1, 0(s1)
    lw a0, 0(s1)
    CHECK(a0, 0xa5a5a5a5)
    lbu a0, 3(s1)
    CHECK(a0, 0xa5)

    SELF_CHECK_END

    # The data lies beside the code: all of RAM is writable.
    .balign 4
words:
    .word 0x807f01ff, 0x80007fff
scratch:
    .word 0, 0, 0
