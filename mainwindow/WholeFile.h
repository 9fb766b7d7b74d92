#pragma once
// A file the program writes whole, or not at all: the 金種表 PDF and the
// named list CSV.
#include <QString>
#include <functional>
#include <string>

class QIODevice;

// Writes the file at Path (local 8-bit encoding) through Write, replacing
// the file there only once all of it is written. Write returns "" when it
// wrote all, else why not. On failure any file at Path is left as it was
// and std::runtime_error is thrown, its text "Path: reason" in the local
// 8-bit encoding.
void WriteWholeFile(const std::string& Path, const std::function<QString(QIODevice&)>& Write);
