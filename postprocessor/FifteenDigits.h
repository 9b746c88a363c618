#pragma once

#include <cstddef>
#include <string>

namespace tervan {

// The most characters WriteFifteenDigits writes, and the room it needs at
// out: it stores whole blocks of bytes past the end of the number.
inline constexpr int kFifteenDigitsMaxLength = 24;
inline constexpr int kFifteenDigitsRoom = 48;

// Writes v exactly as printf's "%.15Lg" writes it in the C locale, without
// printf and about twenty times faster, and returns the end of the text.
// The value's 64-bit mantissa is multiplied by a 128-bit power of ten in
// integer arithmetic, whose error is far below what decides the rounding but
// within a few units of 2^-64 of a half unit; there a value is compared with
// the half unit exactly (128-bit integers where ties can occur, big integers
// beyond, and beyond the table of powers). v is read from memory as bytes.
char* WriteFifteenDigits(char* out, const long double& v);

// count (at least 1) values, separator between them, then a line end: the
// room it needs is kFifteenDigitsMaxLength + 1 a value and
// kFifteenDigitsRoom for the last.
char* WriteFifteenDigitsLine(char* out, const long double* values, std::size_t count,
                             char separator);

// The same, appended to out.
void AppendFifteenDigits(std::string& out, long double v);

} // namespace tervan
