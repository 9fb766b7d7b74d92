// The payroll-sheet reader: lines cut into cells, the headings found, the
// name and amount columns chosen, and every row taken or counted with its
// reason.
#include "sheet/SheetReader.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "common/RQ_Kyotu.h"
#include "core/RowName.h"
#include "core/Utf16ToUtf8.h"
#include "rtl/Cp932.h"
#include "rtl/File.h"
#include "rtl/TextKind.h"
#include "sheet/SheetCells.h"

namespace {

using namespace std::string_view_literals;

// How the non-ASCII bytes of a text are read: as code page 932, or as UTF-8
// wherever a cell is valid UTF-8 (and as code page 932 elsewhere).
enum class TextCode { Cp932, Utf8WhenValid };

constexpr std::size_t FirstBlockBytes = 1 << 16;  // what the encoding and separator are told from
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF"sv;

// Rows held before the columns are chosen: the headings and the rows below
// them, up to so many rows or bytes; the rest of a bigger sheet is read row
// by row with the columns those chose.
constexpr std::size_t ChoiceRows = std::size_t{4} * MaxRows;
constexpr std::size_t ChoiceBytes = std::size_t{4} << 20;  // counting what each cell and row takes in memory
constexpr std::size_t MaxListedErrors = MaxRows;           // error rows kept in Errors; all are counted

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Valid UTF-8, but for a character cut at its end where the text goes on.
bool IsUtf8Start(std::string_view text, bool whole)
{
    for (std::size_t cut = 0; cut <= (whole ? 0 : 3) && cut <= text.size(); ++cut)
        if (rtl::IsUtf8(text.substr(0, text.size() - cut))) return true;
    return false;
}

// The code of a text told from its start, up to its end or its Ctrl+Z.
TextCode CodeOf(std::string_view start, bool whole)
{
    const std::size_t end = start.find(CtrlZ);
    if (end != std::string_view::npos) start = start.substr(0, end);
    return IsUtf8Start(start, whole || end != std::string_view::npos) ? TextCode::Utf8WhenValid : TextCode::Cp932;
}

// The UTF-8 of a cell: the cell itself where it is, else its text in scratch.
std::string_view Utf8Of(std::string_view raw, TextCode code, std::string& scratch)
{
    if (IsAscii(raw) || (code == TextCode::Utf8WhenValid && rtl::IsUtf8(raw))) return raw;
    scratch = rtl::Cp932ToUtf8(raw);
    return scratch;
}

std::string CellUtf8(std::string_view raw, TextCode code)
{
    std::string scratch;
    return std::string(Utf8Of(raw, code, scratch));
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A title as compared: no blanks at the ends, nor a unit such as (円).
std::string_view TitleKey(std::string_view title)
{
    title = TrimBlanks(title);
    for (const std::string_view unit : {"(円)"sv, "（円）"sv, "[円]"sv, "［円］"sv})
        if (title.size() > unit.size() && EndsWith(title, unit))
            return TrimBlanks(title.substr(0, title.size() - unit.size()));
    return title;
}

// Where pay is split into bank transfer and cash, only the cash is paid in
// notes and coins: the cash titles come first.
constexpr std::string_view AmountTitles[] = {"現金支給額"sv, "現金支給"sv, "差引支給額"sv, "支給額"sv,
                                             "手取額"sv,     "手取り"sv,   "支払額"sv,     "金額"sv};
constexpr std::string_view NameTitles[] = {"氏名"sv, "名前"sv, "従業員名"sv, "社員名"sv, "スタッフ氏名"sv, "名称"sv};

// Columns that the fallback never takes for the amount: bank transfers, and
// numbers and codes that are no money.
bool NeverTheAmount(std::string_view title)
{
    for (const std::string_view part :
         {"振込"sv, "No"sv, "NO"sv, "no"sv, "番号"sv, "コード"sv, "ID"sv, "ＮＯ"sv, "Ｎｏ"sv, "№"sv})
        if (title.find(part) != std::string_view::npos) return true;
    return false;
}

// Whether a name cell (UTF-8) marks a row of sums: 合計, 総計, 小計, 計 with
// any blanks.
bool IsTotalName(std::string_view cell)
{
    if (cell.size() > 24) return false;
    std::string bare;
    for (std::string_view rest = TrimBlanks(cell); !rest.empty(); rest = TrimBlanks(rest)) {
        const std::size_t end = std::min(rest.find(' '), rest.find("\u3000"sv));
        bare.append(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    return bare == "合計"sv || bare == "総計"sv || bare == "小計"sv || bare == "計"sv;
}

// The cells of a row.
struct Cells {
    const std::string_view* Data;
    std::size_t Count;
    const std::string_view* begin() const { return Data; }
    const std::string_view* end() const { return Data + Count; }
};

// Reads lines of text into a SheetResult. Text comes in pieces of any size;
// until the columns are chosen the rows are held, then each row is taken as
// it ends.
class SheetScanner {
public:
    SheetScanner(const SheetOptions& options, SheetSeparator separator, TextCode code)
        : options_(options),
          code_(code),
          room_(std::max<std::int32_t>(options.Room, 0))
    {
        result_.Separator = separator;
    }

    // False once a Ctrl+Z has ended the text.
    bool Feed(std::string_view text)
    {
        if (ended_) return false;
        if (afterCr_ && !text.empty() && text[0] == '\n') text.remove_prefix(1);
        afterCr_ = false;
        while (!text.empty()) {
            const std::size_t end = FindLineEnd(text);
            if (end == std::string_view::npos) {
                Carry(text);
                break;
            }
            const char c = text[end];
            if (c == CtrlZ && end == 0 && carry_.empty()) {  // no line has begun
                ended_ = true;
                return false;
            }
            if (carry_.empty()) {
                Line(text.substr(0, end));
            } else {
                Carry(text.substr(0, end));
                Line(carry_);
                carry_.clear();
            }
            if (c == CtrlZ) {
                ended_ = true;
                return false;
            }
            text.remove_prefix(end + 1);
            if (c == '\r') {
                if (text.empty()) afterCr_ = true;
                else if (text[0] == '\n') text.remove_prefix(1);
            }
        }
        return true;
    }

    SheetResult Finish()
    {
        if (!carry_.empty()) Line(carry_);
        carry_.clear();
        if (!chosen_) Choose();
        result_.Blocked = result_.ErrorRows > 0 && !options_.SkipErrorRows;
        return std::move(result_);
    }

private:
    struct HeldRow {
        std::int64_t Line;
        std::vector<std::string> Cells;
        bool HasAmount;
    };

    // Part of a line that goes on in the next piece; a line is kept to the
    // bytes its cells can use.
    void Carry(std::string_view part)
    {
        constexpr std::size_t MaxLineBytes = MaxSheetColumns * (MaxCellBytes + 2);
        carry_.append(part.substr(0, MaxLineBytes - std::min(carry_.size(), MaxLineBytes)));
    }

    void Line(std::string_view line)
    {
        ++line_;
        cells_.Split(line, result_.Separator);
        const Cells cells{cells_.begin(), cells_.Count()};
        if (result_.Preview.size() < PreviewRows) {
            std::vector<std::string>& shown = result_.Preview.emplace_back();
            for (const std::string_view cell : cells_) shown.push_back(CellUtf8(cell, code_));
        }
        if (chosen_) return Row(line_, cells);
        HeldRow& held = held_.emplace_back(HeldRow{line_, {cells_.begin(), cells_.end()}, false});
        heldBytes_ += sizeof held;
        for (const std::string& cell : held.Cells) {
            heldBytes_ +=
                sizeof(std::string) + (cell.size() > 15 ? cell.size() + 16 : 0);  // beyond the string's own room
            held.HasAmount = held.HasAmount || (MayHoldDigit(cell) && ReadAmountCell(Utf8(cell, scratch_)).has_value());
        }
        sawAmount_ = sawAmount_ || held.HasAmount;
        heldBelow_ += sawAmount_;
        if ((sawAmount_ && heldBelow_ >= ChoiceRows) || heldBytes_ >= ChoiceBytes) Choose();
    }

    std::string_view Utf8(std::string_view raw, std::string& scratch) const { return Utf8Of(raw, code_, scratch); }

    // Whether a cell holds nothing but blanks. Most are told without
    // decoding, by a byte that starts no blank.
    bool IsBlank(std::string_view raw) const
    {
        for (const char c : raw) {
            if (c == ' ' || c == '\t') continue;
            if (!MayStartBlank(c)) return false;
            std::string scratch;
            return IsBlankCell(Utf8(raw, scratch));
        }
        return true;
    }

    bool IsBlankRow(Cells cells) const
    {
        return std::all_of(cells.begin(), cells.end(), [this](std::string_view cell) { return IsBlank(cell); });
    }

    std::size_t NonEmptyCells(const HeldRow& row) const
    {
        return static_cast<std::size_t>(std::count_if(row.Cells.begin(), row.Cells.end(),
                                                      [this](const std::string& cell) { return !IsBlank(cell); }));
    }

    // Whether the row holds the title of an amount column: the given one,
    // or one the reader knows.
    bool HoldsAmountTitle(const HeldRow& row) const
    {
        std::string scratch;
        for (const std::string& raw : row.Cells) {
            const std::string_view key = TitleKey(Utf8(raw, scratch));
            if (!options_.AmountColumn.Title.empty() && key == TitleKey(options_.AmountColumn.Title)) return true;
            if (std::find(std::begin(AmountTitles), std::end(AmountTitles), key) != std::end(AmountTitles)) return true;
        }
        return false;
    }

    // The headings end at the first row that holds an amount cell, or just
    // after a row that holds an amount title above it (so that a sheet whose
    // amounts are all unreadable still has data rows to report).
    std::size_t HeadingsEnd(std::size_t& titlesRow) const
    {
        std::size_t end = 0;
        while (end < held_.size() && !held_[end].HasAmount) ++end;
        titlesRow = held_.size();
        for (std::size_t i = 0; i < end; ++i)
            if (HoldsAmountTitle(held_[i])) {
                titlesRow = i;
                return i + 1;
            }
        for (std::size_t i = end; i-- > 0;)
            if (NonEmptyCells(held_[i]) >= 2) {
                titlesRow = i;
                break;
            }
        return end;
    }

    struct ColumnFacts {
        std::size_t NonEmpty = 0, Amounts = 0, WithDigits = 0;
    };

    // A column given by number or title; 0 when it does not exist.
    int GivenColumn(const SheetColumn& given, int columns) const
    {
        if (given.Number > 0) return given.Number <= columns ? given.Number : 0;
        const std::string_view key = TitleKey(given.Title);
        for (int i = 0; i < columns; ++i)
            if (TitleKey(result_.Titles[static_cast<std::size_t>(i)]) == key) return i + 1;
        return 0;
    }

    int TitledColumn(const std::string_view* titles, std::size_t count) const
    {
        for (std::size_t t = 0; t < count; ++t)
            for (std::size_t i = 0; i < result_.Titles.size(); ++i)
                if (TitleKey(result_.Titles[i]) == titles[t]) return static_cast<int>(i) + 1;
        return 0;
    }

    void ChooseAmountColumn(const std::vector<ColumnFacts>& facts)
    {
        const int columns = static_cast<int>(facts.size());
        if (options_.AmountColumn.Given()) {
            result_.AmountColumn = GivenColumn(options_.AmountColumn, columns);
            return;
        }
        result_.AmountColumn = TitledColumn(std::begin(AmountTitles), std::size(AmountTitles));
        for (int i = columns; result_.AmountColumn == 0 && i-- > 0;) {
            const ColumnFacts& f = facts[static_cast<std::size_t>(i)];
            if (f.NonEmpty > 0 && f.Amounts == f.NonEmpty &&
                !NeverTheAmount(result_.Titles[static_cast<std::size_t>(i)]))
                result_.AmountColumn = i + 1;
        }
    }

    void ChooseNameColumn(const std::vector<ColumnFacts>& facts)
    {
        const int columns = static_cast<int>(facts.size());
        if (options_.NameColumn.Given()) {
            result_.NameColumn = GivenColumn(options_.NameColumn, columns);
            return;
        }
        result_.NameColumn = TitledColumn(std::begin(NameTitles), std::size(NameTitles));
        if (result_.NameColumn != 0) return;
        // A family name and a given name: 姓 and 名, or 社員姓 and 社員名.
        for (std::size_t i = 0; i < result_.Titles.size(); ++i) {
            const std::string_view family = TitleKey(result_.Titles[i]);
            if (!EndsWith(family, "姓"sv)) continue;
            const std::string given = std::string(family.substr(0, family.size() - "姓"sv.size())) + "名";
            for (std::size_t j = 0; j < result_.Titles.size(); ++j)
                if (j != i && TitleKey(result_.Titles[j]) == given) {
                    result_.NameColumn = static_cast<int>(i) + 1;
                    result_.GivenNameColumn = static_cast<int>(j) + 1;
                    return;
                }
        }
        for (int i = 0; i < columns; ++i) {
            const ColumnFacts& f = facts[static_cast<std::size_t>(i)];
            if (i + 1 != result_.AmountColumn && f.NonEmpty > 0 && (f.NonEmpty - f.WithDigits) * 2 > f.NonEmpty) {
                result_.NameColumn = i + 1;
                return;
            }
        }
    }

    void Choose()
    {
        chosen_ = true;
        std::size_t titlesRow = 0;
        const std::size_t headingsEnd = HeadingsEnd(titlesRow);
        std::size_t columns = 0;
        for (const HeldRow& row : held_) columns = std::max(columns, row.Cells.size());
        result_.Titles.assign(columns, std::string());
        if (titlesRow < held_.size())
            for (std::size_t i = 0; i < held_[titlesRow].Cells.size(); ++i)
                result_.Titles[i] = std::string(TrimBlanks(CellUtf8(held_[titlesRow].Cells[i], code_)));
        std::vector<ColumnFacts> facts(columns);
        for (std::size_t r = headingsEnd; r < held_.size(); ++r)
            for (std::size_t i = 0; i < held_[r].Cells.size(); ++i) {
                if (IsBlank(held_[r].Cells[i])) continue;
                ++facts[i].NonEmpty;
                if (!MayHoldDigit(held_[r].Cells[i])) continue;
                const std::string_view cell = Utf8(held_[r].Cells[i], scratch_);
                facts[i].Amounts += ReadAmountCell(cell).has_value();
                facts[i].WithDigits += HoldsDigit(cell);
            }
        ChooseAmountColumn(facts);
        ChooseNameColumn(facts);
        if (result_.AmountColumn > 0) amountTitle_ = TitleKey(result_.Titles[result_.AmountColumn - 1]);
        std::vector<std::string_view> views;
        for (std::size_t r = 0; r < held_.size(); ++r) {
            const HeldRow& row = held_[r];
            views.assign(row.Cells.begin(), row.Cells.end());
            const Cells cells{views.data(), views.size()};
            if (r < headingsEnd) Skip(IsBlankRow(cells) ? SheetSkip::Blank : SheetSkip::Heading);
            else Row(row.Line, cells);
        }
        held_ = {};
    }

    void Skip(SheetSkip why) { ++result_.Skipped[static_cast<std::size_t>(why)]; }

    static std::string_view CellOf(Cells cells, int column)
    {
        return column > 0 && static_cast<std::size_t>(column) <= cells.Count ? cells.Data[column - 1] : ""sv;
    }

    // Whether a cell names a row of sums; most cells are told by their bytes
    // alone, as no 計 stands in them.
    bool IsTotalCell(std::string_view raw) const
    {
        // 計 is E8 A8 88 in UTF-8 and 8C 76 in code page 932.
        const auto holdsKei = [raw] {
            for (std::size_t i = 0; i + 1 < raw.size(); ++i)
                if ((raw[i] == '\xA8' && raw[i + 1] == '\x88') || (raw[i] == '\x8C' && raw[i + 1] == '\x76'))
                    return true;
            return false;
        };
        if (raw.size() > 24 || !holdsKei()) return false;
        std::string scratch;
        return IsTotalName(Utf8(raw, scratch));
    }

    bool IsTotalRow(Cells cells) const
    {
        if (IsTotalCell(CellOf(cells, result_.NameColumn))) return true;
        // A row of sums may carry its word in its first cell instead (the No column).
        for (const std::string_view cell : cells)
            if (!IsBlank(cell)) return IsTotalCell(cell);
        return false;
    }

    std::string NameOf(Cells cells) const
    {
        std::string name = CleanRowName(CellUtf8(CellOf(cells, result_.NameColumn), code_));
        if (result_.GivenNameColumn == 0) return name;
        const std::string given = CleanRowName(CellUtf8(CellOf(cells, result_.GivenNameColumn), code_));
        if (!name.empty() && !given.empty()) name += ' ';
        return CleanRowName(name + given);
    }

    void Row(std::int64_t line, Cells cells)
    {
        if (IsTotalRow(cells)) return Skip(SheetSkip::TotalRow);
        const std::string_view raw = CellOf(cells, result_.AmountColumn);
        if (IsBlank(raw)) return Skip(IsBlankRow(cells) ? SheetSkip::Blank : SheetSkip::EmptyAmount);
        const std::string_view cell = Utf8(raw, scratch_);
        const std::optional<std::int64_t> amount = ReadAmountCell(cell);
        if (!amount) {
            // The headings again, as a long sheet repeats them on every page.
            if (!amountTitle_.empty() && TitleKey(cell) == amountTitle_) return Skip(SheetSkip::Heading);
            ++result_.ErrorRows;
            if (result_.Errors.size() < MaxListedErrors) result_.Errors.push_back({line, std::string(cell)});
            return;
        }
        if (result_.NewRows.size() >= static_cast<std::size_t>(room_)) {
            ++result_.Dropped;
            return;
        }
        result_.NewRows.push_back(MakeAmountRow(rtl::Currency::FromRaw(*amount * 10000)));
        result_.Names.push_back(NameOf(cells));
        result_.Total += *amount;
    }

    const SheetOptions options_;
    const TextCode code_;
    const std::int32_t room_;
    SheetResult result_;
    std::string carry_;     // the line going on in the next piece
    bool afterCr_ = false;  // the last piece ended in CR: an LF first in the next belongs to it
    bool ended_ = false;    // a Ctrl+Z ended the text
    std::int64_t line_ = 0;
    LineCells cells_;      // of the line being read
    std::string scratch_;  // a cell's UTF-8 where it needs decoding
    // Until the columns are chosen.
    bool chosen_ = false;
    std::vector<HeldRow> held_;
    std::size_t heldBytes_ = 0;
    bool sawAmount_ = false;
    std::size_t heldBelow_ = 0;  // held rows from the first with an amount cell
    std::string amountTitle_;
};

// Bytes of a file or the clipboard made ready for the scanner: UTF-16 turned
// into UTF-8, a byte order mark passed over, and the encoding of the rest
// told from the first piece.
class SheetInput {
public:
    // The text of the next piece of bytes, valid until the next call. The
    // first piece tells the encoding; Whole when no more pieces follow.
    std::string_view Take(std::string_view bytes, bool whole)
    {
        if (!started_) {
            started_ = true;
            utf16_ = Utf16ToUtf8::Recognise(bytes);
            if (!utf16_ && bytes.substr(0, Utf8Mark.size()) == Utf8Mark) bytes.remove_prefix(Utf8Mark.size());
            const std::string_view text = utf16_ ? utf16_->Convert(bytes) : bytes;
            if (!utf16_) code_ = CodeOf(text.substr(0, FirstBlockBytes), whole && text.size() <= FirstBlockBytes);
            return text;
        }
        return utf16_ ? utf16_->Convert(bytes) : bytes;
    }

    TextCode Code() const { return code_; }

private:
    bool started_ = false;
    std::optional<Utf16ToUtf8> utf16_;
    TextCode code_ = TextCode::Utf8WhenValid;
};

SheetSeparator SeparatorFor(const SheetOptions& options, std::string_view start, TextCode code, bool whole)
{
    if (options.Separator != SheetSeparator::Automatic) return options.Separator;
    const std::size_t end = start.find(CtrlZ);
    whole = (whole && start.size() <= FirstBlockBytes) || end < FirstBlockBytes;
    start = start.substr(0, std::min(end, FirstBlockBytes));
    if (code == TextCode::Cp932) return ChooseSeparator(start, whole, rtl::Cp932ToUtf8);
    return ChooseSeparator(start, whole);
}

// Reads the descriptor to its end (or its Ctrl+Z); no value when Progress
// stopped it.
std::optional<SheetResult> ReadSheetDescriptorImpl(int fd, const std::string& name, const SheetOptions& options,
                                                   const ImportProgress& progress)
{
    const std::uint64_t size = rtl::RegularFileSize(fd, name);
    std::string buffer(FirstBlockBytes, '\0');
    std::size_t n = rtl::ReadTextStart(fd, buffer.data(), buffer.size(), name);
    bool more = n > 0;
    // The first block whole, so that the encoding and separator are told from it.
    while (more && n < buffer.size()) {
        const std::size_t got = rtl::ReadSome(fd, buffer.data() + n, buffer.size() - n, name);
        more = got > 0;
        n += got;
    }
    SheetInput input;
    const std::string_view first = input.Take(std::string_view(buffer.data(), n), !more);
    SheetScanner scanner(options, SeparatorFor(options, first, input.Code(), !more), input.Code());
    std::uint64_t done = n;
    bool going = scanner.Feed(first);
    if (!progress(done, size)) return std::nullopt;
    while (more && going) {
        const std::size_t got = rtl::ReadSome(fd, buffer.data(), buffer.size(), name);
        more = got > 0;
        done += got;
        going = scanner.Feed(input.Take(std::string_view(buffer.data(), got), false));
        if (!progress(done, size)) return std::nullopt;
    }
    return scanner.Finish();
}

// The text of Bytes as UTF-8; Whole when they are all there is.
std::string Decode(std::string_view bytes, bool whole)
{
    SheetInput input;
    std::string_view text = input.Take(bytes, whole);
    text = text.substr(0, text.find(CtrlZ));
    if (input.Code() == TextCode::Cp932) return rtl::Cp932ToUtf8(text);
    if (rtl::IsUtf8(text)) return std::string(text);
    std::string utf8;  // UTF-8 lines among code page 932 ones
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        utf8 += CellUtf8(line, TextCode::Utf8WhenValid);
        text.remove_prefix(line.size());
    }
    return utf8;
}

const ImportProgress ReadToTheEnd = [](std::uint64_t, std::uint64_t) { return true; };

// A CSV field: quoted when it holds a comma, a quote, a line end or blanks
// at its ends.
std::string CsvField(std::string_view text)
{
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// A row's name in the named list. A name a spreadsheet would take for a
// formula, or the sheet reader for a row of sums, gets a leading
// apostrophe, which the reader trims from names again.
std::string NameField(std::string_view name)
{
    const bool formula = !name.empty() && (name[0] == '=' || name[0] == '+' || name[0] == '@');
    return CsvField(formula || IsTotalName(name) ? "'" + std::string(name) : std::string(name));
}

}  // namespace

SheetResult ReadSheetText(std::string_view Text, const SheetOptions& options)
{
    SheetScanner scanner(options, SeparatorFor(options, Text, TextCode::Utf8WhenValid, true), TextCode::Utf8WhenValid);
    scanner.Feed(Text);
    return scanner.Finish();
}

std::string DecodeSheetBytes(std::string_view Bytes) { return Decode(Bytes, true); }

std::optional<SheetResult> ReadSheetFile(const std::string& path, const SheetOptions& options,
                                         const ImportProgress& progress)
{
    const rtl::FileDescriptor fd = rtl::OpenForReading(path);
    return ReadSheetDescriptorImpl(fd.get(), path, options, progress);
}

SheetResult ReadSheetDescriptor(int fd, const std::string& name, const SheetOptions& options)
{
    return *ReadSheetDescriptorImpl(fd, name, options, ReadToTheEnd);
}

bool LooksLikeSheet(std::string_view Bytes)
{
    const bool whole = Bytes.size() <= FirstBlockBytes;
    const std::string text = Decode(Bytes.substr(0, FirstBlockBytes), whole);
    const SheetSeparator separator = ChooseSeparator(text, whole);
    if (separator == SheetSeparator::Comma && text.find(',') != std::string::npos) return true;
    LineCells cells;
    bool headings = false;  // leading rows without an amount, one with two cells or more
    bool leading = true;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find_first_of("\r\n");
        if (end == std::string_view::npos && !whole) break;  // cut off: not looked at
        cells.Split(rest.substr(0, end), separator);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        std::size_t withDigits = 0, nonEmpty = 0;
        bool amount = false;
        for (const std::string_view cell : cells) {
            withDigits += HoldsDigit(cell);
            nonEmpty += !IsBlankCell(cell);
            amount = amount || ReadAmountCell(cell).has_value();
        }
        if (withDigits >= 2) return true;
        if (leading && !amount) headings = headings || nonEmpty >= 2;
        else if (leading && amount) {
            if (headings) return true;
            leading = false;
        }
    }
    return false;
}

bool FileLooksLikeSheet(const std::string& path)
{
    constexpr std::size_t HeadBytes = std::size_t{64} * 1024;
    try {
        const rtl::FileDescriptor fd = rtl::OpenForReading(path);
        std::string head(HeadBytes, '\0');
        std::size_t filled = 0;
        while (filled < head.size()) {
            const std::size_t n = rtl::ReadSome(fd.get(), head.data() + filled, head.size() - filled, path);
            if (n == 0) break;
            filled += n;
        }
        head.resize(filled);
        return LooksLikeSheet(head);
    } catch (const std::system_error&) {
        return false;
    }
}

std::string NamedListCsv(const std::vector<std::string>& Rows, const std::vector<std::string>& names)
{
    std::string csv = std::string(Utf8Mark) + "氏名,支給額\r\n";
    for (std::size_t i = 0; i < Rows.size(); ++i)
        csv += NameField(i < names.size() ? names[i] : ""sv) + "," + ExtractIntDigits(Rows[i]) + "\r\n";
    return csv;
}
