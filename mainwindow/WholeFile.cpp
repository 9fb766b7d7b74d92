/*
 * Lets Write fill a QSaveFile, which replaces the target only at commit(). Each failure throws
 * before that succeeds, and the destructor then discards the uncommitted text.
 */
#include "mainwindow/WholeFile.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

void WriteWholeFile(const std::string& Path, const std::function<QString(QIODevice&)>& Write)
{
    QSaveFile file(QFile::decodeName(Path.c_str()));
    auto fail = [&](const QString& reason) {
        throw std::runtime_error(Path + ": " + reason.toLocal8Bit().toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    const QString unwritten = Write(file);
    // Tested first, so a device error is reported rather than Write's own reason.
    if (file.error() != QFileDevice::NoError) fail(file.errorString());
    if (!unwritten.isEmpty()) fail(unwritten);
    if (!file.commit()) fail(file.errorString());
}
