#pragma once
// Reads the entry state of a TNValEdit that its display is built from; used
// by the tests and the fuzz targets.
#include "controls/NValEdit.h"

struct TNValEditProbe {
    static const NValModel& Model(const TNValEdit& e) { return e.FModel; }
    static int DigitCount(const TNValEdit& e) { return e.FModel.DigitCount(); }
    static int DecimalCount(const TNValEdit& e) { return e.FModel.DecimalCount(); }
    static bool HasPoint(const TNValEdit& e) { return e.FModel.HasPoint(); }
    static bool Negative(const TNValEdit& e) { return e.FModel.Negative(); }
    static long double SavedValue(const TNValEdit& e) { return e.FModel.SavedValue(); }
};
