#pragma once
// Files by their descriptors: the few calls the import and the save make,
// with every failure thrown as std::system_error naming the file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace rtl {

// Failures of our own that the system has no error number for.
enum class FileError {
    NotRegularFile = 1,
    UnsafeSymlink,     // another's link in a shared folder
    ChangedMeanwhile,  // another program kept writing to the file
};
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

// The POSIX error number that code stands for: its value for the generic
// category; for the system's own category the same on POSIX systems, the
// nearest one for a Windows error code (0 where none is near). 0 for any
// other category.
int ErrorNumberOf(const std::error_code& code);

// Reads bytes.size() bytes from offset; a file that ends sooner shortens bytes.
void ReadAll(int fd, std::string& bytes, std::int64_t offset, const std::string& path);

// Writes all of bytes at offset.
void WriteAll(int fd, std::string_view bytes, std::int64_t offset, const std::string& path);

// Writes all of bytes at the current position (the end, for a file opened
// for appending).
void WriteAll(int fd, std::string_view bytes, const std::string& path);

// ---- Changing a file as one step, under a lock ------------------------------

// Every call that changes a file goes through this seam: a test sets a hook
// that may fail any of them with an error number of its choice.
enum class FileCall { Create, Write, Sync, Truncate, Link, Rename, Chown, Chmod, SetAttribute };
// Gives 0 to let the call go ahead, or the error number it fails with.
using FileCallHook = int (*)(FileCall call);
// Sets the hook (nullptr for none) and gives the previous one.
FileCallHook SetFileCallHook(FileCallHook hook);
// Whether the hook lets call go ahead; sets errno when it does not.
bool CallAllowed(FileCall call);

// The file that path finally names, following symbolic links (relative ones
// from the folder of the link); the last may name a file that does not exist.
// A link in a folder that everyone may write and that has the sticky bit
// (such as /tmp) is followed only when it belongs to the one following it or
// to the folder's owner, whatever the system's own setting: otherwise
// UnsafeSymlink. Throws ELOOP for a loop of links.
std::string ResolveSymlinks(const std::string& path);

// What a change of a file must know of it.
struct FileFacts {
    bool Regular = false;
    bool CharacterDevice = false;  // such as /dev/null
    std::uint64_t Size = 0;
    unsigned Mode = 0;  // permission bits
    unsigned Owner = 0, Group = 0;
    std::uint64_t Links = 0;
    // Which file it is and when it last changed: equal facts tell that no
    // one wrote to the file between two looks.
    std::uint64_t Device = 0, Inode = 0;
    std::int64_t ChangeSeconds = 0, ChangeNanoseconds = 0;
    bool SameState(const FileFacts& other) const;
};
FileFacts Facts(int fd, const std::string& path);

// Opens path for reading and appending, creating it (empty, with the
// permissions the umask leaves) when it does not exist; created tells which.
// Never waits on a FIFO without a reader, never follows a symbolic link
// (resolve it first).
FileDescriptor OpenForAppending(const std::string& path, bool& created);

enum class LockTaken { Locked, Unsupported };

// Takes an exclusive lock on the whole file that every saver of this program
// takes, for as long as fd stays open. Waits up to wait for a lock held
// elsewhere, then throws EWOULDBLOCK. Gives Unsupported where the file system
// refuses locks.
LockTaken LockWholeFile(int fd, std::chrono::milliseconds wait, const std::string& path);

// Whether path (not following a last symbolic link) still names fd's file.
bool PathNamesFile(const std::string& path, int fd);

// Gives the file of to the owner, group, permissions, access control lists
// and extended attributes that the file at from (no symbolic link) has, as
// facts describe it; false when they cannot all be kept. The attribute
// skipped names one that is not carried over.
bool CarryOwnerModeAndAttributes(const std::string& from, const FileFacts& facts, int to,
                                 std::string_view skipped = {});

// An extended attribute of the file of fd; empty when it has none.
std::string Attribute(int fd, const char* name);
// Sets (or, for empty value, removes) an extended attribute; false where the
// file system takes none.
bool SetAttribute(int fd, const char* name, std::string_view value);

// Copies the first size bytes of from to the current position of to; gives
// how many it copied (fewer where from is shorter now).
std::uint64_t CopyStart(int from, int to, std::uint64_t size, const std::string& path);

void Truncate(int fd, std::uint64_t size, const std::string& path);

// Makes the file's bytes durable. Devices, FIFOs and the like that cannot be
// synchronised count as done.
void Sync(int fd, const std::string& path);

// Makes the names in the folder of path durable (after a rename).
void SyncFolderOf(const std::string& path);

// What writing a whole file over the one at target must know of it: nullopt
// when there is none. Needs no right to read or write it. A folder throws
// EISDIR, anything else but a regular file NotRegularFile; failures name path.
std::optional<FileFacts> FactsOfExisting(const std::string& target, const std::string& path);

// Opens the file at target for writing over its bytes (a last symbolic link
// is not followed).
FileDescriptor OpenForRewriting(const std::string& target, const std::string& path);

// Gives a file just created the permissions any new file gets (read and
// write for all, less the umask on POSIX systems).
void GiveNewFilePermissions(int fd, const std::string& path);

// The characters that end a folder's name in a path.
extern const char* const PathSeparators;

// Removes the file at path; failures are ignored (clean-up work).
void RemoveFile(const std::string& path) noexcept;

// The folder part of path, "." for a bare name.
std::string FolderOf(const std::string& path);

}  // namespace rtl

namespace std {
template <>
struct is_error_code_enum<rtl::FileError> : true_type {};
}  // namespace std
