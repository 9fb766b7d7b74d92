#pragma once
// Local date and time, and its formatting by a pattern.
#include <ctime>
#include <string>
#include <string_view>

namespace rtl {

// The current local date and time, broken down.
std::tm LocalNow();

// Writes a broken-down time by a pattern in which YYYY (year), MM (month),
// DD (day), HH (hour 00–23) and NN (minute) stand for the zero-padded
// fields; every other character is copied.
std::string FormatDateTime(std::string_view pattern, const std::tm& time);

}  // namespace rtl
