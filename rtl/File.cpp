#include "rtl/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

namespace rtl {

namespace {

struct stat StatusOf(int fd, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowErrno(path);
    return st;
}

// The folder part of path, "." for a bare name.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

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

void ThrowErrno(const std::string& path) { throw std::system_error(errno, std::generic_category(), path); }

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

std::uint64_t SkipHole(int fd, const std::string& path)
{
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0) return 0;  // a pipe or a device: no holes to skip
    off_t data = ::lseek(fd, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) data = ::lseek(fd, 0, SEEK_END);  // only a hole follows
    if (data < 0) {
        if (errno == EINVAL || errno == ENOTSUP || errno == ESPIPE) return 0;  // no holes kept here
        ThrowErrno(path);
    }
    return data > at ? static_cast<std::uint64_t>(data - at) : 0;
}

std::uint64_t RegularFileSize(int fd, const std::string& path)
{
    const struct stat st = StatusOf(fd, path);
    return S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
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

void WriteAll(int fd, std::string_view bytes, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string ResolveSymlinks(const std::string& path)
{
    std::string resolved = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return resolved;
        if (links == 40) {
            errno = ELOOP;
            ThrowErrno(path);
        }
        std::string target(4096, '\0');  // the longest path the system takes
        const ssize_t n = ::readlink(resolved.c_str(), target.data(), target.size());
        if (n < 0) ThrowErrno(path);
        if (static_cast<std::size_t>(n) == target.size()) {
            errno = ENAMETOOLONG;
            ThrowErrno(path);
        }
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') target.insert(0, FolderOf(resolved) + '/');
        resolved = std::move(target);
    }
}

FileFacts Facts(int fd, const std::string& path)
{
    const struct stat st = StatusOf(fd, path);
    FileFacts facts;
    facts.Regular = S_ISREG(st.st_mode);
    facts.Size = static_cast<std::uint64_t>(st.st_size);
    facts.Mode = st.st_mode & 07777;
    facts.Owner = st.st_uid;
    facts.Group = st.st_gid;
    facts.Links = st.st_nlink;
    return facts;
}

FileDescriptor OpenForAppending(const std::string& path, bool& created)
{
    // O_APPEND: what is written lands at the end even of a file that
    // another program cut meanwhile, and files that may only be appended
    // to (chattr +a) open too. O_NONBLOCK: a FIFO without a reader fails
    // at once instead of waiting for one.
    constexpr int Flags = O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC;
    for (;;) {
        int fd = ::open(path.c_str(), Flags);
        created = false;
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(path.c_str(), Flags | O_CREAT | O_EXCL, 0666);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST) continue;  // made by someone else meanwhile: open theirs
        }
        if (fd < 0) ThrowErrno(path);
        FileDescriptor opened(fd);
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowErrno(path);
        return opened;
    }
}

LockTaken LockWholeFile(int fd, std::chrono::milliseconds wait, const std::string& path)
{
    // Open file description locks, or classic record locks where the
    // kernel lacks them: the two kinds exclude each other, and file systems
    // shared over the network that support locking honour both.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int command = F_OFD_SETLK;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::fcntl(fd, command, &lock) == 0) return LockTaken::Locked;
        if (errno == EINVAL && command == F_OFD_SETLK) {
            command = F_SETLK;
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EACCES) {
            if (errno == ENOLCK || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS)
                return LockTaken::Unsupported;
            ThrowErrno(path);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            ThrowErrno(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool PathNamesFile(const std::string& path, int fd)
{
    struct stat named {
    }, opened{};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

FileDescriptor CreateFileBeside(const std::string& path, std::string& tempPath)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::random_device seed;
    std::minstd_rand random(seed());
    for (int attempt = 0;; ++attempt) {
        // Hidden, and ending in neither .txt nor .csv, so that no file
        // dialog offers it while it is being written.
        tempPath = folder;
        tempPath.append(".").append(name).append(".").append(std::to_string(random() % 1000000)).append(".tmp");
        const int fd = ::open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return FileDescriptor(fd);
        if (errno != EEXIST || attempt == 100) ThrowErrno(path);
    }
}

bool KeepOwnerAndMode(int fd, const FileFacts& facts)
{
    return ::fchown(fd, facts.Owner, facts.Group) == 0 && ::fchmod(fd, facts.Mode) == 0;
}

void CopyStart(int from, int to, std::uint64_t size, const std::string& path)
{
    std::string buffer;
    for (std::uint64_t done = 0; done < size;) {
        buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size - done, 1 << 20)));
        ReadAll(from, buffer, static_cast<off_t>(done), path);
        if (buffer.empty()) return;  // the file shrank under us: copy what is there
        WriteAll(to, buffer, path);
        done += buffer.size();
    }
}

void Truncate(int fd, std::uint64_t size, const std::string& path)
{
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) ThrowErrno(path);
}

void Sync(int fd, const std::string& path)
{
    if (::fsync(fd) != 0) ThrowErrno(path);
}

void ReplaceFile(const std::string& from, const std::string& to, const std::string& path)
{
    if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno(path);
}

void SyncFolderOf(const std::string& path)
{
    const FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) ThrowErrno(path);
    Sync(folder.get(), path);
}

void RemoveFile(const std::string& path) noexcept { ::unlink(path.c_str()); }

}  // namespace rtl
