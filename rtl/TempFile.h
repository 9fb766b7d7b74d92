#pragma once
// The one way this program writes a file that takes another's place: a new
// file in the same folder, filled, made durable and then put in place in one
// step, so that a crash or a kill at any moment leaves the old file or the
// whole new one, and nothing beside them.
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "rtl/File.h"

namespace rtl {

class TempFile {
public:
    // An empty file in the folder of target, readable and writable by the
    // owner alone: unnamed where the system offers that, else hidden under a
    // name of its own that carries the process id (".NAME.PID.NUMBER.tmp").
    // Such files of the same target left by processes that are gone are
    // removed first. Failures name path.
    TempFile(const std::string& target, const std::string& path);
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    // Removes the file unless it was committed.
    ~TempFile();

    int get() const { return fd_.get(); }

    // Makes the bytes durable, calls lastCheck (which may throw to give up),
    // puts the file in target's place and makes that durable. A failure
    // before the file is in place leaves target as it was; a failure after
    // it throws NotDurable.
    void Commit(const std::function<void()>& lastCheck = {});

private:
    std::string target_, path_;
    // Set while fd_ is made, so declared before it.
    std::string name_;      // the file's name while it has one
    bool unnamed_ = false;  // nameless (POSIX) or marked for deletion (Windows): gone if the program ends
    FileDescriptor fd_;
    bool committed_ = false;
};

// The new file is in place, but the folder could not be made durable: a
// crash soon after may still bring the old file back.
class NotDurable : public std::system_error {
public:
    using std::system_error::system_error;
};

// Writes bytes as the whole file at path: a new file in its place (with the
// owner, permissions, ACLs and extended attributes the old one had), or,
// where these cannot be carried over or the file has other names, the old
// file itself rewritten. Only regular files are written: anything else
// throws NotRegularFile (a folder EISDIR). Failures throw std::system_error
// naming path, and leave a replaced file as it was.
void WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace rtl
