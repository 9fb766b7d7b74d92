// The file calls on POSIX systems.
#include "rtl/File.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace rtl {

namespace {

struct stat StatusOf(int fd, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowErrno(path);
    return st;
}

}  // namespace

const char* const PathSeparators = "/";

int ErrorNumberOf(const std::error_code& code)
{
    const bool numbered = code.category() == std::generic_category() || code.category() == std::system_category();
    return numbered ? code.value() : 0;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A pipe left non-blocking by whoever made it: wait for its bytes.
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
        }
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

void ReadAll(int fd, std::string& bytes, std::int64_t offset, const std::string& path)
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

void WriteAll(int fd, std::string_view bytes, std::int64_t offset, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t n = CallAllowed(FileCall::Write) ? ::pwrite(fd, bytes.data(), bytes.size(), offset) : -1;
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
        const ssize_t n = CallAllowed(FileCall::Write) ? ::write(fd, bytes.data(), bytes.size()) : -1;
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
        // The rule the kernel applies where protected symbolic links are on:
        // in a sticky folder everyone may write, a link planted by someone
        // else could lead the save into any file of the one saving.
        struct stat folder {};
        if (::stat(FolderOf(resolved).c_str(), &folder) != 0) ThrowErrno(path);
        const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        if (shared && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid)
            throw std::system_error(make_error_code(FileError::UnsafeSymlink), path);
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
    facts.CharacterDevice = S_ISCHR(st.st_mode);
    facts.Size = static_cast<std::uint64_t>(st.st_size);
    facts.Mode = st.st_mode & 07777;
    facts.Owner = st.st_uid;
    facts.Group = st.st_gid;
    facts.Links = st.st_nlink;
    facts.Device = st.st_dev;
    facts.Inode = st.st_ino;
    facts.ChangeSeconds = st.st_ctim.tv_sec;
    facts.ChangeNanoseconds = st.st_ctim.tv_nsec;
    return facts;
}

FileDescriptor OpenForAppending(const std::string& path, bool& created)
{
    // O_APPEND: what is written lands at the end even of a file that
    // another program cut meanwhile, and files that may only be appended
    // to (chattr +a) open too. O_NONBLOCK: a FIFO without a reader fails
    // at once instead of waiting for one. O_NOFOLLOW: a link planted since
    // the path was resolved is refused.
    constexpr int Flags = O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW;
    for (;;) {
        int fd = ::open(path.c_str(), Flags);
        created = false;
        if (fd < 0 && errno == ENOENT) {
            fd = CallAllowed(FileCall::Create) ? ::open(path.c_str(), Flags | O_CREAT | O_EXCL, 0666) : -1;
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST) continue;  // made by someone else meanwhile: open theirs
        }
        if (fd < 0 && errno == ENXIO) {  // a socket, or a device without its driver
            errno = 0;
            throw std::system_error(make_error_code(FileError::NotRegularFile), path);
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

namespace {

// The names of the extended attributes of the file at path (ACLs among
// them, as system.posix_acl_access); nullopt when they cannot be listed.
std::optional<std::vector<std::string>> AttributeNames(const std::string& path)
{
    std::string list;
    for (;;) {
        const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return std::vector<std::string>{};  // none kept here
            return std::nullopt;
        }
        list.resize(static_cast<std::size_t>(size));
        const ssize_t n = ::llistxattr(path.c_str(), list.data(), list.size());
        if (n >= 0) {
            list.resize(static_cast<std::size_t>(n));
            break;
        }
        if (errno != ERANGE) return std::nullopt;  // grown meanwhile: again
    }
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return names;
}

std::optional<std::string> AttributeValue(const std::string& path, const std::string& name)
{
    std::string value;
    for (;;) {
        const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) return std::nullopt;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t n = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (n >= 0) {
            value.resize(static_cast<std::size_t>(n));
            return value;
        }
        if (errno != ERANGE) return std::nullopt;
    }
}

}  // namespace

bool CarryOwnerModeAndAttributes(const std::string& from, const FileFacts& facts, int to, std::string_view skipped)
{
    // The owner first (a change of owner clears set-id bits), the
    // attributes with the ACLs next, the permissions last: they agree with
    // the ACL's mask the file had.
    if (!CallAllowed(FileCall::Chown) || ::fchown(to, facts.Owner, facts.Group) != 0) return false;
    const auto names = AttributeNames(from);
    if (!names) return false;
    for (const std::string& name : *names) {
        if (name == skipped) continue;
        const auto value = AttributeValue(from, name);
        if (!value) return false;
        if (!CallAllowed(FileCall::SetAttribute) || ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0)
            return false;
    }
    return CallAllowed(FileCall::Chmod) && ::fchmod(to, facts.Mode) == 0;
}

std::string Attribute(int fd, const char* name)
{
    std::string value(64, '\0');
    const ssize_t n = ::fgetxattr(fd, name, value.data(), value.size());
    value.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return value;
}

bool SetAttribute(int fd, const char* name, std::string_view value)
{
    if (!CallAllowed(FileCall::SetAttribute)) return false;
    if (value.empty()) return ::fremovexattr(fd, name) == 0 || errno == ENODATA;
    return ::fsetxattr(fd, name, value.data(), value.size(), 0) == 0;
}

void Truncate(int fd, std::uint64_t size, const std::string& path)
{
    if (!CallAllowed(FileCall::Truncate) || ::ftruncate(fd, static_cast<off_t>(size)) != 0) ThrowErrno(path);
}

void Sync(int fd, const std::string& path)
{
    if (CallAllowed(FileCall::Sync) && ::fsync(fd) == 0) return;
    if (errno == EINVAL || errno == EROFS) return;  // a FIFO or a device: nothing to make durable
    ThrowErrno(path);
}

void SyncFolderOf(const std::string& path)
{
    const FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) ThrowErrno(path);
    Sync(folder.get(), path);
}

std::optional<FileFacts> FactsOfExisting(const std::string& target, const std::string& path)
{
    // O_PATH: the facts of a file that this process may not read or write.
    const FileDescriptor old(::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (old.get() < 0 && errno == ENOENT) return std::nullopt;
    if (old.get() < 0) ThrowErrno(path);
    if (S_ISDIR(StatusOf(old.get(), path).st_mode)) throw std::system_error(EISDIR, std::generic_category(), path);
    const FileFacts facts = Facts(old.get(), path);
    if (!facts.Regular) throw std::system_error(make_error_code(FileError::NotRegularFile), path);
    return facts;
}

FileDescriptor OpenForRewriting(const std::string& target, const std::string& path)
{
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) ThrowErrno(path);
    return fd;
}

void GiveNewFilePermissions(int fd, const std::string& path)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (!CallAllowed(FileCall::Chmod) || ::fchmod(fd, 0666 & ~mask) != 0) ThrowErrno(path);
}

void RemoveFile(const std::string& path) noexcept { ::unlink(path.c_str()); }

}  // namespace rtl
