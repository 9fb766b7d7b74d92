#include "mainwindow/MabrinLogic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "common/RQ_Kyotu.h"
#include "rtl/DateTime.h"

namespace {

constexpr char CtrlZ = 26;

std::int64_t WholeAmount(rtl::Currency c) { return c.Raw() / 10000; }

// A row's amount: its digits before the first "." as a whole number. The
// list's rows hold at most nine digits and are read here without a detour
// through text; a longer digit string takes the general road, which also
// reports a value beyond the range of Currency.
std::int64_t RowAmount(std::string_view row)
{
    std::uint32_t value = 0;
    int digits = 0;
    for (const char c : row) {
        if (c == '.') break;
        if (c < '0' || c > '9') continue;
        if (++digits > MaxImportDigits) return WholeAmount(rtl::StrToCurr(ExtractIntDigits(row)));
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

// Pays amount with as many pieces of each value as fit, largest first, adds
// the pieces to counts and returns what is left. Values of 0 are skipped.
// Amounts and values that fit 32 bits are paid in 32-bit arithmetic, whose
// division is the cheaper one.
template <class Int>
Int PayGreedily(Int amount, const std::array<Int, 10>& values, std::array<std::int64_t, 10>& counts)
{
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (values[k] == 0) continue;
        const Int count = amount / values[k];
        counts[k] += static_cast<std::int64_t>(count);
        amount -= count * values[k];
    }
    return amount;
}

// Turns the cells of staged lines into amount rows until the room is filled.
// Lines arrive in pieces, so that a line of any length needs no more memory
// than the part of a cell that the import reads.
class RowCollector {
public:
    explicit RowCollector(std::int32_t room) : room_(room > 0 ? static_cast<std::size_t>(room) : 0) {}

    bool Full() const { return rows_.size() >= room_; }

    void AddLineBytes(std::string_view bytes)
    {
        for (;;) {
            const auto tab = bytes.find('\t');
            AddCellBytes(bytes.substr(0, tab));
            if (tab == std::string_view::npos) return;
            EndCell();
            bytes.remove_prefix(tab + 1);
        }
    }

    void EndLine() { EndCell(); }

    ImportResult Take()
    {
        ImportResult result;
        result.Filled = room_ > 0 && rows_.size() == room_;
        result.NewRows = std::move(rows_);
        return result;
    }

private:
    void AddCellBytes(std::string_view bytes)
    {
        cell_.append(bytes.substr(0, ImportLineLimit - cell_.size()));
    }

    void EndCell()
    {
        if (!Full()) {
            const std::string digits = ExtractIntDigits(cell_);
            if (!digits.empty() && digits.size() <= MaxImportDigits)
                rows_.push_back(MakeAmountRow(rtl::StrToCurr(digits)));
        }
        cell_.clear();
    }

    std::size_t room_;
    std::string cell_;
    std::vector<std::string> rows_;
};

// Splits an import file into lines, chunk by chunk: the text ends at the
// first Ctrl+Z; CR, CR LF and a lone LF each end a line. The sink receives
// the pieces of each line (AddLineBytes) and its end (EndLine).
class FileLineSplitter {
public:
    // Returns false once a Ctrl+Z has ended the text.
    template <class Sink>
    bool Feed(std::string_view chunk, Sink& sink)
    {
        if (ended_) return false;
        std::size_t i = 0;
        if (afterCR_ && !chunk.empty() && chunk[0] == '\n') i = 1;
        afterCR_ = false;
        while (i < chunk.size()) {
            std::size_t j = i;
            while (j < chunk.size() && chunk[j] != '\r' && chunk[j] != '\n' && chunk[j] != CtrlZ) ++j;
            if (j > i) {
                sink.AddLineBytes(chunk.substr(i, j - i));
                lineOpen_ = true;
            }
            if (j == chunk.size()) break;
            if (chunk[j] == CtrlZ) {
                ended_ = true;
                return false;
            }
            sink.EndLine();
            lineOpen_ = false;
            if (chunk[j] == '\r') {
                if (j + 1 == chunk.size()) afterCR_ = true;
                else if (chunk[j + 1] == '\n') ++j;
            }
            i = j + 1;
        }
        return true;
    }

    // The last line, when it has no line end.
    template <class Sink>
    void Finish(Sink& sink)
    {
        if (lineOpen_) sink.EndLine();
        lineOpen_ = false;
    }

private:
    bool lineOpen_ = false;
    bool afterCR_ = false;
    bool ended_ = false;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    int get() const { return fd_; }
    // Closes now and reports the result; the destructor then does nothing.
    int Close() { const int r = ::close(fd_); fd_ = -1; return r; }

private:
    int fd_;
};

[[noreturn]] void ThrowErrno(const std::string& path)
{
    throw std::system_error(errno, std::generic_category(), path);
}

void ReadAll(int fd, std::string& bytes, off_t offset, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(path);
        if (n == 0) {  // the file shrank under us: read what is there
            bytes.resize(done);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void WriteAll(int fd, std::string_view bytes, off_t offset, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
}

}  // namespace

BreakdownResult BreakdownAmounts(const std::vector<std::string>& Rows,
                                 const std::array<DenomEntry, 10>& Denoms)
{
    // The denominations in use, read once: every row sees the same captions.
    // A value of 0 marks a denomination that is skipped.
    std::array<std::int64_t, 10> values{};
    for (std::size_t k = 0; k < Denoms.size(); ++k)
        if (Denoms[k].InUse) values[k] = WholeAmount(rtl::StrToCurr(Denoms[k].CaptionText));
    const bool narrowValues = std::all_of(values.begin(), values.end(),
                                          [](std::int64_t v) { return v >= 0 && v <= UINT32_MAX; });
    std::array<std::uint32_t, 10> narrow{};
    if (narrowValues) std::copy(values.begin(), values.end(), narrow.begin());

    BreakdownResult result;
    std::int64_t total = 0, remainder = 0;
    for (const std::string& row : Rows) {
        const std::int64_t amount = RowAmount(row);
        total += amount;
        remainder += narrowValues && amount <= UINT32_MAX
                         ? PayGreedily<std::uint32_t>(static_cast<std::uint32_t>(amount), narrow, result.Counts)
                         : PayGreedily<std::int64_t>(amount, values, result.Counts);
    }
    result.Total = rtl::Currency::FromRaw(total * 10000);
    result.Remainder = rtl::Currency::FromRaw(remainder * 10000);
    for (std::size_t k = 0; k < result.Counts.size(); ++k) result.CountTexts[k] = rtl::FormatInt(result.Counts[k], false);
    result.TotalText = rtl::FormatCurr(",#0", result.Total);
    result.RemainderText = rtl::FormatCurr(",#0", result.Remainder);
    return result;
}

std::string MakeAmountRow(rtl::Currency Amount)
{
    return RightJustify(RowWidth, rtl::FormatCurr(",#0", Amount));
}

ImportResult ImportRowsFromText(std::string_view Text, std::int32_t Room)
{
    RowCollector collector(Room);
    while (!Text.empty() && !collector.Full()) {
        const auto end = Text.find("\r\n");
        collector.AddLineBytes(Text.substr(0, end));
        collector.EndLine();
        Text.remove_prefix(end == std::string_view::npos ? Text.size() : end + 2);
    }
    return collector.Take();
}

ImportResult ImportRowsFromFile(const std::string& Path, std::int32_t Room)
{
    RowCollector collector(Room);
    FileDescriptor fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) ThrowErrno(Path);
    FileLineSplitter splitter;
    std::string buffer(1 << 16, '\0');
    bool more = true;
    while (more && !collector.Full()) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(Path);
        }
        more = n > 0 && splitter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), collector);
    }
    splitter.Finish(collector);
    return collector.Take();
}

std::vector<std::string> SplitFileLines(std::string_view Bytes)
{
    struct Lines {
        std::vector<std::string> lines;
        std::string current;
        void AddLineBytes(std::string_view b) { current.append(b); }
        void EndLine() { lines.push_back(std::move(current)); current.clear(); }
    } sink;
    FileLineSplitter splitter;
    splitter.Feed(Bytes, sink);
    splitter.Finish(sink);
    return std::move(sink.lines);
}

std::int64_t CountStagedLines(std::string_view Text)
{
    std::int64_t count = 0;
    for (auto pos = Text.find("\r\n"); pos != std::string_view::npos; pos = Text.find("\r\n", pos + 2)) ++count;
    const bool endsWithLineEnd = Text.size() >= 2 && Text.substr(Text.size() - 2) == "\r\n";
    if (!Text.empty() && !endsWithLineEnd) ++count;
    return count;
}

std::string ResultClipboardText(const std::array<std::string, 10>& Captions,
                                const std::array<std::string, 10>& CountTexts)
{
    std::string text;
    for (std::size_t k = 0; k < Captions.size(); ++k) text += Captions[k] + '\t' + CountTexts[k] + "\r\n";
    return text;
}

std::string SaveFileText(const std::vector<std::string>& Rows)
{
    std::string text;
    for (const std::string& row : Rows) text += ExtractIntDigits(row) + "\r\n";
    return text;
}

std::string DefaultSaveFileName(const std::tm& Now)
{
    return "MAB" + rtl::FormatDateTime("YYYYMMDDHHNN", Now) + ".txt";
}

void AppendToTextFile(const std::string& Path, std::string_view Text)
{
    bool created = false;
    int raw = ::open(Path.c_str(), O_RDWR | O_CLOEXEC);
    if (raw < 0 && errno == ENOENT) {
        raw = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = raw >= 0;
    }
    if (raw < 0) ThrowErrno(Path);
    FileDescriptor fd(raw);

    // The text goes at the end, or over the first Ctrl+Z among the last 128 bytes.
    off_t size = 0, start = 0;
    std::string cutTail;
    bool changed = false;  // bytes of the file may differ from before
    try {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) ThrowErrno(Path);
        size = st.st_size;
        std::string tail(static_cast<std::size_t>(std::min<off_t>(size, 128)), '\0');
        ReadAll(fd.get(), tail, size - static_cast<off_t>(tail.size()), Path);
        const auto z = tail.find(CtrlZ);
        start = z == std::string::npos ? size : size - static_cast<off_t>(tail.size() - z);
        if (z != std::string::npos) cutTail = tail.substr(z);

        changed = true;
        WriteAll(fd.get(), Text, start, Path);
        const off_t end = start + static_cast<off_t>(Text.size());
        if (end < size && ::ftruncate(fd.get(), end) != 0) ThrowErrno(Path);
        if (::fsync(fd.get()) != 0) ThrowErrno(Path);
        if (fd.Close() != 0) ThrowErrno(Path);
    } catch (const std::system_error&) {
        // Best effort: bring back the old bytes; the first error is the one reported.
        if (created) {
            ::unlink(Path.c_str());
        } else if (changed) {
            FileDescriptor restore(fd.get() >= 0 ? ::dup(fd.get()) : ::open(Path.c_str(), O_WRONLY | O_CLOEXEC));
            if (restore.get() >= 0) {
                try {
                    WriteAll(restore.get(), cutTail, start, Path);
                } catch (const std::system_error&) {
                }
                if (::ftruncate(restore.get(), size) == 0) ::fsync(restore.get());
            }
        }
        throw;
    }
}
