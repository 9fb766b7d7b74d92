#include "BenchFiles.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

TempFolder::TempFolder()
{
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
    static const std::vector<std::string> lines = {
        "Mabrin Keisan,notes and coins,no amount on this line", "\"quoted\",\"cells\"\tand a second cell after a TAB",
        "\x8b\xe0\x8a\x7a,\x90\x94\x97\xca,\x94\xf5\x8d\x6c",  // Shift-JIS header cells
        "digits after the point do not count: .12345, .678",    "--------------------------------------------------",
    };
    return lines;
}

const std::vector<std::string>& AmountLines()
{
    static const std::vector<std::string> lines = {
        "12,345", "\"8,768\"", "999,999,999", "\\1,234.50", "500\t1000",
    };
    return lines;
}

void WriteRepeatedLines(const std::filesystem::path& Path, const std::vector<std::string>& Lines, std::uintmax_t Bytes)
{
    std::string block;
    while (block.size() < (1u << 20))
        for (const std::string& line : Lines) block += line + "\r\n";
    std::ofstream out(Path, std::ios::binary);
    for (std::uintmax_t written = 0; written < Bytes;) {
        const auto n = static_cast<std::streamsize>(std::min<std::uintmax_t>(block.size(), Bytes - written));
        out.write(block.data(), n);
        written += static_cast<std::uintmax_t>(n);
    }
    if (!out.flush()) throw std::runtime_error("cannot write " + Path.string());
}
