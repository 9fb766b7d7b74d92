#pragma once
// The GUI part as a Qt plugin: the window (app/WindowMain.cpp) and the
// payday papers' PDFs (app/SheetPdfMain.cpp).
#include <QObject>

#include "app/GuiPart.h"

class GuiPlugin : public QObject, public GuiPart {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MABRIN_GUI_PART_IID)
    Q_INTERFACES(GuiPart)

public:
    int RunWindow(int& argc, char** argv, const std::vector<std::string>& files) override;
    int WritePdf(int& argc, char** argv, const SheetPdfJob& job) override;
};
