#include "controls/ListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <algorithm>

#include "widgets/KeyChar.h"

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

constexpr int RowCountHeight = 14;

}  // namespace

TListBoxRow::TListBoxRow(const QString& text, const QString& name)
    : QListWidgetItem(text)
{
    if (!name.isEmpty()) setData(TListBox::NameRole, name);
    setSizeHint(QSize(0, TListBox::RowHeight));
}

QVariant TListBoxRow::data(int role) const
{
    if (role != Qt::AccessibleTextRole) return QListWidgetItem::data(role);
    const QString amount = text().trimmed();
    const QString name = data(TListBox::NameRole).toString();
    return name.isEmpty() ? amount : name + QLatin1Char(' ') + amount + QStringLiteral("円");
}

// The count takes a line of the list's own frame under the rows, so that
// the window's controls keep their places.
TListBox::TListBox(QWidget* parent)
    : QListWidget(parent),
      rowCount_(new QLabel(this))
{
    setItemDelegate(new NamedRowDelegate(this));
    rowCount_->setObjectName(QStringLiteral("RowCount"));
    rowCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowCount_->setContentsMargins(0, 0, 4, 0);
    SetRowCountFace(rowCount_->font());
    rowCount_->setForegroundRole(QPalette::PlaceholderText);
    rowCount_->setAutoFillBackground(true);
    rowCount_->setBackgroundRole(QPalette::Window);
    setViewportMargins(0, 0, 0, RowCountHeight);
    QAbstractItemModel* rows = model();
    connect(rows, &QAbstractItemModel::rowsInserted, rowCount_, [this] { ShowRowCount(); });
    connect(rows, &QAbstractItemModel::rowsRemoved, rowCount_, [this] { ShowRowCount(); });
    connect(rows, &QAbstractItemModel::modelReset, rowCount_, [this] { ShowRowCount(); });
    ShowRowCount();
}

// The rows go after this part of the list; the count must no longer hear of
// them.
TListBox::~TListBox() { model()->disconnect(rowCount_); }

void TListBox::SetRowCountFace(QFont face)
{
    face.setPixelSize(RowCountHeight - 3);
    rowCount_->setFont(face);
}

void TListBox::ShowRowCount() { rowCount_->setText(QStringLiteral("%1件").arg(count())); }

void TListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    const QRect rows = viewport()->geometry();
    rowCount_->setGeometry(rows.left(), rows.bottom() + 1, rows.width(), RowCountHeight);
}

void TListBox::ForwardTyping(QWidget* target, std::string characters)
{
    typingTarget_ = target;
    typedThere_ = std::move(characters);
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
        // The focus goes there as the user left it, with nothing selected,
        // so that the key acts as if it had been typed there.
        if (typingTarget_ != nullptr && typedThere_.find(key) != std::string::npos) {
            typingTarget_->setFocus(Qt::OtherFocusReason);
            if (auto* line = qobject_cast<QLineEdit*>(typingTarget_)) line->deselect();
            QApplication::sendEvent(typingTarget_, event);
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

// With no row current the view draws no focus mark of its own: the mark goes
// round the whole of the rows' area.
void TListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (!hasFocus() || currentIndex().isValid()) return;
    QPainter painter(viewport());
    QStyleOptionFocusRect mark;
    mark.initFrom(this);
    mark.state |= QStyle::State_KeyboardFocusChange;  // some styles mark only a focus from the keyboard
    mark.rect = viewport()->rect().adjusted(1, 1, -1, -1);
    mark.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
}

void TListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void TListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}
