#pragma once
// The window's file dialogs (読込, 保存, the PDF, the sheet, the named list):
// Qt's own dialog, made when first needed and kept for the session with the
// folder and name last chosen, writing no settings of its own.
#include <QString>
#include <string>

class QFileDialog;

// A file name as the bytes the system takes.
std::string LocalPath(const QString& fileName);

// The file chosen in the dialog, as bytes.
std::string ChosenFile(const QFileDialog& dialog);
