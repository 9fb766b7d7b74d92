#include <gtest/gtest.h>

#include <fcntl.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#endif
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <tuple>

#include "core/Export.h"
#include "core/TextFileAppend.h"
#include "rtl/File.h"
#include "rtl/TempFile.h"
#include "tests/error_of.h"
#include "tests/file_bytes.h"
#include "tests/worked_example.h"

namespace {

#ifndef _WIN32
// Appends in a child process whose files may not grow beyond limit bytes;
// gives the error the append reported, 0 for none, -1 for a child that died.
int AppendUnderSizeLimit(const std::filesystem::path& p, const std::string& text, rlim_t limit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        try {
            AppendToTextFile(p.string(), text);
        } catch (const std::system_error& e) {
            ::_exit(e.code().value());
        }
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

#endif
class SaveTest : public ::testing::Test {
protected:
    explicit SaveTest(const std::filesystem::path& parent = std::filesystem::temp_directory_path())
        : scratch_(parent)
    {}
    std::filesystem::path File(const std::string& bytes) const { return scratch_.File("list.txt", bytes); }
    ScratchDir scratch_;
    const std::filesystem::path& dir_ = scratch_.Path();
};

}  // namespace

TEST(ResultClipboardText, TenLinesOfCaptionTabCount)
{
    const std::array<std::string, 10> counts = {"1", "1", "0", "5", "1", "5", "1", "5", "2", "3"};
    EXPECT_EQ(ResultClipboardText(Captions, counts),
              "10000\t1\r\n 5000\t1\r\n 2000\t0\r\n 1000\t5\r\n  500\t1\r\n"
              "  100\t5\r\n   50\t1\r\n   10\t5\r\n    5\t2\r\n    1\t3\r\n");
}

TEST(SaveFileText, DigitsAloneOneLinePerRow)
{
    EXPECT_EQ(SaveFileText({"          1,234", "           -500", "              0"}), "1234\r\n500\r\n0\r\n");
    EXPECT_EQ(SaveFileText({}), "");
}

TEST(DefaultSaveFileName, MabDateTimeTxt)
{
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 4;
    t.tm_mday = 6;
    t.tm_hour = 15;
    t.tm_min = 30;
    EXPECT_EQ(DefaultSaveFileName(t), "MAB202405061530.txt");
    t.tm_hour = 0;
    t.tm_min = 0;
    t.tm_mon = 0;
    t.tm_mday = 1;
    EXPECT_EQ(DefaultSaveFileName(t), "MAB202401010000.txt");
}

TEST_F(SaveTest, AppendsCreatesAndCutsAtCtrlZ)
{
    const std::string z = "\x1a";
    const struct {
        const char* Label;
        std::string Before, After;
    } cases[] = {
        {"a new empty file", "", "1234\r\n"},
        {"no line end is put in front", "500", "5001234\r\n"},
        {"after the last line", "1\r\n2\r\n", "1\r\n2\r\n1234\r\n"},
        {"a final Ctrl+Z goes", "1\r\n" + z, "1\r\n1234\r\n"},
        {"Ctrl+Z before the last 128 bytes stay", "1\r\n" + z + z + z + std::string(200, 'x'),
         "1\r\n" + z + z + z + std::string(200, 'x') + "1234\r\n"},
        {"cut before the first Ctrl+Z of the last 128 bytes", "1" + z + "abcdefghijklmnopqrstuvwxyz", "11234\r\n"},
        {"a Ctrl+Z exactly 128 bytes before the end cuts", "1" + z + std::string(127, 'x'), "11234\r\n"},
        {"a Ctrl+Z 129 bytes before the end stays", "1" + z + std::string(128, 'x'),
         "1" + z + std::string(128, 'x') + "1234\r\n"},
    };
    for (const auto& c : cases) {
        const auto p = File(c.Before);
        AppendToTextFile(p.string(), "1234\r\n");
        EXPECT_EQ(ReadFileBytes(p), c.After) << c.Label;
    }
    const auto fresh = dir_ / "new.txt";
    AppendToTextFile(fresh.string(), "1234\r\n500\r\n0\r\n");
    AppendToTextFile(fresh.string(), "1234\r\n500\r\n0\r\n");
    EXPECT_EQ(ReadFileBytes(fresh), "1234\r\n500\r\n0\r\n1234\r\n500\r\n0\r\n");
}

TEST_F(SaveTest, FailuresThrowAndLeaveTheFileAsItWas)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs fork and setrlimit";
#else
    EXPECT_THROW(AppendToTextFile((dir_ / "missing" / "x.txt").string(), "1\r\n"), std::system_error);
    EXPECT_THROW(AppendToTextFile(dir_.string(), "1\r\n"), std::system_error);

    // A write that passes the file-size limit.
    for (const std::string& before : {std::string("old\r\n\x1a"), std::string("old")}) {
        const auto p = File(before);
        EXPECT_EQ(AppendUnderSizeLimit(p, std::string(1 << 16, '7'), 4096), EFBIG);
        EXPECT_EQ(ReadFileBytes(p), before);
    }

    // A file the save created is removed again.
    const auto fresh = dir_ / "created.txt";
    EXPECT_EQ(AppendUnderSizeLimit(fresh, std::string(100, '1'), 10), EFBIG);
    EXPECT_FALSE(std::filesystem::exists(fresh));
#endif
}

// ---- Saves side by side, killed, and behind a lock ----------------------------

#ifndef _WIN32
namespace {

// Waits for a child process; true when it ended with exit status 0.
bool ChildSucceeded(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The text of one save: lines whose digits tell writer, save and line apart.
std::string SaveOf(int writer, int save, int lines)
{
    std::string text;
    for (int line = 0; line < lines; ++line)
        text += std::to_string(1000000 + writer * 100000 + save * 100 + line) + "\r\n";
    return text;
}

// Cuts what follows kept into whole saves; an empty result when anything
// else is there.
std::vector<std::string> SavesAfter(const std::string& bytes, const std::string& kept, int lines)
{
    if (bytes.compare(0, kept.size(), kept) != 0) return {};
    std::vector<std::string> saves;
    const std::size_t saveSize = SaveOf(0, 0, lines).size();
    for (std::size_t at = kept.size(); at < bytes.size(); at += saveSize) {
        const std::string save = bytes.substr(at, saveSize);
        const int writer = std::atoi(save.substr(1, 1).c_str()), number = std::atoi(save.substr(2, 3).c_str());
        if (save != SaveOf(writer, number, lines)) return {};
        saves.push_back(save);
    }
    return saves;
}

}  // namespace

#endif
// Many saves: in memory where the system has a file system there (/dev/shm),
// so that they do not wait for a disk; a kill tears a file there sooner, too.
class ManySavesTest : public SaveTest {
protected:
    ManySavesTest()
        : SaveTest(MemoryOrTemporaryFolder())
    {}
    static std::filesystem::path MemoryOrTemporaryFolder()
    {
        const std::filesystem::path memory = "/dev/shm";
        return std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
    }
};

#ifndef _WIN32
// A pipe that child processes wait on until the parent opens it, so that
// they start their work at the same moment, or that tells the parent a
// child has come so far.
class Signal {
public:
    Signal() { EXPECT_EQ(::pipe(ends_), 0); }
    ~Signal()
    {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    void Wait()
    {
        char c;
        EXPECT_EQ(::read(ends_[0], &c, 1), 1);
    }
    void Give(int times = 1)
    {
        for (int i = 0; i < times; ++i) EXPECT_EQ(::write(ends_[1], "x", 1), 1);
    }

private:
    int ends_[2] = {-1, -1};
};

// Runs work in a child process: exit status 0 when it returns, 1 when it
// throws.
template <class Work>
pid_t Child(Work work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            work();
        } catch (const std::system_error&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return child;
}

#endif
TEST_F(ManySavesTest, SaversAtTheSameTimeEachAddEverySaveWholeAndOnce)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs fork";
#else
    constexpr int Saves = 100, Lines = 25;
    for (const auto& [writers, before, kept] :
         {std::tuple{2, std::string("old\r\n"), std::string("old\r\n")},
          std::tuple{3, std::string("old\r\n\x1a\x1a tail"), std::string("old\r\n")}}) {
        const auto p = File(before);
        Signal go;
        std::vector<pid_t> children;
        children.reserve(writers);
        for (int w = 0; w < writers; ++w)
            children.push_back(Child([&, w] {
                go.Wait();
                for (int s = 0; s < Saves; ++s) AppendToTextFile(p.string(), SaveOf(w, s, Lines));
            }));
        go.Give(writers);
        for (const pid_t child : children) EXPECT_TRUE(ChildSucceeded(child)) << writers;
        std::vector<std::string> saves = SavesAfter(ReadFileBytes(p), kept, Lines);
        ASSERT_EQ(saves.size(), static_cast<std::size_t>(writers * Saves)) << writers << " writers";
        std::sort(saves.begin(), saves.end());
        EXPECT_EQ(std::adjacent_find(saves.begin(), saves.end()), saves.end()) << writers << " writers";
    }
#endif
}

TEST_F(ManySavesTest, ASaverKilledAtAnyMomentLeavesTheOldBytesAndWholeSaves)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs fork";
#else
    constexpr int Lines = 50000;  // writes of many pages, which a kill may cut
    const std::string before = "1\r\n2\r\n\x1a";
    const auto timed = File(before);
    AppendToTextFile(timed.string(), SaveOf(4, 0, Lines));
    const auto start = std::chrono::steady_clock::now();
    AppendToTextFile(timed.string(), SaveOf(4, 0, Lines));
    const auto saveUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // Each kill lands somewhere in the first three saves.
    std::minstd_rand random(12345);
    int killedWithSaves = 0;
    for (int round = 0; round < 40; ++round) {
        const auto p = File(before);
        Signal saving;
        const pid_t child = Child([&] {
            saving.Give();
            for (;;) AppendToTextFile(p.string(), SaveOf(4, 0, Lines));
        });
        saving.Wait();
        ::usleep(static_cast<useconds_t>(random() % (3 * saveUs.count() + 1)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string after = ReadFileBytes(p);
        if (after == before) continue;
        const std::vector<std::string> saves = SavesAfter(after, "1\r\n2\r\n", Lines);
        ASSERT_FALSE(saves.empty()) << "round " << round << ": " << after.size() << " bytes";
        ++killedWithSaves;
    }
    EXPECT_GT(killedWithSaves, 0);
#endif
}

TEST_F(SaveTest, ALockHeldElsewhereIsWaitedForThenTheSaveGivesUp)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs fork and POSIX record locks";
#else
    // Another program holds a classic record lock on the file for hold
    // milliseconds.
    const auto holdLock = [](const std::filesystem::path& p, int holdMs) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(p.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0;
            ::write(ready[1], "x", 1);
            ::usleep(static_cast<useconds_t>(holdMs) * 1000);
            ::_exit(locked ? 0 : 1);
        }
        char c;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        return child;
    };

    const auto p = File("1\r\n");
    pid_t child = holdLock(p, 3000);
    try {
        AppendToTextFile(p.string(), "2\r\n", std::chrono::milliseconds(200));
        ADD_FAILURE() << "saved while the lock was held";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::operation_would_block);
    }
    EXPECT_EQ(ReadFileBytes(p), "1\r\n");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    child = holdLock(p, 300);
    AppendToTextFile(p.string(), "2\r\n", std::chrono::milliseconds(3000));
    EXPECT_EQ(ReadFileBytes(p), "1\r\n2\r\n");
    EXPECT_TRUE(ChildSucceeded(child));
#endif
}

// The lock of another descriptor (another saver, in this process or not)
// is waited for; a save that cannot get it gives up having written nothing,
// and one after its release saves, leaving no other file behind.
TEST_F(SaveTest, ASaveWaitsForTheLockOfAnotherDescriptorThenGivesUp)
{
    const auto p = File("1\r\n");
    {
        bool created = false;
        const rtl::FileDescriptor other = rtl::OpenForAppending(p.string(), created);
        ASSERT_EQ(rtl::LockWholeFile(other.get(), std::chrono::milliseconds(0), p.string()), rtl::LockTaken::Locked);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ErrorOf([&] { AppendToTextFile(p.string(), "2\r\n", std::chrono::milliseconds(200)); }),
                  std::errc::operation_would_block);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    }
    EXPECT_EQ(ReadFileBytes(p), "1\r\n");
    AppendToTextFile(p.string(), "2\r\n");
    EXPECT_EQ(ReadFileBytes(p), "1\r\n2\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

#ifdef _WIN32
// A file that another program holds open without sharing it is left as it
// was, by the save and by a whole-file write alike.
TEST_F(SaveTest, AFileAnotherProgramHoldsWithoutSharingIsLeftAsItWas)
{
    const auto p = File("1\r\n");
    const HANDLE held = ::CreateFileW(p.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ErrorOf([&] { AppendToTextFile(p.string(), "2\r\n"); }), std::errc::device_or_resource_busy);
    EXPECT_EQ(ErrorOf([&] { rtl::WriteWholeFile(p.string(), "3\r\n"); }), std::errc::device_or_resource_busy);
    ::CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(p), "1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}
#endif

TEST_F(SaveTest, SavesTheFileANameLeadsToAndKeepsItsPermissionsAndLinks)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links, POSIX permissions and /dev/null";
#else
    // Through a symbolic link: the file it names changes, the link stays.
    const auto target = File("1\r\n");
    std::filesystem::create_symlink("list.txt", dir_ / "link.txt");
    AppendToTextFile((dir_ / "link.txt").string(), "2\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(ReadFileBytes(target), "1\r\n2\r\n");

    // A link to a file that does not exist yet creates it.
    std::filesystem::create_symlink(dir_ / "later.txt", dir_ / "dangling.txt");
    AppendToTextFile((dir_ / "dangling.txt").string(), "3\r\n");
    EXPECT_EQ(ReadFileBytes(dir_ / "later.txt"), "3\r\n");

    // Permissions stay; a second name of the file sees the save.
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    std::filesystem::create_hard_link(target, dir_ / "other_name.txt");
    AppendToTextFile(target.string(), "4\r\n");
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(ReadFileBytes(dir_ / "other_name.txt"), "1\r\n2\r\n4\r\n");

    // A device takes the text and reports no failure.
    EXPECT_NO_THROW(AppendToTextFile("/dev/null", "5\r\n"));
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().extension(), ".txt") << "left behind: " << entry.path();
#endif
}

// Files and folders with attributes that only some file systems take: where
// chattr fails, the case is skipped.
TEST_F(SaveTest, AppendOnlyFilesAndFoldersThatCannotBeWrittenAreAddedToInPlace)
{
    const auto chattr = [](const char* flags, const std::filesystem::path& p) {
        return std::system(("chattr " + std::string(flags) + " '" + p.string() + "' 2>/dev/null").c_str()) == 0;
    };
    const auto p = File("1\r\n");
    if (!chattr("+a", p)) GTEST_SKIP() << "no chattr here";
    EXPECT_NO_THROW(AppendToTextFile(p.string(), "2\r\n"));
    EXPECT_EQ(ReadFileBytes(p), "1\r\n2\r\n");
    chattr("-a", p);

    ASSERT_TRUE(chattr("+i", dir_));
    EXPECT_NO_THROW(AppendToTextFile(p.string(), "3\r\n"));
    EXPECT_THROW(AppendToTextFile((dir_ / "new.txt").string(), "3\r\n"), std::system_error);
    chattr("-i", dir_);
    EXPECT_EQ(ReadFileBytes(p), "1\r\n2\r\n3\r\n");
}
