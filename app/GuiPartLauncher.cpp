#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/GuiPart.h"

int RunGuiPart(char* argv[], const char* Failing)
{
    // Installed, the GUI part lies in the program's own folder under the
    // library executables' folder; in a build tree, beside the program.
    const QString programDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    int error = ENOENT;
    for (const QString& dir : {programDir + QStringLiteral(MABRIN_GUI_PART_DIR "/"), programDir}) {
        const QByteArray part = QFile::encodeName(dir + QStringLiteral(MABRIN_GUI_PART));
        ::execv(part.constData(), argv);
        error = errno;
        if (error != ENOENT) break;
    }
    const QByteArray reason =
        error == ENOENT ? QByteArrayLiteral(MABRIN_GUI_PART " が見つかりません") : QByteArray(std::strerror(error));
    std::fprintf(stderr, "MabrinCalc: %s: %s\n", Failing, reason.constData());
    return 1;
}
