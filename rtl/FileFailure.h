#pragma once
// The text of the box that tells a failed import or save: what failed, the
// file, and why, in Japanese where the cause is a common one.
#include <string>
#include <system_error>

namespace rtl {

enum class FileOperation { Read, Save };

// UTF-8 lines: the sentence for Operation, Path (bytes as given), the reason.
// Reasons without a Japanese text are the system's own.
std::string FileFailureText(FileOperation Operation, const std::string& Path, const std::system_error& Error);

// The same on one line, the file first ("Path: sentence reason"): for
// standard error and the box of a failed PDF or CSV.
std::string FileFailureLine(FileOperation Operation, const std::string& Path, const std::system_error& Error);

}  // namespace rtl
