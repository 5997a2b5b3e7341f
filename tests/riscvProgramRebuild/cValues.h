/* Defines VALUE as 2, the value c.c's main returns. */
#define VALUE 2
