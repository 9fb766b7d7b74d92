#include "mainwindow/LaidOutTexts.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

// A line as drawText lays it out, kept as its glyphs.
struct LaidOutTexts::Line {
    struct Glyphs {
        std::size_t Font = 0;  // in fonts_
        QList<quint32> Indexes;
        QList<QPointF> Positions;  // from the line's top left
    };
    qreal Width = 0;    // as drawText measures the line to align and clip it
    qreal Advance = 0;  // as it places the line
    qreal Height = 0;
    std::vector<Glyphs> Pieces;  // one piece per font the text takes
};

struct LaidOutTexts::FontTexts {
    QFont Requested;
    QFont Resolved;  // as the painter holds it: for its device, the rest from the device's font
    std::unordered_map<QString, std::unique_ptr<Line>> Lines;  // null: left to drawText
};

namespace {

// No line breaks, tabs or other control characters, no blanks at either end:
// drawText would change the text before laying it out.
bool TakenAsItStands(const QString& text)
{
    if (text.front().isSpace() || text.back().isSpace()) return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
}

}  // namespace

LaidOutTexts::LaidOutTexts(QPainter& painter)
    : painter_(painter)
{}

LaidOutTexts::~LaidOutTexts() = default;

void LaidOutTexts::Draw(const QFont& font, const QRectF& box, int flags, const QString& text)
{
    if (text.isEmpty()) return;
    if (const Line* line = LaidOut(font, text)) {
        // The offsets drawText gives a single line in its box.
        const auto across = [&](qreal width) {
            return flags & Qt::AlignRight     ? box.width() - width
                   : flags & Qt::AlignHCenter ? (box.width() - width) / 2
                                              : 0;
        };
        const qreal down = flags & Qt::AlignBottom    ? box.height() - line->Height
                           : flags & Qt::AlignVCenter ? (box.height() - line->Height) / 2
                                                      : 0;
        if (box.contains(QRectF(box.x() + across(line->Width), box.y() + down, line->Width, line->Height))) {
            const QPointF at(box.x() + across(line->Advance), box.y() + down);
            for (const Line::Glyphs& glyphs : line->Pieces) {
                Gathered& gathered = gathered_[glyphs.Font];
                gathered.Indexes += glyphs.Indexes;
                for (const QPointF& position : glyphs.Positions) gathered.Positions.push_back(at + position);
            }
            if (gatherings_ == 0) DrawGathered();
            return;
        }
    }
    DrawGathered();
    Use(font);
    painter_.drawText(box, flags, text);
}

LaidOutTexts::Gathering::Gathering(LaidOutTexts& texts)
    : texts_(texts)
{
    ++texts_.gatherings_;
}

LaidOutTexts::Gathering::~Gathering()
{
    if (--texts_.gatherings_ == 0) texts_.DrawGathered();
}

void LaidOutTexts::DrawGathered()
{
    for (std::size_t f = 0; f < gathered_.size(); ++f) {
        Gathered& gathered = gathered_[f];
        if (gathered.Indexes.isEmpty()) continue;
        QGlyphRun run;
        run.setRawFont(glyphFonts_[f]);
        run.setGlyphIndexes(gathered.Indexes);
        run.setPositions(gathered.Positions);
        painter_.drawGlyphRun(QPointF(0, 0), run);
        gathered.Indexes.clear();
        gathered.Positions.clear();
    }
}

qreal LaidOutTexts::Width(const QFont& font, const QString& text)
{
    if (text.isEmpty()) return 0;
    if (const Line* line = LaidOut(font, text)) return line->Width;
    return QFontMetricsF(Texts(font).Resolved).horizontalAdvance(text);
}

void LaidOutTexts::Use(const QFont& font)
{
    if (const FontTexts* texts = Find(font); texts && painter_.font() == texts->Resolved) return;
    painter_.setFont(font);
}

LaidOutTexts::FontTexts* LaidOutTexts::Find(const QFont& font)
{
    if (last_ && last_->Requested == font) return last_;
    for (const std::unique_ptr<FontTexts>& texts : fonts_)
        if (texts->Requested == font) return last_ = texts.get();
    return nullptr;
}

LaidOutTexts::FontTexts& LaidOutTexts::Texts(const QFont& font)
{
    if (FontTexts* texts = Find(font)) return *texts;
    painter_.setFont(font);
    fonts_.push_back(std::make_unique<FontTexts>(FontTexts{font, painter_.font(), {}}));
    return *(last_ = fonts_.back().get());
}

std::size_t LaidOutTexts::GlyphFont(const QRawFont& font)
{
    const auto found = std::find(glyphFonts_.begin(), glyphFonts_.end(), font);
    if (found != glyphFonts_.end()) return static_cast<std::size_t>(found - glyphFonts_.begin());
    glyphFonts_.push_back(font);
    gathered_.emplace_back();
    return glyphFonts_.size() - 1;
}

// Laid out as drawText lays out a line: left-aligned in the painter's
// direction on a line too wide to wrap.
const LaidOutTexts::Line* LaidOutTexts::LaidOut(const QFont& font, const QString& text)
{
    FontTexts& texts = Texts(font);
    const auto [at, added] = texts.Lines.try_emplace(text);
    if (!added || !TakenAsItStands(text) || painter_.layoutDirection() == Qt::RightToLeft) return at->second.get();
    QTextLayout layout(text, texts.Resolved);
    QTextOption option;
    option.setTextDirection(painter_.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine laid = layout.createLine();
    laid.setLineWidth(0x01000000);
    laid.setPosition(QPointF(0, 0));
    layout.endLayout();
    auto line = std::make_unique<Line>();
    line->Width = laid.naturalTextWidth();
    line->Advance = laid.horizontalAdvance();
    line->Height = laid.ascent() + laid.descent();
    for (const QGlyphRun& run : layout.glyphRuns())
        line->Pieces.push_back({GlyphFont(run.rawFont()), run.glyphIndexes(), run.positions()});
    at->second = std::move(line);
    return at->second.get();
}
