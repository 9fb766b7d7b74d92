#include "mainwindow/KinshuSheetPrint.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "mainwindow/WholeFile.h"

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
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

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
    SheetPainter(const KinshuSheet& sheet, QPainter& painter, const QPagedPaintDevice& device)
        : sheet_(sheet),
          painter_(painter),
          device_(device),
          pixelsPerMm_(device.logicalDpiY() / 25.4),
          width_(device.width()),
          bodyTop_(Mm(18)),
          lineHeight_((device.height() - bodyTop_ - Mm(8)) / SheetLinesPerPage),
          padding_(lineHeight_ * 0.3)
    {
        LayOutColumns();
    }

    void DrawPage(std::size_t index)
    {
        const SheetPage& page = sheet_.Pages[index];
        DrawHeading(index);
        qreal y = bodyTop_;
        if (page.RowCount > 0 || page.TotalLine) {
            y = DrawTable(page, y);
            y += lineHeight_;
        }
        if (page.BankSummary) DrawBankSummary(y);
    }

private:
    qreal Mm(qreal mm) const { return mm * pixelsPerMm_; }

    qreal TextWidth(const QFont& font, const QString& text) const
    {
        return QFontMetricsF(font, &device_).horizontalAdvance(text);
    }

    // The line's cells, column by column.
    std::vector<QString> Cells(const SheetLine& line, const QString& label) const
    {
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
        const std::size_t firstDenom = columns_.size();
        for (const std::string& denom : sheet_.DenomColumns) columns_.push_back({Utf8(denom), Qt::AlignRight});
        const std::size_t endDenoms = columns_.size();
        if (sheet_.ShowsRemainder) columns_.push_back({QStringLiteral("余"), Qt::AlignRight});

        const QFontMetricsF text(SheetFont(false, tableFontSize_), &device_),
            figures(SheetFont(true, tableFontSize_), &device_);
        auto widen = [&](const std::vector<QString>& cells) {
            for (std::size_t c = 0; c < cells.size(); ++c)
                columns_[c].Width =
                    std::max(columns_[c].Width, (columns_[c].Figures ? figures : text).horizontalAdvance(cells[c]));
        };
        for (Column& column : columns_) column.Width = text.horizontalAdvance(column.Header);
        for (const SheetLine& line : sheet_.Lines) widen(Cells(line, Utf8(line.Number)));
        widen(Cells(sheet_.Total, QStringLiteral("合計")));
        columns_[0].Width = std::max(columns_[0].Width, text.horizontalAdvance(QStringLiteral("合計")));
        qreal denomWidth = 0;
        for (std::size_t c = firstDenom; c < endDenoms; ++c) denomWidth = std::max(denomWidth, columns_[c].Width);
        for (std::size_t c = firstDenom; c < endDenoms; ++c) columns_[c].Width = denomWidth;
        const qreal nameShare = width_ * 0.3;
        if (sheet_.ShowsNames) columns_[1].Width = std::min(columns_[1].Width, nameShare);

        qreal natural = 0;
        for (Column& column : columns_) natural += column.Width += 2 * padding_;
        if (natural > width_) {
            const qreal scale = width_ / natural;
            tableFontSize_ *= scale;
            padding_ *= scale;
            for (Column& column : columns_) column.Width *= scale;
        } else {
            SpreadRoom(natural, nameShare);
        }
        tableText_ = SheetFont(false, tableFontSize_);
        tableFigures_ = SheetFont(true, tableFontSize_);
    }

    // Widens the columns from their natural width to the page's.
    void SpreadRoom(qreal natural, qreal nameShare)
    {
        qreal extra = width_ - natural;
        std::size_t sharing = columns_.size() - 1;
        if (sheet_.ShowsNames) {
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
        const qreal small = Mm(3.4);
        painter_.setFont(SheetFont(false, Mm(7)));
        painter_.drawText(QRectF(0, 0, width_, Mm(9)), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("金種表"));
        painter_.setFont(SheetFont(false, small));
        painter_.drawText(QRectF(0, 0, width_, Mm(5)), Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("作成日 ") + Utf8(sheet_.DateText));
        QStringList unused;
        for (const std::string& denom : sheet_.UnusedDenoms) unused << Utf8(denom);
        painter_.drawText(QRectF(0, Mm(5), width_, Mm(5)), Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("使用しない金種: ") +
                              (unused.isEmpty() ? QStringLiteral("なし") : unused.join(QStringLiteral("、"))));
        painter_.drawText(QRectF(0, device_.height() - Mm(6), width_, Mm(6)), Qt::AlignHCenter | Qt::AlignBottom,
                          QStringLiteral("%1 / %2").arg(index + 1).arg(sheet_.Pages.size()));
    }

    // A row of cells in columns from the left edge, in the table's fonts. A
    // text cell (the names) that would not fit is drawn smaller, and cut
    // short when still too wide; the figures' columns fit theirs.
    void DrawCells(qreal y, const std::vector<Column>& columns, const std::vector<QString>& cells, bool centred = false)
    {
        qreal x = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const Column& column = columns[c];
            const QRectF box(x + padding_, y, column.Width - 2 * padding_, lineHeight_);
            x += column.Width;
            if (cells[c].isEmpty()) continue;
            const int flags = (centred ? Qt::AlignHCenter : column.Align) | Qt::AlignVCenter;
            if (column.Figures) {
                painter_.setFont(tableFigures_);
                painter_.drawText(box, flags, cells[c]);
                continue;
            }
            QFont font = tableText_;
            QString shown = cells[c];
            const qreal needed = TextWidth(font, shown);
            if (needed > box.width()) {
                font.setPixelSize(std::max(1, qRound(tableFontSize_ * std::max(0.6, box.width() / needed))));
                shown = QFontMetricsF(font, &device_).elidedText(shown, Qt::ElideRight, box.width());
            }
            painter_.setFont(font);
            painter_.drawText(box, flags, shown);
        }
    }

    // Ruled lines around and between the cells of a block of lines.
    // Every fifth rule of EveryFifthFrom on is darker, to lead the eye along
    // a long table.
    void DrawRules(qreal top, const std::vector<Column>& columns, int lines, const std::vector<int>& heavyUnder,
                   int everyFifthFrom = -1)
    {
        const qreal tableWidth = TableWidth(columns);
        const qreal bottom = top + lines * lineHeight_;
        const QPen thin(RuleColour, Mm(0.1)), fifth(Qt::black, Mm(0.15)), heavy(Qt::black, Mm(0.3));
        for (int i = 1; i < lines; ++i) {
            const bool isHeavy = std::find(heavyUnder.begin(), heavyUnder.end(), i) != heavyUnder.end();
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
        int lines = 1 + static_cast<int>(page.RowCount);
        if (page.TotalLine) {
            Shade(y, width, TotalShade);
            painter_.setPen(Qt::black);
            DrawCells(y, columns_, Cells(sheet_.Total, QStringLiteral("合計")));
            heavyUnder.push_back(lines);
            y += lineHeight_;
            ++lines;
        }
        DrawRules(top, columns_, lines, heavyUnder, 1);
        return y;
    }

    // 準備する現金: a line per denomination with pieces, then the pieces in
    // all and the check that the amounts and the remainder make the total.
    void DrawBankSummary(qreal top)
    {
        painter_.setPen(Qt::black);
        painter_.setFont(SheetFont(false, lineHeight_ * 0.75));
        painter_.drawText(QRectF(0, top, width_, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("準備する現金"));
        const qreal tableTop = top + lineHeight_;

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
                    std::max(columns[c].Width, TextWidth(columns[c].Figures ? tableFigures_ : tableText_, line[c]));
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
        painter_.setFont(tableText_);
        const QString pieces = QStringLiteral("枚数の計: 紙幣 %1枚・硬貨 %2枚・合わせて %3枚")
                                   .arg(Utf8(sheet_.NotePieces), Utf8(sheet_.CoinPieces), Utf8(sheet_.AllPieces));
        const QString check = QStringLiteral("金額の計 %1円 ＋ 余 %2円 ＝ 合計 %3円")
                                  .arg(Utf8(sheet_.BankAmount), Utf8(sheet_.TotalRemainder), Utf8(sheet_.Total.Amount));
        painter_.drawText(QRectF(padding_, y, width_, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter, pieces);
        painter_.drawText(QRectF(padding_, y + lineHeight_, width_, lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                          check);
    }

    const KinshuSheet& sheet_;
    QPainter& painter_;
    const QPagedPaintDevice& device_;
    const qreal pixelsPerMm_;
    const qreal width_;
    const qreal bodyTop_;
    const qreal lineHeight_;
    qreal padding_;
    qreal tableFontSize_ = 0;
    QFont tableText_, tableFigures_;
    std::vector<Column> columns_;
};

}  // namespace

QPageLayout KinshuSheetPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}

bool PaintKinshuSheet(const KinshuSheet& Sheet, QPagedPaintDevice& Device)
{
    QPainter painter;
    if (!painter.begin(&Device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    SheetPainter sheetPainter(Sheet, painter, Device);
    const QPageRanges chosen = Device.pageRanges();
    bool first = true;
    for (std::size_t p = 0; p < Sheet.Pages.size(); ++p) {
        if (!chosen.isEmpty() && !chosen.contains(static_cast<int>(p + 1))) continue;
        if (!first && !Device.newPage()) return false;
        first = false;
        sheetPainter.DrawPage(p);
    }
    return painter.end();
}

void WriteKinshuSheetPdf(const std::vector<std::string>& Rows, const std::vector<std::string>& Names,
                         const std::array<DenomEntry, 10>& Denoms, const std::tm& Date, const std::string& Path)
{
    const KinshuSheet sheet = MakeKinshuSheet(Rows, Names, Denoms, Date);
    WriteWholeFile(Path, [&](QIODevice& file) {
        QPdfWriter writer(&file);
        writer.setPageLayout(KinshuSheetPageLayout());
        writer.setTitle(QStringLiteral("金種表 ") + Utf8(sheet.DateText));
        writer.setCreator(QStringLiteral("Mabrin Keisan"));
        return PaintKinshuSheet(sheet, writer) ? QString() : QStringLiteral("PDFを書けませんでした");
    });
}
