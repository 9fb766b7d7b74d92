// The main window end to end: layout, entry and list editing, the breakdown
// shown in the panels, import from files and the clipboard, and export.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <sys/stat.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "controls/NValEdit.h"
#include "mainwindow/Mabrinmain.h"
#include "widgets/Clipboard.h"
#include "widgets/MessageBox.h"
#include "tests/dialog_answer.h"
#include "tests/file_bytes.h"
#include "tests/mainwindow_probe.h"

namespace {

// One message box as the hook recorded it, so that tests can check kind and wording after the
// fact.
struct Box {
    rtl::MessageKind kind;
    QString text;
};

// Each limit has its own text: one for a row entered into a full list, one for an import that
// fills the list, and one for a clipboard text of more than 1000 lines, which is refused as a
// whole.
const QString ListFull = QStringLiteral("最大行数は1000件です。");
const QString ImportFilled = QStringLiteral("取込最大行数は1000件です。");
const QString ClipboardTooLong = QStringLiteral("クリップボード取込最大行数は1000行です。");

// An amount row as the list shows it: right-justified to 15 characters.
QString Row(const QString& shown) { return shown.rightJustified(15); }

// The error box of a failed import or save.
QString CouldNotRead(const QString& path, const char* reason)
{
    return QStringLiteral("ファイルを読み込めませんでした。\n") + path + '\n' + QString::fromUtf8(reason);
}

QString CouldNotSave(const QString& path, const char* reason)
{
    return QStringLiteral("ファイルに保存できませんでした。\n") + path + '\n' + QString::fromUtf8(reason);
}

// Expected rows are written without padding and justified here, so that they compare equal to the
// raw item texts.
QStringList Rows(std::initializer_list<const char*> shown)
{
    QStringList rows;
    for (const char* s : shown) rows << Row(QString::fromUtf8(s));
    return rows;
}

// The last line gets its line end too, so Lines(1000, "7") is exactly 1000 lines and not 1001.
std::string Lines(int count, const std::string& line)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\r\n";
    return text;
}

// The path is encoded as Qt encodes file names, so that the plain byte functions open the same
// file as the program does.
std::string ReadFile(const QString& path) { return ReadFileBytes(QFile::encodeName(path).toStdString()); }

void WriteFile(const QString& path, const std::string& bytes)
{
    WriteFileBytes(QFile::encodeName(path).toStdString(), bytes);
}

// Holds a fresh window, a temporary folder and a record of message boxes for each test. The window
// is not shown here; tests that need real focus, key or mouse handling show it themselves.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Boxes are recorded instead of shown, so no test blocks on one. Whether a busy cursor was
        // set is noted at the same moment, since afterwards it is gone.
        previousHook = rtl::SetMessageBoxHook([this](rtl::MessageKind kind, const QString& text) {
            boxes.push_back({kind, text});
            cursorsDuringBoxes.push_back(QGuiApplication::overrideCursor() != nullptr);
        });
        window = std::make_unique<TFSub>();
        // The window owns both widgets, so these pointers are valid only while the window lives.
        list = Find<QListWidget>("ListBox1");
        edit = Find<TNValEdit>("NValEdit1");
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        // The window goes first so that the recording hook covers its whole life; the hook in turn
        // must not outlive the fixture it points to.
        window.reset();
        rtl::SetMessageBoxHook(previousHook);
        // Override cursors form a stack in Qt, so an import or a save that sets one without taking
        // it back would show up here, after any test.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "busy cursor left behind";
    }

    template <class T>
    T* Find(const char* name)
    {
        // A missing child is reported by name but still returned as null, and callers such as
        // Click use the result at once.
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    void Click(const char* button) { Find<QAbstractButton>(button)->click(); }

    // Enter in the entry field with Value set, as the field reports it.
    void Enter(long double value)
    {
        // Emitting the key signal directly works without a shown or focused window. The key is a
        // variable because the handler takes it by reference.
        edit->SetValue(value);
        char key = '\r';
        emit edit->OnKeyPress(edit, key);
    }

    QStringList RowsShown() const
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }

    int SelectedRow() const
    {
        // Returns -1 for no selection. That lets tests compare with count - 1 without a special
        // case for an empty list.
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.first());
    }

    QStringList Counts()
    {
        QStringList counts;
        // The labels are numbered from 1, from 10000 yen down to 1 yen, so index 0 of the result
        // is the 10000 count.
        for (int k = 1; k <= 10; ++k) counts << Find<QLabel>(QStringLiteral("Mai%1").arg(k).toLatin1())->text();
        return counts;
    }

    QString Shown(const char* panel) { return Find<QLabel>(panel)->text(); }

    void PasteAndImport(const std::string& text)
    {
        rtl::SetClipboardText(text);
        Click("Button4");
    }

    // Must be called before the click that opens the dialog, because the click does not return
    // until the dialog closes. An empty file name cancels the dialog. The result tells afterwards
    // whether it was shown and which name it offered.
    std::shared_ptr<DialogAnswer> Answer(const char* dialog, const QString& file)
    {
        return AnswerNextShowing(window.get(), QString::fromLatin1(dialog), file);
    }

    QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // The one box shown is the error box with text, without the busy cursor.
    void ExpectOneErrorBox(const QString& text)
    {
        // ASSERT and not EXPECT, since boxes[0] below needs an entry. The records pile up over a
        // test, so a test with several failures clears boxes and cursorsDuringBoxes before each.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, rtl::MessageKind::Error);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(cursorsDuringBoxes, std::vector<bool>{false});
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const Box& box : boxes) texts << box.text;
        return texts;
    }

    std::unique_ptr<TFSub> window;
    QListWidget* list = nullptr;
    TNValEdit* edit = nullptr;
    std::vector<Box> boxes;
    std::vector<bool> cursorsDuringBoxes;
    QTemporaryDir folder;
    rtl::MessageBoxHook previousHook;
};

}  // namespace

// ---- Layout ---------------------------------------------------------------

TEST_F(MainWindowTest, EveryControlWhereItBelongsWithItsCaptionAndFont)
{
    // Three font settings cover the form: the fixed-pitch face at 15 pixels, the proportional face
    // at 15 for captions and the proportional face at 13 for buttons.
    enum FontKind { Form, Label15, Button13 };
    const struct {
        const char* name;
        const char* className;
        QRect rect;
        const char* caption;
        FontKind font;
    } controls[] = {
        {"ListBox1", "QListWidget", {0, 0, 149, 189}, nullptr, Form},
        {"Panel2", "QLabel", {0, 192, 45, 23}, "合計", Label15},
        {"Kei", "QLabel", {46, 192, 103, 23}, "0", Form},
        {"Panel1", "QLabel", {0, 216, 45, 23}, "入力", Label15},
        {"NValEdit1", "TNValEdit", {46, 216, 103, 23}, nullptr, Form},
        {"Panel3", "QWidget", {0, 240, 189, 23}, nullptr, Form},
        {"Button1", "QPushButton", {0, 0, 35, 23}, "読込", Button13},
        {"Button2", "QPushButton", {36, 0, 35, 23}, "保存", Button13},
        {"Button4", "QPushButton", {72, 0, 40, 23}, "Clip→", Button13},
        {"Button3", "QPushButton", {113, 0, 35, 23}, "ｸﾘｱ", Button13},
        {"Button5", "QPushButton", {149, 0, 40, 23}, "→Clip", Button13},
        {"Panel5", "QLabel", {190, 240, 25, 23}, "余", Label15},
        {"Amari", "QLabel", {216, 240, 57, 23}, "0", Form},
    };
    for (const auto& c : controls) {
        QWidget* w = Find<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(c.className)) << c.name;
        EXPECT_EQ(w->geometry(), c.rect) << c.name;
        if (c.caption != nullptr) {
            const QString caption = QString::fromUtf8(c.caption);
            if (auto* label = qobject_cast<QLabel*>(w)) {
                EXPECT_EQ(label->text(), caption) << c.name;
                EXPECT_EQ(label->frameShape(), QFrame::Panel) << c.name;
                EXPECT_EQ(label->frameShadow(), QFrame::Sunken) << c.name;
                // A caption of "0" marks a result panel here: figures are aligned right, words are
                // centred.
                EXPECT_EQ(label->alignment(), caption == "0" ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter)
                    << c.name;
            } else {
                // What is not a label but has a caption is one of the five buttons. They belong to
                // Panel3, so their rectangles are relative to that panel, which is why Button1
                // stands at 0,0.
                EXPECT_EQ(qobject_cast<QAbstractButton*>(w)->text(), caption) << c.name;
                EXPECT_EQ(w->parentWidget()->objectName(), "Panel3") << c.name;
            }
        }
        const QFont font = w->font();
        // This is the family asked for, which is the same on machines that lack the font and
        // substitute another.
        EXPECT_EQ(font.families().value(0), c.font == Form ? "ＭＳ ゴシック" : "ＭＳ Ｐゴシック") << c.name;
        EXPECT_EQ(font.pixelSize(), c.font == Button13 ? 13 : 15) << c.name;
    }

    // The captions are padded on the left to five characters, so that the figures line up in a
    // fixed-pitch font. The padding also ends up in the text copied to the clipboard.
    const char* captions[] = {"10000", " 5000", " 2000", " 1000", "  500", "  100", "   50", "   10", "    5", "    1"};
    for (int k = 1; k <= 10; ++k) {
        auto* box = Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(k).toLatin1());
        auto* count = Find<QLabel>(QStringLiteral("Mai%1").arg(k).toLatin1());
        // Rows are 24 pixels apart, so the tenth box starts at y = 216, level with the entry
        // field.
        EXPECT_EQ(box->geometry(), QRect(152, 24 * (k - 1), 64, 23)) << k;
        EXPECT_EQ(count->geometry(), QRect(216, 24 * (k - 1), 57, 23)) << k;
        EXPECT_EQ(box->text(), captions[k - 1]) << k;
        // The third box, 2000 yen, is the one that starts unchecked.
        EXPECT_EQ(box->isChecked(), k != 3) << k;
        EXPECT_EQ(count->text(), "0") << k;
        EXPECT_EQ(count->alignment(), Qt::AlignRight | Qt::AlignVCenter) << k;
        EXPECT_EQ(box->font().families().value(0), "ＭＳ ゴシック") << k;
    }

    EXPECT_EQ(window->windowTitle(), "Mabrin Keisan");
    // Size, minimum and maximum are equal, which fixes the window: the controls have set positions
    // and would not follow a resize.
    EXPECT_EQ(window->size(), QSize(275, 272));
    EXPECT_EQ(window->minimumSize(), QSize(275, 272));
    EXPECT_EQ(window->maximumSize(), QSize(275, 272));
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(edit->ZeroDisplay());
}

// What runs without the window starts from the same denominations.
TEST_F(MainWindowTest, TheCheckBoxesAreTheInitialDenominations)
{
    const std::array<DenomEntry, 10> initial = InitialDenominations();
    for (int k = 1; k <= 10; ++k) {
        auto* box = Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(k).toLatin1());
        EXPECT_EQ(box->text().toStdString(), initial[k - 1].CaptionText) << k;
        EXPECT_EQ(box->isChecked(), initial[k - 1].InUse) << k;
    }
}

TEST_F(MainWindowTest, TabAlternatesBetweenTheFieldAndTheListOnly)
{
    // The direct children are the check boxes and the children of Panel3 are the buttons.
    // ClickFocus keeps them out of the Tab order while they can still be clicked.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus) << button->objectName().toStdString();
    for (QAbstractButton* button : Find<QWidget>("Panel3")->findChildren<QAbstractButton*>())
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus) << button->objectName().toStdString();

    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Two steps forward and two back, each pair ending in the field, show that the circle has two
    // stops in both directions.
    const struct {
        Qt::KeyboardModifiers modifiers;
        QWidget* expected;
    } steps[] = {
        {Qt::NoModifier, list},
        {Qt::NoModifier, edit},
        {Qt::ShiftModifier, list},
        {Qt::ShiftModifier, edit},
    };
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, step.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), step.expected);
    }
}

// ---- Entry and list editing ---------------------------------------------------

TEST_F(MainWindowTest, EnterAppendsTheRoundedValueSelectsItAndResetsTheField)
{
    // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and 1235.5 becomes 1,236. A
    // small negative value such as -0.4 must give "0" and not "-0". Zeros and repeated values are
    // rows like any other.
    const struct {
        long double value;
        const char* shown;
    } cases[] = {
        {0, "0"},    {0, "0"},    {1234567, "1,234,567"}, {-1234, "-1,234"},  {2.5L, "2"},
        {3.5L, "4"}, {0.4L, "0"}, {-0.4L, "0"},           {1235.5L, "1,236"}, {999999999, "999,999,999"},
    };
    int rows = 0;
    for (const auto& c : cases) {
        Enter(c.value);
        ++rows;
        ASSERT_EQ(list->count(), rows);
        EXPECT_EQ(list->item(rows - 1)->text(), Row(QString::fromUtf8(c.shown))) << c.shown;
        EXPECT_EQ(SelectedRow(), rows - 1);
        EXPECT_EQ(edit->Value(), 0);
    }
    // The breakdown reads the digits alone: -1,234 counts as 1,234.
    EXPECT_EQ(Shown("Kei"), "1,001,237,042");
    EXPECT_TRUE(boxes.empty());

    // Other keys pass through: the key is not changed, no row is added and the field keeps its
    // value. That lets the field go on to handle the digit itself.
    edit->SetValue(5);
    char key = '5';
    emit edit->OnKeyPress(edit, key);
    EXPECT_EQ(key, '5');
    EXPECT_EQ(list->count(), rows);
    EXPECT_EQ(edit->Value(), 5);
}

TEST_F(MainWindowTest, TypedAmountsGoToTheListWithEnter)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(QApplication::focusWidget(), edit);

    QTest::keyClicks(edit, "1234");
    EXPECT_EQ(edit->text(), "1,234");
    EXPECT_EQ(list->count(), 0);  // the digits alone add nothing
    // Return is the main key and Enter the one on the number pad; they are separate codes in Qt,
    // and both must add the row.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "2.5");
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_EQ(RowsShown(), Rows({"1,234", "2"}));
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(edit->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(Shown("Kei"), "1,236");
}

TEST_F(MainWindowTest, TheListTakesAThousandRowsThenWarns)
{
    // One row short of the limit, so that the import itself gives no box and the next entry is the
    // thousandth.
    PasteAndImport(Lines(999, "1"));
    ASSERT_EQ(list->count(), 999);
    Enter(5);
    EXPECT_EQ(list->count(), 1000);
    EXPECT_TRUE(boxes.empty());

    list->clearSelection();
    // The row too many is refused, yet the window ends as after a normal entry: the field is back
    // at 0 and the last row is selected. The total stays at 999 + 5 = 1,004.
    Enter(7);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, rtl::MessageKind::Warning);
    EXPECT_EQ(boxes[0].text, ListFull);
    EXPECT_EQ(list->count(), 1000);
    EXPECT_EQ(list->item(999)->text(), Row("5"));
    EXPECT_EQ(SelectedRow(), 999);
    EXPECT_EQ(edit->Value(), 0);
    EXPECT_EQ(Shown("Kei"), "1,004");
}

TEST_F(MainWindowTest, DoubleClickOrEnterDeletesTheSelectedRow)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (int amount : {100, 20, 3}) Enter(amount);
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 15);

    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(RowsShown(), Rows({"100", "3"}));
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_EQ(Shown("Kei"), "103");

    // A double-click anywhere on the list counts, below the rows too.
    const QPoint belowRows(10, list->viewport()->height() - 5);
    // What counts is the selected row, not the point clicked: below the rows this does nothing
    // while no row is selected, and deletes row 1 once it is.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, belowRows);
    EXPECT_EQ(list->count(), 2);  // no row selected
    list->setCurrentRow(1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, belowRows);
    EXPECT_EQ(RowsShown(), Rows({"100"}));
    Enter(3);

    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(RowsShown(), Rows({"3"}));
    EXPECT_EQ(Shown("Kei"), "3");
    QTest::keyClick(list, Qt::Key_Return);  // nothing selected again
    EXPECT_EQ(RowsShown(), Rows({"3"}));

    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_TRUE(RowsShown().isEmpty());
    EXPECT_EQ(Counts(), QStringList(10, "0"));
    EXPECT_TRUE(boxes.empty());
}

// Real clicks, as the window system sends them: a double-click is a press, a
// release, a second press that the application turns into a double-click,
// and a release.
TEST_F(MainWindowTest, ClicksBelowTheRowsAndRightClicksKeepTheSelection)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (int amount : {100, 200, 300, 400}) Enter(amount);
    // Events sent to the native window take the whole way through Qt's mouse handling, including
    // its detection of double-clicks, which events sent straight to a widget skip.
    QWindow* screen = window->windowHandle();
    // Mouse positions for the native window count from the window's corner, so points in the
    // list's viewport have to be translated.
    const auto at = [&](QPoint inList) { return list->viewport()->mapTo(window.get(), inList); };
    const auto rowCentre = [&](int row) { return at(list->visualItemRect(list->item(row)).center()); };
    const QPoint belowRows = at({10, list->viewport()->height() - 5});

    QTest::mouseClick(screen, Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(SelectedRow(), 1);
    QTest::mouseDClick(screen, Qt::LeftButton, {}, belowRows);
    EXPECT_EQ(RowsShown(), Rows({"100", "300", "400"}));

    // The 600 ms before each click keep it from being joined with the previous one into a
    // double-click, which would delete a row.
    QTest::mouseClick(screen, Qt::LeftButton, {}, rowCentre(0), 600);
    QTest::mouseClick(screen, Qt::LeftButton, {}, belowRows, 600);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(RowsShown(), Rows({"300", "400"}));

    // Select 400, right-click 300, Escape, Enter: 400 goes.
    QTest::mouseClick(screen, Qt::LeftButton, {}, rowCentre(1), 600);
    // The right-click lands on another row than the selected one. If it moved the selection, the
    // Enter below would delete 300 instead of 400.
    QTest::mouseClick(screen, Qt::RightButton, {}, rowCentre(0), 600);
    EXPECT_EQ(SelectedRow(), 1);
    // An open menu takes the keyboard and mouse, so it has to be gone before Enter is sent to the
    // list.
    if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(RowsShown(), Rows({"300"}));

    // The menu's 行を削除 deletes the row under the pointer.
    Enter(500);
    ASSERT_EQ(SelectedRow(), 1);
    // The menu is opened over row 0 while row 1 is selected, so that the deleted row tells which
    // of the two the menu goes by: 300 goes and 500 stays.
    window->ListBox1ContextPopup(list->visualItemRect(list->item(0)).center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("行を削除")) action->trigger();
    menu->close();
    EXPECT_EQ(RowsShown(), Rows({"500"}));
    EXPECT_EQ(Shown("Kei"), "500");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, ClearEmptiesTheListAndTheResults)
{
    Click("Button3");  // on an empty list
    EXPECT_EQ(list->count(), 0);
    for (int amount : {12345, 8768}) Enter(amount);
    Click("Button3");
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(Counts(), QStringList(10, "0"));
    EXPECT_EQ(Shown("Kei"), "0");
    EXPECT_EQ(Shown("Amari"), "0");
}

// ---- Breakdown and the check boxes ---------------------------------------------

TEST_F(MainWindowTest, WorkedExampleAndTheCheckBoxes)
{
    // Clicking a box with nothing in the list recomputes over zero rows and must leave zeros. The
    // second click puts 2000 back to unused for the example.
    Click("CheckBox3");  // at start, with the list empty
    EXPECT_TRUE(Find<QCheckBox>("CheckBox3")->isChecked());
    EXPECT_EQ(Counts(), QStringList(10, "0"));
    Click("CheckBox3");

    Enter(12345);
    Enter(8768);
    // The counts of both rows are added: 12,345 takes two 1000 notes and 8,768 takes three, hence
    // 5. Paying 21,113 as one amount would give two 10000 notes instead of one.
    const QStringList example = {"1", "1", "0", "5", "1", "5", "1", "5", "2", "3"};
    EXPECT_EQ(Counts(), example);
    EXPECT_EQ(Shown("Kei"), "21,113");
    EXPECT_EQ(Shown("Amari"), "0");

    // The three single yen of 8,768 have nothing smaller to go to and move to the remainder. The
    // total does not depend on which denominations are in use.
    Click("CheckBox10");
    EXPECT_EQ(Shown("Mai10"), "0");
    EXPECT_EQ(Shown("Amari"), "3");
    EXPECT_EQ(Shown("Kei"), "21,113");
    Click("CheckBox10");
    EXPECT_EQ(Counts(), example);

    Click("CheckBox3");
    // With 2000 in use, 12,345 pays its 2,000 with one note and 8,768 pays 3,000 as 2,000 + 1,000,
    // so the 1000 count falls from 5 to 1.
    EXPECT_EQ(Counts(), QStringList({"1", "1", "2", "1", "1", "5", "1", "5", "2", "3"}));
    EXPECT_EQ(Shown("Amari"), "0");
    Click("CheckBox3");
    EXPECT_EQ(Counts(), example);
}

// Each panel at the widest figure it can get: 1000 rows of 999,999,999 with
// only one denomination in use (its count), with none (the remainder) and
// with all of them. Shown whole, in the fonts of a Debian desktop.
TEST_F(MainWindowTest, EveryPanelShowsItsWidestFigureWhole)
{
    const QString family = QFontInfo(window->font()).family();
    // Text widths depend on the font found on the machine. The measurements below mean something
    // only with one of these families, so another one is reported at once.
    EXPECT_TRUE(family == "IPAGothic" || family.startsWith("Noto Sans Mono CJK")) << family.toStdString();
    PasteAndImport(Lines(1000, "999999999"));
    ASSERT_EQ(list->count(), 1000);
    const std::int64_t values[] = {10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1};
    const auto grouped = [](std::int64_t n) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(n)); };
    for (int inUse = -1; inUse <= 10; ++inUse) {  // -1: none, 10: all
        SCOPED_TRACE(inUse);
        QStringList expected(10, QStringLiteral("0"));
        // Follows one row, with the largest denomination first, and multiplies by the 1000 equal
        // rows. With 10000 alone, a row gives 99,999 notes and leaves 9,999, so the panels show
        // 99999000 and 9,999,000.
        std::int64_t remainder = 999999999;
        for (int k = 0; k < 10; ++k) {
            // setChecked changes a box without the click that recomputes, so all ten can be set
            // first and Calc() called once below.
            Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(k + 1).toLatin1())->setChecked(inUse == k || inUse == 10);
            if (inUse != k && inUse != 10) continue;
            expected[k] = QString::number(1000 * (remainder / values[k]));
            remainder %= values[k];
        }
        window->Calc();
        EXPECT_EQ(Counts(), expected);
        EXPECT_EQ(Shown("Kei"), "999,999,999,000");
        EXPECT_EQ(Shown("Amari"), grouped(1000 * remainder));
        for (QLabel* panel : window->findChildren<QLabel*>(QRegularExpression("^(Mai\\d+|Kei|Amari)$"))) {
            SCOPED_TRACE(panel->objectName().toStdString());
            const QFontMetrics metrics(panel->font());
            const int indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2;  // a framed label's own
            EXPECT_LE(metrics.horizontalAdvance(panel->text()) + indent, panel->contentsRect().width());
            // Long figures are shown in a smaller font to fit; nine pixels is the lower bound kept
            // here.
            EXPECT_GE(panel->font().pixelSize(), 9);
            // A count's tooltip tells the whole count with its worth.
            if (panel->objectName().startsWith(QLatin1String("Mai")))
                EXPECT_TRUE(panel->toolTip().contains(QStringLiteral(" × %1枚 = ").arg(panel->text())))
                    << panel->toolTip().toStdString();
            else EXPECT_EQ(panel->toolTip(), panel->text());
        }
    }
    Click("Button3");
    // Once the figures are short again the fonts must return to 15 pixels, not stay at the reduced
    // size.
    for (QLabel* panel : window->findChildren<QLabel*>(QRegularExpression("^(Mai\\d+|Kei|Amari)$")))
        EXPECT_EQ(panel->font().pixelSize(), 15) << panel->objectName().toStdString();
}

// ---- Import from a file -------------------------------------------------------

TEST_F(MainWindowTest, FileImportByTheLineRules)
{
    // Lines without an amount are skipped, such as abc and the heading line of the CSV, and cells
    // that are text give no row. A Ctrl+Z ends the file, so the 2 after it is not read. Separators
    // inside quotes belong to the number.
    const struct {
        const char* what;
        std::string bytes;
        QStringList rows;
    } cases[] = {
        {"CR LF", "1,234\r\nabc\r\n5000\r\n", Rows({"1,234", "5,000"})},
        {"LF", "100\n200\n300", Rows({"100", "200", "300"})},
        {"Ctrl+Z", "1\x1a\r\n2\r\n", Rows({"1"})},
        {"TAB cells", "100\t200\r\n300\r\n", Rows({"100", "200", "300"})},
        {"Shift-JIS CSV",
         "\x95\x69\x96\xbc,\x8b\xe0\x8a\x7a\r\n"
         "\"\x82\xe8\x82\xf1\x82\xb2\",\"1,234\"\r\n"
         "\"\x82\xdd\x82\xa9\x82\xf1\",\"560\"\r\n",
         Rows({"1,234", "560"})},
    };
    for (const auto& c : cases) {
        Click("Button3");
        const QString path = PathOf("amounts.csv");
        WriteFile(path, c.bytes);
        // The answer is prepared before the click, because the button's handler stays in the
        // dialog until it closes.
        const auto answer = Answer("OpenDialog1", path);
        Click("Button1");
        EXPECT_TRUE(answer->shown) << c.what;
        EXPECT_EQ(RowsShown(), c.rows) << c.what;
        EXPECT_EQ(SelectedRow(), list->count() - 1) << c.what;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Shown("Kei"), "1,794");

    // The dialog offers the last file again; cancelling changes nothing.
    const auto answer = Answer("OpenDialog1", QString());
    Click("Button1");
    EXPECT_EQ(QFileInfo(answer->offered).fileName(), "amounts.csv");
    EXPECT_EQ(RowsShown(), Rows({"1,234", "560"}));
}

TEST_F(MainWindowTest, FileImportFillsTheListToAThousandRowsAndWarnsOnce)
{
    std::string numbers;
    for (int i = 1; i <= 1200; ++i) numbers += std::to_string(i) + "\r\n";
    WriteFile(PathOf("many.txt"), numbers);
    Answer("OpenDialog1", PathOf("many.txt"));
    Click("Button1");
    EXPECT_EQ(list->count(), 1000);
    EXPECT_EQ(list->item(999)->text(), Row("1,000"));
    EXPECT_EQ(BoxTexts(), QStringList{ImportFilled});
    EXPECT_EQ(cursorsDuringBoxes, std::vector<bool>{true});  // the whole import is busy

    // A full list takes nothing and says nothing; the last row is selected.
    boxes.clear();
    list->clearSelection();
    Answer("OpenDialog1", PathOf("many.txt"));
    Click("Button1");
    EXPECT_EQ(list->count(), 1000);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(SelectedRow(), 999);

    // Ten lines into 990 rows: all of them fit, and the list is full.
    Click("Button3");
    // With 990 rows the paste stays silent, so the one box expected below must come from the ten
    // lines. The warning is given on reaching 1000 rows, even though nothing was lost: 990 + 20 =
    // 1,010.
    PasteAndImport(Lines(990, "1"));
    WriteFile(PathOf("ten.txt"), Lines(10, "2"));
    Answer("OpenDialog1", PathOf("ten.txt"));
    Click("Button1");
    EXPECT_EQ(list->count(), 1000);
    EXPECT_EQ(BoxTexts(), QStringList{ImportFilled});
    EXPECT_EQ(Shown("Kei"), "1,010");
}

TEST_F(MainWindowTest, FileThatCannotBeReadIsReportedAndAddsNothing)
{
    Enter(7);
    // The file is never created, while its folder exists; the row entered before has to survive
    // the failed import.
    const QString missing = PathOf("missing.txt");
    Answer("OpenDialog1", missing);
    Click("Button1");
    ExpectOneErrorBox(CouldNotRead(missing, "ファイルが見つかりません。"));
    EXPECT_EQ(RowsShown(), Rows({"7"}));
}

// A device or a FIFO would keep the window waiting for ever: only regular
// files are read, whatever their names.
TEST_F(MainWindowTest, OnlyRegularFilesAreImported)
{
    Enter(7);
    const QString fifo = PathOf("pipe.csv");
    // Nobody writes to this FIFO, so merely opening it for reading would block. The file's type
    // therefore has to be found out before any read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo}) {
        // Both records are emptied for each file, because ExpectOneErrorBox expects exactly one
        // box in total.
        boxes.clear();
        cursorsDuringBoxes.clear();
        Answer("OpenDialog1", path);
        Click("Button1");
        ExpectOneErrorBox(CouldNotRead(path, "通常のファイルではありません（デバイスやパイプなど）。"));
    }
    EXPECT_EQ(RowsShown(), Rows({"7"}));
}

// A PDF or a spreadsheet's own file read as text would give invented rows:
// such files are refused with the kind named, and nothing is added.
TEST_F(MainWindowTest, FilesThatAreNotTextAreRefused)
{
    Enter(7);
    // The second file is named like a CSV, so the refusal has to come from the content. Its length
    // is passed as 11 because the bytes contain zeros, at which a plain string literal would be
    // cut.
    const std::pair<const char*, std::string> files[] = {{"payroll.pdf", "%PDF-1.7\n12345\n"},
                                                         {"payroll.csv", std::string("PK\x03\x04\x14\0\0\0 12", 11)}};
    const char* reasons[] = {"テキストファイルではありません（PDF）", "テキストファイルではありません（ZIP）"};
    for (std::size_t i = 0; i < std::size(files); ++i) {
        boxes.clear();
        cursorsDuringBoxes.clear();
        WriteFile(PathOf(files[i].first), files[i].second);
        Answer("OpenDialog1", PathOf(files[i].first));
        Click("Button1");
        ExpectOneErrorBox(CouldNotRead(PathOf(files[i].first), reasons[i]));
    }
    EXPECT_EQ(RowsShown(), Rows({"7"}));
}

TEST_F(MainWindowTest, ANameTypedIntoAFileDialogLeavesNoCompletionListOpen)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Enter(1);
    WriteFile(PathOf("amounts.csv"), "5\r\n");
    for (const auto& [dialogName, button] :
         {std::pair{"OpenDialog1", "Button1"}, std::pair{"SaveDialog1", "Button2"}}) {
        SCOPED_TRACE(dialogName);
        bool completionShown = false;
        // The callback runs inside the dialog's event loop, while the click below is still
        // waiting. An ASSERT in it leaves only the callback.
        WhenDialogShows(window.get(), QString::fromLatin1(dialogName), [&](QFileDialog* dialog) {
            dialog->setDirectory(folder.path());
            auto* files = dialog->findChild<QFileSystemModel*>();
            // The file model reads folders in the background. Completion offers names only once
            // the folder's entries have arrived, so typing waits for that.
            ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(files->index(folder.path())) > 0; }, 5000));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->selectAll();
            QTest::keyClicks(name, "amo");
            // The first completion of a process reads the folder in a thread of its own.
            completionShown = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 30000);
            // The rest is typed with the completion list open, which is the state that could leave
            // it behind when Return closes the dialog.
            QTest::keyClicks(name, "unts.csv");
            QTest::keyClick(name, Qt::Key_Return);
            // If Return did not close the dialog, it is rejected here so that the click can return
            // and the test go on.
            if (dialog->isVisible()) dialog->reject();
        });
        Click(button);
        ASSERT_TRUE(completionShown);
        // A list left open would swallow the next click on the window.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_EQ(RowsShown(), Rows({"1", "5"}));
    // Opening added the 5 from the file, and saving into the same file appended both rows to what
    // it held: first the old 5, then 1 and 5.
    EXPECT_EQ(ReadFile(PathOf("amounts.csv")), "5\r\n1\r\n5\r\n");
}

TEST_F(MainWindowTest, FileDialogsShowTheTextDataFilter)
{
    Enter(1);  // 保存 shows its dialog for a list with rows
    for (const auto& [name, button] : {std::pair{"OpenDialog1", "Button1"}, std::pair{"SaveDialog1", "Button2"}}) {
        // An empty name cancels each dialog. It still exists as a child of the window afterwards,
        // so its settings can be examined.
        Answer(name, QString());
        Click(button);
        auto* dialog = Find<QFileDialog>(name);
        EXPECT_EQ(dialog->parent(), window.get());
        // The native dialog would have none of the inner widgets that the next checks look up.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->findChild<QComboBox*>("fileTypeCombo")->currentText(), "テキストデータ(*.csv;*.txt)");
        EXPECT_EQ(dialog->findChild<QFileSystemModel*>()->nameFilters(), QStringList({"*.csv", "*.txt"}));
        // Without a default suffix, a name typed without an extension is used as it stands.
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
    }
    // Saving adds to an existing file instead of replacing it, so Qt's overwrite question would be
    // misleading.
    EXPECT_TRUE(Find<QFileDialog>("SaveDialog1")->testOption(QFileDialog::DontConfirmOverwrite));
}

// The window starts without its dialogs; each is made when first needed and
// then kept, with the folder and the name last chosen.
TEST_F(MainWindowTest, FileDialogsAreMadeWhenFirstNeededAndKept)
{
    // No dialog may exist right after start; the counts of 1 and 2 below then show each one being
    // made by its own button.
    EXPECT_TRUE(window->findChildren<QFileDialog*>().isEmpty());
    WriteFile(PathOf("a.csv"), "5\r\n");
    Answer("OpenDialog1", PathOf("a.csv"));
    Click("Button1");
    ASSERT_EQ(window->findChildren<QFileDialog*>().size(), 1);
    QFileDialog* open = Find<QFileDialog>("OpenDialog1");

    const auto answer = Answer("OpenDialog1", QString());
    Click("Button1");
    EXPECT_EQ(answer->offered, PathOf("a.csv"));
    // The same pointer means the same object, and that is what keeps folder and name from one use
    // to the next.
    EXPECT_EQ(Find<QFileDialog>("OpenDialog1"), open);

    Answer("SaveDialog1", PathOf("saved.txt"));
    Click("Button2");
    EXPECT_EQ(window->findChildren<QFileDialog*>().size(), 2);
    EXPECT_EQ(ReadFile(PathOf("saved.txt")), "5\r\n");
    EXPECT_EQ(RowsShown(), Rows({"5"}));
}

// Under a Japanese locale the sizes, types and dates of the file list are
// longer than the English texts Qt sizes its columns for.
TEST_F(MainWindowTest, FileDialogColumnsShowTheirTextsWhole)
{
    // A default-constructed QLocale takes the current default, so it serves to put the setting
    // back at the end. The default applies to the whole process and would otherwise affect later
    // tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("給与データのフォルダー")));
    // That makes 1,048,552 bytes, 24 short of 1 MiB, so the size is still given in the smaller
    // unit and comes out as a long text.
    WriteFile(PathOf("amounts.csv"), std::string(1023 * 1024 + 1000, '1'));
    WriteFile(PathOf("list.txt"), "1\r\n");
    Enter(1);
    for (const auto& [name, button] : {std::pair{"OpenDialog1", "Button1"}, std::pair{"SaveDialog1", "Button2"}}) {
        SCOPED_TRACE(name);
        int checked = 0;
        WhenDialogShows(window.get(), QString::fromLatin1(name), [&](QFileDialog* dialog) {
            dialog->setDirectory(folder.path());
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            // The folder is filled in the background; the check waits for its three entries, one
            // folder and two files.
            ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 3; }, 5000));
            const QFontMetrics metrics(view->font());
            EXPECT_LE(view->header()->length(), view->viewport()->width()) << "every column in sight";
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 4; ++column) {
                    const QModelIndex cell = view->model()->index(row, column, view->rootIndex());
                    const QString text = cell.data().toString();
                    // The width a text can use is its cell less 8 pixels of margin, and in the
                    // name column less the icon as well.
                    const int room = view->visualRect(cell).width() - (column == 0 ? view->iconSize().width() + 8 : 8);
                    EXPECT_LE(metrics.horizontalAdvance(text), room) << text.toStdString();
                    ++checked;
                }
            }
            dialog->reject();
        });
        Click(button);
        // Three rows of four columns. Without this count, a callback that never ran or stopped
        // early would pass unnoticed.
        EXPECT_EQ(checked, 12);
    }
    QLocale::setDefault(previous);
}

// ---- Files dropped on the window ----------------------------------------------

namespace {

const Qt::DropActions FileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Drags from another program, handed to the window as the window system
// hands them over, so that they reach whichever control is under the point.
class FileDropTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Enters at Pos and moves there; whether the window takes the drag. Taken
    // drags are always copies, so that the source never deletes the file.
    bool DragOver(QPoint pos, const QMimeData& data, Qt::DropActions actions = FileManagerActions,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Enter and move are both sent, as in a real drag, and must agree: a window that accepts
        // only one of them would show the wrong cursor or miss the drop.
        QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(window->windowHandle(), &enter);
        QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(window->windowHandle(), &move);
        EXPECT_EQ(enter.isAccepted(), move.isAccepted()) << "enter and move answered differently";
        if (move.isAccepted()) {
            EXPECT_EQ(move.dropAction(), Qt::CopyAction);
        }
        return move.isAccepted();
    }

    // Ends a drag that is not dropped, so that the next one starts from a clean state. Each
    // DragOver without a drop is followed by this.
    void Leave()
    {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window->windowHandle(), &leave);
    }

    // Drags the files over Pos and drops them there; whether the drop was
    // taken. Returns once the import it starts is over.
    bool DropFiles(const QStringList& names, QPoint pos = {60, 100})
    {
        QList<QUrl> urls;
        for (const QString& name : names) urls << QUrl::fromLocalFile(folder.filePath(name));
        QMimeData data;
        data.setUrls(urls);
        // A refused drag gets no drop event, just as a window system would not deliver one.
        if (!DragOver(pos, data)) {
            Leave();
            return false;
        }
        QDropEvent drop(pos, FileManagerActions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &drop);
        // The drop leaves the import to a posted event, so that the program the files come from is
        // not kept waiting. Sending the posted events here runs it before the caller looks at the
        // list.
        QCoreApplication::sendPostedEvents(window.get());
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }
};

}  // namespace

TEST_F(FileDropTest, TakesLocalCsvAndTxtFilesAnywhereOnTheWindowAndNothingElse)
{
    const auto local = [this](const char* name) { return QUrl::fromLocalFile(PathOf(name)); };
    // One unsuitable file refuses the whole drag. The extension is compared without regard to case
    // and must be the last one. A host name in the URL is fine when it is this machine, and a
    // source that allows only a move is refused because the window only copies.
    const struct {
        const char* what;
        QList<QUrl> urls;
        Qt::DropActions actions;
        Qt::KeyboardModifiers modifiers;
        bool taken;
    } cases[] = {
        {"csv", {local("a.csv")}, FileManagerActions, Qt::NoModifier, true},
        {"TXT, several", {local("a.TXT"), local("b.Csv"), local("c.txt")}, FileManagerActions, Qt::NoModifier, true},
        {"the source proposes a move", {local("a.csv")}, FileManagerActions, Qt::ShiftModifier, true},
        {"copy only", {local("a.csv")}, Qt::CopyAction, Qt::NoModifier, true},
        {"no URL", {}, FileManagerActions, Qt::NoModifier, false},
        {"other extension", {local("a.png")}, FileManagerActions, Qt::NoModifier, false},
        {"extension not at the end", {local("a.csv.bak")}, FileManagerActions, Qt::NoModifier, false},
        {"no extension", {local("csv")}, FileManagerActions, Qt::NoModifier, false},
        {"one of them another file", {local("a.csv"), local("b.png")}, FileManagerActions, Qt::NoModifier, false},
        {"web address", {QUrl("https://example.com/a.csv")}, FileManagerActions, Qt::NoModifier, false},
        {"file on another host", {QUrl("file://server/share/a.csv")}, FileManagerActions, Qt::NoModifier, false},
        {"file on localhost", {QUrl("file://localhost/tmp/a.csv")}, FileManagerActions, Qt::NoModifier, true},
        {"file on this host",
         {QUrl("file://" + QSysInfo::machineHostName() + "/tmp/a.csv")},
         FileManagerActions,
         Qt::NoModifier,
         true},
        {"move only", {local("a.csv")}, Qt::MoveAction, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        data.setUrls(c.urls);
        EXPECT_EQ(DragOver({60, 100}, data, c.actions, c.modifiers), c.taken);
        Leave();
    }
    QMimeData text;
    text.setText(QStringLiteral("1234"));
    EXPECT_FALSE(DragOver({60, 100}, text)) << "plain text";
    Leave();

    // The list, the entry field, a panel, a check box, a count, a button and
    // the remainder's label: the window answers everywhere alike.
    QMimeData csv, png;
    csv.setUrls({local("a.csv")});
    png.setUrls({local("a.png")});
    // For each point both answers are tried, since a child control that handled drags itself might
    // take or refuse them regardless of the window's rule.
    for (const QPoint pos : {QPoint(60, 100), QPoint(100, 227), QPoint(100, 203), QPoint(180, 60), QPoint(240, 60),
                             QPoint(10, 250), QPoint(200, 250)}) {
        SCOPED_TRACE(window->childAt(pos)->objectName().toStdString());
        EXPECT_TRUE(DragOver(pos, csv));
        Leave();
        EXPECT_FALSE(DragOver(pos, png));
        Leave();
    }
    // Hovering and leaving alone must not import or report anything.
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileDropTest, DroppedFilesAreImportedInTheirOrder)
{
    Enter(7);
    WriteFile(PathOf("b.TXT"), "5000\r\nabc\r\n");
    WriteFile(PathOf("a.csv"), "\"1,234\"\r\n");
    // The files are dropped in the order b, a, so the rows show that this order is kept and the
    // names are not sorted: 7 + 5,000 + 1,234 = 6,241.
    EXPECT_TRUE(DropFiles({"b.TXT", "a.csv"}, {100, 227}));  // over the entry field
    EXPECT_EQ(RowsShown(), Rows({"7", "5,000", "1,234"}));
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(Shown("Kei"), "6,241");
    EXPECT_TRUE(boxes.empty());
}

// File managers may name this machine in the URL.
TEST_F(FileDropTest, FilesNamedWithThisMachinesHostAreImported)
{
    WriteFile(PathOf("a.csv"), "100\r\n");
    WriteFile(PathOf("b.csv"), "20\r\n");
    QList<QUrl> urls;
    for (const auto& [host, name] :
         {std::pair{QStringLiteral("localhost"), "a.csv"}, std::pair{QSysInfo::machineHostName(), "b.csv"}}) {
        QUrl url = QUrl::fromLocalFile(PathOf(name));
        url.setHost(host);
        urls << url;
    }
    QMimeData data;
    data.setUrls(urls);
    ASSERT_TRUE(DragOver({60, 100}, data));
    // The URLs here carry a host, which DropFiles does not set, so the drop is sent by hand. The
    // posted import is run the same way.
    QDropEvent drop({60, 100}, FileManagerActions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &drop);
    QCoreApplication::sendPostedEvents(window.get());
    EXPECT_EQ(RowsShown(), Rows({"100", "20"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileDropTest, TheThousandRowLimitHoldsAcrossDroppedFiles)
{
    WriteFile(PathOf("ones.csv"), Lines(600, "1"));
    WriteFile(PathOf("twos.csv"), Lines(600, "2"));
    WriteFile(PathOf("threes.csv"), Lines(5, "3"));
    // The second file fits with 400 of its 600 rows and the third not at all: 600 + 400 × 2 =
    // 1,400. One box is given for the whole drop, not one per file.
    EXPECT_TRUE(DropFiles({"ones.csv", "twos.csv", "threes.csv"}));
    ASSERT_EQ(list->count(), 1000);
    EXPECT_EQ(list->item(599)->text(), Row("1"));
    EXPECT_EQ(list->item(600)->text(), Row("2"));
    EXPECT_EQ(list->item(999)->text(), Row("2"));
    EXPECT_EQ(Shown("Kei"), "1,400");
    EXPECT_EQ(BoxTexts(), QStringList{ImportFilled});
    EXPECT_EQ(cursorsDuringBoxes, std::vector<bool>{true});

    // Into the full list: nothing is added and nothing is said.
    boxes.clear();
    // The drop is still accepted with the list full, as the window judges a drag by its files and
    // not by the room left.
    EXPECT_TRUE(DropFiles({"threes.csv"}));
    EXPECT_EQ(list->count(), 1000);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileDropTest, AFileThatCannotBeReadIsReportedAndTheOthersAreImported)
{
    // A folder with a .txt name passes the check made while dragging, which goes by the name, so
    // the import itself has to recognise it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf("pipe.csv")).constData(), 0600), 0);
    WriteFile(PathOf("ok.csv"), "300\r\n");
    EXPECT_TRUE(DropFiles({"missing.txt", "folder.txt", "pipe.csv", "ok.csv"}));
    // Each box asks whether to skip the files still to come; the hook answers no.
    const auto skipRest = [](int filesAfter) {
        return QStringLiteral("\n\n残りの%1個のファイルは読み込まずに飛ばしますか？").arg(filesAfter);
    };
    // The number falls from 3 to 1 as the files are worked through. Since the answer is no each
    // time, the readable file at the end is still imported.
    EXPECT_EQ(BoxTexts(),
              QStringList({CouldNotRead(PathOf("missing.txt"), "ファイルが見つかりません。") + skipRest(3),
                           CouldNotRead(PathOf("folder.txt"), "ファイルではなくフォルダーです。") + skipRest(2),
                           CouldNotRead(PathOf("pipe.csv"), "通常のファイルではありません（デバイスやパイプなど）。") +
                               skipRest(1)}));
    for (const Box& box : boxes) EXPECT_EQ(box.kind, rtl::MessageKind::Error);
    EXPECT_EQ(cursorsDuringBoxes, std::vector<bool>({false, false, false}));
    EXPECT_EQ(RowsShown(), Rows({"300"}));
}

TEST_F(FileDropTest, AfterAFileThatCannotBeReadTheRestCanBeSkipped)
{
    WriteFile(PathOf("ok.csv"), "300\r\n");
    QStringList names;
    for (int i = 0; i < 500; ++i) names << QStringLiteral("missing%1.txt").arg(i);
    QStringList questions;
    // The lambda refers to a local list, so the previous hook has to be put back before the test
    // ends.
    const rtl::AnswerHook previous = rtl::SetAnswerHook([&](const QString& text) {
        questions << text;
        return true;  // skip the rest
    });
    // The same readable file stands before and after the 500 missing ones. One row of 300 shows
    // that files already read are kept and that skipping leaves out the last file as well.
    EXPECT_TRUE(DropFiles(QStringList{QStringLiteral("ok.csv")} + names + QStringList{QStringLiteral("ok.csv")}));
    rtl::SetAnswerHook(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, rtl::MessageKind::Error);
    EXPECT_TRUE(boxes[0].text.contains(PathOf("missing0.txt"))) << boxes[0].text.toStdString();
    // After the first missing file, 499 missing ones and the last ok.csv remain, which makes 500.
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("残りの500個のファイル"))) << boxes[0].text.toStdString();
    EXPECT_EQ(questions, QStringList{boxes[0].text});
    EXPECT_EQ(cursorsDuringBoxes, std::vector<bool>{false});
    EXPECT_EQ(RowsShown(), Rows({"300"}));
}

// A file that never ends: the kernel's table of this process's pages, a
// regular file of no size whose reading goes on for terabytes.
TEST_F(FileDropTest, AnImportThatTakesLongShowsItsProgressAndCanBeStopped)
{
    const QString endless = PathOf("endless.txt");
    // The link gives the endless file a name with .txt, as a drop is accepted by its extension.
    // Where the file cannot be opened, the test is skipped.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), endless));
    if (!QFile(endless).open(QIODevice::ReadOnly)) GTEST_SKIP() << "no page map here";
    Enter(5);
    QElapsedTimer clock;
    clock.start();
    // -1 means that the progress window has not been seen. Once set, it also stops the timer's
    // handler from clicking the button a second time.
    qint64 shownAfter = -1;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("ImportProgress"));
        if (progress == nullptr || !progress->isVisible() || shownAfter >= 0) return;
        shownAfter = clock.elapsed();
        // The timer can find and click the button only because the import keeps processing events
        // while it reads.
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    stopper.start(10);
    EXPECT_TRUE(DropFiles({"endless.txt"}));
    // The window appears after half a second at the earliest, so short imports do not flash it up.
    // A stopped import adds no rows and gives no box.
    EXPECT_GE(shownAfter, 500);
    EXPECT_EQ(RowsShown(), Rows({"5"}));
    EXPECT_TRUE(boxes.empty());
}

// ---- Import from the clipboard ------------------------------------------------

TEST_F(MainWindowTest, ClipboardImportLineLimitAndCells)
{
    // Lines and rows have separate limits. 1001 lines are refused outright, even though all but
    // one are empty, while 600 lines with two cells are accepted and cut off at 1000 rows. A lone
    // CR ends a line too.
    const struct {
        const char* what;
        std::string text;
        int rows;
        QStringList boxes;
    } cases[] = {
        {"1000 lines", Lines(1000, "7"), 1000, {ImportFilled}},
        {"1000 lines, no final line end", Lines(999, "7") + "7", 1000, {ImportFilled}},
        {"1001 lines", "5\r\n" + Lines(1000, ""), 0, {ClipboardTooLong}},
        {"600 lines of two cells", Lines(600, "1\t2"), 1000, {ImportFilled}},
        {"old Mac line ends", "500\r600\r700\r", 3, {}},
        {"3 x 2 block", "1\t2\t3\r\n4\t5\t6\r\n", 6, {}},
    };
    for (const auto& c : cases) {
        Click("Button3");
        boxes.clear();
        PasteAndImport(c.text);
        EXPECT_EQ(list->count(), c.rows) << c.what;
        EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
        // For the refused text this expects -1, so nothing may be selected in the empty list.
        EXPECT_EQ(SelectedRow(), c.rows - 1) << c.what;
    }
    EXPECT_EQ(RowsShown(), Rows({"1", "2", "3", "4", "5", "6"}));
    // The cursor records are not cleared in the loop, so they run on over the cases: the first two
    // belong to the filled lists and index 2 to the line limit.
    EXPECT_EQ(cursorsDuringBoxes[2], false);  // the line limit is told after the busy cursor
}

TEST_F(MainWindowTest, ClipboardImportRecomputesOnlyWhenItRuns)
{
    Enter(10000);
    // A box changed without a click: the panels show the old result until
    // the next recomputation.
    Find<QCheckBox>("CheckBox1")->setChecked(false);
    // A refused text must leave everything as it was, including the panels, which still show one
    // 10000 note although that box is now off.
    PasteAndImport(Lines(1001, "1"));
    EXPECT_EQ(Shown("Mai1"), "1");
    EXPECT_EQ(list->count(), 1);

    // An empty clipboard adds no rows but counts as an import that ran: the panels are recomputed,
    // 10,000 becomes two 5000 notes, and the last row is selected.
    QGuiApplication::clipboard()->clear();
    list->clearSelection();
    Click("Button4");
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(Shown("Mai1"), "0");
    EXPECT_EQ(Shown("Mai2"), "2");
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(BoxTexts(), QStringList{ClipboardTooLong});
}

TEST_F(MainWindowTest, MemoTenkaiTurnsTheStagedTextIntoRows)
{
    // Tabs and line ends both separate amounts, x gives no row, and the last line needs no line
    // end: 12 + 34 + 56 = 102.
    TFSubProbe::Memo2(*window) = "12\t34\r\nx\r\n56";
    window->MemoTenkai();
    EXPECT_EQ(RowsShown(), Rows({"12", "34", "56"}));
    EXPECT_EQ(Shown("Kei"), "102");
}

// ---- Export -------------------------------------------------------------------

TEST_F(MainWindowTest, CopiesTheTenCountsByteForByte)
{
    // The text is turned into CP932, the encoding the expected bytes are written in, so spaces,
    // tabs and line ends are compared exactly.
    const auto copied = [] { return rtl::ToCp932(QGuiApplication::clipboard()->text()); };
    Click("Button5");
    // All ten denominations are copied, unused ones with 0, so the block always has the same ten
    // lines. The leading spaces are part of the captions.
    EXPECT_EQ(copied(),
              "10000\t0\r\n 5000\t0\r\n 2000\t0\r\n 1000\t0\r\n  500\t0\r\n"
              "  100\t0\r\n   50\t0\r\n   10\t0\r\n    5\t0\r\n    1\t0\r\n");

    Enter(12345);
    Enter(8768);
    Click("Button5");
    EXPECT_EQ(copied(),
              "10000\t1\r\n 5000\t1\r\n 2000\t0\r\n 1000\t5\r\n  500\t1\r\n"
              "  100\t5\r\n   50\t1\r\n   10\t5\r\n    5\t2\r\n    1\t3\r\n");
    EXPECT_EQ(list->count(), 2);
}

TEST_F(MainWindowTest, SaveAddsTheDigitsOfEveryRowToTheChosenFile)
{
    const QString path = PathOf("saved.txt");
    // The empty list opens no dialog, so this answer stays pending and serves the second click
    // below as well.
    auto answer = Answer("SaveDialog1", path);
    Click("Button2");  // empty list: no dialog
    EXPECT_FALSE(answer->shown);

    Enter(1234);
    Enter(-500);
    Enter(0);
    Click("Button2");
    ASSERT_TRUE(answer->shown);
    // The proposed name is MAB, twelve digits and .txt. A pattern is used because the digits
    // differ from run to run.
    const QRegularExpression proposed(QStringLiteral("^MAB\\d{12}\\.txt$"));
    EXPECT_TRUE(proposed.match(QFileInfo(answer->offered).fileName()).hasMatch()) << answer->offered.toStdString();
    // Amounts are written as bare digits, without separator or minus sign: 1,234 gives 1234 and
    // -500 gives 500.
    EXPECT_EQ(ReadFile(path), "1234\r\n500\r\n0\r\n");

    // Again into the same file, without a question; the proposal is fresh.
    answer = Answer("SaveDialog1", path);
    Click("Button2");
    EXPECT_TRUE(proposed.match(QFileInfo(answer->offered).fileName()).hasMatch()) << answer->offered.toStdString();
    EXPECT_EQ(ReadFile(path), "1234\r\n500\r\n0\r\n1234\r\n500\r\n0\r\n");

    answer = Answer("SaveDialog1", QString());
    Click("Button2");
    EXPECT_TRUE(answer->shown);
    // One save is 6 + 5 + 3 = 14 bytes, so two make 28. The cancelled dialog added nothing.
    EXPECT_EQ(ReadFile(path).size(), 28u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(list->count(), 3);
}

TEST_F(MainWindowTest, SaveKeepsWhatTheFileHeldAndCutsAtCtrlZ)
{
    Enter(1234);
    // The rows are put straight after the existing bytes. Without a final line end the first
    // amount joins the last line, 500 and 1234 becoming 5001234. Ctrl+Z marks at the end are
    // removed first, since an import would stop reading there.
    const struct {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"no_line_end.txt", "500", "5001234\r\n"},
        {"ctrl_z.txt", "12\r\n\x1a\x1a", "12\r\n1234\r\n"},
    };
    for (const auto& c : cases) {
        const QString path = PathOf(c.name);
        WriteFile(path, c.before);
        Answer("SaveDialog1", path);
        Click("Button2");
        EXPECT_EQ(ReadFile(path), c.after) << c.name;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, SaveWaitsForALockHeldElsewhereThenSaysTheFileIsInUse)
{
    Enter(1234);
    const QString path = PathOf("shared.txt");
    WriteFile(path, "7\r\n");
    // Another program's lock on the whole file, released after hold (the
    // save waits on this thread).
    const auto lockFor = [&](std::chrono::milliseconds hold) {
        // An open-file-description lock belongs to this descriptor and not to the process, so it
        // conflicts with the program's own lock within the same process. The zeroed length means
        // up to the end of the file. Closing the descriptor releases it.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        return std::thread([fd, hold] {
            std::this_thread::sleep_for(hold);
            ::close(fd);
        });
    };

    // Held longer than the save is prepared to wait, so it must give up by itself. The lower bound
    // below shows that it kept trying for at least two seconds.
    std::thread holder = lockFor(std::chrono::milliseconds(4000));
    QElapsedTimer clock;
    clock.start();
    Answer("SaveDialog1", path);
    Click("Button2");
    EXPECT_GE(clock.elapsed(), 2000);
    ExpectOneErrorBox(CouldNotSave(path, "ほかのプログラムが使用中です。"));
    EXPECT_EQ(ReadFile(path), "7\r\n");
    // The thread must be joined before holder is assigned again, as assigning to a running
    // std::thread ends the program.
    holder.join();

    // Released while the save waits: the save completes.
    boxes.clear();
    cursorsDuringBoxes.clear();
    // Here the lock goes after 300 ms, well within the waiting time, so the save goes through and
    // appends its row without a box.
    holder = lockFor(std::chrono::milliseconds(300));
    const auto answer = Answer("SaveDialog1", path);
    Click("Button2");
    holder.join();
    ASSERT_TRUE(answer->shown);
    EXPECT_TRUE(boxes.empty()) << BoxTexts().join(u'|').toStdString();
    EXPECT_EQ(ReadFile(path), "7\r\n1234\r\n");
}

TEST_F(MainWindowTest, SaveIntoAMissingFolderIsReportedAndWritesNothing)
{
    Enter(1234);
    const QString path = PathOf("no_such_folder/list.txt");
    Answer("SaveDialog1", path);
    Click("Button2");
    ExpectOneErrorBox(CouldNotSave(path, "保存先のフォルダーが見つかりません。"));
    EXPECT_FALSE(QFileInfo::exists(path));
    // The missing folder must not be created on the way either, and the row stays in the list so
    // that it can be saved elsewhere.
    EXPECT_FALSE(QFileInfo::exists(PathOf("no_such_folder")));
    EXPECT_EQ(list->count(), 1);
}
