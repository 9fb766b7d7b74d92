#pragma once
// Stages text for TFSub::MemoTenkai as the clipboard import does; used by the
// tests and the benchmarks.
#include <string>

#include "mainwindow/Mabrinmain.h"

struct TFSubProbe {
    static std::string& Memo2(TFSub& w) { return w.Memo2; }
};
