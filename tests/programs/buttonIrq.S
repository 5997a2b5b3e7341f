# Waits with the external interrupt enabled. The handler records the trap cause, the events it
# finds and mip after clearing them, at 0x80020000, then ends the program.
    .equ BUT, 0x70000000
    .equ RESULTS, 0x80020000

    .section .text.start
    .globl _start
_start:
    la   t0, handler
    csrw mtvec, t0
    li   t0, 0x800              # mie.MEIE
    csrw mie, t0
    csrsi mstatus, 8            # mstatus.MIE
idle:
    j    idle

    .balign 4
handler:
    li   s0, BUT
    li   s1, RESULTS
    csrr t0, mcause
    sw   t0, 0(s1)
    lw   t0, 4(s0)              # the events
    sw   t0, 4(s1)
    sw   zero, 4(s0)            # clear them
    csrr t0, mip
    sw   t0, 8(s1)
    jr   zero
