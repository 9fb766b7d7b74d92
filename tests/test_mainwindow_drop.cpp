// Files dropped on the main window, imported as with 読込.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "tests/mainwindow_fixture.h"

namespace {

// Sends drag enter, move, leave and drop events to the main window's native window and checks
// which drags it takes and what the import then does to the rows, the total and the message boxes.
// DragOver opens a drag and reports the answer; after it comes either Leave or a drop, and
// DropFiles runs that whole sequence for files in the test folder. The tests share the fixture's
// window, list, folder and recorded boxes, so rows entered before a drop stay in the list and
// count in the results.
const Qt::DropActions FileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Drags from another program, handed to the window as the window system
// hands them over, so that they reach whichever control is under the point.
class FileDropTest : public MainWindowTest {
protected:
    // The window is shown first because the events go to windowHandle(), which is null until the
    // native window exists. A failed ASSERT here keeps the test body from running.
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
        // The events keep only a pointer to data, so it must outlive the whole drag, including a
        // drop sent later by the caller.
        QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(window->windowHandle(), &enter);
        QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(window->windowHandle(), &move);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in
        // a function returning bool.
        EXPECT_EQ(enter.isAccepted(), move.isAccepted()) << "enter and move answered differently";
        if (move.isAccepted()) {
            EXPECT_EQ(move.dropAction(), Qt::CopyAction);
        }
        return move.isAccepted();
    }

    // Ends a drag that is not dropped, so that the next DragOver begins a new one instead of
    // following on from the last.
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
        // The files need not exist: a name becomes a URL unchecked, and order and duplicates are
        // kept, which the tests of unreadable files rely on.
        for (const QString& name : names) urls << QUrl::fromLocalFile(folder.filePath(name));
        QMimeData data;
        data.setUrls(urls);
        if (!DragOver(pos, data)) {
            Leave();
            return false;
        }
        QDropEvent drop(pos, FileManagerActions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &drop);
        // Handles the events queued for the window during the drop. Without this the caller could
        // look at the list before the import has run.
        QCoreApplication::sendPostedEvents(window.get());
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }
};

}  // namespace

// None of the files named here is written, so the answers rest on the URLs and the offered actions
// alone.
TEST_F(FileDropTest, TakesLocalCsvAndTxtFilesAnywhereOnTheWindowAndNothingElse)
{
    const auto local = [this](const char* name) { return QUrl::fromLocalFile(PathOf(name)); };
    // One unsuitable URL refuses the whole drag, and the extension is compared without regard to
    // case, as b.Csv shows. With Shift held the source proposes a move, yet DragOver still expects
    // a copy; where only a move is offered, the drag is refused.
    const struct {
        const char* What;
        QList<QUrl> Urls;
        Qt::DropActions Actions;
        Qt::KeyboardModifiers Modifiers;
        bool Taken;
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
        SCOPED_TRACE(c.What);
        QMimeData data;
        data.setUrls(c.Urls);
        EXPECT_EQ(DragOver({60, 100}, data, c.Actions, c.Modifiers), c.Taken);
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
    for (const QPoint pos : {QPoint(60, 100), QPoint(100, 227), QPoint(100, 203), QPoint(180, 60), QPoint(240, 60),
                             QPoint(10, 250), QPoint(200, 250)}) {
        // childAt gives null where no child lies, so each point must stay over a control if the
        // layout changes.
        SCOPED_TRACE(window->childAt(pos)->objectName().toStdString());
        EXPECT_TRUE(DragOver(pos, csv));
        Leave();
        EXPECT_FALSE(DragOver(pos, png));
        Leave();
    }
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileDropTest, DroppedFilesAreImportedInTheirOrder)
{
    Enter(7);
    WriteFile(PathOf("b.TXT"), "5000\r\nabc\r\n");
    WriteFile(PathOf("a.csv"), "\"1,234\"\r\n");
    EXPECT_TRUE(DropFiles({"b.TXT", "a.csv"}, {100, 227}));  // over the entry field
    // The row entered before stays first, the files follow in drop order rather than by name, and
    // the line abc gives no row: 7 + 5,000 + 1,234 = 6,241.
    EXPECT_EQ(RowsShown(), Rows({"7", "5,000", "1,234"}));
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(Panel("Kei"), "6,241");
    EXPECT_TRUE(boxes.empty());
}

// File managers may name this machine in the URL.
TEST_F(FileDropTest, FilesNamedWithThisMachinesHostAreImported)
{
    WriteFile(PathOf("a.csv"), "100\r\n");
    WriteFile(PathOf("b.csv"), "20\r\n");
    QList<QUrl> urls;
    // DropFiles makes URLs without a host, so the URLs and the drop are built by hand here.
    for (const auto& [host, name] :
         {std::pair{QStringLiteral("localhost"), "a.csv"}, std::pair{QSysInfo::machineHostName(), "b.csv"}}) {
        QUrl url = QUrl::fromLocalFile(PathOf(name));
        url.setHost(host);
        urls << url;
    }
    QMimeData data;
    data.setUrls(urls);
    ASSERT_TRUE(DragOver({60, 100}, data));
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
    EXPECT_TRUE(DropFiles({"ones.csv", "twos.csv", "threes.csv"}));
    ASSERT_EQ(list->count(), 1000);
    // The first file gives 600 rows and the second only the 400 still free, so rows 599 and 600
    // are the seam and the total is 600 × 1 + 400 × 2 = 1,400. The third file adds nothing and
    // brings no second box.
    EXPECT_EQ(list->item(599)->text(), Row("1"));
    EXPECT_EQ(list->item(600)->text(), Row("2"));
    EXPECT_EQ(list->item(999)->text(), Row("2"));
    EXPECT_EQ(Panel("Kei"), "1,400");
    EXPECT_EQ(boxes, QStringList{ImportFilled});
    EXPECT_EQ(cursorsDuringBoxes, std::vector<bool>{true});

    // Into the full list: nothing is added and nothing is said.
    ForgetBoxes();
    EXPECT_TRUE(DropFiles({"threes.csv"}));
    EXPECT_EQ(list->count(), 1000);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileDropTest, AFileThatCannotBeReadIsReportedAndTheOthersAreImported)
{
    // The folder and the pipe have accepted extensions, so the drag is taken and they are refused
    // only on import. Nothing writes to the pipe, so simply opening it for reading would block.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf("pipe.csv")).constData(), 0600), 0);
    WriteFile(PathOf("ok.csv"), "300\r\n");
    EXPECT_TRUE(DropFiles({"missing.txt", "folder.txt", "pipe.csv", "ok.csv"}));
    // Each box asks whether to skip the files still to come; the hook answers no.
    const auto skipRest = [](int filesAfter) {
        return QStringLiteral("\n\n残りの%1個のファイルは読み込まずに飛ばしますか？").arg(filesAfter);
    };
    EXPECT_EQ(boxes,
              QStringList({CouldNotRead(PathOf("missing.txt"), "ファイルが見つかりません。") + skipRest(3),
                           CouldNotRead(PathOf("folder.txt"), "ファイルではなくフォルダーです。") + skipRest(2),
                           CouldNotRead(PathOf("pipe.csv"), "通常のファイルではありません（デバイスやパイプなど）。") +
                               skipRest(1)}));
    for (const rtl::MessageKind kind : boxKinds) EXPECT_EQ(kind, rtl::MessageKind::Error);
    // The busy cursor is off while each of these boxes asks its question, unlike the box for a
    // full list.
    EXPECT_EQ(cursorsDuringBoxes, std::vector<bool>({false, false, false}));
    EXPECT_EQ(RowsShown(), Rows({"300"}));
}

TEST_F(FileDropTest, AfterAFileThatCannotBeReadTheRestCanBeSkipped)
{
    WriteFile(PathOf("ok.csv"), "300\r\n");
    QStringList names;
    for (int i = 0; i < 500; ++i) names << QStringLiteral("missing%1.txt").arg(i);
    QStringList questions;
    // The hook refers to the local questions, so the previous hook is put back before an ASSERT
    // can leave the test.
    const rtl::AnswerHook previous = rtl::SetAnswerHook([&](const QString& text) {
        questions << text;
        return true;  // skip the rest
    });
    EXPECT_TRUE(DropFiles(QStringList{QStringLiteral("ok.csv")} + names + QStringList{QStringLiteral("ok.csv")}));
    rtl::SetAnswerHook(previous);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxKinds[0], rtl::MessageKind::Error);
    EXPECT_TRUE(boxes[0].contains(PathOf("missing0.txt"))) << boxes[0].toStdString();
    // Of 502 files, missing0.txt is the second; 499 missing ones and the last ok.csv remain, which
    // makes 500. Skipping them leaves the single row from the first ok.csv.
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("残りの500個のファイル"))) << boxes[0].toStdString();
    EXPECT_EQ(questions, QStringList{boxes[0]});
    EXPECT_EQ(cursorsDuringBoxes, std::vector<bool>{false});
    EXPECT_EQ(RowsShown(), Rows({"300"}));
}

// A file that never ends: the kernel's table of this process's pages, a
// regular file of no size whose reading goes on for terabytes.
TEST_F(FileDropTest, AnImportThatTakesLongShowsItsProgressAndCanBeStopped)
{
    const QString endless = PathOf("endless.txt");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), endless));
    if (!QFile(endless).open(QIODevice::ReadOnly)) GTEST_SKIP() << "no page map here";
    Enter(5);
    QElapsedTimer clock;
    clock.start();
    // Stays -1 until the progress dialog is seen, which also limits the timer to one click.
    qint64 shownAfter = -1;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("ImportProgress"));
        if (progress == nullptr || !progress->isVisible() || shownAfter >= 0) return;
        shownAfter = clock.elapsed();
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    });
    // DropFiles returns only after the import, so the timer can fire only if the import lets Qt
    // handle events meanwhile.
    stopper.start(10);
    EXPECT_TRUE(DropFiles({"endless.txt"}));
    // Also fails if the dialog never appeared, as -1 is below 500. The clock starts before the
    // drop, so the time includes the drag itself.
    EXPECT_GE(shownAfter, 500);
    EXPECT_EQ(RowsShown(), Rows({"5"}));
    EXPECT_TRUE(boxes.empty());
}
