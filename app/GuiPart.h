#pragma once
// The program's GUI part: the window and the payday papers drawn as PDFs,
// a Qt plugin loaded only when one of them is asked for, so that work
// without them never maps Qt's GUI libraries (they would take most of a
// short run's time). One process either way: Qt Core is loaded once.
#include <QtPlugin>
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "core/Breakdown.h"
#include "core/PaydayPaper.h"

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

// What the GUI part does. Each call makes the application object it needs,
// so the program makes none before it.
class GuiPart {
public:
    virtual ~GuiPart() = default;
    // Opens the window, imports files (names as bytes) into it as 読込 would
    // once it has painted, runs it until it is closed and returns the exit
    // status.
    virtual int RunWindow(int& argc, char** argv, const std::vector<std::string>& files) = 0;
    // Writes job's papers as PDFs without any display; 0, or 1 with the
    // reason on standard error and no file written.
    virtual int WritePdf(int& argc, char** argv, const SheetPdfJob& job) = 0;
};

// The interface's name carries the program's version: a GUI part of another
// build of the program, whose SheetPdfJob may differ, is refused.
#define MABRIN_GUI_PART_IID "io.github.mabrin.MabrinCalc.GuiPart/" MABRIN_VERSION
Q_DECLARE_INTERFACE(GuiPart, MABRIN_GUI_PART_IID)

// The GUI part, loaded from beside the program; null, with "failing:
// reason" on standard error, when it cannot be loaded or is of another
// version.
GuiPart* LoadGuiPart(const char* failing);
