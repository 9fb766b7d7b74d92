#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "mainwindow/MabrinLogic.h"
#include "tests/file_bytes.h"

namespace {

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
    explicit TempFile(const std::string& bytes) : path_(dir_.File("import.txt", bytes)) {}
    std::string path() const { return path_.string(); }

private:
    ScratchDir dir_;
    std::filesystem::path path_;
};

}  // namespace

TEST(ImportRowsFromText, EachLineAndCellByTheImportRules)
{
    const struct { std::string line; std::vector<std::string> rows; } cases[] = {
        {"1234", Rows({"1,234"})}, {"1,234", Rows({"1,234"})}, {"\\1,234.50", Rows({"1,234"})},
        {"\"1,234\"", Rows({"1,234"})}, {"-500", Rows({"500"})}, {"12 34", Rows({"1,234"})},
        {"100\t200", Rows({"100", "200"})}, {"100,200", Rows({"100,200"})}, {"0", Rows({"0"})},
        {"000123", Rows({"123"})}, {"12.5.3", Rows({"12"})}, {"2024/01/31", Rows({"20,240,131"})},
        {".5", {}}, {"abc", {}}, {"", {}}, {"1234567890", {}}, {"1,234,567,890", {}},
        {"\x82\x50\x82\x51\x82\x52", {}}, {"999999999", Rows({"999,999,999"})},
        {"0000000001", {}},  // ten digits, although the number is small
        {"1\n2", Rows({"12"})}, {"1\r2", Rows({"12"})},  // a lone CR or LF is part of its line
    };
    for (const auto& c : cases) {
        const ImportResult r = ImportRowsFromText(c.line + "\r\n", MaxRows);
        EXPECT_EQ(r.NewRows, c.rows) << c.line;
        EXPECT_FALSE(r.Filled);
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
    const struct { std::string text; std::vector<std::string> rows; } cases[] = {
        {"5\r", Rows({"5"})}, {"5\r\r\n6", Rows({"5", "6"})}, {"5\n\r6\r\n", Rows({"56"})}, {"\r", {}},
        {"1\r\n\r\n2", Rows({"1", "2"})},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportRowsFromText(c.text, MaxRows).NewRows, c.rows) << c.text;
}

TEST(ImportRowsFromText, RoomAndFilled)
{
    const std::string text = "1\r\n2\r\nabc\r\n3";
    const struct { std::int32_t room; std::size_t rows; bool filled; } cases[] = {
        {-5, 0, false}, {0, 0, false}, {1, 1, true}, {2, 2, true}, {3, 3, true}, {4, 3, false},
    };
    for (const auto& c : cases) {
        const ImportResult r = ImportRowsFromText(text, c.room);
        EXPECT_EQ(r.NewRows.size(), c.rows) << c.room;
        EXPECT_EQ(r.Filled, c.filled) << c.room;
    }
}

TEST(SplitFileLines, LineEndsAndCtrlZ)
{
    using V = std::vector<std::string>;
    const struct { std::string bytes; V lines; } cases[] = {
        {"", {}}, {"\r\n", {""}}, {"a", {"a"}}, {"a\r\nb\r\n", {"a", "b"}}, {"a\rb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}}, {"a\r\n\r\nb", {"a", "", "b"}}, {"a\n\rb", {"a", "", "b"}},
        {"1\x1a\r\n2\r\n", {"1"}}, {"1\r\n\x1a" "2", {"1"}}, {"\x1a" "abc", {}}, {"ab\x1a" "cd", {"ab"}},
        {"a\tb\r\n", {"a\tb"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitFileLines(c.bytes), c.lines);
}

TEST(CountStagedLines, CountsCrLfPairsAndAnUnendedLastLine)
{
    const struct { std::string text; std::int64_t lines; } cases[] = {
        {"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\nb", 2}, {"\r\n\r\n", 2}, {"a\nb\rc", 1}, {"\t\t", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(CountStagedLines(c.text), c.lines) << c.text;
}

// The file import reads in chunks of 64 KiB and looks at 16 bytes at a time;
// these files put line ends, digits, points and long cells on and across
// those edges, and every byte value at every place in a block.
std::vector<std::string> EquivalenceFiles()
{
    std::vector<std::string> files = {
        "1,234\r\nabc\r\n5000\r\n",
        "10\n20\n30",                       // LF line ends
        "1\x1a\r\n2\r\n",                   // Ctrl+Z ends the text
        "\x8b\xe0\x8a\x7a,\x90\x94\x97\xca\r\n\"1,234\",3\r\n\"\\5,000\",\t7\r\n",  // Shift-JIS CSV
        std::string(5000, 'x') + "42\r\n8",
        "", "\r", "\n\r", "7\r", "12.5.3\t.5\t1/2\r\n0000000001\r\n999999999",
    };
    std::string everyByte;
    for (int pad = 0; pad < 17; ++pad)
        for (int b = 1; b < 256; ++b)
            if (b != 0x1a) everyByte += std::string(static_cast<std::size_t>(pad), 'x') + "7" + char(b) + "5\r\n";
    files.push_back(everyByte);
    constexpr std::size_t Chunk = 1 << 16;
    for (std::size_t before = Chunk - 18; before <= Chunk + 1; ++before)
        for (const char* tail : {"1\r\n2", "12345.6\t7", "\r\n1", "1\t2\n3", "\0329" /* Ctrl+Z, 9 */})
            files.push_back(std::string(before, 'x') + tail);
    // A cell that starts in the first chunk and reaches 4096 bytes in the next.
    for (std::size_t fill : {4094u, 4095u})
        files.push_back(std::string(Chunk - 100, 'x') + "\r\n" + std::string(fill, 'y') + "42\r\n3");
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
            const ImportResult got = ImportRowsFromFile(file.path(), room);
            ASSERT_EQ(got.NewRows, expected.NewRows) << bytes.size() << ' ' << bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 30));
            ASSERT_EQ(got.Filled, expected.Filled) << bytes.size();
        }
    }
}

TEST(ImportRowsFromFile, StopsReadingOnceTheRoomIsFilled)
{
    std::string bytes;
    for (int i = 1; i <= 1200; ++i) bytes += std::to_string(i) + "\r\n";
    const TempFile file(bytes);
    const ImportResult r = ImportRowsFromFile(file.path(), MaxRows);
    ASSERT_EQ(r.NewRows.size(), 1000u);
    EXPECT_TRUE(r.Filled);
    EXPECT_EQ(r.NewRows.back(), Row("1,000"));
}

TEST(ImportRowsFromFile, UnreadableFilesThrow)
{
    EXPECT_THROW(ImportRowsFromFile("/nonexistent/dir/file.csv", MaxRows), std::system_error);
    EXPECT_THROW(ImportRowsFromFile(std::filesystem::temp_directory_path().string(), MaxRows), std::system_error);
    EXPECT_THROW(ImportRowsFromFile("/nonexistent/dir/file.csv", 0), std::system_error);
}
