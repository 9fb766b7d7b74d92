// Number formatting and parsing on any value and any text: what Format and
// FormatFloat write, StrToFloat reads back to the same rounded value; NaN,
// infinities, huge and tiny values never crash; StrToFloat and StrToCurr
// accept exactly their grammar; FormatCurr writes what StrToCurr reads.
//
// Input: ten bytes of an 80-bit value, a byte of width, a byte of
// precision, then a text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "rtl/Currency.h"
#include "rtl/NumFormat.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Any 80-bit value that arithmetic can give: the explicit integer bit is set
// exactly when the exponent is not zero (the other encodings are invalid
// operands that no computation produces).
long double ValueFrom(const std::uint8_t* bytes)
{
    std::uint64_t mantissa;
    std::uint16_t signAndExponent;
    std::memcpy(&mantissa, bytes, sizeof mantissa);
    std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
    mantissa &= ~(std::uint64_t{1} << 63);
    if ((signAndExponent & 0x7fff) != 0) mantissa |= std::uint64_t{1} << 63;
    long double value = 0;
    static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended precision");
    std::memcpy(&value, &mantissa, sizeof mantissa);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, sizeof signAndExponent);
    return value;
}

std::string WithoutCommas(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

void CheckFormat(std::string_view pattern, int width, int precision, long double value)
{
    const std::string text = rtl::Format(pattern, width, precision, value);
    const std::string bare = rtl::Trim(text);
    Check(width <= 0 || text.size() >= static_cast<std::size_t>(width));
    if (std::isnan(value)) {
        Check(bare == "NAN");
    } else if (std::isinf(value)) {
        Check(bare == (value < 0 ? "-INF" : "INF"));
    } else {
        const long double back = rtl::StrToFloat(WithoutCommas(bare));
        Check(rtl::Format(pattern, 0, precision, back) == bare);
    }
}

void CheckFormatFloat(int decimals, long double value)
{
    const std::string picture = decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '#');
    const std::string text = rtl::FormatFloat(picture, value);
    if (std::isfinite(value)) Check(rtl::FormatFloat(picture, rtl::StrToFloat(text)) == text);
    else Check(text == "NAN" || text == "INF" || text == "-INF");
}

// An optional sign, digits and at most one point, with a digit or a point.
bool IsFloatText(std::string_view t)
{
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    return !t.empty() && t.find_first_not_of("0123456789.") == std::string_view::npos &&
           std::count(t.begin(), t.end(), '.') <= 1;
}

void CheckStrToFloat(std::string_view text)
{
    bool accepted = true;
    try {
        rtl::StrToFloat(text);
    } catch (const rtl::EConvertError&) {
        accepted = false;
    }
    // Texts this short hold no value beyond the range of long double.
    Check(accepted == IsFloatText(text));
}

// The whole number nearest to a Currency value, a half going to the even one.
std::int64_t WholeHalfEven(std::int64_t raw)
{
    std::int64_t whole = raw / 10000, rest = raw % 10000;
    if (rest < 0) rest = -rest;
    if (rest > 5000 || (rest == 5000 && whole % 2 != 0)) whole += raw < 0 ? -1 : 1;
    return whole;
}

void CheckStrToCurr(std::string_view text)
{
    rtl::Currency c;
    try {
        c = rtl::StrToCurr(text);
    } catch (const rtl::EConvertError&) {
        return;
    }
    const auto b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    const std::string_view t = text.substr(b, e - b + 1);
    Check(IsFloatText(t) && std::any_of(t.begin(), t.end(), IsDigit));
    const std::int64_t whole = WholeHalfEven(c.Raw());
    const std::string plain = rtl::FormatCurr("#0", c);
    Check(plain == std::to_string(whole));
    Check(WithoutCommas(rtl::FormatCurr(",#0", c)) == plain);
    if (whole > -922337203685477 && whole < 922337203685477) Check(rtl::StrToCurr(plain).Raw() == whole * 10000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 12 || size > 4000) return 0;
    const long double value = ValueFrom(data);
    const int width = data[10] % 48;
    const int precision = data[11] % 40;
    for (const char* pattern : {"%*.*f", "%*.*n", "%-*.*f"}) CheckFormat(pattern, width, precision, value);
    CheckFormatFloat(precision % 20, value);
    try {
        const rtl::Currency c = rtl::Currency::FromExtended(value);
        Check(std::fabs(value) < 922337203685478.0L && std::fabs(value * 10000 - c.Raw()) <= 0.5L);
    } catch (const rtl::EConvertError&) {
        Check(!(std::fabs(value) < 922337203685477.0L));
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 12, size - 12);
    CheckStrToFloat(text);
    CheckStrToCurr(text);
    return 0;
}
