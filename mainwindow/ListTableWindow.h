#pragma once
// 一覧表: the main window's amount list as a table in a window of its own,
// beside the main one. Per row its number, name, amount, the pieces of each
// denomination in use and what is left unpaid; a 合計 line that stays in
// view. Names and amounts are edited in place and rows removed through the
// main window's undo history, so that each window follows the other's every
// change. Sorting and the search change only what the table shows.
#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QVector>
#include <QWidget>
#include <memory>

class ListTable;
class ListTableModel;
class QLabel;
class QLineEdit;
class QTableView;
class TFSub;

class ListTableWindow : public QWidget {
    Q_OBJECT
public:
    explicit ListTableWindow(TFSub& main);
    ~ListTableWindow() override;
    ListTableWindow(const ListTableWindow&) = delete;
    ListTableWindow& operator=(const ListTableWindow&) = delete;

    // The key that opens the table from the main window and goes back there.
    static QKeySequence OpenKey();

    // Shows the table beside the main window the first time, where it was
    // left after that, and gives it the focus.
    void Open();

    // The edits of the table, each one step of the list's history. Rows are
    // indices into the list.
    void RenameRow(int row, const QString& name);
    void ChangeAmount(int row, long double value);  // as Enter takes the entry field's value
    void RemoveRows(const QVector<int>& Rows);
    void Undo();
    void Redo();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the list and the check boxes again; the view keeps its sort, its
    // search and its current row.
    void Rebuild();
    void RebuildSoon();
    // Shows the rows the sort and the search give.
    void ShowRows();
    void Sort(int column, Qt::SortOrder order);
    void SizeColumns();
    void PlaceBesideMain();

    TFSub& main_;
    std::shared_ptr<const ListTable> table_;
    ListTableModel* rows_;
    ListTableModel* totals_;  // the 合計 line alone
    QTableView* view_;
    QTableView* totalLine_;
    QLineEdit* search_;
    QLabel* found_;
    QString sortHeading_;  // the column sorted by, which may move as boxes change
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QHash<QString, int> widths_;  // of the columns the user sized, by heading
    bool stale_ = true;           // the list or the boxes changed while hidden or a cell was edited
    bool rebuildPending_ = false;
    bool placed_ = false;
    bool sizing_ = false;  // the columns are being sized here, not by the user
};
