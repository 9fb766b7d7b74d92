// 保存: the list's lines added at the end of a text file, all or nothing,
// one saver at a time.
#include "core/TextFileAppend.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "core/ImportScanner.h"
#include "rtl/File.h"
#include "rtl/TempFile.h"

namespace {

// Where the new text goes: at the end, or over the first Ctrl+Z among the
// last 128 bytes, which is cut off with all after it.
struct TextEnd {
    std::uint64_t Keep = 0;  // bytes of the file that stay
    std::string CutTail;     // what is cut off
    bool EndsLine = true;    // the kept bytes are empty or end with a line end
};

TextEnd FindTextEnd(int fd, std::uint64_t size, const std::string& path)
{
    // One byte more than the 128 searched: the one before a Ctrl+Z at their start.
    std::string tail(static_cast<std::size_t>(std::min<std::uint64_t>(size, 129)), '\0');
    rtl::ReadAll(fd, tail, static_cast<std::int64_t>(size - tail.size()), path);
    const std::size_t searchFrom = tail.size() > 128 ? 1 : 0;
    const auto z = tail.find(CtrlZ, searchFrom);
    TextEnd end;
    end.Keep = z == std::string::npos ? size : size - (tail.size() - z);
    if (z != std::string::npos) end.CutTail = tail.substr(z);
    const std::size_t kept = z == std::string::npos ? tail.size() : z;
    end.EndsLine = kept == 0 || tail[kept - 1] == '\n';
    return end;
}

// The mark an in-place save leaves on the file while it writes: the size
// the file had and the size it will have. A save killed meanwhile leaves it
// behind, and the next save takes the torn lines away.
constexpr const char* SavingMark = "user.mabrin.saving";

void RemoveTornSave(int fd, const std::string& path)
{
    const std::string mark = rtl::Attribute(fd, SavingMark);
    if (mark.empty()) return;
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    if (std::sscanf(mark.c_str(), "%" SCNu64 " %" SCNu64, &before, &after) == 2) {
        const std::uint64_t size = rtl::Facts(fd, path).Size;
        if (size > before && size < after) {
            rtl::Truncate(fd, before, path);
            rtl::Sync(fd, path);
        }
    }
    rtl::SetAttribute(fd, SavingMark, {});
}

// Errors of a replacement that a save in place may not meet: no right to
// replace the file (append-only, or another's in a shared folder with the
// sticky bit), no room for a whole copy, a file mounted on its own.
bool InPlaceMayWork(const std::error_code& code)
{
#ifdef EDQUOT  // a quota of its own error number: not on Windows
    if (code.value() == EDQUOT) return true;
#endif
    return code == std::errc::operation_not_permitted || code == std::errc::no_space_on_device ||
           code == std::errc::device_or_resource_busy || code == std::errc::cross_device_link;
}

enum class Replacement { Done, NotPossible, FileChanged };

// Writes the kept bytes and the text into a new file beside the old one and
// puts it in the old one's place: a crash at any moment leaves either the
// old file or the whole new one. NotPossible, with nothing changed, where
// that cannot be done while keeping the file as it is known (its owner,
// permissions, ACLs and attributes, its other names). FileChanged when
// another program wrote to the file since facts were taken.
Replacement ReplaceWithNewFile(int fd, const rtl::FileFacts& facts, const TextEnd& end, std::string_view text,
                               const std::string& target, const std::string& path)
{
    if (facts.Links > 1) return Replacement::NotPossible;
    std::optional<rtl::TempFile> temp;
    try {
        temp.emplace(target, path);
    } catch (const std::system_error&) {
        return Replacement::NotPossible;
    }
    if (!rtl::CarryOwnerModeAndAttributes(target, facts, temp->get(), SavingMark)) return Replacement::NotPossible;
    const std::error_code changed = rtl::FileError::ChangedMeanwhile;
    try {
        if (rtl::CopyStart(fd, temp->get(), end.Keep, path) != end.Keep) return Replacement::FileChanged;
        rtl::WriteAll(temp->get(), text, path);
        temp->Commit([&] {
            if (!rtl::Facts(fd, path).SameState(facts) || !rtl::PathNamesFile(target, fd))
                throw std::system_error(changed, path);
        });
    } catch (const rtl::NotDurable& e) {
        throw SaveNotUndone(e.code(), path);
    } catch (const std::system_error& e) {
        if (e.code() == changed) return Replacement::FileChanged;
        if (InPlaceMayWork(e.code())) return Replacement::NotPossible;
        throw;
    }
    return Replacement::Done;
}

// Adds the text to the file itself, for when it cannot be replaced: on a
// line of its own, so that it never continues a line cut short. Undoes what
// it did on a failure (a file it created goes as a whole); where even that
// fails, throws SaveNotUndone.
void AppendInPlace(int fd, bool created, const TextEnd& end, std::string_view text, const std::string& path)
{
    std::string added = end.EndsLine ? "" : "\r\n";
    added += text;
    const std::string mark = std::to_string(end.Keep) + " " + std::to_string(end.Keep + added.size());
    const bool marked = rtl::SetAttribute(fd, SavingMark, mark);
    if (!end.CutTail.empty()) rtl::Truncate(fd, end.Keep, path);
    try {
        rtl::WriteAll(fd, added, path);  // opened for appending: at the end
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
        if (marked) rtl::SetAttribute(fd, SavingMark, {});
        throw;
    }
    if (marked) rtl::SetAttribute(fd, SavingMark, {});
}

// How often a save starts again on a file that another program keeps
// writing to before it gives up.
constexpr int SaveTries = 4;

// The save of Text into the file of fd, which the caller has locked. False
// when the path names another file now: the save starts again from there.
bool SaveIntoLockedFile(int fd, bool created, const std::string& target, const std::string& path, std::string_view text,
                        int& tries)
{
    RemoveTornSave(fd, path);
    for (;;) {
        const rtl::FileFacts facts = rtl::Facts(fd, path);
        const TextEnd end = FindTextEnd(fd, facts.Size, path);
        switch (ReplaceWithNewFile(fd, facts, end, text, target, path)) {
        case Replacement::Done: return true;
        case Replacement::NotPossible: AppendInPlace(fd, created, end, text, path); return true;
        case Replacement::FileChanged: break;
        }
        if (++tries == SaveTries) throw std::system_error(rtl::FileError::ChangedMeanwhile, path);
        if (!rtl::PathNamesFile(target, fd)) return false;
    }
}

}  // namespace

void AppendToTextFile(const std::string& path, std::string_view Text) { AppendToTextFile(path, Text, SaveLockWait); }

void AppendToTextFile(const std::string& path, std::string_view Text, std::chrono::milliseconds lockWait)
{
    int tries = 0;
    for (;;) {
        const std::string target = rtl::ResolveSymlinks(path);
        bool created = false;
        const rtl::FileDescriptor fd = rtl::OpenForAppending(target, created);
        const rtl::FileFacts facts = rtl::Facts(fd.get(), path);
        if (!facts.Regular) {
            // A device such as /dev/null takes the text: nothing to keep or
            // cut. A FIFO would be read by no one (this program holds its
            // other end), a block device overwritten.
            if (!facts.CharacterDevice) throw std::system_error(rtl::FileError::NotRegularFile, path);
            rtl::WriteAll(fd.get(), Text, path);
            return;
        }
        // A saver that waited for the lock may find the file replaced by the
        // saver before it (or removed): it starts again on what the name
        // names now.
        const rtl::LockTaken lock = rtl::LockWholeFile(fd.get(), lockWait, path);
        if (lock == rtl::LockTaken::Locked && !rtl::PathNamesFile(target, fd.get())) continue;
        // Only the holder of the lock takes away a file it created: another
        // saver may be at work in it otherwise.
        try {
            if (SaveIntoLockedFile(fd.get(), created, target, path, Text, tries)) return;
        } catch (const SaveNotUndone&) {
            throw;
        } catch (const std::system_error&) {
            if (created) rtl::RemoveFile(target);
            throw;
        }
    }
}
