#include "fuzz/offscreen_application.h"

#include <QApplication>

void StartOffscreenApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Arguments of its own: Qt would take the options it knows out of the
    // fuzzer's command line.
    static char name[] = "fuzz";
    static char* arguments[] = {name, nullptr};
    static int count = 1;
    // Never destroyed: at the exit Qt's own globals, which it would still
    // use, may be gone already.
    static const QApplication* application = new QApplication(count, arguments);
    (void)application;
}

// Fontconfig keeps its font cache to the end of the process on purpose.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker's own hook
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
