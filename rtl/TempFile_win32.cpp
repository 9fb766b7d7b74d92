// Temporary files on Windows. The file is marked for deletion from the
// moment it is made until just before it takes the target's place, so that
// the system takes it away when the program ends in any way meanwhile.
#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>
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

// What a rename that cannot replace a file held open adds to a temporary
// file's name for the old file it moves aside.
constexpr std::string_view AsideEnding = ".old";

// Calls found with the name of each file in target's folder whose name
// matches pattern (after the folder) and the full path of each.
template <class Found>
void EachFile(const std::string& target, const std::string& pattern, Found found)
{
    const std::string start = TempNameStart(target), prefix = TempNamePrefix(target);
    const std::string folder = start.substr(0, start.size() - prefix.size());
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileW(WidePath(start + pattern).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string name;
        for (const wchar_t* c = entry.cFileName; *c != 0; ++c)
            name += *c < 0x80 ? static_cast<char>(*c) : '?';  // the parts that matter are ASCII
        found(name, WidePath(folder) + entry.cFileName);
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

// Removes ".NAME.PID.NUMBER.tmp" files of target whose process is gone: what
// a save ended between its last two steps left behind. An old file moved
// aside by such a save comes back where the new one did not take its place.
void RemoveStaleTempFiles(const std::string& target)
{
    const std::string prefix = TempNamePrefix(target);
    EachFile(target, "*.tmp", [&](const std::string& name, const std::wstring& path) {
        const unsigned long process = TempNameProcess(name, prefix);
        if (process != 0 && !ProcessRuns(process)) ::DeleteFileW(path.c_str());
    });
    EachFile(target, "*.tmp" + std::string(AsideEnding), [&](const std::string& name, const std::wstring& path) {
        const unsigned long process = TempNameProcess(name.substr(0, name.size() - AsideEnding.size()), prefix);
        if (process == 0 || ProcessRuns(process)) return;
        if (!::MoveFileExW(path.c_str(), WidePath(target).c_str(), MOVEFILE_WRITE_THROUGH)) ::DeleteFileW(path.c_str());
    });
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
    // Else the classic rename, written through to the disk.
    const std::wstring from = WidePath(name), wideTarget = WidePath(target);
    if (::MoveFileExW(from.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return;
    // It is refused while any program holds the target open (the save
    // does, under its lock). Where all who hold it share its deletion, the
    // old file moves aside, the new one takes its place, and the old one
    // goes once the last of them closes it. A save ended between the two
    // moves leaves the old file aside, and the next one puts it back.
    if (::GetLastError() != ERROR_ACCESS_DENIED) ThrowLastError(path);
    const std::wstring aside = from + std::wstring(AsideEnding.begin(), AsideEnding.end());
    if (!::MoveFileExW(wideTarget.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
            throw std::system_error(EBUSY, std::generic_category(), path);  // held by a program that shares less
        ThrowLastError(path);
    }
    if (!::MoveFileExW(from.c_str(), wideTarget.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        ::MoveFileExW(aside.c_str(), wideTarget.c_str(), MOVEFILE_WRITE_THROUGH);
        ::SetLastError(error);
        ThrowLastError(path);
    }
    ::DeleteFileW(aside.c_str());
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
