// TNValEdit::TextToValue on any text with any leading character: it never
// throws and gives 0 or a finite number. And the texts the control shows
// read back as what they show: SetValue of the number that TextToValue reads
// from a shown text shows that text again.
//
// Input: the leading character, a byte of MaxDigits, a byte of FixDecimal, a
// byte of switches (PutAComma, ZeroDisplay, PrmtNegative), then the text.
// The text is also read as a value to show: eight bytes of a whole number
// and a byte of decimal places.
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "controls/NValEdit.h"
#include "fuzz/offscreen_application.h"
#include "widgets/Clipboard.h"

namespace {

// Stops the run at a broken property, naming it and the text shown.
void Check(bool ok, const char* property, const QString& shown)
{
    if (ok) return;
    std::fprintf(stderr, "%s; the box shows \"%s\"\n", property, shown.toUtf8().constData());
    std::abort();
}

// A byte that code page 932 holds as a character of its own; a lead byte or
// an unassigned byte before a digit is not shown as itself.
bool StandsAlone(unsigned char b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }

long double ValueFromBytes(std::string_view text)
{
    if (text.size() < 9) return 0;
    std::int64_t whole;
    std::memcpy(&whole, text.data(), sizeof whole);
    return static_cast<long double>(whole) /
           std::pow(10.0L, static_cast<int>(static_cast<unsigned char>(text[8]) % 20));
}

std::string ShownText(const TNValEdit& edit) { return rtl::ToCp932(edit.text()); }

// What a shown number looks like once the number it reads as is shown again.
// With free decimals, a rounding that carried into the last decimal shown
// (9.96 with MaxDigits 2 shows 10.0) leaves a zero there, which the number
// read back is shown without, as it has no such decimal.
std::string ShownAgain(std::string shown, bool freeDecimals)
{
    if (!freeDecimals || shown.find('.') == std::string::npos) return shown;
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.') shown.pop_back();
    return shown;
}

void CheckShownTextReadsBack(TNValEdit& edit, long double value)
{
    edit.SetValue(value);
    const long double held = edit.Value();
    const std::string shown = ShownText(edit);
    const long double read = edit.TextToValue(shown);
    Check(std::isfinite(read), "a shown text reads as a number that is not finite", edit.text());

    std::string number = shown;  // without the leading character
    if (edit.LeadingChar() != ' ' && !number.empty() && number[0] == edit.LeadingChar()) number.erase(0, 1);
    if (read == 0) {  // the zero display, possibly with a minus sign
        Check(number.find_first_of("123456789") == std::string::npos, "a shown number reads as 0", edit.text());
        return;
    }
    const auto point = number.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
    Check(std::fabs(read - held) <= 0.5L * std::pow(10.0L, -decimals) + (std::fabs(read) + std::fabs(held)) * 1e-16L,
          "a shown text reads as a number other than the one shown", edit.text());

    edit.SetValue(read);
    const std::string lead = shown.substr(0, shown.size() - number.size());
    Check(ShownText(edit) == lead + ShownAgain(number, edit.FixDecimal() < 0),
          "the number read back is shown otherwise", rtl::FromCp932(shown));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4 || size > 4096) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);

    QWidget window;
    auto* edit = new TNValEdit(&window);
    edit->Loaded();
    edit->SetMaxDigits(1 + data[1] % 15);
    edit->SetFixDecimal(data[2] % (edit->MaxDigits() + 1) - 1);
    edit->SetPutAComma((data[3] & 1) != 0);
    edit->SetZeroDisplay((data[3] & 2) != 0);
    edit->SetPrmtNegative((data[3] & 4) != 0);
    edit->SetLeadingChar(static_cast<char>(data[0]));

    const long double read = edit->TextToValue(text);
    Check(std::isfinite(read), "a text reads as a number that is not finite", rtl::FromCp932(text));
    if (!StandsAlone(static_cast<unsigned char>(edit->LeadingChar()))) return 0;
    CheckShownTextReadsBack(*edit, read);
    CheckShownTextReadsBack(*edit, ValueFromBytes(text));
    return 0;
}
