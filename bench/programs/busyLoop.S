# Runs forever, mixing the kinds of instruction a program spends its time on: arithmetic, loads,
# stores and a taken branch.
    .section .text.start
    .globl _start
_start:
    la s0, counter
loop:
    lw a0, 0(s0)
    addi a0, a0, 1
    sw a0, 0(s0)
    andi a1, a0, 7
    slli a2, a1, 2
    add a3, a2, s0
    sb a1, 4(a3)
    j loop

    .balign 4
counter:
    .word 0
    .space 32
