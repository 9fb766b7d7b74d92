#include <QCoreApplication>
#include <csignal>
#include <optional>

#include "app/CommandLine.h"
#include "app/GuiPart.h"
#include "qtcore/QtTexts.h"

int main(int argc, char* argv[])
{
    // Past a file-size limit a write fails instead of ending the program, so
    // the save reports the failure and keeps the file as it was.
    std::signal(SIGXFSZ, SIG_IGN);
    GuardStandardStreams();
    NameTheApplication();
    SilenceQtMessages();
    const QCoreApplication app(argc, argv);
    LoadJapaneseQtTexts();  // before the arguments are read, for the parser's own messages
    const CommandLine line(argc, argv);
    if (const std::optional<int> status = line.AnswerBeforeWork()) return *status;
    if (line.NeedsGui())
        return RunGuiPart(argv, line.OpensWindow() ? "ウィンドウを開けません" : "金種表の PDF を書き出せません");
    return line.PrintText();
}
