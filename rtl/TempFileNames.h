#pragma once
// The names of the temporary files a save makes beside its target, shared by
// every system's TempFile: ".NAME.PID.NUMBER.tmp".
#include <string>
#include <string_view>

namespace rtl {

// ".NAME.": hidden, and followed by what ends in neither .txt, .csv nor .pdf,
// so that no file dialog offers it while it is being written.
std::string TempNamePrefix(const std::string& target);

// The folder of target and the prefix: what every temporary file of
// target's starts with.
std::string TempNameStart(const std::string& target);

// The path of a temporary file of target's, made by that process.
std::string TempName(const std::string& target, unsigned long process, unsigned number);

// The process that made name, a temporary file with that prefix (from
// TempNamePrefix); 0 when name is not one.
unsigned long TempNameProcess(std::string_view name, const std::string& prefix);

}  // namespace rtl
