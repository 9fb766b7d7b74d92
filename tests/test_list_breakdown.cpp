// The list's per-row breakdown: the tooltip over a row and the table copied
// from the list's menu, against what the panels show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "controls/NValEdit.h"
#include "mainwindow/Mabrinmain.h"
#include "tests/list_window_fixture.h"
#include "tests/mainwindow_probe.h"
#include "widgets/MessageBox.h"

namespace {

// Twelve columns: the amount, ten denominations padded to five characters, and the remainder. A
// denomination out of use keeps its column, as the 2000 does, and shows 0 there.
const QString Header =
    QStringLiteral("金額\t10000\t 5000\t 2000\t 1000\t  500\t  100\t   50\t   10\t    5\t    1\t余\r\n");

class ListBreakdownTest : public ListWindowTest {
protected:
    QString ToolTipOver(int row)
    {
        // The event takes the point in viewport coordinates and also as a screen position.
        // sendEvent returns after the event is handled, so the text can be read right away.
        const QPoint centre = list->visualItemRect(list->item(row)).center();
        QHelpEvent help(QEvent::ToolTip, centre, list->viewport()->mapToGlobal(centre));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::text();
    }

    // Opens the list's menu over a point of its rows and chooses an entry.
    void ChooseFromMenu(QPoint pos, const QString& entry)
    {
        // Emitting the signal stands in for a right click. The handler leaves its menu as a child
        // of the window, where findChild picks it up.
        emit list->customContextMenuRequested(pos);
        QMenu* menu = window->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->font(), window->font());
        QStringList entries;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            entries << action->text();
            if (action->text() == entry) chosen = action;
        }
        // Only the first three and last three entries are checked, so those between may vary. The
        // empty string in the second check is a separator.
        EXPECT_EQ(entries.mid(0, 3), (QStringList{QStringLiteral("内訳をコピー"), QStringLiteral("行を削除"),
                                                  QStringLiteral("名前を付ける...")}));
        EXPECT_EQ(entries.mid(entries.size() - 3),
                  (QStringList{QString(), QStringLiteral("印刷..."), QStringLiteral("PDFに保存...")}));
        ASSERT_NE(chosen, nullptr);
        ASSERT_TRUE(chosen->isEnabled());
        chosen->trigger();
        menu->close();
        // A menu left behind would still be a child of the window, and the next findChild could
        // return it in place of the new one.
        delete menu;
    }

    QPoint RowCentre(int row) { return list->visualItemRect(list->item(row)).center(); }
};

}  // namespace

TEST_F(ListBreakdownTest, ToolTipShowsHowTheRowIsPaidWithTheBoxesCheckedNow)
{
    Enter(12345);
    Enter(8768);
    // Denominations with a count of zero are left out, here the 5000, 500, 50 and 1.
    EXPECT_EQ(ToolTipOver(0), QStringLiteral("12,345 = 10000×1 + 1000×2 + 100×3 + 10×4 + 5×1"));
    EXPECT_EQ(ToolTipOver(1), QStringLiteral("8,768 = 5000×1 + 1000×3 + 500×1 + 100×2 + 50×1 + 10×1 + 5×1 + 1×3"));

    window->findChild<QAbstractButton*>(QStringLiteral("CheckBox10"))->click();  // "    1" off
    // Without the 1, 8,768 can be paid up to 8,765, and the last 3 move from "1×3" to the
    // remainder.
    EXPECT_EQ(ToolTipOver(1), QStringLiteral("8,768 = 5000×1 + 1000×3 + 500×1 + 100×2 + 50×1 + 10×1 + 5×1 + 余 3"));
}

TEST_F(ListBreakdownTest, CopiedTableForTheWorkedExample)
{
    ChooseFromMenu(QPoint(5, 5), QStringLiteral("内訳をコピー"));
    // An empty list still copies the header line.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Header);

    Enter(12345);
    Enter(8768);
    // The table holds both rows whichever row the menu was opened over, and its amounts have no
    // commas.
    ChooseFromMenu(RowCentre(0), QStringLiteral("内訳をコピー"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              Header + QStringLiteral("12345\t1\t0\t0\t2\t0\t3\t0\t4\t1\t0\t0\r\n"
                                      "8768\t0\t1\t0\t3\t1\t2\t1\t1\t1\t3\t0\r\n"));

    window->findChild<QAbstractButton*>(QStringLiteral("CheckBox10"))->click();
    ChooseFromMenu(RowCentre(1), QStringLiteral("内訳をコピー"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              Header + QStringLiteral("12345\t1\t0\t0\t2\t0\t3\t0\t4\t1\t0\t0\r\n"
                                      "8768\t0\t1\t0\t3\t1\t2\t1\t1\t1\t0\t3\r\n"));
}

TEST_F(ListBreakdownTest, DeleteFromTheMenuTakesTheRowUnderThePointer)
{
    Enter(12345);
    Enter(8768);  // selects the last row
    // The menu acts on row 0 although row 1 is selected, and afterwards no row is selected.
    ChooseFromMenu(RowCentre(0), QStringLiteral("行を削除"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().trimmed(), QStringLiteral("8,768"));
    EXPECT_EQ(Panel(QStringLiteral("Kei")), QStringLiteral("8,768"));
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // Below the rows there is nothing to delete.
    emit list->customContextMenuRequested(QPoint(5, list->viewport()->height() - 2));
    QMenu* menu = window->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    // Index 1 is the delete entry, which stays in the menu but is disabled.
    EXPECT_FALSE(menu->actions().at(1)->isEnabled());
    delete menu;
}

TEST_F(ListBreakdownTest, ThousandRowTableSumsToThePanels)
{
    // Gives 1, 7920, 15839 and so on: a thousand different amounts, none of them zero.
    for (int i = 0; i < MaxRows; ++i)
        TFSubProbe::Memo2(*window) += std::to_string((i * 7919LL) % 999999999 + 1) + "\r\n";
    window->MemoTenkai();
    ASSERT_EQ(list->count(), MaxRows);
    // Exactly MaxRows lines are enough to bring up the message, and none of them is dropped.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("取込最大行数は1000件です。")});
    // With the 50 off, the 10 takes over its share: an amount ending in 60 needs six of them.
    window->findChild<QAbstractButton*>(QStringLiteral("CheckBox7"))->click();  // "   50" off
    ChooseFromMenu(RowCentre(0), QStringLiteral("内訳をコピー"));

    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), MaxRows + 2);  // header, rows, and the empty text after the last line end
    // Index 0 sums the amounts, 1 to 10 the counts and 11 the remainders, in the order of the
    // table's columns.
    std::array<qint64, 12> sums{};
    for (int i = 1; i <= MaxRows; ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 12);
        for (int c = 0; c < 12; ++c) sums[static_cast<std::size_t>(c)] += cells[c].toLongLong();
    }
    // toLongLong doesn't accept thousands separators and would return 0, so the commas are taken
    // out first. The Mai panels are read without this step.
    const auto amount = [this](const char* panel) {
        return Panel(QString::fromLatin1(panel)).remove(QLatin1Char(',')).toLongLong();
    };
    EXPECT_EQ(sums[0], amount("Kei"));
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(sums[static_cast<std::size_t>(k)], Panel(QStringLiteral("Mai%1").arg(k)).toLongLong()) << k;
    EXPECT_EQ(sums[11], amount("Amari"));
}
