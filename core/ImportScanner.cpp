// The import: amount rows read out of staged text and of files.
#include "core/ImportScanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "core/Breakdown.h"
#include "core/ByteBlock.h"
#include "core/ImportScannerDetail.h"
#include "core/RowName.h"
#include "core/Utf16ToUtf8.h"
#include "rtl/File.h"
#include "rtl/TextKind.h"

namespace {

// The import looks at every byte of a file, so it tests 64 bytes at a time.
using byteblock::Block;
using byteblock::BytesEqual;
using byteblock::BytesFromTo;
using byteblock::Window;

// How import text is cut into cells. A TAB always ends a cell.
//   File:   a line ends at CR, LF or CR LF, and the text at the first
//           Ctrl+Z. A CR LF pair need not be told from two line ends: the
//           empty cell between them gives no row.
//   Staged: only CR LF ends a line; a lone CR or LF is part of its cell.
//           Staged text comes whole, in one chunk.
enum class LineRule { File, Staged };

// Reads the amount rows out of import text, chunk by chunk, until the room
// is filled. Of each cell's first 4096 bytes the digits before the first "."
// make an amount of one to nine digits; other cells are skipped. The digits
// are taken as they pass, so that a line of any length needs no memory of
// its own.
//
// Each row also gets the bytes of its name: the text in front of its first
// digit when that is more than blanks, else the nearest earlier cell of the
// line without any digit that is more than blanks. Rows are few and cells
// many, so the scan keeps no names: a row looks back along its line for one.
// Only at the end of a chunk are the first 4096 bytes of the cell being
// read, and the name of its line so far, copied.
template <LineRule Rule>
class RowScanner {
public:
    explicit RowScanner(std::int32_t room)
        : room_(room > 0 ? static_cast<std::size_t>(room) : 0)
    {}

    bool Full() const { return rows_.size() >= room_; }

    // Returns false once the room is filled or a Ctrl+Z has ended the text.
    bool Feed(std::string_view chunk)
    {
        if (stopped_) return false;
        chunk_ = chunk;
        std::size_t pos = 0;
        for (; chunk.size() - pos >= Window::Size && !stopped_; pos += Window::Size)
            ScanWindow(pos, Window(chunk.data() + pos));
        if (pos < chunk.size() && !stopped_) {
            char last[Window::Size] = {};  // no test marks a zero byte
            std::memcpy(last, chunk.data() + pos, chunk.size() - pos);
            ScanWindow(pos, Window(last));
        }
        KeepCellsPastChunk();
        MoveOffsets(static_cast<std::ptrdiff_t>(chunk.size()));
        chunk_ = {};
        return !stopped_;
    }

    // Passes over n zero bytes, which hold no amount and end no cell.
    // The zeros belong to the cell being read, whose first bytes stay whole.
    void SkipZeros(std::uint64_t n)
    {
        cellHead_.append(std::min<std::uint64_t>(n, ImportLineLimit - std::min(cellHead_.size(), ImportLineLimit)),
                         '\0');
        MoveOffsets(static_cast<std::ptrdiff_t>(n));
    }

    // The end of the text ends the last cell.
    void Finish() { EndCell(0); }

    // The rows, and when names is given the name bytes of each row.
    ImportResult TakeRows(std::vector<std::string>* names = nullptr)
    {
        ImportResult result;
        result.Filled = room_ > 0 && rows_.size() == room_;
        result.NewRows = std::move(rows_);
        if (names) *names = std::move(nameBytes_);
        return result;
    }

private:
    // The bytes of a window that need a closer look, one bit each.
    struct Marks {
        std::uint64_t Separators;  // bytes that end a cell
        std::uint64_t Points;
        std::uint64_t Digits;
        std::uint64_t Stops;  // a Ctrl+Z that ends a file's text
    };

    Marks MarksOf(const Window& w)
    {
        Marks m;
        m.Points = w.Marks([](Block b) { return BytesEqual(b, '.'); });
        m.Digits = w.Marks([](Block b) { return BytesFromTo(b, '0', '9'); });
        if constexpr (Rule == LineRule::File) {
            m.Separators =
                w.Marks([](Block b) { return BytesEqual(b, '\t') | BytesEqual(b, '\r') | BytesEqual(b, '\n'); });
            m.Stops = w.Marks([](Block b) { return BytesEqual(b, CtrlZ); });
        } else {
            // The LF of a CR LF pair ends the line; its CR, like a lone CR
            // or LF, is a byte of the cell that holds no digit.
            const std::uint64_t crs = w.Marks([](Block b) { return BytesEqual(b, '\r'); });
            const std::uint64_t lfs = w.Marks([](Block b) { return BytesEqual(b, '\n'); });
            m.Separators = w.Marks([](Block b) { return BytesEqual(b, '\t'); }) | (lfs & (crs << 1 | crEndedWindow_));
            crEndedWindow_ = crs >> 63;
            m.Stops = 0;
        }
        return m;
    }

    void ScanWindow(std::size_t pos, const Window& w)
    {
        const Marks m = MarksOf(w);
        if (m.Stops == 0 && digitCount_ == 0 && PassOver(pos, m)) return;
        byteblock::ForEachBit(m.Separators | m.Points | m.Digits | m.Stops, [&](std::size_t bit) {
            Look(pos + bit, std::uint64_t{1} << bit, m);
            return !stopped_;
        });
    }

    // Passes over a window in which no digit counts, so that its cells give
    // no row; false, having changed nothing, when a digit may count.
    bool PassOver(std::size_t pos, const Marks& m)
    {
        // Adding the points to the bytes that are no separator carries from
        // each point up to the next separator: a byte is carried into when a
        // point of its cell comes before it. The cell the window starts in
        // carries in when its digits no longer count.
        const std::uint64_t inCells = ~m.Separators;
        const std::uint64_t withPoints = inCells + m.Points;
        const std::uint64_t sum = withPoints + (reading_ ? 0 : 1);
        const bool carriedPastWindow = withPoints < inCells || sum < withPoints;
        const std::uint64_t afterPoint = sum ^ inCells ^ m.Points;
        if ((m.Digits & ~afterPoint) != 0) return false;
        std::uint64_t lastCellDigits = m.Digits;
        if (m.Separators != 0) {
            StartCell(static_cast<std::ptrdiff_t>(pos + byteblock::PastHighestBit(m.Separators)));
            lastCellDigits >>= byteblock::HighestBit(m.Separators);
        }
        cellHasDigit_ |= lastCellDigits != 0;
        reading_ = !carriedPastWindow;
        return true;
    }

    // The byte at `at`, marked by bit in m.
    void Look(std::size_t at, std::uint64_t bit, const Marks& m)
    {
        const auto here = static_cast<std::ptrdiff_t>(at);
        if (m.Separators & bit) {
            EndCell(here + 1);
        } else if (m.Stops & bit) {
            stopped_ = true;
        } else if (m.Points & bit) {
            reading_ = false;
        } else {
            cellHasDigit_ = true;
            if (reading_ &&
                (here - cellStart_ >= static_cast<std::ptrdiff_t>(ImportLineLimit) || !AddDigit(chunk_[at], here)))
                reading_ = false;
        }
    }

    // False, and the cell is spoilt, when the digit is one too many.
    bool AddDigit(char c, std::ptrdiff_t at)
    {
        if (++digitCount_ > MaxImportDigits) return false;
        if (digitCount_ == 1) firstDigit_ = at;
        value_ = value_ * 10 + static_cast<std::uint32_t>(c - '0');
        return true;
    }

    // Ends the cell being read; the next one starts at nextStart.
    void EndCell(std::ptrdiff_t nextStart)
    {
        if (digitCount_ >= 1 && digitCount_ <= MaxImportDigits && !Full()) {
            rows_.push_back(MakeAmountRow(rtl::Currency::FromRaw(std::int64_t{value_} * 10000)));
            std::string scratch;
            const std::string_view own = CellBytes(firstDigit_, scratch);
            nameBytes_.emplace_back(!IsBlankRowName(own) ? own : LineNameBefore(cellStart_));
            stopped_ = Full();
        }
        StartCell(nextStart);
    }

    void StartCell(std::ptrdiff_t start)
    {
        cellStart_ = start;
        reading_ = true;
        cellHasDigit_ = false;
        digitCount_ = 0;
        value_ = 0;
    }

    // Positions count from the start of the chunk being fed; the next one
    // starts by bytes further on.
    void MoveOffsets(std::ptrdiff_t by)
    {
        cellStart_ -= by;
        firstDigit_ -= by;
        askedStart_ -= by;
    }

    // The cell being read from its start to end (chunk-relative), within
    // its first 4096 bytes; scratch holds them when they are not all in
    // the chunk.
    std::string_view CellBytes(std::ptrdiff_t end, std::string& scratch) const
    {
        const std::size_t length =
            static_cast<std::size_t>(std::min(end - cellStart_, static_cast<std::ptrdiff_t>(ImportLineLimit)));
        if (cellStart_ >= 0) return chunk_.substr(static_cast<std::size_t>(cellStart_), length);
        if (length <= cellHead_.size()) return std::string_view(cellHead_).substr(0, length);
        scratch = cellHead_;
        scratch.append(chunk_.substr(0, length - cellHead_.size()));
        return scratch;
    }

    bool EndsLineAt(std::size_t at) const
    {
        const char c = chunk_[at];
        if constexpr (Rule == LineRule::File) return c == '\r' || c == '\n';
        else return c == '\n' && at > 0 && chunk_[at - 1] == '\r';
    }

    bool EndsCellAt(std::size_t at) const { return chunk_[at] == '\t' || EndsLineAt(at); }

    // The name given by the cells of the line in front of the cell that
    // begins at start: the first 4096 bytes of the nearest one that ends at
    // a TAB, holds no digit and is more than blanks. It looks back no
    // further than the cell asked about last (a later one, or the same),
    // whose answer stands when nothing nearer is found.
    const std::string& LineNameBefore(std::ptrdiff_t start)
    {
        std::ptrdiff_t cell = start;
        const std::ptrdiff_t floor = std::max<std::ptrdiff_t>(askedStart_, 0);
        while (cell > askedStart_) {
            const auto separator = static_cast<std::size_t>(cell - 1);
            if (EndsLineAt(separator)) {
                askedName_.clear();
                break;
            }
            bool hasDigit = false;
            cell = static_cast<std::ptrdiff_t>(separator);
            while (cell > floor && !EndsCellAt(static_cast<std::size_t>(cell - 1)))
                hasDigit |= IsAsciiDigit(chunk_[static_cast<std::size_t>(--cell)]);
            const std::string_view inChunk =
                chunk_.substr(static_cast<std::size_t>(cell), separator - static_cast<std::size_t>(cell));
            std::string scratch;
            std::string_view head = inChunk.substr(0, ImportLineLimit);
            if (cell == floor && askedStart_ < 0) {  // the cell began in an earlier chunk
                cell = askedStart_;
                hasDigit |= earlierPartHasDigit_;
                scratch = cellHead_;
                scratch.append(inChunk.substr(0, ImportLineLimit - scratch.size()));
                head = scratch;
            }
            if (!hasDigit && !IsBlankRowName(head)) {
                askedName_.assign(head);
                break;
            }
        }
        askedStart_ = start;
        return askedName_;
    }

    static bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

    // Before the chunk goes: copies what of it the cell being read and the
    // rows of its line may still need.
    void KeepCellsPastChunk()
    {
        LineNameBefore(cellStart_);
        earlierPartHasDigit_ = cellHasDigit_;
        std::string scratch;
        const std::string_view head = CellBytes(static_cast<std::ptrdiff_t>(chunk_.size()), scratch);
        if (cellStart_ >= 0 || head.size() != cellHead_.size()) cellHead_.assign(head);
    }

    std::size_t room_;
    std::vector<std::string> rows_;
    std::vector<std::string> nameBytes_;  // one per row
    bool stopped_ = room_ == 0;           // the room is filled, or a Ctrl+Z has ended the text
    std::string_view chunk_;              // the chunk being fed
    // The cell being read; positions count from the current chunk's start.
    std::ptrdiff_t cellStart_ = 0;      // where it began
    std::string cellHead_;              // its first bytes in earlier chunks, up to 4096
    bool earlierPartHasDigit_ = false;  // its bytes in earlier chunks hold an ASCII digit
    bool reading_ = true;               // its digits still count
    bool cellHasDigit_ = false;         // it holds an ASCII digit anywhere
    int digitCount_ = 0;
    std::ptrdiff_t firstDigit_ = 0;  // where its first counted digit lies
    std::uint32_t value_ = 0;
    // The last answer of LineNameBefore, and the cell start it was for.
    std::ptrdiff_t askedStart_ = 0;
    std::string askedName_;
    std::uint64_t crEndedWindow_ = 0;  // staged: 1 when the last window ended with a CR
};

// Runs a scanner over staged text or over the file at Path.
RowScanner<LineRule::Staged> ScanStaged(std::string_view Text, std::int32_t Room)
{
    RowScanner<LineRule::Staged> scanner(Room);
    scanner.Feed(Text);
    scanner.Finish();
    return scanner;
}

// Runs a scanner over what the descriptor fd holds from where it stands,
// telling progress after every piece of it; no value when progress stopped
// it. path names the file in errors.
std::optional<RowScanner<LineRule::File>> ScanDescriptor(int fd, const std::string& path, std::int32_t Room,
                                                         const ImportProgress& progress)
{
    RowScanner<LineRule::File> scanner(Room);
    const std::uint64_t size = rtl::RegularFileSize(fd, path);
    std::string buffer(1 << 16, '\0');
    std::optional<Utf16ToUtf8> utf16;
    std::uint64_t done = 0;
    bool mayBeAtHole = true;
    for (bool more = !scanner.Full(); more;) {
        // The holes of a sparse file hold zeros, which as text are so many
        // NUL characters: they are passed over without reading them. A hole
        // is looked for at the start and after a piece that ended in a zero,
        // so that text without holes costs no look.
        if (mayBeAtHole && (!utf16 || utf16->AtCharacterStart())) {
            const std::uint64_t hole = rtl::SkipHole(fd, path);
            scanner.SkipZeros(utf16 ? hole / 2 : hole);
            done += hole;
        }
        const std::size_t n = done == 0 ? rtl::ReadTextStart(fd, buffer.data(), buffer.size(), path)
                                        : rtl::ReadSome(fd, buffer.data(), buffer.size(), path);
        std::string_view chunk(buffer.data(), n);
        mayBeAtHole = n > 0 && chunk.back() == '\0';
        if (done == 0) utf16 = Utf16ToUtf8::Recognise(chunk);
        done += n;
        more = n > 0 && scanner.Feed(utf16 ? utf16->Convert(chunk) : chunk);
        if (!progress(done, size)) return std::nullopt;
    }
    scanner.Finish();
    return scanner;
}

std::optional<RowScanner<LineRule::File>> ScanFile(const std::string& path, std::int32_t Room,
                                                   const ImportProgress& progress)
{
    const rtl::FileDescriptor fd = rtl::OpenForReading(path);
    return ScanDescriptor(fd.get(), path, Room, progress);
}

const ImportProgress ReadToTheEnd = [](std::uint64_t, std::uint64_t) { return true; };

template <LineRule Rule>
NamedImportResult WithNames(RowScanner<Rule>&& scanner)
{
    std::vector<std::string> nameBytes;
    ImportResult rows = scanner.TakeRows(&nameBytes);
    NamedImportResult result{std::move(rows.NewRows), {}, rows.Filled};
    result.Names.reserve(nameBytes.size());
    for (const std::string& bytes : nameBytes) result.Names.push_back(CleanRowName(bytes));
    return result;
}

}  // namespace

ImportResult ImportRowsFromText(std::string_view Text, std::int32_t Room) { return ScanStaged(Text, Room).TakeRows(); }

ImportResult ImportRowsFromFile(const std::string& path, std::int32_t Room)
{
    return ScanFile(path, Room, ReadToTheEnd)->TakeRows();
}

std::optional<ImportResult> ImportRowsFromFile(const std::string& path, std::int32_t Room,
                                               const ImportProgress& progress)
{
    std::optional<RowScanner<LineRule::File>> scanner = ScanFile(path, Room, progress);
    if (!scanner) return std::nullopt;
    return scanner->TakeRows();
}

NamedImportResult ImportNamedRowsFromText(std::string_view Text, std::int32_t Room)
{
    return WithNames(ScanStaged(Text, Room));
}

NamedImportResult ImportNamedRowsFromFile(const std::string& path, std::int32_t Room)
{
    return WithNames(*ScanFile(path, Room, ReadToTheEnd));
}

std::optional<NamedImportResult> ImportNamedRowsFromFile(const std::string& path, std::int32_t Room,
                                                         const ImportProgress& progress)
{
    std::optional<RowScanner<LineRule::File>> scanner = ScanFile(path, Room, progress);
    if (!scanner) return std::nullopt;
    return WithNames(std::move(*scanner));
}

NamedImportResult ImportNamedRowsFromDescriptor(int fd, const std::string& name, std::int32_t Room)
{
    return WithNames(*ScanDescriptor(fd, name, Room, ReadToTheEnd));
}

std::vector<std::string> SplitFileLines(std::string_view Bytes)
{
    Bytes = Bytes.substr(0, Bytes.find(CtrlZ));
    std::vector<std::string> lines;
    while (!Bytes.empty()) {
        const auto end = Bytes.find_first_of("\r\n");
        lines.emplace_back(Bytes.substr(0, end));
        if (end == std::string_view::npos) break;
        Bytes.remove_prefix(end + (Bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
    return lines;
}

std::int64_t CountStagedLines(std::string_view Text)
{
    std::int64_t count = 0;
    for (auto pos = Text.find("\r\n"); pos != std::string_view::npos; pos = Text.find("\r\n", pos + 2)) ++count;
    const bool endsWithLineEnd = Text.size() >= 2 && Text.substr(Text.size() - 2) == "\r\n";
    if (!Text.empty() && !endsWithLineEnd) ++count;
    return count;
}
