/* Defines VALUE as 1, unlike the 2 in cValues.h. */
#define VALUE 1
