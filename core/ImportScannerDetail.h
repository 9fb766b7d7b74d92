#pragma once
// The file import without the names, for the tests, the benchmarks and the
// fuzz target, which compare its rows with the staged text's.
#include <cstdint>
#include <optional>
#include <string>

#include "core/ImportScanner.h"

// ImportNamedRowsFromFile's rows.
ImportResult ImportRowsFromFile(const std::string& path, std::int32_t Room);
std::optional<ImportResult> ImportRowsFromFile(const std::string& path, std::int32_t Room,
                                               const ImportProgress& progress);
