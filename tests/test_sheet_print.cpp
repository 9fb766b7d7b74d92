// The 金種表 as a reader gets it: the PDF's text as pdftotext extracts it,
// its pages, a failed write, and the window's ways to it: the list's menu,
// Ctrl+P and the print preview, and the count panels' tooltips.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <map>
#include <memory>
#include <stdexcept>

#include "controls/NValEdit.h"
#include "mainwindow/KinshuSheetPrint.h"
#include "mainwindow/Mabrinmain.h"
#include "tests/file_bytes.h"
#include "tests/list_window_fixture.h"
#include "tests/pdf_text.h"
#include "tests/worked_example.h"
#include "widgets/MessageBox.h"

namespace {

// Gives the path in the encoding Qt uses for file names, as the std::string that
// WriteKinshuSheetPdf and the file_bytes helpers take.
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The lines of a page, each as the words it shows.
QList<QStringList> Lines(const QString& page)
{
    // Splitting at runs of blanks drops the column padding, so a line compares by its words alone,
    // whatever width pdftotext gave the gaps. An empty cell leaves no word behind, and a blank
    // line stays as an empty list.
    QList<QStringList> lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
        lines << line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return lines;
}

// "n / N" at the foot of a page, its spaces as pdftotext makes them out.
QRegularExpression PageNumber(int page, int pages)
{
    // Without the multiline option, $ holds at the end of the page text, so the number has to be
    // the last thing there. The leading \n with nothing but blanks after it keeps page 1 of 21
    // from matching "11 / 21".
    return QRegularExpression(QStringLiteral("\\n\\s*%1\\s*/\\s*%2\\s*$").arg(page).arg(pages));
}

// Splits at every single space and keeps empty parts, so an expected line must have exactly one
// space between words. A double space would give an empty word, which Lines drops, and the
// comparison would fail.
QStringList Words(const char* words) { return QString::fromUtf8(words).split(QLatin1Char(' ')); }

// Characters of the Kangxi radicals and their supplement, which some fonts
// hand out in place of the ideographs that look like them.
QString Radicals(const QStringList& pages)
{
    // The two blocks lie next to each other, 2E80 to 2EFF and 2F00 to 2FDF, so one range covers
    // both. A ⾦ (2FA6) looks like 金 (91D1) but a search for the one misses the other. Returning
    // the characters found lets a failed comparison show them.
    QString found;
    for (const QString& page : pages)
        for (const QChar c : page)
            if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) found += c;
    return found;
}

// Gives each test its own temporary folder, which goes with the fixture, so tests can reuse names
// and check what is left in the folder.
class SheetPdfTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running with paths in a folder that does not
    // exist.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString PathOf(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder;
};

}  // namespace

TEST_F(SheetPdfTest, WorkedExampleReadsBackAsTheSheetAndTheBankSummary)
{
    const QString path = PathOf("金種表.pdf");
    WriteKinshuSheetPdf(WorkedRows, {"山田 太郎", "佐藤 花子"}, InitialDenominations(), Day(2024, 5, 6), Local(path));
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(Radicals(pages), QString());
    const QList<QStringList> lines = Lines(pages[0]);
    // Counts of zero are blank on the sheet and leave no word: 12,345 is 1×10000, 2×1000, 3×100,
    // 4×10 and 1×5, so its line ends "1 2 3 4 1". The totals add both rows, such as 2+3 = 5 for
    // the 1000s. The pieces are 1+1+5 = 7 notes and 1+5+1+5+2+3 = 17 coins.
    const QList<QStringList> expected = {
        Words("No. 名前 金額 10000 5000 1000 500 100 50 10 5 1"),
        Words("1 山田 太郎 12,345 1 2 3 4 1"),
        Words("2 佐藤 花子 8,768 1 3 1 2 1 1 1 3"),
        Words("合計 21,113 1 1 5 1 5 1 5 2 3"),
        Words("準備する現金"),
        Words("金種 枚数 金額 束・棒金・バラ"),
        Words("10000円 1 10,000 束 0・バラ 1"),
        Words("5000円 1 5,000 束 0・バラ 1"),
        Words("1000円 5 5,000 束 0・バラ 5"),
        Words("500円 1 500 棒金 0本・バラ 1"),
        Words("100円 5 500 棒金 0本・バラ 5"),
        Words("50円 1 50 棒金 0本・バラ 1"),
        Words("10円 5 50 棒金 0本・バラ 5"),
        Words("5円 2 10 棒金 0本・バラ 2"),
        Words("1円 3 3 棒金 0本・バラ 3"),
        Words("枚数の計: 紙幣 7枚・硬貨 17枚・合わせて 24枚"),
        Words("金額の計 21,113円 ＋ 余 0円 ＝ 合計 21,113円"),
    };
    // Each search starts after the line found last, so the expected lines must come in this order,
    // though other lines may stand between them. A missing line leaves the start where it was, and
    // the lines after it are still checked.
    qsizetype from = 0;
    for (const QStringList& line : expected) {
        const qsizetype at = lines.indexOf(line, from);
        EXPECT_GE(at, 0) << "missing or out of order: " << line.join(QLatin1Char(' ')).toStdString() << "\n"
                         << pages[0].toStdString();
        if (at >= 0) from = at + 1;
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("金種表")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("作成日 2024/05/06")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("使用しない金種: 2000")));
    EXPECT_TRUE(pages[0].contains(PageNumber(1, 1)));
}

TEST_F(SheetPdfTest, WithoutNamesOrTheOneYenTheColumnsFollow)
{
    auto denoms = InitialDenominations();
    // The list runs from 10000 down to 1 with the unused 2000 among them, so index 9 is the tenth
    // and last, the 1.
    denoms[9].InUse = false;
    const QString path = PathOf("no-names.pdf");
    // An empty name list, not a list of empty names, is what leaves out the 名前 column.
    WriteKinshuSheetPdf(WorkedRows, {}, denoms, Day(2024, 12, 31), Local(path));
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    const QList<QStringList> lines = Lines(pages[0]);
    // With the 1 out of use, the last 3 in row 2 is no longer a count of coins but the 余: 8,768
    // can be paid up to 8,765. 12,345 leaves nothing over, so the totals split into 21,110 + 3.
    for (const char* line : {"No. 金額 10000 5000 1000 500 100 50 10 5 余", "2 8,768 1 3 1 2 1 1 1 3",
                             "合計 21,113 1 1 5 1 5 1 5 2 3", "金額の計 21,110円 ＋ 余 3円 ＝ 合計 21,113円"})
        EXPECT_TRUE(lines.contains(Words(line))) << line << "\n" << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("使用しない金種: 2000、1")));
}

TEST_F(SheetPdfTest, AThousandRowsFillTwentyPagesAndTheSummaryTakesOneMore)
{
    std::vector<std::string> rows, names;
    for (int i = 1; i <= MaxRows; ++i) {
        // A Currency holds ten-thousandths, so i * 10000000 raw is i × 1000 yen: row 1 is 1,000
        // and row 1000 is 1,000,000.
        rows.push_back(MakeAmountRow(rtl::Currency::FromRaw(i * 10000000LL)));
        names.push_back("社員" + std::to_string(i));
    }
    const QString path = PathOf("thousand.pdf");
    WriteKinshuSheetPdf(rows, names, InitialDenominations(), Day(2024, 5, 6), Local(path));
    const QStringList pages = PdfPages(path);
    // 1000 rows at 50 to a page fill 20 pages and leave no room on the last for the summary, which
    // makes 21.
    ASSERT_EQ(pages.size(), 21);
    EXPECT_EQ(Radicals(pages), QString());
    const QStringList header = Words("No. 名前 金額 10000 5000 1000 500 100 50 10 5 1");
    for (int p = 0; p < 20; ++p) {
        const QList<QStringList> lines = Lines(pages[p]);
        EXPECT_TRUE(lines.contains(header)) << "page " << p + 1;
        EXPECT_TRUE(pages[p].contains(PageNumber(p + 1, 21))) << "page " << p + 1;
        // The first and last row each page should hold: 1 and 50 for p = 0, 951 and 1000 for p =
        // 19. A row pushed over a page break would be missing from one of these.
        for (const int row : {p * 50 + 1, p * 50 + 50}) {
            const QString number = QString::number(row);
            // The size is tested first because blank lines are in the list too, and line[1] must
            // not be read from them.
            const bool shown = std::any_of(lines.begin(), lines.end(), [&](const QStringList& line) {
                return line.size() > 1 && line[0] == number && line[1] == QStringLiteral("社員") + number;
            });
            EXPECT_TRUE(shown) << "row " << row << " on page " << p + 1;
        }
    }
    // Of every ten rows, five take a 5000 and their 1000s are 0+1+2+3+4 twice.
    EXPECT_TRUE(Lines(pages[19]).contains(Words("合計 500,500,000 49600 500 2000")));
    // The summary page has no table rows, so the column header is not repeated on it.
    const QList<QStringList> last = Lines(pages[20]);
    EXPECT_FALSE(last.contains(header));
    // Rows 10k+1 to 10k+10 take 9×k + (k+1) = 10k+1 of the 10000s; over k = 0 to 99 that is 49,500
    // + 100 = 49,600. At 100 notes to a 束 they make 496 with none loose.
    EXPECT_TRUE(last.contains(Words("10000円 49600 496,000,000 束 496・バラ 0")));
    EXPECT_TRUE(last.contains(Words("金額の計 500,500,000円 ＋ 余 0円 ＝ 合計 500,500,000円")));
    EXPECT_TRUE(pages[20].contains(PageNumber(21, 21)));
}

TEST_F(SheetPdfTest, AFailedWriteNamesThePathAndLeavesTheFileAsItWas)
{
    const QString missing = PathOf("no_such_folder/sheet.pdf");
    try {
        WriteKinshuSheetPdf(WorkedRows, {}, InitialDenominations(), Day(2024, 5, 6), Local(missing));
        // Reached when nothing was thrown; without it a silent failure to write would pass.
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromLocal8Bit(e.what()).startsWith(missing + QStringLiteral(": "))) << e.what();
    }
    // The writer must not make the missing folder on its own.
    EXPECT_FALSE(QFileInfo::exists(PathOf("no_such_folder")));

    // Files may not grow past 4 KiB: the PDF cannot be written whole.
    const QString kept = PathOf("kept.pdf");
    WriteFileBytes(Local(kept), "the sheet of last month");
    // The default action of SIGXFSZ ends the process. When it is ignored, a write past the limit
    // fails with an error instead, which the writer can report.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit{};
    ::getrlimit(RLIMIT_FSIZE, &previousLimit);
    // Just the soft limit is lowered. The hard one stays, since a process without privileges could
    // not raise it again afterwards.
    const rlimit small{4096, previousLimit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The message is kept and checked after the limit is lifted, because the limit holds for the
    // whole process, the test's own output to files included.
    std::string error;
    try {
        WriteKinshuSheetPdf(WorkedRows, {}, InitialDenominations(), Day(2024, 5, 6), Local(kept));
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    // Put back after the limit, so no write meets the small limit with the default action in
    // force.
    std::signal(SIGXFSZ, previousSignal);
    // Also fails when nothing was thrown, as the message is then still empty.
    EXPECT_TRUE(QString::fromLocal8Bit(error.c_str()).startsWith(kept + QStringLiteral(": "))) << error;
    EXPECT_EQ(ReadFileBytes(Local(kept)), "the sheet of last month");
    // The old file must be the one entry: a partly written file left beside it would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
}

// ---- The window ---------------------------------------------------------

namespace {

class SheetWindowTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be looked at here before the window is used.
        if (HasFatalFailure()) return;
        // Only the error boxes; the hook the test started with comes back in TearDown.
        rtl::SetMessageBoxHook([this](rtl::MessageKind kind, const QString& text) {
            if (kind == rtl::MessageKind::Error) errors << text;
        });
        // Qt matches a window's shortcuts while that window is active, so the Ctrl+P test depends
        // on this.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(folder.isValid());
    }

    // Runs Work; when a modal dialog shows meanwhile, Answer gets it and must
    // close it. Returns whether one showed.
    template <class Work, class Answer>
    bool WithModalDialog(Work work, Answer answer)
    {
        // Work blocks in the dialog's own event loop, so the answer has to come from inside it:
        // the timer set up here ticks in that loop and finds the dialog. If Work opens none, it
        // returns and the result is false.
        bool shown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) return;
            // Stopped before the answer is given, since an answer that runs events would otherwise
            // let the next tick answer a second time.
            poll.stop();
            shown = true;
            answer(modal);
        });
        poll.start(10);
        work();
        return shown;
    }

    // Saves the sheet through the menu's PDF entry, the file dialog answered
    // with Name in Folder (or cancelled when Name is empty); gives the name
    // the dialog offered.
    QString SaveThroughMenu(const QString& path)
    {
        QString offered;
        WithModalDialog([&] { MenuEntries().at(QStringLiteral("PDFに保存..."))->trigger(); },
                        [&](QWidget* modal) {
                            // The dialog is made when first needed.
                            auto* pdfDialog = window->findChild<QFileDialog*>(QStringLiteral("PdfDialog"));
                            ASSERT_EQ(modal, pdfDialog);
                            // Read before a name is typed in, which would replace the proposal.
                            // value(0) gives an empty string when nothing is selected.
                            offered = pdfDialog->selectedFiles().value(0);
                            if (path.isEmpty()) return pdfDialog->reject();
                            // fileNameEdit is the name field inside Qt's own file dialog; a native
                            // dialog has no such child.
                            pdfDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
                            // QFileDialog makes accept() protected while QDialog has it public.
                            // The call is virtual, so the file dialog's own accept() still runs.
                            static_cast<QDialog*>(pdfDialog)->accept();
                        });
        return offered;
    }

    QStringList errors;
    QTemporaryDir folder;
};

}  // namespace

TEST_F(SheetWindowTest, PrintAndPdfAreInTheListsMenuOnlyWithRows)
{
    auto entries = MenuEntries();
    ASSERT_TRUE(entries.count(QStringLiteral("印刷...")) && entries.count(QStringLiteral("PDFに保存...")));
    EXPECT_FALSE(entries[QStringLiteral("印刷...")]->isEnabled());
    EXPECT_FALSE(entries[QStringLiteral("PDFに保存...")]->isEnabled());
    EXPECT_EQ(entries[QStringLiteral("印刷...")]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    Enter(12345);
    entries = MenuEntries();
    EXPECT_TRUE(entries[QStringLiteral("印刷...")]->isEnabled());
    EXPECT_TRUE(entries[QStringLiteral("PDFに保存...")]->isEnabled());

    window->findChild<QAbstractButton*>(QStringLiteral("Button3"))->click();  // ｸﾘｱ
    entries = MenuEntries();
    EXPECT_FALSE(entries[QStringLiteral("印刷...")]->isEnabled());
    EXPECT_FALSE(entries[QStringLiteral("PDFに保存...")]->isEnabled());
}

TEST_F(SheetWindowTest, PdfSavedUnderTheDatedNameInTheFolderLastUsed)
{
    Enter(12345);
    Enter(8768);
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    const QString offered = SaveThroughMenu(path);
    // Eight digits are asked for but not compared with today, so a run across midnight passes as
    // well.
    const QRegularExpression dated(QStringLiteral("^金種表_\\d{8}\\.pdf$"));
    EXPECT_TRUE(dated.match(QFileInfo(offered).fileName()).hasMatch()) << offered.toStdString();
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(Lines(pages[0]).contains(Words("合計 21,113 1 1 5 1 5 1 5 2 3"))) << pages[0].toStdString();

    // The next proposal is in the folder just used; cancelling writes nothing.
    const QString again = SaveThroughMenu(QString());
    EXPECT_EQ(QFileInfo(again).absolutePath(), QFileInfo(path).absolutePath());
    EXPECT_TRUE(dated.match(QFileInfo(again).fileName()).hasMatch()) << again.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("sheet.pdf")});
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SheetWindowTest, APdfThatCannotBeWrittenShowsTheErrorBoxWithThePath)
{
    Enter(12345);
    const QString path = folder.filePath(QStringLiteral("no_such_folder/sheet.pdf"));
    SaveThroughMenu(path);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(path + QStringLiteral(": "))) << errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    // A cursor set for the time of the write must be taken back on the failing path too.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SheetWindowTest, APdfFailureSaysWhatFailedAndWhyInJapaneseAsASaveDoes)
{
    Enter(12345);
    const QString path = folder.filePath(QStringLiteral("no_such_folder/sheet.pdf"));
    SaveThroughMenu(path);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0],
              path + QStringLiteral(": ファイルに保存できませんでした。保存先のフォルダーが見つかりません。"));
}

TEST_F(SheetWindowTest, CtrlPOpensThePrintPreviewOfTheSheetWithoutAPrinter)
{
    // An empty list has no sheet to print.
    EXPECT_FALSE(WithModalDialog([&] { QTest::keyClick(edit, Qt::Key_P, Qt::ControlModifier); },
                                 [](QWidget* modal) { modal->close(); }));

    // 50 of the 60 rows fill the first page; the other 10 and the summary share the second, hence
    // the 2 pages expected below.
    for (int i = 0; i < 60; ++i) Enter(12345);
    // The shortcut has to work from the list as well as from the edit field, which could take the
    // key for itself.
    for (QWidget* focus : {static_cast<QWidget*>(list), static_cast<QWidget*>(edit)}) {
        // The preview of the round before took the activation, so the window gets it back before
        // the next key.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        focus->setFocus();
        // Stays -1 when the preview does not show or lacks its page widget, which the comparison
        // below then reports.
        int pages = -1;
        const bool shown = WithModalDialog([&] { QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier); },
                                           [&](QWidget* modal) {
                                               auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
                                               ASSERT_NE(preview, nullptr);
                                               QPrintPreviewWidget* pagesShown =
                                                   preview->findChild<QPrintPreviewWidget*>();
                                               ASSERT_NE(pagesShown, nullptr);
                                               pages = pagesShown->pageCount();
                                               preview->reject();
                                           });
        EXPECT_TRUE(shown) << focus->objectName().toStdString();
        EXPECT_EQ(pages, 2) << focus->objectName().toStdString();
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(list->count(), 60);
}

TEST_F(SheetWindowTest, EachCountPanelTellsItsDenominationsWorthAndPacking)
{
    Enter(12345);
    Enter(8768);
    auto tip = [&](const char* panel) { return window->findChild<QLabel*>(QString::fromLatin1(panel))->toolTip(); };
    EXPECT_EQ(tip("Mai1"), QStringLiteral("10000円 × 1枚 = 10,000円（束 0・バラ 1）"));
    EXPECT_EQ(tip("Mai3"), QStringLiteral("2000円 × 0枚 = 0円（束 0・バラ 0）"));
    // The 100s are 3 from 12,345 and 2 from 8,768.
    EXPECT_EQ(tip("Mai6"), QStringLiteral("100円 × 5枚 = 500円（棒金 0本・バラ 5）"));

    for (int i = 0; i < 25; ++i) Enter(500);  // 26 × 500 in all
    // 8,768 gave the first 500. A 棒金 holds 50 coins, so 26 are all loose, while 51 below make one
    // roll and one loose coin.
    EXPECT_EQ(tip("Mai5"), QStringLiteral("500円 × 26枚 = 13,000円（棒金 0本・バラ 26）"));
    for (int i = 0; i < 25; ++i) Enter(500);
    EXPECT_EQ(tip("Mai5"), QStringLiteral("500円 × 51枚 = 25,500円（棒金 1本・バラ 1）"));
}
