/*
 * Measures how a program's reading of a big file compares with wc -l, and how much memory the
 * reading adds. The big and the empty file are written to a temporary folder first, then
 * RunProcess times the commands and Median reduces the rounds to the printed figures. A command
 * that fails ends the comparison with an exception before any figure is printed.
 */
#include "LineCountFloor.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "BenchFiles.h"
#include "ProcessRun.h"

namespace {

// Odd, so that each median is a figure from a real round.
constexpr int CountedRounds = 11;

std::vector<std::string> With(std::vector<std::string> command, const std::string& path)
{
    command.push_back(path);
    return command;
}

}  // namespace

int CompareWithLineCount(const LineCountComparison& comparison)
{
    const TempFolder folder;
    const std::string big = (folder.Path() / "big.csv").string();
    const std::string empty = (folder.Path() / "empty.csv").string();
    WriteRepeatedLines(big, comparison.BigFileLines, BigFileBytes);
    std::ofstream(empty).close();

    const std::vector<std::string> read = With(comparison.Command, big), wc = {"wc", "-l", big},
                                   readEmpty = With(comparison.Command, empty);
    RunProcess(read);  // warm-up: the file is in the page cache from here on
    RunProcess(wc);
    std::vector<double> readWall, wcWall, wallRatio, readCpu, wcCpu, cpuRatio, readRss, emptyRss;
    for (int i = 0; i < CountedRounds; ++i) {
        const RunFigures a = RunProcess(read), b = RunProcess(wc), e = RunProcess(readEmpty);
        readWall.push_back(a.WallSeconds);
        wcWall.push_back(b.WallSeconds);
        // The ratio is taken within a round, where both runs met much the same load. Rounds of
        // 2/1, 3/3 and 4/1 give a median ratio of 2, while the medians 3 and 1 would give 3.
        wallRatio.push_back(a.WallSeconds / b.WallSeconds);
        readCpu.push_back(a.CpuSeconds);
        wcCpu.push_back(b.CpuSeconds);
        cpuRatio.push_back(a.CpuSeconds / b.CpuSeconds);
        readRss.push_back(a.MaxRssMiB);
        emptyRss.push_back(e.MaxRssMiB);
    }
    const char* verb = comparison.Verb.c_str();
    std::printf("%s: %.0f MiB, %d rounds, medians\n", comparison.What.c_str(),
                static_cast<double>(BigFileBytes) / (1 << 20), CountedRounds);
    std::printf("  %-8s wall %8.1f ms   processor %8.1f ms   max RSS %6.1f MiB\n", verb, Median(readWall) * 1e3,
                Median(readCpu) * 1e3, Median(readRss));
    std::printf("  %-8s wall %8.1f ms   processor %8.1f ms\n", "wc -l", Median(wcWall) * 1e3, Median(wcCpu) * 1e3);
    std::printf("  %s/wc -l   wall %6.2f x   processor %6.2f x   (goal: at most %.1f x)\n", verb, Median(wallRatio),
                Median(cpuRatio), comparison.GoalRatio);
    // Memory the program needs even for an empty file drops out; a difference below zero is shown
    // as 0.
    std::printf("  memory growth %6.1f MiB over reading an empty file (goal: under 16 MiB)\n",
                std::max(0.0, Median(readRss) - Median(emptyRss)));
    return 0;
}
