#pragma once
// The window and the 金種表 PDF live in a module of their own, loaded only
// when one of them is asked for, so that work without them never maps Qt's
// GUI libraries (they would take most of a short run's time).
#include <QStringList>
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "core/Breakdown.h"
#include "core/PaydayPaper.h"

// Opens the window, imports Files (names as bytes) into it as 読込 would, runs it until it is
// closed and returns the exit status.
extern "C" int MabrinRunWindow(int& argc, char** argv, const std::vector<std::string>& Files);
using RunWindowFunction = decltype(&MabrinRunWindow);

// The papers that --pdf and --slips write: the list, its names, the
// denominations, the date printed on them, their settings, the pieces on
// hand and the files (bytes as given; empty for a paper not asked for).
struct SheetPdfJob {
    std::vector<std::string> Rows, Names;
    DenomSet Denoms;
    std::tm Date{};
    std::string Path;  // the 金種表 with the bank order
    SheetSettings Settings;
    PieceCounts OnHand{};
    std::string SlipsPath;  // the envelope slips
};

// Writes Job's papers as PDFs without any display and returns the exit
// status: 0, or 1 with the reason on standard error and no file written.
extern "C" int MabrinWriteSheetPdf(int& argc, char** argv, const SheetPdfJob& Job);
using WriteSheetPdfFunction = decltype(&MabrinWriteSheetPdf);

// Load the module and call its entry; a module that cannot be loaded is
// reported on standard error, with the status 1.
int RunWindow(int& argc, char** argv, const std::vector<std::string>& Files);
int WriteSheetPdf(int& argc, char** argv, const SheetPdfJob& Job);
