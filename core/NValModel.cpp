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

void NValModel::SetValue(long double A)
{
    if (std::isnan(A)) A = 0;  // not a number: the key rules could not format it back

    negative_ = false;
    long double V = A;
    if (A < 0) {
        V = -A;
        if (prmtNegative_) negative_ = true;
        else if (designMode_) throw std::runtime_error("PrmtNegative と矛盾します");
    }

    const int fixed = std::max(fixDecimal_, 0);
    const long double Hi = PowerOfTen(maxDigits_ - fixed) - PowerOfTen(-fixed);
    const long double Lo = HalfUnit(fixDecimal_ < 0 ? maxDigits_ : fixDecimal_ + 1);

    if (V < Lo) {
        // Shown as zero; the small number itself is kept.
        digitCount_ = zeroDisplay_ ? 1 : 0;
        decimalCount_ = 0;
        hasPoint_ = false;
        value_ = negative_ ? -V : V;
        ShowValue(0);
        return;
    }
    if (V > Hi) {
        if (designMode_) throw std::runtime_error("MaxDigits, FixDecimal と矛盾します");
        V = Hi;
    }

    // Count the digits that V shows; V itself keeps all its decimals.
    std::string S = rtl::FormatFloat(FreePicture, V);
    auto point = S.find('.');
    if (point != std::string::npos && Length(S) > maxDigits_ + 1) {
        if (designMode_) throw std::runtime_error("MaxDigits と矛盾します");
        S = rtl::FormatFloat(FreePicture, rtl::StrToFloat(S.substr(0, static_cast<std::size_t>(maxDigits_) + 1)));
        point = S.find('.');
    }
    int decimals = fixed;
    int digits = 0;
    if (point != std::string::npos) {
        const int written = Length(S) - static_cast<int>(point) - 1;
        if (fixDecimal_ < 0) decimals = written;
        else if (designMode_ && written > fixDecimal_) throw std::runtime_error("FixDecimal と矛盾します");
        digits = static_cast<int>(point) + decimals;
    } else {
        digits = Length(S) + decimals;
    }
    decimalCount_ = decimals;
    digitCount_ = digits;
    hasPoint_ = decimals > 0;
    StoreValue(negative_ ? -V : V);
}

void NValModel::StoreValue(long double V)
{
    value_ = V;
    ShowValue(V);
}

// A number kept below the smallest one shown counts no digits: it shows as
// zero also when a key or a display setting shows it again.
void NValModel::ShowValue(long double V)
{
    if (reading_) return;
    if ((V == 0 || digitCount_ == 0) && !hasPoint_) {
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

long double NValModel::TextToValue(std::string_view Text) const
{
    std::string W = rtl::ToHalfWidth(Text);
    if (!W.empty() && (leadingChar_ != ' ' ? W[0] == leadingChar_ : W[0] == '$' || W[0] == '\\'))  // 0x5C: the yen sign
        W.erase(0, 1);

    // Only signs, digits, points and commas that stand exactly before a group
    // of three digits (counted from the point or the end) make a number;
    // anything else, double-byte characters included, gives 0.
    const std::size_t point = std::min(W.find('.'), W.size());
    int commas = 0;
    int integerDigits = 0;
    for (std::size_t i = 0; i < W.size(); ++i) {
        const char c = W[i];
        if (c == ',') {
            if (i >= point || i == 0 || (point - i) % 4 != 0) return 0;
            ++commas;
        } else if (c >= '0' && c <= '9') {
            if (i < point) ++integerDigits;
        } else if (c != '+' && c != '-' && c != '.') {
            return 0;
        }
    }
    if (commas > 0) {
        if (commas != (integerDigits - 1) / 3) return 0;
        W.erase(std::remove(W.begin(), W.end(), ','), W.end());
    }
    try {
        return rtl::StrToFloat(W);
    } catch (const rtl::EConvertError&) {
        return 0;
    }
}

// ---- settings ----

// Digits of the magnitude of the value as written with up to 14 decimals,
// with zeros up to FixDecimal decimals.
int NValModel::ValueDigitCount() const
{
    const std::string S = rtl::FormatFloat(FreePicture, std::fabs(value_));
    const auto point = S.find('.');
    if (point == std::string::npos) return Length(S) + std::max(fixDecimal_, 0);
    const int decimals = Length(S) - static_cast<int>(point) - 1;
    return Length(S) - 1 + std::max(fixDecimal_ - decimals, 0);
}

void NValModel::SetMaxDigits(int M)
{
    if (M < 1 || M > 15) {
        Tell(true, "MaxDigits は 1 から 15 までです。");
        return;
    }
    if (M <= fixDecimal_) {
        Tell(true, "小数桁指定と矛盾しています");
        return;
    }
    // An entry being typed may count more digits than its value needs (zeros
    // typed after the point); left so, the next keys would count past the
    // new limit.
    const int digits = std::max(ValueDigitCount(), digitCount_);
    maxDigits_ = M;
    if (M >= digits) {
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

void NValModel::SetFixDecimal(int n)
{
    if (n < -1 || n >= maxDigits_) {
        if (designMode_) {
            Tell(true, "値が不正です");
            return;
        }
        n = std::clamp(n, -1, maxDigits_ - 1);
    }
    fixDecimal_ = n;
    if (n == -1) return;

    // Decimals beyond the new setting are cut, not rounded.
    std::string S = rtl::FormatFloat(FreePicture, std::fabs(value_));
    const auto point = S.find('.');
    if (point != std::string::npos) {
        if (Length(S) - static_cast<int>(point) - 1 > n) Tell(true, "Value の小数桁数を指定桁数に変更します");
        S.resize(std::min(S.size(), point + 1 + static_cast<std::size_t>(n)));
    }
    const long double cut = rtl::StrToFloat(S);
    SetValue(value_ < 0 ? -cut : cut);
}

void NValModel::SetPrmtNegative(bool B)
{
    prmtNegative_ = B;
    if (!B && value_ < 0) {
        Tell(false, "Value を正の数に変換します");
        SetValue(-value_);
    }
}

void NValModel::SetLeadingChar(char c) { leadingChar_ = static_cast<unsigned char>(c) < ' ' ? ' ' : c; }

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

void NValModel::DigitKey(int d, bool selected)
{
    if (selected) {  // the digit starts a new amount
        ClearEntry();
        StoreValue(0);
    }
    const int oldDecimals = decimalCount_;
    long double x = 0;
    if (!hasPoint_) {
        value_ = std::trunc(value_ >= 0 ? value_ + 0.5L : value_ - 0.5L);
        if (value_ == 0 && digitCount_ == 1) digitCount_ = 0;
        x = value_ >= 0 && !negative_ ? 10 * value_ + d : 10 * value_ - d;
    } else {
        ++decimalCount_;
        x = d;
        for (int i = 0; i < decimalCount_; ++i) x /= 10;
        x = value_ >= 0 && !negative_ ? value_ + x : value_ - x;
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
    StoreValue(rtl::StrToFloat(rtl::Format("%-*.*f", digitCount_, decimalCount_, x)));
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
    std::string T = rtl::Format("%-*.*f", digitCount_, decimalCount_, value_);
    T.pop_back();
    const bool noNumberLeft = T.empty() || T == "-";
    --digitCount_;
    if (decimalCount_ > 0) {
        --decimalCount_;
    } else {
        hasPoint_ = false;
        negative_ = !noNumberLeft && rtl::StrToFloat(T) < 0;
    }
    StoreValue(noNumberLeft ? 0 : rtl::StrToFloat(T));
}

void NValModel::DeleteKey(bool selected)
{
    if (!selected && !delAllClear_) return;
    ClearEntry();
    StoreValue(0);
}
