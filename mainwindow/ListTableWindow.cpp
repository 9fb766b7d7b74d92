/*
 * Shows the amount list as a sortable, searchable table with a totals line under it, and sends
 * edits back to the list. Rebuild makes a fresh ListTable from the main window's rows, names and
 * denominations; ShowRows sorts and filters it into an order of list indices and hands the result
 * to the two models. Edits take the other way: the view and its delegate turn a view row into a
 * list row and call the window, which records a step in ListHistory, whose indexChanged brings
 * Rebuild back. While hidden or editing, the window sets stale_ and catches up later.
 */
#include "mainwindow/ListTableWindow.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "controls/ListBox.h"
#include "controls/NValEdit.h"
#include "core/ListTable.h"
#include "mainwindow/ListHistory.h"
#include "mainwindow/Mabrinmain.h"
#include "qtcore/Cp932Qt.h"
#include "ui_Mabrinmain.h"

using Kind = ListTableColumn::Kind;

namespace {

// The names of the table's changes in the undo menu entries.
const QString AmountStep = QStringLiteral("金額の変更");

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// The rows of a ListTable in the order a view shows them, or its 合計 line
// alone. Sorting is the window's, which keeps the order for the rows to
// come: a view's request goes to Sort.
class ListTableModel : public QAbstractTableModel {
public:
    using SortRequest = std::function<void(int, Qt::SortOrder)>;

    ListTableModel(bool totalLine, SortRequest sort, QObject* parent)
        : QAbstractTableModel(parent),
          totalLine_(totalLine),
          sort_(std::move(sort))
    {}

    // Table and order are swapped within one reset, since order_ holds indices into that very
    // table; the views drop their current cell and selection with it. The 合計 line passes an empty
    // order, as it reads no row.
    void Show(std::shared_ptr<const ListTable> table, std::vector<std::size_t> order)
    {
        beginResetModel();
        table_ = std::move(table);
        order_ = std::move(order);
        endResetModel();
    }

    const ListTable& Table() const { return *table_; }

    // The list's index of a row shown, and where a row of the list shows
    // (-1 when the search leaves it out).
    int ListRow(int viewRow) const
    {
        // With order_ {4, 0, 2}, view row 1 is list row 0. A view row out of range gives -1, which
        // the window's edit methods ignore.
        return viewRow >= 0 && viewRow < static_cast<int>(order_.size()) ? static_cast<int>(order_[viewRow]) : -1;
    }
    int ViewRow(int listRow) const
    {
        // With order_ {4, 0, 2}, list row 2 shows at view row 2, and list row 1 gives -1.
        const auto found = std::find(order_.begin(), order_.end(), static_cast<std::size_t>(listRow));
        return found == order_.end() ? -1 : static_cast<int>(found - order_.begin());
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || !table_) return 0;
        return totalLine_ ? 1 : static_cast<int>(order_.size());
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !table_ ? 0 : static_cast<int>(table_->Columns().size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !table_) return {};
        const auto column = static_cast<std::size_t>(index.column());
        // The 合計 model has one row but an empty order_, so it must not look a row up.
        const std::size_t row = totalLine_ ? 0 : order_[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return Text(totalLine_ ? table_->TotalText(column) : table_->CellText(row, column));
        case Qt::AccessibleTextRole:
            return Text(totalLine_ ? table_->TotalReading(column) : table_->CellReading(row, column));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (table_->Columns()[column].What == Kind::Name ? Qt::AlignLeft : Qt::AlignRight));
        default: return {};
        }
    }

    // A row's heading, hidden, is what a screen reader reads for the row.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (!table_ || role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal) return Text(table_->Columns()[static_cast<std::size_t>(section)].Heading);
        return totalLine_ ? Text(table_->TotalText(0))
                          : Text(table_->RowReading(order_[static_cast<std::size_t>(section)]));
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (!index.isValid() || totalLine_) return flags;
        const Kind what = table_->Columns()[static_cast<std::size_t>(index.column())].What;
        // Without this flag the view opens no editor, so names and amounts are the only cells that
        // can be changed here.
        if (what == Kind::Name || what == Kind::Amount) flags |= Qt::ItemIsEditable;
        return flags;
    }

    void sort(int column, Qt::SortOrder order) override
    {
        // The 合計 model is made without a request, so sort_ can be empty.
        if (sort_) sort_(column, order);
    }

private:
    bool totalLine_;
    SortRequest sort_;
    std::shared_ptr<const ListTable> table_;
    std::vector<std::size_t> order_;
};

namespace {

// A name is edited as text; an amount in an entry field of its own, by the
// rules of the main one.
class CellEditor : public QStyledItemDelegate {
public:
    CellEditor(ListTableWindow& window, const ListTableModel& rows)
        : QStyledItemDelegate(&window),
          window_(window),
          rows_(rows)
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class supplies a line edit for the text of a name, which setModelData relies
        // on.
        if (!IsAmount(index)) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* editor = new TNValEdit(parent);
        editor->SetZeroDisplay(true);
        editor->Loaded();
        editor->setAccessibleName(QStringLiteral("金額"));
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* amount = qobject_cast<TNValEdit*>(editor)) {
            // The cell's text goes through CP932 to the editor's own parser; with all of it
            // selected, the first key typed replaces the old amount.
            amount->SetValue(amount->TextToValue(rtl::ToCp932(index.data(Qt::EditRole).toString())));
            amount->selectAll();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The model passed in is left alone: the window records the change as a step of the list's
        // history. The editor is still open here, so the Rebuild that follows from the step only
        // sets stale_.
        const int row = rows_.ListRow(index.row());
        if (auto* amount = qobject_cast<TNValEdit*>(editor)) window_.ChangeAmount(row, amount->Value());
        else if (auto* name = qobject_cast<QLineEdit*>(editor)) window_.RenameRow(row, name->text());
    }

private:
    bool IsAmount(const QModelIndex& index) const
    {
        return rows_.Table().Columns()[static_cast<std::size_t>(index.column())].What == Kind::Amount;
    }

    ListTableWindow& window_;
    const ListTableModel& rows_;
};

// The table's own keys while no cell is being edited: Enter edits the cell,
// Delete removes the selected rows, Ctrl+Z and Ctrl+Y undo and redo, Escape
// closes the window.
class RowsView : public QTableView {
public:
    RowsView(ListTableWindow& window, const ListTableModel& rows)
        : QTableView(&window),
          window_(window),
          rows_(rows)
    {}

    // state() is protected in QTableView; through this, Rebuild asks whether a reset would take an
    // open editor away.
    bool Editing() const { return state() == EditingState; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // While an editor is open, its keys must not delete rows or close the window.
        if (Editing()) {
            QTableView::keyPressEvent(event);
            return;
        }
        const QKeySequence pressed(event->keyCombination());
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) window_.RemoveRows(SelectedRows());
        else if (pressed == QKeySequence(Qt::CTRL | Qt::Key_Z)) window_.Undo();
        else if (pressed == QKeySequence(Qt::CTRL | Qt::Key_Y) ||
                 pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))
            window_.Redo();
        else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid())
            edit(currentIndex());
        else if (event->key() == Qt::Key_Escape) window_.close();
        else {
            // Keys not taken above go on to the base class, which moves about the cells and starts
            // an edit when a character is typed.
            QTableView::keyPressEvent(event);
            return;
        }
        event->accept();
    }

private:
    // The rows selected, or the current one.
    QVector<int> SelectedRows() const
    {
        QVector<int> rows;
        // These come as view rows in the order of selection; ListHistory::RemoveRows needs list
        // indices, but sorts them itself.
        for (const QModelIndex& index : selectionModel()->selectedRows()) rows << rows_.ListRow(index.row());
        if (rows.isEmpty() && currentIndex().isValid()) rows << rows_.ListRow(currentIndex().row());
        return rows;
    }

    ListTableWindow& window_;
    const ListTableModel& rows_;
};

}  // namespace

// The window has no parent widget, so it does not stay on top of the main window as a child window
// would, and has to watch for its closing through an event filter. The models and widgets are
// children of this window and go with it.
ListTableWindow::ListTableWindow(TFSub& main)
    : QWidget(nullptr, Qt::Window),
      main_(main),
      rows_(new ListTableModel(
          false, [this](int column, Qt::SortOrder order) { Sort(column, order); }, this)),
      totals_(new ListTableModel(true, {}, this)),
      search_(new QLineEdit(this)),
      found_(new QLabel(this))
{
    setObjectName(QStringLiteral("ListTableWindow"));
    setWindowTitle(QStringLiteral("一覧表"));
    setWindowIcon(main.windowIcon());
    setFont(main.font());

    auto* searchLabel = new QLabel(QStringLiteral("検索(&F):"), this);
    searchLabel->setBuddy(search_);
    search_->setObjectName(QStringLiteral("ListTableSearch"));
    search_->setPlaceholderText(QStringLiteral("名前か金額"));
    search_->setClearButtonEnabled(true);
    search_->setAccessibleName(QStringLiteral("名前か金額で検索"));
    found_->setObjectName(QStringLiteral("ListTableFound"));
    auto* searchLine = new QHBoxLayout;
    searchLine->addWidget(searchLabel);
    searchLine->addWidget(search_, 1);
    searchLine->addWidget(found_);

    auto* view = new RowsView(*this, *rows_);
    view_ = view;
    view_->setObjectName(QStringLiteral("ListTableView"));
    view_->setModel(rows_);
    auto* editor = new CellEditor(*this, *rows_);
    view_->setItemDelegate(editor);
    // Queued, so that the view has closed the editor and left its editing state by the time
    // Rebuild resets the model; run directly, Rebuild could still find it editing and put the work
    // off again.
    connect(
        editor, &QAbstractItemDelegate::closeEditor, this,
        [this] {
            if (stale_) Rebuild();
        },
        Qt::QueuedConnection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // Tab leaves the table for the next widget instead of walking through the cells.
    view_->setTabKeyNavigation(false);
    // This asks the model to sort at once; table_ is still null then, and Sort returns.
    view_->setSortingEnabled(true);
    view_->verticalHeader()->hide();
    // Rows as high as the text needs, all alike, so that 1000 rows cost no
    // measuring.
    const int rowHeight = QFontMetrics(font()).height() + 6;
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(rowHeight);
    view_->setAccessibleName(QStringLiteral("一覧表"));
    view_->setAccessibleDescription(QStringLiteral(
        "F2 か Enter で名前と金額を直す。Delete で選んだ行を消す。Ctrl+Z で元に戻す。列の見出しで並べ替え"));
    view_->horizontalHeader()->setSortIndicatorShown(true);
    view_->horizontalHeader()->setSectionsMovable(false);

    totalLine_ = new QTableView(this);
    totalLine_->setObjectName(QStringLiteral("ListTableTotal"));
    totalLine_->setModel(totals_);
    totalLine_->horizontalHeader()->hide();
    totalLine_->verticalHeader()->hide();
    totalLine_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totalLine_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totalLine_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totalLine_->setTabKeyNavigation(false);
    totalLine_->setAccessibleName(QStringLiteral("合計"));
    QFont bold = totalLine_->font();
    bold.setBold(true);
    totalLine_->setFont(bold);
    totalLine_->verticalHeader()->setDefaultSectionSize(rowHeight);
    totalLine_->setFixedHeight(rowHeight + 2 * totalLine_->frameWidth());
    // The 合計 line shows no scroll bar of its own; it follows the table's, so that its figures stay
    // under their columns.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, totalLine_->horizontalScrollBar(),
            &QScrollBar::setValue);
    // Widths are remembered by heading, since a column's number can shift when the denominations
    // change. sizing_ keeps the widths the code sets itself out of widths_, leaving the user's.
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        totalLine_->setColumnWidth(column, size);
        if (!sizing_) widths_.insert(rows_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), size);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchLine);
    layout->addWidget(view_, 1);
    layout->addWidget(totalLine_);
    setTabOrder(search_, view_);
    setTabOrder(view_, totalLine_);

    connect(search_, &QLineEdit::textChanged, this, [this] { ShowRows(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    connect(new QShortcut(OpenKey(), this), &QShortcut::activated, this, [this] {
        main_.raise();
        main_.activateWindow();
    });

    // The table follows each step of the list's history at once, a box when
    // it is clicked, and any other change of the list's rows once the work
    // that made it is done.
    connect(&main_.history_->Steps(), &QUndoStack::indexChanged, this, &ListTableWindow::Rebuild);
    for (QCheckBox* box : main_.DenomBoxes) connect(box, &QCheckBox::toggled, this, &ListTableWindow::Rebuild);
    QAbstractItemModel* list = main_.ui->ListBox1->model();
    connect(list, &QAbstractItemModel::rowsInserted, this, &ListTableWindow::RebuildSoon);
    connect(list, &QAbstractItemModel::rowsRemoved, this, &ListTableWindow::RebuildSoon);
    connect(list, &QAbstractItemModel::dataChanged, this, &ListTableWindow::RebuildSoon);
    connect(list, &QAbstractItemModel::modelReset, this, &ListTableWindow::RebuildSoon);
    connect(list, &QAbstractItemModel::layoutChanged, this, &ListTableWindow::RebuildSoon);
    main_.installEventFilter(this);
}

ListTableWindow::~ListTableWindow() = default;

QKeySequence ListTableWindow::OpenKey() { return QKeySequence(Qt::Key_F4); }

void ListTableWindow::Open()
{
    // Only the first opening chooses a place; later ones leave the window where the user put it.
    // placed_ must still be false during PlaceBesideMain, or Rebuild would put itself off while
    // the window is hidden.
    if (!placed_) PlaceBesideMain();
    placed_ = true;
    show();
    raise();
    activateWindow();
    view_->setFocus(Qt::OtherFocusReason);
}

// Beside the main window, on the side with more room, as wide as its
// columns or the room; over it only where the screen leaves too little room.
void ListTableWindow::PlaceBesideMain()
{
    constexpr int Gap = 8;
    constexpr int LeastWidth = 400;
    // This comes first because the width below is summed from the column widths, which SizeColumns
    // sets.
    Rebuild();
    const QRect screen = main_.screen()->availableGeometry();
    const QRect beside = main_.frameGeometry();
    const QMargins margins = layout()->contentsMargins();
    int width =
        view_->frameWidth() * 2 + view_->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right();
    for (int column = 0; column < rows_->columnCount(); ++column) width += view_->columnWidth(column);
    // QRect::right() is the last pixel inside. On a screen from 0 to 1919 with the main window
    // ending at 599, the room is 1919 - 599 - 8 = 1312, and a window of that width starting at 599
    // + 8 + 1 = 608 ends at 1919.
    const int roomRight = screen.right() - beside.right() - Gap;
    const int roomLeft = beside.left() - screen.left() - Gap;
    const bool right = roomRight >= roomLeft;
    const int room = std::max(roomRight, roomLeft);
    // With less than 400 pixels of room the window may take up to the screen's width; the clamp on
    // left then pushes it back onto the screen, over the main window.
    width = std::min(width, room >= LeastWidth ? room : screen.width());
    resize(width, std::min(std::max(beside.height() * 2, 480), screen.height()));
    int left = right ? beside.right() + Gap + 1 : beside.left() - Gap - width;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    left = std::clamp(left, screen.left(), std::max(screen.left(), screen.right() + 1 - width));
    move(left, std::clamp(beside.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - height())));
}

void ListTableWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up on changes Rebuild put off while the window was hidden; the widget already counts
    // as visible here.
    if (stale_) Rebuild();
}

// The table goes when the main window does.
bool ListTableWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &main_ && event->type() == QEvent::Close) close();
    // The close event is passed on, so that the main window still handles it.
    return QWidget::eventFilter(watched, event);
}

void ListTableWindow::RebuildSoon()
{
    // However many row signals one piece of work raises, one rebuild is queued for them.
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // A history step raises the row signals first and indexChanged after them; the Rebuild run
        // by the latter clears the flag, so the table is not built twice.
        if (rebuildPending_) Rebuild();
    });
}

void ListTableWindow::Rebuild()
{
    rebuildPending_ = false;
    // Before the first placing the work goes on though the window is hidden, as PlaceBesideMain
    // needs the columns.
    if (!isVisible() && placed_) {
        stale_ = true;
        return;
    }
    // A cell being edited keeps its editor; the table follows once it closes.
    if (static_cast<const RowsView*>(view_)->Editing()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    // A new table rather than a change to the old one: the models hold the old one until Show
    // replaces it, and ShowRows still reads the current cell's place from it.
    table_ = std::make_shared<const ListTable>(main_.Rows(), main_.Names(), main_.Denominations());
    ShowRows();
}

void ListTableWindow::Sort(int column, Qt::SortOrder order)
{
    // A request can come before the first Rebuild. The heading is kept, not the column's number,
    // so that the sorting survives a change of columns.
    if (!table_ || column < 0 || column >= static_cast<int>(table_->Columns().size())) return;
    sortHeading_ = Text(table_->Columns()[static_cast<std::size_t>(column)].Heading);
    sortOrder_ = order;
    ShowRows();
}

void ListTableWindow::ShowRows()
{
    if (!table_) return;
    const std::vector<ListTableColumn>& columns = table_->Columns();
    const auto columnOf = [&](const QString& heading, int otherwise) {
        // A heading that is no longer there, or none chosen yet, gives otherwise.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (Text(columns[i].Heading) == heading) return static_cast<int>(i);
        return otherwise;
    };
    // Where the view stands, by the list's row and the column's heading.
    const QModelIndex current = view_->currentIndex();
    // Read before Show, while rows_ still holds the old table and order: the row and column
    // numbers of current need not mean the same cell in the new ones.
    const int currentRow = current.isValid() ? rows_->ListRow(current.row()) : -1;
    const QString currentHeading =
        current.isValid() ? rows_->headerData(current.column(), Qt::Horizontal, Qt::DisplayRole).toString() : QString();

    const int sortColumn = columnOf(sortHeading_, 0);
    // Blanks alone count as no search.
    const std::string search = search_->text().trimmed().toStdString();
    std::vector<std::size_t> order =
        table_->ViewOrder(static_cast<std::size_t>(sortColumn), sortOrder_ == Qt::DescendingOrder, search);
    const int shown = static_cast<int>(order.size());
    sizing_ = true;  // the new model's columns start at the header's sizes
    rows_->Show(table_, std::move(order));
    totals_->Show(table_, {});
    {
        // Moving the sort mark would otherwise emit sortIndicatorChanged, ask the model to sort
        // and so come back into ShowRows through Sort.
        const QSignalBlocker quiet(view_->horizontalHeader());
        view_->horizontalHeader()->setSortIndicator(sortColumn, sortOrder_);
    }
    SizeColumns();
    const int all = static_cast<int>(table_->RowCount());
    found_->setText(search.empty() ? QStringLiteral("%1件").arg(all)
                                   : QStringLiteral("%1件中 %2件").arg(all).arg(shown));

    // With no row shown there is nothing to make current. Past this line all is at least 1: if the
    // last of 10 rows, index 9, was removed, min(9, 8) settles on the new last row.
    if (shown == 0) return;
    // A row removed leaves the one after it current; a row the search
    // leaves out, the first one shown.
    int viewRow = currentRow < 0 ? 0 : rows_->ViewRow(std::min(currentRow, all - 1));
    if (viewRow < 0) viewRow = 0;
    // The reset dropped the selection; this selects the current row again, but not others that
    // were selected with it.
    view_->setCurrentIndex(rows_->index(viewRow, columnOf(currentHeading, 0)));
}

// Each column as wide as its heading and its widest figure, which for every
// number column is the 合計 line's; a name column for the longest name, in
// bounds; or as the user left it.
void ListTableWindow::SizeColumns()
{
    const QFontMetrics metrics(view_->font());
    // The 合計 line is in bold, so its figures are measured in bold.
    const QFontMetrics boldMetrics(totalLine_->font());
    const int padding = metrics.horizontalAdvance(QStringLiteral("MM"));
    // Room for the sort mark is kept in each column, so that sorting by another one leaves the
    // widths alone.
    const int sortMark = metrics.horizontalAdvance(QLatin1Char('M'));
    const int fullWidth = metrics.horizontalAdvance(QChar(0x5c71));
    sizing_ = true;
    for (int column = 0; column < rows_->columnCount(); ++column) {
        const auto index = static_cast<std::size_t>(column);
        const QString heading = Text(table_->Columns()[index].Heading);
        int widest = boldMetrics.horizontalAdvance(Text(table_->TotalText(index)));
        if (table_->Columns()[index].What == Kind::Name) {
            // In the fixed-pitch font a name is as wide as its characters,
            // the wide ones twice: only the widest is measured.
            QString longest;
            std::size_t longestHalves = 0;
            for (std::size_t row = 0; row < table_->RowCount(); ++row) {
                const QString name = Text(table_->CellText(row, index));
                std::size_t halves = 0;
                // AB合計 counts 1 + 1 + 2 + 2 = 6 halves, as does ABCDEF; of names that count alike
                // the first is measured.
                for (const QChar c : name) halves += c.unicode() < 0x100 ? 1 : 2;
                if (halves > longestHalves) {
                    longestHalves = halves;
                    longest = name;
                }
            }
            // A name of three wide characters still gets the width of 4, one of twenty is held to
            // 12; with no names at all the column is 4 wide.
            widest = std::clamp(metrics.horizontalAdvance(longest), 4 * fullWidth, 12 * fullWidth);
        }
        // With a widest figure of 60, a heading of 40, a mark of 8 and padding of 16, this gives
        // max(60, 40 + 8) + 16 = 76.
        const int width = std::max(widest, metrics.horizontalAdvance(heading) + sortMark) + padding;
        const int size = widths_.value(heading, width);
        view_->setColumnWidth(column, size);
        // Set here as well, since sectionResized is not emitted for a table column that already
        // has this size.
        totalLine_->setColumnWidth(column, size);
    }
    // Ends the span begun in ShowRows; resizes from here on are taken as the user's.
    sizing_ = false;
}

void ListTableWindow::RenameRow(int row, const QString& name)
{
    // The name is cleaned before ListHistory compares it, so one that cleans to the name already
    // there records no step.
    main_.history_->Rename(row, QString::fromStdString(CleanRowName(name.toStdString())), ListHistory::NameStep);
}

void ListTableWindow::ChangeAmount(int row, long double value)
{
    // item() gives null for -1 or a row past the end; it is checked here because the name is read
    // from the item before Change checks the index.
    const QListWidgetItem* item = main_.ui->ListBox1->item(row);
    if (item == nullptr) return;
    // Change compares texts, so confirming an amount unchanged records a step only where the row
    // was written differently from what MakeAmountRow gives.
    const QString text = rtl::FromCp932(MakeAmountRow(rtl::Currency::FromExtended(value)));
    main_.history_->Change(row, {text, item->data(TListBox::NameRole).toString()}, AmountStep);
}

void ListTableWindow::RemoveRows(const QVector<int>& Rows)
{
    // One call for all the rows, so that a single undo brings them back together.
    main_.history_->RemoveRows(Rows, ListHistory::RemoveStep);
}

// Goes through the main window's own method; a step undone in its history comes back through
// indexChanged and refreshes the table.
void ListTableWindow::Undo() { main_.UndoListChange(); }

void ListTableWindow::Redo() { main_.RedoListChange(); }
