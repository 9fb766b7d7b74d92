#pragma once
// Text drawn as QPainter draws it, each text laid out once: the papers draw
// thousands of cells, few of them different, and QPainter::drawText lays out
// and shapes its text anew at every call.
#include <QFont>
#include <QHashFunctions>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QRectF;
class QTextLayout;

// Lines of text drawn on one painter where and as QPainter::drawText(box,
// flags, text) draws them, so that the pages look the same. Texts that
// drawText would first change (line breaks, tabs, other control characters,
// blanks at either end) or clip to their box are handed to drawText itself.
class LaidOutTexts {
public:
    explicit LaidOutTexts(QPainter& painter);
    ~LaidOutTexts();

    // One line of Text in Font, aligned in Box by Flags (alignment flags
    // only), in the painter's pen.
    void Draw(const QFont& font, const QRectF& box, int flags, const QString& text);

    // While one lives, the lines drawn are gathered and drawn together when
    // it goes, as one piece of text per font: a PDF then holds one text
    // object for a table's line, not one per cell. The pen must stay as it
    // is meanwhile.
    class Gathering {
    public:
        explicit Gathering(LaidOutTexts& texts);
        ~Gathering();
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;

    private:
        LaidOutTexts& texts_;
    };

    // The width of Text in Font as QFontMetricsF measures it on the
    // painter's device.
    qreal Width(const QFont& font, const QString& text);

    // Sets the painter's font, for drawing with the painter itself.
    void Use(const QFont& font);

private:
    struct Line;
    struct FontTexts;
    FontTexts* Find(const QFont& font);
    FontTexts& Texts(const QFont& font);
    const Line* LaidOut(const QFont& font, const QString& text);
    std::size_t GlyphFont(const QRawFont& font);
    void DrawGathered();

    QPainter& painter_;
    std::vector<std::unique_ptr<FontTexts>> fonts_;  // a handful
    FontTexts* last_ = nullptr;
    int gatherings_ = 0;
    std::vector<QRawFont> glyphFonts_;  // the fonts the lines' glyphs come in
    struct Gathered {
        QList<quint32> Indexes;
        QList<QPointF> Positions;  // on the page
    };
    std::vector<Gathered> gathered_;  // one per glyph font
};
