#pragma once
// Files as bytes for the tests: read and written whole, in a scratch
// directory of the test's own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

inline std::string ReadFileBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh directory under parent (the system's temporary one by default),
// removed with all it holds. Named by the process and a count, so that tests
// run side by side.
class ScratchDir {
public:
    explicit ScratchDir(const std::filesystem::path& parent = std::filesystem::temp_directory_path())
        : path_(parent / ("mabrin_test_" + std::to_string(::getpid()) + "_" + std::to_string(count_++)))
    {
        std::filesystem::create_directories(path_);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() { std::filesystem::remove_all(path_); }

    const std::filesystem::path& Path() const { return path_; }
    // Writes a file of these bytes in the directory and gives its path.
    std::filesystem::path File(const std::string& name, std::string_view bytes) const
    {
        auto p = path_ / name;
        WriteFileBytes(p, bytes);
        return p;
    }

private:
    static inline int count_ = 0;
    std::filesystem::path path_;
};
