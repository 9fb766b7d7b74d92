/*
 * Both functions work byte by byte and keep no state: one filters digits, the other pads or cuts
 * at the left.
 */
#include "common/RQ_Kyotu.h"

#include <algorithm>

namespace {
// The most spaces RightJustify ever puts in front of a text.
constexpr std::string_view Spaces = "                              ";
static_assert(Spaces.size() == 30);
}  // namespace

std::string ExtractIntDigits(std::string_view Text)
{
    std::string digits;
    for (const char c : Text) {
        if (c == '.') break;
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

std::string RightJustify(int Width, std::string_view Text)
{
    // Must come before the cast, which would turn a negative Width into a huge size.
    if (Width <= 0) return {};
    const auto width = static_cast<std::size_t>(Width);
    if (Text.size() > width) return std::string(Text.substr(Text.size() - width));
    // The cap beats Width: 40 with "123" gives 30 spaces, 33 bytes in all.
    std::string out(Spaces.substr(0, std::min(width - Text.size(), Spaces.size())));
    out += Text;
    return out;
}
