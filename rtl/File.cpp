// What every system's file calls share: the seam for failing calls in
// tests, the program's own errors, and the copy that a save makes.
#include <algorithm>
#include <atomic>
#include <cerrno>

#include "rtl/File.h"

namespace rtl {

namespace {

std::atomic<FileCallHook> callHook{nullptr};

}  // namespace

FileCallHook SetFileCallHook(FileCallHook hook) { return callHook.exchange(hook); }

// Leaves errno alone when the call may go ahead. A refusal stores the hook's number there, so
// callers can treat it like a failed system call and pass it on through ThrowErrno.
bool CallAllowed(FileCall call)
{
    const FileCallHook hook = callHook.load();
    const int error = hook != nullptr ? hook(call) : 0;
    if (error != 0) errno = error;
    return error == 0;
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
        case FileError::UnsafeSymlink: return "another user's symbolic link in a shared folder";
        case FileError::ChangedMeanwhile: return "changed by another program meanwhile";
        }
        return "unknown file error";
    }
};

}  // namespace

// Error categories compare by address, so every code must refer to this one object for a
// comparison with a FileError to hold.
const std::error_category& FileErrorCategory()
{
    static const OwnFileErrors Category;
    return Category;
}

std::error_code make_error_code(FileError error) { return {static_cast<int>(error), FileErrorCategory()}; }

// A change of permissions or owner also moves the change time, so Mode and Owner are not compared
// themselves.
bool FileFacts::SameState(const FileFacts& other) const
{
    return Device == other.Device && Inode == other.Inode && Size == other.Size &&
           ChangeSeconds == other.ChangeSeconds && ChangeNanoseconds == other.ChangeNanoseconds;
}

// Reads by offset, while each write continues at the current position of to. A size of 2500000 is
// copied in pieces of 1048576, 1048576 and 402848 bytes.
std::uint64_t CopyStart(int from, int to, std::uint64_t size, const std::string& path)
{
    std::string buffer;
    std::uint64_t done = 0;
    while (done < size) {
        buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size - done, 1 << 20)));
        ReadAll(from, buffer, static_cast<std::int64_t>(done), path);
        if (buffer.empty()) break;  // the file shrank under us: copy what is there
        WriteAll(to, buffer, path);
        // ReadAll may have shortened the buffer, so this counts what was really copied.
        done += buffer.size();
    }
    return done;
}

}  // namespace rtl
