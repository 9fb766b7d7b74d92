// 保存: the list's lines added at the end of a text file, all or nothing,
// one saver at a time.
#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "mainwindow/MabrinLogic.h"
#include "rtl/File.h"

namespace {

// Where the new text goes: at the end, or over the first Ctrl+Z among the
// last 128 bytes, which is cut off with all after it.
struct TextEnd {
    std::uint64_t Keep = 0;  // bytes of the file that stay
    std::string CutTail;     // what is cut off
};

TextEnd FindTextEnd(int fd, std::uint64_t size, const std::string& path)
{
    std::string tail(static_cast<std::size_t>(std::min<std::uint64_t>(size, 128)), '\0');
    rtl::ReadAll(fd, tail, static_cast<off_t>(size - tail.size()), path);
    const auto z = tail.find(CtrlZ);
    if (z == std::string::npos) return {size, {}};
    return {size - (tail.size() - z), tail.substr(z)};
}

// Writes the kept bytes and the text into a new file beside the old one and
// puts it in the old one's place: a crash at any moment leaves either the
// old file or the whole new one. False, with nothing changed, where that
// cannot be done while keeping the file as it is known (its owner and
// permissions, its other names): the folder cannot be written, the file is
// linked elsewhere or may only be appended to.
bool ReplaceWithNewFile(int fd, const rtl::FileFacts& facts, const TextEnd& end, std::string_view text,
                        const std::string& target, const std::string& path)
{
    if (facts.Links > 1) return false;
    std::string tempPath;
    std::optional<rtl::FileDescriptor> temp;
    try {
        temp.emplace(rtl::CreateFileBeside(target, tempPath));
    } catch (const std::system_error&) {
        return false;
    }
    try {
        if (!rtl::KeepOwnerAndMode(temp->get(), facts)) {
            rtl::RemoveFile(tempPath);
            return false;
        }
        rtl::CopyStart(fd, temp->get(), end.Keep, path);
        rtl::WriteAll(temp->get(), text, path);
        rtl::Sync(temp->get(), path);
        if (temp->Close() != 0) rtl::ThrowErrno(path);
        rtl::ReplaceFile(tempPath, target, path);
    } catch (const std::system_error& e) {
        rtl::RemoveFile(tempPath);
        // A file that may not be replaced (append-only, or another's in a
        // shared folder with the sticky bit) is still written in place.
        if (e.code() == std::errc::operation_not_permitted) return false;
        throw;
    }
    try {
        rtl::SyncFolderOf(target);
    } catch (const std::system_error& e) {
        throw SaveNotUndone(e.code(), path);
    }
    return true;
}

// Adds the text to the file itself, for when it cannot be replaced. Undoes
// what it did on a failure (a file it created goes as a whole); where even
// that fails, throws SaveNotUndone.
void AppendInPlace(int fd, bool created, const TextEnd& end, std::string_view text, const std::string& path)
{
    if (!end.CutTail.empty()) rtl::Truncate(fd, end.Keep, path);
    try {
        rtl::WriteAll(fd, text, path);  // opened for appending: at the end
        rtl::Sync(fd, path);
    } catch (const std::system_error& e) {
        if (created) throw;
        try {
            rtl::Truncate(fd, end.Keep, path);
            rtl::WriteAll(fd, end.CutTail, path);
            rtl::Sync(fd, path);
        } catch (const std::system_error&) {
            throw SaveNotUndone(e.code(), path);
        }
        throw;
    }
}

}  // namespace

void AppendToTextFile(const std::string& Path, std::string_view Text) { AppendToTextFile(Path, Text, SaveLockWait); }

void AppendToTextFile(const std::string& Path, std::string_view Text, std::chrono::milliseconds LockWait)
{
    for (;;) {
        const std::string target = rtl::ResolveSymlinks(Path);
        bool created = false;
        const rtl::FileDescriptor fd = rtl::OpenForAppending(target, created);
        if (!rtl::Facts(fd.get(), Path).Regular) {  // a device such as /dev/null: nothing to keep or cut
            rtl::WriteAll(fd.get(), Text, Path);
            return;
        }
        // A saver that waited for the lock may find the file replaced by the
        // saver before it (or removed): it starts again on what the name
        // names now.
        const rtl::LockTaken lock = rtl::LockWholeFile(fd.get(), LockWait, Path);
        if (lock == rtl::LockTaken::Locked && !rtl::PathNamesFile(target, fd.get())) continue;
        // Only the holder of the lock takes away a file it created: another
        // saver may be at work in it otherwise.
        try {
            const rtl::FileFacts facts = rtl::Facts(fd.get(), Path);
            const TextEnd end = FindTextEnd(fd.get(), facts.Size, Path);
            if (!ReplaceWithNewFile(fd.get(), facts, end, Text, target, Path))
                AppendInPlace(fd.get(), created, end, Text, Path);
        } catch (const SaveNotUndone&) {
            throw;
        } catch (const std::system_error&) {
            if (created) rtl::RemoveFile(target);
            throw;
        }
        return;
    }
}
