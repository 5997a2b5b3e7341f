# Straight-line code, a call into a second file, a loop on one line and a jump to address 0 (or
# an endless loop): the positions the controller's stepping and breakpoints are tested on.
    .section .text.start
    .globl _start
_start:
    li   t0, 1
    li   t1, 2
    add  t2, t0, t1
    call helper
    li   t3, 30
spin:
    addi t3, t3, -1; bnez t3, spin
    li   t4, 7
    bnez t5, forever    # t5 is set only by tests that need a program that never ends
    jr   zero
forever:
    j    forever

    .include "helper.inc"
