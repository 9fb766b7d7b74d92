#pragma once
// The window's file dialogs (読込, 保存, the PDF, the sheet, the named list):
// Qt's own dialog, made when first needed and kept for the session with the
// folder and name last chosen, writing no settings of its own.
#include <QString>
#include <string>

class QFileDialog;

// A file name as the bytes the system takes.
std::string LocalPath(const QString& fileName);

// The name of the file at Path (bytes) without its folder, as texts show it.
QString ShownFileName(const std::string& path);

// The file chosen in the dialog, as bytes.
std::string ChosenFile(const QFileDialog& dialog);
