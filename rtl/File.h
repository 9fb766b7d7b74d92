#pragma once
// Files by their descriptors: the few calls the import and the save make,
// with every failure thrown as std::system_error naming the file.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace rtl {

// Failures of our own that the system has no error number for.
enum class FileError { NotRegularFile = 1 };
const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError error);

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd)
    {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept
        : fd_(std::exchange(other.fd_, -1))
    {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor();
    int get() const { return fd_; }
    // Closes now and reports the result; the destructor then does nothing.
    int Close();

private:
    int fd_;
};

// Opens the file at path for reading. Only regular files are read: a folder
// throws EISDIR, anything else (a device, a FIFO, a socket) NotRegularFile.
FileDescriptor OpenForReading(const std::string& path);

// Reads at most size bytes at the current position; 0 at the end of the file.
std::size_t ReadSome(int fd, char* buffer, std::size_t size, const std::string& path);

// Moves the current position over a hole of a sparse file to the next byte
// that holds data (to the end when none follows); gives how many bytes of
// zeros were passed over. Nothing moves where the file system keeps no holes.
std::uint64_t SkipHole(int fd, const std::string& path);

// The size of the file, or 0 for anything but a regular file.
std::uint64_t RegularFileSize(int fd, const std::string& path);

// Throws errno as a std::system_error whose text names path.
[[noreturn]] void ThrowErrno(const std::string& path);

// Reads bytes.size() bytes from offset; a file that ends sooner shortens bytes.
void ReadAll(int fd, std::string& bytes, off_t offset, const std::string& path);

// Writes all of bytes at offset.
void WriteAll(int fd, std::string_view bytes, off_t offset, const std::string& path);

// Writes all of bytes at the current position (the end, for a file opened
// for appending).
void WriteAll(int fd, std::string_view bytes, const std::string& path);

// ---- Changing a file as one step, under a lock ------------------------------

// The file that path finally names, following symbolic links (relative ones
// from the folder of the link); the last may name a file that does not exist.
// Throws ELOOP for a loop of links.
std::string ResolveSymlinks(const std::string& path);

// What a change of a file must know of it.
struct FileFacts {
    bool Regular = false;
    std::uint64_t Size = 0;
    unsigned Mode = 0;  // permission bits
    unsigned Owner = 0, Group = 0;
    std::uint64_t Links = 0;
};
FileFacts Facts(int fd, const std::string& path);

// Opens path for reading and appending, creating it (empty, with the
// permissions the umask leaves) when it does not exist; created tells which.
// Never waits on a FIFO without a reader.
FileDescriptor OpenForAppending(const std::string& path, bool& created);

enum class LockTaken { Locked, Unsupported };

// Takes an exclusive lock on the whole file that every saver of this program
// takes, for as long as fd stays open. Waits up to wait for a lock held
// elsewhere, then throws EWOULDBLOCK. Gives Unsupported where the file system
// refuses locks.
LockTaken LockWholeFile(int fd, std::chrono::milliseconds wait, const std::string& path);

// Whether path (not following a last symbolic link) still names fd's file.
bool PathNamesFile(const std::string& path, int fd);

// Creates an empty file beside path, in the same folder, under a name of its
// own; gives its name in tempPath. Throws when the folder cannot be written.
FileDescriptor CreateFileBeside(const std::string& path, std::string& tempPath);

// Gives the file of fd the owner, group and permissions of facts; false when
// they cannot all be kept.
bool KeepOwnerAndMode(int fd, const FileFacts& facts);

// Copies the first size bytes of from to the current position of to.
void CopyStart(int from, int to, std::uint64_t size, const std::string& path);

void Truncate(int fd, std::uint64_t size, const std::string& path);

// Makes the file's bytes durable. Devices, FIFOs and the like that cannot be
// synchronised count as done.
void Sync(int fd, const std::string& path);

// Puts the file at from in the place of the file at to, in one step;
// failures name path.
void ReplaceFile(const std::string& from, const std::string& to, const std::string& path);

// Makes the names in the folder of path durable (after a ReplaceFile).
void SyncFolderOf(const std::string& path);

// Removes the file at path; failures are ignored (clean-up work).
void RemoveFile(const std::string& path) noexcept;

}  // namespace rtl

namespace std {
template <>
struct is_error_code_enum<rtl::FileError> : true_type {};
}  // namespace std
