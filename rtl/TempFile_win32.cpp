// Temporary files on Windows. The file is marked for deletion from the
// moment it is made until just before it takes the target's place, so that
// the system takes it away when the program ends in any way meanwhile.
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "rtl/TempFile.h"
#include "rtl/TempFileNames.h"
#include "rtl/Win32.h"

namespace rtl {

namespace {

bool ProcessRuns(unsigned long id)
{
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // else no such process
    const bool runs = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return runs;
}

// Removes ".NAME.PID.NUMBER.tmp" files of target whose process is gone: what
// a save ended between its last two steps left behind.
void RemoveStaleTempFiles(const std::string& target)
{
    const std::string start = TempNameStart(target), prefix = TempNamePrefix(target);
    const std::wstring folder = WidePath(start.substr(0, start.size() - prefix.size()));
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(WidePath(start + "*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring wideName = found.cFileName;
        std::string name;
        for (const wchar_t c : wideName) name += c < 0x80 ? static_cast<char>(c) : '?';  // its digits are ASCII
        const unsigned long process = TempNameProcess(name, prefix);
        if (process != 0 && !ProcessRuns(process)) ::DeleteFileW((folder + wideName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

bool MarkForDeletion(HANDLE handle, bool marked)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = marked;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

FileDescriptor CreateBeside(const std::string& target, const std::string& path, std::string& name, bool& marked)
{
    RemoveStaleTempFiles(target);
    if (!CallAllowed(FileCall::Create)) ThrowErrno(path);
    std::random_device seed;
    std::minstd_rand random(seed());
    // Deletable, and its owner and access list settable (to the target's).
    constexpr DWORD Access = GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC | WRITE_OWNER;
    for (int attempt = 0;; ++attempt) {
        name = TempName(target, ::GetCurrentProcessId(), static_cast<unsigned>(random() % 1000000));
        const HANDLE handle =
            ::CreateFileW(WidePath(name).c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            FileDescriptor fd(AdoptHandle(handle, 0, path));
            marked = MarkForDeletion(handle, true);
            return fd;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS || attempt == 100) {
            const DWORD error = ::GetLastError();
            name.clear();
            ::SetLastError(error);
            ThrowLastError(path);
        }
    }
}

// The path as the kernel takes it in a rename by handle: whole, "\\?\C:\…"
// or "\\?\UNC\server\…".
std::wstring KernelPath(const std::string& path)
{
    const std::wstring wide = WidePath(path);
    std::wstring full(wide.size() + MAX_PATH, L'\0');
    const DWORD size = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (size == 0) ThrowLastError(path);
    full.resize(size);
    if (full.rfind(L"\\\\?\\", 0) == 0) return full;
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Renames the file of handle (at name) to target, replacing it.
void PutInPlace(HANDLE handle, const std::string& name, const std::string& target, const std::string& path)
{
    // With POSIX semantics first (Windows 10 and later on NTFS): the target
    // is replaced even while others hold it open, sharing its deletion as
    // this program does.
    const std::wstring to = KernelPath(target);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + to.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    constexpr DWORD ReplaceIfExists = 0x1, PosixSemantics = 0x2;               // FILE_RENAME_FLAG_*
    constexpr auto RenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);  // FileRenameInfoEx
    const DWORD flags = ReplaceIfExists | PosixSemantics;
    std::memcpy(buffer.data(), &flags, sizeof flags);  // Flags, where FileRenameInfo has ReplaceIfExists
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(to.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, to.data(), to.size() * sizeof(wchar_t));
    if (::SetFileInformationByHandle(handle, RenameInfoEx, rename, static_cast<DWORD>(buffer.size()))) return;
    // Else the classic rename, written through to the disk; it is refused
    // while any program holds the target open.
    if (::MoveFileExW(WidePath(name).c_str(), WidePath(target).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
        throw std::system_error(EBUSY, std::generic_category(), path);
    ThrowLastError(path);
}

}  // namespace

TempFile::TempFile(const std::string& target, const std::string& path)
    : target_(target),
      path_(path),
      fd_(CreateBeside(target, path, name_, unnamed_))
{}

TempFile::~TempFile()
{
    if (committed_ || name_.empty() || unnamed_) return;  // a marked file goes with its handle
    RemoveFile(name_);
}

void TempFile::Commit(const std::function<void()>& lastCheck)
{
    Sync(fd_.get(), path_);
    if (lastCheck) lastCheck();
    if (!CallAllowed(FileCall::Rename)) ThrowErrno(path_);
    const HANDLE handle = HandleOf(fd_.get());
    if (unnamed_) {
        if (!MarkForDeletion(handle, false)) ThrowLastError(path_);
        unnamed_ = false;
    }
    PutInPlace(handle, name_, target_, path_);
    committed_ = true;
    try {
        SyncFolderOf(target_);
    } catch (const std::system_error& e) {
        throw NotDurable(e.code(), path_);
    }
}

}  // namespace rtl
