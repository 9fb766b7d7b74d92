#pragma once
// What a file's first bytes tell about the text it holds: files that are not
// text at all, told by their signatures. Shared by every route that reads a
// file as text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace rtl {

// The bytes a file needs for BinaryFileKind to tell every kind.
constexpr std::size_t SignatureBytes = 8;

// The kind of a file that is not text, told by its first bytes: "PDF",
// "ZIP", "PNG", "JPEG", "GIF", "OLE2", "gzip", "ELF"; no value for others.
std::optional<std::string> BinaryFileKind(std::string_view firstBytes);

// The failure of a file that is not text; its message names the kind, as
// テキストファイルではありません（PDF）.
const std::error_category& NotTextCategory();

// Throws a std::system_error of NotTextCategory naming path when firstBytes
// start like a file that is not text.
void RefuseFileThatIsNotText(std::string_view firstBytes, const std::string& path);

// The first read of a file read as text: reads from fd into buffer until it
// holds SignatureBytes bytes or the file ends, and refuses a file that is
// not text as RefuseFileThatIsNotText does. Returns the bytes read.
std::size_t ReadTextStart(int fd, char* buffer, std::size_t size, const std::string& path);

}  // namespace rtl
