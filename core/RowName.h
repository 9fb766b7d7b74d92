#pragma once
// The name of a row of the amount list, as typed or imported.
#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t MaxNameChars = 40;  // characters of a row's name

// A row's name from typed or imported text, in UTF-8. Text is read as UTF-8
// when it is valid UTF-8, else as code page 932. Blanks, quotes, commas, yen
// signs, backslashes, "-", ":" (half- or full-width) and control characters
// are trimmed from both ends, control characters inside become spaces, and
// the name is cut to MaxNameChars characters.
std::string CleanRowName(std::string_view Text);

// Whether CleanRowName(Text) is empty; mostly told from the first bytes.
bool IsBlankRowName(std::string_view Text);
