#pragma once
// A whole process that reads a big file timed against `wc -l` on the same
// file, the floor of reading every byte once: round by round, the two in
// turn, after a warm-up that leaves the file in the page cache. Reported as
// medians of the rounds' ratios, in wall time and in processor time (user
// and system, which other work on the machine does not stretch), and the
// memory it takes over reading an empty file.
#include <string>
#include <vector>

struct LineCountComparison {
    std::string What;                       // what is read, as "file without amounts"
    std::vector<std::string> BigFileLines;  // written over and over to BigFileBytes
    // The program reading a file, with the file's path to come last.
    std::vector<std::string> Command;
    std::string Verb;  // names the reading in the report, as "import"
    double GoalRatio = 0;
};

// Runs the comparison and prints its figures; returns the exit status.
int CompareWithLineCount(const LineCountComparison& comparison);
