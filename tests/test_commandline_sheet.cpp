// The program run as a subprocess on payroll sheets: --sheet and the column
// options in every mode, error rows, the pointer to --sheet, files that are
// not text, the row limit's exit status and dates with slashes.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/program_run.h"

namespace {

// A payroll package's export: a title line, a code column, several money
// columns and a 合計 row, in Shift-JIS.
const QByteArray PayrollCsv = QByteArray(
    "2026\x94\x4e"
    "12\x8c\x8e\x95\xaa \x8b\x8b\x97\x5e,,,,\r\n"                                             // 2026年12月分 給与
    "No,\x8e\xd0\x88\xf5\x94\xd4\x8d\x86,\x8e\x81\x96\xbc,\x91\x8d\x8e\x78\x8b\x8b\x8a\x7a,"  // No,社員番号,氏名,総支給額,
    "\x8d\xb7\x88\xf8\x8e\x78\x8b\x8b\x8a\x7a\r\n"                                            // 差引支給額
    "1,A001,\x8e\x52\x93\x63 \x91\xbe\x98\x59,\"20,000\",\"12,345\"\r\n"                      // 山田 太郎
    "2,A002,\x89\xd4\x8e\x71,\"10,000\",\"8,768\"\r\n"                                        // 花子
    ",,\x8d\x87\x8c\x76,\"30,000\",\"21,113\"\r\n");                                          // 合計

// The same staff and amounts as the list's own import reads them.
const QByteArray NamedList = "山田 太郎\t12,345\r\n花子\t8,768\r\n";

const QByteArray SheetHint = "MabrinCalc: 表のようです。--sheet で支給額の列だけを読めます。\n";

}  // namespace

// Uses a headerless list of the same staff and amounts as the yardstick. The sheet must give
// byte-identical standard output in each mode, which holds only if the title line, the header and
// the 合計 row are left out and the Shift-JIS names are decoded.
TEST_F(CommandLineTest, SheetRowsAndNamesInEveryMode)
{
    const QString sheet = Write(QStringLiteral("payroll.csv"), PayrollCsv);
    const QString list = Write(QStringLiteral("list.txt"), NamedList);
    for (const char* mode : {"--counts", "--table", "--json"}) {
        SCOPED_TRACE(mode);
        // The reference run takes no column options. If it fails, the ASSERT ends the whole test,
        // since there would be nothing to compare the sheet runs with.
        const Outcome fromList = RunProgram({QString::fromLatin1(mode), list});
        ASSERT_EQ(fromList.Status, 0);
        // Three ways to reach the same column: left to the program, by number, and by title with
        // the name column given too. Numbers count from 1, so in No,社員番号,氏名,総支給額,差引支給額 the amount
        // is 5 and the name is 3.
        for (const QStringList& choice : {QStringList{QStringLiteral("--sheet")},
                                          QStringList{QStringLiteral("--amount-column"), QStringLiteral("5")},
                                          QStringList{QStringLiteral("--amount-column"), QStringLiteral("差引支給額"),
                                                      QStringLiteral("--name-column"), QStringLiteral("3")}}) {
            const Outcome r = RunProgram(QStringList{QString::fromLatin1(mode)} + choice + QStringList{sheet});
            EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
            EXPECT_EQ(r.Out, fromList.Out) << choice.join(' ').toStdString();
            EXPECT_EQ(r.Err, QByteArray());
        }
    }
    // Standard input, and the gross column chosen by its title.
    const Outcome gross = RunProgram({"--json", "--amount-column", "総支給額", "-"}, PayrollCsv);
    ASSERT_EQ(gross.Status, 0) << gross.Err.toStdString();
    // 20,000 + 10,000 = 30,000. Had the 合計 row been taken as a person, the total would be 60,000.
    // Index 1 is the second employee, so the title and header lines must not appear as rows
    // either.
    const QJsonObject json = QJsonDocument::fromJson(gross.Out).object();
    EXPECT_EQ(json[QStringLiteral("total")].toInt(), 30000);
    EXPECT_EQ(json[QStringLiteral("rows")].toArray()[1].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("花子"));

    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    const Outcome r = RunProgram({"--pdf", pdf, "--sheet", sheet});
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

// One unreadable amount refuses the whole sheet: 鈴木's good row gives no output, and no PDF is left
// behind. Messages count lines of the file from 1 with the header included, so 田中 is 行 2 and the
// first generated row is 行 4.
TEST_F(CommandLineTest, SheetErrorRowsGiveFourAndNothingElse)
{
    QByteArray text = "氏名,支給額\r\n田中,\"12,345円予定\"\r\n鈴木,5000\r\n";
    for (int i = 0; i < 11; ++i) text += "社員,-" + QByteArray::number(i) + "\r\n";
    text += "佐藤,\"1,2345\x1b[2J\"\r\n";  // a terminal's control sequence is not passed on
    const QString sheet = Write(QStringLiteral("errors.csv"), text);
    const QString pdf = folder.filePath(QStringLiteral("never.pdf"));
    for (const QStringList& args :
         {QStringList{"--counts", "--sheet", sheet}, QStringList{"--pdf", pdf, "--sheet", sheet}}) {
        const Outcome r = RunProgram(args);
        EXPECT_EQ(r.Status, 4);
        EXPECT_EQ(r.Out, QByteArray());
        const QList<QByteArray> lines = r.Err.split('\n');
        // Ten errors are spelled out, then one line gives the rest: 13 - 10 = 3. The closing
        // newline makes split() add an empty last element, hence 12. ASSERT is needed here because
        // the indexing below relies on that size.
        ASSERT_EQ(lines.size(), 12) << r.Err.toStdString();
        EXPECT_EQ(lines[0], "MabrinCalc: 行 2: 「12,345円予定」は金額として読めません");
        EXPECT_EQ(lines[1], "MabrinCalc: 行 4: 「-0」は金額として読めません");
        EXPECT_EQ(lines[10], "MabrinCalc: 読めない行はほかに 3 行あります。");
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // In the long sheet 佐藤's row falls among the three that are only counted, so its text never
    // shows there. Here it is the only error, and the escape byte must come out as a space while
    // the printable [2J stays.
    const Outcome control = RunProgram({"--counts", "--sheet", "-"}, "氏名,支給額\r\n佐藤,\"1,2345\x1b[2J\"\r\n");
    EXPECT_EQ(control.Status, 4);
    EXPECT_EQ(control.Err, "MabrinCalc: 行 2: 「1,2345 [2J」は金額として読めません\n");

    // A column that is not there reads nothing: said so, as an error.
    const Outcome missing = RunProgram({"--counts", "--amount-column", "9", sheet});
    EXPECT_EQ(missing.Status, 4);
    EXPECT_EQ(missing.Out, QByteArray());
    EXPECT_TRUE(missing.Err.contains("--amount-column")) << missing.Err.toStdString();
}

// The pointer is only advice: the status stays 0, and it goes to standard error so that piped
// output is unchanged. A plain list of amounts must not set it off.
TEST_F(CommandLineTest, ASheetReadWithoutSheetIsPointedToIt)
{
    const QString sheet = Write(QStringLiteral("payroll.csv"), PayrollCsv);
    const QString list = Write(QStringLiteral("list.txt"), "12,345\r\n8,768\r\n");
    const Outcome r = RunProgram({"--counts", sheet});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, SheetHint);
    // Standard output as without the pointer (standard input is not looked at twice).
    const Outcome fromInput = RunProgram({"--counts", "-"}, PayrollCsv);
    EXPECT_EQ(fromInput.Err, QByteArray());
    EXPECT_EQ(r.Out, fromInput.Out);
    const Outcome plain = RunProgram({"--counts", list});
    EXPECT_EQ(plain.Status, 0);
    EXPECT_EQ(plain.Err, QByteArray());
}

// Each input carries the opening bytes of a known format, and most also hold digits that could
// pass for an amount. Files and standard input, with and without --sheet, must all stop with 1
// before printing anything.
TEST_F(CommandLineTest, FilesThatAreNotTextGiveOneOnEveryRoute)
{
    const QString pdf = Write(QStringLiteral("payroll.pdf"), "%PDF-1.7\n12345\n");
    // The length is given because the data holds NUL bytes: without it QByteArray would stop at
    // the first one and keep 5 bytes. The 14 are PK, three control bytes, three NULs, a space and
    // 12345.
    const QString xlsx = Write(QStringLiteral("payroll.xlsx"), QByteArray("PK\x03\x04\x14\0\0\0 12345", 14));
    const struct {
        QStringList Args;
        // Fed to standard input; left empty where Args names a file.
        QByteArray Input;
        QByteArray Reason;
    } cases[] = {
        {{"--counts", pdf}, {}, "テキストファイルではありません（PDF）"},
        {{"--json", "--sheet", xlsx}, {}, "テキストファイルではありません（ZIP）"},
        {{"--table", "-"}, "%PDF-1.4 1234", "テキストファイルではありません（PDF）"},
        {{"--counts", "--sheet", "-"}, "\x89PNG\r\n\x1a\n", "テキストファイルではありません（PNG）"},
    };
    for (const auto& c : cases) {
        const Outcome r = RunProgram(c.Args, c.Input);
        EXPECT_EQ(r.Status, 1) << c.Args.join(' ').toStdString();
        EXPECT_EQ(r.Out, QByteArray());
        // The reason has to be the last thing on the line, after a colon, so the general message
        // checked below comes before it.
        EXPECT_TRUE(r.Err.endsWith(": " + c.Reason + "\n")) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains("ファイルを読み込めませんでした。")) << r.Err.toStdString();
    }
}

// Status 3 means that rows were lost, not that the limit was reached: exactly 1000 rows still give
// 0. Output is printed either way and holds the first 1000 rows' worth of entries.
TEST_F(CommandLineTest, ThreeOnlyWhenRowsWereDropped)
{
    // Builds head followed by count rows of 社員i,i. An empty head makes a plain list, a header line
    // makes a sheet.
    const auto lines = [](int count, const QByteArray& head) {
        QByteArray text = head;
        for (int i = 1; i <= count; ++i) text += "社員" + QByteArray::number(i) + "," + QByteArray::number(i) + "\r\n";
        return text;
    };
    const struct {
        const char* Label;
        QStringList Options;
        QByteArray Text;
        int Status;
    } cases[] = {
        {"a list of exactly 1000", {}, lines(1000, ""), 0},
        {"a list of 1001", {}, lines(1001, ""), 3},
        {"a sheet of exactly 1000", {"--sheet"}, lines(1000, "氏名,支給額\r\n合計,1\r\n"), 0},
        {"a sheet of 1001", {"--sheet"}, lines(1001, "氏名,支給額\r\n"), 3},
    };
    for (const auto& c : cases) {
        const Outcome r = RunProgram(QStringList{"--json"} + c.Options + QStringList{"-"}, c.Text);
        EXPECT_EQ(r.Status, c.Status) << c.Label;
        EXPECT_EQ(r.Err.contains("取込最大行数は1000件です。"), c.Status == 3) << c.Label << r.Err.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(r.Out).object()[QStringLiteral("rows")].toArray().size(), 1000) << c.Label;
    }
    // The limit counts over every file given.
    const QString half = Write(QStringLiteral("half.txt"), lines(500, ""));
    // 500 + 500 = 1000 fits and a third half makes 1500. The same path repeated is read again each
    // time, not merged.
    EXPECT_EQ(RunProgram({"--counts", half, half}).Status, 0);
    EXPECT_EQ(RunProgram({"--counts", half, half, half}).Status, 3);
}

TEST_F(CommandLineTest, DatesWithSlashesAndTheSheetOptionsInHelp)
{
    const QString list = Write(QStringLiteral("list.txt"), NamedList);
    const QString pdf = folder.filePath(QStringLiteral("dated.pdf"));
    EXPECT_EQ(RunProgram({"--pdf", pdf, "--date", "2024/05/06", list}).Status, 0);
    EXPECT_TRUE(QFile::exists(pdf));
    // Usage errors, each giving 2 with no output: 29 February in a year that is not a leap year,
    // mixed date separators, --sheet with no mode, a column number below 1, and an empty column
    // title. The list itself is valid, so only the options can be the cause.
    for (const QStringList& args :
         {QStringList{"--counts", "--date", "2023/02/29", list}, QStringList{"--counts", "--date", "2024/05-06", list},
          QStringList{"--sheet", list}, QStringList{"--counts", "--amount-column", "0", list},
          QStringList{"--counts", "--name-column", "", list}}) {
        const Outcome r = RunProgram(args);
        EXPECT_EQ(r.Status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.Out, QByteArray());
    }
    const Outcome help = RunProgram({"--help"});
    for (const char* text : {"--sheet", "--name-column <COL>", "--amount-column <COL>", "YYYY/MM/DD"})
        EXPECT_TRUE(help.Out.contains(text)) << text;
}
