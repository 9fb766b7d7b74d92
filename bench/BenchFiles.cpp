/*
 * Makes the input that the benchmarks read. The sample lines and the payroll sheet are built in
 * memory with no random part, so each run reads the same bytes. TempFolder gives the files a place
 * on disk and must outlive the reading, since its destructor deletes them.
 */
#include "BenchFiles.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

TempFolder::TempFolder()
{
    // mkdtemp replaces the six X in place, so the string itself holds the folder's real name
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "mabrin_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const std::vector<std::string>& NoAmountLines()
{
    static const std::vector<std::string> Lines = {
        "Mabrin Keisan,notes and coins,no amount on this line", "\"quoted\",\"cells\"\tand a second cell after a TAB",
        "\x8b\xe0\x8a\x7a,\x90\x94\x97\xca,\x94\xf5\x8d\x6c",  // Shift-JIS header cells
        "digits after the point do not count: .12345, .678",    "--------------------------------------------------",
    };
    return Lines;
}

const std::vector<std::string>& AmountLines()
{
    static const std::vector<std::string> Lines = {
        "12,345", "\"8,768\"", "999,999,999", "\\1,234.50", "500\t1000",
    };
    return Lines;
}

namespace {

// The quotes keep the commas inside one cell: 1234567 gets a comma at 4, then at 1, and becomes
// "1,234,567". A negative value could get a comma right after its sign, so value must be zero or
// more.
std::string Grouped(std::int64_t value)
{
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return "\"" + digits + "\"";
}

}  // namespace

PayrollSheet MakePayrollSheet(int Rows)
{
    // 2026年12月分 給与支給控除一覧表; No,社員番号,氏名,所属,基本給,総支給額,控除額,差引支給額
    PayrollSheet sheet;
    // The title's literal breaks off after \x4e because a hex escape takes in every hex digit that
    // follows, here the 12 of the month.
    sheet.Lines = {
        "2026\x94\x4e"
        "12\x8c\x8e\x95\xaa \x8b\x8b\x97\x5e\x8e\x78\x8b\x8b\x8d\x54\x8f\x9c\x88\xea\x97\x97\x95\x5c,,,,,,,",
        "No,\x8e\xd0\x88\xf5\x94\xd4\x8d\x86,\x8e\x81\x96\xbc,\x8f\x8a\x91\xae,\x8a\xee\x96\x7b\x8b\x8b,"
        "\x91\x8d\x8e\x78\x8b\x8b\x8a\x7a,\x8d\x54\x8f\x9c\x8a\x7a,\x8d\xb7\x88\xf8\x8e\x78\x8b\x8b\x8a\x7a",
    };
    // 清水 大輔, 青木 真理, 加藤 綾; 第2工場 製造3班, 本社 経理課, 配送センター
    const char* names[] = {"\x90\xb4\x90\x85 \x91\xe5\x95\xe3", "\x90\xc2\x96\xd8 \x90\x5e\x97\x9d",
                           "\x89\xc1\x93\xa1 \x88\xbb"};
    const char* departments[] = {"\x91\xe6\x32\x8d\x48\x8f\xea \x90\xbb\x91\xa2\x33\x94\xc7",
                                 "\x96\x7b\x8e\xd0 \x8c\x6f\x97\x9d\x89\xdb",
                                 "\x94\x7a\x91\x97\x83\x5a\x83\x93\x83\x5e\x81\x5b"};
    std::int64_t sums[4] = {};
    for (int i = 1; i <= Rows; ++i) {
        // Row 1 gets base 157,919, gross 158,050, deduction 30,577 and net 127,473. Gross is at
        // least 150,000 and the deduction stays below 90,000, so net is always positive.
        const std::int64_t base = 150000 + (i * 7919) % 250000, gross = base + (i * 131) % 40000,
                           deduction = 30000 + (i * 577) % 60000, net = gross - deduction;
        const std::int64_t money[4] = {base, gross, deduction, net};
        std::string line =
            std::to_string(i) + ",E" + std::to_string(1000 + i) + "," + names[i % 3] + "," + departments[i % 3];
        for (int k = 0; k < 4; ++k) {
            line += "," + Grouped(money[k]);
            sums[k] += money[k];
        }
        sheet.Lines.push_back(line);
    }
    // The empty fourth cell keeps the sums under the money columns.
    std::string totals = ",,\x8d\x87\x8c\x76,";  // 合計
    for (const std::int64_t sum : sums) totals += "," + Grouped(sum);
    sheet.Lines.push_back(totals);
    sheet.Total = sums[3];
    return sheet;
}

void WriteRepeatedLines(const std::filesystem::path& path, const std::vector<std::string>& lines, std::uintmax_t Bytes)
{
    // The block holds whole passes over lines, so copies of it join without a seam. lines must
    // have an element, or the block never grows and the loop never ends.
    std::string block;
    while (block.size() < (1u << 20))
        for (const std::string& line : lines) block += line + "\r\n";
    std::ofstream out(path, std::ios::binary);
    for (std::uintmax_t written = 0; written < Bytes;) {
        const auto n = static_cast<std::streamsize>(std::min<std::uintmax_t>(block.size(), Bytes - written));
        out.write(block.data(), n);
        written += static_cast<std::uintmax_t>(n);
    }
    // A failed open or write leaves the stream in a failed state, so this one check covers them
    // all.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}
