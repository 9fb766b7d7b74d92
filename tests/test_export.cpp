#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "mainwindow/MabrinLogic.h"
#include "tests/file_bytes.h"

namespace {

const std::array<std::string, 10> Captions = {"10000", " 5000", " 2000", " 1000", "  500",
                                              "  100", "   50", "   10", "    5", "    1"};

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

class SaveTest : public ::testing::Test {
protected:
    std::filesystem::path File(const std::string& bytes) const { return scratch_.File("list.txt", bytes); }
    ScratchDir scratch_;
    const std::filesystem::path& dir_ = scratch_.path();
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
    const struct { const char* label; std::string before, after; } cases[] = {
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
        const auto p = File(c.before);
        AppendToTextFile(p.string(), "1234\r\n");
        EXPECT_EQ(ReadFileBytes(p), c.after) << c.label;
    }
    const auto fresh = dir_ / "new.txt";
    AppendToTextFile(fresh.string(), "1234\r\n500\r\n0\r\n");
    AppendToTextFile(fresh.string(), "1234\r\n500\r\n0\r\n");
    EXPECT_EQ(ReadFileBytes(fresh), "1234\r\n500\r\n0\r\n1234\r\n500\r\n0\r\n");
}

TEST_F(SaveTest, FailuresThrowAndLeaveTheFileAsItWas)
{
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
}
