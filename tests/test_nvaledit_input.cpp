/*
 * Drives the number field through the events a user causes, such as keys, clipboard shortcuts,
 * mouse clicks, focus changes and the context menu, and checks the text shown, the value, the
 * beeps and the caret. Small helpers turn a line of key names into key events and collect the text
 * after each, so long entries fit into tables. The first tests use bare fields made with chosen
 * settings. The focus tests put one field between two plain edits in an active window, since focus
 * moves need neighbours and an active window.
 */
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "tests/nvaledit_fixture.h"

namespace {

// The entry field of the main window: zero shown as 0, all else by default.
NValSettings Main()
{
    NValSettings s;
    s.ZeroDisplay = true;
    return s;
}

// The change works on a copy, so each variant differs from the main window's settings in that one
// point. Lambdas without captures convert to the function pointer.
NValSettings MainWith(void (*change)(NValSettings&))
{
    NValSettings s = Main();
    change(s);
    return s;
}

std::string Shown(const TNValEdit& e) { return e.text().toStdString(); }

// Presses one key, named as in the tables: a single character types itself;
// "Bksp", "Del", "Esc", "Enter", "Home", "Left", "Right", "End", "Space"; a
// prefix "^" adds Ctrl and "S-" Shift; any other text is typed as it stands
// (a full-width character).
void Press(QWidget* w, const std::string& key)
{
    // The letters listed are for shortcuts such as ^V, which need a key code. A small letter is
    // not in the map and is typed as a character.
    static const std::map<std::string, Qt::Key> Named = {
        {"Bksp", Qt::Key_Backspace},
        {"Del", Qt::Key_Delete},
        {"Esc", Qt::Key_Escape},
        {"Enter", Qt::Key_Return},
        {"Home", Qt::Key_Home},
        {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},
        {"End", Qt::Key_End},
        {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},
        {"Ins", Qt::Key_Insert},
        {"Space", Qt::Key_Space},
        {"C", Qt::Key_C},
        {"V", Qt::Key_V},
        {"X", Qt::Key_X},
        {"Y", Qt::Key_Y},
        {"Z", Qt::Key_Z},
    };
    Qt::KeyboardModifiers modifiers;
    std::string name = key;
    // The length check lets a lone ^ through as a character of its own.
    if (name.size() > 1 && name[0] == '^') {
        modifiers |= Qt::ControlModifier;
        name.erase(0, 1);
    } else if (name.rfind("S-", 0) == 0) {
        modifiers |= Qt::ShiftModifier;
        name.erase(0, 2);
    }
    // The map is searched after the prefix is removed, so S-Home finds Home with Shift set. A name
    // of several bytes that is not in the map, such as a full-width digit, is sent as text with an
    // unknown key code.
    if (const auto it = Named.find(name); it != Named.end()) QTest::keyClick(w, it->second, modifiers);
    else if (name.size() == 1) QTest::keyClick(w, name[0], modifiers);
    else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUtf8(name.c_str()), modifiers);
}

// Presses the keys separated by blanks; returns the texts shown after each, joined by "; ".
std::string PressAll(QLineEdit* w, const std::string& keys)
{
    // Reading splits at blanks, which is why the blank key itself has to be written as Space.
    std::istringstream in(keys);
    std::string key, texts;
    for (bool first = true; in >> key; first = false) {
        Press(w, key);
        // A flag marks the first key because the collected text may be empty after it: an empty
        // field followed by 5 must give "; 5".
        if (!first) texts += "; ";
        texts += w->text().toStdString();
    }
    return texts;
}

std::string ClipboardNow() { return QGuiApplication::clipboard()->text().toStdString(); }

void PutPictureOnClipboard()
{
    auto* picture = new QMimeData;
    // The content does not matter, only that the clipboard offers an image and no text.
    picture->setData("image/png", QByteArray("\x89PNG"));
    // The clipboard takes over the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(picture);
}

}  // namespace

TEST_F(NValEditTest, KeysEditTheNumberLikeACalculatorDisplay)
{
    const NValSettings noNegative = MainWith([](NValSettings& s) { s.PrmtNegative = false; });
    const NValSettings fix0 = MainWith([](NValSettings& s) { s.FixDecimal = 0; });
    // Two fixed decimals reserve two of the nine digits. An eighth whole digit is refused after
    // 1,234,567, and so is a third decimal, which makes two beeps in the case below.
    const NValSettings fix2 = MainWith([](NValSettings& s) { s.FixDecimal = 2; });
    // With a single digit allowed there is no room for a decimal, so the point is refused like a
    // second digit.
    const NValSettings max1 = MainWith([](NValSettings& s) { s.MaxDigits = 1; });
    const NValSettings max3 = MainWith([](NValSettings& s) { s.MaxDigits = 3; });
    const NValSettings max15 = MainWith([](NValSettings& s) { s.MaxDigits = 15; });
    const NValSettings noComma = MainWith([](NValSettings& s) { s.PutAComma = false; });
    const NValSettings star = MainWith([](NValSettings& s) { s.LeadingChar = '*'; });
    // Built from the default settings, where zero shows as an empty box, so the last Backspace
    // removes the star as well.
    NValSettings starNoZero;
    starNoZero.LeadingChar = '*';
    // Some rules run through several rows. Backspace on a trailing point takes the digit before it
    // too, so 53. becomes 5, and the sign goes with the last digit. After Home the next digit
    // starts a new number unless Right or End comes between. Digits are added at the end wherever
    // the caret was moved.
    const struct {
        NValSettings Settings;
        long double Start;
        // With the whole text selected, the first key replaces the number, so a minus on 1,234
        // gives -0 and not -1,234.
        bool Selected;
        const char* Keys;
        const char* Texts;
        // A beep marks a digit, point or minus that the settings refuse. Characters the field does
        // not use, such as + or a, and keys under ReadOnly are ignored silently.
        int Beeps;
        long double Value;
        // Rows that leave out the last two members get false. Without this setting Del on an
        // unselected number does nothing; with it the number is cleared.
        bool DelAllClear = false;
        bool ReadOnly = false;
    } cases[] = {
        {Main(), 0, false, "1 2 3 4", "1; 12; 123; 1,234", 0, 1234},
        {Main(), 0, false, "1 2 3 4 5 6 7 8 9 0",
         "1; 12; 123; 1,234; 12,345; 123,456; 1,234,567; 12,345,678; 123,456,789; 123,456,789", 1, 123456789},
        {Main(), 0, false, "0 0 7", "0; 0; 7", 0, 7},
        {Main(), 0, false, ". 5", "0.; 0.5", 0, 0.5L},
        {Main(), 0, false, "5 . 2 5 Bksp Bksp Bksp", "5; 5.; 5.2; 5.25; 5.2; 5.; 0", 0, 0},
        {Main(), 0, false, "5 3 . Bksp", "5; 53; 53.; 5", 0, 5},
        {Main(), 0, false, "5 . .", "5; 5.; 5.", 1, 5},
        {Main(), 0, false, "- 5 - -", "-0; -5; 5; -5", 0, -5},
        {Main(), 0, false, "- 5 3 Bksp -", "-0; -5; -53; -5; 5", 0, 5},
        {Main(), 0, false, "- 5 Bksp", "-0; -5; 0", 0, 0},
        {Main(), 0, false, "- . 5 Bksp Bksp Bksp", "-0; -0.; -0.5; -0.; 0; 0", 0, 0},
        {Main(), 0, false, "1 2 . 5 - Bksp Bksp Bksp", "1; 12; 12.; 12.5; -12.5; -12.; -1; 0", 0, 0},
        {noNegative, 0, false, "- 5 -", "0; 5; 5", 2, 5},
        {fix0, 0, false, "1 2 . 3", "1; 12; 12; 123", 1, 123},
        {fix2, 0, false, "1 2 3 4 5 6 7 8 . 8 9 1",
         "1; 12; 123; 1,234; 12,345; 123,456; 1,234,567; 1,234,567; 1,234,567.; 1,234,567.8; 1,234,567.89; "
         "1,234,567.89",
         2, 1234567.89L},
        {fix2, 0, false, ". 0 5 7", "0.; 0.0; 0.05; 0.05", 1, 0.05L},
        {max1, 0, false, "5 6 . Bksp 7", "5; 5; 5; 0; 7", 2, 7},
        {max3, 0, false, "1 2 3 .", "1; 12; 123; 123", 1, 123},
        {max15, 0, false, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6",
         "1; 12; 123; 1,234; 12,345; 123,456; 1,234,567; 12,345,678; 123,456,789; 1,234,567,890; 12,345,678,901; "
         "123,456,789,012; 1,234,567,890,123; 12,345,678,901,234; 123,456,789,012,345; 123,456,789,012,345",
         1, 123456789012345.0L},
        {max15, 0, false, "9 . 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9",
         "9; 9.; 9.9; 9.99; 9.999; 9.9999; 9.99999; 9.999999; 9.9999999; 9.99999999; 9.999999999; 9.9999999999; "
         "9.99999999999; 9.999999999999; 9.9999999999999; 9.99999999999999; 9.99999999999999",
         1, 9.99999999999999L},
        {noComma, 0, false, "1 2 3 4 5 . 6", "1; 12; 123; 1234; 12345; 12345.; 12345.6", 0, 12345.6L},
        {star, 0, false, "- . 5 Bksp Bksp", "*-0; *-0.; *-0.5; *-0.; *0", 0, 0},
        {star, 1234, false, "Bksp", "*123", 0, 123},
        {starNoZero, 0, false, "- 5 Bksp", "*-; *-5; ", 0, 0},
        {Main(), 1234, true, "7", "7", 0, 7},
        {Main(), 1234, true, "-", "-0", 0, 0},
        {Main(), -5, true, ".", "-0.", 0, 0},
        {Main(), -5, true, ". 5", "-0.; -0.5", 0, -0.5L},
        {Main(), 1234, true, "Bksp", "0", 0, 0},
        {Main(), 1234, true, "Del", "0", 0, 0},
        {Main(), 1234, false, "Del", "1,234", 0, 1234},
        {Main(), 1234, false, "Del", "0", 0, 0, true},
        {Main(), 1234, false, "5 Esc", "12,345; 1,234", 0, 1234},
        {Main(), 1234, false, "Home 5", "1,234; 5", 0, 5},
        {Main(), 1234, false, "S-Home 5", "1,234; 5", 0, 5},
        {Main(), 12, false, "Left 3", "12; 123", 0, 123},
        {Main(), 12, false, "Home Right 3", "12; 12; 123", 0, 123},
        {Main(), 12, false, "Home End 3", "12; 12; 123", 0, 123},
        {Main(), 12, false, "^Bksp", "1", 0, 1},
        {Main(), 12, false, "Enter 3", "12; 123", 0, 123},
        {Main(), 12, false, "+ , Space a \xEF\xBC\x91", "12; 12; 12; 12; 12", 0, 12},  // the last one is １
        {Main(), 1234, false, "5 - . Bksp Del Esc ^V ^X ^Z",
         "1,234; 1,234; 1,234; 1,234; 1,234; 1,234; 1,234; 1,234; 1,234", 0, 1234, false, true},
    };
    for (const auto& c : cases) {
        // Each case gets a field of its own, so no typing state carries over from the one before.
        TNValEdit& e = NewEdit(c.Settings);
        e.SetDelAllClear(c.DelAllClear);
        e.setReadOnly(c.ReadOnly);
        e.SetValue(c.Start);
        e.Loaded();
        // The selection comes last, because writing the value afterwards would change the text
        // under it.
        if (c.Selected) e.selectAll();
        // The counter is shared by the fields of a test, so it starts again for each case.
        beeps = 0;
        SCOPED_TRACE(c.Keys);
        // This line presses the keys, so the beeps and the value can be checked only after it.
        EXPECT_EQ(PressAll(&e, c.Keys), c.Texts);
        EXPECT_EQ(beeps, c.Beeps);
        EXPECT_EQ(e.Value(), c.Value);
    }
}

TEST_F(NValEditTest, DigitCountsFollowTheEntry)
{
    TNValEdit& e = NewEdit(Main());
    e.SetValue(0);
    PressAll(&e, "1 2 3 4");
    EXPECT_EQ(TNValEditProbe::DigitCount(e), 4);
    PressAll(&e, "Home . 5");
    // Home makes the point start a new number, 0.5. Its leading zero counts as a digit, which
    // gives two digits, one of them a decimal.
    EXPECT_EQ(TNValEditProbe::DigitCount(e), 2);
    EXPECT_EQ(TNValEditProbe::DecimalCount(e), 1);
}

// MaxDigits written while a number is being typed holds for the keys that
// follow, also when the entry holds zeros after the point; a point typed with
// no decimal yet shows while the new limit leaves room for a decimal.
TEST_F(NValEditTest, MaxDigitsWrittenDuringAnEntryHoldsForTheNextKeys)
{
    // In the first row 0.0 counts two digits and shrinks to 0 under a limit of 1; 5 then fits and
    // 6 does not. In the second, 1.50 is cut to 1.5, so 7 is refused until Backspace makes room
    // for 2. In the last, the point typed under a limit of 1 shows once the limit is 3, and -0.56
    // fills it, so 7 is refused.
    const struct {
        int MaxDigits;
        const char* Typed;
        int NewMaxDigits;
        const char* Shown;  // once MaxDigits is written
        const char* Then;
        const char* Texts;
    } cases[] = {
        {9, ". 0", 1, "0", "5 6", "5; 5"},
        {9, "1 . 5 0", 2, "1.5", "7 Bksp 2 3", "1.5; 1.; 1.2; 1.2"},
        {9, "1 2 .", 2, "12", "3 .", "12; 12"},
        {1, ". -", 3, "-0.", "5 6 7", "-0.5; -0.56; -0.56"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        NValSettings s = Main();
        s.MaxDigits = c.MaxDigits;
        TNValEdit& e = NewEdit(s);
        e.SetValue(0);
        PressAll(&e, c.Typed);
        // The limit is written in the middle of the entry, without setting the value again, so the
        // field has to adjust the digits already typed.
        e.SetMaxDigits(c.NewMaxDigits);
        EXPECT_EQ(Shown(e), c.Shown);
        EXPECT_EQ(PressAll(&e, c.Then), c.Texts);
        EXPECT_LE(TNValEditProbe::DigitCount(e), c.NewMaxDigits);
    }
}

// A number below the smallest one shown is kept, and shows as zero also
// when the minus key or a display setting shows it again.
TEST_F(NValEditTest, NumberKeptBelowTheSmallestShownStaysTheZeroDisplay)
{
    // A blank as leading character shows nothing in front of the number, while the star is shown
    // before the sign or the zero.
    for (const char leading : {' ', '*'}) {
        SCOPED_TRACE(leading);
        NValSettings s;
        s.LeadingChar = leading;
        TNValEdit& e = NewEdit(s);
        // This number has nine decimals and with the leading zero needs ten digits, one more than
        // the default limit of nine, so the display has to treat it as zero.
        e.SetValue(0.000000001L);
        EXPECT_EQ(Shown(e), "");
        const std::string minus = leading == '*' ? "*-" : "-";
        // The first minus shows the sign alone and the second empties the box again, hence the
        // nothing after the last separator.
        EXPECT_EQ(PressAll(&e, "- -"), minus + "; ");
        // The two sign changes cancel out and the small number is still there. Reading the value
        // back from the empty text would have made it 0.
        EXPECT_EQ(e.Value(), 0.000000001L);
        e.SetZeroDisplay(true);
        EXPECT_EQ(Shown(e), leading == '*' ? "*0" : "0");
        e.SetZeroDisplay(false);
        EXPECT_EQ(Shown(e), "");
    }
}

TEST_F(NValEditTest, OnKeyPressSeesEveryCharacterFirstAndMayChangeIt)
{
    NValSettings s = Main();
    s.PrmtNegative = false;
    TNValEdit& e = NewEdit(s);
    e.SetValue(0);
    QGuiApplication::clipboard()->setText("abc");
    std::string seen;
    long double valueAtEnter = -1;
    // The key is passed by reference, so the handler has to run before the signal returns; a
    // direct connection ensures that.
    QObject::connect(
        &e, &TNValEdit::OnKeyPress, &e,
        [&](QObject* sender, char& key) {
            EXPECT_EQ(sender, &e);
            seen += key;
            // The value is taken inside the handler to show that the number typed so far can
            // already be read when Enter arrives.
            if (key == '\r') valueAtEnter = e.Value();
            // A key set to the null character is dropped, so the text stays at 1.
            if (key == '5') key = '\0';
            // The field would ignore a comma; changed to a point it gives 1. as if the point had
            // been typed.
            if (key == ',') key = '.';
        },
        Qt::DirectConnection);

    EXPECT_EQ(PressAll(&e, "1 5 , 2 Enter - a Bksp Esc ^V Right"), "1; 1; 1.; 1.2; 1.2; 1.2; 1.2; 1.; 0; 0; 0");
    // The handler sees the 5 and the comma as typed, before its own changes. Enter, Backspace, Esc
    // and Ctrl+V arrive as control characters, while Right has no character and is absent.
    EXPECT_EQ(seen, std::string("15,2\r-a\b\x1b\x16"));
    EXPECT_EQ(valueAtEnter, 1.2L);
    EXPECT_EQ(beeps, 1);  // the refused minus
}

TEST_F(NValEditTest, PasteReadsTheClipboardAsOneNumber)
{
    NValSettings positive = Main();
    positive.PrmtNegative = false;
    const struct {
        NValSettings Settings;
        // Null stands for a picture on the clipboard. Text that is no proper number, such as 12,34
        // with a group of two, gives 0. Too many digits give the largest number, 999,999,999, and
        // a minus that is not allowed is dropped.
        const char* Clipboard;
        const char* Text;
    } cases[] = {
        {Main(), "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x8C\xEF\xBC\x93\xEF\xBC\x94\xEF\xBC\x95", "12,345"},  // １２，３４５
        {Main(), "1,234.5", "1,234.5"},
        {Main(),
         "\xEF\xBF\xA5"
         "500",
         "500"},  // ￥500
        {Main(), "abc", "0"},
        {Main(), "12,34", "0"},
        {Main(), "", "0"},
        {Main(), "1234567890", "999,999,999"},
        {positive, "-5", "5"},
        {Main(), nullptr, "0"},  // a picture, no text
    };
    for (const auto& c : cases) {
        TNValEdit& e = NewEdit(c.Settings);
        e.SetValue(77);
        // The caret inside 77 shows that a paste replaces the whole number and does not insert:
        // 1,234.5 comes out alone.
        e.setCursorPosition(1);
        if (c.Clipboard) QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Clipboard));
        else PutPictureOnClipboard();
        Press(&e, "^V");
        EXPECT_EQ(Shown(e), c.Text) << (c.Clipboard ? c.Clipboard : "picture");
    }
    // The counter was not reset in the loop, so this covers all cases: a paste that cannot be read
    // stays silent.
    EXPECT_EQ(beeps, 0);

    TNValEdit& e = NewEdit(Main());
    QGuiApplication::clipboard()->setText("42");
    Press(&e, "S-Ins");
    EXPECT_EQ(Shown(e), "42");
    e.setReadOnly(true);
    QGuiApplication::clipboard()->setText("7");
    // Both paste keys are closed under ReadOnly, so the 7 on the clipboard leaves 42 alone.
    PressAll(&e, "S-Ins ^V");
    EXPECT_EQ(Shown(e), "42");
}

TEST_F(NValEditTest, CopyAndCutTakeTheSelectedPartOfTheShownText)
{
    TNValEdit& e = NewEdit(Main());
    e.SetValue(-1234.5L);
    // The first four characters of -1,234.5 are copied as shown, with the sign and the comma.
    e.setSelection(0, 4);
    Press(&e, "^C");
    EXPECT_EQ(ClipboardNow(), "-1,2");
    e.setReadOnly(true);
    e.selectAll();
    // Copying changes nothing, so it stays open under ReadOnly, also by Ctrl+Insert.
    Press(&e, "^Ins");
    EXPECT_EQ(ClipboardNow(), "-1,234.5");
    Press(&e, "^X");  // closed under ReadOnly
    EXPECT_EQ(Shown(e), "-1,234.5");

    e.setReadOnly(false);
    e.SetValue(1234);
    e.setSelection(2, 3);
    // The clipboard gets the three selected characters, but the whole number is cleared and not
    // just that part: 0 is left, not 1.
    Press(&e, "^X");
    EXPECT_EQ(ClipboardNow(), "234");
    EXPECT_EQ(Shown(e), "0");
    EXPECT_EQ(e.Value(), 0);

    QGuiApplication::clipboard()->setText("kept");
    e.SetValue(1234);
    e.selectAll();
    Press(&e, "S-Del");  // the Delete rule: nothing goes to the clipboard
    EXPECT_EQ(Shown(e), "0");
    EXPECT_EQ(ClipboardNow(), "kept");
}

TEST_F(NValEditTest, UndoReadsBackWhatTheBaseEditRestores)
{
    TNValEdit& e = NewEdit();  // zero shown as an empty box, so the cut leaves the text as written
    e.SetValue(1234);
    e.selectAll();
    Press(&e, "^X");
    EXPECT_EQ(Shown(e), "");
    EXPECT_EQ(e.Value(), 0);
    // The base edit restores text alone, so the value of 1234 shows that the field read the text
    // back as a number.
    Press(&e, "^Z");
    EXPECT_EQ(Shown(e), "1,234");
    EXPECT_EQ(e.Value(), 1234);
    Press(&e, "^Y");  // no redo: the base edit's other editing keys do nothing
    EXPECT_EQ(Shown(e), "1,234");

    TNValEdit& shown = NewEdit(Main());  // the 0 written after the cut leaves nothing to undo
    shown.SetValue(1234);
    shown.selectAll();
    PressAll(&shown, "^X ^Z");
    EXPECT_EQ(Shown(shown), "0");
    EXPECT_EQ(shown.Value(), 0);
}

TEST_F(NValEditTest, TextSetFromOutsideIsReadBackAsANumber)
{
    // Built directly rather than through NewEdit, because no value may have been shown before the
    // text is set.
    TNValEdit fresh(&window);  // has shown nothing yet: the text is taken as it stands
    fresh.setText("12");
    EXPECT_EQ(Shown(fresh), "12");
    EXPECT_EQ(fresh.Value(), 0);

    TNValEdit& e = NewEdit(Main());
    // Showing a value first is what makes the field read later texts back, unlike the fresh one
    // above.
    e.SetValue(0);
    e.setText("12345");
    EXPECT_EQ(Shown(e), "12,345");
    EXPECT_EQ(e.Value(), 12345);
    // Position 6 is the end of 12,345, counting the comma the field added.
    EXPECT_EQ(e.cursorPosition(), 6);
    // Setting text on a plain line edit clears this flag, so the field marks the change itself.
    EXPECT_TRUE(e.isModified());
    e.setText("a");
    EXPECT_EQ(Shown(e), "0");
    EXPECT_EQ(e.Value(), 0);
    e.insert("7");  // any other way in is read back the same way
    EXPECT_EQ(Shown(e), "7");
}

TEST_F(NValEditTest, NotANumberIsTakenAsZero)
{
    TNValEdit& e = NewEdit(Main());
    e.SetValue(std::numeric_limits<long double>::quiet_NaN());
    // NaN equals nothing, itself included, so this comparison could not hold if it had been
    // stored.
    EXPECT_EQ(e.Value(), 0);
    // Typing must also work afterwards, starting from a clean zero.
    EXPECT_EQ(PressAll(&e, "1 Bksp"), "1; 0");
}

TEST_F(NValEditTest, InputMethodsNeverReachTheText)
{
    TNValEdit& e = NewEdit(Main());
    e.SetValue(12);
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(&e, &query);
    // The field answers that it wants no input method, which is how the platform learns not to
    // start one.
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
    // A commit sent in spite of that answer must still be ignored, so the full-width ３ does not
    // join the 12.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("３"));
    QApplication::sendEvent(&e, &composed);
    EXPECT_EQ(Shown(e), "12");
}

// The field between two others in a shown, active window.
class NValEditFocusTest : public NValEditTest {
protected:
    void SetUp() override
    {
        // The window is the parent of both edits and deletes them.
        before = new QLineEdit(&window);
        after = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        QWidget::setTabOrder(before, edit);
        QWidget::setTabOrder(edit, after);
        // The settings and the value are in place before the window is shown, so the focus events
        // of the tests meet a finished field.
        ApplySettings(*edit, Main());
        edit->SetValue(1234);
        edit->Loaded();
        window.show();
        window.activateWindow();
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The focus starts outside the field, so each test decides how it comes in: by Tab, by
        // mouse or by code.
        before->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(before->hasFocus());
    }

    // Half the height keeps the point inside the field vertically; callers choose only how far
    // across it lies.
    QPoint Inside(int x) const { return QPoint(x, edit->height() / 2); }

    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};

TEST_F(NValEditFocusTest, KeyboardFocusSelectsAllMouseFocusPutsTheCaretAtTheEnd)
{
    Press(before, "\t");
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "1,234");
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    // The selection made by Tab lets the first digit replace 1,234 instead of following it.
    EXPECT_EQ(PressAll(edit, "5"), "5");

    before->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(edit, Qt::LeftButton, {}, Inside(4));
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->hasSelectedText());
    // The text is now the single digit 5, so position 1 is its end, although the click was at the
    // left edge.
    EXPECT_EQ(edit->cursorPosition(), 1);

    before->setFocus(Qt::OtherFocusReason);
    edit->SetAutoSelect(false);
    edit->setAttribute(Qt::WA_InputMethodEnabled, true);  // as setReadOnly(false) would
    Press(before, "\t");
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->hasSelectedText());
    // The attribute was switched on by hand just before, so getting the focus must have switched
    // it off again, also without AutoSelect.
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(NValEditFocusTest, ButtonReleaseLeavesOnlyAWholeSelection)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->SetValue(1234);
    QTest::mouseClick(edit, Qt::LeftButton, {}, Inside(edit->width() - 20));  // inside the number
    EXPECT_FALSE(edit->hasSelectedText());
    // Position 5 is the end of 1,234. A click inside the number does not leave the caret where it
    // hit.
    EXPECT_EQ(edit->cursorPosition(), 5);

    QTest::mousePress(edit, Qt::LeftButton, {}, Inside(4));
    // Selecting from code between press and release stands in for a drag; the release handler then
    // sees the selection as a drag would leave it.
    edit->selectAll();  // dragged over the whole text
    QTest::mouseRelease(edit, Qt::LeftButton, {}, Inside(edit->width() - 4));
    EXPECT_EQ(edit->selectedText(), "1,234");

    QTest::mousePress(edit, Qt::LeftButton, {}, Inside(4));
    edit->setSelection(1, 2);  // dragged over a part
    QTest::mouseRelease(edit, Qt::LeftButton, {}, Inside(edit->width() - 4));
    // A part of the text does not stay selected after a drag: the release drops it and puts the
    // caret at the end.
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 5);

    edit->SetValue(1234567);
    QTest::mouseDClick(edit, Qt::LeftButton, {}, Inside(edit->width() - 8));
    QTest::mouseRelease(edit, Qt::LeftButton, {}, Inside(edit->width() - 8));
    // The part selected by a double-click is the exception and survives another release. It is
    // smaller than the whole text, so it is not simply the kept whole selection from above.
    EXPECT_TRUE(edit->hasSelectedText());
    EXPECT_NE(edit->selectedText(), edit->text());
}

TEST_F(NValEditFocusTest, FocusLossNormalisesAndEscapeGoesBackToTheLastFocusChange)
{
    edit->SetMinusColor(Qt::red);
    // The normal colour is read before any minus is typed, to compare with at the end.
    const QColor normal = ShownTextColour(*edit);
    Press(before, "\t");
    // End drops the selection made by Tab, so 5 is added to 1,234 instead of replacing it.
    EXPECT_EQ(PressAll(edit, "End 5"), "1,234; 12,345");
    Press(edit, "\t");
    ASSERT_TRUE(after->hasFocus());
    Press(after, "S-\t");
    ASSERT_TRUE(edit->hasFocus());
    // Coming back selects everything, so 6 replaces the number. Esc returns to 12,345, the number
    // at the last focus change, and not to the 1,234 the field started with.
    EXPECT_EQ(PressAll(edit, "6 Esc"), "6; 12,345");

    EXPECT_EQ(PressAll(edit, "Home 1 2 ."), "12,345; 1; 12; 12.");
    after->setFocus(Qt::OtherFocusReason);
    // Leaving the field removes a point that no decimal follows.
    EXPECT_EQ(Shown(*edit), "12");

    edit->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(PressAll(edit, "Home -"), "12; -0");
    // The sign alone turns the text red, although the number behind -0 is zero.
    EXPECT_EQ(ShownTextColour(*edit), QColor(Qt::red));
    QTest::mouseClick(after, Qt::LeftButton);
    // On leaving, -0 becomes a plain 0, and the colour has to go back with the sign.
    EXPECT_EQ(Shown(*edit), "0");
    EXPECT_EQ(ShownTextColour(*edit), normal);
}

TEST_F(NValEditFocusTest, EnterAndArrowsMoveTheFocusWhenAsked)
{
    std::string seen;
    QObject::connect(
        edit, &TNValEdit::OnKeyPress, edit, [&](QObject*, char& key) { seen += key; }, Qt::DirectConnection);
    edit->setFocus(Qt::OtherFocusReason);
    PressAll(edit, "Enter Up Down");
    // Both settings are off at first, so Enter and the arrows leave the focus where it is. Enter
    // still sends its character, the first of the two seen below.
    EXPECT_TRUE(edit->hasFocus());

    edit->SetEnterNext(true);
    Press(edit, "Enter");
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(seen, "\r\r");  // the character of that key still reaches this control

    edit->SetArrowNext(true);
    edit->setReadOnly(true);  // focus moves work under ReadOnly too
    edit->setFocus(Qt::OtherFocusReason);
    Press(edit, "Up");
    // Up goes to the control before and Down to the one after, in the tab order fixed in SetUp.
    EXPECT_TRUE(before->hasFocus());
    edit->setFocus(Qt::OtherFocusReason);
    Press(edit, "Down");
    EXPECT_TRUE(after->hasFocus());
}

TEST_F(NValEditFocusTest, ContextMenuActionsUseTheFieldsOwnHandlers)
{
    const auto openMenu = [this] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, Inside(4), edit->mapToGlobal(Inside(4)));
        // The event is handled before this returns and the menu stays open without blocking, so it
        // can be picked up as the active popup. With no popup the cast gives null, which the
        // callers check.
        QApplication::sendEvent(edit, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    const auto action = [](QMenu* menu, const char* text) -> QAction* {
        // Actions are found by the text the user sees, so a changed caption fails here with its
        // name.
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(text)) return a;
        ADD_FAILURE() << "no action " << text;
        return nullptr;
    };
    const auto enabled = [&](QMenu* menu, const char* text) {
        const QAction* a = action(menu, text);
        return a != nullptr && a->isEnabled();
    };
    const auto choose = [&](const char* text) {
        QMenu* menu = openMenu();
        // An assertion inside this lambda leaves only the lambda, and it needs the void return
        // type. The test itself goes on with its next line.
        ASSERT_NE(menu, nullptr);
        QAction* a = action(menu, text);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << text;
        a->trigger();
        // Triggering leaves the menu open, and an open one would still be the active popup at the
        // next step.
        menu->close();
    };

    edit->setFocus(Qt::OtherFocusReason);
    edit->setSelection(2, 3);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Nothing has been edited yet, so there is nothing to undo.
    EXPECT_FALSE(enabled(menu, "元に戻す"));
    EXPECT_TRUE(enabled(menu, "すべて選択"));
    menu->close();
    choose("コピー");  // the selection outlives the menu
    EXPECT_EQ(ClipboardNow(), "234");

    QGuiApplication::clipboard()->setText("9,876");
    choose("貼り付け");
    // The paste replaces the whole number, although only 234 was selected.
    EXPECT_EQ(Shown(*edit), "9,876");

    choose("すべて選択");
    EXPECT_EQ(edit->selectedText(), "9,876");
    choose("切り取り");
    EXPECT_EQ(ClipboardNow(), "9,876");
    EXPECT_EQ(Shown(*edit), "0");

    edit->SetValue(55);
    edit->selectAll();
    choose("削除");
    EXPECT_EQ(Shown(*edit), "0");

    // With zero shown as an empty box the cut leaves the text as the base edit wrote it. A 0
    // written afterwards would leave nothing to undo.
    edit->SetZeroDisplay(false);
    edit->SetValue(321);
    edit->selectAll();
    choose("切り取り");
    choose("元に戻す");
    EXPECT_EQ(edit->Value(), 321);

    // Paste is closed for two reasons here, a clipboard without text and ReadOnly.
    PutPictureOnClipboard();
    edit->setReadOnly(true);
    // With the text selected, cut and delete would have something to work on, so it is ReadOnly
    // that disables them, while copy stays open.
    edit->selectAll();
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    for (const char* text : {"元に戻す", "切り取り", "貼り付け", "削除"}) EXPECT_FALSE(enabled(menu, text)) << text;
    EXPECT_TRUE(enabled(menu, "コピー"));
    menu->close();
}
