#pragma once
// Number formatting and parsing for long double (80-bit extended) values.
// Every routine is independent of the C locale: "." is always the decimal
// point and "," always the thousands separator.
#include <string>
#include <string_view>

#include "rtl/Currency.h"  // EConvertError

namespace rtl {

// Writes value with a width and a precision by one of the patterns
//   "%*.*f"  fixed point, right-justified in width
//   "%*.*n"  the same with "," between groups of three integer digits
//   "%-*.*f" fixed point, left-justified in width
// Exactly `precision` decimals, rounded half away from zero on the value's
// decimal form of 18 significant digits; a leading "-" when the rounded value
// is negative. NaN and infinities give "NAN", "INF" and "-INF".
// Any other pattern throws std::invalid_argument.
std::string Format(std::string_view pattern, int width, int precision, long double value);

// Writes value by a picture of the form "0", "0." or "0.#...#" (at most as
// many decimals as there are "#", trailing zeros and a bare point dropped),
// rounded half away from zero like Format. Other pictures throw
// std::invalid_argument.
std::string FormatFloat(std::string_view picture, long double value);

// Reads an optional sign, digits and at most one ".", with at least one digit
// or point, and nothing else (no blanks, no exponent). Otherwise throws
// EConvertError.
long double StrToFloat(std::string_view text);

// Removes spaces and control characters from both ends.
std::string Trim(std::string_view text);

}  // namespace rtl
