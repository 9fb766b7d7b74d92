#pragma once
// The program's command line: the window with files to import, or the
// counts, the per-row table, JSON or the 金種表 PDF without any window.
#include <string>
#include <vector>

// What the arguments ask for. Read before any application object exists, so
// that work without a window never touches a display.
class CommandLine {
public:
    CommandLine(int argc, char* argv[]);
    // True when the arguments are only files (or nothing) for the window.
    bool OpensWindow() const { return opensWindow_; }
    const std::vector<std::string>& Files() const { return files_; }  // names as bytes

private:
    bool opensWindow_ = false;
    std::vector<std::string> files_;
};

// Puts /dev/null in the place of a standard input, output or error that the
// caller closed, and remembers which were closed; first thing in main.
void GuardStandardStreams();

// Names the program and its version for Qt, the window and --version alike.
void NameTheApplication();

// Does what a command line that does not open the window asks for: help,
// the version, a usage error or a mode. Makes its own application object,
// without any window system. Returns the exit status.
int RunWithoutWindow(int& argc, char* argv[]);
