// The main window's entry and list editing, and the breakdown the panels
// show as the list and the check boxes change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include "tests/mainwindow_fixture.h"

// ---- Entry and list editing ---------------------------------------------------

TEST_F(MainWindowTest, EnterAppendsTheRoundedValueSelectsItAndResetsTheField)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 1235.5 gives 1,236. A small
    // negative such as -0.4 becomes 0 without a sign.
    const struct {
        long double Value;
        const char* Shown;
    } cases[] = {
        {0, "0"},    {0, "0"},    {1234567, "1,234,567"}, {-1234, "-1,234"},  {2.5L, "2"},
        {3.5L, "4"}, {0.4L, "0"}, {-0.4L, "0"},           {1235.5L, "1,236"}, {999999999, "999,999,999"},
    };
    int rows = 0;
    // The list is not cleared between cases, so each new row must be the last one and the selected
    // one, and the total after the loop covers all ten.
    for (const auto& c : cases) {
        Enter(c.Value);
        ++rows;
        ASSERT_EQ(list->count(), rows);
        EXPECT_EQ(list->item(rows - 1)->text(), Row(QString::fromUtf8(c.Shown))) << c.Shown;
        EXPECT_EQ(SelectedRow(), rows - 1);
        EXPECT_EQ(edit->Value(), 0);
    }
    // The breakdown reads the digits alone: -1,234 counts as 1,234.
    EXPECT_EQ(Panel("Kei"), "1,001,237,042");
    EXPECT_TRUE(boxes.empty());

    edit->SetValue(5);
    char key = '5';
    // Emitting the signal directly reaches the window's handler without the field's own key
    // handling. An ordinary digit must come back unchanged, add no row and leave the value alone.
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
    // The keys are sent straight to the field, so this is what shows that a user could start
    // typing without clicking first.
    ASSERT_EQ(QApplication::focusWidget(), edit);

    QTest::keyClicks(edit, "1234");
    EXPECT_EQ(edit->text(), "1,234");
    EXPECT_EQ(list->count(), 0);  // the digits alone add nothing
    // Return and the keypad's Enter have different key codes, so each of them adds one row here.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "2.5");
    QTest::keyClick(edit, Qt::Key_Enter);
    // The second row is 2 because the first Enter reset the field; otherwise 2.5 would have been
    // typed after 1,234. The total is then 1,234 + 2 = 1,236.
    EXPECT_EQ(RowsShown(), Rows({"1,234", "2"}));
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(edit->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(Panel("Kei"), "1,236");
}

TEST_F(MainWindowTest, TheListTakesAThousandRowsThenWarns)
{
    // One import of 999 rows leaves room for exactly one more, so the next entry still succeeds at
    // the limit.
    PasteAndImport(Lines(999, "1"));
    ASSERT_EQ(list->count(), 999);
    Enter(5);
    EXPECT_EQ(list->count(), 1000);
    EXPECT_TRUE(boxes.empty());

    // With the selection cleared first, the check of row 999 below shows that a refused entry
    // selects the last row itself.
    list->clearSelection();
    Enter(7);
    // The next two lines index the first box, so the count has to hold before they run.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxKinds[0], rtl::MessageKind::Warning);
    EXPECT_EQ(boxes[0], ListFull);
    EXPECT_EQ(list->count(), 1000);
    EXPECT_EQ(list->item(999)->text(), Row("5"));
    EXPECT_EQ(SelectedRow(), 999);
    // The refused 7 is dropped from the field as well. The total stays 999 * 1 + 5 = 1,004.
    EXPECT_EQ(edit->Value(), 0);
    EXPECT_EQ(Panel("Kei"), "1,004");
}

TEST_F(MainWindowTest, DoubleClickOrEnterDeletesTheSelectedRow)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (int amount : {100, 20, 3}) Enter(amount);
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 15);

    // The entry of 3 had left row 2 selected, yet the row under the pointer, 20, is the one
    // deleted. Mouse events go to the viewport, which is the widget that receives them in a list.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(RowsShown(), Rows({"100", "3"}));
    // Deleting leaves no row selected, so another double-click or Enter cannot remove a neighbour
    // by accident. The next steps rely on this.
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_EQ(Panel("Kei"), "103");

    // A double-click anywhere on the list counts, below the rows too.
    const QPoint belowRows(10, list->viewport()->height() - 5);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, belowRows);
    EXPECT_EQ(list->count(), 2);  // no row selected
    // Below the rows the pointer hits no item, so the current row decides: row 1, the 3, is
    // deleted.
    list->setCurrentRow(1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, belowRows);
    EXPECT_EQ(RowsShown(), Rows({"100"}));
    Enter(3);

    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(RowsShown(), Rows({"3"}));
    EXPECT_EQ(Panel("Kei"), "3");
    QTest::keyClick(list, Qt::Key_Return);  // nothing selected again
    EXPECT_EQ(RowsShown(), Rows({"3"}));

    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_TRUE(RowsShown().isEmpty());
    // Once the last row is gone the ten counts must fall back to 0 and not keep the figures of the
    // deleted row.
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
    // Clicks sent to the native window take the way of real input: Qt finds the widget under the
    // point, moves the focus and joins quick clicks into a double-click. The handle exists once
    // the window has been shown.
    QWindow* screen = window->windowHandle();
    // Item rectangles are in viewport coordinates while clicks on the native window need window
    // coordinates.
    const auto at = [&](QPoint inList) { return list->viewport()->mapTo(window.get(), inList); };
    // The rectangle is looked up at each call, so a row number means the row as it stands after
    // earlier deletions.
    const auto rowCentre = [&](int row) { return at(list->visualItemRect(list->item(row)).center()); };
    const QPoint belowRows = at({10, list->viewport()->height() - 5});

    QTest::mouseClick(screen, Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(SelectedRow(), 1);
    // The double-click lands on empty space and must keep row 1 selected through its first press,
    // so that 200 is deleted.
    QTest::mouseDClick(screen, Qt::LeftButton, {}, belowRows);
    EXPECT_EQ(RowsShown(), Rows({"100", "300", "400"}));

    // The 600 ms pause before each click is longer than Qt's usual double-click interval. Without
    // it two clicks could be joined into a double-click and delete a row.
    QTest::mouseClick(screen, Qt::LeftButton, {}, rowCentre(0), 600);
    QTest::mouseClick(screen, Qt::LeftButton, {}, belowRows, 600);
    // The click below the rows moved neither the selection nor the focus away, so Return deletes
    // row 0, the 100.
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(RowsShown(), Rows({"300", "400"}));

    // Select 400, right-click 300, Escape, Enter: 400 goes.
    QTest::mouseClick(screen, Qt::LeftButton, {}, rowCentre(1), 600);
    QTest::mouseClick(screen, Qt::RightButton, {}, rowCentre(0), 600);
    EXPECT_EQ(SelectedRow(), 1);
    // A popup takes the keyboard while it is open, so it is closed first if the right click opened
    // one. The assertion then makes sure that Return reaches the list.
    if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(RowsShown(), Rows({"300"}));

    // The menu's 行を削除 deletes the row under the pointer.
    Enter(500);
    ASSERT_EQ(SelectedRow(), 1);
    // The list holds 300 and the selected 500, and the point lies on 300. Triggering the action
    // must therefore delete a row other than the selected one.
    window->ListBox1ContextPopup(list->visualItemRect(list->item(0)).center());
    // The call returns with the menu still open, which lets the test find it as the active popup.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("行を削除")) action->trigger();
    // Triggering an action from code does not close its menu.
    menu->close();
    EXPECT_EQ(RowsShown(), Rows({"500"}));
    EXPECT_EQ(Panel("Kei"), "500");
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
    EXPECT_EQ(Panel("Kei"), "0");
    EXPECT_EQ(Panel("Amari"), "0");
}

// ---- Breakdown and the check boxes ---------------------------------------------

TEST_F(MainWindowTest, WorkedExampleAndTheCheckBoxes)
{
    // The box starts unchecked, so this click checks it and the click three lines on restores the
    // start state for the example.
    Click("CheckBox3");  // at start, with the list empty
    EXPECT_TRUE(Find<QCheckBox>("CheckBox3")->isChecked());
    EXPECT_EQ(Counts(), QStringList(10, "0"));
    Click("CheckBox3");

    Enter(12345);
    Enter(8768);
    // Each row is broken down on its own and the counts are added. 12345 gives one 10000, two
    // 1000, three 100, four 10 and one 5; 8768 gives one 5000, three 1000, one 500, two 100, one
    // 50, one 10, one 5 and three 1. The 1000 count is thus 2 + 3 = 5.
    const QStringList example = {"1", "1", "0", "5", "1", "5", "1", "5", "2", "3"};
    EXPECT_EQ(Counts(), example);
    EXPECT_EQ(Panel("Kei"), "21,113");
    EXPECT_EQ(Panel("Amari"), "0");

    Click("CheckBox10");
    EXPECT_EQ(Panel("Mai10"), "0");
    // Without the denomination 1, the last 3 of 8768 has nowhere to go and becomes the remainder.
    // The total does not depend on the boxes.
    EXPECT_EQ(Panel("Amari"), "3");
    EXPECT_EQ(Panel("Kei"), "21,113");
    Click("CheckBox10");
    EXPECT_EQ(Counts(), example);

    Click("CheckBox3");
    // With 2000 in use, 2345 takes one 2000 and no 1000, and 3768 takes one 2000 and one 1000. The
    // pair of counts changes from 0 and 5 to 2 and 1.
    EXPECT_EQ(Counts(), QStringList({"1", "1", "2", "1", "1", "5", "1", "5", "2", "3"}));
    EXPECT_EQ(Panel("Amari"), "0");
    Click("CheckBox3");
    EXPECT_EQ(Counts(), example);
}

// Each panel at the widest figure it can get: 1000 rows of 999,999,999 with
// only one denomination in use (its count), with none (the remainder) and
// with all of them. Shown whole, in the fonts of a Debian desktop.
TEST_F(MainWindowTest, EveryPanelShowsItsWidestFigureWhole)
{
    // This is the font the system really supplied for the one asked for. The widths measured below
    // mean something only for the expected fonts.
    const QString family = QFontInfo(window->font()).family();
    EXPECT_TRUE(family == "IPAGothic" || family.startsWith("Noto Sans Mono CJK")) << family.toStdString();
    PasteAndImport(Lines(1000, "999999999"));
    ASSERT_EQ(list->count(), 1000);
    const std::int64_t values[] = {10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1};
    const auto grouped = [](std::int64_t n) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(n)); };
    for (int inUse = -1; inUse <= 10; ++inUse) {  // -1: none, 10: all
        SCOPED_TRACE(inUse);
        QStringList expected(10, QStringLiteral("0"));
        // All rows are equal, so one row is divided and the result multiplied by 1000. With only
        // 2000 in use, 999,999,999 gives 499,999 and leaves 1,999, hence a count of 499999000 and
        // a remainder of 1,999,000. The products need 64 bits.
        std::int64_t remainder = 999999999;
        for (int k = 0; k < 10; ++k) {
            // Setting the state outright, unlike a click, does not depend on what the previous
            // round left. The breakdown is then asked for once, by Calc.
            Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(k + 1).toLatin1())->setChecked(inUse == k || inUse == 10);
            if (inUse != k && inUse != 10) continue;
            // Counts are shown without commas, unlike the total and the remainder.
            expected[k] = QString::number(1000 * (remainder / values[k]));
            remainder %= values[k];
        }
        window->Calc();
        EXPECT_EQ(Counts(), expected);
        EXPECT_EQ(Panel("Kei"), "999,999,999,000");
        EXPECT_EQ(Panel("Amari"), grouped(1000 * remainder));
        for (QLabel* panel : window->findChildren<QLabel*>(QRegularExpression("^(Mai\\d+|Kei|Amari)$"))) {
            SCOPED_TRACE(panel->objectName().toStdString());
            const QFontMetrics metrics(panel->font());
            const int indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2;  // a framed label's own
            // The contents rectangle leaves out the frame, so text and indent together must fit
            // inside it.
            EXPECT_LE(metrics.horizontalAdvance(panel->text()) + indent, panel->contentsRect().width());
            // A long figure may be shown in a smaller font, down to 9 pixels.
            EXPECT_GE(panel->font().pixelSize(), 9);
            // A count's tooltip tells the whole count with its worth.
            if (panel->objectName().startsWith(QLatin1String("Mai")))
                EXPECT_TRUE(panel->toolTip().contains(QStringLiteral(" × %1枚 = ").arg(panel->text())))
                    << panel->toolTip().toStdString();
            else EXPECT_EQ(panel->toolTip(), panel->text());
        }
    }
    Click("Button3");
    // Clearing brings back short figures, and the full size of 15 has to return with them.
    for (QLabel* panel : window->findChildren<QLabel*>(QRegularExpression("^(Mai\\d+|Kei|Amari)$")))
        EXPECT_EQ(panel->font().pixelSize(), 15) << panel->objectName().toStdString();
}
