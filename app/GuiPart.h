#pragma once
// The program's GUI part: the window and the payday papers drawn as PDFs,
// a program of its own beside MabrinCalc (installed in the library
// executables' folder), so that work without them never maps Qt's GUI
// libraries (they would take most of a short run's time). MabrinCalc reads
// its arguments, answers what it can alone and replaces itself with the GUI
// part, given the same arguments, for the rest.
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "core/PaydayPaper.h"
#include "mainwindow/MabrinLogic.h"

// The papers that --pdf and --slips write: the list, its names, the
// denominations, the date printed on them, their settings, the pieces on
// hand and the files (bytes as given; empty for a paper not asked for).
struct SheetPdfJob {
    std::vector<std::string> Rows, Names;
    std::array<DenomEntry, 10> Denoms{};
    std::tm Date{};
    std::string Path;  // the 金種表 with the bank order
    SheetSettings Settings;
    PieceCounts OnHand{};
    std::string SlipsPath;  // the envelope slips
};

class CommandLine;

// In MabrinCalc: runs the GUI part in this process's place with the same
// arguments. Returns only when it cannot, with "Failing: reason" on standard
// error and the status 1.
int RunGuiPart(char* argv[], const char* Failing);

// In the GUI part: opens the window, imports Files (names as bytes) into it
// as 読込 would once it has painted, runs it until it is closed and returns
// the exit status.
int RunWindow(int& argc, char** argv, const std::vector<std::string>& Files);

// In the GUI part: reads Line's files and writes its papers as PDFs without
// any display; the exit status.
int WritePapersWithoutDisplay(int& argc, char** argv, const CommandLine& Line);
