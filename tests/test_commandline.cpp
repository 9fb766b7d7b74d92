// The built program run as a subprocess, with no display of any kind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>

#include "tests/pdf_text.h"
#include "tests/program_run.h"

namespace {

// The caption padded to five places, a tab and the count, then the total with grouping and the
// remainder. Lines end in a bare LF, unlike the clipboard's text.
const QByteArray CountsOfWorkedExample =
    "10000\t1\n 5000\t1\n 2000\t0\n 1000\t5\n  500\t1\n  100\t5\n   50\t1\n   10\t5\n    5\t2\n    1\t3\n"
    "合計\t21,113\n余\t0\n";
// The amount, the ten denominations and the remainder. A column for the names comes in front of
// this when some row has one.
const QByteArray TableHeader = "金額\t10000\t 5000\t 2000\t 1000\t  500\t  100\t   50\t   10\t    5\t    1\t余\n";
// 12,345 is paid with 1×10000, 2×1000, 3×100, 4×10 and 1×5. The amount stands without grouping and
// the last 0 is the remainder.
const QByteArray FirstRow = "12345\t1\t0\t0\t2\t0\t3\t0\t4\t1\t0\t0\n";
// 8,768 is paid with 1×5000, 3×1000, 1×500, 2×100, 1×50, 1×10, 1×5 and 3×1, and leaves nothing.
const QByteArray SecondRow = "8768\t0\t1\t0\t3\t1\t2\t1\t1\t1\t3\t0\n";

}  // namespace

TEST_F(CommandLineTest, EveryModeOnTheWorkedExample)
{
    const QString example = Write(QStringLiteral("example.csv"), "12,345\r\n8,768\r\n");
    // In the third case 2000 replaces 5000: 12,345 takes one after its 10000 and 8,768 takes four,
    // five in all and no 1000. Without the 1, the second row leaves 3. The table shows that 3 on
    // its own row, while --counts gives it once for the whole.
    const struct {
        QStringList Args;
        QByteArray Out;
    } cases[] = {
        {{"--counts", example}, CountsOfWorkedExample},
        {{"--counts", "--without", "1", example},
         QByteArray(CountsOfWorkedExample)
             .replace("    1\t3\n合計\t21,113\n余\t0\n", "    1\t0\n合計\t21,113\n余\t3\n")},
        {{"--counts", "--without", "5000,1", "--with", "2000", example},
         "10000\t1\n 5000\t0\n 2000\t5\n 1000\t0\n  500\t1\n  100\t5\n   50\t1\n   10\t5\n    5\t2\n    1\t0\n"
         "合計\t21,113\n余\t3\n"},
        {{"--table", example}, TableHeader + FirstRow + SecondRow},
        {{"--table", "--without", "1", example}, TableHeader + FirstRow + "8768\t0\t1\t0\t3\t1\t2\t1\t1\t1\t0\t3\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = RunProgram(c.Args);
        EXPECT_EQ(r.Status, 0) << c.Args.join(' ').toStdString() << r.Err.toStdString();
        EXPECT_EQ(r.Out, c.Out) << c.Args.join(' ').toStdString();
        // Standard error must stay empty, so a stray Qt warning fails the test too.
        EXPECT_EQ(r.Err, QByteArray());
    }
}

TEST_F(CommandLineTest, JsonParsesBackToTheBreakdown)
{
    const QString example = Write(QStringLiteral("example.csv"), "12,345\r\n8,768\r\n");
    for (const bool without1 : {false, true}) {
        QStringList args{QStringLiteral("--json"), example};
        // The option comes after the file name here, so the order of the two must not matter.
        if (without1) args << QStringLiteral("--without") << QStringLiteral("1");
        const Outcome r = RunProgram(args);
        ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.endsWith("}\n"));
        QJsonParseError error;
        const QJsonObject json = QJsonDocument::fromJson(r.Out, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonArray denoms = json[QStringLiteral("denominations")].toArray();
        // Asserted before the loop, which reads ten entries by index.
        ASSERT_EQ(denoms.size(), 10);
        const int values[] = {10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1};
        const int counts[] = {1, 1, 0, 5, 1, 5, 1, 5, 2, without1 ? 0 : 3};
        for (int k = 0; k < 10; ++k) {
            const QJsonObject d = denoms[k].toObject();
            EXPECT_EQ(d[QStringLiteral("value")].toInt(), values[k]);
            // 2000, at index 2, is off by default; the 1, at index 9, is off only when the option
            // asks for it.
            EXPECT_EQ(d[QStringLiteral("used")].toBool(), k != 2 && !(without1 && k == 9));
            EXPECT_EQ(d[QStringLiteral("count")].toInt(), counts[k]);
        }
        EXPECT_EQ(json[QStringLiteral("total")].toInt(), 21113);
        EXPECT_EQ(json[QStringLiteral("remainder")].toInt(), without1 ? 3 : 0);
        const QJsonArray rows = json[QStringLiteral("rows")].toArray();
        ASSERT_EQ(rows.size(), 2);
        const QJsonObject second = rows[1].toObject();
        EXPECT_EQ(second[QStringLiteral("name")].toString(), QString());
        EXPECT_EQ(second[QStringLiteral("amount")].toInt(), 8768);
        EXPECT_EQ(second[QStringLiteral("counts")].toArray().size(), 10);
        // Each row has its own remainder; the first row pays out evenly, so the 3 of the whole
        // comes from this one.
        EXPECT_EQ(second[QStringLiteral("remainder")].toInt(), without1 ? 3 : 0);
    }
}

TEST_F(CommandLineTest, StandardInputAndSeveralFilesInTheirOrder)
{
    // No line end after the amount: the last line must count all the same.
    const QString second = Write(QStringLiteral("second.csv"), "8,768");
    Outcome r = RunProgram({QStringLiteral("--table"), QStringLiteral("-"), second}, "12,345\r\n");
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, TableHeader + FirstRow + SecondRow);
    // Standard input takes its place among the files by where the "-" stands. The line "abc" holds
    // no amount and gives no row.
    r = RunProgram({QStringLiteral("--table"), second, QStringLiteral("-")}, "abc\n12,345\n");
    EXPECT_EQ(r.Out, TableHeader + SecondRow + FirstRow);
    // Empty input is no error: the counts come out as zeros with status 0.
    r = RunProgram({QStringLiteral("--counts"), QStringLiteral("-")}, QByteArray());
    EXPECT_EQ(r.Status, 0);
    EXPECT_TRUE(r.Out.endsWith("    1\t0\n合計\t0\n余\t0\n"));
}

TEST_F(CommandLineTest, NamesInTheTableAndTheJson)
{
    const QString named = Write(QStringLiteral("named.csv"), "田中 太郎\t12,345\r\n8,768\r\n");
    // The name is in Shift JIS while the file above is UTF-8. Both are read in one run, so the
    // encoding has to be found for each input by itself.
    const QByteArray shiftJis = "\x8d\xb2\x93\xa1,100\r\n";  // 佐藤
    Outcome r = RunProgram({QStringLiteral("--table"), named, QStringLiteral("-")}, shiftJis);
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    // One name is enough for the 名前 column. The row without a name keeps an empty cell, so its
    // figures stay under their headings.
    EXPECT_EQ(r.Out, "名前\t" + TableHeader + "田中 太郎\t" + FirstRow + "\t" + SecondRow +
                         "佐藤\t100\t0\t0\t0\t0\t0\t1\t0\t0\t0\t0\t0\n");
    r = RunProgram({QStringLiteral("--json"), named, QStringLiteral("-")}, shiftJis);
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    QStringList names;
    for (const QJsonValue row : QJsonDocument::fromJson(r.Out).object()[QStringLiteral("rows")].toArray())
        names << row.toObject()[QStringLiteral("name")].toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("田中 太郎"), QString(), QStringLiteral("佐藤")}));
}

TEST_F(CommandLineTest, AFileNameThatIsNotUtf8IsOpenedByItsBytes)
{
    // The byte 0xE9 followed by a full stop is not valid UTF-8, so a name passed through a text
    // conversion would no longer match the file.
    std::ofstream(folder.path().toStdString() + "/x\xe9.csv", std::ios::binary) << "12,345\r\n8,768\r\n";
    // QProcess takes arguments as text, so a shell passes the name's bytes.
    const Outcome r =
        RunProgram({QStringLiteral("-c"), QStringLiteral("exec \"$0\" --counts \"$(printf 'x\\351.csv')\""),
                    QStringLiteral(MABRIN_PROGRAM)},
                   {}, folder.path(), QStringLiteral("/bin/sh"));
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, CountsOfWorkedExample);
}

TEST_F(CommandLineTest, AFileThatCannotBeReadPrintsNothing)
{
    // A readable file goes first, to show that its figures are held back when a later file fails.
    const QString good = Write(QStringLiteral("good.csv"), "12,345\r\n");
    const struct {
        QString File;
        const char* Reason;
    } cases[] = {
        {folder.filePath(QStringLiteral("missing.csv")), "ファイルが見つかりません。"},
        {folder.path(), "ファイルではなくフォルダーです。"},
    };
    // The words of the window's error box, on one line.
    for (const auto& c : cases) {
        for (const char* mode : {"--counts", "--table", "--json", "--pdf"}) {
            QStringList args{QString::fromLatin1(mode), good, c.File};
            // --pdf needs its target right after it, before the input files.
            if (args[0] == QStringLiteral("--pdf")) args.insert(1, folder.filePath(QStringLiteral("out.pdf")));
            const Outcome r = RunProgram(args);
            EXPECT_EQ(r.Status, 1) << mode;
            EXPECT_EQ(r.Out, QByteArray()) << mode;
            EXPECT_EQ(r.Err,
                      "MabrinCalc: ファイルを読み込めませんでした。: " + c.File.toUtf8() + ": " + c.Reason + "\n");
        }
    }
    // The failed --pdf run must not leave a sheet made from the readable file alone.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("out.pdf"))));
}

TEST_F(CommandLineTest, UsageErrorsGiveTwoAndAHint)
{
    const QString f = Write(QStringLiteral("example.csv"), "1\r\n");
    // Among these are a value that is no denomination (3), an empty item in the list (1,,5), one
    // denomination both added and removed, and a day that its year does not have.
    const QStringList cases[] = {
        {"--bogus", f},
        {"--counts"},  // no file
        {"--counts", "--json", f},
        {"--counts", "--without", f},  // the file taken as the list
        {"--counts", "--without", "3", f},
        {"--counts", "--without", "1,,5", f},
        {"--counts", "--with", "1000", "--without", "1000", f},
        {"--counts", "--date", "2023-02-29", f},
        {"--pdf"},
        {"--without", "1", f},  // an option of the modes without a mode
        {"-", f},               // standard input is not for the window
    };
    for (const QStringList& args : cases) {
        const Outcome r = RunProgram(args);
        EXPECT_EQ(r.Status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.Out, QByteArray()) << args.join(' ').toStdString();
        // Two lines: the error itself and the hint that points to --help.
        EXPECT_EQ(r.Err.count('\n'), 2) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains("--help")) << r.Err.toStdString();
    }
}

TEST_F(CommandLineTest, TheRowLimitStopsTheImportWithThree)
{
    QByteArray lines;
    // The amounts are the line numbers, so the last row printed tells which rows were kept.
    for (int i = 1; i <= 1200; ++i) lines += QByteArray::number(i) + "\r\n";
    const QString big = Write(QStringLiteral("big.csv"), lines);
    Outcome r = RunProgram({QStringLiteral("--table"), big});
    EXPECT_EQ(r.Status, 3);
    EXPECT_EQ(r.Err, QByteArray("MabrinCalc: 取込最大行数は1000件です。\n"));
    // The heading and 1000 rows. What was read up to the limit is still printed, though the status
    // is 3.
    EXPECT_EQ(r.Out.count('\n'), 1001);
    EXPECT_TRUE(r.Out.endsWith("\n1000\t0\t0\t0\t1\t0\t0\t0\t0\t0\t0\t0\n"));
    // The limit holds for the files together: counted for each file, this would give 2000 rows.
    // The JSON must still be whole and parse.
    r = RunProgram({QStringLiteral("--json"), big, big});
    EXPECT_EQ(r.Status, 3);
    EXPECT_EQ(QJsonDocument::fromJson(r.Out).object()[QStringLiteral("rows")].toArray().size(), 1000);
}

TEST_F(CommandLineTest, HelpAndVersion)
{
    Outcome r = RunProgram({QStringLiteral("--version")});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, QByteArray("MabrinCalc " MABRIN_VERSION "\n"));
    r = RunProgram({QStringLiteral("--help")});
    EXPECT_EQ(r.Status, 0);
    // The help is in Japanese and in English, so the words for standard input are looked for in
    // both.
    for (const char* text : {"--counts", "--table", "--json", "--pdf <OUT.pdf>", "--without <LIST>",
                             "--date <YYYY-MM-DD>", "標準入力", "standard input"})
        EXPECT_TRUE(r.Out.contains(text)) << text;
    EXPECT_EQ(r.Err, QByteArray());
}

TEST_F(CommandLineTest, PdfOfTheWorkedExampleWithTheDateGiven)
{
    const QString example = Write(QStringLiteral("example.csv"), "山田 太郎\t12,345\r\n8,768\r\n");
    // A target with a Japanese name, so the path of the PDF is tested beyond ASCII as well.
    const QString pdf = folder.filePath(QStringLiteral("金種表.pdf"));
    const Outcome r =
        RunProgram({QStringLiteral("--pdf"), pdf, QStringLiteral("--date"), QStringLiteral("2024-05-06"), example});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QByteArray());
    EXPECT_EQ(r.Err, QByteArray());
    const QByteArray text = PdfText(pdf);
    EXPECT_TRUE(text.contains("2024/05/06")) << text.toStdString();
    EXPECT_TRUE(text.contains("山田 太郎")) << text.toStdString();
    // After the total come nine counts, not ten: 2000 is not in use and has no column on the
    // sheet.
    const QRegularExpression totals(QStringLiteral("^ *合計 +21,113 +1 +1 +5 +1 +5 +1 +5 +2 +3$"),
                                    QRegularExpression::MultilineOption);
    EXPECT_TRUE(totals.match(QString::fromUtf8(text)).hasMatch()) << text.toStdString();

    // Without --date the sheet carries the day it is made.
    const QString before = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    // The day is taken before and after the run, and either will do, so a run across midnight does
    // not fail.
    ASSERT_EQ(RunProgram({QStringLiteral("--pdf"), pdf, example}).Status, 0);
    const QString after = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    const QString today = QString::fromUtf8(PdfText(pdf));
    EXPECT_TRUE(today.contains(before) || today.contains(after)) << today.toStdString();
}

TEST_F(CommandLineTest, APdfThatCannotBeWrittenGivesOneAndLeavesNoFile)
{
    const QString example = Write(QStringLiteral("example.csv"), "12,345\r\n8,768\r\n");
    // The folder "missing" does not exist, and the program must not create it.
    const QString pdf = folder.filePath(QStringLiteral("missing/out.pdf"));
    const Outcome r = RunProgram({QStringLiteral("--pdf"), pdf, example});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, QByteArray());
    EXPECT_TRUE(r.Err.contains(pdf.toUtf8())) << r.Err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    // Lists folders too, so neither a leftover temporary file nor a new folder would go unnoticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("example.csv")});
}

// ---- The payday papers ----------------------------------------------------

// The line of Text whose words are Words, spaces between them as pdftotext makes them.
bool HasLine(const QString& text, const char* words)
{
    // "1枚 2枚" becomes ^\s*1枚\s+2枚\s*$. With MultilineOption ^ and $ match at each line, so the
    // words must fill a line and not merely occur in it.
    QString pattern = QStringLiteral("^\\s*");
    // Words are escaped because some hold signs that have a meaning in a pattern, such as the
    // point in a number or brackets.
    for (const QString& word : QString::fromUtf8(words).split(QLatin1Char(' ')))
        pattern += QRegularExpression::escape(word) + QStringLiteral("\\s+");
    // Takes off the last \s+, three characters, since the final word need not be followed by
    // blanks.
    pattern.chop(3);
    return QRegularExpression(pattern + QStringLiteral("\\s*$"), QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

TEST_F(CommandLineTest, PdfCarriesTheSettingsAndTheBankOrderAfterTheCashOnHand)
{
    const QString example = Write(QStringLiteral("example.csv"), "山田 太郎\t12,345\r\n8,768\r\n");
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    const Outcome r = RunProgram({"--pdf", pdf, "--date", "2026-12-25", "--title", "冬の賞与", "--author", "経理 佐藤",
                                  "--on-hand", "10000=3,1000=2", example});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Err, QByteArray());
    const QStringList pages = PdfPages(pdf);
    // The sheet and the order for the bank, one page each.
    ASSERT_EQ(pages.size(), 2);
    // Both pages carry the title, the date, the author and the boxes for the stamps, as they may
    // be handed out separately.
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("冬の賞与"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("支給日 2026/12/25"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("作成者 経理 佐藤"))) << page.toStdString();
        for (const char* stamp : {"作成", "確認", "承認"}) EXPECT_TRUE(page.contains(QString::fromUtf8(stamp)));
    }
    // Denominations that the row does not need are left blank, not printed as 0, so five counts
    // follow 12,345.
    EXPECT_TRUE(HasLine(pages[0], "1 山田 太郎 12,345 1 2 3 4 1")) << pages[0].toStdString();
    EXPECT_TRUE(HasLine(pages[0], "合計 21,113 1 1 5 1 5 1 5 2 3")) << pages[0].toStdString();
    const QString& order = pages[1];
    EXPECT_TRUE(order.contains(QStringLiteral("払戻・両替の依頼（金種表）"))) << order.toStdString();
    // Of the 10000s 1 is needed and 3 are held: none is ordered and 2 stay. Of the 1000s 5 are
    // needed and 2 held, so 3 are ordered. The cash used is 10,000 + 2,000 = 12,000, which leaves
    // 21,113 - 12,000 = 9,113 to receive and 32,000 - 12,000 = 20,000 in hand. The notes are 1 + 3
    // = 4 and the coins 1 + 5 + 1 + 5 + 2 + 3 = 17.
    for (const char* line : {"10000円 1 3 0 0 0枚 2", "1000円 5 2 3 3,000 バラ 3枚", "100円 5 0 5 500 バラ 5枚",
                             "計 21 9,113", "受け取る枚数: 紙幣 4枚・硬貨 17枚・合わせて 21枚",
                             "受け取る金額の計 9,113円 ＋ 手元の現金 12,000円 ＝ 必要な金額 21,113円",
                             "手元に残る現金 20,000円（必要な枚数を超える分）"})
        EXPECT_TRUE(HasLine(order, line)) << line << "\n" << order.toStdString();
}

TEST_F(CommandLineTest, SlipsOnePerRowEightToAPageWithTheDefaultTitle)
{
    QByteArray rows;
    // Nine rows, one more than a page holds. The last has no name, to see what its slip shows
    // instead.
    for (char letter = 'A'; letter <= 'I'; ++letter)
        rows += (letter == 'I' ? QByteArray() : "社員" + QByteArray(1, letter) + "\t") + "12,345\r\n";
    const QString list = Write(QStringLiteral("nine.csv"), rows);
    const QString slips = folder.filePath(QStringLiteral("slips.pdf"));
    const Outcome r = RunProgram({"--slips", slips, "--date", "2024-05-06", list});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QStringList pages = PdfPages(slips);
    ASSERT_EQ(pages.size(), 2);
    // Without --title the heading is made from the year and month of the date given.
    EXPECT_EQ(pages[0].count(QStringLiteral("2024年5月分 給与")), 8);
    EXPECT_EQ(pages[0].count(QStringLiteral("支給日 2024/05/06")), 8);
    EXPECT_EQ(pages[0].count(QStringLiteral("支給額 12,345円")), 8);
    EXPECT_EQ(pages[0].count(QStringLiteral("受領印")), 8);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("社員H"))) << pages[0].toStdString();
    // The slip without a name is still told apart by its number, which runs on from the first
    // page.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("No. 9"))) << pages[1].toStdString();
    EXPECT_EQ(pages[1].count(QStringLiteral("支給額 12,345円")), 1);
    EXPECT_TRUE(HasLine(pages[1], "1枚 2枚 3枚")) << pages[1].toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("sheet.pdf"))));

    // No rows, no slips: the status 1 and no file.
    const QString empty = Write(QStringLiteral("empty.csv"), "");
    const QString none = folder.filePath(QStringLiteral("none.pdf"));
    // An empty list is fine for --counts, which prints zeros, but slips without rows would be an
    // empty document.
    const Outcome nothing = RunProgram({"--slips", none, empty});
    EXPECT_EQ(nothing.Status, 1);
    EXPECT_FALSE(nothing.Err.isEmpty());
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(CommandLineTest, JsonWithTheCashOnHandAddsItAndTheOrder)
{
    const QString example = Write(QStringLiteral("example.csv"), "12,345\r\n8,768\r\n");
    const Outcome r = RunProgram({"--json", "--on-hand", "10000=3,1000=2,2000=4", example});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.Out).object();
    // A key that is missing gives an empty list, which then fails the comparison with ten entries.
    const auto counts = [&](const char* key) {
        QList<int> list;
        for (const auto& v : json[QString::fromLatin1(key)].toArray()) list << v.toInt();
        return list;
    };
    // Listed from the largest denomination down, whatever the order in the option, with 0 where
    // none was named.
    EXPECT_EQ(counts("on_hand"), (QList<int>{3, 0, 4, 2, 0, 0, 0, 0, 0, 0}));
    // What is needed less what is held, never below 0: the 10000s give 1 - 3 and so 0, the 1000s
    // give 5 - 2 = 3. The four 2000s held change nothing, as 2000 is not in use and none is
    // needed.
    EXPECT_EQ(counts("order"), (QList<int>{0, 1, 0, 3, 1, 5, 1, 5, 2, 3}));
    EXPECT_FALSE(RunProgram({"--json", example}).Out.contains("on_hand"));
}

TEST_F(CommandLineTest, BadPaperOptionsAreUsageErrorsAndWriteNothing)
{
    const QString example = Write(QStringLiteral("example.csv"), "12,345\r\n");
    const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
    // The cash on hand is refused for an unknown denomination, one named twice, a missing or
    // negative count and an empty list. The others are an empty target, paper options with a mode
    // that makes no paper or with no mode, and two modes at once.
    const QList<QStringList> cases = {
        {"--pdf", pdf, "--on-hand", "3000=1", example},
        {"--pdf", pdf, "--on-hand", "10000=1,10000=2", example},
        {"--pdf", pdf, "--on-hand", "10000", example},
        {"--json", "--on-hand", "10000=-1", example},
        {"--slips", pdf, "--on-hand", "", example},
        {"--slips", "", example},
        {"--counts", "--title", "T", example},
        {"--table", "--on-hand", "10000=1", example},
        {"--author", "A", example},
        {"--slips", pdf, "--counts", example},
    };
    for (const QStringList& args : cases) {
        const Outcome r = RunProgram(args);
        EXPECT_EQ(r.Status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.Out, QByteArray()) << args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains("--help")) << args.join(' ').toStdString() << r.Err.toStdString();
        // The arguments are judged before anything is written, so no case may leave the target
        // behind.
        EXPECT_FALSE(QFile::exists(pdf)) << args.join(' ').toStdString();
    }
}

// ---- Files, streams and arguments as the shell hands them over --------------

namespace {

// Runs a shell script in the test's folder with the program as $0: for what
// QProcess cannot give (closed or non-blocking descriptors, names that are
// not UTF-8, a size limit), with XDG_RUNTIME_DIR unset.
Outcome RunScript(const QString& folder, const QString& script)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these the program finds no display and no choice of Qt platform, whatever the tests
    // themselves were started with.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral(MABRIN_PROGRAM)});
    // Gives the script an end of input at once, so a command that reads standard input does not
    // wait forever.
    process.closeWriteChannel();
    // A script that hangs or crashes comes back as a default Outcome with empty output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace

TEST_F(CommandLineTest, PdfTargetsThatAreNoPlainFilesAreRefusedAndKept)
{
    Write(QStringLiteral("in.csv"), "12,345\r\n");
    const Outcome r = RunScript(folder.path(), QStringLiteral("mkfifo pipe.pdf && mknod null.pdf c 1 3 2>/dev/null;"
                                                              "ln -s null.pdf link.pdf; ln -s pipe.pdf fifolink.pdf;"
                                                              "for f in pipe.pdf fifolink.pdf null.pdf link.pdf; do"
                                                              "  [ -e $f ] || continue;"
                                                              "  \"$0\" --pdf $f in.csv; echo \"$f $?\";"
                                                              "  [ -f $f ] && echo \"$f replaced\";"
                                                              "done"));
    // The pipes alone are asserted by name: mknod may need rights the tests lack, and the loop
    // then passes over null.pdf and the link to it, since -e follows links. What does exist must
    // still not be replaced by a plain file.
    EXPECT_TRUE(r.Out.contains("pipe.pdf 1\n")) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains("fifolink.pdf 1\n")) << r.Out.toStdString();
    EXPECT_FALSE(r.Out.contains("replaced")) << r.Out.toStdString();
    EXPECT_TRUE(r.Err.contains("pipe.pdf: ファイルに保存できませんでした。通常のファイルではありません"))
        << r.Err.toStdString();
}

TEST_F(CommandLineTest, FileNamesAreBytesAsGiven)
{
    Write(QStringLiteral("in.csv"), "12,345\r\n");
    const Outcome r =
        RunScript(folder.path(),
                  QStringLiteral("printf '999\\r\\n' > \"$(printf 'out\\376.csv')\";"
                                 "printf '1\\r\\n' > \"$(printf 'out\\377.csv')\";"
                                 "\"$0\" --json \"$(printf 'out\\376.csv')\" \"$(printf 'out\\377.csv')\" || exit 9;"
                                 "\"$0\" --pdf \"$(printf 'sheet\\377.pdf')\" in.csv || exit 8;"
                                 "\"$0\" --pdf=\"$(printf 'eq\\377.pdf')\" in.csv || exit 7;"
                                 "[ -s \"$(printf 'sheet\\377.pdf')\" ] && [ -s \"$(printf 'eq\\377.pdf')\" ]"));
    // The two input names differ in one byte that is not valid UTF-8; turned into text they could
    // become the same name. The statuses 9, 8 and 7 tell which step failed, and the target is
    // given both as a separate argument and after an equals sign.
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.Out).object();
    // 999 + 1: each of the two files was read once, and neither in place of the other.
    EXPECT_EQ(json.value(QStringLiteral("total")).toInt(), 1000) << r.Out.toStdString();
}

TEST_F(CommandLineTest, ClosedAndNonBlockingStreamsAndFullFilesAreToldInJapanese)
{
    // Stands ready for the cases below, which name it relative to the working directory.
    Write(QStringLiteral("in.csv"), "12,345\r\n");
    const struct {
        const char* Label;
        const char* Script;
        int Status;
        QByteArray Out, Err;  // out: its start; err: the whole of it
    } cases[] = {
        {"standard input closed", "\"$0\" --counts - <&-", 1, "", "MabrinCalc: 標準入力が閉じられています。\n"},
        {"standard output closed", "\"$0\" --counts in.csv >&-", 1, "", "MabrinCalc: 標準出力が閉じられています。\n"},
        {"a non-blocking pipe is waited on",
         "(sleep 0.3; printf '8,768\\r\\n') | python3 -c 'import os,fcntl,sys; "
         "fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK); "
         "os.execv(sys.argv[1], [sys.argv[1], \"--counts\", \"-\"])' \"$0\"",
         0, "10000\t0\n 5000\t1\n", ""},
        {"past the file-size limit", "ulimit -f 1; \"$0\" --pdf big.pdf in.csv", 1, "",
         "MabrinCalc: big.pdf: ファイルに保存できませんでした。ファイルが大きすぎます。\n"},
        {"a PDF to standard output", "\"$0\" --pdf - in.csv", 0, "%PDF-", ""},
    };
    for (const auto& c : cases) {
        // For the non-blocking pipe the writer sleeps first, so the first read finds nothing yet.
        // The program has to wait for 8,768 and must not take that for an end or an error; its one
        // 5000 shows in the start of the output.
        const Outcome r = RunScript(folder.path(), QString::fromUtf8(c.Script));
        EXPECT_EQ(r.Status, c.Status) << c.Label;
        // Compares the start alone, since the bytes of a PDF beyond its first ones are not fixed
        // here.
        EXPECT_TRUE(r.Out.startsWith(c.Out)) << c.Label << ": " << r.Out.left(40).toStdString();
        EXPECT_EQ(r.Err, c.Err) << c.Label;  // nothing from Qt, XDG_RUNTIME_DIR unset
    }
    // The file that hit the size limit must not remain half written.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("big.pdf"))));
    // As a target "-" means standard output and must not create a file of that name.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("-"))));

    // Never a PDF onto a terminal.
    const Outcome tty = RunScript(folder.path(), QStringLiteral("script -qc \"'$0' --pdf - in.csv; echo status \\$?\" "
                                                                "/dev/null </dev/null"));
    // script(1) runs the program with a terminal as its output. GTEST_SKIP ends the test here, so
    // checks that do not need a terminal belong above this line.
    if (tty.Out.isEmpty()) GTEST_SKIP() << "no script(1) here";
    EXPECT_TRUE(tty.Out.contains("PDF は端末には書き出しません")) << tty.Out.toStdString();
    EXPECT_TRUE(tty.Out.contains("status 1")) << tty.Out.toStdString();
}

TEST_F(CommandLineTest, RepeatedModesAndImpossibleDatesAreUsageErrors)
{
    const QString f = Write(QStringLiteral("in.csv"), "12,345\r\n");
    // --counts prints no date, and still the date is checked: first its form, with two digits for
    // month and day, then the year's range and whether the day exists.
    const struct {
        QStringList Args;
        QByteArray Error;
    } cases[] = {
        {{"--pdf", "a.pdf", "--pdf", "b.pdf", f}, "--pdf は一度だけ指定します。"},
        {{"--counts", "--counts", f}, "--counts は一度だけ指定します。"},
        {{"--counts", "--date", "0000-01-01", f}, "年は 1900 から 9999 までで指定します: 0000-01-01"},
        {{"--counts", "--date", "1899-12-31", f}, "年は 1900 から 9999 までで指定します: 1899-12-31"},
        {{"--counts", "--date", "2025-02-29", f}, "存在しない日付です: 2025-02-29"},
        {{"--counts", "--date", "2025-2-28", f}, "日付は YYYY-MM-DD か YYYY/MM/DD の形で指定します: 2025-2-28"},
    };
    for (const auto& c : cases) {
        // Runs in the test's folder, since a.pdf and b.pdf are relative names and would turn up
        // there.
        const Outcome r = RunProgram(c.Args, {}, folder.path());
        EXPECT_EQ(r.Status, 2) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains(c.Error)) << r.Err.toStdString();
    }
    // The input is still the one file in the folder, so neither of the two PDF targets was begun.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("in.csv")});
    // The last day of the range is accepted, so the limit on the year includes 9999.
    const Outcome r = RunProgram({"--counts", "--date", "9999-12-31", f}, {}, folder.path());
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
}

int main(int argc, char** argv)
{
    // A core application is enough, as the tests start the program as a process and draw nothing
    // themselves; they too run without a display.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The test further down runs as well: GoogleTest registers tests during static initialisation,
    // before main begins.
    return RUN_ALL_TESTS();
}

// The program copied alone, without its GUI part: the window and the PDF
// fail with the reason and status 1 and write nothing, while the work of
// Qt Core alone goes on; a program started by a link finds the part beside
// the link's target.
TEST_F(CommandLineTest, WithoutItsGuiPartTheProgramSaysSoAndTheCommandLineWorks)
{
    const QString f = Write(QStringLiteral("example.csv"), "12,345\r\n8,768\r\n");
    const QString lonely = folder.filePath(QStringLiteral("MabrinCalc"));
    // Copied into the temporary folder, which holds nothing of the program but this one file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(MABRIN_PROGRAM), lonely));
    const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
    // The last argument names the program to run in place of the built one.
    Outcome r = RunProgram({QStringLiteral("--pdf"), pdf, f}, {}, folder.path(), lonely);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Err.startsWith("MabrinCalc: 金種表の PDF を書き出せません: ")) << r.Err.toStdString();
    // Also needed for the end of the test: as no PDF exists yet, the one found there must come
    // from the run through the link.
    EXPECT_FALSE(QFile::exists(pdf));
    // The same lone copy, with a mode that prints text and so needs no GUI part.
    r = RunProgram({QStringLiteral("--counts"), f}, {}, folder.path(), lonely);
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, CountsOfWorkedExample);

    const QString link = folder.filePath(QStringLiteral("link"));
    // A link, not a copy: the folder it stands in has no GUI part either, so the program must
    // follow the link to its target to find one.
    ASSERT_TRUE(QFile::link(QStringLiteral(MABRIN_PROGRAM), link));
    r = RunProgram({QStringLiteral("--pdf"), pdf, f}, {}, folder.path(), link);
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}
