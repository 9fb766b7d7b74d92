// A whole session of the window, with imports and saves through its dialogs,
// writes nothing but the file that 保存 was asked to write: no settings of
// Qt's file dialog in the configuration folders. Runs in a process of its
// own, whose home and configuration folders are empty temporary ones.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "mainwindow/Mabrinmain.h"
#include "tests/dialog_answer.h"
#include "widgets/MessageBox.h"

namespace {

std::filesystem::path home;

// Every file and folder under the home folder.
QStringList Contents()
{
    QStringList entries;
    QDirIterator it(QString::fromStdString(home.string()), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) entries << it.next();
    return entries;
}

}  // namespace

TEST(Session, ImportsAndSavesLeaveTheConfigurationFoldersUntouched)
{
    const QStringList before = Contents();
    QStringList boxes;
    const auto previousHook = rtl::SetMessageBoxHook([&](rtl::MessageKind, const QString& text) { boxes << text; });
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString amounts = work.filePath(QStringLiteral("amounts.csv")),
                  saved = work.filePath(QStringLiteral("saved.txt"));
    std::ofstream(amounts.toStdString()) << "1234\r\n";
    {
        TFSub window;
        window.show();
        for (const auto& [name, button, file] :
             {std::tuple{"OpenDialog1", "Button1", QString()}, std::tuple{"OpenDialog1", "Button1", amounts},
              std::tuple{"SaveDialog1", "Button2", saved}, std::tuple{"SaveDialog1", "Button2", QString()}}) {
            const auto answer = AnswerNextShowing(&window, QString::fromLatin1(name), file);
            window.findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
            EXPECT_TRUE(answer->Shown) << name;
        }
    }
    rtl::SetMessageBoxHook(previousHook);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    std::ifstream in(saved.toStdString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "1234\r\n");
    EXPECT_EQ(Contents().join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
}

int main(int argc, char** argv)
{
    char folder[] = "/tmp/mabrin_home_XXXXXX";
    if (::mkdtemp(folder) == nullptr) return 1;
    home = folder;
    std::filesystem::create_directory(home / ".config");
    ::setenv("HOME", folder, 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home.string() + "-cache").c_str(), 1);  // font caches are not configuration
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int rc = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(home.string() + "-cache");
    return rc;
}
