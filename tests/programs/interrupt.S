# Waits in a loop with the external interrupt enabled. The test chooses before the start, in
# registers: a1 not 0 runs the loop into an ecall; a2 not 0 puts the centre button in level mode,
# so that it requests the interrupt while it is held. The handler ends the program.
    .section .text.start
    .globl _start
_start:
    la t0, handler
    csrw mtvec, t0
    beqz a2, 1f
    li t0, 0x70000008           # push modes: centre button (input 5) level high, others rising
    li t1, 0xff7ff
    sw t1, 0(t0)
1:  li t0, 0x800                # mie.MEIE
    csrw mie, t0
    csrsi mstatus, 8            # mstatus.MIE
wait:
    addi a0, a0, 1
    beqz a1, wait
    ecall
    j wait

handler:
    jr zero
