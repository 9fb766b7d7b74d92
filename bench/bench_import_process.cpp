// Times a whole process that imports a big file without amounts (so every
// line is read) against `wc -l` on the same file, and measures how much more
// memory the import takes than importing an empty file.
//
//   bench_import_process              make the files, run both in turn, report
//   bench_import_process import PATH  import PATH into an empty list
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "BenchFiles.h"
#include "mainwindow/MabrinLogic.h"

namespace {

constexpr int CountedRuns = 7;

struct RunFigures {
    double wallSeconds = 0;
    double maxRssMiB = 0;
};

// Runs argv to its end with its output thrown away.
RunFigures Run(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) < 0) throw std::system_error(errno, std::generic_category(), "wait4");
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + argv[0]);
    return {wall.count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int Compare(const std::string& self)
{
    const TempFolder folder;
    const std::string big = (folder.Path() / "no_amounts.csv").string();
    const std::string empty = (folder.Path() / "empty.csv").string();
    WriteRepeatedLines(big, NoAmountLines(), BigFileBytes);
    std::ofstream(empty).close();

    const std::vector<std::string> import = {self, "import", big}, wc = {"wc", "-l", big},
                                   importEmpty = {self, "import", empty};
    Run(import);  // warm-up: the file is in the page cache from here on
    Run(wc);
    std::vector<double> importWall, wcWall, ratio, importRss, emptyRss;
    for (int i = 0; i < CountedRuns; ++i) {
        const RunFigures a = Run(import), b = Run(wc), e = Run(importEmpty);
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
