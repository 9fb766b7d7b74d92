#pragma once
// The main window for the tests of its controls, its imports and its exports:
// ListWindowTest's window left hidden until a test shows it, with its
// controls found by name, its rows as shown and a scratch folder for files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/dialog_answer.h"
#include "tests/file_bytes.h"
#include "tests/list_window_fixture.h"
#include "widgets/Clipboard.h"

inline const QString ListFull = QStringLiteral("最大行数は1000件です。");
inline const QString ImportFilled = QStringLiteral("取込最大行数は1000件です。");
inline const QString ClipboardTooLong = QStringLiteral("クリップボード取込最大行数は1000行です。");

// An amount row as the list shows it: right-justified to 15 characters.
inline QString Row(const QString& shown) { return shown.rightJustified(15); }

// The error box of a failed import or save.
inline QString CouldNotRead(const QString& path, const char* reason)
{
    return QStringLiteral("ファイルを読み込めませんでした。\n") + path + '\n' + QString::fromUtf8(reason);
}

inline QString CouldNotSave(const QString& path, const char* reason)
{
    return QStringLiteral("ファイルに保存できませんでした。\n") + path + '\n' + QString::fromUtf8(reason);
}

inline QStringList Rows(std::initializer_list<const char*> shown)
{
    QStringList rows;
    for (const char* s : shown) rows << Row(QString::fromUtf8(s));
    return rows;
}

inline std::string Lines(int count, const std::string& line)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\r\n";
    return text;
}

inline std::string ReadFile(const QString& path) { return ReadFileBytes(QFile::encodeName(path).toStdString()); }

inline void WriteFile(const QString& path, const std::string& bytes)
{
    WriteFileBytes(QFile::encodeName(path).toStdString(), bytes);
}

class MainWindowTest : public ListWindowTest {
protected:
    MainWindowTest()
        : ListWindowTest(WindowShown::No)
    {}

    void SetUp() override
    {
        ListWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        ListWindowTest::TearDown();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "busy cursor left behind";
    }

    template <class T>
    T* Find(const char* name)
    {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    void Click(const char* button) { Find<QAbstractButton>(button)->click(); }

    QStringList RowsShown() const
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }

    int SelectedRow() const
    {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.first());
    }

    QStringList Counts()
    {
        QStringList counts;
        for (int k = 1; k <= 10; ++k) counts << Find<QLabel>(QStringLiteral("Mai%1").arg(k).toLatin1())->text();
        return counts;
    }

    void PasteAndImport(const std::string& text)
    {
        rtl::SetClipboardText(text);
        Click("Button4");
    }

    std::shared_ptr<DialogAnswer> Answer(const char* dialog, const QString& file)
    {
        return AnswerNextShowing(window.get(), QString::fromLatin1(dialog), file);
    }

    QString PathOf(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // The one box shown is the error box with text, without the busy cursor.
    void ExpectOneErrorBox(const QString& text)
    {
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxKinds, std::vector<rtl::MessageKind>{rtl::MessageKind::Error});
        EXPECT_EQ(boxes[0], text);
        EXPECT_EQ(cursorsDuringBoxes, std::vector<bool>{false});
    }

    QTemporaryDir folder;
};
