#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include "tests/qt_warnings.h"

namespace {

// A connection by name to a signal that does not exist: Qt only warns.
void ConnectMissingSignal()
{
    QObject::connect(QCoreApplication::instance(), SIGNAL(missing()), QCoreApplication::instance(), SLOT(quit()));
}

}  // namespace

TEST(QtWarnings, AnUnexpectedWarningFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(ConnectMissingSignal(), "unexpected Qt warning: QObject::connect: No such signal");
}

TEST(QtWarnings, AnExpectedWarningPassesAndMustCome)
{
    {
        ExpectQtWarning expected("No such signal");
        ConnectMissingSignal();
    }
    EXPECT_NONFATAL_FAILURE({ ExpectQtWarning expected("No such signal"); }, "never came");
}
