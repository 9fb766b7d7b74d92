#pragma once
// The one way the amount list changes: every change is a step that can be
// undone and redone, bringing back the rows, their names, their order and
// the selection.
#include <QString>
#include <QUndoStack>
#include <QVector>

class QListWidget;

class ListHistory {
public:
    // A list row: the text the breakdown reads, and the name beside it
    // ("" for none), which never enters the text.
    struct Row {
        QString Text, Name;
    };

    // A 1000-row list makes a step of at most 1000 rows, so the steps kept
    // take a few megabytes at most.
    static constexpr int StepsKept = 100;

    // The names of the steps that the window and the table record alike.
    static inline const QString RemoveStep = QStringLiteral("行の削除");
    static inline const QString NameStep = QStringLiteral("名前の変更");

    explicit ListHistory(QListWidget& list);

    // Each call that changes something records one step named by Step;
    // one that changes nothing records none. Afterwards the selection is as
    // the list's handlers leave it: the last row added, the renamed row, or
    // none after a removal.
    void Append(const QVector<Row>& rows, const QString& step);
    void Remove(int index, const QString& step);
    // Removes the rows at the indices (any order, repeats ignored) as one
    // step.
    void RemoveRows(QVector<int> indices, const QString& step);
    void Clear(const QString& step);
    void Rename(int index, const QString& name, const QString& step);
    // Puts Row in the place of the row at Index.
    void Change(int index, const Row& row, const QString& step);

    QUndoStack& Steps() { return steps_; }

private:
    QListWidget& list_;
    QUndoStack steps_;
};
