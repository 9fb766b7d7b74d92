// A TNValEdit typed into with any sequence of keys and property writes,
// beside an NValModel given the same keys and writes directly. After every
// step the field's entry state is the model's, the model keeps its
// invariants, the field shows the model's display, and that display read
// back by the field's own parser gives the value rounded to the decimals
// shown, with the sign and a trailing point where the state has them.
//
// Input: one step a byte; the steps that write a number take the next byte.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/NValEdit.h"
#include "core/NValModel.h"
#include "fuzz/offscreen_application.h"
#include "rtl/NumFormat.h"
#include "tests/nvaledit_probe.h"
#include "widgets/Clipboard.h"

namespace {

// Stops the run at a broken property, naming it and the text shown.
void Check(bool ok, const char* property, const std::string& shown)
{
    if (ok) return;
    std::fprintf(stderr, "%s; the display is \"%s\"\n", property, shown.c_str());
    std::abort();
}

bool SameState(const NValModel& a, const NValModel& b)
{
    return a.Value() == b.Value() && a.DigitCount() == b.DigitCount() && a.DecimalCount() == b.DecimalCount() &&
           a.HasPoint() == b.HasPoint() && a.Negative() == b.Negative() && a.MaxDigits() == b.MaxDigits() &&
           a.FixDecimal() == b.FixDecimal() && a.PrmtNegative() == b.PrmtNegative() &&
           a.ZeroDisplay() == b.ZeroDisplay() && a.PutAComma() == b.PutAComma() && a.LeadingChar() == b.LeadingChar() &&
           a.DelAllClear() == b.DelAllClear();
}

// A leading character that the parser cannot take for part of the number.
bool ReadableLeadingChar(char c)
{
    return c == ' ' || (c > ' ' && c < 0x7F && std::strchr("0123456789+-.,", c) == nullptr);
}

void CheckModel(const NValModel& m)
{
    const std::string display = m.Display();
    const int digits = m.DigitCount(), decimals = m.DecimalCount();
    Check(digits <= m.MaxDigits(), "more digits than MaxDigits", display);
    if (m.FixDecimal() >= 0) {
        Check(digits - decimals <= m.MaxDigits() - m.FixDecimal(), "more integer digits than allowed", display);
        Check(decimals <= m.FixDecimal(), "more decimals than FixDecimal", display);
    }
    Check(!m.HasPoint() || digits >= 1, "a point without a digit", display);
    const bool zero = (m.Value() == 0 || digits == 0) && !m.HasPoint();
    const long double shown = zero ? 0 : rtl::StrToFloat(rtl::Format("%-*.*f", 0, decimals, m.Value()));
    const char leading = m.LeadingChar();
    const std::string number =
        leading != ' ' && !display.empty() && display[0] == leading ? display.substr(1) : display;
    Check((m.Negative() || shown < 0) == (number.find('-') != std::string::npos), "a minus not as the entry's sign",
          display);
    const bool pointTyped = m.HasPoint() && decimals == 0 && digits < m.MaxDigits();
    Check(pointTyped == (!number.empty() && number.back() == '.'), "a trailing point not as typed", display);
    if (ReadableLeadingChar(leading))
        Check(m.TextToValue(display) == shown, "the display reads back as another number", display);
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
bool RunStep(TNValEdit& e, NValModel& m, std::uint8_t step, std::uint8_t next)
{
    static const char* const DigitTexts[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    enum Step : std::uint8_t {
        Minus = 10,
        Point,
        Backspace,
        Delete,
        Escape,
        Home,
        Left,
        Right,
        End,
        Enter,
        Letter,
        Comma,
        Plus,
        SelectAll,
        MaxDigits,
        FixDecimal,
        PrmtNegative,
        ZeroDisplay,
        PutAComma,
        LeadingChar,
        DelAllClear,
        Count
    };
    const auto s = static_cast<std::uint8_t>(step % Count);
    const bool selected = e.hasSelectedText();
    if (s < 10) {
        Press(e, Qt::Key_0 + s, DigitTexts[s]);
        m.DigitKey(s, selected);
        return false;
    }
    switch (static_cast<Step>(s)) {
    case Minus:
        Press(e, Qt::Key_Minus, "-");
        m.MinusKey(selected);
        break;
    case Point:
        Press(e, Qt::Key_Period, ".");
        m.PointKey(selected);
        break;
    case Backspace:
        Press(e, Qt::Key_Backspace, "\b");
        m.BackspaceKey(selected);
        break;
    case Delete:
        Press(e, Qt::Key_Delete, "\x7f");
        m.DeleteKey(selected);
        break;
    case Escape:
        Press(e, Qt::Key_Escape, "\x1b");
        m.EscapeKey();
        break;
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
    case MaxDigits:
        e.SetMaxDigits(1 + next % 15);
        m.SetMaxDigits(1 + next % 15);
        return true;
    case FixDecimal: {
        const int n = next % (m.MaxDigits() + 1) - 1;
        e.SetFixDecimal(n);
        m.SetFixDecimal(n);
        return true;
    }
    case PrmtNegative:
        e.SetPrmtNegative(!e.PrmtNegative());
        m.SetPrmtNegative(!m.PrmtNegative());
        break;
    case ZeroDisplay:
        e.SetZeroDisplay(!e.ZeroDisplay());
        m.SetZeroDisplay(!m.ZeroDisplay());
        break;
    case PutAComma:
        e.SetPutAComma(!e.PutAComma());
        m.SetPutAComma(!m.PutAComma());
        break;
    case LeadingChar:
        e.SetLeadingChar(static_cast<char>(next));
        m.SetLeadingChar(static_cast<char>(next));
        m.SetValue(m.Value());  // the field has a parent: it writes its value again
        return true;
    case DelAllClear:
        e.SetDelAllClear(!e.DelAllClear());
        m.SetDelAllClear(!m.DelAllClear());
        break;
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
    NValModel model;
    model.Loaded();
    for (std::size_t i = 0; i < size; ++i) {
        if (RunStep(*edit, model, data[i], i + 1 < size ? data[i + 1] : 0)) ++i;
        const std::string display = model.Display();
        Check(SameState(TNValEditProbe::Model(*edit), model), "the field's entry state is not the model's", display);
        CheckModel(model);
        Check(edit->text() == rtl::FromCp932(display), "the field does not show the model's display",
              rtl::ToCp932(edit->text()));
    }
    return 0;
}
