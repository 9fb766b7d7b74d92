#pragma once
// Files by their descriptors: the few calls the import and the save make,
// with every failure thrown as std::system_error naming the file.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace rtl {

// Failures of our own that the system has no error number for.
enum class FileError { NotRegularFile = 1 };
const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError error);

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor();
    int get() const { return fd_; }
    // Closes now and reports the result; the destructor then does nothing.
    int Close();

private:
    int fd_;
};

// Opens the file at path for reading. Only regular files are read: a folder
// throws EISDIR, anything else (a device, a FIFO, a socket) NotRegularFile.
FileDescriptor OpenForReading(const std::string& path);

// Reads at most size bytes at the current position; 0 at the end of the file.
std::size_t ReadSome(int fd, char* buffer, std::size_t size, const std::string& path);

// Throws errno as a std::system_error whose text names path.
[[noreturn]] void ThrowErrno(const std::string& path);

// Reads bytes.size() bytes from offset; a file that ends sooner shortens bytes.
void ReadAll(int fd, std::string& bytes, off_t offset, const std::string& path);

// Writes all of bytes at offset.
void WriteAll(int fd, std::string_view bytes, off_t offset, const std::string& path);

}  // namespace rtl

namespace std {
template <>
struct is_error_code_enum<rtl::FileError> : true_type {};
}  // namespace std
