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

// A payroll sheet as an office exports it (code page 932: a title line,
// headings, No, code, name, department, four money columns, a 合計 row), read
// as a sheet: the list's own import would join the digits of each code to
// its amount.
PayrollSheet WritePayrollFile(const std::string& path)
{
    PayrollSheet sheet = MakePayrollSheet(MaxRows);
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : sheet.Lines) out << line << "\r\n";
    return sheet;
}

// The rows the program will read from it, checked before it is timed.
void CheckPayrollFile(const std::string& path, const PayrollSheet& sheet)
{
    const std::optional<SheetResult> r = ReadSheetFile(path, {}, [](std::uint64_t, std::uint64_t) { return true; });
    if (r->NewRows.size() != MaxRows || r->Names.back().empty() || r->Total != sheet.Total)
        throw std::runtime_error("the payroll file does not read as 1000 rows");
}

}  // namespace

int main()
{
    try {
        const TempFolder folder;
        const std::string file = (folder.Path() / "payroll.csv").string();
        CheckPayrollFile(file, WritePayrollFile(file));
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
