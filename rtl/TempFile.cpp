// What every system's TempFile shares: the names of temporary files, and
// the whole-file write over them.
#include "rtl/TempFile.h"

#include <climits>
#include <cstdlib>
#include <optional>

#include "rtl/TempFileNames.h"

namespace rtl {

std::string TempNamePrefix(const std::string& target)
{
    const auto slash = target.find_last_of(PathSeparators);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    name.resize(std::min<std::size_t>(name.size(), 200));  // room for the rest within a name's 255 bytes
    return "." + name + ".";
}

std::string TempNameStart(const std::string& target)
{
    const auto slash = target.find_last_of(PathSeparators);
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    return folder + TempNamePrefix(target);
}

std::string TempName(const std::string& target, unsigned long process, unsigned number)
{
    return TempNameStart(target) + std::to_string(process) + "." + std::to_string(number) + ".tmp";
}

unsigned long TempNameProcess(std::string_view name, const std::string& prefix)
{
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.substr(name.size() - 4) != ".tmp")
        return 0;
    const std::string middle(name.substr(prefix.size(), name.size() - prefix.size() - 4));
    const auto dot = middle.find('.');
    if (dot == 0 || dot == std::string::npos || middle.find_first_not_of("0123456789.") != std::string::npos ||
        middle.find('.', dot + 1) != std::string::npos)
        return 0;
    const long process = std::strtol(middle.substr(0, dot).c_str(), nullptr, 10);
    return process > 0 && process <= INT_MAX ? static_cast<unsigned long>(process) : 0;
}

void WriteWholeFile(const std::string& path, std::string_view bytes)
{
    const std::string target = ResolveSymlinks(path);
    const std::optional<FileFacts> facts = FactsOfExisting(target, path);
    // Rewritten in place: a file whose owner, attributes or other names a
    // new file would lose, or in a folder where no new file can be made.
    const auto rewriteInPlace = [&] {
        const FileDescriptor fd = OpenForRewriting(target, path);
        if (!Facts(fd.get(), path).Regular) throw std::system_error(make_error_code(FileError::NotRegularFile), path);
        Truncate(fd.get(), 0, path);
        WriteAll(fd.get(), bytes, 0, path);
        Sync(fd.get(), path);
    };
    std::optional<TempFile> temp;
    try {
        temp.emplace(target, path);
    } catch (const std::system_error& e) {
        if (facts && (e.code() == std::errc::permission_denied || e.code() == std::errc::operation_not_permitted)) {
            rewriteInPlace();
            return;
        }
        throw;
    }
    if (facts && (facts->Links > 1 || !CarryOwnerModeAndAttributes(target, *facts, temp->get()))) {
        rewriteInPlace();
        return;
    }
    // A new file gets the permissions any other new file gets.
    if (!facts) GiveNewFilePermissions(temp->get(), path);
    WriteAll(temp->get(), bytes, 0, path);
    temp->Commit();
}

}  // namespace rtl
