// Times a whole process that reads a big payroll sheet (pages of a 1000-row
// Shift-JIS export over and over, so that every row is read and all but the
// first 1000 are counted as left out) against `wc -l` on the same file, and
// measures how much more memory it takes than reading an empty file.
//
//   bench_sheet_process             make the files, run both in turn, report
//   bench_sheet_process read PATH   read PATH as a sheet into an empty list
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "ProcessRun.h"
#include "sheet/SheetReader.h"

namespace {

constexpr int CountedRuns = 7;

int Compare(const std::string& self)
{
    const TempFolder folder;
    const std::string big = (folder.Path() / "payroll.csv").string();
    const std::string empty = (folder.Path() / "empty.csv").string();
    WriteRepeatedLines(big, MakePayrollSheet(MaxRows).lines, BigFileBytes);
    std::ofstream(empty).close();

    const std::vector<std::string> read = {self, "read", big}, wc = {"wc", "-l", big},
                                   readEmpty = {self, "read", empty};
    RunProcess(read);  // warm-up: the file is in the page cache from here on
    RunProcess(wc);
    std::vector<double> readWall, wcWall, ratio, readRss, emptyRss;
    for (int i = 0; i < CountedRuns; ++i) {
        const RunFigures a = RunProcess(read), b = RunProcess(wc), e = RunProcess(readEmpty);
        readWall.push_back(a.wallSeconds);
        wcWall.push_back(b.wallSeconds);
        ratio.push_back(a.wallSeconds / b.wallSeconds);
        readRss.push_back(a.maxRssMiB);
        emptyRss.push_back(e.maxRssMiB);
    }
    std::printf("payroll sheet: %.0f MiB, %d counted runs each, medians\n",
                static_cast<double>(BigFileBytes) / (1 << 20), CountedRuns);
    std::printf("  sheet read    %8.1f ms   max RSS %6.1f MiB\n", Median(readWall) * 1e3, Median(readRss));
    std::printf("  wc -l         %8.1f ms\n", Median(wcWall) * 1e3);
    std::printf("  read/wc -l    %8.2f x    (goal: at most 2 x)\n", Median(ratio));
    std::printf("  memory growth %8.1f MiB  over reading an empty file (goal: under 16 MiB)\n",
                std::max(0.0, Median(readRss) - Median(emptyRss)));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::strcmp(argv[1], "read") == 0) {
            const std::optional<SheetResult> r =
                ReadSheetFile(argv[2], {}, [](std::uint64_t, std::uint64_t) { return true; });
            std::printf("%zu rows, %lld dropped\n", r->NewRows.size(), static_cast<long long>(r->Dropped));
            return 0;
        }
        if (argc == 1) return Compare("/proc/self/exe");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s [read PATH]\n", argv[0]);
    return 2;
}
