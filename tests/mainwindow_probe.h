#pragma once
// Stages text for TFSub::MemoTenkai as the clipboard import does, and finds
// the table window once opened; used by the tests and the benchmarks.
#include <string>

#include "mainwindow/ListTableWindow.h"
#include "mainwindow/Mabrinmain.h"

struct TFSubProbe {
    static std::string& Memo2(TFSub& w) { return w.Memo2; }
    static ListTableWindow* ListTable(TFSub& w) { return w.listTable_.get(); }
};
