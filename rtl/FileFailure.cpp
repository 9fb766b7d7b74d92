#include "rtl/FileFailure.h"

#include <cerrno>

#include "rtl/File.h"

namespace rtl {

namespace {

std::string Reason(FileOperation operation, const std::error_code& code)
{
    if (code == FileError::NotRegularFile) return "通常のファイルではありません（デバイスやパイプなど）。";
    if (code.category() != std::generic_category() && code.category() != std::system_category()) return code.message();
    switch (code.value()) {
    case ENOENT:
    case ENOTDIR:
        return operation == FileOperation::Read ? "ファイルが見つかりません。" : "保存先のフォルダーが見つかりません。";
    case EACCES:
    case EPERM: return "アクセスが許可されていません。";
    case EISDIR: return "ファイルではなくフォルダーです。";
    case ENOSPC:
    case EDQUOT: return "ディスクの空き容量が足りません。";
    case EFBIG: return "ファイルが大きすぎます。";
    case EROFS: return "読み取り専用のファイルシステムです。";
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EDEADLK: return "ほかのプログラムが使用中です。";
    default: return code.message();
    }
}

}  // namespace

std::string FileFailureText(FileOperation Operation, const std::string& Path, const std::system_error& Error)
{
    const char* what =
        Operation == FileOperation::Read ? "ファイルを読み込めませんでした。" : "ファイルに保存できませんでした。";
    return std::string(what) + "\n" + Path + "\n" + Reason(Operation, Error.code());
}

}  // namespace rtl
