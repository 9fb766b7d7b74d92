// ExtractIntDigits, RightJustify and MakeAmountRow on any text and width.
//
// Input: four bytes of width, eight of an amount, then the text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/RQ_Kyotu.h"
#include "core/Breakdown.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CheckExtractIntDigits(std::string_view text)
{
    const std::string digits = ExtractIntDigits(text);
    const std::string_view whole = text.substr(0, text.find('.'));
    std::size_t next = 0;  // the digits are those of `whole`, in order
    for (const char c : whole)
        if (IsDigit(c)) Check(next < digits.size() && digits[next++] == c);
    Check(next == digits.size());
    Check(ExtractIntDigits(digits) == digits);
}

void CheckRightJustify(std::int32_t width, std::string_view text)
{
    const std::string out = RightJustify(width, text);
    if (width <= 0) {
        Check(out.empty());
        return;
    }
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) {
        Check(out == text.substr(text.size() - w));
        return;
    }
    const std::size_t pad = std::min<std::size_t>(w - text.size(), 30);
    Check(out.size() == pad + text.size());
    Check(out.find_first_not_of(' ') >= pad && out.compare(pad, std::string_view::npos, text) == 0);
}

// A row reads back as the whole amount, rounded half to even, without its sign.
void CheckAmountRow(std::int64_t raw)
{
    raw %= 10000000000000;  // within ±999,999,999.9999
    const std::string row = MakeAmountRow(rtl::Currency::FromRaw(raw));
    Check(row.size() == static_cast<std::size_t>(RowWidth));
    std::int64_t whole = raw / 10000, rest = raw % 10000;  // rounded half to even
    if (rest < 0) rest = -rest;
    if (rest > 5000 || (rest == 5000 && whole % 2 != 0)) whole += raw < 0 ? -1 : 1;
    Check(ExtractIntDigits(row) == std::to_string(whole < 0 ? -whole : whole));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 12) return 0;
    std::int32_t width;
    std::int64_t raw;
    std::memcpy(&width, data, sizeof width);
    std::memcpy(&raw, data + 4, sizeof raw);
    const std::string_view text(reinterpret_cast<const char*>(data) + 12, size - 12);
    CheckExtractIntDigits(text);
    CheckRightJustify(width, text);
    CheckRightJustify(width % 64, text);  // widths near the text's length matter most
    CheckAmountRow(raw);
    return 0;
}
