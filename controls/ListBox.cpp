#include "controls/ListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "rtl/KeyChar.h"

namespace {

// Paints a row as usual, then its name in the blanks in front of the text:
// a row's text is right-justified with spaces in a fixed-pitch font, so the
// amount keeps its place whatever the name.
class NamedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QString name = index.data(TListBox::NameRole).toString();
        if (name.isEmpty()) return;
        const QString text = index.data(Qt::DisplayRole).toString();
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks] == QLatin1Char(' ')) ++blanks;

        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const int left = option.rect.left() + margin;
        const QFontMetrics& metrics = option.fontMetrics;
        // One blank stays between the name and the amount.
        const int width = metrics.horizontalAdvance(text.left(std::max<qsizetype>(blanks - 1, 0)));
        if (width <= 0) return;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(QRect(left, option.rect.top(), width, option.rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(name, Qt::ElideRight, width));
        painter->restore();
    }
};

}  // namespace

TListBox::TListBox(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new NamedRowDelegate(this));
}

void TListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        QListWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit OnDblClick();
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    if (const auto typed = rtl::TypedCharacter(*event)) {
        char key = *typed;
        emit OnKeyPress(this, key);
        if (key == '\0') {
            event->accept();
            return;
        }
    }
    QListWidget::keyPressEvent(event);
}

// The selection goes with the selected row; the view would select a
// neighbour in its place.
void TListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    const bool removesSelected = std::any_of(selected.begin(), selected.end(), [&](const QModelIndex& index) {
        return index.parent() == parent && index.row() >= start && index.row() <= end;
    });
    QListWidget::rowsAboutToBeRemoved(parent, start, end);
    if (removesSelected) selectionModel()->clearSelection();
}
