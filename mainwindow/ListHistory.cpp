#include "mainwindow/ListHistory.h"

#include <QListWidget>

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
    Splice(QListWidget& list, int at, QVector<Row> removed, QVector<Row> inserted, const QString& step)
        : QUndoCommand(step),
          list_(list),
          at_(at),
          removed_(std::move(removed)),
          inserted_(std::move(inserted)),
          selectedBefore_(SelectedIndex(list))
    {}

    void redo() override
    {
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
        if (at_ == 0 && count == list_.count()) list_.clear();
        else
            for (int i = at_ + count; i-- > at_;) delete list_.takeItem(i);
        for (int i = 0; i < rows.size(); ++i) {
            auto* item = new QListWidgetItem(rows[i].text);
            if (!rows[i].name.isEmpty()) item->setData(TListBox::NameRole, rows[i].name);
            item->setSizeHint(QSize(0, TListBox::RowHeight));
            list_.insertItem(at_ + i, item);
        }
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
    steps_.setUndoLimit(StepsKept);
}

void ListHistory::Append(const QVector<Row>& rows, const QString& step)
{
    if (rows.isEmpty()) return;
    steps_.push(new Splice(list_, list_.count(), {}, rows, step));
}

void ListHistory::Remove(int index, const QString& step)
{
    if (index < 0 || index >= list_.count()) return;
    steps_.push(new Splice(list_, index, {RowAt(list_, index)}, {}, step));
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
    Row row = RowAt(list_, index);
    if (row.name == name) return;
    const Row renamed{row.text, name};
    steps_.push(new Splice(list_, index, {std::move(row)}, {renamed}, step));
}
