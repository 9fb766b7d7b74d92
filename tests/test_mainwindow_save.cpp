// The main window's exports: →Clip and 保存.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <chrono>
#include <thread>

#include "tests/mainwindow_fixture.h"

TEST_F(MainWindowTest, CopiesTheTenCountsByteForByte)
{
    // The text is converted to code page 932 so that the comparison is one of bytes, including the
    // blanks that pad each denomination to five places.
    const auto copied = [] { return rtl::ToCp932(QGuiApplication::clipboard()->text()); };
    // An empty list still copies ten lines of zeros, while saving one opens no dialog.
    Click("Button5");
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
    // The answer has to be in place before the click that opens the dialog.
    auto answer = Answer("SaveDialog1", path);
    Click("Button2");  // empty list: no dialog
    EXPECT_FALSE(answer->Shown);

    Enter(1234);
    Enter(-500);
    Enter(0);
    Click("Button2");
    ASSERT_TRUE(answer->Shown);
    const QRegularExpression proposed(QStringLiteral("^MAB\\d{12}\\.txt$"));
    EXPECT_TRUE(proposed.match(QFileInfo(answer->Offered).fileName()).hasMatch()) << answer->Offered.toStdString();
    // Each row is written as bare digits: the comma of 1,234 and the minus of -500 are dropped.
    EXPECT_EQ(ReadFile(path), "1234\r\n500\r\n0\r\n");

    // Again into the same file, without a question; the proposal is fresh.
    answer = Answer("SaveDialog1", path);
    Click("Button2");
    EXPECT_TRUE(proposed.match(QFileInfo(answer->Offered).fileName()).hasMatch()) << answer->Offered.toStdString();
    EXPECT_EQ(ReadFile(path), "1234\r\n500\r\n0\r\n1234\r\n500\r\n0\r\n");

    answer = Answer("SaveDialog1", QString());
    Click("Button2");
    EXPECT_TRUE(answer->Shown);
    // One save writes 6 + 5 + 3 = 14 bytes, so two make 28; the empty answer, given like a
    // cancelled dialog, adds nothing.
    EXPECT_EQ(ReadFile(path).size(), 28u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(list->count(), 3);
}

TEST_F(MainWindowTest, SaveKeepsWhatTheFileHeldAndCutsAtCtrlZ)
{
    Enter(1234);
    // New rows go directly behind the last byte kept. After 500 without a line end, 1234 joins it
    // as 5001234, and a file with Ctrl+Z is cut at the first one.
    const struct {
        const char* Name;
        std::string Before, After;
    } cases[] = {
        {"no_line_end.txt", "500", "5001234\r\n"},
        {"ctrl_z.txt", "12\r\n\x1a\x1a", "12\r\n1234\r\n"},
    };
    for (const auto& c : cases) {
        const QString path = PathOf(c.Name);
        WriteFile(path, c.Before);
        Answer("SaveDialog1", path);
        Click("Button2");
        EXPECT_EQ(ReadFile(path), c.After) << c.Name;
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
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        // Zero initialisation gives a length of 0, which means up to the end of the file, and the
        // zero process id this kind of lock requires.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // This lock belongs to the open file, not the process, so it also conflicts with another
        // descriptor of this same process. An ordinary process-wide lock would not hold up the
        // save.
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        return std::thread([fd, hold] {
            // Closing the descriptor releases the lock.
            std::this_thread::sleep_for(hold);
            ::close(fd);
        });
    };

    // The lock outlasts the save's patience, and the elapsed time shows that the save waited at
    // least two seconds before reporting.
    std::thread holder = lockFor(std::chrono::milliseconds(4000));
    QElapsedTimer clock;
    clock.start();
    Answer("SaveDialog1", path);
    Click("Button2");
    EXPECT_GE(clock.elapsed(), 2000);
    ExpectOneErrorBox(CouldNotSave(path, "ほかのプログラムが使用中です。"));
    EXPECT_EQ(ReadFile(path), "7\r\n");
    // A thread object must be joined before it is assigned again, and the first lock must be gone
    // before the next one is taken.
    holder.join();

    // Released while the save waits: the save completes.
    ForgetBoxes();
    holder = lockFor(std::chrono::milliseconds(300));
    const auto answer = Answer("SaveDialog1", path);
    Click("Button2");
    holder.join();
    ASSERT_TRUE(answer->Shown);
    EXPECT_TRUE(boxes.empty()) << boxes.join(u'|').toStdString();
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
    // The folder must not be created on the way to the error either.
    EXPECT_FALSE(QFileInfo::exists(PathOf("no_such_folder")));
    EXPECT_EQ(list->count(), 1);
}
