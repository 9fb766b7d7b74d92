#include "rtl/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace rtl {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::Close()
{
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
}

void ThrowErrno(const std::string& path)
{
    throw std::system_error(errno, std::generic_category(), path);
}

namespace {

class OwnFileErrors : public std::error_category {
public:
    const char* name() const noexcept override { return "rtl::file"; }
    std::string message(int code) const override
    {
        switch (static_cast<FileError>(code)) {
        case FileError::NotRegularFile: return "not a regular file";
        }
        return "unknown file error";
    }
};

}  // namespace

const std::error_category& FileErrorCategory()
{
    static const OwnFileErrors category;
    return category;
}

std::error_code make_error_code(FileError error) { return {static_cast<int>(error), FileErrorCategory()}; }

FileDescriptor OpenForReading(const std::string& path)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) ThrowErrno(path);
    // What was opened decides, not the name: the path may have changed since.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowErrno(path);
    if (S_ISDIR(st.st_mode)) throw std::system_error(EISDIR, std::generic_category(), path);
    if (!S_ISREG(st.st_mode)) throw std::system_error(make_error_code(FileError::NotRegularFile), path);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowErrno(path);
    return fd;
}

std::size_t ReadSome(int fd, char* buffer, std::size_t size, const std::string& path)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) ThrowErrno(path);
    }
}

void ReadAll(int fd, std::string& bytes, off_t offset, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(path);
        if (n == 0) {  // the file shrank under us: read what is there
            bytes.resize(done);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void WriteAll(int fd, std::string_view bytes, off_t offset, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
}

}  // namespace rtl
