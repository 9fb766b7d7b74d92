#pragma once
// The two routines through which every amount passes between text and number.
#include <string>
#include <string_view>

// The ASCII digits of Text that stand before its first ".", joined; every
// other byte is skipped. Leading zeros stay: the result is a digit string.
std::string ExtractIntDigits(std::string_view Text);

// Text brought to Width bytes: spaces in front (at most 30 of them), or, when
// it is longer, its last Width bytes. A Width of 0 or less gives "".
std::string RightJustify(int Width, std::string_view Text);
