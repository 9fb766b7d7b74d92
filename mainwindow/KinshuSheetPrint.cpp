/*
 * Draws the cash denomination sheet and the payday papers onto a paged Qt device, or into PDF
 * bytes that go to a file. One painter class lays the plain sheet out from the device's pixel
 * size; the other works in millimetres and draws the sheet, bank order, envelope slips and count
 * check. The public paint functions begin a QPainter, build one of these painters on it and pass a
 * draw-by-index callback to a shared page loop, which honours page ranges and ends the painting.
 * The PDF functions run the same paint functions on an in-memory writer, where an empty result
 * stands for failure.
 */
#include "mainwindow/KinshuSheetPrint.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <functional>
#include <optional>
#include <system_error>

#include "mainwindow/LaidOutTexts.h"
#include "rtl/TempFile.h"

namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The IPA fonts: a PDF carries their text as the characters drawn, where
// other CJK fonts hand some ideographs out as look-alike radicals. Figures
// take the fixed-pitch face so that their digits line up.
QFont SheetFont(bool figures, qreal pixelSize)
{
    QFont font;
    font.setFamilies(figures ? QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")}
                             : QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    // The size is rounded to whole pixels and kept at 1 or more, since Qt refuses a pixel size of
    // zero or less; 0.3 rounds to 0 and becomes 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

// Width starts at 0 and is filled in once the cells have been measured. Figures picks the face for
// measuring and drawing, and also decides in DrawCells whether a cell may be shrunk and cut short.
struct Column {
    QString Header;
    Qt::Alignment Align;
    bool Figures = true;
    qreal Width = 0;
};

const QColor RuleColour(150, 150, 150);
const QColor HeaderShade(228, 228, 228);
const QColor TotalShade(242, 242, 242);

// Lays the sheet out for one device and draws its pages. Lengths are in the
// device's pixels; the table's lines share the body's height evenly.
class SheetPainter {
public:
    // The initialisers lean on the order in which the members are declared: Mm() reads
    // pixelsPerMm_, lineHeight_ needs bodyTop_, and padding_ needs lineHeight_. On an A4 page with
    // 12 mm margins the paint area is 273 mm high, so 273 - 18 - 8 = 247 mm is shared among
    // SheetLinesPerPage lines. The sheet, painter and device are held by reference and must
    // outlive this object.
    SheetPainter(const KinshuSheet& sheet, QPainter& painter, const QPagedPaintDevice& device)
        : sheet_(sheet),
          painter_(painter),
          device_(device),
          pixelsPerMm_(device.logicalDpiY() / 25.4),
          width_(device.width()),
          bodyTop_(Mm(18)),
          lineHeight_((device.height() - bodyTop_ - Mm(8)) / SheetLinesPerPage),
          padding_(lineHeight_ * 0.3),
          texts_(painter)
    {
        LayOutColumns();
    }

    void DrawPage(std::size_t index)
    {
        const SheetPage& page = sheet_.Pages[index];
        DrawHeading(index);
        // The table comes first because its height decides where the bank summary starts: one
        // blank line under the table, or right at the top of the body on a page with neither rows
        // nor a total.
        qreal y = bodyTop_;
        if (page.RowCount > 0 || page.TotalLine) {
            y = DrawTable(page, y);
            y += lineHeight_;
        }
        if (page.BankSummary) DrawBankSummary(y);
    }

private:
    qreal Mm(qreal mm) const { return mm * pixelsPerMm_; }

    // The line's cells, column by column.
    std::vector<QString> Cells(const SheetLine& line, const QString& label) const
    {
        // The order here must match the order in which LayOutColumns adds the columns, with the
        // same two conditions, because cells and columns are paired by index alone. A line needs
        // one entry in Counts for each of the sheet's DenomColumns.
        std::vector<QString> cells{label};
        if (sheet_.ShowsNames) cells.push_back(Utf8(line.Name));
        cells.push_back(Utf8(line.Amount));
        for (const std::string& count : line.Counts) cells.push_back(Utf8(count));
        if (sheet_.ShowsRemainder) cells.push_back(Utf8(line.Remainder));
        return cells;
    }

    // Each column as wide as its widest cell on any page, the denominations
    // all alike. A table wider than the page is drawn smaller; a narrower one
    // lets the names take up to three tenths of the page and spreads the rest
    // over every column but No.
    void LayOutColumns()
    {
        tableFontSize_ = lineHeight_ * 0.6;
        columns_.push_back({QStringLiteral("No."), Qt::AlignRight});
        if (sheet_.ShowsNames) columns_.push_back({QStringLiteral("名前"), Qt::AlignLeft, false});
        columns_.push_back({QStringLiteral("金額"), Qt::AlignRight});
        // These two indexes bracket the denomination columns. With names shown and ten
        // denominations, firstDenom is 3 (No., name and amount come before) and endDenoms is 13,
        // which is where the remainder column goes if there is one.
        const std::size_t firstDenom = columns_.size();
        for (const std::string& denom : sheet_.DenomColumns) columns_.push_back({Utf8(denom), Qt::AlignRight});
        const std::size_t endDenoms = columns_.size();
        if (sheet_.ShowsRemainder) columns_.push_back({QStringLiteral("余"), Qt::AlignRight});

        const QFont text = SheetFont(false, tableFontSize_), figures = SheetFont(true, tableFontSize_);
        auto widen = [&](const std::vector<QString>& cells) {
            for (std::size_t c = 0; c < cells.size(); ++c)
                columns_[c].Width =
                    std::max(columns_[c].Width, texts_.Width(columns_[c].Figures ? figures : text, cells[c]));
        };
        // This assignment starts each width at its header's, and widen() only ever raises it, so
        // the headers have to be measured before the rows and the total.
        for (Column& column : columns_) column.Width = texts_.Width(text, column.Header);
        for (const SheetLine& line : sheet_.Lines) widen(Cells(line, Utf8(line.Number)));
        widen(Cells(sheet_.Total, QStringLiteral("合計")));
        // widen() measured this label in the figures' face, as it does for the whole first column;
        // here it is measured in the proportional face too and the wider result wins.
        columns_[0].Width = std::max(columns_[0].Width, texts_.Width(text, QStringLiteral("合計")));
        qreal denomWidth = 0;
        for (std::size_t c = firstDenom; c < endDenoms; ++c) denomWidth = std::max(denomWidth, columns_[c].Width);
        for (std::size_t c = firstDenom; c < endDenoms; ++c) columns_[c].Width = denomWidth;
        const qreal nameShare = width_ * 0.3;
        // The cap is applied before the padding is added, so a capped name column ends up at three
        // tenths of the page plus its padding. Names wider than that are dealt with one by one in
        // DrawCells.
        if (sheet_.ShowsNames) columns_[1].Width = std::min(columns_[1].Width, nameShare);

        qreal natural = 0;
        // The inner += runs first: it adds the padding on both sides to the column, and the padded
        // width is then added to the sum.
        for (Column& column : columns_) natural += column.Width += 2 * padding_;
        if (natural > width_) {
            // Type, padding and widths shrink by the same factor, so what fitted still fits apart
            // from the rounding of the type size. A natural width of 1200 on a page of 1000 gives
            // 0.833: 30-pixel type becomes 25, and the columns add up to 1000.
            const qreal scale = width_ / natural;
            tableFontSize_ *= scale;
            padding_ *= scale;
            for (Column& column : columns_) column.Width *= scale;
        } else {
            SpreadRoom(natural, nameShare);
        }
        // These fonts are made only after any scaling. The bank summary uses them too, so it must
        // not be drawn before this method has run.
        tableText_ = SheetFont(false, tableFontSize_);
        tableFigures_ = SheetFont(true, tableFontSize_);
    }

    // Widens the columns from their natural width to the page's.
    void SpreadRoom(qreal natural, qreal nameShare)
    {
        // For example, with a page of 1000, a natural width of 700, eight columns and a name
        // column of 150: the names may grow to 300 and take 150, and the other 150 is shared by
        // six columns, 25 each.
        qreal extra = width_ - natural;
        // The first column is left out here and the names just below. The amount column is there
        // on any sheet, so at least one column remains and the division cannot be by zero.
        std::size_t sharing = columns_.size() - 1;
        if (sheet_.ShowsNames) {
            // The lower bound of 0 matters when the padding has already taken the name column past
            // its share; without it the column would be narrowed and the others would get the
            // difference.
            const qreal toNames = std::min(extra, std::max<qreal>(0, nameShare - columns_[1].Width));
            columns_[1].Width += toNames;
            extra -= toNames;
            --sharing;
        }
        for (std::size_t c = 1; c < columns_.size(); ++c)
            if (!(sheet_.ShowsNames && c == 1)) columns_[c].Width += extra / static_cast<qreal>(sharing);
    }

    void DrawHeading(std::size_t index)
    {
        painter_.setPen(Qt::black);
        const QFont small = SheetFont(false, Mm(3.4));
        // The title at the left and the two small lines at the right use overlapping bands within
        // the top 10 mm, clear of the table, which starts at bodyTop_ (18 mm).
        texts_.Draw(SheetFont(false, Mm(7)), QRectF(0, 0, width_, Mm(9)), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("金種表"));
        texts_.Draw(small, QRectF(0, 0, width_, Mm(5)), Qt::AlignRight | Qt::AlignVCenter,
                    QStringLiteral("作成日 ") + Utf8(sheet_.DateText));
        QStringList unused;
        for (const std::string& denom : sheet_.UnusedDenoms) unused << Utf8(denom);
        texts_.Draw(small, QRectF(0, Mm(5), width_, Mm(5)), Qt::AlignRight | Qt::AlignVCenter,
                    QStringLiteral("使用しない金種: ") +
                        (unused.isEmpty() ? QStringLiteral("なし") : unused.join(QStringLiteral("、"))));
        // The page number sits in the last 6 mm of the page, inside the 8 mm that the constructor
        // held back when it worked out lineHeight_. The index counts from 0, so the first of three
        // pages reads 1 / 3.
        texts_.Draw(small, QRectF(0, device_.height() - Mm(6), width_, Mm(6)), Qt::AlignHCenter | Qt::AlignBottom,
                    QStringLiteral("%1 / %2").arg(index + 1).arg(sheet_.Pages.size()));
    }

    // A row of cells in columns from the left edge, in the table's fonts. A
    // text cell (the names) that would not fit is drawn smaller, and cut
    // short when still too wide; the figures' columns fit theirs.
    void DrawCells(qreal y, const std::vector<Column>& columns, const std::vector<QString>& cells, bool centred = false)
    {
        // Each cell is paired with the column of the same index, so cells must hold at least as
        // many entries as columns.
        const LaidOutTexts::Gathering line(texts_);
        qreal x = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const Column& column = columns[c];
            const QRectF box(x + padding_, y, column.Width - 2 * padding_, lineHeight_);
            // x moves on before the empty-cell test, so that a blank cell still takes up its
            // column and the cells after it stay in place.
            x += column.Width;
            if (cells[c].isEmpty()) continue;
            const int flags = (centred ? Qt::AlignHCenter : column.Align) | Qt::AlignVCenter;
            if (column.Figures) {
                texts_.Draw(tableFigures_, box, flags, cells[c]);
                continue;
            }
            QFont font = tableText_;
            QString shown = cells[c];
            // Only text columns are measured again, as only the name column is capped below its
            // widest cell.
            const qreal needed = texts_.Width(font, shown);
            if (needed > box.width()) {
                // The type shrinks in proportion to the room but not below six tenths. A name
                // needing 200 in a box of 150 is drawn at 0.75 of the size; one needing 400 would
                // call for 0.375, gets 0.6, and is then cut with an ellipsis. Eliding also catches
                // a name that is slightly too wide because the pixel size was rounded.
                font.setPixelSize(std::max(1, qRound(tableFontSize_ * std::max(0.6, box.width() / needed))));
                shown = QFontMetricsF(font, &device_).elidedText(shown, Qt::ElideRight, box.width());
            }
            texts_.Draw(font, box, flags, shown);
        }
    }

    // Ruled lines around and between the cells of a block of lines.
    // Every fifth rule of EveryFifthFrom on is darker, to lead the eye along
    // a long table.
    void DrawRules(qreal top, const std::vector<Column>& columns, int lines, const std::vector<int>& heavyUnder,
                   int everyFifthFrom = -1)
    {
        // Rules are numbered by the lines above them: rule i lies under the first i lines. Only 1
        // to lines - 1 are drawn here, since the top and bottom edges belong to the frame.
        const qreal tableWidth = TableWidth(columns);
        const qreal bottom = top + lines * lineHeight_;
        const QPen thin(RuleColour, Mm(0.1)), fifth(Qt::black, Mm(0.15)), heavy(Qt::black, Mm(0.3));
        for (int i = 1; i < lines; ++i) {
            const bool isHeavy = std::find(heavyUnder.begin(), heavyUnder.end(), i) != heavyUnder.end();
            // With a start of 1, the header line, the darker rules are 6, 11, 16 and so on, that
            // is under the 5th, 10th and 15th row. The default of -1 turns them off, and a heavy
            // rule wins where both apply.
            const bool isFifth = everyFifthFrom >= 0 && i > everyFifthFrom && (i - everyFifthFrom) % 5 == 0;
            painter_.setPen(isHeavy ? heavy : isFifth ? fifth : thin);
            painter_.drawLine(QPointF(0, top + i * lineHeight_), QPointF(tableWidth, top + i * lineHeight_));
        }
        painter_.setPen(thin);
        qreal x = 0;
        for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
            x += columns[c].Width;
            painter_.drawLine(QPointF(x, top), QPointF(x, bottom));
        }
        // The frame goes on last so that its heavy line covers the ends of the thin rules. The
        // brush is cleared because drawRect would otherwise fill the table with whatever brush is
        // set.
        painter_.setPen(heavy);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(QRectF(0, top, tableWidth, bottom - top));
    }

    qreal TableWidth(const std::vector<Column>& columns) const
    {
        qreal width = 0;
        for (const Column& column : columns) width += column.Width;
        return width;
    }

    void Shade(qreal y, qreal width, const QColor& colour)
    {
        painter_.fillRect(QRectF(0, y, width, lineHeight_), colour);
    }

    // The header, the page's rows and the 合計 line; returns the y under it.
    qreal DrawTable(const SheetPage& page, qreal top)
    {
        const qreal width = TableWidth(columns_);
        // The table's text goes on the page as one piece, over its shading
        // and under its rules.
        std::optional<LaidOutTexts::Gathering> table(std::in_place, texts_);
        std::vector<QString> header;
        for (const Column& column : columns_) header.push_back(column.Header);
        Shade(top, width, HeaderShade);
        painter_.setPen(Qt::black);
        DrawCells(top, columns_, header, true);
        qreal y = top + lineHeight_;
        std::vector<int> heavyUnder{1};
        for (std::size_t r = page.FirstRow; r < page.FirstRow + page.RowCount; ++r, y += lineHeight_) {
            const SheetLine& line = sheet_.Lines[r];
            painter_.setPen(Qt::black);
            DrawCells(y, columns_, Cells(line, Utf8(line.Number)));
        }
        // The count includes the header. With 20 rows it is 21, which is also the number of the
        // rule above the total line, so it goes into heavyUnder before being raised to 22.
        int lines = 1 + static_cast<int>(page.RowCount);
        if (page.TotalLine) {
            Shade(y, width, TotalShade);
            painter_.setPen(Qt::black);
            DrawCells(y, columns_, Cells(sheet_.Total, QStringLiteral("合計")));
            heavyUnder.push_back(lines);
            y += lineHeight_;
            ++lines;
        }
        // This has to come before DrawRules, or the rules would not lie over the text as intended.
        table.reset();
        DrawRules(top, columns_, lines, heavyUnder, 1);
        return y;
    }

    // 準備する現金: a line per denomination with pieces, then the pieces in
    // all and the check that the amounts and the remainder make the total.
    void DrawBankSummary(qreal top)
    {
        painter_.setPen(Qt::black);
        texts_.Draw(SheetFont(false, lineHeight_ * 0.75), QRectF(0, top, width_, lineHeight_),
                    Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("準備する現金"));
        const qreal tableTop = top + lineHeight_;

        // This table has its own columns, measured from its own cells, but takes the main table's
        // fonts, padding and line height. If the main table was scaled down to fit the page, the
        // type here is smaller as well.
        std::vector<Column> columns{{QStringLiteral("金種"), Qt::AlignRight},
                                    {QStringLiteral("枚数"), Qt::AlignRight},
                                    {QStringLiteral("金額"), Qt::AlignRight},
                                    {QStringLiteral("束・棒金・バラ"), Qt::AlignLeft, false}};
        std::vector<std::vector<QString>> lines{
            {columns[0].Header, columns[1].Header, columns[2].Header, columns[3].Header}};
        for (const BankLine& bank : sheet_.Bank)
            lines.push_back({Utf8(bank.Denomination) + QStringLiteral("円"), Utf8(bank.Count), Utf8(bank.Amount),
                             Utf8(bank.Packing)});
        for (std::size_t c = 0; c < columns.size(); ++c) {
            for (const std::vector<QString>& line : lines)
                columns[c].Width =
                    std::max(columns[c].Width, texts_.Width(columns[c].Figures ? tableFigures_ : tableText_, line[c]));
            columns[c].Width += 2 * padding_ + Mm(4);
        }
        Shade(tableTop, TableWidth(columns), HeaderShade);
        qreal y = tableTop;
        for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight_) {
            painter_.setPen(Qt::black);
            DrawCells(y, columns, lines[i], i == 0);
        }
        DrawRules(tableTop, columns, static_cast<int>(lines.size()), {1});

        painter_.setPen(Qt::black);
        const QString pieces = QStringLiteral("枚数の計: 紙幣 %1枚・硬貨 %2枚・合わせて %3枚")
                                   .arg(Utf8(sheet_.NotePieces), Utf8(sheet_.CoinPieces), Utf8(sheet_.AllPieces));
        const QString check = QStringLiteral("金額の計 %1円 ＋ 余 %2円 ＝ 合計 %3円")
                                  .arg(Utf8(sheet_.BankAmount), Utf8(sheet_.TotalRemainder), Utf8(sheet_.Total.Amount));
        // The loop has left y just under the last line, so these two sentences take the two lines
        // below the table.
        texts_.Draw(tableText_, QRectF(padding_, y, width_, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter, pieces);
        texts_.Draw(tableText_, QRectF(padding_, y + lineHeight_, width_, lineHeight_),
                    Qt::AlignLeft | Qt::AlignVCenter, check);
    }

    // References and derived lengths come first because the later initialisers use them; padding_
    // and tableFontSize_ are not const since LayOutColumns may scale them.
    const KinshuSheet& sheet_;
    QPainter& painter_;
    const QPagedPaintDevice& device_;
    const qreal pixelsPerMm_;
    const qreal width_;
    const qreal bodyTop_;
    const qreal lineHeight_;
    qreal padding_;
    qreal tableFontSize_ = 0;
    LaidOutTexts texts_;
    QFont tableText_, tableFigures_;
    std::vector<Column> columns_;
};

// Draws pages 0 to pages − 1 with Draw(index), each on a page of its own,
// or those of them the device was asked for; then ends the painting.
template <class Draw>
bool PaintPages(QPagedPaintDevice& device, QPainter& painter, std::size_t pages, Draw draw)
{
    // Page ranges count from 1 while p counts from 0, and an empty set of ranges means all pages.
    const QPageRanges chosen = device.pageRanges();
    bool first = true;
    for (std::size_t p = 0; p < pages; ++p) {
        if (!chosen.isEmpty() && !chosen.contains(static_cast<int>(p + 1))) continue;
        // Beginning the painter has already opened the first page, so newPage() is called only
        // before the second page drawn and later ones. With pages 2 to 3 chosen out of 4, page 2
        // goes on the open page and newPage() is called once, for page 3. On failure the function
        // returns without end(), and the caller's QPainter finishes in its destructor.
        if (!first && !device.newPage()) return false;
        first = false;
        draw(p);
    }
    return painter.end();
}

}  // namespace

QPageLayout KinshuSheetPageLayout()
{
    // A4 is 210 by 297 mm, so these margins leave 186 by 273 mm to draw on.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}

bool PaintKinshuSheet(const KinshuSheet& sheet, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Declared after the painter, so it is destroyed first; it holds references to the painter,
    // the sheet and the device.
    SheetPainter sheetPainter(sheet, painter, device);
    return PaintPages(device, painter, sheet.Pages.size(), [&](std::size_t p) { sheetPainter.DrawPage(p); });
}

namespace {

// The whole document in memory; empty when it cannot be drawn.
std::string PdfBytes(const QPageLayout& layout, const QString& title,
                     const std::function<bool(QPagedPaintDevice&)>& paint)
{
    // The order of these objects matters: the buffer writes into bytes and the writer into the
    // buffer, so each has to outlive the one declared after it. The inner block destroys the
    // writer before bytes is read.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Mabrin Keisan"));
        painted = paint(writer);
    }
    // Whatever was written before a failure is dropped, so a half-drawn document does not reach
    // the caller. The callers take the empty string as the only sign of failure.
    if (!painted) return {};
    return bytes.toStdString();
}

// The one way a PDF file is written: through the temporary-file object of
// every file the program writes, in the place of path only once complete.
void WritePdfFile(const std::string& path, const std::string& pdf)
{
    // Thrown before path is touched, so a failed drawing leaves a file already there as it was.
    // The path is carried in the exception's message.
    if (pdf.empty()) throw std::system_error(std::make_error_code(std::errc::io_error), path);
    rtl::WriteWholeFile(path, pdf);
}

}  // namespace

void WriteKinshuSheetPdf(const std::vector<Cp932Text>& Rows, const std::vector<Utf8Text>& names, const DenomSet& Denoms,
                         const std::tm& date, const std::string& path)
{
    const KinshuSheet sheet = MakeKinshuSheet(Rows, names, Denoms, date);
    // The lambda refers to the local sheet, which is fine because PdfBytes runs it before
    // returning.
    WritePdfFile(path, PdfBytes(KinshuSheetPageLayout(), QStringLiteral("金種表 ") + Utf8(sheet.DateText),
                                [&](QPagedPaintDevice& writer) { return PaintKinshuSheet(sheet, writer); }));
}

namespace {

// A column of one of the papers' tables; widths in millimetres.
struct PaperColumn {
    QString Header;
    double WidthMm = 0;
    Qt::Alignment Align = Qt::AlignRight;
    bool Figures = true;
};

// Draws the payday papers. Lengths are in millimetres from the top left of
// the area inside the margins, turned into the device's pixels here; type
// sizes in points.
class PaydayPainter {
public:
    // The scale comes from the width of the paint area in pixels over the same width in
    // millimetres, so area_ has to be declared before pixelsPerMm_. The same factor is used for
    // heights, which takes the pixels to be square.
    PaydayPainter(const PaydayPapers& papers, QPainter& painter, const QPagedPaintDevice& device)
        : papers_(papers),
          painter_(painter),
          area_(device.pageLayout().paintRect(QPageLayout::Millimeter)),
          pixelsPerMm_(device.width() / area_.width()),
          texts_(painter)
    {}

    PaperArea Area() const { return {area_.width(), area_.height()}; }

    // One page of the sheet: the head, then the table of the page's rows
    // with the 小計 and 合計 lines that follow them.
    void DrawSheetPage(const SheetPaper& paper, std::size_t index, std::size_t pages)
    {
        const KinshuSheet& sheet = papers_.Sheet;
        DrawHead(QStringLiteral("金種表"), index, pages);
        const SheetPage& page = paper.Pages[index];
        std::vector<PaperColumn> columns;
        for (const PaydayColumn& column : paper.Columns)
            columns.push_back(
                {Utf8(column.Header), column.WidthMm, column.Text ? Qt::AlignLeft : Qt::AlignRight, !column.Text});
        // The first column is aligned right whatever its Text flag says, so the row numbers line
        // up at their last digit.
        columns[0].Align = Qt::AlignRight;
        const double width = TableWidth(columns);
        double y = SheetHeadMm;
        std::vector<double> rules;  // y of each line between two table lines
        std::vector<double> heavy, fifth;
        std::optional<LaidOutTexts::Gathering> table(std::in_place, texts_);  // as the first sheet's
        Shade(y, width, TableLineMm, HeaderShade);
        DrawRow(y, columns, Headers(columns), true);
        y += TableLineMm;
        heavy.push_back(y);
        for (std::size_t r = page.FirstRow; r < page.FirstRow + page.RowCount; ++r) {
            const SheetLine& line = sheet.Lines[r];
            // RowLines and Names are indexed by the row's place in the whole sheet, not on the
            // page. A row whose RowLines is 2 is twice TableLineMm high; its figures are centred
            // in that height while DrawName fills it line by line from the top.
            const double height = TableLineMm * paper.RowLines[r];
            DrawRow(y, columns, Cells(line, Utf8(line.Number)), false, height);
            if (sheet.ShowsNames) DrawName(y, columns, paper.Names[r]);
            y += height;
            ((r + 1 - page.FirstRow) % 5 == 0 ? fifth : rules).push_back(y);
        }
        // Subtotal first, then total, each only when the page asks for it. All the tuple's members
        // must have matching types in both entries, or the list cannot be deduced.
        for (const auto& [shown, line, label] : {std::tuple{page.SubtotalLine, &page.Subtotal, QStringLiteral("小計")},
                                                 std::tuple{page.TotalLine, &sheet.Total, QStringLiteral("合計")}}) {
            if (!shown) continue;
            heavy.push_back(y);
            Shade(y, width, TableLineMm, TotalShade);
            DrawRow(y, columns, Cells(*line, label));
            y += TableLineMm;
        }
        table.reset();
        DrawRules(SheetHeadMm, y, columns, rules, fifth, heavy);
    }

    // 払戻・両替の依頼: what to get from the bank, per denomination, after
    // what is on hand; then the pieces, and how the money adds up.
    void DrawOrderPage(const BankOrder& order, std::size_t index, std::size_t pages)
    {
        DrawHead(QStringLiteral("払戻・両替の依頼（金種表）"), index, pages);
        std::vector<PaperColumn> columns = {
            {QStringLiteral("金種")},           {QStringLiteral("必要枚数")},
            {QStringLiteral("手元にある枚数")}, {QStringLiteral("銀行から受け取る枚数")},
            {QStringLiteral("金額")},           {QStringLiteral("束・棒金・バラ"), 0, Qt::AlignLeft, false},
            {QStringLiteral("残る")},
        };
        std::vector<std::vector<QString>> rows;
        for (const OrderLine& line : order.Lines)
            rows.push_back({Utf8(line.Denomination) + QStringLiteral("円"), Utf8(line.Need), Utf8(line.OnHand),
                            Utf8(line.Order), Utf8(line.Amount), Utf8(line.Packing), Utf8(line.Left)});
        // The closing total row. Columns that have no sum get empty strings, which DrawRow skips,
        // so that the row still has seven cells.
        rows.push_back({QStringLiteral("計"), {}, {}, Utf8(order.AllPieces), Utf8(order.OrderAmount), {}, {}});
        double y = DrawSimpleTable(SheetHeadMm + 2, columns, rows, 10);
        y += 3;
        const double line = 6;
        DrawText(QRectF(0, y, area_.width(), line), 10,
                 QStringLiteral("受け取る枚数: 紙幣 %1枚・硬貨 %2枚・合わせて %3枚")
                     .arg(Utf8(order.NotePieces), Utf8(order.CoinPieces), Utf8(order.AllPieces)));
        DrawText(QRectF(0, y + line, area_.width(), line), 10,
                 QStringLiteral("受け取る金額の計 %1円 ＋ 手元の現金 %2円 ＝ 必要な金額 %3円")
                     .arg(Utf8(order.OrderAmount), Utf8(order.OnHandUsed), Utf8(order.NeedAmount)));
        // The amount is text by now, so the test is against the string "0"; the line is left out
        // when nothing remains.
        if (order.LeftAmount != "0")
            DrawText(QRectF(0, y + 2 * line, area_.width(), line), 10,
                     QStringLiteral("手元に残る現金 %1円（必要な枚数を超える分）").arg(Utf8(order.LeftAmount)));
    }

    // The count check: needed against counted per denomination, the money
    // and the verdict.
    void DrawCountCheckPage(const CountCheck& check)
    {
        DrawHead(QStringLiteral("現金の照合"), 0, 1);
        const std::vector<PaperColumn> columns = {{QStringLiteral("金種")},
                                                  {QStringLiteral("必要枚数")},
                                                  {QStringLiteral("数えた枚数")},
                                                  {QStringLiteral("過不足")}};
        std::vector<std::vector<QString>> rows;
        for (const CountCheckLine& line : check.Lines)
            rows.push_back({Utf8(line.Denomination) + QStringLiteral("円"), Utf8(line.Needed), Utf8(line.Counted),
                            Utf8(line.Difference)});
        double y = DrawSimpleTable(SheetHeadMm + 2, columns, rows, 10) + 3;
        DrawText(QRectF(0, y, area_.width(), 6), 10,
                 QStringLiteral("必要な金額 %1円　数えた金額 %2円　差額 %3円")
                     .arg(Utf8(check.NeededAmount), Utf8(check.CountedAmount), Utf8(check.DifferenceAmount)));
        DrawText(QRectF(0, y + 8, area_.width(), 8), 14, Utf8(check.Verdict));
    }

    // A page of envelope slips: the slips of rows first to first + 8 in
    // their places, and light cut lines between them to the paper's edge.
    void DrawSlipPage(std::size_t first)
    {
        const KinshuSheet& sheet = papers_.Sheet;
        painter_.save();
        // The slips are placed on the whole sheet of paper, whatever margins
        // the device keeps.
        painter_.translate(-Mm(area_.left()), -Mm(area_.top()));
        // One millimetre is added to the right and bottom so that the cut lines run past the edge
        // instead of stopping just short of it.
        const QRectF paper(0, 0, area_.left() + area_.width() + 1, area_.top() + area_.height() + 1);
        QPen cut(QColor(170, 170, 170), Mm(0.2), Qt::DashLine);
        painter_.setPen(cut);
        for (std::size_t c = 1; c < SlipColumns; ++c)
            painter_.drawLine(QPointF(Mm(c * SlipWidthMm), 0), QPointF(Mm(c * SlipWidthMm), Mm(paper.height())));
        for (std::size_t r = 1; r < SlipRows; ++r)
            painter_.drawLine(QPointF(0, Mm(r * SlipHeightMm)), QPointF(Mm(paper.width()), Mm(r * SlipHeightMm)));
        // The last page may have fewer slips, hence the upper bound. SlipAt is given the row's
        // index in the whole list, so first should be a multiple of SlipsPerPage, as
        // PaintPaydayPapers passes it.
        for (std::size_t i = first; i < std::min(sheet.Lines.size(), first + SlipsPerPage); ++i) {
            const SlipPlace place = SlipAt(i);
            DrawSlip(sheet.Lines[i], place.Column * SlipWidthMm, place.Row * SlipHeightMm);
        }
        painter_.restore();
    }

private:
    qreal Mm(double mm) const { return mm * pixelsPerMm_; }
    qreal Px(double points) const { return Mm(PointsToMm(points)); }
    QRectF MmRect(const QRectF& mm) const { return QRectF(Mm(mm.x()), Mm(mm.y()), Mm(mm.width()), Mm(mm.height())); }

    QFont Font(bool figures, double points) const { return SheetFont(figures, Px(points)); }

    void DrawText(const QRectF& mm, double points, const QString& text, Qt::Alignment align = Qt::AlignLeft,
                  bool figures = false)
    {
        // Sets the pen to black on each call and leaves it so. Code that draws lines after a text
        // has to set its own pen again.
        painter_.setPen(Qt::black);
        texts_.Draw(Font(figures, points), MmRect(mm), static_cast<int>(align | Qt::AlignVCenter), text);
    }

    double TextMm(const QString& text, double points, bool figures) const
    {
        // The font is sized in the device's pixels, so the advance comes out in pixels and
        // dividing by the scale gives millimetres.
        return QFontMetricsF(Font(figures, points)).horizontalAdvance(text) / pixelsPerMm_;
    }

    // The head of a page: the paper's name, the settings' title, the pay
    // date, author, the day it was made and the denominations left out; the
    // stamp boxes 作成・確認・承認 at the top right; the page number at the foot.
    void DrawHead(const QString& name, std::size_t index, std::size_t pages)
    {
        const KinshuSheet& sheet = papers_.Sheet;
        const SheetSettings& settings = papers_.Settings;
        const double width = area_.width();
        DrawText(QRectF(0, 0, width, 6), 13, name);
        DrawText(QRectF(0, 6, width, 5), 10, Utf8(settings.Title));
        QString details = QStringLiteral("支給日 ") + Utf8(settings.PayDate);
        if (!settings.Author.empty()) details += QStringLiteral("　作成者 ") + Utf8(settings.Author);
        details += QStringLiteral("　作成日 ") + Utf8(sheet.DateText);
        DrawText(QRectF(0, 11, width, 4), 8.5, details);
        QStringList unused;
        for (const std::string& denom : sheet.UnusedDenoms) unused << Utf8(denom);
        DrawText(QRectF(0, 15, width, 4), 8.5,
                 QStringLiteral("使用しない金種: ") +
                     (unused.isEmpty() ? QStringLiteral("なし") : unused.join(QStringLiteral("、"))));
        constexpr double StampMm = 15, LabelMm = 4, BoxMm = 13;
        const QPen rule(Qt::black, Mm(0.2));
        for (int i = 0; i < 3; ++i) {
            // The boxes are counted back from the right edge: on a width of 186 mm they start at
            // 141, 156 and 171. The pen is set inside the loop because the label's DrawText has
            // just turned it to plain black.
            const double x = width - (3 - i) * StampMm;
            static const QString Labels[] = {QStringLiteral("作成"), QStringLiteral("確認"), QStringLiteral("承認")};
            Shade(0, StampMm, LabelMm, HeaderShade, x);
            DrawText(QRectF(x, 0, StampMm, LabelMm), 8, Labels[i], Qt::AlignHCenter);
            painter_.setPen(rule);
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(MmRect(QRectF(x, 0, StampMm, LabelMm + BoxMm)));
            painter_.drawLine(QPointF(Mm(x), Mm(LabelMm)), QPointF(Mm(x + StampMm), Mm(LabelMm)));
        }
        DrawText(QRectF(0, area_.height() - SheetFootMm, width, SheetFootMm), 8.5,
                 QStringLiteral("%1 / %2").arg(index + 1).arg(pages), Qt::AlignHCenter);
    }

    // Mind the order of the arguments: y comes first and x last, where it defaults to the left
    // edge that the tables start from.
    void Shade(double y, double width, double height, const QColor& colour, double x = 0)
    {
        painter_.fillRect(MmRect(QRectF(x, y, width, height)), colour);
    }

    static double TableWidth(const std::vector<PaperColumn>& columns)
    {
        double width = 0;
        for (const PaperColumn& column : columns) width += column.WidthMm;
        return width;
    }

    static std::vector<QString> Headers(const std::vector<PaperColumn>& columns)
    {
        std::vector<QString> headers;
        headers.reserve(columns.size());
        for (const PaperColumn& column : columns) headers.push_back(column.Header);
        return headers;
    }

    std::vector<QString> Cells(const SheetLine& line, const QString& label) const
    {
        const KinshuSheet& sheet = papers_.Sheet;
        std::vector<QString> cells{label};
        // The empty cell keeps the amount and the counts under their own headers. Subtotal and
        // total lines go through here as well and simply show no name.
        if (sheet.ShowsNames) cells.emplace_back();  // drawn by DrawName
        cells.push_back(Utf8(line.Amount));
        for (const std::string& count : line.Counts) cells.push_back(Utf8(count));
        if (sheet.ShowsRemainder) cells.push_back(Utf8(line.Remainder));
        return cells;
    }

    // A line of cells at the table's type size, each in its column.
    void DrawRow(double y, const std::vector<PaperColumn>& columns, const std::vector<QString>& cells,
                 bool centred = false, double height = TableLineMm, double points = TableTypePt)
    {
        const LaidOutTexts::Gathering line(texts_);
        double x = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QRectF box(x + CellPaddingMm, y, columns[c].WidthMm - 2 * CellPaddingMm, height);
            x += columns[c].WidthMm;
            if (!cells[c].isEmpty())
                DrawText(box, points, cells[c], centred ? Qt::AlignHCenter : columns[c].Align, columns[c].Figures);
        }
    }

    // A name in the second column, on the lines it was laid out on.
    void DrawName(double y, const std::vector<PaperColumn>& columns, const NameCell& name)
    {
        // The box is one line high and moves down by TableLineMm for each further line, so the row
        // must have been given room for as many lines as the name has.
        const QRectF box(columns[0].WidthMm + CellPaddingMm, y, columns[1].WidthMm - 2 * CellPaddingMm, TableLineMm);
        for (std::size_t l = 0; l < name.Lines.size(); ++l)
            DrawText(box.translated(0, l * TableLineMm), name.TypePt, Utf8(name.Lines[l]), Qt::AlignLeft, true);
    }

    // The ruled lines of a table from top to bottom: thin between rows,
    // darker under every fifth row, heavy under the header and above the
    // totals; the columns' lines and a heavy frame.
    void DrawRules(double top, double bottom, const std::vector<PaperColumn>& columns, const std::vector<double>& thin,
                   const std::vector<double>& fifth, const std::vector<double>& heavy)
    {
        const double width = TableWidth(columns);
        const auto across = [&](const std::vector<double>& ys, const QPen& pen) {
            painter_.setPen(pen);
            // A rule at the bottom edge is skipped, since the frame is drawn there. The small
            // tolerance absorbs the rounding of heights that were summed up row by row.
            for (const double y : ys)
                if (y < bottom - 1e-6) painter_.drawLine(QPointF(0, Mm(y)), QPointF(Mm(width), Mm(y)));
        };
        // Drawn from light to heavy, so where one y is in more than one list the darker rule ends
        // up on top.
        across(thin, QPen(RuleColour, Mm(0.1)));
        across(fifth, QPen(Qt::black, Mm(0.15)));
        across(heavy, QPen(Qt::black, Mm(0.3)));
        painter_.setPen(QPen(RuleColour, Mm(0.1)));
        double x = 0;
        for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
            x += columns[c].WidthMm;
            painter_.drawLine(QPointF(Mm(x), Mm(top)), QPointF(Mm(x), Mm(bottom)));
        }
        painter_.setPen(QPen(Qt::black, Mm(0.3)));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(MmRect(QRectF(0, top, width, bottom - top)));
    }

    // A table of one-line rows whose columns are as wide as their widest
    // cell at the type size; the last row is a total, ruled off above. Returns
    // the y under it.
    double DrawSimpleTable(double top, std::vector<PaperColumn> columns, const std::vector<std::vector<QString>>& rows,
                           double points)
    {
        // The columns are taken by value because the widths are filled in here. Each gets its
        // widest cell, the padding on both sides and 2 mm more; the rows need a cell for each
        // column.
        for (std::size_t c = 0; c < columns.size(); ++c) {
            double width = TextMm(columns[c].Header, points, false);
            for (const std::vector<QString>& row : rows)
                width = std::max(width, TextMm(row[c], points, columns[c].Figures));
            columns[c].WidthMm = width + 2 * CellPaddingMm + 2;
        }
        // Taking a point as 1/72 inch, 10-point type is about 3.5 mm high and gives lines of about
        // 5.6 mm.
        const double line = PointsToMm(points) * 1.6;
        Shade(top, TableWidth(columns), line, HeaderShade);
        DrawRow(top, columns, Headers(columns), true, line, points);
        std::vector<double> thin;
        double y = top + line;
        for (std::size_t r = 0; r < rows.size(); ++r, y += line) {
            if (r > 0) thin.push_back(y);
            DrawRow(y, columns, rows[r], false, line, points);
        }
        // The heavy rules are under the header and above the last row. The last row's upper edge
        // is in the thin list too, but the heavy one is drawn over it.
        DrawRules(top, y, columns, thin, {}, {top + line, y - line});
        return y;
    }

    // One slip at (x, y): the title and pay date, No. and name, the amount,
    // the 受領印 box, and the pieces of each denomination in use.
    void DrawSlip(const SheetLine& line, double x, double y)
    {
        const KinshuSheet& sheet = papers_.Sheet;
        constexpr double Inset = 6, StampMm = 18;
        const double left = x + Inset, width = SlipWidthMm - 2 * Inset;
        // The text stops 3 mm short of the stamp box: of the slip's width, 12 mm go to the two
        // insets and 21 mm to the box and its gap.
        const double textWidth = width - StampMm - 3;
        DrawText(QRectF(left, y + Inset, textWidth, 5), 9, Utf8(papers_.Settings.Title));
        DrawText(QRectF(left, y + Inset + 5, textWidth, 4), 8,
                 QStringLiteral("支給日 ") + Utf8(papers_.Settings.PayDate));
        const QString number = QStringLiteral("No. ") + Utf8(line.Number);
        // Without a name the number is left blank here, and the text from SlipName starts at the
        // left edge instead of 12 mm in. The width allowed for it is the same in both cases.
        DrawText(QRectF(left, y + Inset + 10, textWidth, 7), 8, line.Name.empty() ? QString() : number);
        // A name too long for its line at 12 pt takes two lines at 9 pt.
        const QString name = Utf8(SlipName(line));
        const QRectF nameBox(left + (line.Name.empty() ? 0 : 12), y + Inset + 10, textWidth - 12, 7);
        if (TextMm(name, 12, false) <= nameBox.width()) {
            DrawText(nameBox, 12, name);
        } else {
            texts_.Use(Font(false, 9));
            // Drawn by the painter directly because DrawText passes alignment flags only and
            // cannot wrap. Breaking anywhere lets a name without spaces wrap, and the pen is still
            // black from the DrawText above.
            painter_.drawText(MmRect(nameBox), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, name);
        }
        DrawText(QRectF(left, y + Inset + 17, textWidth, 8), 14,
                 QStringLiteral("支給額 ") + Utf8(line.Amount) + QStringLiteral("円"));
        // 受領印
        const QRectF stamp(x + SlipWidthMm - Inset - StampMm, y + Inset, StampMm, StampMm + 4);
        Shade(stamp.top(), StampMm, 4, HeaderShade, stamp.left());
        DrawText(QRectF(stamp.left(), stamp.top(), StampMm, 4), 8, QStringLiteral("受領印"), Qt::AlignHCenter);
        painter_.setPen(QPen(Qt::black, Mm(0.2)));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(MmRect(stamp));
        painter_.drawLine(QPointF(Mm(stamp.left()), Mm(stamp.top() + 4)),
                          QPointF(Mm(stamp.right()), Mm(stamp.top() + 4)));

        // The pieces in bands of five denominations: their names over their counts.
        constexpr std::size_t PerBand = 5;
        // A cell is a fifth of the width even in a band that is not full. Twelve denominations
        // make bands of 5, 5 and 2, the last covering two fifths of the width; the bands start 10
        // mm apart, 9 for the band and 1 for the gap.
        const double cell = width / PerBand, band = 9;
        double top = y + Inset + 27;
        for (std::size_t first = 0; first < sheet.DenomColumns.size(); first += PerBand, top += band + 1) {
            const std::size_t count = std::min(PerBand, sheet.DenomColumns.size() - first);
            std::vector<PaperColumn> columns(count, PaperColumn{{}, cell});
            std::vector<QString> names, counts;
            for (std::size_t c = first; c < first + count; ++c) {
                names.push_back(Utf8(sheet.DenomColumns[c]) + QStringLiteral("円"));
                // Counts runs parallel to DenomColumns, so the same index serves both. An empty
                // count stays empty, without its unit.
                counts.push_back(line.Counts[c].empty() ? QString() : Utf8(line.Counts[c]) + QStringLiteral("枚"));
            }
            painter_.save();
            // DrawRow, DrawRules and Shade all start a table at x = 0, so the origin is moved to
            // the slip's left edge. Only x is shifted; top is already measured from the top of the
            // paper.
            painter_.translate(Mm(left), 0);
            Shade(top, cell * count, band / 2, HeaderShade);
            DrawRow(top, columns, names, true, band / 2, 8);
            DrawRow(top + band / 2, columns, counts, false, band / 2, 9);
            DrawRules(top, top + band, columns, {top + band / 2}, {}, {});
            painter_.restore();
        }
        // top now lies below the last band, so the remainder moves down with the number of bands:
        // with ten denominations it starts 53 mm below the slip's top. The test uses the number,
        // not its text.
        if (line.RemainderYen != 0)
            DrawText(QRectF(left, top, width, 5), 9,
                     QStringLiteral("余 ") + Utf8(line.Remainder) + QStringLiteral("円"));
    }

    const PaydayPapers& papers_;
    QPainter& painter_;
    const QRectF area_;  // the paint rectangle on the page, in millimetres
    const qreal pixelsPerMm_;
    LaidOutTexts texts_;
};

}  // namespace

QString PaydayPaperName(PaydayPaperKind kind)
{
    switch (kind) {
    case PaydayPaperKind::Sheet:
    case PaydayPaperKind::SheetAndBankOrder: return QStringLiteral("金種表");
    case PaydayPaperKind::BankOrder: return QStringLiteral("払戻・両替の依頼");
    case PaydayPaperKind::Slips: return QStringLiteral("給与袋の明細");
    case PaydayPaperKind::CountCheck: return QStringLiteral("現金の照合");
    }
    // Reached only with a value that is none of the enumerators; the name is then empty.
    return {};
}

QPageLayout PaydayPageLayout(PaydayPaperKind kind)
{
    if (kind != PaydayPaperKind::Slips) return KinshuSheetPageLayout();
    // The slips are placed from the edge of the paper, so this layout has no margins and the whole
    // sheet can be drawn on.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool PaintPaydayPapers(PaydayPaperKind kind, const PaydayPapers& papers, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    PaydayPainter paydayPainter(papers, painter, device);
    switch (kind) {
    case PaydayPaperKind::Sheet:
    case PaydayPaperKind::BankOrder:
    case PaydayPaperKind::SheetAndBankOrder: {
        SheetPaper paper;
        // For the bank order alone, paper keeps its default state with no pages, so the order
        // becomes page 0. The layout needs the painter's area, which is why it is made only after
        // painting has begun.
        if (kind != PaydayPaperKind::BankOrder) paper = LayOutSheetPaper(papers.Sheet, paydayPainter.Area());
        const bool ordering = kind != PaydayPaperKind::Sheet;
        const BankOrder order = MakeBankOrder(papers.Sheet, papers.OnHand);
        // With three sheet pages and an order, pages is 4: indexes 0 to 2 draw the sheet, 3 draws
        // the order, and the feet read 1 / 4 to 4 / 4 throughout.
        const std::size_t pages = paper.Pages.size() + (ordering ? 1 : 0);
        return PaintPages(device, painter, pages, [&](std::size_t p) {
            if (p < paper.Pages.size()) paydayPainter.DrawSheetPage(paper, p, pages);
            else paydayPainter.DrawOrderPage(order, p, pages);
        });
    }
    case PaydayPaperKind::Slips:
        // Turns the page index into the index of the page's first row, so each page starts at a
        // multiple of SlipsPerPage.
        return PaintPages(device, painter, SlipPageCount(papers.Sheet.Lines.size()),
                          [&](std::size_t p) { paydayPainter.DrawSlipPage(p * SlipsPerPage); });
    case PaydayPaperKind::CountCheck:
        return PaintPages(device, painter, 1, [&](std::size_t) {
            paydayPainter.DrawCountCheckPage(MakeCountCheck(papers.Sheet, papers.Counted));
        });
    }
    // Only a kind outside the enumerators gets here. It counts as a failure, and the painter's
    // destructor ends the painting.
    return false;
}

std::string PaydayPdf(PaydayPaperKind kind, const PaydayPapers& papers)
{
    // A drawing that fails gives an empty string here rather than an exception; a caller that uses
    // the bytes directly has to test for it.
    return PdfBytes(PaydayPageLayout(kind), PaydayPaperName(kind) + QLatin1Char(' ') + Utf8(papers.Settings.Title),
                    [&](QPagedPaintDevice& writer) { return PaintPaydayPapers(kind, papers, writer); });
}

void WritePaydayPdf(PaydayPaperKind kind, const PaydayPapers& papers, const std::string& path)
{
    // The empty result of a failed drawing becomes a std::system_error in WritePdfFile.
    WritePdfFile(path, PaydayPdf(kind, papers));
}
