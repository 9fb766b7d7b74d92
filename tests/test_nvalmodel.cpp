// The entry field's rules on NValModel alone: no window, no QApplication.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/NValModel.h"
#include "tests/nval_settings.h"

namespace {

// A model whose hooks act as a window would: the text shown is the display
// at each Show, beeps and design-mode messages are counted.
struct ShownModel {
    // The hooks capture this, so a ShownModel has to stay where it was built: the hooks of a copy
    // would still write to the first object. The Show hook is handed no text and asks the model
    // for Display itself, so Shown holds the text of the latest Show only.
    ShownModel()
    {
        Model.SetHooks({[this] { Shown = Model.Display(); }, [this] { ++Beeps; },
                        [this](bool beep, const char* message) {
                            // Adds 0 or 1, so a message sent with its beep flag raises the same
                            // counter as the beep hook, and Beeps is the total of both.
                            Beeps += beep;
                            Told.emplace_back(message);
                        }});
    }
    NValModel Model;
    std::string Shown;
    int Beeps = 0;
    std::vector<std::string> Told;
};

// Takes a plain function pointer, so only lambdas without captures fit. ZeroDisplay is set before
// change runs, which lets a case turn it off again.
NValSettings With(void (*change)(NValSettings&))
{
    NValSettings s;
    s.ZeroDisplay = true;  // the main window's field
    change(s);
    return s;
}

// Types keys separated by blanks: digits, "-", ".", Bksp, Del, Esc; "*" before
// a key gives it a selection. Returns the texts shown after each key.
std::string Type(ShownModel& m, const std::string& keys)
{
    std::istringstream in(keys);
    std::string key, texts;
    while (in >> key) {
        // The length test keeps a lone "*" from being taken as a prefix and erased to an empty
        // key.
        const bool selected = key[0] == '*' && key.size() > 1;
        if (selected) key.erase(0, 1);
        // Whatever is not named in this chain goes to DigitKey as its first character minus '0',
        // so a case has to spell its keys exactly as here. EscapeKey takes no selection, so "*"
        // makes no difference before Esc.
        if (key == "-") m.Model.MinusKey(selected);
        else if (key == ".") m.Model.PointKey(selected);
        else if (key == "Bksp") m.Model.BackspaceKey(selected);
        else if (key == "Del") m.Model.DeleteKey(selected);
        else if (key == "Esc") m.Model.EscapeKey();
        else m.Model.DigitKey(key[0] - '0', selected);
        // Shown is read after each key whether or not the key caused a Show, so a refused key
        // appears as the previous text repeated. A display that ends empty leaves a trailing "; ",
        // as in "-; -5; ".
        texts += (texts.empty() ? "" : "; ") + m.Shown;
    }
    return texts;
}

}  // namespace

TEST(NValModel, KeysEditTheEntryLikeACalculatorDisplay)
{
    const NValSettings main = With([](NValSettings&) {});
    // Each case starts from Start, sends Keys and compares the text after each key, then the beeps
    // and the final state. With FixDecimal 2 and nine digits in all, seven digits fit before the
    // point: the 8 is refused, then .89 is taken and the last 1 is refused, which makes 2 beeps, 9
    // digits and 2 decimals.
    const struct {
        const char* Label;
        NValSettings Settings;
        long double Start;
        const char* Keys;
        const char* Texts;
        int Beeps;
        long double Value;
        // The zero put before a first point counts as a digit, so ". 5" gives 2 digits and ". 0 5"
        // gives 3. Zeros typed before any other digit do not count: "0 0 7" gives 1.
        int Digits, Decimals;
        // The default lets the cases leave this out; just the one that clears by Del without a
        // selection sets it.
        bool DelAllClear = false;
    } cases[] = {
        {"digits group by thousands", main, 0, "1 2 3 4", "1; 12; 123; 1,234", 0, 1234, 4, 0},
        {"a tenth digit is refused", main, 0, "1 2 3 4 5 6 7 8 9 0",
         "1; 12; 123; 1,234; 12,345; 123,456; 1,234,567; 12,345,678; 123,456,789; 123,456,789", 1, 123456789, 9, 0},
        {"leading zeros count no digit", main, 0, "0 0 7", "0; 0; 7", 0, 7, 1, 0},
        {"a first point puts a zero before it", main, 0, ". 5", "0.; 0.5", 0, 0.5L, 2, 1},
        {"backspace takes decimals, then the point with the digit", main, 0, "5 3 . 2 Bksp Bksp",
         "5; 53; 53.; 53.2; 53.; 5", 0, 5, 1, 0},
        {"a second point beeps and shows again", main, 0, "5 . .", "5; 5.; 5.", 1, 5, 1, 0},
        {"minus flips the sign at any time", main, 0, "- 5 3 Bksp -", "-0; -5; -53; -5; 5", 0, 5, 1, 0},
        {"the minus goes with the last digit", main, 0, "- 5 Bksp", "-0; -5; 0", 0, 0, 0, 0},
        {"no minus without PrmtNegative", With([](NValSettings& s) { s.PrmtNegative = false; }), 0, "- 5", "0; 5", 1, 5,
         1, 0},
        {"no point with FixDecimal 0", With([](NValSettings& s) { s.FixDecimal = 0; }), 0, "1 . 2", "1; 1; 12", 1, 12,
         2, 0},
        {"FixDecimal 2 limits both sides of the point", With([](NValSettings& s) { s.FixDecimal = 2; }), 0,
         "1 2 3 4 5 6 7 8 . 8 9 1",
         "1; 12; 123; 1,234; 12,345; 123,456; 1,234,567; 1,234,567; 1,234,567.; 1,234,567.8; 1,234,567.89; "
         "1,234,567.89",
         2, 1234567.89L, 9, 2},
        {"zeros typed after the point count", With([](NValSettings& s) { s.FixDecimal = 2; }), 0, ". 0 5",
         "0.; 0.0; 0.05", 0, 0.05L, 3, 2},
        {"no point once MaxDigits are typed", With([](NValSettings& s) { s.MaxDigits = 3; }), 0, "1 2 3 .",
         "1; 12; 123; 123", 1, 123, 3, 0},
        {"the leading character stands before the minus", With([](NValSettings& s) { s.LeadingChar = '*'; }), 0,
         "- . 5", "*-0; *-0.; *-0.5", 0, -0.5L, 2, 1},
        {"a lone minus without the zero display", With([](NValSettings& s) { s.ZeroDisplay = false; }), 0, "- 5 Bksp",
         "-; -5; ", 0, 0, 0, 0},
        {"a digit over a selection starts a new amount", main, 1234, "*7", "7", 0, 7, 1, 0},
        {"a point over a selection keeps the sign", main, -5, "*. 5", "-0.; -0.5", 0, -0.5L, 2, 1},
        {"backspace over a selection clears", main, 1234, "*Bksp", "0", 0, 0, 0, 0},
        {"delete clears only a selection", main, 1234, "Del *Del", "1,234; 0", 0, 0, 0, 0},
        {"delete clears all with DelAllClear", main, 1234, "Del", "0", 0, 0, 0, 0, true},
        {"escape goes back to the saved value", main, 1234, "5 Esc", "12,345; 1,234", 0, 1234, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        ShownModel m;
        ApplySettings(m.Model, c.Settings);
        m.Model.SetDelAllClear(c.DelAllClear);
        // The start value is in place before Loaded, so that the escape case has 1234 to go back
        // to after "5" made it 12,345.
        m.Model.SetValue(c.Start);
        m.Model.Loaded();
        // Beeps caused by the settings or the start value are dropped here, so the count compared
        // below belongs to the keys alone.
        m.Beeps = 0;
        EXPECT_EQ(Type(m, c.Keys), c.Texts);
        EXPECT_EQ(m.Beeps, c.Beeps);
        // Long doubles are compared exactly: the typed keys must give the very number that the
        // literal 1234567.89L gives, not one close to it.
        EXPECT_EQ(m.Model.Value(), c.Value);
        EXPECT_EQ(m.Model.DigitCount(), c.Digits);
        EXPECT_EQ(m.Model.DecimalCount(), c.Decimals);
    }
}

// Separates what a write changes from what only the display changes. A value over the top is
// itself clamped, 1e10 becoming 999,999,999, while surplus decimals disappear from the display
// alone: 1234.56789012 keeps its value and shows nine digits, four before the point and five
// after.
TEST(NValModel, ValueWrittenIsLimitedCountedAndShownRounded)
{
    // ZeroDisplay is off here, unlike in With, so a zero shows as an empty text.
    const NValSettings defaults;
    const struct {
        const char* Label;
        NValSettings Settings;
        long double Written;
        const char* Display;
        long double Value;
        int Digits, Decimals;
        bool Negative;
    } cases[] = {
        {"zero is the empty display", defaults, 0, "", 0, 0, 0, false},
        {"a negative keeps its sign", defaults, -1234.5L, "-1,234.5", -1234.5L, 5, 1, true},
        {"above the top is clamped", defaults, 1e10L, "999,999,999", 999999999, 9, 0, false},
        {"decimals are cut to MaxDigits, the value is kept", defaults, 1234.56789012L, "1,234.56789", 1234.56789012L, 9,
         5, false},
        {"below the threshold shows zero and keeps the number", defaults, 0.0000000049L, "", 0.0000000049L, 0, 0,
         false},
        {"a tiny negative is a lone minus", With([](NValSettings& s) {
             // Two decimals round -0.004 to zero and leave no digit to show, yet the sign stays.
             // The zero display has to be off, since With turned it on and a "0" would then stand
             // after the minus.
             s.FixDecimal = 2;
             s.ZeroDisplay = false;
         }),
         -0.004L, "-", -0.004L, 0, 0, true},
        {"fixed decimals are rounded half away from zero", With([](NValSettings& s) { s.FixDecimal = 0; }), 2.5L, "3",
         2.5L, 1, 0, false},
        {"no negative without PrmtNegative", With([](NValSettings& s) { s.PrmtNegative = false; }), -5, "5", 5, 1, 0,
         false},
        {"without commas", With([](NValSettings& s) { s.PutAComma = false; }), 1234567, "1234567", 1234567, 7, 0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        ShownModel m;
        ApplySettings(m.Model, c.Settings);
        m.Model.SetValue(c.Written);
        // Shown proves that SetValue called the Show hook by itself, without Loaded; Display on
        // the next line asks the model afresh, and both must agree.
        EXPECT_EQ(m.Shown, c.Display);
        EXPECT_EQ(m.Model.Display(), c.Display);
        EXPECT_EQ(m.Model.Value(), c.Value);
        EXPECT_EQ(m.Model.DigitCount(), c.Digits);
        EXPECT_EQ(m.Model.DecimalCount(), c.Decimals);
        EXPECT_EQ(m.Model.Negative(), c.Negative);
        EXPECT_EQ(m.Model.ShowsNegative(), c.Negative);
    }
}

// Out of design mode a bad setting is corrected without a beep or message, in two ways. MaxDigits
// outside 1 to 15 is refused and the old 9 stays, while FixDecimal moves to the nearest end of -1
// to MaxDigits - 1, so 20 becomes 8.
TEST(NValModel, SettingWritesCorrectConflictsSilentlyAtRunTime)
{
    const struct {
        const char* Label;
        long double Value;
        void (*Write)(NValModel&);
        int MaxDigits, FixDecimal;
        long double After;
        const char* Display;
    } cases[] = {
        {"MaxDigits 16 is refused", 5, [](NValModel& m) { m.SetMaxDigits(16); }, 9, -1, 5, "5"},
        {"MaxDigits 0 is refused", 5, [](NValModel& m) { m.SetMaxDigits(0); }, 9, -1, 5, "5"},
        {"a lower MaxDigits clamps the value", 12345, [](NValModel& m) { m.SetMaxDigits(3); }, 3, -1, 999, "999"},
        {"FixDecimal above MaxDigits - 1 is brought down", 0, [](NValModel& m) { m.SetFixDecimal(20); }, 9, 8, 0, ""},
        {"FixDecimal below -1 is brought up", 0, [](NValModel& m) { m.SetFixDecimal(-5); }, 9, -1, 0, ""},
        {"FixDecimal cuts decimals, not rounds", 1.99L, [](NValModel& m) { m.SetFixDecimal(1); }, 9, 1, 1.9L, "1.9"},
        {"PrmtNegative off makes the value positive", -7, [](NValModel& m) { m.SetPrmtNegative(false); }, 9, -1, 7,
         "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        ShownModel m;
        // The value goes in first, so the setting written next meets a stored number it may have
        // to change: 12345 becomes 999 under MaxDigits 3. FixDecimal 1 cuts a stored 1.99 to 1.9,
        // where rounding would give 2.0.
        m.Model.SetValue(c.Value);
        c.Write(m.Model);
        EXPECT_EQ(m.Model.MaxDigits(), c.MaxDigits);
        EXPECT_EQ(m.Model.FixDecimal(), c.FixDecimal);
        EXPECT_EQ(m.Model.Value(), c.After);
        EXPECT_EQ(m.Model.Display(), c.Display);
        EXPECT_EQ(m.Beeps, 0);
        EXPECT_TRUE(m.Told.empty());
    }
}

// In design mode a conflicting setting is told through the message hook, and a conflicting value
// throws. The calls share one model and build on each other, so their order matters: the conflicts
// further down rely on the FixDecimal 1 and the value 1.2 left by the first part.
TEST(NValModel, DesignModeTellsAndThrowsConflicts)
{
    ShownModel m;
    m.Model.SetDesignMode(true);
    m.Model.SetMaxDigits(16);
    // Nine is one above the limit of MaxDigits - 1, because the refused 16 left MaxDigits at 9.
    m.Model.SetFixDecimal(9);
    m.Model.SetValue(1.25L);
    // Cuts the stored 1.25 to 1.2, which is what the third message announces.
    m.Model.SetFixDecimal(1);
    EXPECT_EQ(m.Told, (std::vector<std::string>{"MaxDigits は 1 から 15 までです。", "値が不正です",
                                                "Value の小数桁数を指定桁数に変更します"}));
    EXPECT_EQ(m.Beeps, 3);
    EXPECT_EQ(m.Model.Value(), 1.2L);

    const struct {
        const char* Label;
        long double Written;
        const char* Message;
    } conflicts[] = {
        {"too many decimals", 1.25L, "FixDecimal と矛盾します"},
        {"above the top", 1e9L, "MaxDigits, FixDecimal と矛盾します"},
    };
    for (const auto& c : conflicts) {
        SCOPED_TRACE(c.Label);
        // The message is checked as well as the type, so the exception is caught by hand.
        // ADD_FAILURE reports a write that did not throw and lets the loop go on to the next case.
        try {
            m.Model.SetValue(c.Written);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_EQ(m.Model.Value(), 1.2L);  // the write ended before storing
    }
    // The same write that gives 5 for -5 at run time has to throw in design mode.
    m.Model.SetPrmtNegative(false);
    EXPECT_THROW(m.Model.SetValue(-1), std::runtime_error);
}

TEST(NValModel, ReadingShowsNothingUntilLoaded)
{
    ShownModel m;
    m.Model.BeginReading();
    // Written after BeginReading, so a Show during reading would overwrite this marker and be
    // noticed.
    m.Shown = "untouched";
    m.Model.SetZeroDisplay(true);
    m.Model.SetValue(42);
    EXPECT_EQ(m.Shown, "untouched");
    m.Model.Loaded();
    EXPECT_EQ(m.Shown, "42");
    // Loaded leaves the value that was read as the saved one, with no key or further write needed.
    EXPECT_EQ(m.Model.SavedValue(), 42);
}

// Text outside the accepted forms gives 0 as a whole, not the part that could be read: "1234,567"
// is not taken as 1234, nor "1e5" as 1.
TEST(NValModel, TextToValueReadsTheFormsTheFieldShows)
{
    const struct {
        const char* Label;
        char LeadingChar;
        const char* Text;
        long double Value;
    } cases[] = {
        {"thousands separators", ' ', "1,234,567", 1234567},
        {"full-width", ' ', "\x82\x50\x81\x43\x82\x51\x82\x52\x82\x53", 1234},  // １，２３４
        {"yen sign", ' ', "\\500", 500},
        {"the leading character", '*', "*1,234", 1234},
        {"a dollar with another leading character", '*', "$1,234", 0},
        {"a misplaced comma", ' ', "1234,567", 0},
        {"too few commas", ' ', "1234,567.5", 0},
        {"an exponent", ' ', "1e5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // A bare model with no hooks set is enough here, so setting the leading character and
        // reading text must work without them.
        NValModel m;
        m.SetLeadingChar(c.LeadingChar);
        EXPECT_EQ(m.TextToValue(c.Text), c.Value);
    }
}
