/*
 * Turns an edit of the amount list into a Splice on a QUndoStack. The public methods check their
 * indices, copy the rows concerned out of the list and push a command; QUndoStack::push calls redo
 * at once, so it is the command, not the method, that touches the widget. Undo works by position,
 * which holds as long as the list's rows change through these steps alone.
 */
#include "mainwindow/ListHistory.h"

#include <QListWidget>
#include <algorithm>
#include <functional>

#include "controls/ListBox.h"

namespace {

using Row = ListHistory::Row;

int SelectedIndex(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

// Every change of the list as one replacement: the rows Removed at At give
// way to the rows Inserted. Undo replaces them back.
class Splice : public QUndoCommand {
public:
    Splice(QListWidget& list, int at, QVector<Row> removed, QVector<Row> inserted, const QString& step,
           QUndoCommand* parent = nullptr)
        : QUndoCommand(step, parent),
          list_(list),
          at_(at),
          removed_(std::move(removed)),
          inserted_(std::move(inserted)),
          selectedBefore_(SelectedIndex(list))
    {}

    void redo() override
    {
        // For a changed row at 4, removed_ and inserted_ both hold one row, so the selection lands
        // on 4 + 1 - 1 = 4; a pure removal clears it.
        Replace(static_cast<int>(removed_.size()), inserted_);
        Select(inserted_.isEmpty() ? -1 : at_ + static_cast<int>(inserted_.size()) - 1);
    }

    void undo() override
    {
        Replace(static_cast<int>(inserted_.size()), removed_);
        Select(selectedBefore_);
    }

private:
    void Replace(int count, const QVector<Row>& rows)
    {
        // takeItem hands the item over to the caller, hence the delete; going from the end keeps
        // the indices still to be taken valid. Emptying the whole list takes one clear instead.
        if (at_ == 0 && count == list_.count()) list_.clear();
        else
            for (int i = at_ + count; i-- > at_;) delete list_.takeItem(i);
        for (int i = 0; i < rows.size(); ++i) list_.insertItem(at_ + i, new TListBoxRow(rows[i].Text, rows[i].Name));
    }

    void Select(int index)
    {
        if (index < 0) list_.clearSelection();
        else list_.setCurrentRow(index);
    }

    QListWidget& list_;
    int at_;
    QVector<Row> removed_, inserted_;
    int selectedBefore_;
};

Row RowAt(const QListWidget& list, int index)
{
    const QListWidgetItem* item = list.item(index);
    return {item->text(), item->data(TListBox::NameRole).toString()};
}

}  // namespace

ListHistory::ListHistory(QListWidget& list)
    : list_(list)
{
    // QUndoStack accepts a limit only while it is empty, so it is set before the first push.
    steps_.setUndoLimit(StepsKept);
}

void ListHistory::Append(const QVector<Row>& rows, const QString& step)
{
    if (rows.isEmpty()) return;
    steps_.push(new Splice(list_, list_.count(), {}, rows, step));
}

void ListHistory::Remove(int index, const QString& step) { RemoveRows({index}, step); }

// One splice per run of neighbouring rows, the last run first, so that each
// splice finds its rows where they were.
void ListHistory::RemoveRows(QVector<int> indices, const QString& step)
{
    const int count = list_.count();
    // An index of -1, for no row, is dropped here. With 8 rows, {5, 2, 3, 3, 9} becomes 5, 3, 2
    // and then two runs: row 5, and rows 2 to 3.
    indices.erase(std::remove_if(indices.begin(), indices.end(), [count](int i) { return i < 0 || i >= count; }),
                  indices.end());
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (indices.isEmpty()) return;
    auto* removal = new QUndoCommand(step);
    for (qsizetype first = 0; first < indices.size();) {
        qsizetype last = first;
        while (last + 1 < indices.size() && indices[last + 1] == indices[last] - 1) ++last;
        QVector<Row> rows;
        for (int i = indices[last]; i <= indices[first]; ++i) rows.push_back(RowAt(list_, i));
        // The parent command owns its splices, redoes them in this order and undoes them in
        // reverse. They are built before any row goes, so each notes the same selection; the one
        // undone last selects it in the full list.
        new Splice(list_, indices[last], std::move(rows), {}, step, removal);
        first = last + 1;
    }
    steps_.push(removal);
}

void ListHistory::Clear(const QString& step)
{
    if (list_.count() == 0) return;
    QVector<Row> rows;
    rows.reserve(list_.count());
    for (int i = 0; i < list_.count(); ++i) rows.push_back(RowAt(list_, i));
    steps_.push(new Splice(list_, 0, std::move(rows), {}, step));
}

void ListHistory::Rename(int index, const QString& name, const QString& step)
{
    if (index < 0 || index >= list_.count()) return;
    Change(index, {list_.item(index)->text(), name}, step);
}

void ListHistory::Change(int index, const Row& row, const QString& step)
{
    if (index < 0 || index >= list_.count()) return;
    Row before = RowAt(list_, index);
    if (before.Text == row.Text && before.Name == row.Name) return;
    steps_.push(new Splice(list_, index, {std::move(before)}, {row}, step));
}
