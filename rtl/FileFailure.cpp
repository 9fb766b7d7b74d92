/*
 * Turns the code of a std::system_error into a message for the user. Both public functions join
 * the same sentence and reason with the path and differ only in order and line breaks.
 */
#include "rtl/FileFailure.h"

#include <cerrno>

#include "rtl/File.h"

namespace rtl {

namespace {

std::string Reason(FileOperation operation, const std::error_code& code)
{
    // The program's own errors are tested before the category check below, which would give them
    // the English text of their category.
    if (code == FileError::NotRegularFile) return "通常のファイルではありません（デバイスやパイプなど）。";
    if (code == FileError::UnsafeSymlink)
        return "共有フォルダーにあるほかの利用者のシンボリックリンクです。安全のため、たどりません。";
    if (code == FileError::ChangedMeanwhile) return "ほかのプログラムがファイルに書き込み続けています。";
    if (code.category() != std::generic_category() && code.category() != std::system_category()) return code.message();
    switch (ErrorNumberOf(code)) {
    case ENOENT:
    case ENOTDIR:
        // A save creates a file that does not exist, so a missing name is put down to the folder
        // there.
        return operation == FileOperation::Read ? "ファイルが見つかりません。" : "保存先のフォルダーが見つかりません。";
    case EACCES:
    case EPERM: return "アクセスが許可されていません。";
    case EISDIR: return "ファイルではなくフォルダーです。";
    case ENOSPC:
#ifdef EDQUOT  // a quota of its own error number: not on Windows
    case EDQUOT:
#endif
        return "ディスクの空き容量が足りません。";
    case EFBIG: return "ファイルが大きすぎます。";
    case EROFS: return "読み取り専用のファイルシステムです。";
    // Where both names have one value, a second label would be a duplicate case, which does not
    // compile.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EDEADLK: return "ほかのプログラムが使用中です。";
    case ENAMETOOLONG: return "ファイルの名前が長すぎます。";
    case ELOOP: return "シンボリックリンクが多すぎるか、循環しています。";
    case EBUSY: return "ファイルがほかで使用中です。";
    // Also takes the 0 that ErrorNumberOf gives for a system code with no near number.
    default: return code.message();
    }
}

const char* Sentence(FileOperation operation)
{
    return operation == FileOperation::Read ? "ファイルを読み込めませんでした。" : "ファイルに保存できませんでした。";
}

}  // namespace

std::string FileFailureText(FileOperation operation, const std::string& path, const std::system_error& error)
{
    return std::string(Sentence(operation)) + "\n" + path + "\n" + Reason(operation, error.code());
}

std::string FileFailureLine(FileOperation operation, const std::string& path, const std::system_error& error)
{
    return path + ": " + Sentence(operation) + Reason(operation, error.code());
}

}  // namespace rtl
