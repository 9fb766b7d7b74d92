#pragma once
// The 金種表 drawn on paper, in a print preview or into a PDF: one renderer
// for every paged device.
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "mainwindow/KinshuSheet.h"

class QPagedPaintDevice;
class QPageLayout;

// A4 portrait with margins of 12 mm: the page the sheet is laid out for.
QPageLayout KinshuSheetPageLayout();

// Draws every page of Sheet on Device, from its current page on, scaled to
// the page's printable area. False when the device cannot be painted on.
bool PaintKinshuSheet(const KinshuSheet& Sheet, QPagedPaintDevice& Device);

// The sheet of Rows, Names, Denoms and Date (as MakeKinshuSheet takes them)
// as the bytes of a PDF; empty when it cannot be drawn. Needs a
// QGuiApplication, on any platform plugin.
std::string KinshuSheetPdf(const std::vector<std::string>& Rows, const std::vector<std::string>& Names,
                           const std::array<DenomEntry, 10>& Denoms, const std::tm& Date);

// Writes that PDF as the file at Path (bytes as given) through
// rtl::WriteWholeFile: only a regular file is replaced, and only once the
// whole PDF is written. On failure any file at Path is left as it was and
// std::system_error is thrown, naming Path.
void WriteKinshuSheetPdf(const std::vector<std::string>& Rows, const std::vector<std::string>& Names,
                         const std::array<DenomEntry, 10>& Denoms, const std::tm& Date, const std::string& Path);
