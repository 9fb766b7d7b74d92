// A TNValEdit typed into with any sequence of keys and property writes. After
// every step the entry state holds together: no more digits than MaxDigits,
// with fixed decimals no more integer digits than MaxDigits − FixDecimal and
// no more decimals than FixDecimal, a point only with a digit, and the text
// is the one the display rules make of the state.
//
// Input: one step a byte; the steps that write a number take the next byte.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/NValEdit.h"
#include "fuzz/offscreen_application.h"
#include "rtl/Clipboard.h"
#include "rtl/NumFormat.h"
#include "tests/nvaledit_probe.h"

namespace {

using Probe = TNValEditProbe;

// Stops the run at a broken property, naming it and the text shown.
void Check(bool ok, const char* property, const QString& shown)
{
    if (ok) return;
    std::fprintf(stderr, "%s; the box shows \"%s\"\n", property, shown.toUtf8().constData());
    std::abort();
}

// The display rules on the state: no digit and no point is the zero
// display; otherwise the value with the decimals counted, a point typed
// with no decimal yet while a digit is still allowed, the sign of the entry
// and the leading character.
QString ExpectedText(const TNValEdit& e)
{
    const bool zero = Probe::DigitCount(e) == 0 && !Probe::HasPoint(e);
    std::string text;
    if (zero) {
        if (e.ZeroDisplay()) text = "0";
    } else {
        text = rtl::Trim(rtl::Format(e.PutAComma() ? "%*.*n" : "%*.*f", 0, Probe::DecimalCount(e), e.Value()));
        if (Probe::HasPoint(e) && Probe::DecimalCount(e) == 0 && Probe::DigitCount(e) < e.MaxDigits()) text += '.';
    }
    if (Probe::Negative(e) && text.find('-') == std::string::npos) text.insert(0, 1, '-');
    if (static_cast<unsigned char>(e.LeadingChar()) > ' ' && (e.ZeroDisplay() || !zero || Probe::Negative(e)))
        text.insert(0, 1, e.LeadingChar());
    return rtl::FromCp932(text);
}

void CheckEntryState(const TNValEdit& e)
{
    const int digits = Probe::DigitCount(e), decimals = Probe::DecimalCount(e);
    Check(digits <= e.MaxDigits(), "more digits than MaxDigits", e.text());
    if (e.FixDecimal() >= 0) {
        Check(digits - decimals <= e.MaxDigits() - e.FixDecimal(), "more integer digits than allowed", e.text());
        Check(decimals <= e.FixDecimal(), "more decimals than FixDecimal", e.text());
    }
    Check(!Probe::HasPoint(e) || digits >= 1, "a point without a digit", e.text());
    Check(e.text() == ExpectedText(e), qPrintable(QStringLiteral("not the text of the state, \"%1\"").arg(ExpectedText(e))), e.text());
}

void Press(TNValEdit& e, int key, const char* text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString::fromLatin1(text));
    QApplication::sendEvent(&e, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString::fromLatin1(text));
    QApplication::sendEvent(&e, &release);
}

// Runs the step of byte `step`; `next` is the following byte, or 0. Returns
// whether the step took it.
bool RunStep(TNValEdit& e, std::uint8_t step, std::uint8_t next)
{
    static const char* const digitTexts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    enum Step : std::uint8_t {
        Minus = 10, Point, Backspace, Delete, Escape, Home, Left, Right, End, Enter, Letter, Comma, Plus,
        SelectAll, MaxDigits, FixDecimal, PrmtNegative, ZeroDisplay, PutAComma, LeadingChar, DelAllClear, Count
    };
    const auto s = static_cast<std::uint8_t>(step % Count);
    if (s < 10) {
        Press(e, Qt::Key_0 + s, digitTexts[s]);
        return false;
    }
    switch (static_cast<Step>(s)) {
    case Minus: Press(e, Qt::Key_Minus, "-"); break;
    case Point: Press(e, Qt::Key_Period, "."); break;
    case Backspace: Press(e, Qt::Key_Backspace, "\b"); break;
    case Delete: Press(e, Qt::Key_Delete, "\x7f"); break;
    case Escape: Press(e, Qt::Key_Escape, "\x1b"); break;
    case Home: Press(e, Qt::Key_Home, ""); break;
    case Left: Press(e, Qt::Key_Left, ""); break;
    case Right: Press(e, Qt::Key_Right, ""); break;
    case End: Press(e, Qt::Key_End, ""); break;
    case Enter: Press(e, Qt::Key_Return, "\r"); break;
    case Letter: {
        const char letter[] = {static_cast<char>('a' + next % 26), '\0'};
        Press(e, Qt::Key_A + next % 26, letter);
        return true;
    }
    case Comma: Press(e, Qt::Key_Comma, ","); break;
    case Plus: Press(e, Qt::Key_Plus, "+"); break;
    case SelectAll: Press(e, Qt::Key_A, "\x01", Qt::ControlModifier); break;
    case MaxDigits: e.SetMaxDigits(1 + next % 15); return true;
    case FixDecimal: e.SetFixDecimal(next % (e.MaxDigits() + 1) - 1); return true;
    case PrmtNegative: e.SetPrmtNegative(!e.PrmtNegative()); break;
    case ZeroDisplay: e.SetZeroDisplay(!e.ZeroDisplay()); break;
    case PutAComma: e.SetPutAComma(!e.PutAComma()); break;
    case LeadingChar: e.SetLeadingChar(static_cast<char>(next)); return true;
    case DelAllClear: e.SetDelAllClear(!e.DelAllClear()); break;
    case Count: break;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 512) return 0;
    QWidget window;
    auto* edit = new TNValEdit(&window);
    edit->Loaded();
    for (std::size_t i = 0; i < size; ++i) {
        if (RunStep(*edit, data[i], i + 1 < size ? data[i + 1] : 0)) ++i;
        CheckEntryState(*edit);
    }
    return 0;
}
