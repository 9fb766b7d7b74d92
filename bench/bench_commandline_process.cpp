// Times the whole program printing the counts of a 1000-row payroll sheet
// against a bare Qt program that makes its QCoreApplication and reads the
// same file, in the same run, and reports the ratio; then the whole program
// writing the 1000 envelope slips (125 pages) of the same sheet as a PDF.
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "ProcessRun.h"
#include "sheet/SheetReader.h"

namespace {

constexpr int CountedRuns = 21;
constexpr int SlipRuns = 5;

// A payroll sheet's export: a heading, then a name and an amount on each of
// 1000 lines, read as a sheet (the list's own import would join the digits
// of each name to its amount).
void WritePayrollFile(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "\"\xe6\xb0\x8f\xe5\x90\x8d\",\"\xe6\x94\xaf\xe7\xb5\xa6\xe9\xa1\x8d\"\r\n";  // 氏名,支給額
    for (int i = 1; i <= MaxRows; ++i) out << "\"staff " << i << "\",\"" << (i * 7919) % 400000 + 150000 << "\"\r\n";
}

// The rows the program will read from it, checked before it is timed.
void CheckPayrollFile(const std::string& path)
{
    const std::optional<SheetResult> r = ReadSheetFile(path, {}, [](std::uint64_t, std::uint64_t) { return true; });
    if (r->NewRows.size() != MaxRows || r->Names.back() != "staff 1000" || r->Total <= 150000LL * MaxRows)
        throw std::runtime_error("the payroll file does not read as 1000 rows");
}

}  // namespace

int main()
{
    try {
        const TempFolder folder;
        const std::string file = (folder.Path() / "payroll.csv").string();
        WritePayrollFile(file);
        CheckPayrollFile(file);
        const std::vector<std::string> counts = {MABRIN_PROGRAM, "--counts", "--sheet", file},
                                       bare = {MABRIN_BARE_QT, file};
        RunProcess(counts);  // warm-up: the programs and the file are in the page cache from here on
        RunProcess(bare);
        std::vector<double> countsWall, bareWall, ratio;
        for (int i = 0; i < CountedRuns; ++i) {
            const RunFigures a = RunProcess(counts), b = RunProcess(bare);
            countsWall.push_back(a.WallSeconds);
            bareWall.push_back(b.WallSeconds);
            ratio.push_back(a.WallSeconds / b.WallSeconds);
        }
        std::printf("--counts --sheet on a sheet of %d rows, %d counted runs each, medians\n", MaxRows, CountedRuns);
        std::printf("  MabrinCalc --counts      %8.2f ms\n", Median(countsWall) * 1e3);
        std::printf("  QCoreApplication reading %8.2f ms\n", Median(bareWall) * 1e3);
        std::printf("  ratio                    %8.2f x    (goal: at most 1.2 x)\n", Median(ratio));

        const std::string slipsPdf = (folder.Path() / "slips.pdf").string();
        const std::vector<std::string> slips = {MABRIN_PROGRAM, "--slips", slipsPdf, "--sheet", file};
        RunProcess(slips);
        std::vector<double> slipsWall;
        slipsWall.reserve(SlipRuns);
        for (int i = 0; i < SlipRuns; ++i) slipsWall.push_back(RunProcess(slips).WallSeconds);
        std::printf("--slips of the same file (125 pages), %d counted runs, median\n", SlipRuns);
        std::printf("  MabrinCalc --slips       %8.2f ms   (goal: under 2000 ms)\n", Median(slipsWall) * 1e3);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
