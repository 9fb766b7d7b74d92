#include "controls/NValEdit.h"

#include <QEvent>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "rtl/Beep.h"
#include "rtl/Clipboard.h"
#include "rtl/Cp932.h"
#include "rtl/MessageBox.h"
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

TNValEdit::TNValEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FNormalColor = FMinusColor = TextColour();
    connect(this, &QLineEdit::textChanged, this, &TNValEdit::TextWritten);
}

long double TNValEdit::Value() const { return FValue; }

bool TNValEdit::DesignMode() const { return FDesignMode; }
void TNValEdit::SetDesignMode(bool on) { FDesignMode = on; }

void TNValEdit::BeginReading() { FReading = true; }

void TNValEdit::Loaded()
{
    FReading = false;
    FHasPoint = FNegative = FMouseActivated = FDblClicked = FParseSetText = false;
    FDigitCount = FDecimalCount = 0;
    SetValue(FValue);
    FSavedValue = FValue;
}

void TNValEdit::SetValue(long double A)
{
    if (std::isnan(A)) A = 0;  // not a number: the keyboard rules could not format it back

    bool negative = false;
    long double V = A;
    if (A < 0) {
        V = -A;
        if (FPrmtNegative) negative = true;
        else if (FDesignMode) throw std::runtime_error("PrmtNegative と矛盾します");
    }

    const int fixed = std::max(FFixDecimal, 0);
    const long double Hi = PowerOfTen(FMaxDigits - fixed) - PowerOfTen(-fixed);
    const long double Lo = HalfUnit(FFixDecimal < 0 ? FMaxDigits : FFixDecimal + 1);

    if (V < Lo) {
        // Shown as zero; the small number itself is kept.
        FNegative = negative;
        FDigitCount = FZeroDisplay ? 1 : 0;
        FDecimalCount = 0;
        FHasPoint = false;
        FValue = negative ? -V : V;
        ShowValue(0);
        return;
    }
    if (V > Hi) {
        if (FDesignMode) throw std::runtime_error("MaxDigits, FixDecimal と矛盾します");
        V = Hi;
    }

    // Count the digits that V shows; V itself keeps all its decimals.
    std::string S = rtl::FormatFloat(FreePicture, V);
    auto point = S.find('.');
    if (point != std::string::npos && Length(S) > FMaxDigits + 1) {
        if (FDesignMode) throw std::runtime_error("MaxDigits と矛盾します");
        S = rtl::FormatFloat(FreePicture, rtl::StrToFloat(S.substr(0, static_cast<std::size_t>(FMaxDigits) + 1)));
        point = S.find('.');
    }
    int decimals = fixed;
    int digits = 0;
    if (point != std::string::npos) {
        const int written = Length(S) - static_cast<int>(point) - 1;
        if (FFixDecimal < 0) decimals = written;
        else if (FDesignMode && written > FFixDecimal) throw std::runtime_error("FixDecimal と矛盾します");
        digits = static_cast<int>(point) + decimals;
    } else {
        digits = Length(S) + decimals;
    }
    FNegative = negative;
    FDecimalCount = decimals;
    FDigitCount = digits;
    FHasPoint = decimals > 0;
    StoreValue(negative ? -V : V);
}

void TNValEdit::StoreValue(long double V)
{
    FValue = V;
    ShowValue(V);
}

void TNValEdit::ShowValue(long double V)
{
    if (FReading) return;
    if (FMinusColor != FNormalColor) PaintTextColour(V < 0 || FNegative ? FMinusColor : FNormalColor);

    std::string display;
    if (V == 0 && !FHasPoint) {
        FDecimalCount = 0;
        FDigitCount = 0;
        if (FZeroDisplay) display = "0";
    } else {
        display = rtl::Format(FPutAComma ? "%*.*n" : "%*.*f", FDigitCount, FDecimalCount, V);
        if (FHasPoint && FDecimalCount == 0 && FMaxDigits > FDigitCount) display += '.';  // typed, no decimal yet
    }
    display = rtl::Trim(display);
    if (FNegative && display.find('-') == std::string::npos) display.insert(0, 1, '-');
    if (static_cast<unsigned char>(FLeadingChar) > ' ' && (FZeroDisplay || V != 0 || FNegative || FHasPoint))
        display.insert(0, 1, FLeadingChar);

    const QString shown = rtl::FromCp932(display);
    FParseSetText = false;
    if (shown != text()) setText(shown);
    FParseSetText = true;
    setCursorPosition(static_cast<int>(text().size()));
}

// Every text written marks the control modified, as typing would.
void TNValEdit::TextWritten()
{
    if (FReading) return;
    setModified(true);
}

long double TNValEdit::TextToValue(std::string_view Text) const
{
    std::string W = rtl::ToHalfWidth(Text);
    if (!W.empty() &&
        (FLeadingChar != ' ' ? W[0] == FLeadingChar : W[0] == '$' || W[0] == '\\'))  // 0x5C: the yen sign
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

void TNValEdit::ReportInDesign(bool beep, const char* message) const
{
    if (!FDesignMode) return;
    if (beep) rtl::MessageBeep();
    rtl::ShowMessage(QString::fromUtf8(message));
}

// Digits of the magnitude of FValue as written with up to 14 decimals, with
// zeros up to FixDecimal decimals.
int TNValEdit::ValueDigitCount() const
{
    const std::string S = rtl::FormatFloat(FreePicture, std::fabs(FValue));
    const auto point = S.find('.');
    if (point == std::string::npos) return Length(S) + std::max(FFixDecimal, 0);
    const int decimals = Length(S) - static_cast<int>(point) - 1;
    return Length(S) - 1 + std::max(FFixDecimal - decimals, 0);
}

void TNValEdit::SetMaxDigits(int M)
{
    if (M < 1 || M > 15) {
        ReportInDesign(true, "MaxDigits は 1 から 15 までです。");
        return;
    }
    if (M <= FFixDecimal) {
        ReportInDesign(true, "小数桁指定と矛盾しています");
        return;
    }
    const int digits = ValueDigitCount();
    FMaxDigits = M;
    if (M >= digits) return;
    if (FDesignMode) {
        ReportInDesign(true, "最大桁数を超えるため Value をゼロにします");
        SetValue(0);
    } else {
        SetValue(FValue);
    }
}

void TNValEdit::SetFixDecimal(int n)
{
    if (n < -1 || n >= FMaxDigits) {
        if (FDesignMode) {
            ReportInDesign(true, "値が不正です");
            return;
        }
        n = std::clamp(n, -1, FMaxDigits - 1);
    }
    FFixDecimal = n;
    if (n == -1) return;

    // Decimals beyond the new setting are cut, not rounded.
    std::string S = rtl::FormatFloat(FreePicture, std::fabs(FValue));
    const auto point = S.find('.');
    if (point != std::string::npos) {
        if (Length(S) - static_cast<int>(point) - 1 > n)
            ReportInDesign(true, "Value の小数桁数を指定桁数に変更します");
        S.resize(std::min(S.size(), point + 1 + static_cast<std::size_t>(n)));
    }
    const long double cut = rtl::StrToFloat(S);
    SetValue(FValue < 0 ? -cut : cut);
}

void TNValEdit::SetPrmtNegative(bool B)
{
    FPrmtNegative = B;
    if (!B && FValue < 0) {
        ReportInDesign(false, "Value を正の数に変換します");
        SetValue(-FValue);
    }
}

void TNValEdit::SetLeadingChar(char c)
{
    FLeadingChar = static_cast<unsigned char>(c) < ' ' ? ' ' : c;
    if (parentWidget() != nullptr) SetValue(FValue);
}

void TNValEdit::SetZeroDisplay(bool on)
{
    FZeroDisplay = on;
    StoreValue(FValue);
}

void TNValEdit::SetPutAComma(bool on)
{
    FPutAComma = on;
    SetValue(FValue);
}

void TNValEdit::SetMinusColor(const QColor& c)
{
    FMinusColor = c;
    StoreValue(FValue);
}

// The font colour of the box: the palette's text colour.
QColor TNValEdit::TextColour() const { return palette().color(QPalette::Active, QPalette::Text); }

void TNValEdit::PaintTextColour(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Text, colour);
    p.setColor(QPalette::Inactive, QPalette::Text, colour);
    FColorChanging = true;
    setPalette(p);
    FColorChanging = false;
}

void TNValEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) TrackTextColour();
}

// A colour given from outside becomes the colour of numbers that are not
// negative; while a negative is shown the box keeps MinusColor.
void TNValEdit::TrackTextColour()
{
    if (FColorChanging) return;
    const QColor colour = TextColour();
    const bool negativeShown = FValue < 0 || FNegative;
    if (colour == FNormalColor && !negativeShown) return;
    if (FNormalColor == FMinusColor) {  // no colour of their own for negatives: both follow
        FNormalColor = FMinusColor = colour;
        if (FDesignMode) ShowValue(FValue);
        return;
    }
    if (!negativeShown) {
        FNormalColor = colour;
        return;
    }
    if (colour == FMinusColor) return;
    FNormalColor = colour;
    PaintTextColour(FMinusColor);
}
