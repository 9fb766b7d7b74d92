#pragma once
// Prints Google Benchmark's usual table, then each measure against its floor
// (plain work of the same shape, timed in the same process) and its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Measure {
        const char* Name;
        const char* Floor;
        double GoalNanoseconds;
    };

    explicit RatioReporter(std::vector<Measure> measures)
        : measures_(std::move(measures))
    {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            nanoseconds_[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\n%-24s %12s %24s %10s %12s\n", "measure", "time", "floor", "ratio", "goal");
        for (const Measure& m : measures_) {
            const auto time = nanoseconds_.find(m.Name), floor = nanoseconds_.find(m.Floor);
            if (time == nanoseconds_.end() || floor == nanoseconds_.end()) continue;
            std::printf("%-24s %9.1f us %24s %9.2fx %9.0f us %s\n", m.Name, time->second / 1e3, m.Floor,
                        time->second / floor->second, m.GoalNanoseconds / 1e3,
                        time->second < m.GoalNanoseconds ? "met" : "MISSED");
        }
    }

private:
    std::vector<Measure> measures_;
    std::map<std::string, double> nanoseconds_;
};

// A benchmark program's main after its application object: runs the
// benchmarks the arguments pick, then prints each measure against its floor.
inline int RunBenchmarksWithRatios(int& argc, char** argv, std::vector<RatioReporter::Measure> measures)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(measures));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
