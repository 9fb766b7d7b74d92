// The payday papers as a reader gets them, from the renderer and from the
// window: pages read back with pdftotext, the settings in the preview and
// the PDF dialog, and the cash-on-hand and count-check dialogs driven as a
// person would.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>

#include "mainwindow/KinshuSheetPrint.h"
#include "tests/dialog_answer.h"
#include "tests/list_window_fixture.h"
#include "tests/pdf_text.h"
#include "tests/worked_example.h"

namespace {

// Qt turns the name into the bytes the file system uses, so that a folder with non-ASCII
// characters is still found by code taking a std::string.
std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Whether a line of Text shows Words, however pdftotext spaced them.
bool HasLine(const QString& text, const QString& words)
{
    QStringList parts;
    // Escaped, because the figures and words searched for contain characters such as ".", "+" and
    // brackets that a pattern would read as operators.
    for (const QString& word : words.split(QLatin1Char(' '))) parts << QRegularExpression::escape(word);
    const QString pattern = QStringLiteral("^\\s*") + parts.join(QStringLiteral("\\s+")) + QStringLiteral("\\s*$");
    // With MultilineOption the anchors hold at each line and not just at the ends of the page. The
    // words therefore have to be all that stands there: a further figure, such as a count left
    // over, makes the match fail.
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

PaydayPapers Papers(const std::vector<std::string>& rows, const std::vector<std::string>& names)
{
    PaydayPapers papers;
    papers.Sheet = MakeKinshuSheet(rows, names, InitialDenominations(), Day(2026, 12, 1));
    // In the order title, pay date, author. Cash on hand and counted pieces are not filled in
    // here; the tests that need them set them afterwards.
    papers.Settings = {"2026年12月分 給与", "2026/12/25", "経理 佐藤"};
    return papers;
}

}  // namespace

TEST(PaydayPdf, AMultiPageSheetHasItsSubtotalsWrappedNamesAndNoOrderPage)
{
    std::vector<std::string> rows, names;
    // Each row of 12,345 yen takes one 10000, two 1000, three 100, four 10 and one 5. The pieces
    // in a 小計 are thus simple multiples of its rows: 58 rows give 58 116 174 232 58 and 58 *
    // 12,345 = 716,010.
    for (int i = 1; i <= 100; ++i) {
        rows.push_back(MakeAmountRow(rtl::Currency::FromRaw(12345LL * 10000)));
        names.push_back(i == 1 ? "寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末食う寝る処に住む処" : "社員");
    }
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    WritePaydayPdf(PaydayPaperKind::Sheet, Papers(rows, names), Local(path));
    const QStringList pages = PdfPages(path);
    // 100 rows, the first on two lines: 58 and 42 rows.
    ASSERT_EQ(pages.size(), 2);
    // Of the 61 lines the header and the 小計 take two, which leaves 59. The long first name uses
    // two of them, so 58 rows fit and 42 go to the next page.
    EXPECT_TRUE(HasLine(pages[0], QStringLiteral("小計 716,010 58 116 174 232 58"))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("合計")));
    EXPECT_TRUE(HasLine(pages[1], QStringLiteral("小計 518,490 42 84 126 168 42"))) << pages[1].toStdString();
    EXPECT_TRUE(HasLine(pages[1], QStringLiteral("合計 1,234,500 100 200 300 400 100")));
    // The two halves of the long name are looked for separately, since the wrapped name is printed
    // on two lines.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("食う寝る処に住む処")));
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("2026年12月分 給与")));
        EXPECT_FALSE(page.contains(QStringLiteral("払戻・両替の依頼")));
    }
}

TEST(PaydayPdf, LandscapeFollowsThePageItIsDrawnOn)
{
    std::vector<std::string> rows(100, MakeAmountRow(rtl::Currency::FromRaw(12345LL * 10000)));
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("landscape.pdf"));
    {
        // The writer lives in a block of its own, so that it is gone and has let go of the file
        // before the pages are read back.
        QPdfWriter writer(path);
        QPageLayout layout = PaydayPageLayout(PaydayPaperKind::Sheet);
        // Only the orientation differs from the normal layout. The painting code is not told, so
        // it has to take the new width and height from the device.
        layout.setOrientation(QPageLayout::Landscape);
        writer.setPageLayout(layout);
        ASSERT_TRUE(PaintPaydayPapers(PaydayPaperKind::Sheet, Papers(rows, {}), writer));
    }
    // 40 table lines a page: 38 rows and the 小計, twice, then 24 and the 合計.
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    // Row 38 ends the first page and row 39 begins the second, which fixes the place of the page
    // break and not just the number of pages.
    EXPECT_TRUE(HasLine(pages[0], QStringLiteral("38 12,345 1 2 3 4 1")));
    EXPECT_TRUE(HasLine(pages[1], QStringLiteral("39 12,345 1 2 3 4 1")));
    EXPECT_TRUE(HasLine(pages[2], QStringLiteral("合計 1,234,500 100 200 300 400 100")));
}

TEST(PaydayPdf, TheBankOrderAloneAndTheCountCheckAreOnePageEach)
{
    PaydayPapers papers = Papers(WorkedRows, {});
    // One coin of 50 is exactly what is needed, so its line shows an order of 0 and a blank where
    // a leftover would stand. The order falls by 50, from 21,113 to 21,063.
    papers.OnHand[6] = 1;  // 50: 1 needed
    papers.Counted = papers.Sheet.TotalPieces;
    papers.Counted[3] -= 1;
    const QTemporaryDir folder;
    const QString order = folder.filePath(QStringLiteral("order.pdf"));
    const QString check = folder.filePath(QStringLiteral("check.pdf"));
    WritePaydayPdf(PaydayPaperKind::BankOrder, papers, Local(order));
    WritePaydayPdf(PaydayPaperKind::CountCheck, papers, Local(check));
    const QStringList orderPages = PdfPages(order), checkPages = PdfPages(check);
    ASSERT_EQ(orderPages.size(), 1);
    EXPECT_TRUE(orderPages[0].contains(QStringLiteral("払戻・両替の依頼（金種表）")));
    EXPECT_TRUE(HasLine(orderPages[0], QStringLiteral("50円 1 1 0 0 0枚"))) << orderPages[0].toStdString();
    EXPECT_TRUE(
        HasLine(orderPages[0], QStringLiteral("受け取る金額の計 21,063円 ＋ 手元の現金 50円 ＝ 必要な金額 21,113円")));
    ASSERT_EQ(checkPages.size(), 1);
    EXPECT_TRUE(checkPages[0].contains(QStringLiteral("現金の照合")));
    EXPECT_TRUE(HasLine(checkPages[0], QStringLiteral("1000円 5 4 -1"))) << checkPages[0].toStdString();
    for (const char* figure : {"必要な金額 21,113円", "数えた金額 20,113円", "差額 -1,000円"})
        EXPECT_TRUE(checkPages[0].contains(QString::fromUtf8(figure))) << figure << "\n" << checkPages[0].toStdString();
    EXPECT_TRUE(checkPages[0].contains(QStringLiteral("足りません: 1000円 1枚")));
    for (const char* stamp : {"作成", "確認", "承認"}) EXPECT_TRUE(checkPages[0].contains(QString::fromUtf8(stamp)));
}

TEST(PaydayPdf, NoSlipsForNoRowsAndAThousandSlipsOnAHundredAndTwentyFivePages)
{
    std::vector<std::string> rows(MaxRows, MakeAmountRow(rtl::Currency::FromRaw(8768LL * 10000)));
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("slips.pdf"));
    WritePaydayPdf(PaydayPaperKind::Slips, Papers(rows, {}), Local(path));
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 125);
    // At eight slips a page 1000 rows fill 125 pages exactly, so the last one has to be full as
    // well.
    EXPECT_EQ(pages[124].count(QStringLiteral("支給額 8,768円")), 8);
    EXPECT_TRUE(pages[124].contains(QStringLiteral("No. 1000")));
}

// ---- The window ---------------------------------------------------------

namespace {

class PaydayWindowTest : public ListWindowTest {
protected:
    // Calls Act with the window's dialog Name once it shows.
    template <class Act>
    void WhenShown(const QString& name, Act act)
    {
        // Polls, because the dialog does not exist yet when this is called. The test then opens it
        // with a call that returns only once it is closed, so Act has to close the dialog or the
        // test hangs there.
        auto* timer = new QTimer(window.get());
        // Name and Act are copied, since this function has returned long before the timer fires.
        // What Act itself captures by reference belongs to the test and has to live until the
        // dialog has closed.
        QObject::connect(timer, &QTimer::timeout, window.get(), [=] {
            auto* dialog = window->findChild<QDialog*>(name);
            if (dialog == nullptr || !dialog->isVisible()) return;
            // Stopped before Act runs: Act may open another dialog with its own event loop, and a
            // timer still running would then call Act a second time.
            timer->stop();
            // Deleted later and not at once, because this code is running inside the timer's own
            // signal.
            timer->deleteLater();
            act(dialog);
        });
        timer->start(10);
    }

    QTemporaryDir folder;
};

}  // namespace

TEST_F(PaydayWindowTest, TheListsMenuHasThePapersWithTheirKeysOnlyWithRows)
{
    const QStringList papers = {QStringLiteral("給与袋の明細を印刷..."), QStringLiteral("給与袋の明細をPDFに保存..."),
                                QStringLiteral("手元の現金..."), QStringLiteral("現金を照合...")};
    auto entries = MenuEntries();
    for (const QString& paper : papers) {
        // Has to stop the test here: entries[paper] on a missing key would add a null pointer, and
        // the next line would call through it.
        ASSERT_TRUE(entries.count(paper)) << paper.toStdString();
        EXPECT_FALSE(entries[paper]->isEnabled()) << paper.toStdString();
    }
    EXPECT_EQ(entries[QStringLiteral("手元の現金...")]->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(entries[QStringLiteral("現金を照合...")]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F9));
    Enter(12345);
    // The menu is read afresh after the entry, so the check does not lean on the actions found
    // while the list was empty.
    entries = MenuEntries();
    for (const QString& paper : papers) EXPECT_TRUE(entries[paper]->isEnabled()) << paper.toStdString();
}

TEST_F(PaydayWindowTest, TheSettingsTypedInThePdfDialogArePrintedAndKeptForTheSession)
{
    Enter(12345);
    Enter(8768);
    const QString path = folder.filePath(QStringLiteral("slips.pdf"));
    // Set up before the save is called, as SaveSlipsPdf returns only after the dialog is answered.
    // The references to locals stay valid for that reason.
    WhenDialogShows(window.get(), QStringLiteral("PdfDialog"), [&](QFileDialog* dialog) {
        auto* title = dialog->findChild<QLineEdit*>(QStringLiteral("SheetTitle"));
        auto* author = dialog->findChild<QLineEdit*>(QStringLiteral("Author"));
        ASSERT_TRUE(title && author);
        EXPECT_EQ(title->text(), QDate::currentDate().toString(QStringLiteral("yyyy年M月分 給与")));
        title->setText(QStringLiteral("冬の賞与"));  // as typed, or put in by an input method
        author->setText(QStringLiteral("経理 佐藤"));
        // This is the name Qt gives the file name field of its own dialog; a dialog of the
        // platform has no such child.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // QFileDialog makes accept protected, while in QDialog it is public. The call is virtual,
        // so the file dialog's own accept still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    window->SaveSlipsPdf();
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    // Two rows make two slips, and each carries the title once.
    EXPECT_EQ(pages[0].count(QStringLiteral("冬の賞与")), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("No. 2")));

    // The preview shows the same settings above the pages.
    bool shown = false;
    // A delay of zero runs this in the first turn of the event loop, which is the preview's own
    // once PrintSlips has opened it. The flag then proves that the lambda found a preview; without
    // it, the checks inside could be skipped unnoticed.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (preview == nullptr) return;
        shown = true;
        auto* title = preview->findChild<QLineEdit*>(QStringLiteral("SheetTitle"));
        EXPECT_TRUE(title && title->text() == QStringLiteral("冬の賞与"));
        preview->reject();
    });
    window->PrintSlips();
    EXPECT_TRUE(shown);
}

TEST_F(PaydayWindowTest, CashOnHandIsKeptAndLeftOutOfTheBankOrder)
{
    Enter(12345);
    Enter(8768);
    const QString path = folder.filePath(QStringLiteral("order.pdf"));
    WhenShown(QStringLiteral("CashOnHand"), [&](QDialog* dialog) {
        dialog->findChild<QSpinBox*>(QStringLiteral("Pieces10000"))->setValue(3);
        dialog->findChild<QSpinBox*>(QStringLiteral("Pieces1000"))->setValue(2);
        // The answer is prepared before the click, because the click opens the PDF dialog on top
        // of this one and waits for it. The paper is saved before the counts are accepted, so it
        // has to be made from what stands in the boxes.
        AnswerNextShowing(window.get(), QStringLiteral("PdfDialog"), path);
        dialog->findChild<QPushButton*>(QStringLiteral("SavePaper"))->click();
        dialog->accept();
    });
    // The key goes to the entry field, so the shortcut has to work while an amount is being typed.
    QTest::keyClick(edit, Qt::Key_F9);
    const QStringList pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    // The two amounts need one 10000 and 2 + 3 = 5 notes of 1000. Three on hand leave two of the
    // first; two on hand leave three of the second to order, and its last column is blank.
    EXPECT_TRUE(HasLine(pages[0], QStringLiteral("10000円 1 3 0 0 0枚 2"))) << pages[0].toStdString();
    EXPECT_TRUE(HasLine(pages[0], QStringLiteral("1000円 5 2 3 3,000 バラ 3枚")));

    // Kept: the dialog opens with the counts; cancelling changes nothing.
    int kept = -1;
    QStringList dialogFaces;
    WhenShown(QStringLiteral("CashOnHand"), [&](QDialog* dialog) {
        dialogFaces = dialog->font().families();
        auto* tenThousands = dialog->findChild<QSpinBox*>(QStringLiteral("Pieces10000"));
        kept = tenThousands->value();
        // Changed and then cancelled: the third opening has to show 3 again and not this 9.
        tenThousands->setValue(9);
        dialog->reject();
    });
    window->EnterCashOnHand();
    EXPECT_EQ(kept, 3);
    // In the window's Japanese face, which a dialog does not take by itself.
    EXPECT_EQ(dialogFaces, window->findChild<QPushButton*>(QStringLiteral("Button1"))->font().families());
    WhenShown(QStringLiteral("CashOnHand"), [&](QDialog* dialog) {
        kept = dialog->findChild<QSpinBox*>(QStringLiteral("Pieces10000"))->value();
        dialog->reject();
    });
    window->EnterCashOnHand();
    EXPECT_EQ(kept, 3);
}

TEST_F(PaydayWindowTest, TheCountCheckSaysWhatIsMissingUntilItMatches)
{
    Enter(12345);
    Enter(8768);
    QStringList verdicts;
    WhenShown(QStringLiteral("CountCheck"), [&](QDialog* dialog) {
        auto* verdict = dialog->findChild<QLabel*>(QStringLiteral("Verdict"));
        verdicts << verdict->text();
        // 12,345 and 8,768 yen together need these pieces, apart from the coins of 1: 5 from the
        // one and 8 = 5 + 3 from the other take three of them, and only two are entered. No 2000
        // is needed, so its box stays as it is.
        const std::vector<std::pair<const char*, int>> counts = {
            {"10000", 1}, {"5000", 1}, {"1000", 5}, {"500", 1}, {"100", 5}, {"50", 1}, {"10", 5}, {"5", 2}, {"1", 2}};
        for (const auto& [denomination, count] : counts)
            dialog->findChild<QSpinBox*>(QStringLiteral("Pieces") + QString::fromLatin1(denomination))->setValue(count);
        // Read straight after the boxes are set, with no event loop in between, so the verdict has
        // to follow each change at once.
        verdicts << verdict->text();
        dialog->findChild<QSpinBox*>(QStringLiteral("Pieces1"))->setValue(3);
        verdicts << verdict->text();
        dialog->accept();
    });
    // Sent to the list, while F9 for the cash on hand was sent to the entry field: the shortcuts
    // hold for both places the focus can be.
    QTest::keyClick(list, Qt::Key_F9, Qt::ShiftModifier);
    ASSERT_EQ(verdicts.size(), 3);
    // Before anything is counted every piece is missing, so the verdict starts with the largest
    // denominations.
    EXPECT_TRUE(verdicts[0].contains(QStringLiteral("足りません: 10000円 1枚、5000円 1枚")))
        << verdicts[0].toStdString();
    EXPECT_TRUE(verdicts[1].contains(QStringLiteral("差額 -1円"))) << verdicts[1].toStdString();
    EXPECT_TRUE(verdicts[1].contains(QStringLiteral("足りません: 1円 1枚"))) << verdicts[1].toStdString();
    EXPECT_TRUE(verdicts[2].contains(QStringLiteral("一致しました"))) << verdicts[2].toStdString();
}
