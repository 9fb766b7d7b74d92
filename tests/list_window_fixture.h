#pragma once
// The real window for the tests of its amount list: shown (unless the fixture
// asks for it hidden), with its list and entry field at hand and the message
// boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <map>
#include <memory>
#include <vector>

#include "controls/NValEdit.h"
#include "mainwindow/Mabrinmain.h"
#include "widgets/MessageBox.h"

enum class WindowShown { No, Yes };

class ListWindowTest : public ::testing::Test {
protected:
    explicit ListWindowTest(WindowShown shown = WindowShown::Yes)
        : shown_(shown)
    {}

    void SetUp() override
    {
        previousHook = rtl::SetMessageBoxHook([this](rtl::MessageKind kind, const QString& text) {
            boxes << text;
            boxKinds.push_back(kind);
            cursorsDuringBoxes.push_back(QGuiApplication::overrideCursor() != nullptr);
        });
        window = std::make_unique<TFSub>();
        if (shown_ == WindowShown::Yes) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        list = window->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        edit = window->findChild<TNValEdit*>(QStringLiteral("NValEdit1"));
        ASSERT_TRUE(list && edit);
    }

    void TearDown() override
    {
        window.reset();
        rtl::SetMessageBoxHook(previousHook);
    }

    // Enters the amount as typing it and pressing Enter would.
    void Enter(long double value)
    {
        edit->SetValue(value);
        char key = '\r';
        emit edit->OnKeyPress(edit, key);
    }

    // The list's menu over its top left corner, its entries by text.
    std::map<QString, QAction*> MenuEntries()
    {
        emit list->customContextMenuRequested(QPoint(5, 5));
        QMenu* menu = window->findChild<QMenu*>();
        std::map<QString, QAction*> entries;
        if (menu == nullptr) return entries;
        for (QAction* action : menu->actions()) entries[action->text()] = action;
        menu->close();
        delete menu;
        return entries;
    }

    QString Panel(const QString& name) const { return window->findChild<QLabel*>(name)->text(); }

    // Forgets the boxes shown so far.
    void ForgetBoxes()
    {
        boxes.clear();
        boxKinds.clear();
        cursorsDuringBoxes.clear();
    }

    std::unique_ptr<TFSub> window;
    QListWidget* list = nullptr;
    TNValEdit* edit = nullptr;
    QStringList boxes;                       // the texts of the message boxes shown
    std::vector<rtl::MessageKind> boxKinds;  // and their kinds
    std::vector<bool> cursorsDuringBoxes;    // whether the busy cursor was on during each
    rtl::MessageBoxHook previousHook;

private:
    WindowShown shown_;
};
