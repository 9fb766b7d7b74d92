#include "mainwindow/MabrinLogic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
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

// The import looks at every byte of a file, so it tests sixteen bytes at a
// time, in the compiler's vector extension (SSE2, NEON or plain code, as the
// target has it). A test gives a Block whose bytes are 0xFF where the byte
// passed and 0 elsewhere.
typedef unsigned char Block __attribute__((vector_size(16)));

Block LoadBlock(const char* bytes)
{
    Block b;
    std::memcpy(&b, bytes, sizeof b);
    return b;
}

Block BytesEqual(Block b, char c) { return reinterpret_cast<Block>(b == static_cast<unsigned char>(c)); }

Block BytesFromTo(Block b, char lo, char hi)
{
    return reinterpret_cast<Block>(b - static_cast<unsigned char>(lo) <= static_cast<unsigned char>(hi - lo));
}

// The position of the first marked byte of a Block, or 16 when none is.
std::size_t FirstMarked(Block marks)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &marks, sizeof marks);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    halves[0] = __builtin_bswap64(halves[0]);  // the first byte in the lowest bits
    halves[1] = __builtin_bswap64(halves[1]);
#endif
    if (halves[0] != 0) return static_cast<std::size_t>(__builtin_ctzll(halves[0])) / 8;
    if (halves[1] != 0) return 8 + static_cast<std::size_t>(__builtin_ctzll(halves[1])) / 8;
    return sizeof(Block);
}

// The position of the first byte in [from, end) that `marks` marks, or end.
// A zero byte must not be marked.
template <class BlockTest>
std::size_t FindFirst(const char* bytes, std::size_t from, std::size_t end, BlockTest marks)
{
    for (; end - from >= sizeof(Block); from += sizeof(Block))
        if (const std::size_t i = FirstMarked(marks(LoadBlock(bytes + from))); i < sizeof(Block)) return from + i;
    if (from == end) return end;
    char last[sizeof(Block)] = {};
    std::memcpy(last, bytes + from, end - from);
    return std::min(end, from + FirstMarked(marks(LoadBlock(last))));
}

// Splits a text into lines, chunk by chunk, by one of two rules:
//   File:   the text ends at the first Ctrl+Z; CR, CR LF and a lone LF each
//           end a line.
//   Staged: only CR LF ends a line; a lone CR or LF is part of its line.
// A final line end starts no empty line. The sink receives each line as
// ordinary pieces (AddLineBytes) and single bytes that it asked for
// (AddWantedByte), in order, then the line's end (EndLine). A sink asks for
// bytes by marking them in a Block with Marks(block); it must mark no line
// break and no zero byte.
enum class LineRule { File, Staged };

template <LineRule Rule>
class LineSplitter {
public:

    // Returns false once a Ctrl+Z has ended the text.
    template <class Sink>
    bool Feed(std::string_view chunk, Sink& sink)
    {
        if (ended_) return false;
        std::size_t i = 0;
        if (crAtChunkEnd_ && !chunk.empty()) {
            crAtChunkEnd_ = false;
            const bool lf = chunk[0] == '\n';
            if (lf) i = 1;
            // By the file rule that CR has ended its line already.
            if constexpr (Rule == LineRule::Staged) {
                if (lf) EndLine(sink);
                else AddLineBytes(sink, "\r");
            }
        }
        const auto marks = [&sink](Block b) { return BreakMarks(b) | sink.Marks(b); };
        while (i < chunk.size()) {
            const std::size_t j = FindFirst(chunk.data(), i, chunk.size(), marks);
            if (j > i) AddLineBytes(sink, chunk.substr(i, j - i));
            if (j == chunk.size()) break;
            i = j + 1;
            const char c = chunk[j];
            if (!IsBreak(c)) {
                sink.AddWantedByte(c);
                lineOpen_ = true;
            } else if (c == CtrlZ) {
                ended_ = true;
                return false;
            } else if (c == '\r' && i == chunk.size()) {
                // Whether an LF follows is for the next chunk to say; by the
                // file rule the CR ends its line in any case.
                crAtChunkEnd_ = true;
                if (Rule == LineRule::File) EndLine(sink);
            } else if (c == '\r' && chunk[i] == '\n') {
                EndLine(sink);
                ++i;
            } else if (Rule == LineRule::File) {
                EndLine(sink);  // a CR or an LF alone
            } else {
                AddLineBytes(sink, chunk.substr(j, 1));  // a CR alone belongs to the staged line
            }
        }
        return true;
    }

    // The last line, when it has no line end.
    template <class Sink>
    void Finish(Sink& sink)
    {
        if (crAtChunkEnd_ && Rule == LineRule::Staged) AddLineBytes(sink, "\r");
        crAtChunkEnd_ = false;
        if (lineOpen_) EndLine(sink);
    }

private:
    static bool IsBreak(char c) { return c == '\r' || (Rule == LineRule::File && (c == '\n' || c == CtrlZ)); }

    static Block BreakMarks(Block b)
    {
        if constexpr (Rule == LineRule::File)
            return BytesEqual(b, '\r') | BytesEqual(b, '\n') | BytesEqual(b, CtrlZ);
        else
            return BytesEqual(b, '\r');
    }

    template <class Sink>
    void AddLineBytes(Sink& sink, std::string_view bytes)
    {
        sink.AddLineBytes(bytes);
        lineOpen_ = true;
    }

    template <class Sink>
    void EndLine(Sink& sink)
    {
        sink.EndLine();
        lineOpen_ = false;
    }

    bool lineOpen_ = false;
    bool crAtChunkEnd_ = false;
    bool ended_ = false;
};

// A line splitter's sink that keeps the lines.
struct LineList {
    std::vector<std::string> lines;
    std::string current;

    static Block Marks(Block) { return Block{}; }
    void AddLineBytes(std::string_view bytes) { current.append(bytes); }
    void AddWantedByte(char c) { current += c; }
    void EndLine()
    {
        lines.push_back(std::move(current));
        current.clear();
    }
};

// A line splitter's sink that turns the cells of the lines (a TAB ends a
// cell too) into amount rows until the room is filled. Of each cell's first
// 4096 bytes, the digits before the first "." make an amount of one to nine
// digits. The digits are taken as they pass, so that a line of any length
// needs no memory of its own.
class RowCollector {
public:
    explicit RowCollector(std::int32_t room) : room_(room > 0 ? static_cast<std::size_t>(room) : 0) {}

    bool Full() const { return rows_.size() >= room_; }

    // A TAB ends the cell; a "." or a digit counts while the cell is read.
    Block Marks(Block b) const
    {
        const Block tabs = BytesEqual(b, '\t');
        return reading_ ? tabs | BytesEqual(b, '.') | BytesFromTo(b, '0', '9') : tabs;
    }
    void AddLineBytes(std::string_view bytes) { cellBytes_ += bytes.size(); }

    void AddWantedByte(char c)
    {
        if (c == '\t') {
            EndCell();
        } else if (cellBytes_++ >= ImportLineLimit || c == '.' || !AddDigit(c)) {
            reading_ = false;
        }
    }

    void EndLine() { EndCell(); }

    ImportResult TakeResult()
    {
        ImportResult result;
        result.Filled = room_ > 0 && rows_.size() == room_;
        result.NewRows = std::move(rows_);
        return result;
    }

private:
    // False, and the cell is spoilt, when the digit is one too many.
    bool AddDigit(char c)
    {
        if (++digitCount_ > MaxImportDigits) return false;
        value_ = value_ * 10 + static_cast<std::uint32_t>(c - '0');
        return true;
    }

    void EndCell()
    {
        if (digitCount_ >= 1 && digitCount_ <= MaxImportDigits && !Full())
            rows_.push_back(MakeAmountRow(rtl::Currency::FromRaw(std::int64_t{value_} * 10000)));
        reading_ = true;
        cellBytes_ = 0;
        digitCount_ = 0;
        value_ = 0;
    }

    std::size_t room_;
    std::vector<std::string> rows_;
    // The cell being read.
    bool reading_ = true;  // its digits still count
    std::size_t cellBytes_ = 0;
    int digitCount_ = 0;
    std::uint32_t value_ = 0;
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
    LineSplitter<LineRule::Staged> splitter;
    splitter.Feed(Text, collector);
    splitter.Finish(collector);
    return collector.TakeResult();
}

ImportResult ImportRowsFromFile(const std::string& Path, std::int32_t Room)
{
    RowCollector collector(Room);
    FileDescriptor fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) ThrowErrno(Path);
    LineSplitter<LineRule::File> splitter;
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
    return collector.TakeResult();
}

std::vector<std::string> SplitFileLines(std::string_view Bytes)
{
    LineList sink;
    LineSplitter<LineRule::File> splitter;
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
