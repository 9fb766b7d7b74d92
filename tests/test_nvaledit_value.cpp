/*
 * Exercises a numeric edit field from both sides: numbers written with SetValue and read back as
 * text, digit counts, colour and Value, and text handed to TextToValue and read back as a number.
 * The larger tests are tables whose rows each get a new field from NewEdit, so no row inherits
 * settings or a value from the one before. Single-field tests use the fixture's edit and depend on
 * the order of their calls. The fixture's messages and beeps record what the field reports, which
 * tells design mode, where conflicts are announced, from run time, where they are corrected
 * silently.
 */
#include <QSignalSpy>
#include <exception>
#include <string>

#include "rtl/NumFormat.h"
#include "tests/nvaledit_fixture.h"

namespace {

std::string Shown(const TNValEdit& e) { return e.text().toStdString(); }

// Changes the colour through the widget's public palette, as code outside the field would, so the
// field has to notice the change by itself. palette() gives a const reference, hence the copy that
// is altered and set back.
void SetTextColour(QWidget& w, const QColor& colour)
{
    QPalette p = w.palette();
    p.setColor(QPalette::Text, colour);
    w.setPalette(p);
}

}  // namespace

TEST_F(NValEditTest, StartsEmptyRightAlignedWithItsDefaults)
{
    EXPECT_EQ(edit->MaxDigits(), 9);
    EXPECT_TRUE(edit->PrmtNegative());
    EXPECT_EQ(edit->FixDecimal(), -1);
    EXPECT_FALSE(edit->DelAllClear());
    EXPECT_EQ(edit->LeadingChar(), ' ');
    EXPECT_FALSE(edit->ZeroDisplay());
    EXPECT_TRUE(edit->PutAComma());
    EXPECT_FALSE(edit->EnterNext());
    EXPECT_FALSE(edit->ArrowNext());
    // With no minus colour set, MinusColor reports the ordinary text colour.
    EXPECT_EQ(edit->MinusColor(), ShownTextColour(*edit));
    EXPECT_EQ(edit->Value(), 0);
    EXPECT_EQ(Shown(*edit), "");
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);

    edit->SetLeadingChar('\t');  // below the space: no leading character
    EXPECT_EQ(edit->LeadingChar(), ' ');
}

TEST_F(NValEditTest, ValueWrittenIsNormalisedAndShown)
{
    NValSettings fix0, fix2, max15, max15fix14, max3, max1, noComma, positive, zero, star, zeroStar, starFix2;
    fix0.FixDecimal = 0;
    fix2.FixDecimal = 2;
    max15.MaxDigits = 15;
    max15fix14.MaxDigits = 15;
    max15fix14.FixDecimal = 14;
    max3.MaxDigits = 3;
    max1.MaxDigits = 1;
    noComma.PutAComma = false;
    positive.PrmtNegative = false;
    zero.ZeroDisplay = true;
    star.LeadingChar = '*';
    // Copied after ZeroDisplay is set above; moved earlier, zeroStar would lose it and the "*0"
    // row would fail.
    zeroStar = zero;
    zeroStar.LeadingChar = '*';
    starFix2 = fix2;
    starFix2.LeadingChar = '*';
    // Marks rows whose digit counts are not compared. A real count cannot be negative, so -1
    // cannot hide an expectation.
    constexpr int Any = -1;
    // Text and Value are separate expectations because rounding touches the text alone while
    // clamping changes both. With FixDecimal 2, 1.234 shows 1.23 but stays 1.234, whereas
    // 100000000 becomes 9999999.99 in both, since nine digits less two decimals leave seven before
    // the point. Digits includes the decimals and a leading zero: 0.25 counts 3 and 2. A zero
    // shown only through ZeroDisplay counts 0. The sign follows the value even when no digit
    // survives, so -0.004 shows a bare "-".
    const struct {
        NValSettings Settings;
        long double Written;
        const char* Text;
        long double Value;
        int Digits, Decimals;
    } cases[] = {
        {{}, 0, "", 0, 0, 0},
        {{}, 1234567, "1,234,567", 1234567, 7, 0},
        {{}, -1234.5L, "-1,234.5", -1234.5L, 5, 1},
        {{}, 0.25L, "0.25", 0.25L, 3, 2},
        {{}, 1e10L, "999,999,999", 999999999, 9, 0},
        {{}, 1234.56789012L, "1,234.56789", 1234.56789012L, 9, 5},  // cut after MaxDigits + 1 characters
        {{}, 123456789.5L, "123,456,790", 123456789.5L, 9, 0},      // no room for a decimal
        {{}, 999999999.4L, "999,999,999", 999999999, 9, 0},         // just over the top: clamped
        {{}, 999999998.6L, "999,999,999", 999999998.6L, 9, 0},      // just under it: rounded
        {{}, 0.0000000049L, "", 0.0000000049L, 0, 0},               // just under the threshold
        {{}, 0.000000005L, "0", 0.000000005L, 1, 0},                // at it: ten digits cut to "0"
        {{}, 0.00000001L, "0.00000001", 0.00000001L, 9, 8},
        {noComma, 1234567, "1234567", 1234567, 7, 0},
        {positive, -5, "5", 5, 1, 0},
        {zero, 0, "0", 0, 0, 0},
        {zero, -0.000000001L, "-0", -0.000000001L, 0, 0},
        {zeroStar, 0, "*0", 0, Any, Any},
        {star, 0, "", 0, Any, Any},
        {star, -5, "*-5", -5, Any, Any},
        {star, 1234, "*1,234", 1234, Any, Any},
        {fix2, 1.5L, "1.50", 1.5L, 3, 2},
        {fix2, 1.234L, "1.23", 1.234L, 3, 2},
        {fix2, 100000000, "9,999,999.99", 9999999.99L, 9, 2},
        {fix2, 9999999.991L, "9,999,999.99", 9999999.99L, 9, 2},
        {fix2, 0.0049L, "", 0.0049L, 0, 0},
        {fix2, 0.005L, "0.01", 0.005L, 3, 2},
        {fix2, -0.004L, "-", -0.004L, 0, 0},
        {starFix2, -0.004L, "*-", -0.004L, Any, Any},
        {fix0, 2.5L, "3", 2.5L, 1, 0},
        {fix0, -2.5L, "-3", -2.5L, 1, 0},
        {fix0, 1234.5L, "1,235", 1234.5L, 4, 0},
        {fix0, 0.4L, "", 0.4L, 0, 0},
        {fix0, 0.5L, "1", 0.5L, 1, 0},
        {max15, 1e20L, "999,999,999,999,999", 999999999999999.0L, 15, 0},
        {max15fix14, 1.23456789012345678L, "1.23456789012346", 1.23456789012345678L, 15, 14},
        {max15fix14, 10, "9.99999999999999", 10 - 1e-14L, 15, 14},
        {max3, 1.2345L, "1.23", 1.2345L, 3, 2},
        {max3, 12.345L, "12.3", 12.345L, 3, 1},
        {max3, 123.45L, "123", 123.45L, 3, 0},
        {max1, 7.6L, "8", 7.6L, 1, 0},
    };
    for (const auto& c : cases) {
        TNValEdit& e = NewEdit(c.Settings);
        e.SetValue(c.Written);
        SCOPED_TRACE(::testing::Message() << "written " << static_cast<double>(c.Written) << " shown " << c.Text);
        EXPECT_EQ(Shown(e), c.Text);
        // An exact comparison, so expected fractions need the L suffix: where long double is wider
        // than double, a plain 0.1 is a different number from 0.1L.
        EXPECT_EQ(e.Value(), c.Value);
        if (c.Digits != Any) {
            EXPECT_EQ(TNValEditProbe::DigitCount(e), c.Digits);
        }
        if (c.Decimals != Any) {
            EXPECT_EQ(TNValEditProbe::DecimalCount(e), c.Decimals);
        }
    }
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(messages.empty());
}

// A decimal half such as 1.005 has no exact binary form and may be stored slightly low or high,
// yet it must still round up in size, and its negative down.
TEST_F(NValEditTest, HalvesRoundAwayFromZeroAtEveryFixDecimal)
{
    // Eight is the most decimals that nine digits allow, with one digit left before the point.
    for (int n = 0; n <= 8; ++n) {
        NValSettings s;
        s.FixDecimal = n;
        TNValEdit& e = NewEdit(s);
        // For n = 2 this gives "1.005", one decimal more than is shown, and the next line gives
        // "1.01".
        const std::string half = "1." + std::string(static_cast<std::size_t>(n), '0') + "5";
        // Zero needs its own branch: n - 1 would be -1, which the cast turns into an enormous
        // length.
        const std::string up = n == 0 ? "2" : "1." + std::string(static_cast<std::size_t>(n - 1), '0') + "1";
        e.SetValue(rtl::StrToFloat(half));
        EXPECT_EQ(Shown(e), up) << half;
        e.SetValue(-rtl::StrToFloat(half));
        EXPECT_EQ(Shown(e), "-" + up) << half;
        // Only the display was rounded; the value keeps the extra decimal.
        EXPECT_EQ(e.Value(), -rtl::StrToFloat(half));
    }
}

TEST_F(NValEditTest, TextIsWrittenOnlyWhenItChangesCaretAtTheEnd)
{
    // Counts real text changes, so a repeated write that leaves the text alone adds nothing.
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    edit->SetValue(1234);
    edit->SetValue(1234);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(edit->isModified());

    // Cleared so that a later true can only come from a new write. QLineEdit's own setText resets
    // this flag, so the field has to raise it when it changes the text.
    edit->setModified(false);
    edit->selectAll();
    edit->SetValue(1234);  // same text: not written, but the selection goes
    EXPECT_FALSE(edit->isModified());
    EXPECT_FALSE(edit->hasSelectedText());
    // Five is the end of "1,234", comma included.
    EXPECT_EQ(edit->cursorPosition(), 5);

    edit->SetValue(-1234);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(edit->isModified());

    // Reformatting "-1,234" as "-1,234.00" is the third change and "5.00" the fourth. Writing
    // 5.001 then changes the value without changing the text.
    edit->SetFixDecimal(2);
    edit->SetValue(5);
    edit->SetValue(5.001L);  // shows the same 5.00
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(edit->Value(), 5.001L);
}

TEST_F(NValEditTest, NegativesShowInMinusColourAndOutsideColoursAreTracked)
{
    const QColor normal = ShownTextColour(*edit);
    edit->SetMinusColor(Qt::red);
    edit->SetValue(-5);
    EXPECT_EQ(ShownTextColour(*edit), QColor(Qt::red));
    edit->SetValue(5);
    EXPECT_EQ(ShownTextColour(*edit), normal);

    SetTextColour(*edit, Qt::blue);  // while positive: the new colour for positives
    edit->SetValue(-1);
    EXPECT_EQ(ShownTextColour(*edit), QColor(Qt::red));
    SetTextColour(*edit, Qt::darkGreen);  // while negative: taken for positives, red stays
    EXPECT_EQ(ShownTextColour(*edit), QColor(Qt::red));
    // Turning positive again brings out the green that was set while red was on display, so the
    // earlier blue must have been replaced in the meantime.
    edit->SetValue(1);
    EXPECT_EQ(ShownTextColour(*edit), QColor(Qt::darkGreen));
    EXPECT_EQ(edit->MinusColor(), QColor(Qt::red));

    TNValEdit& plain = NewEdit();
    SetTextColour(plain, Qt::blue);  // no colour of their own for negatives: both follow
    plain.SetValue(-3);
    EXPECT_EQ(ShownTextColour(plain), QColor(Qt::blue));
    EXPECT_EQ(plain.MinusColor(), QColor(Qt::blue));
}

TEST_F(NValEditTest, ConflictsAreReportedInDesignModeAndCorrectedAtRunTime)
{
    NValSettings fix2;
    fix2.FixDecimal = 2;
    // The readers let each row name the property its conflict affects. Those for int properties
    // return long double so that one result type serves the whole table.
    const auto value = [](const TNValEdit& e) { return e.Value(); };
    const auto maxDigits = [](const TNValEdit& e) -> long double { return e.MaxDigits(); };
    const auto fixDecimal = [](const TNValEdit& e) -> long double { return e.FixDecimal(); };
    // A null DesignThrows or DesignShows means that no exception or message is expected. Conflicts
    // met by SetValue throw and leave the old value, while those met by a property setter show a
    // message. The two modes may end differently: with 12345 in the field, SetMaxDigits(3) zeroes
    // the value in design mode but clamps it to 999 at run time. SetMaxDigits(16) is refused in
    // both and leaves 9.
    const struct {
        NValSettings Settings;
        long double Start;
        std::function<void(TNValEdit&)> Write;
        std::function<long double(const TNValEdit&)> Read;
        const char* DesignThrows;
        const char* DesignShows;
        int DesignBeeps;
        long double DesignResult, RunResult;
    } cases[] = {
        {{},
         3,
         [](TNValEdit& e) {
             // Accepted quietly because the starting 3 is positive; the conflict arises only with
             // the -5 that follows, which run time turns into 5.
             e.SetPrmtNegative(false);
             e.SetValue(-5);
         },
         value,
         "PrmtNegative と矛盾します",
         nullptr,
         0,
         3,
         5},
        {{},
         3,
         [](TNValEdit& e) { e.SetValue(1e10L); },
         value,
         "MaxDigits, FixDecimal と矛盾します",
         nullptr,
         0,
         3,
         999999999},
        {{},
         3,
         [](TNValEdit& e) { e.SetValue(1234.56789012L); },
         value,
         "MaxDigits と矛盾します",
         nullptr,
         0,
         3,
         1234.56789012L},
        {fix2, 3, [](TNValEdit& e) { e.SetValue(1.234L); }, value, "FixDecimal と矛盾します", nullptr, 0, 3, 1.234L},
        {{},
         3,
         [](TNValEdit& e) { e.SetMaxDigits(16); },
         maxDigits,
         nullptr,
         "MaxDigits は 1 から 15 までです。",
         1,
         9,
         9},
        {{},
         3,
         [](TNValEdit& e) { e.SetMaxDigits(0); },
         maxDigits,
         nullptr,
         "MaxDigits は 1 から 15 までです。",
         1,
         9,
         9},
        {fix2, 3, [](TNValEdit& e) { e.SetMaxDigits(2); }, maxDigits, nullptr, "小数桁指定と矛盾しています", 1, 9, 9},
        {{},
         12345,
         [](TNValEdit& e) { e.SetMaxDigits(3); },
         value,
         nullptr,
         "最大桁数を超えるため Value をゼロにします",
         1,
         0,
         999},
        {{}, 3, [](TNValEdit& e) { e.SetFixDecimal(9); }, fixDecimal, nullptr, "値が不正です", 1, -1, 8},
        {{}, 3, [](TNValEdit& e) { e.SetFixDecimal(-5); }, fixDecimal, nullptr, "値が不正です", 1, -1, -1},
        {{},
         1.99L,
         [](TNValEdit& e) { e.SetFixDecimal(1); },
         value,
         nullptr,
         "Value の小数桁数を指定桁数に変更します",
         1,
         1.9L,
         1.9L},
        {{}, -7, [](TNValEdit& e) { e.SetPrmtNegative(false); }, value, nullptr, "Value を正の数に変換します", 0, 7, 7},
        {{}, -7, [](TNValEdit& e) { e.SetPrmtNegative(true); }, value, nullptr, nullptr, 0, -7, -7},
        {{}, 12345, [](TNValEdit& e) { e.SetMaxDigits(5); }, value, nullptr, nullptr, 0, 12345, 12345},
    };
    for (const auto& c : cases) {
        for (const bool design : {true, false}) {
            TNValEdit& e = NewEdit(c.Settings);
            // Written before the mode is chosen, so that design mode's checks apply to the row's
            // own write and not to its starting value.
            e.SetValue(c.Start);
            e.SetDesignMode(design);
            std::string thrown;
            try {
                c.Write(e);
            } catch (const std::exception& x) {
                thrown = x.what();
            }
            SCOPED_TRACE(::testing::Message() << (design ? "design: " : "run time: ")
                                              << (c.DesignThrows  ? c.DesignThrows
                                                  : c.DesignShows ? c.DesignShows
                                                                  : "-"));
            if (design) {
                // The empty string stands in for null, which must not be compared with a
                // std::string.
                EXPECT_EQ(thrown, c.DesignThrows ? c.DesignThrows : "");
                // Compares the whole list, so an extra message fails as well as a missing one.
                // This needs messages and beeps to start afresh for each field, as nothing in the
                // loop body clears them directly.
                EXPECT_EQ(messages, c.DesignShows ? std::vector<QString>{QString::fromUtf8(c.DesignShows)}
                                                  : std::vector<QString>{});
                EXPECT_EQ(beeps, c.DesignBeeps);
                // Read after the exception too: a refused SetValue must leave the starting 3 in
                // place.
                EXPECT_EQ(c.Read(e), c.DesignResult);
            } else {
                EXPECT_EQ(thrown, "");
                EXPECT_TRUE(messages.empty());
                EXPECT_EQ(beeps, 0);
                EXPECT_EQ(c.Read(e), c.RunResult);
            }
        }
    }
}

// Setting FixDecimal cuts the value itself towards zero, unlike SetValue, which rounds only what
// is shown.
TEST_F(NValEditTest, FixDecimalCutsDecimalsAndShowsThem)
{
    edit->SetValue(1.99L);
    edit->SetFixDecimal(1);
    EXPECT_EQ(Shown(*edit), "1.9");
    // The value is now 1.9, so widening to three decimals pads with zeros and does not bring back
    // 1.99.
    edit->SetFixDecimal(3);
    EXPECT_EQ(Shown(*edit), "1.900");
    edit->SetValue(-2.567L);
    edit->SetFixDecimal(0);
    // Cut, not rounded: -2.567 becomes -2, although writing -2.5 with no decimals shows -3.
    EXPECT_EQ(Shown(*edit), "-2");
    EXPECT_EQ(edit->Value(), -2);
}

TEST_F(NValEditTest, ReadingModeShowsNothingUntilLoaded)
{
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    // From here until Loaded the setters store their values without touching the text, so a
    // half-configured field is never displayed.
    edit->BeginReading();
    edit->SetMaxDigits(5);
    edit->SetFixDecimal(2);
    edit->SetZeroDisplay(true);
    edit->SetMinusColor(Qt::red);
    edit->SetValue(-12.345L);
    EXPECT_EQ(Shown(*edit), "");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(edit->Value(), -12.345L);

    edit->Loaded();
    EXPECT_EQ(Shown(*edit), "-12.35");
    EXPECT_EQ(ShownTextColour(*edit), QColor(Qt::red));
    // One write covers all the settings made while reading.
    EXPECT_EQ(changes.count(), 1);
    // The saved value is the full -12.345, not the rounded -12.35 on display.
    EXPECT_EQ(TNValEditProbe::SavedValue(*edit), -12.345L);

    TNValEdit& designed = NewEdit();  // design mode's checks still run while reading
    designed.SetDesignMode(true);
    designed.BeginReading();
    EXPECT_THROW(designed.SetValue(1e10L), std::exception);
}

TEST_F(NValEditTest, TextToValueReadsTheFieldsOwnFormsOnly)
{
    // Zero is the result for refused text as well as for empty text. Commas must be complete and
    // in the right places, and may not follow the point. One currency sign is accepted while
    // LeadingChar is a space; once it is '*', only a single '*' may lead. Thirteen digits pass
    // although MaxDigits is 9, so the conversion applies no such limit. Some literals are split in
    // two because a hex escape swallows every hex digit after it: "\x8F500" would be read as one
    // escape.
    const struct {
        char Leading;
        const char* Text;
        long double Value;
    } cases[] = {
        {' ', "1,234,567", 1234567},
        {' ', "1,234,567,890,123", 1234567890123.0L},
        {' ', "1,234.5", 1234.5L},
        {' ', "12,345,678.25", 12345678.25L},
        {' ', "-123,456", -123456},
        {' ', "+1,234", 1234},
        {' ', "0.5", 0.5L},
        {' ', ".5", 0.5L},
        {' ', "12.", 12},
        {' ', "\x82\x50\x82\x51\x81\x43\x82\x52\x82\x53\x82\x54", 12345},  // １２，３４５
        {' ', "\x81\x7C\x82\x53\x81\x44\x82\x54", -4.5L},                  // －４．５
        {' ', "$1,234", 1234},
        {' ', "\\500", 500},  // 0x5C, the yen sign
        {' ',
         "\x81\x8F"
         "500",
         500},  // ￥500
        {' ', "$$5", 0},
        {'*', "*1,234", 1234},
        {'*', "$1,234", 0},
        {'*', "**5", 0},
        {'$', "$5", 5},
        {' ', "1,23", 0},
        {' ', "1234,567", 0},  // in place, but two commas are due
        {' ', "-,123", 0},     // in place, but no comma is due
        {' ', "1,234,5678", 0},
        {' ', "1,,234", 0},
        {' ', ",123", 0},
        {' ', "12.3,4", 0},
        {' ', "1.2.3", 0},
        {' ', "1e5", 0},
        {' ', " 12", 0},
        {' ', "12 ", 0},
        {' ', "1234\r\n", 0},
        {' ', "abc", 0},
        {' ', "12\x88\x9F", 0},  // 亜
        {' ',
         "\xB1"
         "1",
         0},  // half-width katakana
        {' ', "-", 0},
        {' ', "+-1", 0},
        {' ', "", 0},
    };
    for (const auto& c : cases) {
        TNValEdit& e = NewEdit();
        e.SetLeadingChar(c.Leading);
        // The text is passed as an argument and never put into the field, so this tests the
        // conversion apart from typing and display.
        EXPECT_EQ(e.TextToValue(c.Text), c.Value) << '"' << c.Text << "\" with " << c.Leading;
    }
}
