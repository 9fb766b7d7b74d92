#pragma once
// Large import files made on the spot for the benchmarks, and removed again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

constexpr std::uintmax_t BigFileBytes = 256u << 20;

// Lines of text without any amount: no digit before a "." in any cell.
const std::vector<std::string>& NoAmountLines();

// Lines of one amount each, written as a spreadsheet would export them.
const std::vector<std::string>& AmountLines();

// A payroll package's export of Rows staff, in Shift-JIS: a title line, the
// headings, No, code, name, department and four money columns quoted with
// thousands commas, and a 合計 row. The staff are paid the last column.
struct PayrollSheet {
    std::vector<std::string> Lines;
    std::int64_t Total = 0;  // of the last column
};
PayrollSheet MakePayrollSheet(int Rows);

// Writes lines over and over (each ending in CR LF) until the file holds
// Bytes bytes, cutting the last line short.
void WriteRepeatedLines(const std::filesystem::path& path, const std::vector<std::string>& lines, std::uintmax_t Bytes);
