// The 一覧表 beside the main window, the main list's own keys, marks and
// names, and a half-typed amount kept across the program's dialogs: on the
// real windows.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/ListBox.h"
#include "controls/NValEdit.h"
#include "mainwindow/ListTableWindow.h"
#include "qtcore/Cp932Qt.h"
#include "tests/list_window_fixture.h"
#include "tests/mainwindow_probe.h"
#include "widgets/Beep.h"
#include "widgets/MessageBox.h"

// Texts in the failure messages as they read.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The amounts add up to 294,708. The first name has a space inside it, and the third row begins
// with an empty cell before its tab, which gives a row without a name. Tests count on these three
// shapes.
const std::string NamedRows = "山口 花子\t273,595\r\n佐藤\t8768\r\n\t12345\r\n";

// Adds to the window fixture a beep counter and the table window with its widgets. The pointers to
// those widgets stay null until OpenTable has run, so Cells, Headings, EditCell and TableShowsList
// may be called only after it.
class ListTableTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the next step uses its window. That window
        // must then be active: Key and Type send to the application's focus widget, and there is
        // none while no window is active.
        ListWindowTest::SetUp();
        Activate(window.get());
        previousBeep = rtl::SetBeepHook([this] { ++beeps; });
    }

    void TearDown() override
    {
        // The hook's lambda holds this fixture's address, so the previous hook goes back before
        // the fixture is destroyed. Left in place, the next beep would write to a dead counter.
        rtl::SetBeepHook(previousBeep);
        ListWindowTest::TearDown();
    }

    static void Activate(QWidget* target)
    {
        target->activateWindow();
        // A failed ASSERT leaves only this helper, not the test that called it. The failure is
        // still recorded, but the calling test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(target));
    }

    void Import(const std::string& staged)
    {
        // Staging the text in Memo2 and expanding it skips the clipboard and the file dialogs. The
        // rows are appended: three lines imported into a list of two rows give five.
        TFSubProbe::Memo2(*window) = staged;
        window->MemoTenkai();
    }

    // Opens the table with its key from the main window's field and waits
    // until it has the focus.
    void OpenTable()
    {
        // The key goes to the field because F4 has to work from where amounts are typed. The table
        // pointer is read only after the key, since the key is what brings the table up.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F4);
        table = TFSubProbe::ListTable(*window);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(table));
        view = table->findChild<QTableView*>(QStringLiteral("ListTableView"));
        total = table->findChild<QTableView*>(QStringLiteral("ListTableTotal"));
        search = table->findChild<QLineEdit*>(QStringLiteral("ListTableSearch"));
        ASSERT_TRUE(view && total && search);
        // Focus in the rows is a precondition for the tests that follow, as their keys go to
        // whichever widget has it.
        ASSERT_TRUE(view->hasFocus());
    }

    // The cells of the table as shown, row by row; the 合計 line last.
    QList<QStringList> Cells() const
    {
        // Texts come from the models and not from painted cells, so rows scrolled out of sight are
        // included. As the total line is added last, Cells().last().at(2) is the total amount
        // whatever the number of rows.
        QList<QStringList> cells;
        const auto line = [](const QAbstractItemModel& model, int row) {
            QStringList texts;
            for (int c = 0; c < model.columnCount(); ++c) texts << model.index(row, c).data().toString();
            return texts;
        };
        for (int r = 0; r < view->model()->rowCount(); ++r) cells << line(*view->model(), r);
        cells << line(*total->model(), 0);
        return cells;
    }

    QStringList Headings() const
    {
        QStringList headings;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            headings << view->model()->headerData(c, Qt::Horizontal).toString();
        return headings;
    }

    QStringList ListRows() const
    {
        // Gives one string per row in list order, name first: "山口 花子 273,595", or just "12,345"
        // for a row without a name. Trimming removes the padding that right-justifies the amounts.
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) {
            const QString name = list->item(i)->data(TListBox::NameRole).toString();
            rows << (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + list->item(i)->text().trimmed();
        }
        return rows;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Each character to wherever the focus is then, as typing does.
    static void Type(const QString& text)
    {
        // The focus is looked up again for each character because the first one can move it: in
        // the table it opens a cell editor, in the main list it passes the focus to the entry
        // field.
        for (const QChar c : text) {
            // keyClicks works on Latin-1 characters, so anything beyond ASCII is sent as a key
            // event without a real key code that carries the character as its text.
            if (c.unicode() < 0x80) QTest::keyClicks(QApplication::focusWidget(), QString(c));
            else QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
        }
    }

    // Types Text into the cell of the table's Row and Column and confirms
    // it with Enter; the editor closes, and the table follows, once the
    // events of the key are done.
    void EditCell(int row, int column, const QString& text, bool startWithF2 = false)
    {
        // Row and column are those of the view as it is sorted and filtered now, not of the list.
        // Without F2, the first typed character is what opens the editor.
        view->setCurrentIndex(view->model()->index(row, column));
        if (startWithF2) Key(Qt::Key_F2);
        Type(text);
        Key(Qt::Key_Return);
        // Both conditions are needed: focus back in the view shows that the editor has closed, and
        // TableShowsList shows that the edit has reached list, table and total. Checks made
        // earlier could read the old texts.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == view && TableShowsList(); }));
    }

    // Whether every row shown reads as its row of the list, and the 合計
    // line as the main window's total.
    bool TableShowsList() const
    {
        const QAbstractItemModel& shown = *view->model();
        for (int r = 0; r < shown.rowCount(); ++r) {
            // Column 0 holds the row's number in the list, counted from 1, so subtracting 1 finds
            // the list row behind a shown row in any sort order. A text that is no number becomes
            // 0, asks for item -1, gets null and ends in false.
            const QListWidgetItem* row = list->item(shown.index(r, 0).data().toInt() - 1);
            if (row == nullptr || shown.index(r, 1).data() != row->data(TListBox::NameRole).toString() ||
                shown.index(r, 2).data() != row->text().trimmed())
                return false;
        }
        // Row counts are not compared, so a filtered table can match too. With no rows shown, the
        // answer rests on the total alone; tests that care about the number of rows check it
        // themselves.
        return total->model()->index(0, 2).data() == Panel(QStringLiteral("Kei"));
    }

    ListTableWindow* table = nullptr;
    QTableView* view = nullptr;
    QTableView* total = nullptr;
    QLineEdit* search = nullptr;
    int beeps = 0;
    std::function<void()> previousBeep;
};

}  // namespace

// ---- the table window ----------------------------------------------------------

TEST_F(ListTableTest, OpensBesideTheMainWindowWithEveryFigureAndATotalLine)
{
    Import(NamedRows);
    window->move(0, 0);  // room on the screen beside it
    OpenTable();
    // There is no 2000 column because that denomination starts unchecked. Count columns start at
    // index 3, after number, name and amount, and the remainder comes last, here at index 12.
    EXPECT_EQ(Headings(),
              (QStringList{"No", "名前", "金額", "10000", "5000", "1000", "500", "100", "50", "10", "5", "1", "余"}));
    // Each row is broken down on its own and the total line adds the pieces: 273,595 takes 27
    // notes of 10000 and 12,345 takes 1, so the total shows 28. Breaking down 294,708 in one go
    // would give 29.
    EXPECT_EQ(Cells(), (QList<QStringList>{
                           {"1", "山口 花子", "273,595", "27", "0", "3", "1", "0", "1", "4", "1", "0", "0"},
                           {"2", "佐藤", "8,768", "0", "1", "3", "1", "2", "1", "1", "1", "3", "0"},
                           {"3", "", "12,345", "1", "0", "2", "0", "3", "0", "4", "1", "0", "0"},
                           {"合計", "3件", "294,708", "28", "1", "8", "2", "5", "2", "9", "3", "3", "0"},
                       }));
    // Beside the main window, not over it, and resizable.
    const QRect main = window->frameGeometry();
    const QRect beside = table->frameGeometry();
    EXPECT_FALSE(main.intersects(beside)) << beside.x() << " " << main.right();
    // A window of fixed size has equal minimum and maximum sizes, so a difference means it can be
    // resized.
    EXPECT_NE(table->minimumSize(), table->maximumSize());
    // The 合計 line stays under the rows, whatever is scrolled.
    EXPECT_GE(total->geometry().top(), view->geometry().bottom());
    // The total line is a separate table, so its figures stand under their columns only while both
    // headers keep the same section sizes. The amount column stands for the rest here.
    EXPECT_EQ(total->horizontalHeader()->sectionSize(2), view->horizontalHeader()->sectionSize(2));

    // The list's menu opens it too; F4 there goes back to the main window.
    Key(Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    table->close();
    // Emitting the signal stands for a right-click at that point of the list. The menu it opens is
    // a child of the window, which is how the next line finds it.
    emit list->customContextMenuRequested(QPoint(5, 5));
    auto* menu = window->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QAction* open = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("一覧表...")) open = action;
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::Key_F4));
    const QSize sized(900, 333);
    // The size is set while the table is closed. Finding it again after reopening through the same
    // pointer shows that the window was kept and not built anew with a default size.
    table->resize(sized);
    // trigger() runs the action without closing the menu, so the menu is closed by hand; left
    // open, it would go on grabbing the input.
    open->trigger();
    menu->close();
    ASSERT_TRUE(QTest::qWaitForWindowActive(table));
    EXPECT_EQ(table->size(), sized);  // for the session
}

TEST_F(ListTableTest, NamesAndAmountsAreEditedInPlaceAsOneUndoStepEach)
{
    Import(NamedRows);
    // Kept to show, after the undo steps at the end, that the total returns to its starting figure
    // together with the rows.
    const QString totalBefore = Panel(QStringLiteral("Kei"));
    OpenTable();

    // The cases build on each other, so their order matters: each ListAfter holds the edits before
    // it. The first name loses its leading full-width space and its trailing space but keeps the
    // one inside. After the second case the total is 50,000 + 8,768 + 12,345 = 71,113.
    const struct {
        const char* Label;
        int Row, Column;
        QString Typed;
        bool F2;
        QStringList ListAfter;
        QString Kei;
    } cases[] = {
        {"a name, started with F2",
         1,
         1,
         QStringLiteral("　鈴木 一郎 "),
         true,
         {"山口 花子 273,595", "鈴木 一郎 8,768", "12,345"},
         "294,708"},
        {"an amount, started by typing it",
         0,
         2,
         QStringLiteral("50000"),
         false,
         {"山口 花子 50,000", "鈴木 一郎 8,768", "12,345"},
         "71,113"},
        {"an amount of ten digits keeps nine",
         2,
         2,
         QStringLiteral("1234567890"),
         false,
         {"山口 花子 50,000", "鈴木 一郎 8,768", "123,456,789"},
         "123,515,557"},
        {"a name on a row without one",
         2,
         1,
         QStringLiteral("x"),
         true,
         {"山口 花子 50,000", "鈴木 一郎 8,768", "x 123,456,789"},
         "123,515,557"},
    };
    for (const auto& c : cases) {
        EditCell(c.Row, c.Column, c.Typed, c.F2);
        EXPECT_EQ(ListRows(), c.ListAfter) << c.Label;
        EXPECT_EQ(Panel(QStringLiteral("Kei")), c.Kei) << c.Label;
        EXPECT_EQ(Cells().last().at(2), c.Kei) << c.Label;
        EXPECT_EQ(view->currentIndex().row(), c.Row) << c.Label;  // the row keeps its place
    }
    // Of 1234567890 the last digit is refused with a beep and 123,456,789 remains. One beep in all
    // also shows that the other three edits were accepted silently.
    EXPECT_EQ(beeps, 1);  // the tenth digit

    // Escape leaves the cell as it was.
    view->setCurrentIndex(view->model()->index(0, 2));
    // Typing opens the editor and replaces the amount in it, so 777 would be stored if Escape
    // confirmed. The wait lets the editor close before the list is read.
    Type(QStringLiteral("777"));
    Key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == view; }));
    EXPECT_EQ(ListRows().first(), "山口 花子 50,000");

    // Every edit undone from the table, one step each, the main window
    // following.
    for (int i = 0; i < 4; ++i) Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListRows(), (QStringList{"山口 花子 273,595", "佐藤 8,768", "12,345"}));
    EXPECT_EQ(Panel(QStringLiteral("Kei")), totalBefore);
    // After the undo of everything, one redo brings back the earliest edit, the name in the second
    // row, and not the latest.
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ListRows().at(1), "鈴木 一郎 8,768");
}

TEST_F(ListTableTest, DeleteRemovesTheSelectedRowsAsOneStep)
{
    Import("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    OpenTable();
    // Making the row current also selects it, and Shift+Down extends the selection by one. Adding
    // row 5 separately leaves a gap at row 4, so the deletion has to cope with rows that are not
    // adjacent: 1 + 4 + 6 = 11 remains.
    view->setCurrentIndex(view->model()->index(1, 0));
    Key(Qt::Key_Down, Qt::ShiftModifier);                       // rows 2 and 3
    view->selectionModel()->select(view->model()->index(4, 0),  // and 5
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Key(Qt::Key_Delete);
    EXPECT_EQ(ListRows(), (QStringList{"1", "4", "6"}));
    EXPECT_EQ(Panel(QStringLiteral("Kei")), "11");
    EXPECT_EQ(Cells().last().at(1), "3件");
    // A single undo has to bring back all three rows in their old places. If each row were a step
    // of its own, the total would stay below 21.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListRows(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Panel(QStringLiteral("Kei")), "21");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ListRows(), (QStringList{"1", "4", "6"}));

    // Without a selection Delete takes the current row.
    view->clearSelection();
    // NoUpdate makes the row current without selecting it, which separates the two states that
    // Delete has to tell apart.
    view->selectionModel()->setCurrentIndex(view->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    Key(Qt::Key_Delete);
    EXPECT_EQ(ListRows(), (QStringList{"4", "6"}));
}

TEST_F(ListTableTest, SortAndSearchChangeOnlyTheView)
{
    Import("山口 花子\t5000\r\n\t12345\r\n田中\t700\r\n山口 太郎\t9000\r\n");
    const QStringList listOrder = ListRows();
    OpenTable();
    // Number and name are joined so that one string tells both which list row is shown and where:
    // "3田中" is the third row of the list, and a bare "2" is the second row, which has no name.
    const auto shownNames = [this] {
        QStringList names;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            names << view->model()->index(r, 0).data().toString() + view->model()->index(r, 1).data().toString();
        return names;
    };
    const struct {
        const char* Label;
        int Column;
        Qt::SortOrder Order;
        QString Search;
        QStringList Shown;
        QString Found;
    } cases[] = {
        {"amount", 2, Qt::AscendingOrder, {}, {"3田中", "1山口 花子", "4山口 太郎", "2"}, "4件"},
        {"amount descending", 2, Qt::DescendingOrder, {}, {"2", "4山口 太郎", "1山口 花子", "3田中"}, "4件"},
        {"name, sorted still",
         2,
         Qt::DescendingOrder,
         QStringLiteral("山口"),
         {"4山口 太郎", "1山口 花子"},
         "4件中 2件"},
        {"amount digits", 0, Qt::AscendingOrder, QStringLiteral("12,3"), {"2"}, "4件中 1件"},
        {"No", 0, Qt::AscendingOrder, {}, {"1山口 花子", "2", "3田中", "4山口 太郎"}, "4件"},
    };
    // Heading and search box are set together in each case, so a case never inherits an earlier
    // filter. The list order and the total of 27,045 must hold even when the search leaves one
    // row.
    for (const auto& c : cases) {
        view->horizontalHeader()->setSortIndicator(c.Column, c.Order);  // as a click on the heading
        search->setText(c.Search);
        EXPECT_EQ(shownNames(), c.Shown) << c.Label;
        EXPECT_EQ(table->findChild<QLabel*>(QStringLiteral("ListTableFound"))->text(), c.Found) << c.Label;
        EXPECT_EQ(ListRows(), listOrder) << c.Label;
        EXPECT_EQ(Cells().last().at(2), "27,045") << c.Label;  // the whole list's total
    }

    // Edits in a sorted view reach the right row of the list.
    view->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    // The last case above left the search empty, so four rows are shown. By falling amount they
    // are 12,345, 9,000, 5,000 and 700, which puts 田中 at view row 3 although it is row 2 of the
    // list, counted from 0.
    EditCell(3, 2, QStringLiteral("1"));  // 田中, the smallest
    EXPECT_EQ(ListRows().at(2), "田中 1");
    // The current cell must stay with the edited person even where a new amount moves the row, so
    // the name is read at the current index and not at a fixed row.
    EXPECT_EQ(view->model()->index(view->currentIndex().row(), 1).data().toString(), "田中");
}

TEST_F(ListTableTest, TheTableFollowsTheMainWindow)
{
    Import(NamedRows);
    OpenTable();
    Activate(window.get());
    // Each change starts from the result of the one before. The undo step takes the added 1,000
    // back but leaves the check boxes alone, so 13 columns remain; deleting the first row then
    // leaves 294,708 - 273,595 = 21,113.
    const struct {
        const char* Label;
        std::function<void()> Change;
        int Rows;
        int Columns;
        QString Total;
    } cases[] = {
        {"Enter in the field", [&] { Enter(1000); }, 4, 13, "295,708"},
        {"a box unchecked", [&] { window->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click(); }, 4, 12,
         "295,708"},
        {"a box checked", [&] { window->findChild<QCheckBox*>(QStringLiteral("CheckBox3"))->click(); }, 4, 13,
         "295,708"},
        {"Ctrl+Z in the main window", [&] { QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier); }, 3, 13, "294,708"},
        {"Delete in the list",
         [&] {
             list->setFocus();
             list->setCurrentRow(0);
             QTest::keyClick(list, Qt::Key_Delete);
         },
         2, 13, "21,113"},
        {"a row's text set directly",
         [&] {
             // Setting the text directly goes past the window's own editing, so Calc() is called
             // to bring the totals up to date. The raw value counts ten-thousandths: 50000 is 5
             // yen, and 5 + 12,345 = 12,350.
             list->item(0)->setText(rtl::FromCp932(MakeAmountRow(rtl::Currency::FromRaw(50000))));
             window->Calc();
         },
         2, 13, "12,350"},
        {"ｸﾘｱ", [&] { QTest::keyClick(list, Qt::Key_F8, Qt::ShiftModifier); }, 0, 13, "0"},
    };
    for (const auto& c : cases) {
        c.Change();
        // qWaitFor runs the event loop until table and list agree, so the table may follow a
        // little later than the change itself. The counts below are then read from a settled
        // table.
        EXPECT_TRUE(QTest::qWaitFor([this] { return TableShowsList(); })) << c.Label;
        EXPECT_EQ(view->model()->rowCount(), c.Rows) << c.Label;
        EXPECT_EQ(view->model()->columnCount(), c.Columns) << c.Label;
        EXPECT_EQ(Cells().last().at(2), c.Total) << c.Label;
        EXPECT_EQ(Panel(QStringLiteral("Kei")), c.Total) << c.Label;
    }
}

TEST_F(ListTableTest, ScreenReadersReadEachRowAndCountCell)
{
    Import(NamedRows);
    OpenTable();
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(grid, nullptr);
    QAccessibleTableInterface* cells = grid->tableInterface();
    ASSERT_NE(cells, nullptr);
    // The first three columns give the whole row, so a listener hears who and how much from any of
    // them. Count columns give denomination and number of pieces instead, and a missing name is
    // left out without a gap.
    const struct {
        int Row, Column;
        const char* Name;
    } cases[] = {
        {0, 0, "1 山口 花子 273,595円"},
        {0, 1, "1 山口 花子 273,595円"},
        {2, 2, "3 12,345円"},
        {0, 3, "10000円 27枚"},
        {1, 11, "1円 3枚"},
        {1, 12, "余 0円"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* cell = cells->cellAt(c.Row, c.Column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(c.Name)) << c.Row << "," << c.Column;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(total)->tableInterface()->cellAt(0, 2)->text(QAccessible::Name),
              "合計 294,708円");
}

// ---- the main list ---------------------------------------------------------------

TEST_F(ListTableTest, AmountKeysTypedInTheListGoToTheField)
{
    // The list has the focus in each case. TypedBefore is what the field already holds: a key has
    // to continue that amount, as "12" and then "3" give "123", and not start a new one. A minus
    // goes to the front wherever it is typed.
    const struct {
        const char* Label;
        const char* TypedBefore;
        std::function<void()> Keys;
        QString Field;
    } cases[] = {
        {"digits", "", [] { Type(QStringLiteral("50000")); }, "50,000"},
        {"a digit after a half-typed amount", "12", [] { QTest::keyClicks(QApplication::focusWidget(), "3"); }, "123"},
        {"Backspace", "123", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace); }, "12"},
        {"minus", "5", [] { QTest::keyClicks(QApplication::focusWidget(), "-"); }, "-5"},
        {"point", "5", [] { QTest::keyClicks(QApplication::focusWidget(), "."); }, "5."},
    };
    // One row is needed so that the count check below means something: a key wrongly handled by
    // the list, Backspace for instance, would have a selected row to delete.
    Enter(700);
    for (const auto& c : cases) {
        edit->SetValue(0);
        edit->setFocus();
        QTest::keyClicks(edit, c.TypedBefore);
        list->setFocus();
        list->setCurrentRow(0);
        c.Keys();
        EXPECT_EQ(QApplication::focusWidget(), edit) << c.Label;
        EXPECT_EQ(edit->text(), c.Field) << c.Label;
        EXPECT_EQ(list->count(), 1) << c.Label;
    }

    // 50000 and Enter with the list focused: the amount is added, no row goes.
    edit->SetValue(0);
    list->setFocus();
    list->setCurrentRow(0);
    // All five digits are sent to the list itself, even once the first has moved the focus to the
    // field. Enter then goes through Key to the focused field and adds the amount.
    QTest::keyClicks(list, "50000");
    Key(Qt::Key_Return);
    EXPECT_EQ(ListRows(), (QStringList{"700", "50,000"}));
    // Enter in the list still deletes its selected row.
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(ListRows(), QStringList{"50,000"});
}

TEST_F(ListTableTest, DeleteInTheListRemovesTheSelectedRowAsOneStep)
{
    for (int amount : {100, 20, 3}) Enter(amount);
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(ListRows(), (QStringList{"100", "3"}));
    EXPECT_EQ(Panel(QStringLiteral("Kei")), "103");
    // The deletion leaves no row selected, so this key must do nothing, and leave no undo step
    // either: the single undo below has to bring back the 20 in its old place.
    QTest::keyClick(list, Qt::Key_Delete);  // nothing selected now
    EXPECT_EQ(list->count(), 2);
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ListRows(), (QStringList{"100", "20", "3"}));
    EXPECT_EQ(Panel(QStringLiteral("Kei")), "123");
}

TEST_F(ListTableTest, TheListShowsItsFocusEvenWhenEmptyAndItsRowCount)
{
    // Takes a picture of the list with and without the focus; any difference means the focus can
    // be seen. Pending events are processed first so that the focus change has taken effect.
    const auto focusShown = [this](bool focused) {
        if (focused) list->setFocus();
        else edit->setFocus();
        QApplication::processEvents();
        return list->grab().toImage();
    };
    for (int rows : {0, 2}) {
        if (rows > 0) {
            Enter(1);
            Enter(2);
            // The row added last is selected, and its highlight could change with the focus.
            // Without a selection, the difference between the pictures has to come from the list
            // itself.
            list->clearSelection();
        }
        EXPECT_NE(focusShown(true), focusShown(false)) << rows << " rows";
    }

    auto* count = list->findChild<QLabel*>(QStringLiteral("RowCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->text(), "2件");
    Import("1\r\n2\r\n3\r\n");
    EXPECT_EQ(count->text(), "5件");
    QTest::keyClick(list, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(count->text(), "0件");
    // Within the list's own frame, under its rows: the list keeps its place.
    EXPECT_EQ(list->geometry(), QRect(0, 0, 149, 189));
    EXPECT_TRUE(list->rect().contains(count->geometry()));
    EXPECT_GE(count->geometry().top(), list->viewport()->geometry().bottom());
    // A caption in the captions' face; the rows keep the fixed-pitch one.
    const QString captionFace = QFontInfo(window->findChild<QLabel*>(QStringLiteral("Panel1"))->font()).family();
    // QFontInfo tells the font really used, not the one asked for, so this compares what appears
    // on the screen.
    EXPECT_EQ(QFontInfo(count->font()).family(), captionFace);
    EXPECT_NE(QFontInfo(list->font()).family(), captionFace);
}

TEST_F(ListTableTest, RowsReadByNameAndAmount)
{
    Import(NamedRows);
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    ASSERT_EQ(rows->childCount(), 3);
    EXPECT_EQ(rows->child(0)->text(QAccessible::Name), "山口 花子 273,595円");
    EXPECT_EQ(rows->child(1)->text(QAccessible::Name), "佐藤 8,768円");
    // A row without a name reads as its plain amount, without the yen sign that the named rows
    // get.
    EXPECT_EQ(rows->child(2)->text(QAccessible::Name), "12,345");
}

// ---- a half-typed amount and the program's dialogs -------------------------------

TEST_F(ListTableTest, AHalfTypedAmountSurvivesTheProgramsDialogs)
{
    Enter(500);  // a row, selected, so that every dialog has something to show
    const struct {
        const char* Label;
        std::function<void()> Open;
    } cases[] = {
        {"Ctrl+O", [&] { QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier); }},
        {"Ctrl+S", [&] { QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier); }},
        {"Ctrl+P", [&] { QTest::keyClick(edit, Qt::Key_P, Qt::ControlModifier); }},
        {"F2", [&] { QTest::keyClick(edit, Qt::Key_F2); }},
        {"an error box",
         [&] {
             // The fixture's hook records boxes instead of showing them. An empty hook lets the
             // real dialog appear, as this case needs one that takes the focus; the recording hook
             // goes back right after.
             const rtl::MessageBoxHook recorded = rtl::SetMessageBoxHook({});
             window->ImportFiles({QStringLiteral("/nonexistent/pay.csv")});
             rtl::SetMessageBoxHook(recorded);
         }},
    };
    for (const auto& c : cases) {
        Activate(window.get());
        edit->setFocus(Qt::TabFocusReason);
        edit->SetValue(0);
        QTest::keyClicks(edit, "123");
        bool shown = false;
        QTimer poll;
        // Open blocks in the dialog's own event loop, so only a timer can answer it. Waiting until
        // the dialog is also the active window makes sure that the focus has really left the
        // field, which is the situation under test.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible() || QApplication::activeWindow() != dialog) return;
            poll.stop();
            shown = true;
            dialog->reject();  // Esc
        });
        poll.start(10);
        c.Open();
        // When no dialog came up, the timer is still running. It is stopped here so that it cannot
        // fire during the later waits, and the case then fails on shown.
        poll.stop();
        EXPECT_TRUE(shown) << c.Label;
        Activate(window.get());
        EXPECT_EQ(QApplication::focusWidget(), edit) << c.Label;
        EXPECT_EQ(edit->text(), "123") << c.Label;
        EXPECT_EQ(edit->Value(), 123) << c.Label;
        // A field that selected its text on getting the focus back would lose 123 to the next
        // digit. With the cursor at the end and nothing selected, typing 4 gives 1,234.
        EXPECT_FALSE(edit->hasSelectedText()) << c.Label;
        EXPECT_EQ(edit->cursorPosition(), 3) << c.Label;
        QTest::keyClicks(edit, "4");
        EXPECT_EQ(edit->text(), "1,234") << c.Label;
    }
    EXPECT_EQ(list->count(), 1);

    // Tab into the field still selects all of it.
    list->setFocus();
    // The counterpart to the cases above: moving in with Tab means a new amount, so here the
    // selection is wanted.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), edit->text());
}
