#pragma once
// A scratch file for the targets that read files: gone as soon as it is
// made, so that no run leaves it behind; the code under test opens it again
// through /proc.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

inline int ScratchFile()
{
    static const int Fd = [] {
        char path[] = "/tmp/mabrin_fuzz_XXXXXX";
        const int made = ::mkstemp(path);
        if (made < 0 || ::unlink(path) != 0) std::abort();
        return made;
    }();
    return Fd;
}

// Makes the scratch file hold bytes and gives the path that opens it.
inline std::string WriteFile(std::string_view bytes)
{
    const int fd = ScratchFile();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}
