#pragma once
// Fixed-point money: a signed 64-bit count of ten-thousandths.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rtl {

// A text that is not a number in the form the conversion expects.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency FromRaw(std::int64_t tenThousandths) { return Currency(tenThousandths); }
    // value × 10000 rounded to the nearest integer, a half going to the even neighbour.
    // Throws EConvertError when the result does not fit.
    static Currency FromExtended(long double value);
    constexpr std::int64_t Raw() const { return raw_; }

    friend constexpr Currency operator+(Currency a, Currency b) { return Currency(a.raw_ + b.raw_); }
    friend constexpr Currency operator-(Currency a, Currency b) { return Currency(a.raw_ - b.raw_); }
    Currency& operator+=(Currency o)
    {
        raw_ += o.raw_;
        return *this;
    }
    Currency& operator-=(Currency o)
    {
        raw_ -= o.raw_;
        return *this;
    }
    friend constexpr bool operator==(Currency a, Currency b) { return a.raw_ == b.raw_; }
    friend constexpr bool operator!=(Currency a, Currency b) { return a.raw_ != b.raw_; }
    friend constexpr bool operator<(Currency a, Currency b) { return a.raw_ < b.raw_; }

private:
    constexpr explicit Currency(std::int64_t raw)
        : raw_(raw)
    {}
    std::int64_t raw_ = 0;
};

// Decimal text to Currency: spaces before and after are skipped; an optional
// sign, digits and at most one "." with digits on at least one side. More
// than four decimals round half to even. Empty or malformed text, or a value
// out of range, throws EConvertError.
Currency StrToCurr(std::string_view text);

// Writes a Currency value as a whole number (rounded half to even) by one of
// the formats ",#0" (digits grouped in threes with ","), "#0" and "0".
// Any other format throws std::invalid_argument.
std::string FormatCurr(std::string_view format, Currency value);

// Whole number in decimal, "-" when negative, optionally grouped with ",".
std::string FormatInt(std::int64_t value, bool groupThousands);

}  // namespace rtl
