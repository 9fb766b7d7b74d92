// Saves under attack: files that are not plain, links planted by others,
// other writers, kills, full disks, attributes, and every rollback branch
// through the system-call seam of rtl/File.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "core/TextFileAppend.h"
#include "rtl/File.h"
#include "rtl/TempFile.h"
#include "tests/error_of.h"
#include "tests/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// ---- The seam: a script of failures ----------------------------------------

// One step of a script: the count-th call of this kind fails with error, or
// runs action (which may change the file behind the save's back) and goes on.
struct Failure {
    rtl::FileCall Call;
    int Count = 1;
    int Error = 0;
    void (*Action)() = nullptr;
};
std::vector<Failure> script;
std::map<rtl::FileCall, int> callsSeen;

int FollowScript(rtl::FileCall call)
{
    const int seen = ++callsSeen[call];
    for (const Failure& step : script) {
        if (step.Call != call || (step.Count != seen && step.Count != 0)) continue;
        if (step.Action != nullptr) step.Action();
        return step.Error;
    }
    return 0;
}

// Runs the script over work, then takes the hook away again.
template <class Work>
void WithScript(std::vector<Failure> steps, Work work)
{
    script = std::move(steps);
    callsSeen.clear();
    rtl::SetFileCallHook(FollowScript);
    try {
        work();
    } catch (...) {
        rtl::SetFileCallHook(nullptr);
        throw;
    }
    rtl::SetFileCallHook(nullptr);
}

#ifndef _WIN32
// The names in the folder other than those given.
std::set<std::string> Others(const fs::path& folder, const std::set<std::string>& known)
{
    std::set<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder))
        if (!known.count(entry.path().filename().string())) others.insert(entry.path().filename().string());
    return others;
}

#endif

class SaveSafetyTest : public ::testing::Test {
protected:
    fs::path File(const std::string& name, const std::string& bytes) const { return scratch_.File(name, bytes); }
    ScratchDir scratch_;
    const fs::path& dir_ = scratch_.Path();
};

#ifndef _WIN32
bool IsRoot() { return ::geteuid() == 0; }

std::string FileType(const fs::path& p)
{
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "missing";
    if (S_ISREG(st.st_mode)) return "file";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISCHR(st.st_mode)) return "chr";
    if (S_ISSOCK(st.st_mode)) return "socket";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISDIR(st.st_mode)) return "dir";
    return "other";
}

#endif
}  // namespace

// ---- Only plain files are replaced ---------------------------------------

TEST_F(SaveSafetyTest, WholeFilesAndSavesRefuseWhatIsNotAPlainFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs, sockets and device nodes are POSIX's";
#else
    const fs::path fifo = dir_ / "pipe.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = dir_ / "socket.pdf";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A null device of the test's own, never the system's.
    const fs::path device = dir_ / "null.pdf";
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    fs::create_symlink(haveDevice ? device : fifo, dir_ / "link.pdf");
    fs::create_directory(dir_ / "folder.pdf");

    const struct {
        fs::path Path;
        std::string Type;
        std::error_code Whole, Save;  // of WriteWholeFile, of 保存
    } cases[] = {
        {fifo, "fifo", rtl::FileError::NotRegularFile, rtl::FileError::NotRegularFile},
        {socketPath, "socket", rtl::FileError::NotRegularFile, rtl::FileError::NotRegularFile},
        {device, "chr", rtl::FileError::NotRegularFile, {}},  // 保存 to a device is written
        {dir_ / "link.pdf", "link", rtl::FileError::NotRegularFile,
         haveDevice ? std::error_code() : rtl::FileError::NotRegularFile},
        {dir_ / "folder.pdf", "dir", std::make_error_code(std::errc::is_a_directory),
         std::make_error_code(std::errc::is_a_directory)},
    };
    for (const auto& c : cases) {
        if (c.Type == "chr" && !haveDevice) continue;
        EXPECT_EQ(ErrorOf([&] { rtl::WriteWholeFile(c.Path.string(), "%PDF-1.4"); }), c.Whole) << c.Path;
        EXPECT_EQ(FileType(c.Path), c.Type) << c.Path;
        EXPECT_EQ(ErrorOf([&] { AppendToTextFile(c.Path.string(), "1\r\n"); }), c.Save) << c.Path;
        EXPECT_EQ(FileType(c.Path), c.Type) << c.Path;
    }
    ::close(sock);
    // The FIFO kept nothing that no one read; nothing was left beside.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    EXPECT_EQ(Others(dir_, {"pipe.pdf", "socket.pdf", "null.pdf", "link.pdf", "folder.pdf"}), std::set<std::string>{});
#endif
}

// ---- Links planted by others in shared folders --------------------------------

TEST_F(SaveSafetyTest, LinksInASharedStickyFolderAreFollowedOnlyWhereTheKernelRuleAllows)
{
#ifdef _WIN32
    GTEST_SKIP() << "sticky folders and other users' symbolic links are POSIX's";
#else
    if (!IsRoot()) GTEST_SKIP() << "needs links of other owners";
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path victim = File("profile", "victim\n");
    const auto plant = [&](const char* name, const fs::path& to, uid_t owner) {
        const fs::path link = shared / name;
        fs::create_symlink(to, link);
        EXPECT_EQ(::lchown(link.c_str(), owner, owner), 0);
        return link.string();
    };
    constexpr uid_t Nobody = 65534;
    const std::error_code unsafe = rtl::FileError::UnsafeSymlink;
    const std::string planted = plant("MAB.txt", victim, Nobody);
    const std::string dangling = plant("dangling.txt", dir_ / "created_there.txt", Nobody);
    EXPECT_EQ(ErrorOf([&] { AppendToTextFile(planted, "1\r\n"); }), unsafe);
    EXPECT_EQ(ErrorOf([&] { rtl::WriteWholeFile(planted, "pdf"); }), unsafe);
    EXPECT_EQ(ErrorOf([&] { AppendToTextFile(dangling, "1\r\n"); }), unsafe);
    EXPECT_EQ(ReadFileBytes(victim), "victim\n");
    EXPECT_FALSE(fs::exists(dir_ / "created_there.txt"));

    // The follower's own link, and the folder owner's, are followed.
    const std::string own = plant("own.txt", victim, ::geteuid());
    AppendToTextFile(own, "1\r\n");
    EXPECT_EQ(ReadFileBytes(victim), "victim\n1\r\n");
    ASSERT_EQ(::chown(shared.c_str(), Nobody, Nobody), 0);
    AppendToTextFile(planted, "2\r\n");
    EXPECT_EQ(ReadFileBytes(victim), "victim\n1\r\n2\r\n");

    // Without the sticky bit the folder is no shared one.
    ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    AppendToTextFile(planted, "3\r\n");
    EXPECT_EQ(ReadFileBytes(victim), "victim\n1\r\n2\r\n3\r\n");
#endif
}

// ---- Temporary files ---------------------------------------------------------

#ifndef _WIN32
namespace {

pid_t GonePid()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace
#endif

TEST_F(SaveSafetyTest, TemporaryFilesOfGoneProcessesGoAndNoneIsLeftBehind)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs fork for a process that is gone";
#else
    const fs::path list = File("list.txt", "1\r\n");
    const std::string gone = ".list.txt." + std::to_string(GonePid()) + ".123456.tmp";
    const std::string alive = ".list.txt." + std::to_string(::getpid()) + ".7.tmp";
    const std::string oldStyle = ".list.txt.123456.tmp",
                      otherFile = ".other.txt." + std::to_string(GonePid()) + ".1.tmp";
    for (const std::string& name : {gone, alive, oldStyle, otherFile}) File(name, "x");
    AppendToTextFile(list.string(), "2\r\n");
    EXPECT_EQ(ReadFileBytes(list), "1\r\n2\r\n");
    EXPECT_EQ(Others(dir_, {"list.txt"}), (std::set<std::string>{alive, oldStyle, otherFile}));

    // Failures at every step of a replacement leave no file beside.
    for (const fs::path& p : {dir_ / alive, dir_ / oldStyle, dir_ / otherFile}) fs::remove(p);
    for (const rtl::FileCall call :
         {rtl::FileCall::Write, rtl::FileCall::Sync, rtl::FileCall::Link, rtl::FileCall::Rename}) {
        WithScript({{call, 1, EIO}}, [&] {
            EXPECT_EQ(ErrorOf([&] { rtl::WriteWholeFile((dir_ / "sheet.pdf").string(), "pdf"); }),
                      std::make_error_code(std::errc::io_error));
        });
        EXPECT_EQ(Others(dir_, {"list.txt"}), std::set<std::string>{}) << static_cast<int>(call);
    }
#endif
}

TEST_F(SaveSafetyTest, EndingSignalsTakeTheTemporaryFileAway)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs fork and POSIX signals";
#else
    const fs::path list = File("list.txt", "1\r\n");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Told to end just before the new file takes the old one's
            // place: the moment it has a name.
            static int ending = 0;
            ending = signal;
            rtl::SetFileCallHook([](rtl::FileCall call) {
                if (call == rtl::FileCall::Rename) ::raise(ending);
                return 0;
            });
            AppendToTextFile(list.string(), "2\r\n");
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(ReadFileBytes(list), "1\r\n") << signal;
        EXPECT_EQ(Others(dir_, {"list.txt"}), std::set<std::string>{}) << signal;
    }
#endif
}

// ---- Other writers ------------------------------------------------------------

#ifndef _WIN32
namespace {

fs::path sharedFile;
int othersWrites = 0;

void AnotherProgramAppends()
{
    const int fd = ::open(sharedFile.c_str(), O_WRONLY | O_APPEND);
    const std::string line = "9" + std::to_string(othersWrites++) + "\r\n";
    EXPECT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(fd);
}

void AnotherProgramEmptiesTheFile() { ::truncate(sharedFile.c_str(), 0); }

}  // namespace
#endif

TEST_F(SaveSafetyTest, AFileChangedByAnotherProgramDuringTheSaveIsReadAgain)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows's locks keep the writes of other programs out of a save";
#else
    // Another program writes once while the new file is made durable: the
    // save starts again and keeps its line.
    sharedFile = File("list.txt", std::string(3 << 20, '1') + "\r\n");
    othersWrites = 0;
    WithScript({{rtl::FileCall::Sync, 1, 0, AnotherProgramAppends}},
               [&] { AppendToTextFile(sharedFile.string(), "2\r\n"); });
    EXPECT_EQ(ReadFileBytes(sharedFile), std::string(3 << 20, '1') + "\r\n90\r\n2\r\n");

    // Emptied meanwhile: no old bytes cut at a block with the new row glued on.
    sharedFile = File("emptied.txt", std::string(3 << 20, '1') + "\r\n");
    WithScript({{rtl::FileCall::Write, 1, 0, AnotherProgramEmptiesTheFile}},
               [&] { AppendToTextFile(sharedFile.string(), "2\r\n"); });
    EXPECT_EQ(ReadFileBytes(sharedFile), "2\r\n");

    // One that writes all the time: the save gives up and says why.
    sharedFile = File("busy.txt", "1\r\n");
    othersWrites = 0;
    WithScript({{rtl::FileCall::Sync, 0, 0, AnotherProgramAppends}}, [&] {
        EXPECT_EQ(ErrorOf([&] { AppendToTextFile(sharedFile.string(), "2\r\n"); }),
                  std::error_code(rtl::FileError::ChangedMeanwhile));
    });
    const std::string after = ReadFileBytes(sharedFile);
    EXPECT_EQ(after.rfind("1\r\n", 0), 0u) << after;
    EXPECT_EQ(after.find("\n2\r\n"), std::string::npos) << after;
    EXPECT_EQ(Others(dir_, {"list.txt", "emptied.txt", "busy.txt"}), std::set<std::string>{});
#endif
}

// ---- Saving in place ------------------------------------------------------

TEST_F(SaveSafetyTest, ReplacementsThatCannotBeMadeFallBackToAppendingInPlace)
{
#ifdef _WIN32
    GTEST_SKIP() << "tells the file by its inode number";
#else
    // The replacement fails at its rename or for want of room; the text is
    // added to the file itself, which keeps its inode.
    for (const int error : {EPERM, ENOSPC, EBUSY, EXDEV}) {
        const fs::path p = File("list.txt", "1\r\n");
        struct stat before {};
        ::stat(p.c_str(), &before);
        WithScript({{rtl::FileCall::Rename, 1, error}}, [&] { AppendToTextFile(p.string(), "2\r\n"); });
        struct stat after {};
        ::stat(p.c_str(), &after);
        EXPECT_EQ(ReadFileBytes(p), "1\r\n2\r\n") << error;
        EXPECT_EQ(before.st_ino, after.st_ino) << error;
        EXPECT_EQ(Others(dir_, {"list.txt"}), std::set<std::string>{}) << error;
    }
    const fs::path p = File("list.txt", "1\r\n");
    WithScript({{rtl::FileCall::Write, 1, ENOSPC}}, [&] { AppendToTextFile(p.string(), "2\r\n"); });
    EXPECT_EQ(ReadFileBytes(p), "1\r\n2\r\n");
    // Other errors are reported, the file as it was.
    WithScript({{rtl::FileCall::Rename, 1, EIO}}, [&] {
        EXPECT_EQ(ErrorOf([&] { AppendToTextFile(p.string(), "3\r\n"); }), std::make_error_code(std::errc::io_error));
    });
    EXPECT_EQ(ReadFileBytes(p), "1\r\n2\r\n");
#endif
}

TEST_F(SaveSafetyTest, EveryRollbackOfASaveInPlaceIsTaken)
{
    // A second name makes the save go in place.
    const std::string z = "\x1a";
    const struct {
        const char* Label;
        std::string Before;
        std::vector<Failure> Steps;
        bool Undone;  // false: SaveNotUndone
        std::string After;
    } cases[] = {
        {"the write fails", "1\r\n", {{rtl::FileCall::Write, 1, EIO}}, true, "1\r\n"},
        {"the sync fails", "1\r\n", {{rtl::FileCall::Sync, 1, EIO}}, true, "1\r\n"},
        {"the cut tail comes back", "1\r\n" + z + "tail", {{rtl::FileCall::Write, 1, EIO}}, true, "1\r\n" + z + "tail"},
        {"undoing fails too",
         "1\r\n",
         {{rtl::FileCall::Write, 1, EIO}, {rtl::FileCall::Truncate, 1, EIO}},
         false,
         "1\r\n"},
    };
    for (const auto& c : cases) {
        const fs::path p = File("list.txt", c.Before);
        fs::remove(dir_ / "second_name.txt");
        fs::create_hard_link(p, dir_ / "second_name.txt");
        bool notUndone = false;
        std::error_code error;
        WithScript(c.Steps, [&] {
            try {
                AppendToTextFile(p.string(), "2\r\n");
            } catch (const SaveNotUndone& e) {
                notUndone = true;
                error = e.code();
            } catch (const std::system_error& e) {
                error = e.code();
            }
        });
        EXPECT_EQ(error, std::make_error_code(std::errc::io_error)) << c.Label;
        EXPECT_EQ(notUndone, !c.Undone) << c.Label;
        EXPECT_EQ(ReadFileBytes(p), c.After) << c.Label;
    }
    // After the new file is in place, a folder that cannot be made durable.
    const fs::path p = File("replaced.txt", "1\r\n");
    WithScript({{rtl::FileCall::Sync, 2, EIO}},
               [&] { EXPECT_THROW(AppendToTextFile(p.string(), "2\r\n"), SaveNotUndone); });
    EXPECT_EQ(ReadFileBytes(p), "1\r\n2\r\n");
}

TEST_F(SaveSafetyTest, ASaveInPlaceStartsOnANewLineAndTakesATornSaveAway)
{
#ifdef _WIN32
    GTEST_SKIP() << "the torn-save mark is an extended attribute";
#else
    const struct {
        const char* Label;
        std::string Before, After;
    } cases[] = {
        {"after a line end", "1\r\n", "1\r\n2\r\n"},
        {"a last line without its end", "500", "500\r\n2\r\n"},
        {"an LF alone ends a line", "1\n", "1\n2\r\n"},
        {"an empty file", "", "2\r\n"},
    };
    for (const auto& c : cases) {
        const fs::path p = File("list.txt", c.Before);
        fs::remove(dir_ / "second_name.txt");
        fs::create_hard_link(p, dir_ / "second_name.txt");
        AppendToTextFile(p.string(), "2\r\n");
        EXPECT_EQ(ReadFileBytes(p), c.After) << c.Label;
    }
    // A save killed in the middle of its write leaves its mark; the next
    // save takes its bytes away before it adds its own.
    const fs::path p = File("torn.txt", "1\r\n3250");
    fs::remove(dir_ / "second_name.txt");
    fs::create_hard_link(p, dir_ / "second_name.txt");
    const std::string mark = "3 14";
    if (::setxattr(p.c_str(), "user.mabrin.saving", mark.data(), mark.size(), 0) != 0)
        GTEST_SKIP() << "no extended attributes here";
    AppendToTextFile(p.string(), "2\r\n");
    EXPECT_EQ(ReadFileBytes(p), "1\r\n2\r\n");
    EXPECT_LT(::getxattr(p.c_str(), "user.mabrin.saving", nullptr, 0), 0);
#endif
}

// ---- Kills ------------------------------------------------------------------

#ifndef _WIN32
namespace {

// Checks a list of saves of lines "1NNNNNN": every line whole and in a save
// of its own; gives the number of saves, -1 for a torn or glued line.
int WholeSaves(const std::string& bytes, int lines)
{
    std::size_t at = 0;
    int saves = 0;
    while (at < bytes.size()) {
        for (int line = 0; line < lines; ++line) {
            const std::string expected = std::to_string(1000000 + line) + "\r\n";
            if (bytes.compare(at, expected.size(), expected) != 0) return -1;
            at += expected.size();
        }
        ++saves;
    }
    return saves;
}

}  // namespace
#endif

// Killed at random moments, replaced and in-place saves leave no torn line
// once the next save has run, no glued row and no temporary file. The
// rounds here are few to keep the suite fast; MABRIN_KILL_ROUNDS asks for
// more.
TEST_F(SaveSafetyTest, SavesKilledAtRandomLeaveNoTornLineNoGluedRowAndNoTemporaryFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs fork";
#else
    constexpr int Lines = 2000;
    std::string text;
    for (int line = 0; line < Lines; ++line) text += std::to_string(1000000 + line) + "\r\n";
    const char* asked = std::getenv("MABRIN_KILL_ROUNDS");
    const int rounds = asked != nullptr ? std::atoi(asked) : 20;
    std::minstd_rand random(4321);
    for (const bool inPlace : {false, true}) {
        const fs::path p = File("list.txt", "");
        fs::remove(dir_ / "second_name.txt");
        if (inPlace) fs::create_hard_link(p, dir_ / "second_name.txt");
        int saves = 0;
        int torn = 0;
        for (int round = 0; round < rounds; ++round) {
            const pid_t child = ::fork();
            if (child == 0) {
                for (;;) AppendToTextFile(p.string(), text);
            }
            ::usleep(static_cast<useconds_t>(random() % 10000));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            if (WholeSaves(ReadFileBytes(p), Lines) < 0) ++torn;
            AppendToTextFile(p.string(), text);  // the next save
            const int now = WholeSaves(ReadFileBytes(p), Lines);
            ASSERT_GE(now, saves + 1) << (inPlace ? "in place" : "replaced") << ", round " << round;
            saves = now;
        }
        EXPECT_EQ(Others(dir_, {"list.txt", "second_name.txt"}), std::set<std::string>{});
        // How many kills tore a save that the next one then took away.
        RecordProperty(inPlace ? "tornInPlace" : "tornReplaced", torn);
        EXPECT_TRUE(inPlace || torn == 0) << torn << " torn right after a kill of a replacing save";
    }
#endif
}

// ---- Attributes, owners and permissions ----------------------------------------

#ifndef _WIN32
namespace {

// An access control list as the system keeps it in system.posix_acl_access:
// the owner rw, user 65534 rw, the group r, mask rw, others nothing.
std::string AclWithNobody()
{
    struct Entry {
        std::uint16_t Tag, Perm;
        std::uint32_t Id;
    };
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 6, 65534}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}};
    std::string acl(4, '\0');
    acl[0] = 2;  // version
    for (const Entry& e : entries) acl.append(reinterpret_cast<const char*>(&e), sizeof e);
    return acl;
}

std::string AttributeOf(const fs::path& p, const char* name)
{
    std::string value(256, '\0');
    const ssize_t n = ::getxattr(p.c_str(), name, value.data(), value.size());
    return n < 0 ? "(none)" : value.substr(0, static_cast<std::size_t>(n));
}

}  // namespace
#endif

TEST_F(SaveSafetyTest, AclsAttributesOwnerAndPermissionsStayOrTheSaveGoesInPlace)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX owners, permissions, ACLs and extended attributes";
#else
    const std::string acl = AclWithNobody();
    const auto prepare = [&](const char* name, const std::string& bytes) {
        const fs::path p = File(name, bytes);
        EXPECT_EQ(::chmod(p.c_str(), 0640), 0);
        const bool kept = ::setxattr(p.c_str(), "user.origin", "payroll", 7, 0) == 0 &&
                          ::setxattr(p.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
        return kept ? p : fs::path();
    };
    const fs::path list = prepare("list.txt", "1\r\n");
    if (list.empty()) GTEST_SKIP() << "no ACLs here";
    const fs::path sheet = prepare("sheet.pdf", "old");
    AppendToTextFile(list.string(), "2\r\n");
    rtl::WriteWholeFile(sheet.string(), "new");
    for (const fs::path& p : {list, sheet}) {
        EXPECT_EQ(AttributeOf(p, "user.origin"), "payroll") << p;
        EXPECT_EQ(AttributeOf(p, "system.posix_acl_access"), acl) << p;
        EXPECT_EQ(fs::status(p).permissions(), fs::perms(0660)) << p;  // the group bits show the mask
    }
    EXPECT_EQ(ReadFileBytes(list), "1\r\n2\r\n");
    EXPECT_EQ(ReadFileBytes(sheet), "new");

    // Where an attribute cannot be carried over, the file itself is written.
    for (const fs::path& p : {list, sheet}) {
        struct stat before {};
        ::stat(p.c_str(), &before);
        WithScript({{rtl::FileCall::SetAttribute, 0, EPERM}}, [&] {
            if (p == list) AppendToTextFile(p.string(), "3\r\n");
            else rtl::WriteWholeFile(p.string(), "newer");
        });
        struct stat after {};
        ::stat(p.c_str(), &after);
        EXPECT_EQ(before.st_ino, after.st_ino) << p;
        EXPECT_EQ(AttributeOf(p, "system.posix_acl_access"), acl) << p;
    }
    EXPECT_EQ(ReadFileBytes(list), "1\r\n2\r\n3\r\n");
    EXPECT_EQ(ReadFileBytes(sheet), "newer");

    // As root, another's read-only file keeps its owner and permissions.
    if (!IsRoot()) return;
    const fs::path others = File("others.pdf", "old");
    ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(others.c_str(), 0444), 0);
    rtl::WriteWholeFile(others.string(), "new");
    struct stat st {};
    ::stat(others.c_str(), &st);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(ReadFileBytes(others), "new");
#endif
}

TEST_F(SaveSafetyTest, WholeFilesAreNewOrReplacedWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permissions and the umask";
#else
    const fs::path fresh = dir_ / "new.csv";
    const mode_t mask = ::umask(022);
    rtl::WriteWholeFile(fresh.string(), "a,b\r\n");
    ::umask(mask);
    EXPECT_EQ(ReadFileBytes(fresh), "a,b\r\n");
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0644));
    // A failed write leaves the old file.
    WithScript({{rtl::FileCall::Write, 1, ENOSPC}}, [&] {
        EXPECT_EQ(ErrorOf([&] { rtl::WriteWholeFile(fresh.string(), "c,d\r\n"); }),
                  std::make_error_code(std::errc::no_space_on_device));
    });
    EXPECT_EQ(ReadFileBytes(fresh), "a,b\r\n");
    EXPECT_EQ(Others(dir_, {"new.csv"}), std::set<std::string>{});
#endif
}
