# Reads the random-number register right after reset: twice in a row, then once more after one
# instruction more, and leaves the three values at 0x80020000 for the test.
    .section .text.start
    .globl _start
_start:
    lui  t0, 0x40000
    lw   a0, 0(t0)
    lw   a1, 0(t0)
    nop
    lw   a2, 0(t0)
    li   t1, 0x80020000
    sw   a0, 0(t1)
    sw   a1, 4(t1)
    sw   a2, 8(t1)
    jr   zero
