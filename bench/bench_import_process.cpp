// Times a whole process that imports a big file without amounts (so every
// line is read) against `wc -l` on the same file, and measures how much more
// memory the import takes than importing an empty file.
//
//   bench_import_process              make the files, run both in turn, report
//   bench_import_process import PATH  import PATH into an empty list
#include <cstdio>
#include <cstring>
#include <exception>

#include "BenchFiles.h"
#include "LineCountFloor.h"
#include "core/Breakdown.h"
#include "core/ImportScannerDetail.h"

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::strcmp(argv[1], "import") == 0) {
            const ImportResult r = ImportRowsFromFile(argv[2], MaxRows);
            std::printf("%zu rows\n", r.NewRows.size());
            return 0;
        }
        if (argc == 1)
            return CompareWithLineCount(
                {"file without amounts", NoAmountLines(), {"/proc/self/exe", "import"}, "import", 1.5});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s [import PATH]\n", argv[0]);
    return 2;
}
