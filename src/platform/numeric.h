// Number helpers with the rounding rules the game's arithmetic is built on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlen {

// Floor of a real number, as a whole number (Floor(-1.5) is -2).
double Floor(double x);

// Nearest integer with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x);

// 16-bit and 32-bit conversions that round halves to even. Values outside the
// target range are clamped; use ParseInteger16 where out-of-range must be refused.
int16_t RoundToInt16(double x);
int32_t RoundToInt32(double x);

// Whole text converted to a 16-bit integer: blanks around it are ignored, a
// fraction is rounded half to even. Empty text, text that is not a number and
// numbers outside -32768..32767 give nothing.
std::optional<int16_t> ParseInteger16(std::string_view text);

}  // namespace vorlen
