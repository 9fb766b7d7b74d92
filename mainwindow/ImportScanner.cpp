// The import: amount rows read out of staged text and of files.
#include <cstdint>
#include <cstring>

#include "mainwindow/ByteBlock.h"
#include "mainwindow/MabrinLogic.h"
#include "rtl/File.h"

namespace {

// The import looks at every byte of a file, so it tests sixteen bytes at a
// time.
using byteblock::Block;
using byteblock::BytesEqual;
using byteblock::BytesFromTo;
using byteblock::LoadBlock;
using byteblock::MarkBits;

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
template <LineRule Rule>
class RowScanner {
public:
    explicit RowScanner(std::int32_t room) : room_(room > 0 ? static_cast<std::size_t>(room) : 0) {}

    bool Full() const { return rows_.size() >= room_; }

    // Returns false once the room is filled or a Ctrl+Z has ended the text.
    bool Feed(std::string_view chunk)
    {
        if (stopped_) return false;
        std::size_t pos = 0;
        for (; chunk.size() - pos >= sizeof(Block) && !stopped_; pos += sizeof(Block))
            ScanBlock(chunk, pos, LoadBlock(chunk.data() + pos));
        if (pos < chunk.size() && !stopped_) {
            char last[sizeof(Block)] = {};  // no test marks a zero byte
            std::memcpy(last, chunk.data() + pos, chunk.size() - pos);
            ScanBlock(chunk, pos, LoadBlock(last));
        }
        cellStart_ -= static_cast<std::ptrdiff_t>(chunk.size());
        return !stopped_;
    }

    // The end of the text ends the last cell.
    void Finish() { EndCell(0); }

    ImportResult TakeResult()
    {
        ImportResult result;
        result.Filled = room_ > 0 && rows_.size() == room_;
        result.NewRows = std::move(rows_);
        return result;
    }

private:
    static Block SeparatorMarks(Block b)
    {
        const Block tabs = BytesEqual(b, '\t');
        if constexpr (Rule == LineRule::File)
            return tabs | BytesEqual(b, '\r') | BytesEqual(b, '\n');
        else
            return tabs;
    }

    // Bytes that need a closer look: points and digits (and "/", which lies
    // between them), and a Ctrl+Z or a CR that may end something.
    static Block OtherMarks(Block b)
    {
        const Block numbers = BytesFromTo(b, '.', '9');
        if constexpr (Rule == LineRule::File)
            return numbers | BytesEqual(b, CtrlZ);
        else
            return numbers | BytesEqual(b, '\r');
    }

    void ScanBlock(std::string_view chunk, std::size_t pos, Block b)
    {
        const Block separatorMarks = SeparatorMarks(b), otherMarks = OtherMarks(b);
        const MarkBits all(separatorMarks | otherMarks);
        if (!all.Any()) return;
        if (digitCount_ == 0 && !MarkBits(otherMarks).Any()) {
            // Every cell that ends here holds no digit; only the last one
            // begun counts on.
            const std::size_t past = MarkBits(separatorMarks).PastLast();
            cellStart_ = past != 0 ? static_cast<std::ptrdiff_t>(pos + past) : cellStart_;
            reading_ = reading_ || past != 0;
            return;
        }
        all.ForEach([&](std::size_t at) {
            Look(chunk, pos + at);
            return !stopped_;
        });
    }

    void Look(std::string_view chunk, std::size_t at)
    {
        const char c = chunk[at];
        if (c == '\t' || (Rule == LineRule::File && (c == '\r' || c == '\n'))) {
            EndCell(static_cast<std::ptrdiff_t>(at + 1));
        } else if (c == CtrlZ) {
            stopped_ = true;
        } else if (c == '\r') {  // staged: a line end only before an LF
            if (at + 1 < chunk.size() && chunk[at + 1] == '\n') EndCell(static_cast<std::ptrdiff_t>(at + 2));
        } else if (reading_ && c != '/') {
            const bool inLimit = static_cast<std::ptrdiff_t>(at) - cellStart_ < static_cast<std::ptrdiff_t>(ImportLineLimit);
            if (!inLimit || c == '.' || !AddDigit(c)) reading_ = false;
        }
    }

    // False, and the cell is spoilt, when the digit is one too many.
    bool AddDigit(char c)
    {
        if (++digitCount_ > MaxImportDigits) return false;
        value_ = value_ * 10 + static_cast<std::uint32_t>(c - '0');
        return true;
    }

    // Ends the cell being read; the next one starts at nextStart.
    void EndCell(std::ptrdiff_t nextStart)
    {
        if (digitCount_ >= 1 && digitCount_ <= MaxImportDigits && !Full()) {
            rows_.push_back(MakeAmountRow(rtl::Currency::FromRaw(std::int64_t{value_} * 10000)));
            stopped_ = Full();
        }
        cellStart_ = nextStart;
        reading_ = true;
        digitCount_ = 0;
        value_ = 0;
    }

    std::size_t room_;
    std::vector<std::string> rows_;
    bool stopped_ = room_ == 0;  // the room is filled, or a Ctrl+Z has ended the text
    // The cell being read.
    std::ptrdiff_t cellStart_ = 0;  // where it began, counted from the current chunk's start
    bool reading_ = true;           // its digits still count
    int digitCount_ = 0;
    std::uint32_t value_ = 0;
};

}  // namespace

ImportResult ImportRowsFromText(std::string_view Text, std::int32_t Room)
{
    RowScanner<LineRule::Staged> scanner(Room);
    scanner.Feed(Text);
    scanner.Finish();
    return scanner.TakeResult();
}

ImportResult ImportRowsFromFile(const std::string& Path, std::int32_t Room)
{
    RowScanner<LineRule::File> scanner(Room);
    const rtl::FileDescriptor fd = rtl::OpenForReading(Path);
    std::string buffer(1 << 16, '\0');
    for (bool more = !scanner.Full(); more;) {
        const std::size_t n = rtl::ReadSome(fd.get(), buffer.data(), buffer.size(), Path);
        more = n > 0 && scanner.Feed(std::string_view(buffer.data(), n));
    }
    scanner.Finish();
    return scanner.TakeResult();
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
