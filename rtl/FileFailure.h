#pragma once
// The text of the box that tells a failed import or save: what failed, the
// file, and why, in Japanese where the cause is a common one.
#include <string>
#include <system_error>

namespace rtl {

enum class FileOperation { Read, Save };

// UTF-8 lines: the sentence for operation, path (bytes as given), the reason.
// Reasons without a Japanese text are the system's own.
std::string FileFailureText(FileOperation operation, const std::string& path, const std::system_error& error);

// The same on one line, the file first ("path: sentence reason"): for
// standard error and the box of a failed PDF or CSV.
std::string FileFailureLine(FileOperation operation, const std::string& path, const std::system_error& error);

}  // namespace rtl
