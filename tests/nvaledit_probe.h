#pragma once
// Reads the entry state of a TNValEdit that its display is built from; used
// by the tests and the fuzz targets.
#include "controls/NValEdit.h"

struct TNValEditProbe {
    static int DigitCount(const TNValEdit& e) { return e.FDigitCount; }
    static int DecimalCount(const TNValEdit& e) { return e.FDecimalCount; }
    static bool HasPoint(const TNValEdit& e) { return e.FHasPoint; }
    static bool Negative(const TNValEdit& e) { return e.FNegative; }
    static long double SavedValue(const TNValEdit& e) { return e.FSavedValue; }
};
