#include "rtl/NumFormat.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace rtl {

namespace {

constexpr int SignificantDigits = 18;

// The first 18 digits of the largest finite value, cut toward zero.
const std::string& LargestDigits()
{
    static const std::string Digits = [] {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::numeric_limits<long double>::max(),
                                       std::chars_format::scientific, SignificantDigits + 2);
        std::string all(buf, res.ptr);
        all.erase(1, 1);  // the point after the first digit
        return all.substr(0, SignificantDigits);
    }();
    return Digits;
}

// The value rounded to `decimals` places, half away from zero, as the digits
// of value × 10^decimals without leading zeros ("0" for zero).
std::string ScaledDigits(long double magnitude, int decimals)
{
    if (magnitude == 0) return "0";
    char buf[64];
    // One digit stands before the point, so a precision of 17 gives 18 digits. Zero was answered
    // above, so the first digit is not 0.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, SignificantDigits - 1);
    // buf holds "d.ddddddddddddddddde±xx".
    std::string digits;
    digits.reserve(SignificantDigits);
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    int exponent = 0;
    // from_chars takes a minus sign but no plus, so a plus is stepped over.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exponent);
    // Rounded to 18 digits, the largest finite value would be written as a
    // number beyond the range of long double; its digits are cut instead, so
    // that every text written here reads back.
    if (exponent == std::numeric_limits<long double>::max_exponent10 && digits > LargestDigits())
        digits = LargestDigits();

    // digits[0] stands for 10^exponent; keep those down to 10^-decimals.
    const long keep = static_cast<long>(exponent) + decimals + 1;
    // All 18 digits lie left of the cut, so there is nothing to round: 1e20 to 2 places has keep
    // 23 and gets five zeros.
    if (keep >= SignificantDigits) return digits + std::string(static_cast<std::size_t>(keep - SignificantDigits), '0');
    // The value is below a tenth of the last place. With keep at 0 the first digit still decides:
    // 0.006 to 2 places becomes "1", that is 0.01.
    if (keep < 0) return "0";
    std::string scaled = digits.substr(0, static_cast<std::size_t>(keep));
    // 0.285 to 2 places has exponent -1 and keep 2: "28" is kept, the next digit is 5, and the
    // result is "29".
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
        std::size_t i = scaled.size();
        while (i > 0 && scaled[i - 1] == '9') scaled[--i] = '0';
        // The carry ran through every kept digit: 9.996 to 2 places goes from "999" to "000" and
        // then "1000".
        if (i == 0) scaled.insert(scaled.begin(), '1');
        else ++scaled[i - 1];
    }
    const auto first = scaled.find_first_not_of('0');
    // Nothing was kept and nothing carried, as for 0.004 to 2 places.
    return first == std::string::npos ? "0" : scaled.substr(first);
}

EConvertError NotAFloat(std::string_view text)
{
    return EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// Reads the digits and point of body, nearest; false when out of range.
bool ReadFixed(std::string_view body, long double& value)
{
#ifdef _WIN32
    // MinGW's from_chars reads a long double through a double: strtold is
    // exact there. The text has been checked to be digits and a point.
    const std::string text(body);
    errno = 0;
    value = std::strtold(text.c_str(), nullptr);
    return errno != ERANGE;
#else
    return std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed).ec == std::errc();
#endif
}

void GroupThousands(std::string& integerPart)
{
    // Works from the right, so an inserted comma does not shift the places still to come:
    // "1234567", "1234,567", "1,234,567".
    for (std::size_t i = integerPart.size(); i > 3; i -= 3) integerPart.insert(i - 3, 1, ',');
}

// Fixed-point text of value with exactly `decimals` places.
std::string Fixed(long double value, int decimals, bool group)
{
    // NaN and infinity must be answered here: to_chars writes them without the "e" that
    // ScaledDigits searches for.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (decimals < 0) decimals = 0;
    std::string scaled = ScaledDigits(std::fabs(value), decimals);
    // The sign depends on the rounded digits, so -0.004 to 2 places gives "0.00" without a minus.
    const bool negative = value < 0 && scaled != "0";
    const auto d = static_cast<std::size_t>(decimals);
    // Leaves at least one digit before the point: "5" with 2 decimals becomes "005" and then
    // "0.05".
    if (scaled.size() <= d) scaled.insert(0, d + 1 - scaled.size(), '0');
    std::string integerPart = scaled.substr(0, scaled.size() - d);
    if (group) GroupThousands(integerPart);
    std::string out = negative ? "-" : "";
    out += integerPart;
    if (d > 0) out += '.' + scaled.substr(scaled.size() - d);
    return out;
}

}  // namespace

std::string Format(std::string_view pattern, int width, int precision, long double value)
{
    bool left = false, group = false;
    if (pattern == "%*.*f") {
    } else if (pattern == "%*.*n") {
        group = true;
    } else if (pattern == "%-*.*f") {
        left = true;
    } else {
        throw std::invalid_argument("unsupported Format pattern");
    }
    std::string text = Fixed(value, precision, group);
    // The width is a minimum; longer text is not cut.
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        const std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
        text = left ? text + pad : pad + text;
    }
    return text;
}

std::string FormatFloat(std::string_view picture, long double value)
{
    if (picture.empty() || picture[0] != '0' ||
        (picture.size() > 1 && (picture[1] != '.' || picture.find_first_not_of('#', 2) != std::string_view::npos)))
        throw std::invalid_argument("unsupported FormatFloat picture");
    const int maxDecimals = picture.size() > 2 ? static_cast<int>(picture.size() - 2) : 0;
    std::string text = Fixed(value, maxDecimals, false);
    // Without decimals the zeros at the end belong to the integer, and 100 must not become 1. With
    // "0.##", "1.50" becomes "1.5", and "2.00" becomes "2." and then "2".
    if (maxDecimals > 0 && text.back() != 'N' && text.back() != 'F') {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

long double StrToFloat(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::string_view body = text.substr(i);
    bool point = false, digit = false;
    for (const char c : body) {
        if (c == '.' && !point) point = true;
        else if (c >= '0' && c <= '9') digit = true;
        else throw NotAFloat(text);
    }
    if (body.empty()) throw NotAFloat(text);
    long double value = 0;
    if (digit && !ReadFixed(body, value)) throw EConvertError("'" + std::string(text) + "' is out of range");
    return negative ? -value : value;
}

std::string Trim(std::string_view text)
{
    // The casts matter where char is signed: bytes from 0x80 up, as in Japanese text, would be
    // negative and be trimmed as blanks. Text of blanks alone gives an empty string.
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return std::string(text.substr(b, e - b));
}

}  // namespace rtl
