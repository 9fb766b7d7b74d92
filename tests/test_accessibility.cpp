// The window without a mouse and through a screen reader's eyes: the
// shortcuts of every button and check box, where the focus goes after them,
// and the accessible names, descriptions, roles and values of every control.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "controls/NValEdit.h"
#include "mainwindow/Mabrinmain.h"
#include "tests/dialog_answer.h"
#include "widgets/Clipboard.h"
#include "widgets/MessageBox.h"

namespace {

// The worked example: 12,345 and 8,768 with every box but 2000 checked.
const QStringList ExampleCounts = {"1", "1", "0", "5", "1", "5", "1", "5", "2", "3"};
// Index k - 1 belongs to the controls numbered k, so the order must stay that of Mai1 to Mai10 and
// of CheckBox1 to CheckBox10. The yen signs are UTF-8 bytes, hence fromUtf8 where the names are
// read.
const char* const DenominationNames[] = {"10000円", "5000円", "2000円", "1000円", "500円",
                                         "100円",   "50円",   "10円",   "5円",    "1円"};

// Where the focus was while a file dialog showed, and whether it showed.
struct DialogVisit {
    // Stays false if no dialog comes up, so a shortcut that opened nothing is told apart from one
    // whose dialog was cancelled.
    bool Shown = false;
    // A QPointer, since the widget belongs to the dialog and may be deleted with it before the
    // test looks; it then reads as null instead of dangling.
    QPointer<QWidget> FocusInside;
};

// Cancels the next showing of the window's file dialog Name from inside its
// own event loop, once it has the focus.
std::shared_ptr<DialogVisit> CancelNextShowing(QWidget* window, const QString& name)
{
    // Shared between the caller and the callback, which holds its own copy of the pointer: the
    // callback runs after this function has returned.
    auto visit = std::make_shared<DialogVisit>();
    WhenDialogShows(window, name, [=](QFileDialog* dialog) {
        // EXPECT, not ASSERT: a failed wait must still go on to reject() below, or the dialog
        // would stay open and hold up the key press that opened it.
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
        visit->Shown = true;
        // Read before reject(), because closing the dialog moves the focus away again.
        visit->FocusInside = QApplication::focusWidget();
        dialog->reject();
    });
    return visit;
}

// Gives each test a fresh, active window with the focus in the amount field, and collects the
// texts of message boxes in boxes. Tests drive the window through key presses and read the results
// from its labels, its list and its accessible interfaces.
class KeyboardAndNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window exists, so that messages from its construction are collected too.
        // The hook captures this and must therefore be taken out before the fixture goes, which
        // TearDown does.
        previousHook = rtl::SetMessageBoxHook([this](rtl::MessageKind, const QString& text) { boxes << text; });
        window = std::make_unique<TFSub>();
        list = window->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        edit = window->findChild<TNValEdit*>(QStringLiteral("NValEdit1"));
        window->show();
        window->activateWindow();
        // Without an active window QApplication::focusWidget() is null and Press would have no
        // target. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Several tests press keys at once without choosing a control, and so rely on the field
        // having the focus from the start.
        ASSERT_EQ(QApplication::focusWidget(), edit);
    }

    void TearDown() override
    {
        // The window goes first, while the hook is still in place, so a message sent during its
        // destruction cannot reach a real message box.
        window.reset();
        rtl::SetMessageBoxHook(previousHook);
    }

    // Looks a control up by object name and reports a missing one by that name. T may be a base
    // class: Find<QAbstractButton> serves push buttons and check boxes alike.
    template <class T>
    T* Find(const QString& name)
    {
        T* child = window->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }

    // k runs from 1 to 10, from the largest denomination to the smallest: Mai1 counts the 10000s,
    // Mai10 the 1s.
    QLabel* CountPanel(int k) { return Find<QLabel>(QStringLiteral("Mai%1").arg(k)); }
    // Numbered as the count panels are. CheckBox3, for 2000, is the one that starts unchecked,
    // which is why k != 3 recurs in the tests.
    QCheckBox* DenomBox(int k) { return Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(k)); }

    QStringList Counts()
    {
        QStringList counts;
        for (int k = 1; k <= 10; ++k) counts << CountPanel(k)->text();
        return counts;
    }

    // Typed into the field and confirmed with Enter, as the user does.
    void TypeAmount(const char* digits)
    {
        // Focus is set here so that the helper works wherever an earlier step has left it.
        edit->setFocus();
        QTest::keyClicks(edit, digits);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Each row is paid on its own and the counts are added up. 12,345 takes 1×10000, 2×1000,
    // 3×100, 4×10 and 1×5; 8,768 takes 1×5000, 3×1000, 1×500, 2×100, 1×50, 1×10, 1×5 and 3×1.
    // Together that is ExampleCounts, for instance 2 + 3 = 5 of the 1000s.
    void TypeExample()
    {
        TypeAmount("12345");
        TypeAmount("8768");
    }

    // A key pressed wherever the focus is.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the focused control, not to the window, so a shortcut passes a test only if it
        // works from where the user's focus is.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // The interface belongs to Qt's accessibility cache and must not be deleted by the tests.
    static QAccessibleInterface* Accessible(QWidget* widget)
    {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        EXPECT_NE(accessible, nullptr) << widget->objectName().toStdString();
        return accessible;
    }

    // Asks for the name anew on each call, so a test can follow it through changes.
    static QString NameOf(QWidget* widget) { return Accessible(widget)->text(QAccessible::Name); }

    std::unique_ptr<TFSub> window;
    // list and edit are children of window: they are not owned here and dangle once TearDown has
    // reset it.
    QListWidget* list = nullptr;
    TNValEdit* edit = nullptr;
    QStringList boxes;
    rtl::MessageBoxHook previousHook;
};

}  // namespace

// ---- Shortcuts ------------------------------------------------------------------

TEST_F(KeyboardAndNamesTest, EveryButtonAndBoxNamesItsKeyInItsTooltip)
{
    const struct {
        const char* Control;
        const char* ToolTip;
    } cases[] = {
        {"Button1", "ファイルから読み込む (Ctrl+O)"},
        {"Button2", "一覧をファイルに保存する (Ctrl+S)"},
        {"Button4", "クリップボードから取り込む (F6)"},
        {"Button5", "枚数をクリップボードにコピーする (F7)"},
        {"Button3", "一覧をすべて消す (Shift+F8)"},
        {"CheckBox1", "10000円を使う (Alt+1)"},
        {"CheckBox2", "5000円を使う (Alt+2)"},
        {"CheckBox3", "2000円を使う (Alt+3)"},
        {"CheckBox9", "5円を使う (Alt+9)"},
        {"CheckBox10", "1円を使う (Alt+0)"},
    };
    // Object names are plain ASCII, but the tooltips are Japanese in UTF-8, so the two need
    // different conversions.
    for (const auto& c : cases)
        EXPECT_EQ(Find<QAbstractButton>(QString::fromLatin1(c.Control))->toolTip(), QString::fromUtf8(c.ToolTip))
            << c.Control;
}

TEST_F(KeyboardAndNamesTest, AltDigitsToggleTheBoxesInCaptionOrderAndRecompute)
{
    // Box 10 has the digit 0, so Key_0 stands last and digits[k - 1] is the key of box k.
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                              Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
    TypeExample();
    ASSERT_EQ(Counts(), ExampleCounts);
    for (int k = 1; k <= 10; ++k) {
        Press(digits[k - 1], Qt::AltModifier);
        // The expected state is the starting one, box != 3, flipped for box k alone. For k = 3,
        // box 3 gives false != true, so it is now checked; for k = 1, box 1 gives true != true, so
        // it is now cleared.
        for (int box = 1; box <= 10; ++box)  // only box k changed
            EXPECT_EQ(DenomBox(box)->isChecked(), (box != 3) != (box == k)) << k << " " << box;
        // The second press undoes the first, so each round starts from the worked example again.
        Press(digits[k - 1], Qt::AltModifier);
        EXPECT_EQ(DenomBox(k)->isChecked(), k != 3) << k;
        EXPECT_EQ(Counts(), ExampleCounts) << k;
    }

    // With 2000 in use, 12,345 pays its 2,345 after the 10000 with one 2000 and no 1000; 8,768
    // takes one 2000 and one 1000 after its 5000. The 1000s fall from 5 to 1 and the 2000s rise to
    // 2.
    Press(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(Counts(), QStringList({"1", "1", "2", "1", "1", "5", "1", "5", "2", "3"}));
    Press(Qt::Key_3, Qt::AltModifier);
    // Without the 1, the second row is paid up to 8,765 and leaves 3. The total still counts the
    // whole amounts, 12,345 + 8,768.
    Press(Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(CountPanel(10)->text(), "0");
    EXPECT_EQ(Find<QLabel>("Amari")->text(), "3");
    EXPECT_EQ(Find<QLabel>("Kei")->text(), "21,113");
}

TEST_F(KeyboardAndNamesTest, ClipboardAndClearKeysWorkFromTheFieldAndTheList)
{
    // The line end after the last amount must not make a third row.
    rtl::SetClipboardText("12345\r\n8768\r\n");
    Press(Qt::Key_F6);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(Counts(), ExampleCounts);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // From here the focus is in the list, to show that the keys do not depend on the field and do
    // not move the focus to it.
    list->setFocus();
    Press(Qt::Key_F7);
    EXPECT_EQ(rtl::ToCp932(QGuiApplication::clipboard()->text()),
              "10000\t1\r\n 5000\t1\r\n 2000\t0\r\n 1000\t5\r\n  500\t1\r\n"
              "  100\t5\r\n   50\t1\r\n   10\t5\r\n    5\t2\r\n    1\t3\r\n");
    EXPECT_EQ(QApplication::focusWidget(), list);

    Press(Qt::Key_F8);  // Shift is part of the key
    EXPECT_EQ(list->count(), 2);
    Press(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(Counts(), QStringList(10, "0"));
    EXPECT_EQ(QApplication::focusWidget(), list);

    // The same handler as the click, its limit included.
    std::string tooLong;
    // One line past the limit of 1000. The import is refused as a whole: the list, emptied just
    // before, stays empty instead of taking the first 1000 lines.
    for (int i = 0; i < 1001; ++i) tooLong += "1\r\n";
    rtl::SetClipboardText(tooLong);
    Press(Qt::Key_F6);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("クリップボード取込最大行数は1000行です。")});
}

TEST_F(KeyboardAndNamesTest, TypingGoesOnAfterAShortcut)
{
    // Left without Enter: neither shortcut may confirm or drop the half-typed number, so the 3
    // typed afterwards must make it 123.
    QTest::keyClicks(edit, "12");
    Press(Qt::Key_3, Qt::AltModifier);
    EXPECT_TRUE(DenomBox(3)->isChecked());
    Press(Qt::Key_F7);
    // Typed into whatever has the focus, so a shortcut that moved it would lose the digit.
    QTest::keyClicks(QApplication::focusWidget(), "3");
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->text(), "123");
}

TEST_F(KeyboardAndNamesTest, FileDialogsOpenedByKeyGiveTheFocusBack)
{
    // One row in the list, so the count at the end shows that the cancelled dialogs neither added
    // nor removed anything.
    TypeAmount("500");
    const struct {
        const char* Dialog;
        Qt::Key Key;
    } cases[] = {{"OpenDialog1", Qt::Key_O}, {"SaveDialog1", Qt::Key_S}};
    // Both dialogs are tried from both controls, four visits in all. The casts give the braced
    // list a single element type.
    for (QWidget* focused : {static_cast<QWidget*>(edit), static_cast<QWidget*>(list)}) {
        for (const auto& c : cases) {
            focused->setFocus();
            // Must be set up before the key press: Press returns after the dialog has closed, and
            // visit is read right after it.
            const auto visit = CancelNextShowing(window.get(), QString::fromLatin1(c.Dialog));
            Press(c.Key, Qt::ControlModifier);
            EXPECT_TRUE(visit->Shown) << c.Dialog;
            // The focus had really left the control, so finding it there again below proves a
            // return and not that it never moved.
            EXPECT_NE(visit->FocusInside, focused) << c.Dialog;
            window->activateWindow();  // as the window manager does when the dialog is gone
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
            EXPECT_EQ(QApplication::focusWidget(), focused) << c.Dialog << " " << focused->objectName().toStdString();
        }
    }
    EXPECT_EQ(list->count(), 1);
}

// The window's Ctrl shortcuts (O, S, P) take no key that the field or the
// list reads: every other Ctrl+letter, with Shift or without, still reaches
// the field as its control character, and Enter still reaches the list.
TEST_F(KeyboardAndNamesTest, TheFieldAndTheListKeepTheirKeys)
{
    std::vector<char> reported;
    // key comes by reference: the slot notes the character and then sets it to zero for the field.
    // The slot writes to a local vector, so it must not fire after this test's body has ended.
    QObject::connect(edit, &TNValEdit::OnKeyPress, edit, [&](QObject*, char& key) {
        reported.push_back(key);
        key = '\0';  // read, not acted on
    });
    std::vector<char> expected;
    // 23 letters with Ctrl alone and 26 with Ctrl+Shift make 49 keys; the three shortcuts are
    // skipped only where Shift is not held.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
            if (modifiers == Qt::ControlModifier && (key == Qt::Key_O || key == Qt::Key_S || key == Qt::Key_P))
                continue;
            QTest::keyClick(edit, static_cast<Qt::Key>(key), modifiers);
            // The control character is the letter's place in the alphabet: Ctrl+A is 1, Ctrl+M is
            // 13, the carriage return, and Ctrl+Z is 26.
            expected.push_back(static_cast<char>(key - Qt::Key_A + 1));
        }
    }
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(list->count(), 2);  // Ctrl+M, with Shift or without, is the field's Enter

    list->setFocus();
    // Enter in the list removes the current row, so one must be chosen first; the count then falls
    // from 2 to 1.
    list->setCurrentRow(0);
    Press(Qt::Key_Return);
    EXPECT_EQ(list->count(), 1);
}

// Two commands on one key of the window would leave Qt running neither.
TEST_F(KeyboardAndNamesTest, NoKeyOfTheWindowRunsTwoCommands)
{
    // Counts how many shortcuts and actions claim each key, by the key's portable text such as
    // "Ctrl+O".
    std::map<QString, int> commands;
    // findChildren also descends into the controls; the parent check leaves out shortcuts that
    // belong to them.
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>())
        if (shortcut->parent() == window.get())
            for (const QKeySequence& key : shortcut->keys()) ++commands[key.toString()];
    for (const QAction* action : window->actions())
        for (const QKeySequence& key : action->shortcuts()) ++commands[key.toString()];
    for (const auto& [key, count] : commands) EXPECT_EQ(count, 1) << key.toStdString();
    // The loop above would pass on an empty map, so this list makes sure that the commands were
    // really gathered.
    for (const char* key : {"Ctrl+O", "Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z", "F2", "F3", "F4", "Ctrl+P", "F9", "Alt+0"})
        EXPECT_EQ(commands.count(QString::fromLatin1(key)), 1u) << key;
}

// ---- Accessible names -------------------------------------------------------------

TEST_F(KeyboardAndNamesTest, EveryControlIsNamedWithItsMeaningOnTheWorkedExample)
{
    TypeExample();
    // Typed but not confirmed: the field has a value to report while the list stays at two rows
    // and the total at 21,113.
    QTest::keyClicks(edit, "8768");

    QAccessibleInterface* frame = Accessible(window.get());
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Mabrin Keisan");

    QAccessibleInterface* field = Accessible(edit);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), "入力");
    EXPECT_EQ(field->text(QAccessible::Value), "8,768");
    EXPECT_FALSE(field->text(QAccessible::Description).isEmpty());

    QAccessibleInterface* rows = Accessible(list);
    EXPECT_EQ(rows->role(), QAccessible::List);
    EXPECT_EQ(rows->text(QAccessible::Name), "金額の一覧 2件");
    EXPECT_FALSE(rows->text(QAccessible::Description).isEmpty());
    ASSERT_EQ(rows->childCount(), 2);
    // trimmed() takes off any blanks that pad the row's text.
    EXPECT_EQ(rows->child(0)->text(QAccessible::Name).trimmed(), "12,345");
    EXPECT_EQ(rows->child(1)->text(QAccessible::Name).trimmed(), "8,768");

    for (int k = 1; k <= 10; ++k) {
        const QString denomination = QString::fromUtf8(DenominationNames[k - 1]);
        QAccessibleInterface* count = Accessible(CountPanel(k));
        EXPECT_EQ(count->role(), QAccessible::StaticText) << k;
        // For k = 4 this reads "1000円 5枚": the name carries both the meaning and the figure, which
        // a bare "5" would not.
        EXPECT_EQ(count->text(QAccessible::Name), QStringLiteral("%1 %2枚").arg(denomination, ExampleCounts[k - 1]));
        EXPECT_EQ(count->text(QAccessible::Description), denomination + QStringLiteral("の枚数"));

        QAccessibleInterface* box = Accessible(DenomBox(k));
        EXPECT_EQ(box->role(), QAccessible::CheckBox) << k;
        EXPECT_EQ(box->text(QAccessible::Name), denomination + QStringLiteral("を使う"));
        EXPECT_EQ(box->state().checked, k != 3) << k;
    }

    const struct {
        const char* Control;
        QAccessible::Role Role;
        const char* Name;
    } others[] = {
        {"Kei", QAccessible::StaticText, "合計 21,113円"},
        {"Amari", QAccessible::StaticText, "余 0円"},
        {"Button1", QAccessible::Button, "ファイルから読み込む"},
        {"Button2", QAccessible::Button, "一覧をファイルに保存する"},
        {"Button4", QAccessible::Button, "クリップボードから取り込む"},
        {"Button5", QAccessible::Button, "枚数をクリップボードにコピーする"},
        {"Button3", QAccessible::Button, "一覧をすべて消す"},
    };
    // These names carry no key, unlike the tooltips. Descriptions are checked for being present,
    // not for their wording.
    for (const auto& c : others) {
        QAccessibleInterface* control = Accessible(Find<QWidget>(QString::fromLatin1(c.Control)));
        EXPECT_EQ(control->role(), c.Role) << c.Control;
        EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(c.Name)) << c.Control;
        EXPECT_FALSE(control->text(QAccessible::Description).isEmpty()) << c.Control;
    }

    // The captions label their figures.
    const auto labelled = Accessible(Find<QWidget>("Panel2"))->relations(QAccessible::Labelled);
    // Asked of the caption Panel2, the relation gives the control that it labels. The size is
    // asserted first because first() needs an element.
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.first().first->object(), Find<QWidget>("Kei"));
}

// Each change, be it a new row, a box, a removed row or a clearing, is followed by a fresh look at
// the names, so a name set once at the start would fail.
TEST_F(KeyboardAndNamesTest, NamesFollowEveryChangeOfTheFigures)
{
    EXPECT_EQ(NameOf(CountPanel(1)), "10000円 0枚");  // before anything was computed
    EXPECT_EQ(NameOf(Find<QWidget>("Kei")), "合計 0円");
    EXPECT_EQ(NameOf(Find<QWidget>("Amari")), "余 0円");
    EXPECT_EQ(NameOf(list), "金額の一覧 0件");

    TypeExample();
    Press(Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(NameOf(CountPanel(10)), "1円 0枚");
    EXPECT_EQ(NameOf(Find<QWidget>("Amari")), "余 3円");

    // Removing the first row leaves 8,768 alone: the total follows, and its one 5000 remains.
    list->setFocus();
    list->setCurrentRow(0);
    Press(Qt::Key_Return);
    EXPECT_EQ(NameOf(list), "金額の一覧 1件");
    EXPECT_EQ(NameOf(Find<QWidget>("Kei")), "合計 8,768円");
    EXPECT_EQ(NameOf(CountPanel(2)), "5000円 1枚");

    Press(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(NameOf(list), "金額の一覧 0件");
    EXPECT_EQ(NameOf(Find<QWidget>("Kei")), "合計 0円");
    EXPECT_EQ(NameOf(CountPanel(2)), "5000円 0枚");
}
