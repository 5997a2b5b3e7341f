# Runs for ever on one source line, so a step by line always runs its full 100 clocks; the loop
# counts in a register and stores the count, so every clock does real work.
    .section .text.start
    .globl _start
_start:
    li   t0, 0
    la   t1, counter
loop: addi t0, t0, 1; sw t0, 0(t1); lw t2, 0(t1); j loop

    .data
counter:
    .word 0
