// Entry of the widget tests: one QApplication, on the offscreen platform
// unless QT_QPA_PLATFORM names another; any Qt warning not expected fails the
// test that caused it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string_view>
#include <utility>

#include "tests/qt_warnings.h"

namespace {

ExpectQtWarning* innermostExpected = nullptr;

}  // namespace

ExpectQtWarning::ExpectQtWarning(std::string fragment)
    : fragment_(std::move(fragment)),
      outer_(std::exchange(innermostExpected, this))
{}

ExpectQtWarning::~ExpectQtWarning()
{
    innermostExpected = outer_;
    if (seen_ == 0) ADD_FAILURE() << "the expected Qt warning \"" << fragment_ << "\" never came";
}

void FailOnUnexpectedQtWarning(int type, const char* text)
{
    if (type != QtWarningMsg && type != QtCriticalMsg) {
        std::fprintf(stderr, "%s\n", text);
        return;
    }
    // The platform plugin's notes on what its window system lacks (the
    // offscreen one has no keyboard grab and no stacking) are no faults.
    if (std::string_view(text).rfind("This plugin does not support", 0) == 0) return;
    for (ExpectQtWarning* e = innermostExpected; e != nullptr; e = e->outer_) {
        if (std::string_view(text).find(e->fragment_) != std::string_view::npos) {
            ++e->seen_;
            return;
        }
    }
    ADD_FAILURE() << "unexpected Qt warning: " << text;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns when the session's runtime directory is missing; a private one
    // keeps the tests quiet where none is set (a CI container, a bare shell).
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    }
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        FailOnUnexpectedQtWarning(type, message.toLocal8Bit().constData());
    });
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
