// The payroll-sheet reader: realistic exports in every encoding, the column
// choice, rows left out and error rows, the file routes and their refusal of
// files that are not text, and the named list read back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstring>
#include <numeric>
#include <stdexcept>

#include "core/Breakdown.h"
#include "core/ImportScannerDetail.h"
#include "rtl/FileFailure.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetReader.h"
#include "tests/file_bytes.h"

namespace {

// The factor 10000 turns a whole amount into raw Currency units, so 500 becomes 5000000. Building
// the expected rows with MakeAmountRow keeps the row layout out of the tests: they compare
// amounts, not a spelled-out format.
std::string Row(std::int64_t amount) { return MakeAmountRow(rtl::Currency::FromRaw(amount * 10000)); }

// UTF-8 text in another encoding: by iconv, or by the system's converters
// on Windows.
#ifdef _WIN32
std::string Encode(const std::string& utf8, const char* encoding)
{
    // Held as a std::string so that the comparisons below look at the characters and not at
    // pointers.
    const std::string name = encoding;
    if (name == "UTF-8") return utf8;
    // UTF-8 never turns into more UTF-16 units than it has bytes, so this size is enough. The
    // count returned by the conversion then cuts off the unused end.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                               wide.data(), static_cast<int>(wide.size()))));
    std::string out;
    if (name == "CP932") {
        // CP932 needs at most two bytes for a UTF-16 unit, so the second resize only ever shrinks
        // the buffer.
        out.resize(wide.size() * 2);
        out.resize(static_cast<std::size_t>(::WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()),
                                                                  out.data(), static_cast<int>(out.size()), nullptr,
                                                                  nullptr)));
        return out;
    }
    // wchar_t is one 16-bit unit on Windows. U+5C1A is written as 5C 1A in big-endian order and as
    // 1A 5C in little-endian order; a name that is not UTF-16BE gets the little-endian form.
    for (const wchar_t u : wide) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += name == "UTF-16BE" ? std::string{high, low} : std::string{low, high};
    }
    return out;
}
#else
std::string Encode(const std::string& utf8, const char* encoding)
{
    iconv_t cd = iconv_open(encoding, "UTF-8");
    // iconv_open tells a failure by the handle (iconv_t)-1.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(encoding);
    // Four output bytes for each input byte, and four more, leave room for every encoding used
    // here, so iconv does not stop for want of space.
    std::string out(utf8.size() * 4 + 4, '\0');
    // iconv takes a pointer to non-const input by its signature but only moves that pointer; the
    // text itself is not written to.
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    char* to = out.data();
    // iconv advances both pointers and lowers both counts, so outLeft ends as the unused part of
    // the buffer. The descriptor is closed before the result is looked at, which frees it on the
    // throwing path too.
    const std::size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("cannot encode");
    // For "1" the buffer has 8 bytes; UTF-16LE uses 2 and leaves 6, so 8 - 6 keeps just the two
    // written.
    out.resize(out.size() - outLeft);
    return out;
}
#endif

// One way of writing a sheet as bytes: Encode converts the text by IconvName, and Mark goes in
// front as it stands, never through the converter.
struct Encoding {
    const char* Label;
    const char* IconvName;
    const char* Mark;  // byte order mark put in front
};

// The UTF-16 names give their byte order, so the converter adds no mark of its own and Mark alone
// decides whether there is one. A new encoding also needs a branch in the Windows Encode, which
// writes unknown names as little-endian UTF-16.
const Encoding Encodings[] = {
    {"Shift-JIS", "CP932", ""},
    {"UTF-8", "UTF-8", ""},
    {"UTF-8 with BOM", "UTF-8", "\xEF\xBB\xBF"},
    {"UTF-16 LE", "UTF-16LE", ""},
    {"UTF-16 BE", "UTF-16BE", ""},
    {"UTF-16 LE with BOM", "UTF-16LE", "\xFF\xFE"},
    {"UTF-16 BE with BOM", "UTF-16BE", "\xFE\xFF"},
};

// What reading one sheet must give. Amounts and Names run in parallel, one entry for each row
// taken, with an empty name where the sheet has no name column. Errors hold the line, counted from
// 1 with headings and blank lines included, and the cell as it was written.
struct Expected {
    std::vector<std::int64_t> Amounts;
    std::vector<std::string> Names;
    // In the bank transfer sheet the counts are 2, 1, 1, 0: the empty line and the line of wide
    // spaces are blank, the first line is a heading, and 鈴木 花子 has no cash amount.
    std::array<std::int64_t, 4> Skipped;  // blank, heading, empty amount, total row
    std::vector<std::pair<std::int64_t, std::string>> Errors;
};

// A sheet with its expected result. Label names the failing case in the test's trace.
struct SheetCase {
    const char* Label;
    std::string Text;  // UTF-8
    Expected Sheet;
};

// Exports as offices hand them over.
const SheetCase Sheets[] = {
    {"copied from a spreadsheet: No, 氏名, 部署 (with digits), 支給額, a 合計 row",
     "No\t氏名\t部署\t支給額\r\n"
     "1\t青木 真理\t製造2課\t238,594\r\n"
     "2\t加藤 綾\t経理課\t322,734\r\n"
     "3\t高橋 尚子\t製造2課\t357,919\r\n"
     "\t合計\t\t919,247\r\n",
     {{238594, 322734, 357919}, {"青木 真理", "加藤 綾", "高橋 尚子"}, {0, 1, 0, 1}, {}}},
    {"payroll package CSV: title line, code column, several money columns quoted",
     "2026年12月分 給与支給控除一覧表,,,,,,,\r\n"
     "No,社員番号,氏名,所属,基本給,総支給額,控除額,差引支給額\r\n"
     "1,A001,清水 大輔,第2工場 製造3班,\"302,196\",\"326,365\",\"87,771\",\"238,594\"\r\n"
     "2,A002,青木 真理,本社 経理課,\"381,111\",\"409,467\",\"71,858\",\"337,609\"\r\n"
     ",,合計,,\"683,307\",\"735,832\",\"159,629\",\"576,203\"\r\n",
     {{238594, 337609}, {"清水 大輔", "青木 真理"}, {0, 2, 0, 1}, {}}},
    {"bank transfer and cash: only the cash column, a blank cash amount, a blank line, one of wide spaces",
     "氏名,振込額,現金支給額\n"
     "田中 一郎,\"200,000\",\"12,345\"\n"
     "鈴木 花子,\"250,000\",\n"
     "\n"
     "　,　　,\n"
     "佐藤 次郎,\"180,000\",8768\n",
     {{12345, 8768}, {"田中 一郎", "佐藤 次郎"}, {2, 1, 1, 0}, {}}},
    {"family and given names, strict amounts and error cells, CR line ends",
     "姓,名,支給額\r"
     "山田,太郎,\"￥１２，３４５\"\r"
     "川口,花,\"12,345円予定\"\r"
     "森,一,5000円\r"
     "林,二,-1000\r"
     "岡,三,▲1000\r"
     "原,四,\"(1,000)\"\r"
     "池,五,\"1,2345\"\r"
     "谷,六,1234567890\r"
     "沢,七,\" \\123,456,789 \"\r"
     "中,八,\"△1,000\"\r",
     {{12345, 5000, 123456789},
      {"山田 太郎", "森 一", "沢 七"},
      {0, 1, 0, 0},
      {{3, "12,345円予定"},
       {5, "-1000"},
       {6, "▲1000"},
       {7, "(1,000)"},
       {8, "1,2345"},
       {9, "1234567890"},
       {11, "△1,000"}}}},
    {"a one-column list with unquoted thousands commas stays one column",
     "支給額\r\n1,234\r\n5,000円\r\n12,345,678\r\n",
     {{1234, 5000, 12345678}, {"", "", ""}, {0, 1, 0, 0}, {}}},
    {"no headings: the rightmost column of amounts and the leftmost of words",
     "A-12,田中,12345,500\nB-7,鈴木 B,8768,0\nC-3,佐藤,1,2\n",
     {{500, 0, 2}, {"田中", "鈴木 B", "佐藤"}, {0, 0, 0, 0}, {}}},
    {"no headings, amounts in full-width digits",
     "A-1,田中,１２，３４５円\nB-2,鈴木,８７６８\n",
     {{12345, 8768}, {"田中", "鈴木"}, {0, 0, 0, 0}, {}}},
    {"headings repeated on a second page, 総計 in the first column",
     "氏名,支給額\r\n伊藤,100\r\n氏名,支給額\r\n上田,200\r\n総 計,300\r\n",
     {{100, 200}, {"伊藤", "上田"}, {0, 2, 0, 1}, {}}},
};

// Compares every part of a result with what is expected. It suits reads with default options and
// fewer rows than the limit, as it wants no dropped rows and a block whenever there is an error
// row.
void ExpectSheet(const SheetResult& r, const Expected& e)
{
    std::vector<std::string> rows;
    for (const std::int64_t a : e.Amounts) rows.push_back(Row(a));
    EXPECT_EQ(r.NewRows, rows);
    EXPECT_EQ(r.Names, e.Names);
    // The 64-bit start value sets the type of the sum; a plain 0 would add up in int.
    EXPECT_EQ(r.Total, std::accumulate(e.Amounts.begin(), e.Amounts.end(), std::int64_t{0}));
    // The outer parentheses keep the comma of the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<std::int64_t, 4>{r.Skipped[0], r.Skipped[1], r.Skipped[2], r.Skipped[3]}), e.Skipped);
    std::vector<std::pair<std::int64_t, std::string>> errors;
    for (const SheetErrorRow& error : r.Errors) errors.emplace_back(error.Line, error.Cell);
    EXPECT_EQ(errors, e.Errors);
    EXPECT_EQ(r.ErrorRows, static_cast<std::int64_t>(e.Errors.size()));
    // Without SkipErrorRows a single unreadable amount blocks the import, though the good rows are
    // still listed in NewRows.
    EXPECT_EQ(r.Blocked, !e.Errors.empty());
    EXPECT_EQ(r.Dropped, 0);
}

}  // namespace

TEST(SheetReader, RealisticExportsGiveTheirStaffRowsAndLeftOutCounts)
{
    for (const SheetCase& sheet : Sheets) {
        SCOPED_TRACE(sheet.Label);
        // Empty options leave the separator and both columns to the reader. In the payroll package
        // sheet it must pass over three other money columns and take 差引支給額, which gives 238594 and
        // 337609.
        ExpectSheet(ReadSheetText(sheet.Text, {}), sheet.Sheet);
    }
}

TEST(SheetReader, EveryEncodingReadsAsTheSameSheetFromBytesAndFromAFile)
{
    const ScratchDir dir;
    for (const SheetCase& sheet : Sheets)
        for (const Encoding& encoding : Encodings) {
            SCOPED_TRACE(std::string(sheet.Label) + " / " + encoding.Label);
            // The mark is joined on after the conversion, since its bytes are already in the
            // target encoding.
            const std::string bytes = encoding.Mark + Encode(sheet.Text, encoding.IconvName);
            ExpectSheet(ReadSheetText(DecodeSheetBytes(bytes), {}), sheet.Sheet);
            // A final Ctrl+Z, as old programs write it, ends the text.
            const std::string path = dir.File("sheet.csv", bytes + Encode("\x1A", encoding.IconvName)).string();
            // A callback that returns true lets the read run to its end; the optional is empty
            // when the callback stops it. The Ctrl+Z in the file is encoded like the text, so in
            // UTF-16 it takes two bytes and the length stays even.
            const std::optional<SheetResult> fromFile =
                ReadSheetFile(path, {}, [](std::uint64_t, std::uint64_t) { return true; });
            ASSERT_TRUE(fromFile);
            ExpectSheet(*fromFile, sheet.Sheet);
        }
}

TEST(SheetReader, ColumnsGivenByNumberOrTitle)
{
    // The test leans on the column order of the second entry in Sheets: 氏名 is column 3, 所属 column
    // 4 and 総支給額 column 6. Moving entries in that table breaks it.
    const std::string text = Sheets[1].Text;
    SheetOptions options;
    options.AmountColumn.Title = "総支給額";
    // Column numbers count from 1, so 4 takes 所属 and the departments come back as the names,
    // overriding the reader's own choice of 氏名.
    options.NameColumn.Number = 4;
    SheetResult r = ReadSheetText(text, options);
    EXPECT_EQ(r.AmountColumn, 6);
    EXPECT_EQ(r.NewRows, (std::vector<std::string>{Row(326365), Row(409467)}));
    EXPECT_EQ(r.Names, (std::vector<std::string>{"第2工場 製造3班", "本社 経理課"}));
    // Titles is indexed from 0, so Titles[2] is column 3. Finding 氏名 there shows that the titles
    // come from the second line and not from the sheet's title line above it.
    ASSERT_EQ(r.Titles.size(), 8u);
    EXPECT_EQ(r.Titles[2], "氏名");

    // A column that is not there takes nothing; every row with data is left out as empty.
    options.AmountColumn = {9, ""};
    r = ReadSheetText(text, options);
    // 0 stands for no amount column, which is free for this use because real columns start at 1.
    EXPECT_EQ(r.AmountColumn, 0);
    EXPECT_TRUE(r.NewRows.empty());
    // With the number at 0 the title decides, and no heading here reads 手当.
    options.AmountColumn = {0, "手当"};
    EXPECT_EQ(ReadSheetText(text, options).AmountColumn, 0);

    // The separator given: a TAB sheet read as one column is all one cell per line.
    options = {};
    // With no separator the comma in 1,234 stays inside the cell and is read as a thousands comma,
    // giving one row of 1234.
    options.Separator = SheetSeparator::None;
    r = ReadSheetText("金額\r\n1,234\r\n", options);
    EXPECT_EQ(r.NewRows, std::vector<std::string>{Row(1234)});
}

TEST(SheetReader, RoomDropsTheRestAndCountsThem)
{
    std::string text = "氏名,支給額\r\n";
    // Each name and amount carries its own number, so the last name kept shows where the cut fell:
    // 社員1000 also pins MaxRows at 1000.
    for (int i = 1; i <= MaxRows + 5; ++i) text += "社員" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    SheetResult r = ReadSheetText(text, {});
    EXPECT_EQ(r.NewRows.size(), static_cast<std::size_t>(MaxRows));
    EXPECT_EQ(r.Dropped, 5);
    EXPECT_EQ(r.Names.back(), "社員1000");
    // The preview has its own, separate limit and does not grow with the rows.
    EXPECT_EQ(r.Preview.size(), static_cast<std::size_t>(PreviewRows));

    SheetOptions options;
    // No room at all is a valid state: the good row is read and counted as dropped, not taken as
    // an error.
    options.Room = 0;
    r = ReadSheetText("氏名,支給額\r\nA,1\r\n", options);
    EXPECT_TRUE(r.NewRows.empty());
    EXPECT_EQ(r.Dropped, 1);
}

TEST(SheetReader, ErrorRowsBlockUnlessSkipped)
{
    SheetOptions options;
    options.SkipErrorRows = true;
    const SheetResult r = ReadSheetText("氏名,支給額\nA,1.5\nB,2\n", options);
    EXPECT_FALSE(r.Blocked);
    EXPECT_EQ(r.ErrorRows, 1);
    ASSERT_EQ(r.Errors.size(), 1u);
    EXPECT_EQ(r.Errors[0].Line, 2);
    EXPECT_EQ(r.NewRows, std::vector<std::string>{Row(2)});
}

TEST(SheetReader, AmountCellsAreReadStrictly)
{
    // An empty optional means unreadable, which differs from a real 0. Commas must stand at every
    // third digit from the right or not at all, so 1,23 and 1234,567 fail. Nine digits pass and
    // ten do not, and the very long number must be refused rather than overflow.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"1234", 1234},
        {" 1,234 ", 1234},
        {"\\1,234", 1234},
        {"¥1,234円", 1234},
        {"￥ 1,234", 1234},
        {"１，２３４円", 1234},
        {"\u3000500\u3000", 500},
        {"0", 0},
        {"999,999,999", 999999999},
        {"000123", 123},
        {"", std::nullopt},
        {"1,234,5678", std::nullopt},
        {",123", std::nullopt},
        {"1234,567", std::nullopt},
        {"1,23", std::nullopt},
        {"1234567890", std::nullopt},
        {"1,000,000,000", std::nullopt},
        {"12.5", std::nullopt},
        {"44444444444444444444444", std::nullopt},
        {"1 234", std::nullopt},
        {"円", std::nullopt},
        {"1,234円円", std::nullopt},
    };
    for (const auto& [cell, value] : cases) EXPECT_EQ(ReadAmountCell(cell), value) << cell;
}

TEST(SheetReader, LooksLikeSheetOnlyWhenTheImportWouldMisreadIt)
{
    // The texts go in as raw bytes, one of them in CP932, with no decoding before the call. The
    // lists answered with false have a single column, where a comma is only a thousands comma,
    // quoted or not.
    const std::pair<std::string, bool> cases[] = {
        {Sheets[0].Text, true},
        {Encode(Sheets[1].Text, "CP932"), true},
        {"田中,500\r\n", true},
        {"100\t200\r\n", true},
        {"氏名\t部署\r\n田中\t12,345\r\n", true},
        {"1,234\r\n5000\r\n", false},
        {"\"1,234\"\r\n\"8,768\"\r\n", false},
        {"支給額\r\n1,234\r\n", false},
        {"", false},
    };
    for (const auto& [text, sheet] : cases) EXPECT_EQ(LooksLikeSheet(text), sheet) << text;
}

// A file is told by its first bytes, under the name's own bytes (not UTF-8
// here); a file that cannot be read is no sheet.
TEST(SheetFiles, FileLooksLikeSheetFromItsHead)
{
    const ScratchDir dir;
    EXPECT_TRUE(FileLooksLikeSheet(dir.File("sheet\xff.csv", "氏名\t部署\r\n田中\t12,345\r\n").string()));
    EXPECT_FALSE(FileLooksLikeSheet(dir.File("column.csv", "1,234\r\n5000\r\n").string()));
    // The answer must be false and not an exception, both for a missing file and for a folder,
    // which POSIX systems may open and refuse only at the read.
    EXPECT_FALSE(FileLooksLikeSheet((dir.Path() / "missing.csv").string()));
    EXPECT_FALSE(FileLooksLikeSheet(dir.Path().string()));
}

TEST(SheetReader, TheNamedListComesBackWithTheSameRowsAndNames)
{
    // Each name tests one hazard of the way out and back: a comma, quotes inside the name, no name
    // at all, a formula, and a name that reads like a subtotal heading yet must not cost its row.
    const std::vector<std::string> rows = {Row(12345), Row(0), Row(999999999), Row(8768), Row(1)};
    const std::vector<std::string> names = {"田中, 一郎", "愛称\"ハナ\"花子", "", "=SUM(A1)", "小 計"};
    const std::string csv = NamedListCsv(rows, names);
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    // The newline at index n belongs to the line, so from index 3 the length is n - 3 + 1, which
    // is n - 2.
    EXPECT_EQ(csv.substr(3, csv.find('\n') - 2), "氏名,支給額\r\n");
    EXPECT_NE(csv.find("\"田中, 一郎\",12345\r\n"), std::string::npos);
    EXPECT_NE(csv.find("'=SUM(A1),8768\r\n"), std::string::npos);  // not a formula in a spreadsheet
    // Here the text still has its byte order mark in front; the last check of the test goes
    // through DecodeSheetBytes instead. Both must find the 氏名 heading.
    const SheetResult back = ReadSheetText(csv, {});
    EXPECT_EQ(back.NewRows, rows);
    // The apostrophe written before =SUM(A1) has to be taken off again for the names to match.
    EXPECT_EQ(back.Names, names);
    EXPECT_EQ(ReadSheetText(DecodeSheetBytes(csv), {}).Names, names);
}

// ---- Files: encodings told from the first block, files that are not text ----

TEST(SheetFiles, Utf16WithoutMarkStartingWithKanjiReadsAsWithAMark)
{
    // 尚 is U+5C1A: the byte 0x1A inside it is no Ctrl+Z.
    const std::string text = "氏名\t支給額\r\n高橋 尚子\t12,345\r\n伊藤\t8,768\r\n";
    const ScratchDir dir;
    // The text opens with U+6C0F and U+540D, so its first two characters have no zero byte to
    // betray the byte order; the first one comes with the TAB.
    for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
        SCOPED_TRACE(encoding);
        const std::string bytes = Encode(text, encoding);
        const std::string path = dir.File("utf16.txt", bytes).string();
        // Index 6 is the letter after "UTF-16": L picks the little-endian mark, otherwise the
        // big-endian one is used.
        const std::string marked =
            dir.File("marked.txt", (encoding[6] == 'L' ? "\xFF\xFE" : "\xFE\xFF") + bytes).string();
        // The list's own import reads both the same (every cell with digits).
        EXPECT_EQ(ImportNamedRowsFromFile(path, MaxRows).NewRows, ImportNamedRowsFromFile(marked, MaxRows).NewRows);
        // Fixed values are needed besides the comparison above, which would also hold if both
        // reads came back empty.
        EXPECT_EQ(ImportNamedRowsFromFile(path, MaxRows).NewRows, (std::vector<std::string>{Row(12345), Row(8768)}));
        EXPECT_EQ(ImportNamedRowsFromFile(path, MaxRows).Names, (std::vector<std::string>{"高橋 尚子", "伊藤"}));
        EXPECT_EQ(DecodeSheetBytes(bytes), text);
    }
}

TEST(SheetFiles, FilesThatAreNotTextAreRefusedOnEveryRoute)
{
    // Each content ends in 12345, so a route that did read the file would find an amount. The ZIP
    // bytes are built with a length because they contain zeros, at which a plain literal would
    // end. The ELF literal is in two parts because the E would otherwise be read as a further hex
    // digit.
    const std::pair<const char*, std::string> files[] = {
        {"PDF", "%PDF-1.7\n1 0 obj 12345"},
        {"ZIP", std::string("PK\x03\x04\x14\0\0\0", 8) + "xl/workbook.xml 12345"},
        {"PNG", "\x89PNG\r\n\x1a\n 12345"},
        {"JPEG", "\xFF\xD8\xFF\xE0 12345"},
        {"GIF", "GIF89a 12345"},
        {"OLE2", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 12345"},
        {"gzip", "\x1F\x8B\x08 12345"},
        {"ELF",
         "\x7F"
         "ELF 12345"},
    };
    const ScratchDir dir;
    // Runs one route and wants a refusal that names the kind. A normal return is reported as a
    // failure, and the category tells this refusal from an ordinary read error. The text shown to
    // the user must carry the same message.
    const auto refused = [](const char* kind, auto&& read) {
        try {
            read();
            ADD_FAILURE() << kind << " read";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code().category(), rtl::NotTextCategory());
            EXPECT_EQ(e.code().message(), std::string("テキストファイルではありません（") + kind + "）");
            EXPECT_NE(rtl::FileFailureText(rtl::FileOperation::Read, "x", e).find(e.code().message()),
                      std::string::npos);
        }
    };
    for (const auto& [kind, bytes] : files) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(BinaryFileKind(bytes), std::optional<std::string>(kind));
        const std::string path = dir.File("file", bytes).string();
        refused(kind, [&] { ImportRowsFromFile(path, MaxRows); });
        refused(kind, [&] { ImportNamedRowsFromFile(path, MaxRows); });
        // The form with a progress callback is checked on its own, as it is a separate way into
        // the import.
        refused(kind, [&] { ImportRowsFromFile(path, MaxRows, [](std::uint64_t, std::uint64_t) { return true; }); });
        refused(kind, [&] { ReadSheetFile(path, {}, [](std::uint64_t, std::uint64_t) { return true; }); });
        // A pipe that gives the signature a byte at a time is refused all the same.
        int fds[2];
#ifdef _WIN32
        // Binary mode keeps the C runtime from changing line ends or taking 0x1A, which the PNG
        // and OLE2 bytes contain, as the end.
        ASSERT_EQ(::_pipe(fds, 4096, _O_BINARY), 0);
#else
        ASSERT_EQ(::pipe(fds), 0);
#endif
        // The whole content is written before anyone reads. That works in one thread only because
        // these few bytes fit in the pipe's buffer; a longer content could block here for good.
        for (const char c : bytes) ASSERT_EQ(::write(fds[1], &c, 1), 1);
        ::close(fds[1]);
        refused(kind, [&] { ImportNamedRowsFromDescriptor(fds[0], "pipe", MaxRows); });
        ::close(fds[0]);
    }
    // Text, however short or odd, is read.
    for (const std::string text : {"", "1", "%PD", "PK", "GIF8 12"}) EXPECT_FALSE(BinaryFileKind(text)) << text;
    // One byte is shorter than any signature above, so a short file must not be held back or
    // refused for want of bytes to compare.
    EXPECT_EQ(ImportRowsFromFile(dir.File("short", "7").string(), MaxRows).NewRows, std::vector<std::string>{Row(7)});
}

TEST(SheetFiles, ProgressIsToldAndStopsTheRead)
{
    std::string text = "氏名,支給額\r\n";
    while (text.size() < (1 << 20)) text += "社員,\"123,456\"\r\n";
    const ScratchDir dir;
    const std::string path = dir.File("big.csv", text).string();
    std::uint64_t last = 0;
    // The callback gets the bytes done and the file's size. Equal values in a row are accepted,
    // but the count may not go back.
    const std::optional<SheetResult> whole = ReadSheetFile(path, {}, [&](std::uint64_t done, std::uint64_t size) {
        EXPECT_EQ(size, text.size());
        EXPECT_GE(done, last);
        last = done;
        return true;
    });
    ASSERT_TRUE(whole);
    // The last report must reach the full size even though the rows were full long before: the
    // read goes on to count what it drops.
    EXPECT_EQ(last, text.size());
    EXPECT_EQ(whole->NewRows.size(), static_cast<std::size_t>(MaxRows));
    // Each line ends in one LF and the first line is the heading, so rows kept and rows dropped
    // together make the number of LFs less one.
    EXPECT_EQ(static_cast<std::int64_t>(whole->NewRows.size()) + whole->Dropped,
              static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n')) - 1);
    // The callback says stop once 262144 bytes are done, about a quarter of the file, and the
    // result is an empty optional rather than a partial sheet.
    EXPECT_FALSE(ReadSheetFile(path, {}, [](std::uint64_t done, std::uint64_t) { return done < (1 << 18); }));
}
