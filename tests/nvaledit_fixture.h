#pragma once
// Shared by the TNValEdit tests: a window holding the field, beeps counted and
// message boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <QPalette>
#include <QWidget>
#include <functional>
#include <vector>

#include "controls/NValEdit.h"
#include "tests/nval_settings.h"
#include "tests/nvaledit_probe.h"
#include "widgets/Beep.h"
#include "widgets/MessageBox.h"

inline QColor ShownTextColour(const TNValEdit& e) { return e.palette().color(QPalette::Active, QPalette::Text); }

class NValEditTest : public ::testing::Test {
protected:
    ~NValEditTest() override
    {
        rtl::SetBeepHook(previousBeep_);
        rtl::SetMessageBoxHook(previousBox_);
    }

    // A fresh field in the window, the settings applied at run time.
    TNValEdit& NewEdit(const NValSettings& s = {})
    {
        delete edit;
        edit = new TNValEdit(&window);
        ApplySettings(*edit, s);
        beeps = 0;
        messages.clear();
        return *edit;
    }

    QWidget window;
    TNValEdit* edit = new TNValEdit(&window);
    int beeps = 0;
    std::vector<QString> messages;

private:
    std::function<void()> previousBeep_ = rtl::SetBeepHook([this] { ++beeps; });
    rtl::MessageBoxHook previousBox_ =
        rtl::SetMessageBoxHook([this](rtl::MessageKind, const QString& text) { messages.push_back(text); });
};
