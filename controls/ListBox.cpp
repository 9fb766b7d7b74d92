#include "controls/ListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <string>

#include "rtl/Clipboard.h"

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit OnDblClick();
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const std::string text = enter ? std::string("\r") : rtl::ToCp932(event->text());
    if (!text.empty()) {
        char key = text[0];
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
