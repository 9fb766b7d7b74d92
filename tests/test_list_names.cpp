// Names beside the rows of the list, and undo and redo of every change of
// the list, on the real window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <fstream>
#include <functional>
#include <memory>

#include "controls/ListBox.h"
#include "controls/NValEdit.h"
#include "mainwindow/Mabrinmain.h"
#include "tests/list_window_fixture.h"
#include "tests/mainwindow_probe.h"
#include "widgets/Clipboard.h"
#include "widgets/MessageBox.h"

namespace {

// What the list and the panels show at one moment.
struct Shown {
    // Names runs parallel to Rows, with an empty string for a row without a name.
    QStringList Rows, Names;
    // The selected row, or -1 when nothing is selected.
    int Selected = -1;
    QStringList Panels;  // Kei, Amari, Mai1..Mai10
    bool operator==(const Shown& o) const
    {
        return Rows == o.Rows && Names == o.Names && Selected == o.Selected && Panels == o.Panels;
    }
};

// Lets a failed EXPECT_EQ print both states in readable form.
std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << s.Rows.size() << " rows [" << s.Rows.join(QLatin1Char('|')).toStdString() << "] names ["
               << s.Names.join(QLatin1Char('|')).toStdString() << "] selected " << s.Selected << " panels ["
               << s.Panels.join(QLatin1Char('|')).toStdString() << "]";
}

class ListNamesTest : public ListWindowTest {
protected:
    void Import(const std::string& staged)
    {
        // Stages the text as if it had just been read, replacing what was staged before, and has
        // the window turn it into rows. No file or dialog is needed.
        TFSubProbe::Memo2(*window) = staged;
        window->MemoTenkai();
    }

    Shown Now() const
    {
        Shown s;
        for (int i = 0; i < list->count(); ++i) {
            s.Rows << list->item(i)->text();
            s.Names << list->item(i)->data(TListBox::NameRole).toString();
        }
        const QList<QListWidgetItem*> selected = list->selectedItems();
        // Goes by the selection and not by the current row, because a list can have a current row
        // while nothing is selected.
        s.Selected = selected.isEmpty() ? -1 : list->row(selected.first());
        s.Panels << Panel(QStringLiteral("Kei")) << Panel(QStringLiteral("Amari"));
        for (int k = 1; k <= 10; ++k) s.Panels << Panel(QStringLiteral("Mai%1").arg(k));
        return s;
    }

    // The panels as a fresh recount of the rows shown gives them.
    QStringList Recounted()
    {
        // Calc rewrites the panels, so what they showed before must be read before this is called.
        window->Calc();
        return Now().Panels;
    }

    QString ToolTipOver(int row)
    {
        const QPoint centre = list->visualItemRect(list->item(row)).center();
        QHelpEvent help(QEvent::ToolTip, centre, list->viewport()->mapToGlobal(centre));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::text();
    }

    // The list's menu over a row (below the rows for -1): its entries, the
    // disabled ones in brackets, and the one chosen triggered.
    QStringList Menu(int row, const QString& choose = {})
    {
        const QPoint pos =
            row >= 0 ? list->visualItemRect(list->item(row)).center() : QPoint(5, list->viewport()->height() - 2);
        emit list->customContextMenuRequested(pos);
        // Owning the menu deletes it on return, which also takes it out of the window's children.
        // The next call then finds its own menu.
        std::unique_ptr<QMenu> menu(window->findChild<QMenu*>());
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << (action->isEnabled() ? action->text()
                                            : QStringLiteral("(") + action->text() + QStringLiteral(")"));
        // Triggering comes after the entries are gathered, so the result describes the menu before
        // the choice took effect. Separators have an empty text, which is why an empty choice must
        // be ruled out.
        for (QAction* action : menu->actions())
            if (!choose.isEmpty() && action->text() == choose) action->trigger();
        return entries;
    }

    // Answers the next name dialog from inside its own loop with Name, or
    // cancels it.
    void AnswerNameDialog(const QString& name, bool accept = true)
    {
        // The dialog blocks its caller in a loop of its own, so the answer has to be arranged
        // before it opens. The timer tries every 10 ms until the dialog is the active modal
        // widget.
        auto* timer = new QTimer(window.get());
        // Captured by copy, because the lambda runs after this function has returned.
        QObject::connect(timer, &QTimer::timeout, window.get(), [=] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // The timer can't be deleted inside its own signal, so that is put off, and stopping
            // it keeps it from firing again meanwhile.
            timer->deleteLater();
            timer->stop();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("名前を付ける"));
            dialog->setTextValue(name);
            if (accept) dialog->accept();
            else dialog->reject();
        });
        timer->start(10);
    }

    void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
    {
        // Key events and shortcuts depend on the active window and the focus, so both are settled
        // before the key is sent.
        window->activateWindow();  // as it is again once a menu has closed
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        target->setFocus();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
};

// The heading line has no amount and gives no row. The second amount is quoted because of its
// comma, and the third row has an empty name.
const std::string NamedSheet = "氏名\t支給額\r\n田中 太郎\t12345\r\n鈴木\t\"8,768\"\r\n\t500\r\n";

}  // namespace

TEST_F(ListNamesTest, NamesLeaveTheRowTextsAndPanelsAsWithoutThem)
{
    Import("12345\r\n8768\r\n500\r\n");
    const Shown plain = Now();
    // Clears the list, since an import adds to the rows already there.
    window->findChild<QAbstractButton*>(QStringLiteral("Button3"))->click();
    Import(NamedSheet);
    const Shown named = Now();
    EXPECT_EQ(named.Rows, plain.Rows);
    EXPECT_EQ(named.Panels, plain.Panels);
    EXPECT_EQ(named.Selected, 2);
    EXPECT_EQ(named.Names, (QStringList{QStringLiteral("田中 太郎"), QStringLiteral("鈴木"), QString()}));

    EXPECT_EQ(ToolTipOver(0), QStringLiteral("田中 太郎: 12,345 = 10000×1 + 1000×2 + 100×3 + 10×4 + 5×1"));
    EXPECT_EQ(ToolTipOver(2), QStringLiteral("500 = 500×1"));

    // Once a row has a name the table gains a leading name column, which is left empty for rows
    // without one.
    Menu(0, QStringLiteral("内訳をコピー"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("名前\t金額\t10000\t 5000\t 2000\t 1000\t  500\t  100\t   50\t   10\t    5\t    1\t余\r\n"
                             "田中 太郎\t12345\t1\t0\t0\t2\t0\t3\t0\t4\t1\t0\t0\r\n"
                             "鈴木\t8768\t0\t1\t0\t3\t1\t2\t1\t1\t1\t3\t0\r\n"
                             "\t500\t0\t0\t0\t0\t1\t0\t0\t0\t0\t0\t0\r\n"));
}

TEST_F(ListNamesTest, AFileOfShiftJisNamesImportsThemToo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.csv"));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the dialog opens it. Binary mode leaves the line ends as they are.
    std::ofstream(path.toStdString(), std::ios::binary) << rtl::ToCp932(QString::fromStdString(NamedSheet));
    // The click below blocks in the file dialog, and this runs from that dialog's event loop.
    // Capturing by reference works because the click returns before the locals go away.
    QTimer::singleShot(0, window.get(), [&] {
        auto* dialog = window->findChild<QFileDialog*>(QStringLiteral("OpenDialog1"));
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    window->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    EXPECT_EQ(Now().Names, (QStringList{QStringLiteral("田中 太郎"), QStringLiteral("鈴木"), QString()}));
}

TEST_F(ListNamesTest, NamingARowFromTheMenuAndWithF2)
{
    Enter(12345);
    Enter(500);
    // The full-width blanks at both ends are trimmed off the stored name.
    AnswerNameDialog(QStringLiteral("　佐藤 花子　"));
    Menu(0, QStringLiteral("名前を付ける..."));
    EXPECT_EQ(Now().Names, (QStringList{QStringLiteral("佐藤 花子"), QString()}));
    // Entering the amounts left the last row selected; naming row 0 from the menu selects that
    // row.
    EXPECT_EQ(Now().Selected, 0);

    list->setCurrentRow(1);
    // A name is cut to 40 characters, so 20 of these 60 are dropped.
    AnswerNameDialog(QString(60, QLatin1Char('x')));
    Key(list, Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(Now().Names.at(1), QString(40, QLatin1Char('x')));

    AnswerNameDialog(QStringLiteral("other"), false);  // cancelled: nothing changes
    Key(list, Qt::Key_F2, Qt::NoModifier);
    AnswerNameDialog(QString());  // cleared
    Menu(0, QStringLiteral("名前を付ける..."));
    EXPECT_EQ(Now().Names, (QStringList{QString(), QString(40, QLatin1Char('x'))}));
    EXPECT_EQ(Now().Rows,
              (QStringList{QStringLiteral("12,345").rightJustified(15), QStringLiteral("500").rightJustified(15)}));
}

// Each kind of change, then all of them undone one by one and redone again:
// every step brings back exactly what was shown, panels included.
TEST_F(ListNamesTest, UndoAndRedoEveryKindOfChange)
{
    // What each change found and left.
    std::vector<std::pair<Shown, Shown>> steps;
    // Records the state on both sides of a change: undoing step i must give its first, redoing it
    // its second.
    const auto change = [&](const std::function<void()>& work) {
        const Shown before = Now();
        work();
        steps.emplace_back(before, Now());
    };
    change([&] { Enter(1000); });
    change([&] { Import(NamedSheet); });
    // Moving the selection is not a step. It happens before the next state is taken, so undoing
    // that step must bring this selection back too.
    list->setCurrentRow(1);
    change([&] { window->ListBox1DblClick(); });
    change([&] {
        AnswerNameDialog(QStringLiteral("伊藤"));
        // Row 2 exists because the import added three rows below the first one and the double
        // click then removed one of the four.
        Menu(2, QStringLiteral("名前を付ける..."));
    });
    list->setCurrentRow(0);
    change([&] { window->findChild<QAbstractButton*>(QStringLiteral("Button3"))->click(); });
    // Entries 3 to 5 are a separator, undo and redo. The separator's empty text gives the leading
    // bar, and brackets mark a disabled entry.
    EXPECT_EQ(Menu(-1).mid(3, 3).join(QLatin1Char('|')), QStringLiteral("|元に戻す（クリア）|(やり直し)"));

    // The index is unsigned, so it is tested before it is lowered; the loop ends after step 0
    // without wrapping round.
    for (std::size_t i = steps.size(); i-- > 0;) {
        window->UndoListChange();
        EXPECT_EQ(Now(), steps[i].first) << "undo of step " << i;
        EXPECT_EQ(Now().Panels, Recounted());
    }
    EXPECT_EQ(Menu(-1).mid(3, 3).join(QLatin1Char('|')), QStringLiteral("|(元に戻す)|やり直し（入力）"));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        window->RedoListChange();
        EXPECT_EQ(Now(), steps[i].second) << "redo of step " << i;
    }
    // A new change drops what could be redone.
    window->UndoListChange();
    // The undone step was the clearing. If it could still be redone the list would end up empty,
    // not one row longer.
    Enter(7);
    window->RedoListChange();
    EXPECT_EQ(Now().Rows.size(), steps.back().first.Rows.size() + 1);
}

TEST_F(ListNamesTest, UndoOfClearingAThousandNamedRows)
{
    std::string sheet;
    for (int i = 0; i < MaxRows; ++i)
        sheet += "人" + std::string(1 + i % 3, 'a') + "\t" + std::to_string(i * 7919 % 999999 + 1) + "\r\n";
    Import(sheet);
    ASSERT_EQ(list->count(), MaxRows);
    // A row in the middle is selected, so the undo has to restore the selection along with the
    // rows and names.
    list->setCurrentRow(123);
    const Shown full = Now();
    window->Button3Click();
    EXPECT_EQ(list->count(), 0);
    window->UndoListChange();
    EXPECT_EQ(Now(), full);
    EXPECT_EQ(Now().Panels, Recounted());
    window->RedoListChange();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(Panel(QStringLiteral("Kei")), QStringLiteral("0"));
}

TEST_F(ListNamesTest, ChangesThatChangeNothingAreNoSteps)
{
    window->Button3Click();      // an empty list cleared
    window->ListBox1DblClick();  // nothing selected
    Import("abc\r\n");           // no amount
    EXPECT_EQ(Menu(-1).mid(4, 2), (QStringList{QStringLiteral("(元に戻す)"), QStringLiteral("(やり直し)")}));
    Enter(5);
    list->setCurrentRow(0);
    AnswerNameDialog(QString());  // the same name again
    Menu(0, QStringLiteral("名前を付ける..."));
    // One undo removes the entered amount, which shows that giving the same name again did not
    // become a step of its own.
    window->UndoListChange();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(Menu(-1).mid(4, 2), (QStringList{QStringLiteral("(元に戻す)"), QStringLiteral("やり直し（入力）")}));
}

TEST_F(ListNamesTest, KeysUndoOutsideTheEntryFieldOnly)
{
    Enter(100);
    Enter(200);
    // With the focus in the entry field the key leaves the list alone; the same key sent to the
    // list takes a row away.
    Key(edit, Qt::Key_Z, Qt::ControlModifier);  // the field's own undo
    EXPECT_EQ(list->count(), 2);
    Key(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->count(), 1);
    Key(list, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(list->count(), 2);
    Key(list, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z redoes just as Ctrl+Y does.
    Key(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(Panel(QStringLiteral("Kei")), QStringLiteral("300"));
}

TEST_F(ListNamesTest, TheUndoHistoryKeepsAHundredSteps)
{
    for (int i = 1; i <= 150; ++i) Enter(i);
    for (int i = 0; i < 100; ++i) window->UndoListChange();
    // Undoing the last 100 of 150 entries leaves the amounts 1 to 50, which add up to 50 × 51 / 2
    // = 1,275.
    EXPECT_EQ(list->count(), 50);
    window->UndoListChange();  // the oldest steps are gone
    EXPECT_EQ(list->count(), 50);
    EXPECT_EQ(Panel(QStringLiteral("Kei")), QStringLiteral("1,275"));
}

// Nobody asks for a recount: a step of the history and a check box clicked
// show at once; a change of the list's items made around the history shows
// once the work that made it is done.
TEST_F(ListNamesTest, ThePanelsFollowEveryChangeOfTheListAndTheBoxes)
{
    Import(NamedSheet);
    const auto box = [&](int number) {
        return window->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(number));
    };
    // The cases run in order on the same list, each starting from what the one before left. With
    // the 1 switched off first, 8,768 leaves a remainder of 3, so that click already changes the
    // panels.
    const struct {
        const char* Label;
        std::function<void()> Change;
        // False for changes made straight on the list's items; the panels catch up with those when
        // the event loop runs.
        bool AtOnce;
    } cases[] = {
        {"a box clicked", [&] { box(10)->click(); }, true},
        {"an amount entered", [&] { Enter(4321); }, true},
        {"a row removed", [&] { window->ListBox1DblClick(); }, true},
        {"undo", [&] { window->UndoListChange(); }, true},
        {"a row's text set", [&] { list->item(0)->setText(QStringLiteral("          7,777")); }, false},
        {"a row added", [&] { list->addItem(new TListBoxRow(QStringLiteral("             55"), {})); }, false},
        {"a row taken", [&] { delete list->takeItem(1); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const QStringList before = Now().Panels;
        c.Change();
        if (!c.AtOnce) QCoreApplication::processEvents();
        // Taken before Recounted, whose recount would otherwise hide a panel that had not followed
        // the change.
        const QStringList shown = Now().Panels;
        EXPECT_NE(shown, before);
        EXPECT_EQ(shown, Recounted());
    }
}
