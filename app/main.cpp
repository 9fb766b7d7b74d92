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

    const CommandLine line(argc, argv);
    if (line.OpensWindow()) {
        GuiPart* gui = LoadGuiPart("ウィンドウを開けません");
        return gui != nullptr ? gui->RunWindow(argc, argv, line.Files()) : 1;
    }
    if (line.WritesPdf()) {
        if (const std::optional<int> status = line.AnswerBeforeWork()) return *status;
        GuiPart* gui = LoadGuiPart("金種表の PDF を書き出せません");
        if (gui == nullptr) return 1;
        return line.WritePapers([&](const SheetPdfJob& job) { return gui->WritePdf(argc, argv, job); });
    }

    SilenceQtMessages();
    const QCoreApplication app(argc, argv);
    LoadJapaneseQtTexts();
    // Only now are Qt's own texts in Japanese: the help and a usage error,
    // which quote them, are read again to be told in Japanese.
    if (line.QuotesQtTexts()) return CommandLine(argc, argv).AnswerBeforeWork().value_or(2);
    if (const std::optional<int> status = line.AnswerBeforeWork()) return *status;
    return line.PrintText();
}
