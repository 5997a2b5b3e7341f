# Start-up for C programs: a stack at the top of RAM, then main; a return from main jumps to
# address 0, where the debugger sees that the program has ended.
    .section .text.start
    .globl _start
_start:
    la sp, __stack_top
    call main
    li ra, 0
    jr ra
