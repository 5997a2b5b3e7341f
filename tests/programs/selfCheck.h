// Self-checking programs: each CHECK appends a record {source line, value, expected value} to a
// report in RAM, and the test reads the report back once the program has ended (jumped to 0).
// A check never branches, so a broken branch cannot hide a failure: the report also holds how
// many checks the program contains, and a check that was skipped leaves a record missing.
#pragma once

#define REPORT_CHECKS 0x80040000u   // number of checks in the program, stored at its end
#define REPORT_RECORDS 0x80040004u  // the records, three words each
#define REPORT_POINTER_REGISTER 27  // s11: the next free record, for the test to count them

#ifdef __ASSEMBLER__
// Registers s11 (the report) and t6 (scratch) belong to the checks.
#define SELF_CHECK_START                                                                      \
    .section .text.start; .globl _start; _start: li s11, REPORT_RECORDS; .set checks, 0

// Records reg against the value of another register; reg must not be t6.
#define CHECK_EQ(reg, expectedReg)                                                            \
    sw reg, 4(s11); sw expectedReg, 8(s11); li t6, __LINE__; sw t6, 0(s11); addi s11, s11, 12; \
    .set checks, checks + 1

// Records reg against a constant; reg must not be t6.
#define CHECK(reg, expected) li t6, expected; CHECK_EQ(reg, t6)

// Stores the number of checks and ends the program the board's way: a jump to address 0.
#define SELF_CHECK_END li t6, checks; li t5, REPORT_CHECKS; sw t6, 0(t5); li ra, 0; jr ra
#endif
