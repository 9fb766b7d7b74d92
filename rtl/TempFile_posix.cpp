// Temporary files on POSIX systems.
#include "rtl/TempFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include "rtl/TempFileNames.h"

namespace rtl {

namespace {

// ---- Names removed when the program is told to end ------------------------

// The names of temporary files that exist now, for the signal handler: a
// fixed table, filled and read without locks or allocation.
struct PendingName {
    std::atomic<int> State{0};  // 0 free, 1 being filled, 2 a name to remove
    char Path[PATH_MAX] = {};
};
std::array<PendingName, 16> pendingNames;

constexpr std::array<int, 3> EndingSignals = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, EndingSignals.size()> previousActions;

void RemovePendingAndEnd(int signal)
{
    for (PendingName& pending : pendingNames)
        if (pending.State.load() == 2) ::unlink(pending.Path);
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        if (EndingSignals[i] != signal) continue;
        const struct sigaction& previous = previousActions[i];
        if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && !(previous.sa_flags & SA_SIGINFO)) {
            previous.sa_handler(signal);  // a handler of the program's own goes on as before
            return;
        }
        ::sigaction(signal, &previous, nullptr);
        ::raise(signal);
    }
}

// Catches the signals that end the program, once; ignored ones stay so.
void CatchEndingSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
            ::sigaction(EndingSignals[i], nullptr, &previousActions[i]);
            if (previousActions[i].sa_handler == SIG_IGN || (previousActions[i].sa_flags & SA_SIGINFO)) continue;
            struct sigaction action {};
            action.sa_handler = RemovePendingAndEnd;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            ::sigaction(EndingSignals[i], &action, nullptr);
        }
    });
}

// Enters path in the table; gives its slot, or -1 when none is free.
int RememberName(const std::string& path)
{
    if (path.size() >= PATH_MAX) return -1;
    CatchEndingSignals();
    for (std::size_t i = 0; i < pendingNames.size(); ++i) {
        int free = 0;
        if (!pendingNames[i].State.compare_exchange_strong(free, 1)) continue;
        std::memcpy(pendingNames[i].Path, path.c_str(), path.size() + 1);
        pendingNames[i].State.store(2);
        return static_cast<int>(i);
    }
    return -1;
}

void ForgetName(const std::string& path)
{
    for (PendingName& pending : pendingNames)
        if (pending.State.load() == 2 && path == pending.Path) pending.State.store(0);
}

// ---- Names of temporary files ---------------------------------------------

// Removes ".NAME.PID.NUMBER.tmp" files of target whose process is gone: what
// a killed save left behind.
void RemoveStaleTempFiles(const std::string& target)
{
    const std::string folder = FolderOf(target);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    const std::string prefix = TempNamePrefix(target);
    while (const dirent* entry = ::readdir(listing)) {
        const unsigned long pid = TempNameProcess(entry->d_name, prefix);
        if (pid == 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still at work
        ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

// Makes a name for the file of fd beside target: links the unnamed file in,
// or creates a new file there (fd < 0). Gives the descriptor of a created
// file.
int NameBeside(const std::string& target, int fd, std::string& name, const std::string& path)
{
    std::random_device seed;
    std::minstd_rand random(seed());
    const std::string procName = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0;; ++attempt) {
        name = TempName(target, static_cast<unsigned long>(::getpid()), static_cast<unsigned>(random() % 1000000));
        int made = -1;
        if (fd >= 0) {
            made = CallAllowed(FileCall::Link) &&
                           ::linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                       ? fd
                       : -1;
        } else {
            made = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        }
        if (made >= 0) return made;
        if (errno != EEXIST || attempt == 100) {
            name.clear();
            ThrowErrno(path);
        }
    }
}

// Creates the file: unnamed where the system offers that, so that a kill
// leaves nothing behind (it is linked in through /proc/self/fd, which needs
// no privilege), else under a name.
FileDescriptor CreateBeside(const std::string& target, const std::string& path, std::string& name, bool& unnamed)
{
    RemoveStaleTempFiles(target);
    if (!CallAllowed(FileCall::Create)) ThrowErrno(path);
    if (::access("/proc/self/fd", X_OK) == 0) {
        FileDescriptor fd(::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (fd.get() >= 0) {
            unnamed = true;
            return fd;
        }
        // Folders that cannot be written fail here as they would below.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ThrowErrno(path);
    }
    FileDescriptor fd(NameBeside(target, -1, name, path));
    RememberName(name);
    return fd;
}

}  // namespace

TempFile::TempFile(const std::string& target, const std::string& path)
    : target_(target),
      path_(path),
      fd_(CreateBeside(target, path, name_, unnamed_))
{}

TempFile::~TempFile()
{
    if (committed_ || name_.empty()) return;
    RemoveFile(name_);
    ForgetName(name_);
}

void TempFile::Commit(const std::function<void()>& lastCheck)
{
    Sync(fd_.get(), path_);
    if (unnamed_) {
        NameBeside(target_, fd_.get(), name_, path_);
        RememberName(name_);
    }
    if (lastCheck) lastCheck();
    if (!CallAllowed(FileCall::Rename) || ::rename(name_.c_str(), target_.c_str()) != 0) ThrowErrno(path_);
    committed_ = true;
    ForgetName(name_);
    try {
        SyncFolderOf(target_);
    } catch (const std::system_error& e) {
        throw NotDurable(e.code(), path_);
    }
}

}  // namespace rtl
