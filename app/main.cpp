#include <csignal>

#include "app/CommandLine.h"
#include "app/WindowModule.h"

int main(int argc, char* argv[])
{
    // Past a file-size limit a write fails instead of ending the program, so
    // the save reports the failure and keeps the file as it was.
    std::signal(SIGXFSZ, SIG_IGN);
    GuardStandardStreams();

    NameTheApplication();
    const CommandLine line(argc, argv);
    if (!line.OpensWindow()) return RunWithoutWindow(argc, argv);
    return RunWindow(argc, argv, line.Files());
}
