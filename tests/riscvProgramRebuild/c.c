/*
 * A C program whose main returns VALUE from cValues.h.
 */
#include "cValues.h"

int main(void) { return VALUE; }
