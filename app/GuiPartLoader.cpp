#include <sys/auxv.h>

#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <cstdio>

#include "app/GuiPart.h"

namespace {

// The program's folder: the name it was started by (execve's, found along
// PATH already) with its links resolved.
QString ProgramFolder()
{
    // getauxval hands the name's address over as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    return started != nullptr ? QFileInfo(QFile::decodeName(started)).canonicalPath() : QString();
}

}  // namespace

GuiPart* LoadGuiPart(const char* failing)
{
    // Installed, the part lies in the program's own folder under the library
    // executables' folder; in a build tree, beside the program.
    const QString folder = ProgramFolder() + QLatin1Char('/');
    QString failure = QStringLiteral(MABRIN_GUI_PART " が見つかりません");
    for (const QString& part :
         {folder + QStringLiteral(MABRIN_GUI_PART_DIR "/" MABRIN_GUI_PART), folder + QStringLiteral(MABRIN_GUI_PART)}) {
        if (!QFileInfo::exists(part)) continue;
        QPluginLoader loader(part);
        if (auto* gui = qobject_cast<GuiPart*>(loader.instance())) return gui;
        failure = loader.isLoaded() ? QStringLiteral("%1 は別の版のものです").arg(part) : loader.errorString();
        break;
    }
    std::fprintf(stderr, "MabrinCalc: %s: %s\n", failing, qPrintable(failure));
    return nullptr;
}
