#pragma once
// The window's Japanese faces.
#include <QFont>

// The fixed-pitch form font and its proportional sister, at a pixel height,
// with the fonts of a Debian desktop standing in when the first is missing.
QFont JapaneseFont(bool proportional, int pixelHeight);
