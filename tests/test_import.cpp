#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "core/Breakdown.h"
#include "core/ImportScannerDetail.h"
#include "core/RowName.h"
#include "rtl/File.h"
#include "tests/file_bytes.h"

namespace {

// Pads to the 15 columns of an imported row: "1,234" has 5 bytes and gets 10 spaces. The text may
// not be longer than 15 bytes, as the unsigned subtraction would wrap to a huge count.
std::string Row(const char* shown) { return std::string(15 - std::strlen(shown), ' ') + shown; }

std::vector<std::string> Rows(std::initializer_list<const char*> shown)
{
    std::vector<std::string> rows;
    for (const char* s : shown) rows.push_back(Row(s));
    return rows;
}

// A file of these bytes, removed with it.
class TempFile {
public:
    explicit TempFile(const std::string& bytes)
        : path_(dir_.File("import.txt", bytes))
    {}
    std::string Path() const { return path_.string(); }

private:
    // Has to be declared before path_: members are built in declaration order, and path_ is
    // initialized by a call on dir_.
    ScratchDir dir_;
    std::filesystem::path path_;
};

}  // namespace

TEST(ImportRowsFromText, EachLineAndCellByTheImportRules)
{
    const struct {
        const char* Label;
        std::string Line;
        std::vector<std::string> Rows;
    } cases[] = {
        {"digits", "1234", Rows({"1,234"})},
        {"grouped", "1,234", Rows({"1,234"})},
        {"yen sign and decimals", "\\1,234.50", Rows({"1,234"})},
        {"quoted", "\"1,234\"", Rows({"1,234"})},
        {"minus dropped", "-500", Rows({"500"})},
        {"space inside", "12 34", Rows({"1,234"})},
        {"two TAB cells", "100\t200", Rows({"100", "200"})},
        {"comma is no cell end", "100,200", Rows({"100,200"})},
        {"zero", "0", Rows({"0"})},
        {"leading zeros", "000123", Rows({"123"})},
        {"second point", "12.5.3", Rows({"12"})},
        {"date", "2024/01/31", Rows({"20,240,131"})},
        {"no digit before the point", ".5", {}},
        {"letters", "abc", {}},
        {"empty", "", {}},
        {"ten digits", "1234567890", {}},
        {"ten grouped digits", "1,234,567,890", {}},
        {"full-width digits", "\x82\x50\x82\x51\x82\x52", {}},
        {"largest", "999999999", Rows({"999,999,999"})},
        {"ten digits, small number", "0000000001", {}},
        {"lone LF", "1\n2", Rows({"12"})},
        {"lone CR", "1\r2", Rows({"12"})},
    };
    for (const auto& c : cases) {
        const ImportResult r = ImportRowsFromText(c.Line + "\r\n", MaxRows);
        EXPECT_EQ(r.NewRows, c.Rows) << c.Label;
        EXPECT_FALSE(r.Filled) << c.Label;
    }
}

TEST(ImportRowsFromText, SpreadsheetBlockRowByRowLeftToRight)
{
    const ImportResult r = ImportRowsFromText("1\t2\t3\r\n4\t5\t6\r\n", MaxRows);
    EXPECT_EQ(r.NewRows, Rows({"1", "2", "3", "4", "5", "6"}));
}

TEST(ImportRowsFromText, OnlyTheFirst4096BytesOfALineAreRead)
{
    EXPECT_TRUE(ImportRowsFromText(std::string(4998, 'x') + "42", MaxRows).NewRows.empty());
    EXPECT_EQ(ImportRowsFromText(std::string(4094, 'x') + "42", MaxRows).NewRows, Rows({"42"}));
    EXPECT_EQ(ImportRowsFromText(std::string(4095, 'x') + "42", MaxRows).NewRows, Rows({"4"}));
    // The limit is per cell: a TAB starts a new staged line.
    EXPECT_EQ(ImportRowsFromText(std::string(5000, 'x') + "\t42", MaxRows).NewRows, Rows({"42"}));
}

TEST(ImportRowsFromText, OnlyCrLfEndsAStagedLine)
{
    const struct {
        const char* Label;
        std::string Text;
        std::vector<std::string> Rows;
    } cases[] = {
        {"CR at the end", "5\r", Rows({"5"})},          {"CR before CR LF", "5\r\r\n6", Rows({"5", "6"})},
        {"LF CR inside", "5\n\r6\r\n", Rows({"56"})},   {"lone CR", "\r", {}},
        {"empty line", "1\r\n\r\n2", Rows({"1", "2"})},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportRowsFromText(c.Text, MaxRows).NewRows, c.Rows) << c.Label;
}

TEST(ImportRowsFromText, RoomAndFilled)
{
    const std::string text = "1\r\n2\r\nabc\r\n3";
    const struct {
        std::int32_t Room;
        std::size_t Rows;
        bool Filled;
    } cases[] = {
        {-5, 0, false}, {0, 0, false}, {1, 1, true}, {2, 2, true}, {3, 3, true}, {4, 3, false},
    };
    for (const auto& c : cases) {
        const ImportResult r = ImportRowsFromText(text, c.Room);
        EXPECT_EQ(r.NewRows.size(), c.Rows) << c.Room;
        EXPECT_EQ(r.Filled, c.Filled) << c.Room;
    }
}

TEST(ImportNamedRowsFromText, EachAmountTakesTheDigitFreeTextInFrontOfIt)
{
    using Named = std::vector<std::pair<const char*, std::string>>;     // shown amount, name in UTF-8
    const std::string first40 = "\xe3\x81\x82" + std::string(39, 'x');  // あ and 39 x
    const struct {
        std::string Line;
        Named Rows;
    } cases[] = {
        {"\xe7\x94\xb0\xe4\xb8\xad \xe5\xa4\xaa\xe9\x83\x8e\t12345",
         {{"12,345", "田中 太郎"}}},                                                // two TAB cells, UTF-8
        {"\x93\x63\x92\x86 \x91\xbe\x98\x59\t12345", {{"12,345", "田中 太郎"}}},    // the same in Shift-JIS
        {"\x93\x63\x92\x86 \x91\xbe\x98\x59,\"1,234\"", {{"1,234", "田中 太郎"}}},  // one CSV cell, quotes
        {"\x83\x5c\x83\x74\x83\x42\x81\x5b 1234", {{"1,234", "ソフィー"}}},         // a trail byte 0x5C is no backslash
        {"Tanaka 1234", {{"1,234", "Tanaka"}}},
        {"1234 Tanaka", {{"1,234", ""}}},  // a name after the amount
        {"1234\tTanaka", {{"1,234", ""}}},
        {"Ito\t100\tSato\t200\t300", {{"100", "Ito"}, {"200", "Sato"}, {"300", "Sato"}}},
        {"Ito\t\t \t\"\"\t100", {{"100", "Ito"}}},  // blank cells name nothing
        {"Ito\tNo.7\t\\500", {{"500", "Ito"}}},     // a cell with a digit names nothing
        {"\xe3\x80\x80\xe7\x94\xb0\xe4\xb8\xad\xe3\x80\x80\t500", {{"500", "田中"}}},  // full-width spaces
        {"\x81\x40\x93\x63\x92\x86\x81\x40\x81\x46\x81\x8f"
         "500",
         {{"500", "田中"}}},  // 　田中　：￥500 in Shift-JIS
        {" - Ito : \xc2\xa5"
         "500",
         {{"500", "Ito"}}},
        {"\xef\xbb\xbf"
         "Ito\t500",
         {{"500", "Ito"}}},                                                      // a UTF-8 byte order mark
        {first40 + std::string(19, 'x') + "\xe3\x81\x84\t7", {{"7", first40}}},  // 60 characters
        {"Ito\t1234567890", {}},
        {"Ito\t.5", {}},
        {"Ito", {}},                            // skipped amounts name nothing
        {"Ito\t\xef\xbc\x91\xef\xbc\x92", {}},  // full-width digits are no amount
    };
    for (const auto& c : cases) {
        const NamedImportResult r = ImportNamedRowsFromText(c.Line + "\r\n", MaxRows);
        std::vector<std::string> rows, names;
        for (const auto& [shown, name] : c.Rows) {
            rows.push_back(Row(shown));
            names.push_back(name);
        }
        EXPECT_EQ(r.NewRows, rows) << c.Line;
        EXPECT_EQ(r.Names, names) << c.Line;
        EXPECT_EQ(r.NewRows, ImportRowsFromText(c.Line + "\r\n", MaxRows).NewRows) << c.Line;
    }
}

TEST(ImportNamedRowsFromText, ANameNeverMovesToTheNextLine)
{
    // A line end clears the name even if a TAB follows it, so 600 does not get Sato. An unnamed
    // amount still gets an empty entry, which keeps the two vectors the same length.
    const NamedImportResult r = ImportNamedRowsFromText("Ito\r\n500\r\nSato\t\r\n600\r\nKato\t7\r\n", MaxRows);
    EXPECT_EQ(r.NewRows, Rows({"500", "600", "7"}));
    EXPECT_EQ(r.Names, (std::vector<std::string>{"", "", "Kato"}));
    // With room for one row the import stops at Ito's amount, and Sato must not appear as a name
    // without a row.
    const NamedImportResult filled = ImportNamedRowsFromText("Ito\t1\tSato\t2\r\n", 1);
    EXPECT_EQ(filled.Names, std::vector<std::string>{"Ito"});
    EXPECT_TRUE(filled.Filled);
}

// A name cell longer than the bytes the import reads of it is cut, maybe
// inside a character: the name is still read as the UTF-8 it is.
TEST(ImportNamedRowsFromText, ALongNameCellCutInsideACharacterStaysUtf8)
{
    const std::string a = "\xe3\x81\x82";  // あ, three bytes: 4096 is no multiple of three
    // Grows to 5001 bytes. The first 4096 are 1365 whole characters and one stray lead byte, which
    // must not make the cell look like Shift-JIS.
    std::string cell;
    while (cell.size() < 5000) cell += a;
    const NamedImportResult r = ImportNamedRowsFromText(cell + "\t500\r\n", MaxRows);
    std::string forty;
    for (std::size_t i = 0; i < MaxNameChars; ++i) forty += a;
    EXPECT_EQ(r.Names, std::vector<std::string>{forty});
    // Shift-JIS cut inside a character is still read as Shift-JIS.
    std::string sjis;
    while (sjis.size() < 4097) sjis += "\x93\x63";  // 田
    // The x in front shifts the two-byte pairs by one: the 4096 bytes read are x, 2047 pairs and
    // half a pair.
    std::string ta;
    for (std::size_t i = 0; i < MaxNameChars; ++i) ta += "\xe7\x94\xb0";
    // The x uses one place of MaxNameChars, so one character, three bytes in UTF-8, comes off the
    // expected text.
    EXPECT_EQ(ImportNamedRowsFromText("x" + sjis + "\t500\r\n", MaxRows).Names,
              std::vector<std::string>{"x" + ta.substr(0, ta.size() - 3)});
}

TEST(CleanRowName, TrimsAndCutsTypedNames)
{
    const struct {
        const char* Label;
        std::string In, Out;
    } cases[] = {
        {"empty", "", ""},
        {"spaces", "  ", ""},
        {"ideographic space", "\xe3\x80\x80", ""},
        {"quotes and spaces", " \"Ito\" ", "Ito"},
        {"TAB", "Ito\tSato", "Ito Sato"},
        {"punctuation kept", "O'Neil-Smith", "O'Neil-Smith"},
        {"cut at 40", std::string(45, 'a'), std::string(40, 'a')},
        {"cut, then trimmed", std::string(39, 'a') + " b", std::string(39, 'a')},
        {"code page 932", "\x93\x63\x92\x86", "田中"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanRowName(c.In), c.Out) << c.Label;
        EXPECT_EQ(IsBlankRowName(c.In), c.Out.empty()) << c.Label;
    }
}

TEST(SplitFileLines, LineEndsAndCtrlZ)
{
    using V = std::vector<std::string>;
    const struct {
        const char* Label;
        std::string Bytes;
        V Lines;
    } cases[] = {
        {"empty", "", {}},
        {"one empty line", "\r\n", {""}},
        {"unended line", "a", {"a"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR", "a\rb", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"empty line between", "a\r\n\r\nb", {"a", "", "b"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"Ctrl+Z after a digit", "1\x1a\r\n2\r\n", {"1"}},
        {"Ctrl+Z at a line start",
         "1\r\n\x1a"
         "2",
         {"1"}},
        {"Ctrl+Z first",
         "\x1a"
         "abc",
         {}},
        {"Ctrl+Z inside a line",
         "ab\x1a"
         "cd",
         {"ab"}},
        {"TAB kept", "a\tb\r\n", {"a\tb"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitFileLines(c.Bytes), c.Lines) << c.Label;
}

TEST(CountStagedLines, CountsCrLfPairsAndAnUnendedLastLine)
{
    const struct {
        const char* Label;
        std::string Text;
        std::int64_t Lines;
    } cases[] = {
        {"empty", "", 0},
        {"unended", "a", 1},
        {"ended", "a\r\n", 1},
        {"ended and unended", "a\r\nb", 2},
        {"two empty", "\r\n\r\n", 2},
        {"lone LF and CR", "a\nb\rc", 1},
        {"TABs", "\t\t", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(CountStagedLines(c.Text), c.Lines) << c.Label;
}

// The file import reads in chunks of 64 KiB and looks at 16 bytes at a time;
// these files put line ends, digits, points and long cells on and across
// those edges, and every byte value at every place in a block.
std::vector<std::string> EquivalenceFiles()
{
    std::vector<std::string> files = {
        "1,234\r\nabc\r\n5000\r\n",
        "10\n20\n30",                                                               // LF line ends
        "1\x1a\r\n2\r\n",                                                           // Ctrl+Z ends the text
        "\x8b\xe0\x8a\x7a,\x90\x94\x97\xca\r\n\"1,234\",3\r\n\"\\5,000\",\t7\r\n",  // Shift-JIS CSV
        std::string(5000, 'x') + "42\r\n8",
        "",
        "\r",
        "\n\r",
        "7\r",
        "12.5.3\t.5\t1/2\r\n0000000001\r\n999999999",
    };
    std::string everyByte;
    // Padding of 0 to 16 bytes moves the tested byte through a 16-byte block. It sits between 7
    // and 5 so that its effect shows in the rows: a TAB gives 7 and 5, a point gives 7. Ctrl+Z is
    // left out because it would end the text and hide the lines after it.
    for (int pad = 0; pad < 17; ++pad)
        for (int b = 1; b < 256; ++b)
            if (b != 0x1a) everyByte += std::string(static_cast<std::size_t>(pad), 'x') + "7" + char(b) + "5\r\n";
    files.push_back(everyByte);
    constexpr std::size_t Chunk = 1 << 16;
    // Slides each tail over the chunk's end byte by byte. With 65534 bytes in front, "1\r" closes
    // the first chunk and "\n2" opens the next, and the two halves must still make one line end.
    // The escape \032 takes three octal digits at most, so the 9 after it is a character of its
    // own.
    for (std::size_t before = Chunk - 18; before <= Chunk + 1; ++before)
        for (const char* tail : {"1\r\n2", "12345.6\t7", "\r\n1", "1\t2\n3", "\0329" /* Ctrl+Z, 9 */})
            files.push_back(std::string(before, 'x') + tail);
    // A cell that starts in the first chunk and reaches 4096 bytes in the next.
    for (std::size_t fill : {4094u, 4095u})
        files.push_back(std::string(Chunk - 100, 'x') + "\r\n" + std::string(fill, 'y') + "42\r\n3");
    // Names and the text in front of amounts before, across and after a
    // chunk's end, in cells of their own and in the amount's cell.
    for (std::size_t before = Chunk - 12; before <= Chunk + 2; ++before)
        for (const char* tail :
             {"\r\nIto\t\t5\r\n", "\r\nIto 5\tSato\t6", "\r\nIto\tNo.1\t5", "\r\n\x93\x63\x92\x86\t5"})
            files.push_back(std::string(before, 'x') + tail);
    // With 5000 spaces Sato lies wholly past the 4096 bytes read of its cell; with 4090 it starts
    // after 3 + 4090 = 4093 bytes, so three of its letters are still inside.
    for (std::size_t fill : {5000u, 4090u})
        files.push_back(std::string(Chunk - 100, 'x') + "\r\nIto" + std::string(fill, ' ') + "Sato\t" +
                        std::string(2000, ' ') + "5\r\n");
    return files;
}

TEST(ImportRowsFromFile, GivesWhatSplittingAndStagingTheWholeFileGives)
{
    for (const std::string& bytes : EquivalenceFiles()) {
        std::string staged;
        for (const std::string& line : SplitFileLines(bytes)) staged += line + "\r\n";
        const TempFile file(bytes);
        for (std::int32_t room : {0, 1, 2, 1000, 1 << 20}) {
            const ImportResult expected = ImportRowsFromText(staged, room);
            const ImportResult got = ImportRowsFromFile(file.Path(), room);
            ASSERT_EQ(got.NewRows, expected.NewRows)
                << bytes.size() << ' ' << bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 30));
            ASSERT_EQ(got.Filled, expected.Filled) << bytes.size();
            const NamedImportResult named = ImportNamedRowsFromFile(file.Path(), room);
            ASSERT_EQ(named.NewRows, expected.NewRows) << bytes.size();
            ASSERT_EQ(named.Names, ImportNamedRowsFromText(staged, room).Names) << bytes.size();
        }
    }
}

TEST(ImportNamedRowsFromFile, NamesAcrossTheEndOfAChunk)
{
    constexpr std::size_t Chunk = 1 << 16;
    for (std::size_t before = Chunk - 8; before <= Chunk + 1; ++before) {
        // Ito across the first chunk's end, Kato at the second's, 3000 bytes before its amount.
        const std::string first = std::string(before, 'x') + "\r\nIto\t\t5\r\nSato 6\n";
        const TempFile file(first + std::string(2 * Chunk - 3 - first.size(), ' ') + "\nKato\t" +
                            std::string(3000, ' ') + "7");
        const NamedImportResult r = ImportNamedRowsFromFile(file.Path(), MaxRows);
        EXPECT_EQ(r.NewRows, Rows({"5", "6", "7"})) << before;
        EXPECT_EQ(r.Names, (std::vector<std::string>{"Ito", "Sato", "Kato"})) << before;
    }
    // A name two chunks in front of its amounts, blank cells and cells of
    // too many digits between, some of them across a chunk's end.
    std::string line = "Ito\t";
    while (line.size() < 2 * Chunk) line += "\t \t1234567890\t";
    const TempFile far(line + "5\t6\r\n7");
    const NamedImportResult r = ImportNamedRowsFromFile(far.Path(), MaxRows);
    EXPECT_EQ(r.NewRows, Rows({"5", "6", "7"}));
    EXPECT_EQ(r.Names, (std::vector<std::string>{"Ito", "Ito", ""}));
}

TEST(ImportNamedRowsFromFile, ANameCellAfterAPointCellAcrossTheEndOfAChunk)
{
    // The digit of ".5" is the last byte of a 64-byte window and the TAB
    // after it the first of the next, a window of separators and letters
    // only; Sato's cell runs on into the second chunk, where its amount is.
    // Sato's cell holds no digit of its own, so it names the amount.
    constexpr std::size_t Chunk = 1 << 16;
    constexpr std::size_t WindowStartBeforeChunkEnd = Chunk - 1024;
    for (std::size_t shift : {0u, 1u, 16u}) {
        const std::string bytes = std::string(WindowStartBeforeChunkEnd - shift - 3, 'x') + "\t.5" +
                                  std::string(shift, ' ') + "\tSato" + std::string(2000, ' ') + "\t7\r\n";
        const NamedImportResult r = ImportNamedRowsFromFile(TempFile(bytes).Path(), MaxRows);
        EXPECT_EQ(r.NewRows, Rows({"7"})) << shift;
        EXPECT_EQ(r.Names, std::vector<std::string>{"Sato"}) << shift;
    }
}

TEST(ImportRowsFromFile, StopsReadingOnceTheRoomIsFilled)
{
    std::string bytes;
    for (int i = 1; i <= 1200; ++i) bytes += std::to_string(i) + "\r\n";
    const TempFile file(bytes);
    const ImportResult r = ImportRowsFromFile(file.Path(), MaxRows);
    ASSERT_EQ(r.NewRows.size(), 1000u);
    EXPECT_TRUE(r.Filled);
    EXPECT_EQ(r.NewRows.back(), Row("1,000"));
}

TEST(ImportRowsFromFile, UnreadableFilesThrow)
{
    EXPECT_THROW(ImportRowsFromFile("/nonexistent/dir/file.csv", MaxRows), std::system_error);
    EXPECT_THROW(ImportRowsFromFile(std::filesystem::temp_directory_path().string(), MaxRows), std::system_error);
    // Even with no room for a row the file is opened, so that a bad path is reported whatever the
    // room.
    EXPECT_THROW(ImportRowsFromFile("/nonexistent/dir/file.csv", 0), std::system_error);
}

TEST(ImportNamedRowsFromDescriptor, ReadsFromWhereItStandsAndLeavesItOpen)
{
    const TempFile file("999\r\n\"Tanaka\",\"12,345\"\r\n8,768");
    const int fd = ::open(file.Path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 5, SEEK_SET), 5);  // past the first line
    const NamedImportResult r = ImportNamedRowsFromDescriptor(fd, "input", MaxRows);
    EXPECT_EQ(r.NewRows, Rows({"12,345", "8,768"}));
    EXPECT_EQ(r.Names, (std::vector<std::string>{"Tanaka", ""}));
#ifdef _WIN32
    EXPECT_NE(::_get_osfhandle(fd), -1);  // still open
#else
    EXPECT_NE(::fcntl(fd, F_GETFD), -1);  // still open
#endif
    ::close(fd);
}

TEST(ImportNamedRowsFromDescriptor, AReadFailureThrowsWithTheNameGiven)
{
    const TempFile file("1\r\n");
    const int fd = ::open(file.Path().c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    try {
        ImportNamedRowsFromDescriptor(fd, "standard input", MaxRows);
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::bad_file_descriptor);
        EXPECT_NE(std::string(e.what()).find("standard input"), std::string::npos);
    }
    ::close(fd);
}

// ---- Files in UTF-16, sparse files, stopping -----------------------------------

namespace {

// Encodes unit by unit with shifts, so the bytes do not depend on the byte order of the machine.
// Surrogates pass through as two units. The braces build strings of exactly two characters, which
// keeps the NUL that an ASCII character brings.
std::string Utf16(std::u16string_view text, bool bigEndian, bool byteOrderMark)
{
    std::string bytes;
    if (byteOrderMark) bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : text) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// A payroll sheet as a spreadsheet exports it; its kana carry the byte 0x30
// in UTF-16.
const std::u16string SheetText =
    u"氏名\t支給額\r\nあおき　さとみ\t12,345\r\nいとう\t\"8,768円\"\r\nヨシダ\t30,000\r\n備考：ボーナス5,500を含む\r\n";
// The same sheet as SheetText in code page 932. The literal is broken before 5,500 because a
// hexadecimal escape takes in all hex digits that follow, and \x58 would swallow the 5.
const std::string SheetCp932 =
    "\x8e\x81\x96\xbc\t\x8e\x78\x8b\x8b\x8a\x7a\r\n\x82\xa0\x82\xa8\x82\xab\x81\x40\x82\xb3\x82\xc6\x82\xdd\t12,345\r\n"
    "\x82\xa2\x82\xc6\x82\xa4\t\"8,768\x89\x7e\"\r\n\x83\x88\x83\x56\x83\x5f\t30,000\r\n"
    "\x94\xf5\x8d\x6c\x81\x46\x83\x7b\x81\x5b\x83\x69\x83\x58"
    "5,500\x82\xf0\x8a\xdc\x82\xde\r\n";

class SparseFile {
public:
    // Writes each piece at its offset and makes the file size bytes long;
    // the rest are holes.
    SparseFile(std::initializer_list<std::pair<std::uint64_t, std::string>> pieces, std::uint64_t size)
        : file_("")
    {
        std::filesystem::resize_file(file_.Path(), size);
        std::fstream out(file_.Path(), std::ios::binary | std::ios::in | std::ios::out);
        for (const auto& [at, bytes] : pieces) out.seekp(static_cast<std::streamoff>(at)) << bytes;
    }
    std::string Path() const { return file_.Path(); }

private:
    TempFile file_;
};

// Whether holes are passed over without being read; where not (Windows
// keeps holes only in files marked sparse, Wine none), the tests of sparse
// files make them small enough to read their zeros soon.
bool HolesSkipped()
{
    const SparseFile probe({}, 1 << 20);
    const rtl::FileDescriptor fd = rtl::OpenForReading(probe.Path());
    return rtl::SkipHole(fd.get(), probe.Path()) > 0;
}

}  // namespace

TEST(ImportRowsFromFile, TheSameSheetInUtf16AndInCodePage932GivesTheSameRows)
{
    const std::vector<std::string> sheetRows = Rows({"12,345", "8,768", "30,000", "5,500"});
    ASSERT_EQ(ImportRowsFromFile(TempFile(SheetCp932).Path(), MaxRows).NewRows, sheetRows);
    for (const bool bigEndian : {false, true}) {
        EXPECT_EQ(ImportRowsFromFile(TempFile(Utf16(SheetText, bigEndian, true)).Path(), MaxRows).NewRows, sheetRows)
            << bigEndian;
        // Without a byte order mark, told by the NUL beside each ASCII byte.
        std::vector<std::string> withFirst = Rows({"1,234"});
        withFirst.insert(withFirst.end(), sheetRows.begin(), sheetRows.end());
        EXPECT_EQ(
            ImportRowsFromFile(TempFile(Utf16(u"1,234\r\n" + SheetText, bigEndian, false)).Path(), MaxRows).NewRows,
            withFirst)
            << bigEndian;
    }
    // A pair of surrogates across the edge of a 64 KiB chunk; a Ctrl+Z ends
    // the text as in any file.
    const std::u16string across = std::u16string(32766, u'x') + u"\U0001F600\t42\r\n7\x1a\r\n8\r\n";
    EXPECT_EQ(ImportRowsFromFile(TempFile(Utf16(across, false, true)).Path(), MaxRows).NewRows, Rows({"42", "7"}));
}

TEST(ImportRowsFromFile, HolesOfSparseFilesArePassedOverAsTheZerosTheyHold)
{
    const std::uint64_t size = HolesSkipped() ? std::uint64_t{20} << 30 : std::uint64_t{64} << 20;
    const SparseFile huge({{0, "12\r\n"}, {size - 5, "\n34\r\n"}}, size);
    EXPECT_EQ(ImportRowsFromFile(huge.Path(), MaxRows).NewRows, Rows({"12", "34"}));

    // Zeros are part of their cell: digits after 4096 bytes of them do not count.
    const SparseFile inCell({{0, "5"}, {1 << 20, "6\r\n7\t"}, {(1 << 21) - 3, "\n8\n"}}, 1 << 21);
    EXPECT_EQ(ImportRowsFromFile(inCell.Path(), MaxRows).NewRows, Rows({"5", "7", "8"}));

    // UTF-16 too: a hole is so many U+0000.
    const SparseFile utf16({{0, Utf16(u"9\r\n1", false, true)}, {1 << 20, Utf16(u"3\r\n2\r\n", false, false)}},
                           1 << 21);
    EXPECT_EQ(ImportRowsFromFile(utf16.Path(), MaxRows).NewRows, Rows({"9", "1", "2"}));
}

TEST(ImportRowsFromFile, ProgressIsToldAndCanStopTheImport)
{
    const bool holesSkipped = HolesSkipped();
    const std::uint64_t size = holesSkipped ? std::uint64_t{4} << 30 : std::uint64_t{2} << 20;
    const SparseFile file({{0, "12\r\n"}, {1 << 20, std::string(300000, '7')}, {size - 5, "\n34\r\n"}}, size);
    std::uint64_t last = 0;
    int calls = 0;
    const auto all = ImportRowsFromFile(file.Path(), MaxRows, [&](std::uint64_t done, std::uint64_t size) {
        EXPECT_EQ(size, size);
        EXPECT_GE(done, last);
        last = done;
        ++calls;
        return true;
    });
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->NewRows, Rows({"12", "34"}));
    EXPECT_EQ(last, size);
    // Told after every piece read (64 KiB); a hole passed over is one.
    EXPECT_LT(calls, holesSkipped ? 20 : static_cast<int>(size >> 16) + 2);

    calls = 0;
    const auto stopped =
        ImportRowsFromFile(file.Path(), MaxRows, [&](std::uint64_t, std::uint64_t) { return ++calls < 2; });
    EXPECT_FALSE(stopped.has_value());
    EXPECT_EQ(calls, 2);
}
