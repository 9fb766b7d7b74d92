// 保存: the list's lines added at the end of a text file, all or nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <string>

#include "mainwindow/MabrinLogic.h"
#include "rtl/File.h"

void AppendToTextFile(const std::string& Path, std::string_view Text)
{
    bool created = false;
    int raw = ::open(Path.c_str(), O_RDWR | O_CLOEXEC);
    if (raw < 0 && errno == ENOENT) {
        raw = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = raw >= 0;
    }
    if (raw < 0) rtl::ThrowErrno(Path);
    rtl::FileDescriptor fd(raw);

    // The text goes at the end, or over the first Ctrl+Z among the last 128 bytes.
    off_t size = 0, start = 0;
    std::string cutTail;
    bool changed = false;  // bytes of the file may differ from before
    try {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) rtl::ThrowErrno(Path);
        size = st.st_size;
        std::string tail(static_cast<std::size_t>(std::min<off_t>(size, 128)), '\0');
        rtl::ReadAll(fd.get(), tail, size - static_cast<off_t>(tail.size()), Path);
        const auto z = tail.find(CtrlZ);
        start = z == std::string::npos ? size : size - static_cast<off_t>(tail.size() - z);
        if (z != std::string::npos) cutTail = tail.substr(z);

        changed = true;
        rtl::WriteAll(fd.get(), Text, start, Path);
        const off_t end = start + static_cast<off_t>(Text.size());
        if (end < size && ::ftruncate(fd.get(), end) != 0) rtl::ThrowErrno(Path);
        if (::fsync(fd.get()) != 0) rtl::ThrowErrno(Path);
        if (fd.Close() != 0) rtl::ThrowErrno(Path);
    } catch (const std::system_error&) {
        // Best effort: bring back the old bytes; the first error is the one reported.
        if (created) {
            ::unlink(Path.c_str());
        } else if (changed) {
            rtl::FileDescriptor restore(fd.get() >= 0 ? ::dup(fd.get()) : ::open(Path.c_str(), O_WRONLY | O_CLOEXEC));
            if (restore.get() >= 0) {
                try {
                    rtl::WriteAll(restore.get(), cutTail, start, Path);
                } catch (const std::system_error&) {
                }
                if (::ftruncate(restore.get(), size) == 0) ::fsync(restore.get());
            }
        }
        throw;
    }
}
