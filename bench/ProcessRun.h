#pragma once
// Whole processes run and timed by the benchmarks that compare programs.
#include <string>
#include <vector>

struct RunFigures {
    double WallSeconds = 0;
    double CpuSeconds = 0;  // user and system
    double MaxRssMiB = 0;
};

// Runs argv to its end with its output thrown away; throws when it does not
// exit with status 0.
RunFigures RunProcess(const std::vector<std::string>& argv);

double Median(std::vector<double> values);
