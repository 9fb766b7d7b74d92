// Local .csv and .txt files dropped on the window, imported one after the
// other as 読込 would.
#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include "mainwindow/FileDialogs.h"
#include "mainwindow/Mabrinmain.h"

namespace {

const QString DropStep = QStringLiteral("ドロップ");  // the list's step in the undo menu

// The file on this machine that a URL names, or an empty text: a file URL
// without a host, or with "localhost" or this machine's name as its host.
QString FileOnThisMachine(QUrl url)
{
    if (!url.isLocalFile()) return {};
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 &&
        host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0)
        return {};
    url.setHost(QString());
    return url.toLocalFile();
}

// The files a drop would import: every URL a file on this machine whose name
// ends in .csv or .txt (any case). Anything else in the drop refuses all of it.
QStringList ImportableFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls()) {
        const QString file = FileOnThisMachine(url);
        const bool importable = file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ||
                                file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
        if (!importable) return {};
        files << file;
    }
    return files;
}

// Takes a drag of importable files as a copy, so that the source never
// deletes what it offered; refuses every other drag.
bool AcceptFileDrag(QDropEvent& event)
{
    if (!event.possibleActions().testFlag(Qt::CopyAction) || ImportableFiles(*event.mimeData()).isEmpty()) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

}  // namespace

void TFSub::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(*event); }

void TFSub::dragMoveEvent(QDragMoveEvent* event) { AcceptFileDrag(*event); }

void TFSub::dropEvent(QDropEvent* event)
{
    if (!AcceptFileDrag(*event)) return;
    // The import runs once the drop is over, so that the source is not kept
    // waiting while a box is open.
    std::vector<std::string> files;
    for (const QString& file : ImportableFiles(*event->mimeData())) files.push_back(LocalPath(file));
    QMetaObject::invokeMethod(
        this, [this, files] { ImportEach(files, DropStep); }, Qt::QueuedConnection);
}
