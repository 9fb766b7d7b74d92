#include "core/NValModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "rtl/Cp932.h"
#include "rtl/NumFormat.h"

namespace {

// Up to 14 decimals, trailing zeros and a bare point dropped, no separators.
constexpr std::string_view FreePicture = "0.##############";

// The long double nearest to 10^exponent.
long double PowerOfTen(int exponent)
{
    if (exponent >= 0) return rtl::StrToFloat("1" + std::string(static_cast<std::size_t>(exponent), '0'));
    return rtl::StrToFloat("0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + "1");
}

// The long double nearest to 5 × 10^-exponent, for exponent ≥ 1.
long double HalfUnit(int exponent)
{
    return rtl::StrToFloat("0." + std::string(static_cast<std::size_t>(exponent - 1), '0') + "5");
}

int Length(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace

void NValModel::Loaded()
{
    reading_ = false;
    hasPoint_ = negative_ = false;
    digitCount_ = decimalCount_ = 0;
    SetValue(value_);
    savedValue_ = value_;
}

void NValModel::Tell(bool beep, const char* message) const
{
    if (designMode_ && hooks_.Tell) hooks_.Tell(beep, message);
}

void NValModel::Beep() const
{
    if (hooks_.Beep) hooks_.Beep();
}

void NValModel::SetValue(long double value)
{
    if (std::isnan(value)) value = 0;  // not a number: the key rules could not format it back

    negative_ = false;
    long double magnitude = value;
    if (value < 0) {
        magnitude = -value;
        if (prmtNegative_) negative_ = true;
        else if (designMode_) throw std::runtime_error("PrmtNegative と矛盾します");
    }

    const int fixed = std::max(fixDecimal_, 0);
    const long double largest = PowerOfTen(maxDigits_ - fixed) - PowerOfTen(-fixed);
    const long double smallestShown = HalfUnit(fixDecimal_ < 0 ? maxDigits_ : fixDecimal_ + 1);

    if (magnitude < smallestShown) {
        // Shown as zero; the small number itself is kept.
        digitCount_ = zeroDisplay_ ? 1 : 0;
        decimalCount_ = 0;
        hasPoint_ = false;
        value_ = negative_ ? -magnitude : magnitude;
        ShowValue(0);
        return;
    }
    if (magnitude > largest) {
        if (designMode_) throw std::runtime_error("MaxDigits, FixDecimal と矛盾します");
        magnitude = largest;
    }

    // Count the digits that magnitude shows; magnitude itself keeps all its decimals.
    std::string shown = rtl::FormatFloat(FreePicture, magnitude);
    auto point = shown.find('.');
    if (point != std::string::npos && Length(shown) > maxDigits_ + 1) {
        if (designMode_) throw std::runtime_error("MaxDigits と矛盾します");
        shown =
            rtl::FormatFloat(FreePicture, rtl::StrToFloat(shown.substr(0, static_cast<std::size_t>(maxDigits_) + 1)));
        point = shown.find('.');
    }
    int decimals = fixed;
    int digits = 0;
    if (point != std::string::npos) {
        const int written = Length(shown) - static_cast<int>(point) - 1;
        if (fixDecimal_ < 0) decimals = written;
        else if (designMode_ && written > fixDecimal_) throw std::runtime_error("FixDecimal と矛盾します");
        digits = static_cast<int>(point) + decimals;
    } else {
        digits = Length(shown) + decimals;
    }
    decimalCount_ = decimals;
    digitCount_ = digits;
    hasPoint_ = decimals > 0;
    StoreValue(negative_ ? -magnitude : magnitude);
}

void NValModel::StoreValue(long double value)
{
    value_ = value;
    ShowValue(value);
}

// A number kept below the smallest one shown counts no digits: it shows as
// zero also when a key or a display setting shows it again.
void NValModel::ShowValue(long double value)
{
    if (reading_) return;
    if ((value == 0 || digitCount_ == 0) && !hasPoint_) {
        decimalCount_ = 0;
        digitCount_ = 0;
    }
    if (hooks_.Show) hooks_.Show();
}

std::string NValModel::Display() const
{
    const bool zero = (value_ == 0 || digitCount_ == 0) && !hasPoint_;
    std::string display;
    if (zero) {
        if (zeroDisplay_) display = "0";
    } else {
        display = rtl::Format(putAComma_ ? "%*.*n" : "%*.*f", digitCount_, decimalCount_, value_);
        if (hasPoint_ && decimalCount_ == 0 && maxDigits_ > digitCount_) display += '.';  // typed, no decimal yet
    }
    display = rtl::Trim(display);
    if (negative_ && display.find('-') == std::string::npos) display.insert(0, 1, '-');
    if (static_cast<unsigned char>(leadingChar_) > ' ' && (zeroDisplay_ || !zero || negative_))
        display.insert(0, 1, leadingChar_);
    return display;
}

long double NValModel::TextToValue(std::string_view text) const
{
    std::string halfWidth = rtl::ToHalfWidth(text);
    if (!halfWidth.empty() &&
        (leadingChar_ != ' ' ? halfWidth[0] == leadingChar_
                             : halfWidth[0] == '$' || halfWidth[0] == '\\'))  // 0x5C: the yen sign
        halfWidth.erase(0, 1);

    // Only signs, digits, points and commas that stand exactly before a group
    // of three digits (counted from the point or the end) make a number;
    // anything else, double-byte characters included, gives 0.
    const std::size_t point = std::min(halfWidth.find('.'), halfWidth.size());
    int commas = 0;
    int integerDigits = 0;
    for (std::size_t i = 0; i < halfWidth.size(); ++i) {
        const char character = halfWidth[i];
        if (character == ',') {
            if (i >= point || i == 0 || (point - i) % 4 != 0) return 0;
            ++commas;
        } else if (character >= '0' && character <= '9') {
            if (i < point) ++integerDigits;
        } else if (character != '+' && character != '-' && character != '.') {
            return 0;
        }
    }
    if (commas > 0) {
        if (commas != (integerDigits - 1) / 3) return 0;
        halfWidth.erase(std::remove(halfWidth.begin(), halfWidth.end(), ','), halfWidth.end());
    }
    try {
        return rtl::StrToFloat(halfWidth);
    } catch (const rtl::EConvertError&) {
        return 0;
    }
}

// ---- settings ----

// Digits of the magnitude of the value as written with up to 14 decimals,
// with zeros up to FixDecimal decimals.
int NValModel::ValueDigitCount() const
{
    const std::string shown = rtl::FormatFloat(FreePicture, std::fabs(value_));
    const auto point = shown.find('.');
    if (point == std::string::npos) return Length(shown) + std::max(fixDecimal_, 0);
    const int decimals = Length(shown) - static_cast<int>(point) - 1;
    return Length(shown) - 1 + std::max(fixDecimal_ - decimals, 0);
}

void NValModel::SetMaxDigits(int limit)
{
    if (limit < 1 || limit > 15) {
        Tell(true, "MaxDigits は 1 から 15 までです。");
        return;
    }
    if (limit <= fixDecimal_) {
        Tell(true, "小数桁指定と矛盾しています");
        return;
    }
    // An entry being typed may count more digits than its value needs (zeros
    // typed after the point); left so, the next keys would count past the
    // new limit.
    const int entryDigits = std::max(ValueDigitCount(), digitCount_);
    maxDigits_ = limit;
    if (limit >= entryDigits) {
        // A point typed with no decimal yet shows only while a decimal has room.
        if (hasPoint_ && decimalCount_ == 0) StoreValue(value_);
        return;
    }
    if (designMode_) {
        Tell(true, "最大桁数を超えるため Value をゼロにします");
        SetValue(0);
    } else {
        SetValue(value_);
    }
}

void NValModel::SetFixDecimal(int decimals)
{
    if (decimals < -1 || decimals >= maxDigits_) {
        if (designMode_) {
            Tell(true, "値が不正です");
            return;
        }
        decimals = std::clamp(decimals, -1, maxDigits_ - 1);
    }
    fixDecimal_ = decimals;
    if (decimals == -1) return;

    // Decimals beyond the new setting are cut, not rounded.
    std::string shown = rtl::FormatFloat(FreePicture, std::fabs(value_));
    const auto point = shown.find('.');
    if (point != std::string::npos) {
        if (Length(shown) - static_cast<int>(point) - 1 > decimals)
            Tell(true, "Value の小数桁数を指定桁数に変更します");
        shown.resize(std::min(shown.size(), point + 1 + static_cast<std::size_t>(decimals)));
    }
    const long double cut = rtl::StrToFloat(shown);
    SetValue(value_ < 0 ? -cut : cut);
}

void NValModel::SetPrmtNegative(bool permitted)
{
    prmtNegative_ = permitted;
    if (!permitted && value_ < 0) {
        Tell(false, "Value を正の数に変換します");
        SetValue(-value_);
    }
}

void NValModel::SetLeadingChar(char leading)
{
    leadingChar_ = static_cast<unsigned char>(leading) < ' ' ? ' ' : leading;
}

void NValModel::SetZeroDisplay(bool on)
{
    zeroDisplay_ = on;
    StoreValue(value_);
}

void NValModel::SetPutAComma(bool on)
{
    putAComma_ = on;
    SetValue(value_);
}

// ---- keys ----

void NValModel::ClearEntry()
{
    value_ = 0;
    decimalCount_ = 0;
    hasPoint_ = false;
    digitCount_ = 0;
    negative_ = false;
}

void NValModel::DigitKey(int digit, bool selected)
{
    if (selected) {  // the digit starts a new amount
        ClearEntry();
        StoreValue(0);
    }
    const int oldDecimals = decimalCount_;
    long double typed = 0;
    if (!hasPoint_) {
        value_ = std::trunc(value_ >= 0 ? value_ + 0.5L : value_ - 0.5L);
        if (value_ == 0 && digitCount_ == 1) digitCount_ = 0;
        typed = value_ >= 0 && !negative_ ? 10 * value_ + digit : 10 * value_ - digit;
    } else {
        ++decimalCount_;
        typed = digit;
        for (int i = 0; i < decimalCount_; ++i) typed /= 10;
        typed = value_ >= 0 && !negative_ ? value_ + typed : value_ - typed;
    }

    const int oldDigits = digitCount_;
    if (decimalCount_ == 1 && value_ == 0) digitCount_ = 2;  // the zero before the point and this digit
    else ++digitCount_;

    if (digitCount_ > maxDigits_) {
        digitCount_ = maxDigits_;
        if (hasPoint_) decimalCount_ = oldDecimals;
        Beep();
        return;
    }
    if (fixDecimal_ >= 0 && !hasPoint_ && digitCount_ > maxDigits_ - fixDecimal_) {
        digitCount_ = maxDigits_ - fixDecimal_;
        Beep();
        return;
    }
    if (fixDecimal_ >= 0 && hasPoint_ && decimalCount_ > fixDecimal_) {
        decimalCount_ = fixDecimal_;
        digitCount_ = oldDigits;
        Beep();
        return;
    }
    // Through the decimal text, to drop what the division left in the float.
    StoreValue(rtl::StrToFloat(rtl::Format("%-*.*f", digitCount_, decimalCount_, typed)));
}

void NValModel::MinusKey(bool selected)
{
    if (!prmtNegative_) {
        Beep();
        return;
    }
    if (selected) ClearEntry();
    negative_ = !negative_;
    StoreValue(-value_);
}

void NValModel::PointKey(bool selected)
{
    if (fixDecimal_ == 0) {
        hasPoint_ = false;
        decimalCount_ = 0;
        Beep();
        return;
    }
    if (selected) {  // a new amount; the sign stays
        value_ = 0;
        decimalCount_ = 0;
        digitCount_ = 0;
        hasPoint_ = false;
    }
    if (digitCount_ >= maxDigits_) {  // no room for a decimal
        Beep();
        return;
    }
    if (digitCount_ == 0) digitCount_ = 1;  // the zero before the point
    if (hasPoint_) Beep();
    hasPoint_ = true;
    StoreValue(value_);
}

// Removes the last digit typed; a point without decimals goes with it, and
// the minus sign with the last digit.
void NValModel::BackspaceKey(bool selected)
{
    if (selected || digitCount_ <= 0) {
        ClearEntry();
        StoreValue(0);
        return;
    }
    std::string shortened = rtl::Format("%-*.*f", digitCount_, decimalCount_, value_);
    shortened.pop_back();
    const bool noNumberLeft = shortened.empty() || shortened == "-";
    --digitCount_;
    if (decimalCount_ > 0) {
        --decimalCount_;
    } else {
        hasPoint_ = false;
        negative_ = !noNumberLeft && rtl::StrToFloat(shortened) < 0;
    }
    StoreValue(noNumberLeft ? 0 : rtl::StrToFloat(shortened));
}

void NValModel::DeleteKey(bool selected)
{
    if (!selected && !delAllClear_) return;
    ClearEntry();
    StoreValue(0);
}
