// Numbers that requests carry as text (memory references, register values typed by the user),
// read the way the C library's strtoul reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Skips leading white space, accepts one sign (a minus negates modulo 2^64) and reads digits up
// to the first character that does not belong to the number. Base 0 takes the base from the
// prefix: "0x" or "0X" hexadecimal, "0" octal, otherwise decimal. Nothing when no digit can be
// read or the number does not fit in 64 bits.
std::optional<uint64_t> readUnsigned(const std::string& text, int base);
