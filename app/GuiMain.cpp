// The GUI part's entry. MabrinCalc runs it with its own arguments once it
// has found them sound; run by hand, it answers them as MabrinCalc would.
#include <csignal>
#include <optional>

#include "app/CommandLine.h"
#include "app/GuiPart.h"

int main(int argc, char* argv[])
{
    std::signal(SIGXFSZ, SIG_IGN);
    GuardStandardStreams();
    NameTheApplication();
    const CommandLine line(argc, argv);
    if (line.OpensWindow()) return RunWindow(argc, argv, line.Files());
    if (const std::optional<int> status = line.AnswerBeforeWork()) return *status;
    if (!line.NeedsGui()) return line.PrintText();
    return WritePapersWithoutDisplay(argc, argv, line);
}
