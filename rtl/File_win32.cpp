// The file calls on Windows: descriptors of the C runtime over Win32
// handles opened by wide-character path, shared for reading, writing and
// deleting as files are on POSIX systems; 64-bit offsets throughout.
#include "rtl/File.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "rtl/Win32.h"
// After windows.h, which includes it.
#include <accctrl.h>
#include <aclapi.h>
#include <winioctl.h>

namespace rtl {

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Reads and writes of at most this many bytes a call: their counts are 32 bits.
constexpr std::size_t LargestCall = std::size_t{1} << 30;

// A failed open, with a folder told as EISDIR as on POSIX systems (Windows
// refuses to open one as a file with ERROR_ACCESS_DENIED).
[[noreturn]] void ThrowOpenFailure(const std::wstring& wide, const std::string& path)
{
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw std::system_error(EISDIR, std::generic_category(), path);
    ::SetLastError(error);
    ThrowLastError(path);
}

BY_HANDLE_FILE_INFORMATION InformationOf(HANDLE handle, const std::string& path)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) ThrowLastError(path);
    return info;
}

bool IsFolder(const BY_HANDLE_FILE_INFORMATION& info)
{
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::uint64_t FileIndex(const BY_HANDLE_FILE_INFORMATION& info)
{
    return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

OVERLAPPED At(std::int64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return at;
}

// Reads and writes at an offset move a handle's position on Windows, not on
// POSIX systems: this puts it back.
class KeepPosition {
public:
    explicit KeepPosition(HANDLE handle)
        : handle_(handle),
          kept_(::SetFilePointerEx(handle, LARGE_INTEGER{}, &position_, FILE_CURRENT) != 0)
    {}
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;
    ~KeepPosition()
    {
        if (kept_) ::SetFilePointerEx(handle_, position_, nullptr, FILE_BEGIN);
    }

private:
    HANDLE handle_;
    LARGE_INTEGER position_{};
    bool kept_;
};

std::string Utf8Of(const std::wstring& wide)
{
    if (wide.empty()) return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

// ---- Shared with the other Windows sources ---------------------------------

std::wstring WidePath(const std::string& path)
{
    if (path.empty()) return {};
    const int size =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (size <= 0) throw std::system_error(EILSEQ, std::generic_category(), path);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(), size);
    return wide;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

int AdoptHandle(HANDLE handle, int flags, const std::string& path)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
        ThrowErrno(path);
    }
    return fd;
}

int ErrorNumberOfWin32(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_BUSY: return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_NEGATIVE_SEEK: return EINVAL;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return ENOTSUP;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_CRC:
    case ERROR_IO_DEVICE: return EIO;
    default: return 0;
    }
}

void ThrowLastError(const std::string& path)
{
    const DWORD error = ::GetLastError();
    const int number = ErrorNumberOfWin32(error);
    if (number != 0) throw std::system_error(number, std::generic_category(), path);
    throw std::system_error(static_cast<int>(error), std::system_category(), path);
}

// ---- rtl/File.h ------------------------------------------------------------

const char* const PathSeparators = "/\\";

int ErrorNumberOf(const std::error_code& code)
{
    if (code.category() == std::generic_category()) return code.value();
    if (code.category() == std::system_category()) return ErrorNumberOfWin32(static_cast<DWORD>(code.value()));
    return 0;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of(PathSeparators);
    const bool drive = path.size() >= 2 && path[1] == ':';
    if (slash == std::string::npos) return drive ? path.substr(0, 2) : ".";  // "C:name": the drive's current folder
    // A root keeps its separator: "\", "C:\".
    if (slash == 0 || (drive && slash == 2)) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0) ::_close(fd_);
}

int FileDescriptor::Close()
{
    const int r = ::_close(fd_);
    fd_ = -1;
    return r;
}

FileDescriptor OpenForReading(const std::string& path)
{
    const std::wstring wide = WidePath(path);
    // Backup semantics: a folder opens too, to be told as one.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowOpenFailure(wide, path);
    FileDescriptor fd(AdoptHandle(handle, 0, path));
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        throw std::system_error(make_error_code(FileError::NotRegularFile), path);
    if (IsFolder(InformationOf(handle, path))) throw std::system_error(EISDIR, std::generic_category(), path);
    return fd;
}

std::size_t ReadSome(int fd, char* buffer, std::size_t size, const std::string& path)
{
    DWORD n = 0;
    if (::ReadFile(HandleOf(fd), buffer, static_cast<DWORD>(std::min(size, LargestCall)), &n, nullptr)) return n;
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;  // the writer of a pipe is done
    // Not open for reading: as the C runtime tells it.
    if (error == ERROR_ACCESS_DENIED) throw std::system_error(EBADF, std::generic_category(), path);
    ThrowLastError(path);
}

std::uint64_t SkipHole(int fd, const std::string& path)
{
    const HANDLE handle = HandleOf(fd);
    if (::GetFileType(handle) != FILE_TYPE_DISK) return 0;
    if ((InformationOf(handle, path).dwFileAttributes & FILE_ATTRIBUTE_SPARSE_FILE) == 0) return 0;
    LARGE_INTEGER at{}, size{};
    if (!::SetFilePointerEx(handle, LARGE_INTEGER{}, &at, FILE_CURRENT) || !::GetFileSizeEx(handle, &size))
        ThrowLastError(path);
    if (at.QuadPart >= size.QuadPart) return 0;
    FILE_ALLOCATED_RANGE_BUFFER query{}, range{};
    query.FileOffset = at;
    query.Length.QuadPart = size.QuadPart - at.QuadPart;
    DWORD got = 0;
    // More ranges than the one asked for fail with ERROR_MORE_DATA: the first is there.
    if (!::DeviceIoControl(handle, FSCTL_QUERY_ALLOCATED_RANGES, &query, sizeof query, &range, sizeof range, &got,
                           nullptr) &&
        ::GetLastError() != ERROR_MORE_DATA)
        return 0;               // the file system keeps no holes
    LARGE_INTEGER data = size;  // only a hole follows
    if (got >= sizeof range) data.QuadPart = std::max(range.FileOffset.QuadPart, at.QuadPart);
    if (data.QuadPart > at.QuadPart && !::SetFilePointerEx(handle, data, nullptr, FILE_BEGIN)) ThrowLastError(path);
    return static_cast<std::uint64_t>(data.QuadPart - at.QuadPart);
}

std::uint64_t RegularFileSize(int fd, const std::string& path)
{
    const HANDLE handle = HandleOf(fd);
    if (::GetFileType(handle) != FILE_TYPE_DISK) return 0;
    const BY_HANDLE_FILE_INFORMATION info = InformationOf(handle, path);
    return IsFolder(info) ? 0 : (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

void ReadAll(int fd, std::string& bytes, std::int64_t offset, const std::string& path)
{
    const HANDLE handle = HandleOf(fd);
    const KeepPosition keep(handle);
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED at = At(offset + static_cast<std::int64_t>(done));
        DWORD n = 0;
        const auto size = static_cast<DWORD>(std::min(bytes.size() - done, LargestCall));
        if (!::ReadFile(handle, bytes.data() + done, size, &n, &at) && ::GetLastError() != ERROR_HANDLE_EOF)
            ThrowLastError(path);
        if (n == 0) {  // the file shrank under us: read what is there
            bytes.resize(done);
            return;
        }
        done += n;
    }
}

void WriteAll(int fd, std::string_view bytes, std::int64_t offset, const std::string& path)
{
    const HANDLE handle = HandleOf(fd);
    const KeepPosition keep(handle);
    while (!bytes.empty()) {
        if (!CallAllowed(FileCall::Write)) ThrowErrno(path);
        OVERLAPPED at = At(offset);
        DWORD n = 0;
        if (!::WriteFile(handle, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), LargestCall)), &n, &at))
            ThrowLastError(path);
        bytes.remove_prefix(n);
        offset += n;
    }
}

void WriteAll(int fd, std::string_view bytes, const std::string& path)
{
    // The C runtime's write: it knows whether the descriptor appends.
    while (!bytes.empty()) {
        const int n = CallAllowed(FileCall::Write)
                          ? ::_write(fd, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), LargestCall)))
                          : -1;
        if (n < 0) ThrowErrno(path);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string ResolveSymlinks(const std::string& path)
{
    // Windows follows links itself; only the replace of a saved file must
    // know the file a link leads to, so that the link stays.
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (ErrorNumberOfWin32(::GetLastError()) == ENOENT) return path;  // leads nowhere
        ThrowLastError(path);
    }
    const FileDescriptor fd(AdoptHandle(handle, 0, path));
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0) ThrowLastError(path);
        if (size < final.size()) {
            final.resize(size);
            break;
        }
        final.resize(size);
    }
    // "\\?\C:\..." and "\\?\UNC\server\..." as the paths users write.
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) final.replace(0, 8, L"\\\\");
    else if (final.rfind(L"\\\\?\\", 0) == 0) final.erase(0, 4);
    return Utf8Of(final);
}

FileFacts Facts(int fd, const std::string& path)
{
    const HANDLE handle = HandleOf(fd);
    FileFacts facts;
    const DWORD type = ::GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) ThrowLastError(path);
    facts.CharacterDevice = type == FILE_TYPE_CHAR;  // such as NUL
    if (type != FILE_TYPE_DISK) return facts;
    const BY_HANDLE_FILE_INFORMATION info = InformationOf(handle, path);
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) ThrowLastError(path);
    facts.Regular = !IsFolder(info);
    facts.Size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    facts.Mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    facts.Links = info.nNumberOfLinks;
    facts.Device = info.dwVolumeSerialNumber;
    facts.Inode = FileIndex(info);
    // In 100 ns since 1601.
    facts.ChangeSeconds = basic.ChangeTime.QuadPart / 10000000;
    facts.ChangeNanoseconds = basic.ChangeTime.QuadPart % 10000000 * 100;
    return facts;
}

FileDescriptor OpenForAppending(const std::string& path, bool& created)
{
    const std::wstring wide = WidePath(path);
    for (;;) {
        created = false;
        HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
            if (!CallAllowed(FileCall::Create)) ThrowErrno(path);
            handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            created = handle != INVALID_HANDLE_VALUE;
            if (!created && ::GetLastError() == ERROR_FILE_EXISTS) continue;  // made by someone else meanwhile
        }
        if (handle == INVALID_HANDLE_VALUE) ThrowOpenFailure(wide, path);
        // Appending: what is written lands at the end even of a file that
        // another program cut meanwhile.
        return FileDescriptor(AdoptHandle(handle, _O_APPEND, path));
    }
}

LockTaken LockWholeFile(int fd, std::chrono::milliseconds wait, const std::string& path)
{
    // Every byte there is or may be: Windows's locks keep out the reads
    // and writes of other programs as well as their locks.
    const HANDLE handle = HandleOf(fd);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        OVERLAPPED start{};
        if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &start))
            return LockTaken::Locked;
        const DWORD error = ::GetLastError();
        if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return LockTaken::Unsupported;
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) ThrowLastError(path);
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            ThrowErrno(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool PathNamesFile(const std::string& path, int fd)
{
    const HANDLE named = ::CreateFileW(WidePath(path).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = ::GetFileInformationByHandle(named, &a) && ::GetFileInformationByHandle(HandleOf(fd), &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && FileIndex(a) == FileIndex(b);
    ::CloseHandle(named);
    return same;
}

bool CarryOwnerModeAndAttributes(const std::string& from, const FileFacts&, int to, std::string_view)
{
    // The owner and the access list. Only a privileged user may give a file
    // to someone else: another's file is refused as on POSIX systems.
    const std::wstring wide = WidePath(from);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PSID owner = nullptr;
    PACL access = nullptr;
    if (!CallAllowed(FileCall::Chown) ||
        ::GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                &owner, nullptr, &access, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    // A list that takes nothing from the folder stays so.
    const SECURITY_INFORMATION which = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                       ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                           : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const bool secured = CallAllowed(FileCall::Chmod) && ::SetSecurityInfo(HandleOf(to), SE_FILE_OBJECT, which, owner,
                                                                           nullptr, access, nullptr) == ERROR_SUCCESS;
    ::LocalFree(descriptor);
    if (!secured) return false;
    // Then the attributes that say how the file is shown and kept (hidden,
    // archive, …); times stay as they are (0).
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    constexpr DWORD Carried =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = (attributes & Carried) != 0 ? attributes & Carried : FILE_ATTRIBUTE_NORMAL;
    return CallAllowed(FileCall::SetAttribute) &&
           ::SetFileInformationByHandle(HandleOf(to), FileBasicInfo, &basic, sizeof basic);
}

// Windows files have no extended attributes of this kind: none is read and
// none kept.
std::string Attribute(int, const char*) { return {}; }

bool SetAttribute(int, const char*, std::string_view) { return false; }

void Truncate(int fd, std::uint64_t size, const std::string& path)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (!CallAllowed(FileCall::Truncate)) ThrowErrno(path);
    if (!::SetFileInformationByHandle(HandleOf(fd), FileEndOfFileInfo, &end, sizeof end)) ThrowLastError(path);
}

void Sync(int fd, const std::string& path)
{
    const HANDLE handle = HandleOf(fd);
    if (CallAllowed(FileCall::Sync)) {
        if (::GetFileType(handle) != FILE_TYPE_DISK) return;  // a pipe or NUL: nothing to make durable
        if (::FlushFileBuffers(handle)) return;
        ThrowLastError(path);
    }
    if (errno == EINVAL || errno == EROFS) return;
    ThrowErrno(path);
}

void SyncFolderOf(const std::string& path)
{
    if (!CallAllowed(FileCall::Sync)) ThrowErrno(path);
    // Windows may refuse a folder's handle for flushing; the rename has then
    // been written through already (TempFile::Commit).
    const HANDLE folder = ::CreateFileW(WidePath(FolderOf(path)).c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return;
    ::FlushFileBuffers(folder);
    ::CloseHandle(folder);
}

std::optional<FileFacts> FactsOfExisting(const std::string& target, const std::string& path)
{
    const std::wstring wide = WidePath(target);
    // No access asked: the facts of a file this process may not read or write.
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (ErrorNumberOfWin32(::GetLastError()) == ENOENT) return std::nullopt;
        ThrowLastError(path);
    }
    const FileDescriptor fd(AdoptHandle(handle, 0, path));
    if (::GetFileType(handle) == FILE_TYPE_DISK && IsFolder(InformationOf(handle, path)))
        throw std::system_error(EISDIR, std::generic_category(), path);
    const FileFacts facts = Facts(fd.get(), path);
    if (!facts.Regular) throw std::system_error(make_error_code(FileError::NotRegularFile), path);
    return facts;
}

FileDescriptor OpenForRewriting(const std::string& target, const std::string& path)
{
    const std::wstring wide = WidePath(target);
    const HANDLE handle =
        ::CreateFileW(wide.c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowOpenFailure(wide, path);
    return FileDescriptor(AdoptHandle(handle, 0, path));
}

// A new file takes the access list its folder passes on: nothing to give.
void GiveNewFilePermissions(int, const std::string&) {}

void RemoveFile(const std::string& path) noexcept
{
    try {
        ::DeleteFileW(WidePath(path).c_str());
    } catch (const std::system_error&) {
        // Not a name any file can have.
    }
}

}  // namespace rtl
