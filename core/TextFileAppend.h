#pragma once
// 保存: text added at the end of a file, all or nothing.
#include <chrono>
#include <string>
#include <string_view>
#include <system_error>

// Adds Text at the end of the file at Path, creating it when it does not
// exist. A Ctrl+Z among the file's last 128 bytes first cuts the file just
// before the first such byte. The bytes are on the disk when it returns.
//
// One save at a time: it holds an exclusive lock on the file that every
// saver of this program takes (where the file system refuses locks it saves
// without), and waits up to LockWait for a lock held elsewhere, then throws
// a std::system_error of EWOULDBLOCK, having written nothing. The file is
// changed in one step, by a new file put in its place with its owner and
// permissions, so that after a crash or a kill at any moment it holds either
// its old bytes or its old bytes and the whole text; where it cannot be
// replaced (the folder cannot be written, or the file is linked elsewhere,
// may only be appended to, or is no regular file) the text is added to it in
// place. A save through a symbolic link changes the file it points to.
//
// On any failure the file is left holding exactly what it held before (a
// file created here is removed) and std::system_error is thrown; where that
// could not be made so, SaveNotUndone.
constexpr std::chrono::milliseconds SaveLockWait{3000};
void AppendToTextFile(const std::string& path, std::string_view Text);
void AppendToTextFile(const std::string& path, std::string_view Text, std::chrono::milliseconds lockWait);

// A failed save whose text may nevertheless be in the file.
class SaveNotUndone : public std::system_error {
public:
    using std::system_error::system_error;
};
