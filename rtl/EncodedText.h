#pragma once
// The two kinds of text a std::string carries in this program, named where
// a header hands one over: bytes of code page 932 (the list's rows, the
// panels, the entry field, the saved file, the clipboard's 8-bit text) and
// UTF-8 (the rows' names, the papers, the payroll sheet's cells, the command
// line's output). Both are std::string to the compiler; the name tells the
// reader which one is meant. The fixed interfaces keep std::string and carry
// code page 932.
#include <string>

using Cp932Text = std::string;
using Utf8Text = std::string;
