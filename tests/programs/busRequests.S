# Loads and stores whose bus requests the test reads from the waveform: byte and halfword lanes,
# a misaligned store, a plain load, and a load above the memory port's range. Traps go to a
# handler that steps over the trapping instruction.
    .section .text.start
    .globl _start
_start:
    la t0, handler
    csrw mtvec, t0
    li a1, 0x12345678
    li t1, 0x80000100
    sb a1, 3(t1)
    sb a1, 2(t1)
    sh a1, 2(t1)
    sw a1, 2(t1)                # misaligned
    lw a2, 0(t1)
    li t2, 0xf0000004
    lw a3, 0(t2)                # no memory store call; the bus error traps
    li ra, 0
    jr ra

#include "stepOverHandler.inc"
