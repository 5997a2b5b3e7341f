# Instructions whose decode and execute signals the test reads from the waveform, among them
# words that trap; the handler steps over the trapping instruction.
    .section .text.start
    .globl _start
_start:
    la t0, handler
    csrw mtvec, t0
    .word 0
    .word 0xffffffff
    ebreak
    addi a0, zero, 0x300
    li a0, 5
    li a1, 7
    sub a2, a0, a1
    sub a2, a1, a0
    sub a2, a0, a0
    addi a2, zero, -1
    lui a2, 0x12345
1:  add a2, a0, a1
    bne zero, zero, 1b          # back by 4, not taken
    csrr a2, mstatus            # the set and clear forms with a zero operand only read
    csrrsi a2, mstatus, 0
    csrrc a2, mstatus, zero
    csrrwi zero, mepc, 0        # csrrwi writes even a zero immediate
    li ra, 0
    jr ra

#include "stepOverHandler.inc"
