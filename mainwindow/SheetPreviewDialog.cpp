/*
 * Shows how a table will be read, lets the user correct the columns and the separator, and allows
 * the import when the result can be used. Its state is a pair: options_, what was asked, and
 * result_, what the reader gave for it. A changed control alters a copy of the options and calls
 * Reread, which runs the reader through ReadWith and lets ShowResult fill the controls from the
 * pair again. Filling is done with signals blocked where it would otherwise start another read.
 * Load makes the first read and must succeed before the dialog is shown.
 */
#include "mainwindow/SheetPreviewDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/CommandLineText.h"
#include "core/NoticeText.h"
#include "mainwindow/ImportProgressDialog.h"
#include "widgets/MessageBox.h"

namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The error rows listed; a read of a wrong column may have thousands.
constexpr int ErrorRowsShown = 100;

const QColor NameShade(222, 235, 250);
const QColor AmountShade(255, 241, 204);

// A chooser with its caption, which labels it for a screen reader too.
QComboBox* Chooser(QWidget* owner, const char* objectName, const QString& caption, QGridLayout& grid, int column)
{
    auto* chooser = new QComboBox(owner);
    chooser->setObjectName(QString::fromLatin1(objectName));
    auto* label = new QLabel(caption, owner);
    label->setBuddy(chooser);
    // Each chooser takes two grid columns, caption and box: number 0 goes to 0 and 1, number 2 to
    // 4 and 5. The stretch set later for 1 and 3 thus widens the two column choosers.
    grid.addWidget(label, 0, 2 * column);
    grid.addWidget(chooser, 0, 2 * column + 1);
    return chooser;
}

}  // namespace

SheetPreviewDialog::SheetPreviewDialog(Reader read, std::int32_t Room, const QString& source, QWidget* parent)
    : QDialog(parent),
      read_(std::move(read)),
      source_(source),
      table_(new QTableWidget(this)),
      summary_(new QLabel(this)),
      errorsCaption_(new QLabel(QStringLiteral("読めない行(&E):"), this)),
      errors_(new QListWidget(this)),
      skipErrorRows_(new QCheckBox(QStringLiteral("読めない行を飛ばす(&K)"), this))
{
    setObjectName(QStringLiteral("SheetPreview"));
    setWindowTitle(QStringLiteral("表の読み込み – %1").arg(source));
    options_.Room = Room;

    table_->setObjectName(QStringLiteral("SheetTable"));
    table_->setAccessibleName(QStringLiteral("表の先頭の行"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);

    auto* choosers = new QGridLayout;
    nameColumn_ = Chooser(this, "NameColumn", QStringLiteral("名前の列(&N):"), *choosers, 0);
    amountColumn_ = Chooser(this, "AmountColumn", QStringLiteral("金額の列(&A):"), *choosers, 1);
    separator_ = Chooser(this, "Separator", QStringLiteral("区切り(&S):"), *choosers, 2);
    // The items carry the enum value as data, so their order can change freely. The first item
    // added moves the current index from -1 to 0, which starts no read because the handler is
    // connected further down.
    separator_->addItem(QStringLiteral("TAB"), static_cast<int>(SheetSeparator::Tab));
    separator_->addItem(QStringLiteral("カンマ"), static_cast<int>(SheetSeparator::Comma));
    separator_->addItem(QStringLiteral("区切りなし"), static_cast<int>(SheetSeparator::None));
    choosers->setColumnStretch(1, 1);
    choosers->setColumnStretch(3, 1);

    summary_->setObjectName(QStringLiteral("SheetSummary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont bold = summary_->font();
    bold.setBold(true);
    summary_->setFont(bold);
    errors_->setObjectName(QStringLiteral("SheetErrors"));
    errors_->setAccessibleName(QStringLiteral("読めない行"));
    errors_->setMaximumHeight(errors_->fontMetrics().height() * 5 + 8);
    errorsCaption_->setBuddy(errors_);
    skipErrorRows_->setObjectName(QStringLiteral("SkipErrorRows"));
    skipErrorRows_->setToolTip(QStringLiteral("読めない行を一覧に加えずに取り込む"));

    auto* buttons = new QDialogButtonBox(this);
    import_ = buttons->addButton(QStringLiteral("取り込む"), QDialogButtonBox::AcceptRole);
    import_->setObjectName(QStringLiteral("SheetImport"));
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("SheetCancel"));
    import_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(choosers);
    layout->addWidget(summary_);
    layout->addWidget(errorsCaption_);
    layout->addWidget(errors_);
    layout->addWidget(skipErrorRows_);
    layout->addWidget(buttons);
    // The list of errors and the check box were created before the choosers; without this order
    // Tab would reach them first.
    setTabOrder(table_, nameColumn_);
    setTabOrder(nameColumn_, amountColumn_);
    setTabOrder(amountColumn_, separator_);
    setTabOrder(separator_, errors_);
    setTabOrder(errors_, skipErrorRows_);

    // A changed separator gives other columns: both are chosen anew.
    connect(separator_, &QComboBox::currentIndexChanged, this, [this] {
        // Works on a copy, so that options_ still matches result_ if the read is given up.
        SheetOptions options = options_;
        options.Separator = static_cast<SheetSeparator>(separator_->currentData().toInt());
        options.NameColumn = {};
        options.AmountColumn = {};
        Reread(options);
    });
    connect(nameColumn_, &QComboBox::currentIndexChanged, this, [this] {
        SheetOptions options = options_;
        // The item data is the column number, counted from 1; 自動 carries 0.
        options.NameColumn = {nameColumn_->currentData().toInt(), {}};
        Reread(options);
    });
    connect(amountColumn_, &QComboBox::currentIndexChanged, this, [this] {
        SheetOptions options = options_;
        options.AmountColumn = {amountColumn_->currentData().toInt(), {}};
        Reread(options);
    });
    connect(skipErrorRows_, &QCheckBox::toggled, this, [this](bool skip) {
        SheetOptions options = options_;
        options.SkipErrorRows = skip;
        Reread(options);
    });
}

// Returns false when the reader gives no result, and then there is nothing to show. An exception
// from this first read passes on to the caller, as it is not caught here.
bool SheetPreviewDialog::Load()
{
    if (!ReadWith(options_)) return false;
    ShowResult();
    // Wide enough for every column, as the screen allows.
    int tableWidth = table_->verticalHeader()->sizeHint().width() + 2 * table_->frameWidth() +
                     table_->verticalScrollBar()->sizeHint().width();
    // The widths come from FitColumns, so ShowResult has to run first.
    for (int column = 0; column < table_->columnCount(); ++column) tableWidth += table_->columnWidth(column);
    const int chrome = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    const int room = screen()->availableGeometry().width() * 9 / 10;
    // Holds the width between 640 and nine tenths of the screen: on 1920 pixels a table needing
    // 3000 gets 1728, one needing 500 gets 640. The inner max keeps the upper bound from falling
    // below the lower one on a narrow screen, which clamp does not allow.
    resize(std::clamp(tableWidth + chrome, 640, std::max(640, room)), 540);
    table_->setFocus();
    return true;
}

bool SheetPreviewDialog::ReadWith(const SheetOptions& options)
{
    ImportProgressDialog progress(this, source_);
    // Passed by reference, so that the reader reports to this very dialog and not to a copy; it
    // closes with the end of this method.
    std::optional<SheetResult> read = read_(options, std::ref(progress));
    if (!read) return false;
    // Result and options are replaced together and only after a finished read, so the controls can
    // always be filled from a matching pair.
    result_ = std::move(*read);
    options_ = options;
    return true;
}

void SheetPreviewDialog::Reread(const SheetOptions& options)
{
    rtl::ReportFailures([&] { ReadWith(options); });
    // Runs whether or not the read gave a result. After one that was given up, it sets the control
    // just changed back to what result_ was read with.
    ShowResult();
}

void SheetPreviewDialog::ShowResult()
{
    // As many columns as the widest line needs: three titles and a preview row of five cells give
    // five.
    int columns = static_cast<int>(result_.Titles.size());
    for (const std::vector<std::string>& cells : result_.Preview)
        columns = std::max(columns, static_cast<int>(cells.size()));
    {
        // Without this, showing the separator would run its handler, which drops both column
        // choices and reads again.
        const QSignalBlocker quiet(separator_);
        // Shows the separator the reader used, which is held in the result, not the one asked for
        // in the options.
        separator_->setCurrentIndex(separator_->findData(static_cast<int>(result_.Separator)));
    }
    ShowColumnChooser(*nameColumn_, options_.NameColumn, result_.NameColumn, columns);
    ShowColumnChooser(*amountColumn_, options_.AmountColumn, result_.AmountColumn, columns);
    ShowTable(columns);

    const QString summary = Utf8(SheetSummaryText(result_));
    summary_->setText(summary);
    summary_->setAccessibleName(summary);
    errors_->clear();
    const int shown = std::min(static_cast<int>(result_.Errors.size()), ErrorRowsShown);
    for (int i = 0; i < shown; ++i) {
        const SheetErrorRow& error = result_.Errors[static_cast<std::size_t>(i)];
        errors_->addItem(Utf8(SheetErrorText(error.Line, error.Cell)));
    }
    // ErrorRows counts all of them, while the list stops at the limit: with 250 error rows and 100
    // listed, the last item speaks of 150 more.
    if (result_.ErrorRows > shown) errors_->addItem(QStringLiteral("ほか %1 行").arg(result_.ErrorRows - shown));
    const bool anyErrors = result_.ErrorRows > 0;
    errorsCaption_->setVisible(anyErrors);
    errors_->setVisible(anyErrors);
    {
        const QSignalBlocker quiet(skipErrorRows_);
        skipErrorRows_->setChecked(options_.SkipErrorRows);
    }
    // Stays usable while skipping is on, even with no errors left to show, so that it can be
    // turned off again.
    skipErrorRows_->setEnabled(anyErrors || options_.SkipErrorRows);
    // An import needs an amount column, at least one new row and a result that is not blocked.
    import_->setEnabled(result_.AmountColumn > 0 && !result_.NewRows.empty() && !result_.Blocked);
}

// 自動 first, naming the column the reader chose while none is given; then
// every column by number and title.
void SheetPreviewDialog::ShowColumnChooser(QComboBox& chooser, const SheetColumn& given, int chosen, int columns)
{
    // Clearing and refilling move the current index several times; unblocked, each move would
    // start a read.
    const QSignalBlocker quiet(&chooser);
    chooser.clear();
    QString automatic = QStringLiteral("自動");
    if (!given.Given()) {
        QString column = chosen > 0 ? Utf8(SheetColumnLabel(result_, chosen)) : QStringLiteral("なし");
        // The chooser's address tells which of the two is being filled; only the one for names can
        // have a second column to mention.
        if (&chooser == nameColumn_ && result_.GivenNameColumn > 0)
            column += QStringLiteral(" ＋ ") + Utf8(SheetColumnLabel(result_, result_.GivenNameColumn));
        automatic += QStringLiteral("（%1）").arg(column);
    }
    chooser.addItem(automatic, 0);
    for (int number = 1; number <= columns; ++number) chooser.addItem(Utf8(SheetColumnLabel(result_, number)), number);
    // With a given column the one the reader settled on is selected. If that number is not among
    // the items, findData returns -1 and the choice falls back to 自動 at index 0.
    chooser.setCurrentIndex(given.Given() ? std::max(0, chooser.findData(chosen)) : 0);
}

void SheetPreviewDialog::ShowTable(int columns)
{
    table_->clear();
    table_->setColumnCount(columns);
    table_->setRowCount(static_cast<int>(result_.Preview.size()));
    // The chosen columns: a mark before the heading and a shade of their own.
    struct Mark {
        QString Text;
        QColor Shade;
    };
    // Columns are numbered from 1 here, so a result of 0, meaning none, matches no column. The
    // amount is tested first and wins if a column were both.
    const auto markOf = [this](int column) -> std::optional<Mark> {
        if (column == result_.AmountColumn) return Mark{QStringLiteral("【金額】"), AmountShade};
        if (column == result_.NameColumn || column == result_.GivenNameColumn)
            return Mark{QStringLiteral("【名前】"), NameShade};
        return std::nullopt;
    };
    QFont bold = table_->font();
    bold.setBold(true);
    for (int column = 1; column <= columns; ++column) {
        const std::optional<Mark> mark = markOf(column);
        auto* header = new QTableWidgetItem((mark ? mark->Text : QString()) + Utf8(SheetColumnLabel(result_, column)));
        if (mark) header->setFont(bold);
        table_->setHorizontalHeaderItem(column - 1, header);
    }
    for (std::size_t row = 0; row < result_.Preview.size(); ++row) {
        const std::vector<std::string>& cells = result_.Preview[row];
        for (int column = 1; column <= columns; ++column) {
            // A line may have fewer cells than the table has columns. The rest get empty items,
            // because FitColumns reads the text of every cell in a row and would meet a null
            // pointer.
            const bool present = column <= static_cast<int>(cells.size());
            auto* item = new QTableWidgetItem(present ? Utf8(cells[static_cast<std::size_t>(column - 1)]) : QString());
            if (const std::optional<Mark> mark = markOf(column)) item->setBackground(mark->Shade);
            if (column == result_.AmountColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(row), column - 1, item);
        }
    }
    // Needs all headings and items in place, as it measures their texts.
    FitColumns(columns);
    // Brings the amount column into view, as it may lie far to the right; the table's own index
    // starts at 0, hence the minus one.
    if (result_.AmountColumn > 0 && table_->rowCount() > 0)
        table_->scrollTo(table_->model()->index(0, result_.AmountColumn - 1));
}

// Each column as wide as its heading and its cells, up to a limit; a line
// of a single cell (a title above the heading) spans its row and widens no
// column.
void SheetPreviewDialog::FitColumns(int columns)
{
    const QFontMetrics metrics(table_->font());
    // The width of one M is the unit for both the space beside the text and the upper limit.
    const int margin = metrics.horizontalAdvance(QLatin1Char('M'));
    std::vector<int> widths(static_cast<std::size_t>(columns));
    // Starts from the headings, each measured in its own font, since those of chosen columns are
    // bold and wider.
    for (int column = 0; column < columns; ++column)
        widths[static_cast<std::size_t>(column)] = QFontMetrics(table_->horizontalHeaderItem(column)->font())
                                                       .horizontalAdvance(table_->horizontalHeaderItem(column)->text());
    // Drops the spans of the former result, whose title lines may have been in other rows.
    table_->clearSpans();
    for (int row = 0; row < table_->rowCount(); ++row) {
        const std::vector<std::string>& cells = result_.Preview[static_cast<std::size_t>(row)];
        // True for exactly one filled cell that is also the first: a title followed by empty cells
        // counts, a lone value further right does not. A line without cells has a count of 0, so
        // front is not called on it.
        if (std::count_if(cells.begin(), cells.end(), [](const std::string& cell) { return !cell.empty(); }) == 1 &&
            !cells.front().empty()) {
            if (columns > 1) table_->setSpan(row, 0, 1, columns);
            continue;
        }
        for (int column = 0; column < columns; ++column)
            widths[static_cast<std::size_t>(column)] = std::max(
                widths[static_cast<std::size_t>(column)], metrics.horizontalAdvance(table_->item(row, column)->text()));
    }
    for (int column = 0; column < columns; ++column)
        table_->setColumnWidth(column, std::min(widths[static_cast<std::size_t>(column)] + 2 * margin, 24 * margin));
}
