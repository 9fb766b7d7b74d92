#pragma once
// The window lives in a module of its own, loaded only when the window
// opens, so that work without a window never maps Qt's GUI libraries (they
// would take most of a short run's time).
#include <QStringList>

// Opens the window, imports Files into it as 読込 would, runs it until it is
// closed and returns the exit status. The module's one entry.
extern "C" int MabrinRunWindow(int& argc, char** argv, const QStringList& Files);
using RunWindowFunction = decltype(&MabrinRunWindow);

// Loads the module and runs the window; a module that cannot be loaded is
// reported on standard error, with the status 1.
int RunWindow(int& argc, char** argv, const QStringList& Files);
