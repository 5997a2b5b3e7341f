# One instruction of each kind, in order, for the test that follows the core's state clock by
# clock. Every trap goes to a handler that steps over the trapping instruction; the last one, a
# misaligned fetch, cannot be stepped over, and the test stops there.
    .section .text.start
    .globl _start
_start:
    la t0, handler
    csrw mtvec, t0
    la t1, word
    addi a0, zero, 1
    lw a1, 0(t1)
    sw a1, 0(t1)
    beq zero, zero, 1f
1:  bne zero, zero, 1b
    jal 1f
1:  fence
    ecall
    lw a1, 2(t1)                # misaligned
    lw a1, 0(zero)              # no device answers
    la t2, 1f + 2
    jr t2
1:  j 1b

#include "stepOverHandler.inc"

    .balign 4
word:
    .word 0
