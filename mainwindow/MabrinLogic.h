#pragma once
// Window-free routines behind the main window's handlers, each declared in
// the header of its concern under core/: the breakdown and the amount rows,
// the import, the rows' names, the texts given out, and the save.
#include "core/Breakdown.h"
#include "core/Export.h"
#include "core/ImportScanner.h"
#include "core/RowName.h"
#include "core/TextFileAppend.h"
