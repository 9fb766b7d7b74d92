// Times a whole process that imports a big file without amounts (so every
// line is read) against `wc -l` on the same file, and measures how much more
// memory the import takes than importing an empty file.
//
//   bench_import_process              make the files, run both in turn, report
//   bench_import_process import PATH  import PATH into an empty list
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "ProcessRun.h"
#include "core/Breakdown.h"
#include "core/ImportScanner.h"

namespace {

constexpr int CountedRuns = 7;

int Compare(const std::string& self)
{
    const TempFolder folder;
    const std::string big = (folder.Path() / "no_amounts.csv").string();
    const std::string empty = (folder.Path() / "empty.csv").string();
    WriteRepeatedLines(big, NoAmountLines(), BigFileBytes);
    std::ofstream(empty).close();

    const std::vector<std::string> import = {self, "import", big}, wc = {"wc", "-l", big},
                                   importEmpty = {self, "import", empty};
    RunProcess(import);  // warm-up: the file is in the page cache from here on
    RunProcess(wc);
    std::vector<double> importWall, wcWall, ratio, importRss, emptyRss;
    for (int i = 0; i < CountedRuns; ++i) {
        const RunFigures a = RunProcess(import), b = RunProcess(wc), e = RunProcess(importEmpty);
        importWall.push_back(a.wallSeconds);
        wcWall.push_back(b.wallSeconds);
        ratio.push_back(a.wallSeconds / b.wallSeconds);
        importRss.push_back(a.maxRssMiB);
        emptyRss.push_back(e.maxRssMiB);
    }
    std::printf("file without amounts: %.0f MiB, %d counted runs each, medians\n",
                static_cast<double>(BigFileBytes) / (1 << 20), CountedRuns);
    std::printf("  import        %8.1f ms   max RSS %6.1f MiB\n", Median(importWall) * 1e3, Median(importRss));
    std::printf("  wc -l         %8.1f ms\n", Median(wcWall) * 1e3);
    std::printf("  import/wc -l  %8.2f x    (goal: at most 2 x)\n", Median(ratio));
    std::printf("  memory growth %8.1f MiB  over importing an empty file (goal: under 16 MiB)\n",
                std::max(0.0, Median(importRss) - Median(emptyRss)));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::strcmp(argv[1], "import") == 0) {
            const ImportResult r = ImportRowsFromFile(argv[2], MaxRows);
            std::printf("%zu rows\n", r.NewRows.size());
            return 0;
        }
        if (argc == 1) return Compare("/proc/self/exe");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s [import PATH]\n", argv[0]);
    return 2;
}
