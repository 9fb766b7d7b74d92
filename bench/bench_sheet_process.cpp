// Times a whole process that reads a big payroll sheet (pages of a 1000-row
// Shift-JIS export over and over, so that every row is read and all but the
// first 1000 are counted as left out) against `wc -l` on the same file, and
// measures how much more memory it takes than reading an empty file.
//
//   bench_sheet_process             make the files, run both in turn, report
//   bench_sheet_process read PATH   read PATH as a sheet into an empty list
#include <cstdio>
#include <cstring>
#include <exception>

#include "BenchFiles.h"
#include "LineCountFloor.h"
#include "sheet/SheetReader.h"

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::strcmp(argv[1], "read") == 0) {
            const std::optional<SheetResult> r =
                ReadSheetFile(argv[2], {}, [](std::uint64_t, std::uint64_t) { return true; });
            std::printf("%zu rows, %lld dropped\n", r->NewRows.size(), static_cast<long long>(r->Dropped));
            return 0;
        }
        if (argc == 1)
            return CompareWithLineCount(
                {"payroll sheet", MakePayrollSheet(MaxRows).Lines, {"/proc/self/exe", "read"}, "read", 2});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s [read PATH]\n", argv[0]);
    return 2;
}
