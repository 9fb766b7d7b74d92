#include "controls/NValEdit.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "rtl/Beep.h"
#include "rtl/Clipboard.h"
#include "rtl/Cp932.h"
#include "rtl/KeyChar.h"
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

// Key sequences with which the base edit would change its text or copy.
constexpr QKeySequence::StandardKey TextEditingKeys[] = {
    QKeySequence::Copy,
    QKeySequence::Cut,
    QKeySequence::Paste,
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteCompleteLine,
};

}  // namespace

TNValEdit::TNValEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);  // a dropped text would be inserted by the base edit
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

    FNegative = false;
    long double V = A;
    if (A < 0) {
        V = -A;
        if (FPrmtNegative) FNegative = true;
        else if (FDesignMode) throw std::runtime_error("PrmtNegative と矛盾します");
    }

    const int fixed = std::max(FFixDecimal, 0);
    const long double Hi = PowerOfTen(FMaxDigits - fixed) - PowerOfTen(-fixed);
    const long double Lo = HalfUnit(FFixDecimal < 0 ? FMaxDigits : FFixDecimal + 1);

    if (V < Lo) {
        // Shown as zero; the small number itself is kept.
        FDigitCount = FZeroDisplay ? 1 : 0;
        FDecimalCount = 0;
        FHasPoint = false;
        FValue = FNegative ? -V : V;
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
    FDecimalCount = decimals;
    FDigitCount = digits;
    FHasPoint = decimals > 0;
    StoreValue(FNegative ? -V : V);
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

    // A number kept below the smallest one shown counts no digits: it shows
    // as zero also when a key or a display setting shows it again.
    const bool zero = (V == 0 || FDigitCount == 0) && !FHasPoint;
    std::string display;
    if (zero) {
        FDecimalCount = 0;
        FDigitCount = 0;
        if (FZeroDisplay) display = "0";
    } else {
        display = rtl::Format(FPutAComma ? "%*.*n" : "%*.*f", FDigitCount, FDecimalCount, V);
        if (FHasPoint && FDecimalCount == 0 && FMaxDigits > FDigitCount) display += '.';  // typed, no decimal yet
    }
    display = rtl::Trim(display);
    if (FNegative && display.find('-') == std::string::npos) display.insert(0, 1, '-');
    if (static_cast<unsigned char>(FLeadingChar) > ' ' && (FZeroDisplay || !zero || FNegative))
        display.insert(0, 1, FLeadingChar);

    const QString shown = rtl::FromCp932(display);
    FParseSetText = false;
    if (shown != text()) setText(shown);
    FParseSetText = true;
    setCursorPosition(static_cast<int>(text().size()));
}

// Every text written marks the control modified, as typing would. A text
// set from outside is read back as a number once the control has shown its
// own text; ShowValue and the base edit's own edits clear FParseSetText
// while they write.
void TNValEdit::TextWritten()
{
    if (FReading) return;
    setModified(true);
    if (!FParseSetText || parentWidget() == nullptr) return;
    SetValue(TextToValue(rtl::ToCp932(text())));
    setCursorPosition(static_cast<int>(text().size()));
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
    // An entry being typed may count more digits than its value needs (zeros
    // typed after the point); left so, the next keys would count past the
    // new limit.
    const int digits = std::max(ValueDigitCount(), FDigitCount);
    FMaxDigits = M;
    if (M >= digits) {
        // A point typed with no decimal yet shows only while a decimal has room.
        if (FHasPoint && FDecimalCount == 0) StoreValue(FValue);
        return;
    }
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

// ---- keyboard ----

// A key press is first a key-down (Backspace, Delete, Escape, Enter, arrows,
// Home), then the character it types, which OnKeyPress sees before the rules.
void TNValEdit::keyPressEvent(QKeyEvent* e)
{
    const bool handled = KeyDown(e->key());
    if (handled) e->accept();
    else PassKeyOn(e);

    const auto typed = rtl::TypedCharacter(*e);
    if (!typed) return;
    KeyPress(*typed);
    // The character was consumed here; an Enter passed on stays as the base
    // edit left it, so that a dialog's default button can still take it.
    if (*typed != '\r') e->accept();
}

// The key-down rules; Shift and Ctrl are not examined. True when the key was
// handled here and goes no further.
bool TNValEdit::KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        if (!isReadOnly()) BackspaceKey();
        return true;
    case Qt::Key_Delete:
        if (!isReadOnly() && (hasSelectedText() || FDelAllClear)) {
            ClearEntry();
            StoreValue(0);
        }
        return true;
    case Qt::Key_Escape:
        if (!isReadOnly()) SetValue(FSavedValue);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!FEnterNext) return false;
        MoveFocus(true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!FArrowNext) return false;
        MoveFocus(key == Qt::Key_Down);
        return true;
    case Qt::Key_Home:
        selectAll();
        return true;
    case Qt::Key_Left:  // the caret never moves left into the number
        return true;
    default:
        return false;
    }
}

// Keys passed on move the base edit's caret and selection; the base edit
// never changes the text by itself. Shift+Insert and Ctrl+Insert are the
// edit's paste and copy.
void TNValEdit::PassKeyOn(QKeyEvent* e)
{
    const auto modifiers = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (e->key() == Qt::Key_Insert && modifiers == Qt::ShiftModifier) {
        if (!isReadOnly()) PasteValue();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Insert && modifiers == Qt::ControlModifier) {
        copy();
        e->accept();
        return;
    }
    for (const auto editing : TextEditingKeys) {
        if (e->matches(editing)) return;  // its character, if any, takes the control's own route
    }
    QKeyEvent withoutText(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                          e->nativeModifiers(), QString(), e->isAutoRepeat(), static_cast<quint16>(e->count()),
                          e->device());
    QLineEdit::keyPressEvent(&withoutText);
    e->setAccepted(withoutText.isAccepted());
}

// The character rules, on what OnKeyPress leaves of the character.
void TNValEdit::KeyPress(char Key)
{
    emit OnKeyPress(this, Key);
    if (Key == '\x03') {
        copy();
        return;
    }
    if (isReadOnly()) return;
    switch (Key) {
    case '\x16': PasteValue(); break;
    case '\x18': CutValue(); break;
    case '\x1a': UndoValue(); break;
    case '-': MinusKey(); break;
    case '.': PointKey(); break;
    default:
        if (Key >= '0' && Key <= '9') DigitKey(Key - '0');
        break;  // any other character means nothing here
    }
}

void TNValEdit::ClearEntry()
{
    FValue = 0;
    FDecimalCount = 0;
    FHasPoint = false;
    FDigitCount = 0;
    FNegative = false;
}

void TNValEdit::DigitKey(int d)
{
    if (hasSelectedText()) {  // the digit starts a new amount
        ClearEntry();
        StoreValue(0);
    }
    const int oldDecimals = FDecimalCount;
    long double x = 0;
    if (!FHasPoint) {
        FValue = std::trunc(FValue >= 0 ? FValue + 0.5L : FValue - 0.5L);
        if (FValue == 0 && FDigitCount == 1) FDigitCount = 0;
        x = FValue >= 0 && !FNegative ? 10 * FValue + d : 10 * FValue - d;
    } else {
        ++FDecimalCount;
        x = d;
        for (int i = 0; i < FDecimalCount; ++i) x /= 10;
        x = FValue >= 0 && !FNegative ? FValue + x : FValue - x;
    }

    const int oldDigits = FDigitCount;
    if (FDecimalCount == 1 && FValue == 0) FDigitCount = 2;  // the zero before the point and this digit
    else ++FDigitCount;

    if (FDigitCount > FMaxDigits) {
        FDigitCount = FMaxDigits;
        if (FHasPoint) FDecimalCount = oldDecimals;
        rtl::MessageBeep();
        return;
    }
    if (FFixDecimal >= 0 && !FHasPoint && FDigitCount > FMaxDigits - FFixDecimal) {
        FDigitCount = FMaxDigits - FFixDecimal;
        rtl::MessageBeep();
        return;
    }
    if (FFixDecimal >= 0 && FHasPoint && FDecimalCount > FFixDecimal) {
        FDecimalCount = FFixDecimal;
        FDigitCount = oldDigits;
        rtl::MessageBeep();
        return;
    }
    // Through the decimal text, to drop what the division left in the float.
    StoreValue(rtl::StrToFloat(rtl::Format("%-*.*f", FDigitCount, FDecimalCount, x)));
}

void TNValEdit::MinusKey()
{
    if (!FPrmtNegative) {
        rtl::MessageBeep();
        return;
    }
    if (hasSelectedText()) ClearEntry();
    FNegative = !FNegative;
    StoreValue(-FValue);
}

void TNValEdit::PointKey()
{
    if (FFixDecimal == 0) {
        FHasPoint = false;
        FDecimalCount = 0;
        rtl::MessageBeep();
        return;
    }
    if (hasSelectedText()) {  // a new amount; the sign stays
        FValue = 0;
        FDecimalCount = 0;
        FDigitCount = 0;
        FHasPoint = false;
    }
    if (FDigitCount >= FMaxDigits) {  // no room for a decimal
        rtl::MessageBeep();
        return;
    }
    if (FDigitCount == 0) FDigitCount = 1;  // the zero before the point
    if (FHasPoint) rtl::MessageBeep();
    FHasPoint = true;
    StoreValue(FValue);
}

// Removes the last digit typed; a point without decimals goes with it, and
// the minus sign with the last digit.
void TNValEdit::BackspaceKey()
{
    if (hasSelectedText() || FDigitCount <= 0) {
        ClearEntry();
        StoreValue(0);
        return;
    }
    std::string T = rtl::Format("%-*.*f", FDigitCount, FDecimalCount, FValue);
    T.pop_back();
    const bool noNumberLeft = T.empty() || T == "-";
    --FDigitCount;
    if (FDecimalCount > 0) {
        --FDecimalCount;
    } else {
        FHasPoint = false;
        FNegative = !noNumberLeft && rtl::StrToFloat(T) < 0;
    }
    StoreValue(noNumberLeft ? 0 : rtl::StrToFloat(T));
}

void TNValEdit::MoveFocus(bool next) { focusNextPrevChild(next); }

int TNValEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

// ---- clipboard, undo, input methods ----

// Lets the base edit change the text without the change being read back as
// a text set from outside.
void TNValEdit::BaseEdit(void (QLineEdit::*operation)())
{
    const bool parse = std::exchange(FParseSetText, false);
    (this->*operation)();
    FParseSetText = parse;
}

// Whatever part was selected, the whole number goes.
void TNValEdit::CutValue()
{
    BaseEdit(&QLineEdit::cut);
    SetValue(0);
}

// The clipboard text is never inserted: it replaces the number when it is one.
void TNValEdit::PasteValue()
{
    const auto pasted = rtl::ClipboardText();
    SetValue(pasted ? TextToValue(*pasted) : 0);
}

void TNValEdit::ClearValue()
{
    if (hasSelectedText()) BaseEdit(&QLineEdit::del);
    SetValue(0);
}

void TNValEdit::UndoValue()
{
    BaseEdit(&QLineEdit::undo);
    SetValue(TextToValue(rtl::ToCp932(text())));
}

QVariant TNValEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled) return false;
    return QLineEdit::inputMethodQuery(query);
}

void TNValEdit::inputMethodEvent(QInputMethodEvent* e) { e->accept(); }

void TNValEdit::contextMenuEvent(QContextMenuEvent* e)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    menu->addAction(QStringLiteral("元に戻す"), this, &TNValEdit::UndoValue)->setEnabled(editable && isUndoAvailable());
    menu->addSeparator();
    menu->addAction(QStringLiteral("切り取り"), this, &TNValEdit::CutValue)->setEnabled(editable && selected);
    menu->addAction(QStringLiteral("コピー"), this, &QLineEdit::copy)->setEnabled(selected);
    menu->addAction(QStringLiteral("貼り付け"), this, &TNValEdit::PasteValue)
        ->setEnabled(editable && rtl::ClipboardHasText());
    menu->addAction(QStringLiteral("削除"), this, &TNValEdit::ClearValue)->setEnabled(editable && selected);
    menu->addSeparator();
    menu->addAction(QStringLiteral("すべて選択"), this, &QLineEdit::selectAll)
        ->setEnabled(!text().isEmpty() && selectedText() != text());
    menu->popup(e->globalPos());
}

// ---- focus and mouse ----

void TNValEdit::focusInEvent(QFocusEvent* e)
{
    // The base edit would select all on a Tab focus by itself; AutoSelect decides here.
    const Qt::FocusReason reason = e->reason();
    const bool baseSelects =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QFocusEvent forBase(e->type(), baseSelects ? Qt::OtherFocusReason : reason);
    QLineEdit::focusInEvent(&forBase);
    if (reason == Qt::PopupFocusReason) return;  // back from the context menu: the focus never left

    FSavedValue = FValue;
    setAttribute(Qt::WA_InputMethodEnabled, false);
    if (FAutoSelect && !FMouseActivated && reason != Qt::MouseFocusReason) selectAll();
    FMouseActivated = false;
}

void TNValEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason) return;  // a context menu opened over the field
    FSavedValue = FValue;
    FMouseActivated = false;
    SetValue(FValue);
}

void TNValEdit::mousePressEvent(QMouseEvent* e)
{
    FMouseActivated = true;
    QLineEdit::mousePressEvent(e);
}

void TNValEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    FDblClicked = true;
}

// A click never leaves the caret or a partial selection inside the number:
// only a selection of the whole text survives it. A double-click keeps the
// base edit's selection.
void TNValEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton)
        QWidget::mouseReleaseEvent(e);  // NOLINT(bugprone-parent-virtual-call): the base edit would paste the selection
    else
        QLineEdit::mouseReleaseEvent(e);
    if (!FDblClicked) {
        const int length = static_cast<int>(text().size());
        const bool wholeSelected = SelStart() == 0 && selectionLength() == length;
        setCursorPosition(length);
        if (wholeSelected) selectAll();
    }
    FDblClicked = false;
}
