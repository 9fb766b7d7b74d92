#pragma once
// The program's command line: the window with files to import, or the
// counts, the per-row table, JSON or the payday papers' PDFs without any
// window.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SheetPdfJob;
struct ParsedArguments;

// What the arguments ask for, read once and before any application object,
// for which one they need depends on it. Qt's own texts in the help and in
// the parser's messages are in Japanese only when read after the
// application object exists and Qt's texts are loaded.
class CommandLine {
public:
    CommandLine(int argc, char* argv[]);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // True when the arguments are only files (or nothing) for the window.
    bool OpensWindow() const;
    // True when they ask for the payday papers' PDFs and make sense.
    bool WritesPdf() const;
    // True for the help and for a usage error, which quote Qt's own texts.
    bool QuotesQtTexts() const;
    const std::vector<std::string>& Files() const { return files_; }  // names as bytes

    // Help, the version, or why the arguments cannot run (a usage error, a
    // closed standard stream they need, a PDF to a terminal), written out;
    // the exit status, or nothing when the work can go ahead.
    std::optional<int> AnswerBeforeWork() const;
    // Reads the files and prints the counts, the table or the JSON; the
    // exit status.
    int PrintText() const;
    // Reads the files and has draw write the papers of --pdf and --slips
    // (0, or 1 with the reason told); the exit status.
    int WritePapers(const std::function<int(const SheetPdfJob&)>& draw) const;

private:
    std::unique_ptr<const ParsedArguments> args_;
    char** argv_;
    std::vector<std::string> files_;
};

// Puts /dev/null in the place of a standard input, output or error that the
// caller closed, and remembers which were closed; first thing in main.
void GuardStandardStreams();

// Names the program and its version for Qt, the window and --version alike.
void NameTheApplication();
