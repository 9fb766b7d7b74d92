#include "controls/ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "rtl/KeyChar.h"

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {}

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
