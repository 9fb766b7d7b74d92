#pragma once
// What the Windows sources of rtl/ share; included by them alone, so that
// windows.h and its macros stay out of every other file.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace rtl {

// UTF-16 of a UTF-8 path, for the wide-character calls; ill-formed UTF-8
// throws EILSEQ naming path.
std::wstring WidePath(const std::string& path);

// The handle under a descriptor of the C runtime.
HANDLE HandleOf(int fd);

// A descriptor of the C runtime that owns handle (closed with it); flags
// are _O_APPEND or 0. Closes handle and throws when none is left.
int AdoptHandle(HANDLE handle, int flags, const std::string& path);

// Throws GetLastError() as a std::system_error naming path: in the generic
// category with the nearest POSIX error number, as the POSIX sources throw,
// or in the system's category where none is near.
[[noreturn]] void ThrowLastError(const std::string& path);

// The POSIX error number nearest to a Windows error code, 0 for none.
int ErrorNumberOfWin32(DWORD error);

}  // namespace rtl
