# Runs for ever: counts in a register and stores the count, so every clock does real work.
    .section .text.start
    .globl _start
_start:
    li   t0, 0
    la   t1, counter
loop:
    addi t0, t0, 1
    sw   t0, 0(t1)
    lw   t2, 0(t1)
    j    loop

    .data
counter:
    .word 0
