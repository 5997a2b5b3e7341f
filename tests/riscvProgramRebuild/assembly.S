#include "assemblyValues.h"
    .section .text.start
    .globl _start
_start:
    li   a0, VALUE
    call routine
    jr   zero

    .include "routine.inc"
