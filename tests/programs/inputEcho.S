# Forever: copies the input value register to the display (push inputs to digits 1 and 2, the
# switches to digit 3) and writes a counter into the red LEDs of row 0, so that a running program
# changes the board at every pass and shows the inputs it sees.
    .section .text.start
    .globl _start
_start:
    li   s0, 0x70000000     # inputs
    li   s1, 0x60000000     # display
    li   s2, 0x50000000     # LED matrix
    li   s3, 0              # counter
    li   s4, 0x10F          # all columns of row 0, red
loop:
    lw   t0, 0(s0)
    sw   t0, 0(s1)
    addi s3, s3, 1
    slli t1, s3, 16         # the counter's low 12 bits become the row's values
    or   t1, t1, s4
    sw   t1, 0(s2)
    j    loop
