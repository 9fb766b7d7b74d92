#include "rtl/Currency.h"

#include <cmath>
#include <limits>

namespace rtl {

namespace {

constexpr std::int64_t Scale = 10000;

// Divides by 10000, rounding half to even.
std::int64_t WholeHalfEven(std::int64_t raw)
{
    std::int64_t q = raw / Scale;
    const std::int64_t r = raw % Scale;  // same sign as raw
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > Scale || (twice == Scale && q % 2 != 0)) q += raw < 0 ? -1 : 1;
    return q;
}

}  // namespace

Currency Currency::FromExtended(long double value)
{
    const long double scaled = std::nearbyint(value * Scale);  // default mode: half to even
    // 2^63 is exact in long double; anything at or beyond it does not fit.
    constexpr long double Limit = 9223372036854775808.0L;
    if (!(scaled < Limit && scaled >= -Limit)) throw EConvertError("Currency value out of range");
    return Currency(static_cast<std::int64_t>(scaled));
}

Currency StrToCurr(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    const std::string_view t = text.substr(b, e - b);
    const auto fail = [&]() -> Currency {
        throw EConvertError("'" + std::string(text) + "' is not a valid currency value");
    };

    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';

    // Accumulate the magnitude in ten-thousandths, keeping one extra digit and
    // a sticky flag for the rounding. A magnitude above 2^63, the largest a
    // Currency holds (as a negative), fails as soon as it is reached.
    constexpr std::uint64_t MaxMagnitude = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    const auto shiftIn = [&magnitude](unsigned digit) {
        if (magnitude > (MaxMagnitude - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
        return true;
    };
    int digits = 0, decimals = 0;
    bool point = false;
    int roundDigit = -1;  // the fifth decimal
    bool beyondNonZero = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.') {
            if (point) return fail();
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return fail();
        ++digits;
        if (point && decimals >= 4) {
            if (roundDigit < 0) roundDigit = c - '0';
            else if (c != '0') beyondNonZero = true;
            continue;
        }
        if (point) ++decimals;
        if (!shiftIn(static_cast<unsigned>(c - '0'))) return fail();
    }
    if (digits == 0) return fail();
    for (; decimals < 4; ++decimals)
        if (!shiftIn(0)) return fail();
    if (roundDigit > 5 || (roundDigit == 5 && (beyondNonZero || magnitude % 2 != 0))) {
        if (magnitude == MaxMagnitude) return fail();
        ++magnitude;
    }

    if (magnitude > MaxMagnitude - (negative ? 0 : 1)) return fail();
    const std::int64_t raw = negative && magnitude != 0 ? -static_cast<std::int64_t>(magnitude - 1) - 1
                                                        : static_cast<std::int64_t>(magnitude);
    return Currency::FromRaw(raw);
}

std::string FormatInt(std::int64_t value, bool groupThousands)
{
    char buf[32];
    char* p = buf + sizeof buf;
    // Work on the unsigned magnitude so that the smallest int64 is safe.
    std::uint64_t m = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int n = 0;
    do {
        if (groupThousands && n > 0 && n % 3 == 0) *--p = ',';
        *--p = static_cast<char>('0' + m % 10);
        m /= 10;
        ++n;
    } while (m != 0);
    if (value < 0) *--p = '-';
    return std::string(p, buf + sizeof buf);
}

std::string FormatCurr(std::string_view format, Currency value)
{
    if (format == ",#0") return FormatInt(WholeHalfEven(value.Raw()), true);
    if (format == "#0" || format == "0") return FormatInt(WholeHalfEven(value.Raw()), false);
    throw std::invalid_argument("unsupported currency format");
}

}  // namespace rtl
