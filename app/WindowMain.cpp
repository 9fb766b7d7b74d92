// The window as the program shows it.
#include <QApplication>
#include <QEvent>
#include <functional>
#include <utility>

#include "app/GuiPlugin.h"
#include "mainwindow/Mabrinmain.h"
#include "mainwindow/WindowFonts.h"
#include "qtcore/QtTexts.h"

namespace {

// Runs work once, after the watched widget has painted its first frame, so
// that a long job never keeps the window from showing.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& watched, std::function<void()> work)
        : QObject(&watched),
          work_(std::move(work))
    {
        watched.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the frame is flushed to the screen before the work starts.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    work_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> work_;
};

}  // namespace

int GuiPlugin::RunWindow(int& argc, char** argv, const std::vector<std::string>& files)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Mabrin Keisan"));
    QApplication::setWindowIcon(WindowIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mabrin.MabrinCalc"));
    LoadJapaneseQtTexts();
    // Every window and menu without a face of its own shows in the window's
    // dialog face; set before any widget exists, so that the platform's
    // default font is never looked up and loaded on the way to the first frame.
    QApplication::setFont(JapaneseFont(true, 13));

    TFSub window;
    FSub = &window;
    // The files are imported once the window shows, as a drop would be.
    if (!files.empty()) new AfterFirstPaint(window, [&window, files] { window.ImportFiles(files); });
    window.show();
    const int rc = QApplication::exec();
    FSub = nullptr;
    return rc;
}
