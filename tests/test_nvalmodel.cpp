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
    ShownModel()
    {
        model.SetHooks({[this] { shown = model.Display(); }, [this] { ++beeps; },
                        [this](bool beep, const char* message) {
                            beeps += beep;
                            told.emplace_back(message);
                        }});
    }
    NValModel model;
    std::string shown;
    int beeps = 0;
    std::vector<std::string> told;
};

NValSettings With(void (*change)(NValSettings&))
{
    NValSettings s;
    s.zeroDisplay = true;  // the main window's field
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
        const bool selected = key[0] == '*' && key.size() > 1;
        if (selected) key.erase(0, 1);
        if (key == "-") m.model.MinusKey(selected);
        else if (key == ".") m.model.PointKey(selected);
        else if (key == "Bksp") m.model.BackspaceKey(selected);
        else if (key == "Del") m.model.DeleteKey(selected);
        else if (key == "Esc") m.model.EscapeKey();
        else m.model.DigitKey(key[0] - '0', selected);
        texts += (texts.empty() ? "" : "; ") + m.shown;
    }
    return texts;
}

}  // namespace

TEST(NValModel, KeysEditTheEntryLikeACalculatorDisplay)
{
    const NValSettings main = With([](NValSettings&) {});
    const struct {
        const char* label;
        NValSettings settings;
        long double start;
        const char* keys;
        const char* texts;
        int beeps;
        long double value;
        int digits, decimals;
        bool delAllClear = false;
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
        {"no minus without PrmtNegative", With([](NValSettings& s) { s.prmtNegative = false; }), 0, "- 5", "0; 5", 1, 5,
         1, 0},
        {"no point with FixDecimal 0", With([](NValSettings& s) { s.fixDecimal = 0; }), 0, "1 . 2", "1; 1; 12", 1, 12,
         2, 0},
        {"FixDecimal 2 limits both sides of the point", With([](NValSettings& s) { s.fixDecimal = 2; }), 0,
         "1 2 3 4 5 6 7 8 . 8 9 1",
         "1; 12; 123; 1,234; 12,345; 123,456; 1,234,567; 1,234,567; 1,234,567.; 1,234,567.8; 1,234,567.89; "
         "1,234,567.89",
         2, 1234567.89L, 9, 2},
        {"zeros typed after the point count", With([](NValSettings& s) { s.fixDecimal = 2; }), 0, ". 0 5",
         "0.; 0.0; 0.05", 0, 0.05L, 3, 2},
        {"no point once MaxDigits are typed", With([](NValSettings& s) { s.maxDigits = 3; }), 0, "1 2 3 .",
         "1; 12; 123; 123", 1, 123, 3, 0},
        {"the leading character stands before the minus", With([](NValSettings& s) { s.leadingChar = '*'; }), 0,
         "- . 5", "*-0; *-0.; *-0.5", 0, -0.5L, 2, 1},
        {"a lone minus without the zero display", With([](NValSettings& s) { s.zeroDisplay = false; }), 0, "- 5 Bksp",
         "-; -5; ", 0, 0, 0, 0},
        {"a digit over a selection starts a new amount", main, 1234, "*7", "7", 0, 7, 1, 0},
        {"a point over a selection keeps the sign", main, -5, "*. 5", "-0.; -0.5", 0, -0.5L, 2, 1},
        {"backspace over a selection clears", main, 1234, "*Bksp", "0", 0, 0, 0, 0},
        {"delete clears only a selection", main, 1234, "Del *Del", "1,234; 0", 0, 0, 0, 0},
        {"delete clears all with DelAllClear", main, 1234, "Del", "0", 0, 0, 0, 0, true},
        {"escape goes back to the saved value", main, 1234, "5 Esc", "12,345; 1,234", 0, 1234, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ShownModel m;
        ApplySettings(m.model, c.settings);
        m.model.SetDelAllClear(c.delAllClear);
        m.model.SetValue(c.start);
        m.model.Loaded();
        m.beeps = 0;
        EXPECT_EQ(Type(m, c.keys), c.texts);
        EXPECT_EQ(m.beeps, c.beeps);
        EXPECT_EQ(m.model.Value(), c.value);
        EXPECT_EQ(m.model.DigitCount(), c.digits);
        EXPECT_EQ(m.model.DecimalCount(), c.decimals);
    }
}

TEST(NValModel, ValueWrittenIsLimitedCountedAndShownRounded)
{
    const NValSettings defaults;
    const struct {
        const char* label;
        NValSettings settings;
        long double written;
        const char* display;
        long double value;
        int digits, decimals;
        bool negative;
    } cases[] = {
        {"zero is the empty display", defaults, 0, "", 0, 0, 0, false},
        {"a negative keeps its sign", defaults, -1234.5L, "-1,234.5", -1234.5L, 5, 1, true},
        {"above the top is clamped", defaults, 1e10L, "999,999,999", 999999999, 9, 0, false},
        {"decimals are cut to MaxDigits, the value is kept", defaults, 1234.56789012L, "1,234.56789", 1234.56789012L, 9,
         5, false},
        {"below the threshold shows zero and keeps the number", defaults, 0.0000000049L, "", 0.0000000049L, 0, 0,
         false},
        {"a tiny negative is a lone minus", With([](NValSettings& s) {
             s.fixDecimal = 2;
             s.zeroDisplay = false;
         }),
         -0.004L, "-", -0.004L, 0, 0, true},
        {"fixed decimals are rounded half away from zero", With([](NValSettings& s) { s.fixDecimal = 0; }), 2.5L, "3",
         2.5L, 1, 0, false},
        {"no negative without PrmtNegative", With([](NValSettings& s) { s.prmtNegative = false; }), -5, "5", 5, 1, 0,
         false},
        {"without commas", With([](NValSettings& s) { s.putAComma = false; }), 1234567, "1234567", 1234567, 7, 0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ShownModel m;
        ApplySettings(m.model, c.settings);
        m.model.SetValue(c.written);
        EXPECT_EQ(m.shown, c.display);
        EXPECT_EQ(m.model.Display(), c.display);
        EXPECT_EQ(m.model.Value(), c.value);
        EXPECT_EQ(m.model.DigitCount(), c.digits);
        EXPECT_EQ(m.model.DecimalCount(), c.decimals);
        EXPECT_EQ(m.model.Negative(), c.negative);
        EXPECT_EQ(m.model.ShowsNegative(), c.negative);
    }
}

TEST(NValModel, SettingWritesCorrectConflictsSilentlyAtRunTime)
{
    const struct {
        const char* label;
        long double value;
        void (*write)(NValModel&);
        int maxDigits, fixDecimal;
        long double after;
        const char* display;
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
        SCOPED_TRACE(c.label);
        ShownModel m;
        m.model.SetValue(c.value);
        c.write(m.model);
        EXPECT_EQ(m.model.MaxDigits(), c.maxDigits);
        EXPECT_EQ(m.model.FixDecimal(), c.fixDecimal);
        EXPECT_EQ(m.model.Value(), c.after);
        EXPECT_EQ(m.model.Display(), c.display);
        EXPECT_EQ(m.beeps, 0);
        EXPECT_TRUE(m.told.empty());
    }
}

TEST(NValModel, DesignModeTellsAndThrowsConflicts)
{
    ShownModel m;
    m.model.SetDesignMode(true);
    m.model.SetMaxDigits(16);
    m.model.SetFixDecimal(9);
    m.model.SetValue(1.25L);
    m.model.SetFixDecimal(1);
    EXPECT_EQ(m.told, (std::vector<std::string>{"MaxDigits は 1 から 15 までです。", "値が不正です",
                                                "Value の小数桁数を指定桁数に変更します"}));
    EXPECT_EQ(m.beeps, 3);
    EXPECT_EQ(m.model.Value(), 1.2L);

    const struct {
        const char* label;
        long double written;
        const char* message;
    } conflicts[] = {
        {"too many decimals", 1.25L, "FixDecimal と矛盾します"},
        {"above the top", 1e9L, "MaxDigits, FixDecimal と矛盾します"},
    };
    for (const auto& c : conflicts) {
        SCOPED_TRACE(c.label);
        try {
            m.model.SetValue(c.written);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(m.model.Value(), 1.2L);  // the write ended before storing
    }
    m.model.SetPrmtNegative(false);
    EXPECT_THROW(m.model.SetValue(-1), std::runtime_error);
}

TEST(NValModel, ReadingShowsNothingUntilLoaded)
{
    ShownModel m;
    m.model.BeginReading();
    m.shown = "untouched";
    m.model.SetZeroDisplay(true);
    m.model.SetValue(42);
    EXPECT_EQ(m.shown, "untouched");
    m.model.Loaded();
    EXPECT_EQ(m.shown, "42");
    EXPECT_EQ(m.model.SavedValue(), 42);
}

TEST(NValModel, TextToValueReadsTheFormsTheFieldShows)
{
    const struct {
        const char* label;
        char leadingChar;
        const char* text;
        long double value;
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
        SCOPED_TRACE(c.label);
        NValModel m;
        m.SetLeadingChar(c.leadingChar);
        EXPECT_EQ(m.TextToValue(c.text), c.value);
    }
}
