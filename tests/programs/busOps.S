# Performs the bus operations a test lists in RAM, one after another, and records what each one
# returned: the loaded word and the trap cause (0 when it did not trap). It runs a list each time
# the go word is set and clears the go word when the list is done, so a test can drive the
# board's inputs between lists. The layout is shared with tests/support/busOpsFixture.cpp:
#
#   0x80010000  go word: set by the test to run the list, cleared by the program when done
#   0x80010004  number of operations
#   0x80010008  the operations, three words each: kind, address, value
#               kind 0 lw, 1 lhu, 2 lbu, 3 sw, 4 sh, 5 sb
#   0x80020000  the results, two words per operation: loaded word, trap cause
    .equ GO, 0x80010000
    .equ RESULTS, 0x80020000

    .section .text.start
    .globl _start
_start:
    la   t0, trap
    csrw mtvec, t0
wait:
    li   s0, GO
    lw   t0, 0(s0)
    beqz t0, wait
    lw   s1, 4(s0)              # operations left
    addi s0, s0, 8              # the next operation
    li   s2, RESULTS            # its result

next:
    beqz s1, done
    lw   t0, 0(s0)              # kind
    lw   t1, 4(s0)              # address
    lw   t2, 8(s0)              # value to store
    li   a0, 0                  # loaded word
    li   a1, 0                  # trap cause
    la   t3, access             # each kind is two instructions: the access and a jump
    slli t0, t0, 3
    add  t3, t3, t0
    jr   t3
access:
    lw   a0, 0(t1)
    j    record
    lhu  a0, 0(t1)
    j    record
    lbu  a0, 0(t1)
    j    record
    sw   t2, 0(t1)
    j    record
    sh   t2, 0(t1)
    j    record
    sb   t2, 0(t1)
    j    record
record:
    sw   a0, 0(s2)
    sw   a1, 4(s2)
    addi s0, s0, 12
    addi s2, s2, 8
    addi s1, s1, -1
    j    next

done:
    li   s0, GO
    sw   zero, 0(s0)
    j    wait

# A faulting access: note its cause and carry on after the faulting instruction.
    .balign 4
trap:
    csrr a1, mcause
    csrr t4, mepc
    addi t4, t4, 4
    csrw mepc, t4
    mret
