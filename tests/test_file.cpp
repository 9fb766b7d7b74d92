// Opening files for the import, and the text that tells a failed import or
// save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "rtl/File.h"
#include "rtl/FileFailure.h"

namespace {

// A scratch directory under the system's temp folder that lives as long as the object. Its name
// ends in the process id, so test processes running side by side stay apart, but two objects alive
// in one process would share one directory, and the first destroyed would empty it for both.
class TempFolder {
public:
    TempFolder()
        : path_(std::filesystem::temp_directory_path() / ("mabrin_file_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directory(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    // Only builds the path and creates nothing, which is how the test gets a name for a file that
    // is missing.
    std::string operator/(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

#ifndef _WIN32
// Turns the outcome of an open into a value the table can compare: the code of the
// std::system_error thrown, or a default error_code, equal to the table's {}, when the open
// succeeds. Other exception types pass through and fail the test.
std::error_code OpenError(const std::string& path)
{
    try {
        rtl::OpenForReading(path);
    } catch (const std::system_error& e) {
        return e.code();
    }
    return {};
}
#endif

}  // namespace

// Only regular files open; the others fail at once, a FIFO without a writer
// too, whatever their names say.
TEST(OpenForReading, OpensRegularFilesOnly)
{
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and /dev/zero are POSIX's";
#else
    const TempFolder folder;
    const std::string file = folder / "amounts.csv", fifo = folder / "pipe.csv";
    // The temporary stream closes at the end of this statement, so the three bytes are in the file
    // before it is opened below.
    std::ofstream(file) << "1\r\n";
    // Nothing ever opens the writing end, so an open that waited for a writer would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(std::filesystem::create_directory(folder / "folder.csv"));

    const struct {
        std::string Path;
        std::error_code Error;
    } cases[] = {
        {file, {}},
        {folder / "missing.csv", std::make_error_code(std::errc::no_such_file_or_directory)},
        {folder / "folder.csv", std::make_error_code(std::errc::is_a_directory)},
        {fifo, rtl::FileError::NotRegularFile},
        {"/dev/zero", rtl::FileError::NotRegularFile},
    };
    // Two error_codes are equal only if both value and category match, so ENOENT in the system
    // category would not pass for the generic one expected here.
    for (const auto& c : cases) EXPECT_EQ(OpenError(c.Path), c.Error) << c.Path;

    // The regular file is read as any other: blocking, from its start.
    const rtl::FileDescriptor fd = rtl::OpenForReading(file);
    EXPECT_EQ(::fcntl(fd.get(), F_GETFL) & O_NONBLOCK, 0);
    char bytes[8];
    // The buffer is larger than the file, so a count of 3 shows that nothing was consumed before
    // this read.
    EXPECT_EQ(rtl::ReadSome(fd.get(), bytes, sizeof bytes, file), 3u);
#endif
}

TEST(FileFailureText, SaysWhatFailedTheFileAndWhyInJapanese)
{
    using rtl::FileOperation;
    // Wraps an errno value in the generic category. The ENOSPC row in the system category is a
    // different error_code under ==, yet must give the same reason.
    const auto errorCode = [](int e) { return std::error_code(e, std::generic_category()); };
    const struct {
        FileOperation Op;
        std::error_code Code;
        // Null where the expected reason is the code's own message(), which can differ between
        // platforms.
        const char* Reason;
    } cases[] = {
        {FileOperation::Read, errorCode(ENOENT), "ファイルが見つかりません。"},
        {FileOperation::Save, errorCode(ENOENT), "保存先のフォルダーが見つかりません。"},
        {FileOperation::Save, errorCode(ENOTDIR), "保存先のフォルダーが見つかりません。"},
        {FileOperation::Read, errorCode(EACCES), "アクセスが許可されていません。"},
        {FileOperation::Save, errorCode(EPERM), "アクセスが許可されていません。"},
        {FileOperation::Read, errorCode(EISDIR), "ファイルではなくフォルダーです。"},
        {FileOperation::Read, rtl::FileError::NotRegularFile, "通常のファイルではありません（デバイスやパイプなど）。"},
        {FileOperation::Save, errorCode(ENOSPC), "ディスクの空き容量が足りません。"},
#ifdef EDQUOT  // no quota error of its own on Windows
        {FileOperation::Save, errorCode(EDQUOT), "ディスクの空き容量が足りません。"},
#endif
        {FileOperation::Save, errorCode(EFBIG), "ファイルが大きすぎます。"},
        {FileOperation::Save, errorCode(EROFS), "読み取り専用のファイルシステムです。"},
        {FileOperation::Save, errorCode(EAGAIN), "ほかのプログラムが使用中です。"},
        {FileOperation::Save, errorCode(EWOULDBLOCK), "ほかのプログラムが使用中です。"},
        {FileOperation::Save, errorCode(EDEADLK), "ほかのプログラムが使用中です。"},
#ifdef _WIN32  // the system's own codes: Windows's ERROR_DISK_FULL
        {FileOperation::Save, std::error_code(112, std::system_category()), "ディスクの空き容量が足りません。"},
#else
        {FileOperation::Save, std::error_code(ENOSPC, std::system_category()), "ディスクの空き容量が足りません。"},
#endif
        {FileOperation::Read, errorCode(EIO), nullptr},  // the system's own text
    };
    const std::string path = "/home/経理/給与 2024.csv";
    for (const auto& c : cases) {
        const std::string reason = c.Reason != nullptr ? c.Reason : c.Code.message();
        const char* sentence =
            c.Op == FileOperation::Read ? "ファイルを読み込めませんでした。" : "ファイルに保存できませんでした。";
        // The exception also carries the path in its what(), but the expected text has it once, on
        // the second of three lines: sentence, path, reason.
        EXPECT_EQ(rtl::FileFailureText(c.Op, path, std::system_error(c.Code, path)),
                  std::string(sentence).append("\n").append(path).append("\n").append(reason))
            << c.Code.message();
    }
}
