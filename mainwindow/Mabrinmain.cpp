/*
 * Turns clicks, keys, files, clipboard text and menu entries into changes of one list, and shows
 * what the list's amounts break down into. The handlers here change the rows through history_, so
 * that a change can be undone; the move of the history's index runs Recount, which runs Calc,
 * while signals from the list's model queue one recount for later. The breakdown works from no
 * stored copy: Rows(), Names() and Denominations() read the widgets anew at each use, the first
 * and last of them as code page 932. Imports from a file and from the clipboard meet in
 * AppendImported, which ends with a notice in the bar.
 */
#include "mainwindow/Mabrinmain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QIcon>
#include <QImageReader>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <exception>
#include <system_error>

#include "controls/ListBox.h"
#include "core/NoticeText.h"
#include "core/RowBreakdown.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/ImportProgressDialog.h"
#include "mainwindow/KinshuSheetPrint.h"
#include "mainwindow/ListHistory.h"
#include "mainwindow/ListTableWindow.h"
#include "mainwindow/NoticeBar.h"
#include "mainwindow/PaydayDialogs.h"
#include "mainwindow/WindowFonts.h"
#include "mainwindow/WindowKeys.h"
#include "rtl/DateTime.h"
#include "rtl/FileFailure.h"
#include "rtl/TempFile.h"
#include "ui_Mabrinmain.h"
#include "widgets/BusyCursor.h"
#include "widgets/Clipboard.h"
#include "widgets/MessageBox.h"

TFSub* FSub = nullptr;

namespace {

constexpr char Enter = '\r';

// The names of the list's changes in the undo menu entries.
const QString TypedStep = QStringLiteral("入力");
const QString FileStep = QStringLiteral("読込");
const QString ClipboardStep = QStringLiteral("クリップボード取込");
const QString ClearStep = QStringLiteral("クリア");

// "元に戻す（クリア）": a menu entry with the step it acts on.
QString StepEntry(const QString& action, const QString& step)
{
    // With nothing to undo or redo the stack's text is empty, and the entry then stands without
    // brackets.
    return step.isEmpty() ? action : action + QStringLiteral("（") + step + QStringLiteral("）");
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

using rtl::ReportFailures;

// Shows figure whole in panel: in the panel's font while it fits, else in a
// smaller size of it, down to a size still read with ease, and then
// narrowed.
void ShowFigure(QLabel& panel, const QString& figure)
{
    constexpr int SmallestPixels = 9;
    panel.setText(figure);
    // Measured from the parent's font, not the panel's own: the panel may still carry the small
    // font of an earlier, wider figure, and a short figure after it would then stay small.
    const QFont normal = panel.parentWidget()->font();
    // A framed label keeps half an "x" free at its aligned edge.
    const int room = panel.contentsRect().width() - 2 * panel.margin() -
                     QFontMetrics(normal).horizontalAdvance(QLatin1Char('x')) / 2;
    const auto fits = [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(figure) <= room; };
    // From a font of 15 pixels, say, the sizes 14 down to 9 are tried first, then at 9 the
    // stretches 99 down to 50 percent. The first that fits is kept; a figure too wide even at the
    // last is shown in that one.
    QFont font = normal;
    while (!fits(font) && font.pixelSize() > SmallestPixels) font.setPixelSize(font.pixelSize() - 1);
    for (int stretch = QFont::Unstretched; !fits(font) && stretch > QFont::UltraCondensed;) font.setStretch(--stretch);
    // A default QFont takes the panel's own setting away, so that it follows its parent's font
    // again.
    if (font == normal) panel.setFont(QFont());
    else panel.setFont(font);
}

}  // namespace

TFSub::TFSub(QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TFSub>())
{
    ui->setupUi(this);
    // Made after setupUi, since the bar notes the window's size as it is built and later grows the
    // window from that size.
    notice_ = new NoticeBar(*this);
    setFont(JapaneseFont(false, 15));
    for (QLabel* caption : {ui->Panel1, ui->Panel2, ui->Panel5}) caption->setFont(JapaneseFont(true, 15));
    // Japanese text in the fixed-pitch face would read its large tables
    // (1.5 MiB) before the first frame; an empty list has none.
    ui->ListBox1->SetRowCountFace(JapaneseFont(true, 15));
    for (QPushButton* button : {ui->Button1, ui->Button2, ui->Button3, ui->Button4, ui->Button5})
        button->setFont(JapaneseFont(true, 13));
    notice_->setFont(JapaneseFont(true, 13));
    ui->NValEdit1->Loaded();
    setAcceptDrops(true);
    // Fills the arrays of boxes and panels, which Calc and Denominations go through by index; it
    // must come before the first recount.
    FormCreate();
    ui->ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->ListBox1, &QWidget::customContextMenuRequested, this, &TFSub::ListBox1ContextPopup);
    // Tooltip events of an item view arrive at its viewport, so the filter sits there and not on
    // the list itself.
    ui->ListBox1->viewport()->installEventFilter(this);
    // Must exist before RecountOnEveryChange and the connection below, which both bind to its undo
    // stack.
    history_ = std::make_unique<ListHistory>(*ui->ListBox1);
    RecountOnEveryChange();
    printAction_ = MenuAction(QStringLiteral("印刷..."), &TFSub::PrintSheet);
    pdfAction_ = MenuAction(QStringLiteral("PDFに保存..."), &TFSub::SaveSheetPdf);
    sheetFileAction_ = MenuAction(QStringLiteral("表から読込..."), &TFSub::ImportSheetFile);
    sheetPasteAction_ = MenuAction(QStringLiteral("表を貼り付け..."), &TFSub::PasteSheet);
    namedSaveAction_ = MenuAction(QStringLiteral("名前付きで保存..."), &TFSub::SaveNamedList);
    // The bar's offer to read the last import again as a sheet holds only
    // while that import is the list's last step.
    connect(&history_->Steps(), &QUndoStack::indexChanged, this, [this](int index) {
        // Once an offer stands, any move of the index away from its step, by a new change or by an
        // undo, withdraws it. With no offer standing, a plain notice is left to close by its own
        // timer.
        if (offeredStep_ < 0 || index == offeredStep_) return;
        offeredStep_ = -1;
        notice_->Dismiss();
    });
    SetUpPaydayPapers();
    SetUpKeysAndNames();
    // An action stays usable only while the list has rows. The model's signals come after the
    // change is made, so count() is already the new one here.
    const auto enableSheet = [this] {
        for (QAction* action : {printAction_, pdfAction_, slipsPrintAction_, slipsPdfAction_, onHandAction_,
                                countAction_, namedSaveAction_})
            action->setEnabled(ui->ListBox1->count() > 0);
    };
    QAbstractItemModel* rows = ui->ListBox1->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, enableSheet);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, enableSheet);
    connect(rows, &QAbstractItemModel::modelReset, this, enableSheet);
    // The list is empty at the start and no signal has told so; this first call sets the actions
    // to match.
    enableSheet();
    ui->NValEdit1->setFocus();
    move(screen()->availableGeometry().center() - rect().center());
}

// The list empties as the window's children go; the window, half gone by
// then, must no longer hear of it.
TFSub::~TFSub() { ui->ListBox1->model()->disconnect(this); }

// Read as PNG and nothing else: a reader that may find out the format asks
// every image format plugin, and so loads them all, the SVG one with its
// library among them.
QIcon WindowIcon()
{
    QIcon icon;
    for (const int size : {32, 48, 64}) {
        QImageReader png(QStringLiteral(":/icons/mabrincalc-%1.png").arg(size), "png");
        png.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(png.read()));
    }
    return icon;
}

void TFSub::Button1Click()
{
    QFileDialog* dialog = OpenDialog();
    if (dialog->exec() != QDialog::Accepted) return;
    ImportFile(ChosenFile(*dialog), FileStep);
}

// Returns whether the caller may go on to its next file. That is also true after a failure, unless
// the user chooses to skip the files that are left.
bool TFSub::ImportFile(const std::string& path, const QString& step, int filesAfter)
{
    try {
        rtl::BusyCursor busy;
        // Taken before the rows are appended: PointToSheet needs the room there was before this
        // import, not what is left after it.
        const std::int32_t room = Room();
        std::optional<NamedImportResult> imported;
        {
            // The inner block closes the progress dialog before AppendImported runs, which may
            // open a warning box of its own.
            ImportProgressDialog progress(this, QFile::decodeName(path.c_str()));
            imported = ImportNamedRowsFromFile(path, room, std::ref(progress));
        }
        // No result leaves the list as it was and is no failure, so the files that wait are still
        // read.
        if (!imported) return true;
        AppendImported(*imported, step);
        // Comes after AppendImported, whose closing Tell resets offeredStep_ and would wipe an
        // offer made earlier.
        if (FileLooksLikeSheet(path)) PointToSheet(SheetFromFile(path), room);
    } catch (const std::exception& e) {
        const QString text = rtl::FailureText(e, rtl::FileWork{rtl::FileOperation::Read, path});
        if (filesAfter == 0) {
            rtl::ErrorBox(text);
            return true;
        }
        // The answer is turned round: true from the box means skip, and false from here stops
        // ImportEach.
        return !rtl::ErrorQuestionBox(
            text + QStringLiteral("\n\n残りの%1個のファイルは読み込まずに飛ばしますか？").arg(filesAfter),
            QStringLiteral("飛ばす"), QStringLiteral("続ける"));
    }
    return true;
}

void TFSub::ImportFiles(const std::vector<std::string>& files) { ImportEach(files, FileStep); }

void TFSub::ImportFiles(const QStringList& files)
{
    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(LocalPath(file));
    ImportEach(paths, FileStep);
}

void TFSub::ImportEach(const std::vector<std::string>& files, const QString& step)
{
    // With three files the third argument is 2, then 1, then 0, so a failure in the last one shows
    // the plain error box without the question.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!ImportFile(files[i], step, static_cast<int>(files.size() - 1 - i))) break;
}

void TFSub::Button2Click()
{
    // Kept outside both guarded parts: the first chooses the file, the second saves to it and can
    // name it when it reports a failure.
    std::string path;
    ReportFailures([&] {
        if (ui->ListBox1->count() == 0) return;
        QFileDialog* dialog = SaveDialog();
        dialog->selectFile(QString::fromStdString(DefaultSaveFileName(rtl::LocalNow())));
        if (dialog->exec() == QDialog::Accepted) path = ChosenFile(*dialog);
    });
    // Still empty when the list has no rows, when the dialog was cancelled, or when the first part
    // failed.
    if (path.empty()) return;
    ReportFailures(
        [&] {
            const std::string text = SaveFileText(Rows());
            {
                rtl::BusyCursor busy;  // also while a lock held elsewhere is waited for
                AppendToTextFile(path, text);
            }
            // The set holds pairs of file and text, so emplace finds a pair it already has when
            // the same list went to the same file before. The text is appended in either case;
            // only the notice differs. This is looked up after the append because
            // canonicalFilePath() is empty for a file that does not exist yet.
            const bool addedBefore =
                !appended_.emplace(QFileInfo(QFile::decodeName(path.c_str())).canonicalFilePath(), text).second;
            Tell(Utf8(AppendedNotice(Rows().size(), ShownFileName(path).toStdString(), addedBefore)));
        },
        rtl::FileWork{rtl::FileOperation::Save, path});
}

void TFSub::Calc()
{
    rtl::BusyCursor busy;
    // Read once, so that the breakdown and the tooltips below go by the same boxes even though
    // both use them.
    const DenomSet denoms = Denominations();
    const BreakdownResult result = BreakdownAmounts(Rows(), denoms);
    // Every panel's figure is shown whole, in a smaller font when it is wide,
    // and held whole in its tooltip; a count's tooltip also tells its worth
    // and how it comes packed.
    const auto show = [](QLabel& panel, const std::string& figure, const QString& toolTip) {
        ShowFigure(panel, rtl::FromCp932(figure));
        panel.setToolTip(toolTip);
    };
    // The index k ties together the check box, its panel and its entry in both result arrays.
    for (std::size_t k = 0; k < CountPanels.size(); ++k) {
        show(*CountPanels[k], result.CountTexts[k],
             QString::fromStdString(DenominationSummaryText(denoms[k], result.Counts[k])));
    }
    show(*ui->Amari, result.RemainderText, rtl::FromCp932(result.RemainderText));
    show(*ui->Kei, result.TotalText, rtl::FromCp932(result.TotalText));
    UpdateAccessibleNames();
}

void TFSub::Button3Click()
{
    // Clearing is a step of the history too, so the rows can be brought back with undo.
    ReportFailures([this] { history_->Clear(ClearStep); });
}

void TFSub::FormCreate()
{
    // The order matters: box and panel at one index belong together, and the breakdown takes the
    // denominations in this order.
    DenomBoxes = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5,
                  ui->CheckBox6, ui->CheckBox7, ui->CheckBox8, ui->CheckBox9, ui->CheckBox10};
    CountPanels = {ui->Mai1, ui->Mai2, ui->Mai3, ui->Mai4, ui->Mai5, ui->Mai6, ui->Mai7, ui->Mai8, ui->Mai9, ui->Mai10};
}

void TFSub::RecountOnEveryChange()
{
    // Each step of the history changes the list row by row: the step is
    // recounted once, when it is done. The check boxes come through
    // CheckBoxClick, bound to their clicked() in the .ui: a box set from
    // code shows at the next recount, as in the window it was written from.
    connect(&history_->Steps(), &QUndoStack::indexChanged, this, &TFSub::Recount);
    // Gathers a burst of model signals into one recount. The first sets the flag and a timer of
    // zero, which fires once control is back in the event loop; the others find the flag set and
    // return.
    const auto soon = [this] {
        if (recountPending_) return;
        recountPending_ = true;
        QTimer::singleShot(0, this, [this] {
            // A history step may have recounted in the meantime and cleared the flag. An import of
            // 30 rows is thus counted once, at its indexChanged, and the timer it left behind does
            // nothing.
            if (recountPending_) Recount();
        });
    };
    QAbstractItemModel* rows = ui->ListBox1->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, soon);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, soon);
    connect(rows, &QAbstractItemModel::rowsMoved, this, soon);
    connect(rows, &QAbstractItemModel::modelReset, this, soon);
    connect(rows, &QAbstractItemModel::layoutChanged, this, soon);
    connect(rows, &QAbstractItemModel::dataChanged, this,
            [soon](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // An empty list of roles means that anything may have changed. A change told for
                // other roles alone, such as a row's name, leaves the amounts as they were.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)) soon();
            });
}

void TFSub::Recount()
{
    // Cleared before Calc, so that a failure there cannot leave the flag set and keep later
    // changes from queueing a recount.
    recountPending_ = false;
    ReportFailures([this] { Calc(); });
}

void TFSub::CheckBoxClick() { Recount(); }

void TFSub::NValEdit1KeyPress(QObject*, char& Key)
{
    if (Key != Enter) return;
    ReportFailures([this] {
        // The full list is checked here because a typed row does not go through Room() as the
        // imports do. The empty braces give the new row no name.
        if (ui->ListBox1->count() < MaxRows)
            history_->Append({{rtl::FromCp932(MakeAmountRow(rtl::Currency::FromExtended(ui->NValEdit1->Value()))), {}}},
                             TypedStep);
        else rtl::WarningBox(QStringLiteral("最大行数は%1件です。").arg(MaxRows));
        // Reached after the warning as well, so the field goes back to 0 even when the amount was
        // not taken. If appending throws, the typed value stays.
        SelectLastRow();
        ui->NValEdit1->SetValue(0);
    });
}

void TFSub::ListBox1DblClick()
{
    ReportFailures([this] {
        // With nothing selected this does nothing; Enter in the list and the menu's delete entry
        // come here too.
        const QList<QListWidgetItem*> selected = ui->ListBox1->selectedItems();
        if (!selected.isEmpty()) history_->Remove(ui->ListBox1->row(selected.first()), ListHistory::RemoveStep);
    });
}

void TFSub::ListBox1KeyPress(QObject*, char& Key)
{
    if (Key == Enter) ListBox1DblClick();
}

void TFSub::Button4Click()
{
    ReportFailures([this] {
        {
            rtl::BusyCursor busy;
            rtl::ClipboardImportText clipboard = rtl::ClipboardTextOfLines(MaxRows);
            // A clipboard without text leaves Memo2 empty, which still runs as an import, one that
            // adds no rows.
            Memo2 = std::move(clipboard.Text).value_or(std::string());
            // Both tests must pass: the reader's own flag for too many lines, and the count of the
            // lines that were staged.
            if (!clipboard.TooManyLines && CountStagedLines(Memo2) <= MaxRows) {
                const std::int32_t room = Room();
                MemoTenkai();
                // The sheet is read from the clipboard's Unicode text again, not from Memo2, since
                // code page 932 cannot hold every character a name may have.
                if (LooksLikeSheet(Memo2))
                    PointToSheet(SheetFromText(QGuiApplication::clipboard()->text().toStdString()), room);
                return;
            }
        }
        // Outside the inner block, so that the busy cursor is gone by the time the box waits for
        // the user.
        rtl::WarningBox(QStringLiteral("クリップボード取込最大行数は%1行です。").arg(MaxRows));
    });
}

void TFSub::Button5Click()
{
    ReportFailures([this] {
        // Copies what the window shows at this moment, captions and counts alike, without
        // computing anything again.
        std::array<std::string, 10> captions, counts;
        for (std::size_t k = 0; k < captions.size(); ++k) {
            captions[k] = rtl::ToCp932(DenomBoxes[k]->text());
            counts[k] = rtl::ToCp932(CountPanels[k]->text());
        }
        rtl::SetClipboardText(ResultClipboardText(captions, counts));
    });
}

void TFSub::MemoTenkai() { AppendImported(ImportNamedRowsFromText(Memo2, Room()), ClipboardStep); }

void TFSub::AppendImported(const NamedImportResult& imported, const QString& step)
{
    QVector<ListHistory::Row> rows;
    rows.reserve(static_cast<qsizetype>(imported.NewRows.size()));
    // Names runs parallel to NewRows, so one index serves both. The rows are code page 932, the
    // names UTF-8.
    for (std::size_t i = 0; i < imported.NewRows.size(); ++i)
        rows.push_back({rtl::FromCp932(imported.NewRows[i]), QString::fromStdString(imported.Names[i])});
    // All rows go in as one step, so a single undo takes the whole import back.
    history_->Append(rows, step);
    if (rows.isEmpty()) Recount();  // an import recounts when it runs, even one that adds nothing
    if (imported.Filled) rtl::WarningBox(QStringLiteral("取込最大行数は%1件です。").arg(MaxRows));
    SelectLastRow();
    // Told last, after the append has moved the history's index and so withdrawn any offer from an
    // earlier import.
    Tell(Utf8(ImportedNotice(imported.NewRows.size(), RowsTotal(imported.NewRows))));
}

void TFSub::Tell(const QString& Text)
{
    // The new text takes the place of any offer in the bar. Without this reset the next change of
    // the list would close a notice that has nothing to do with it.
    offeredStep_ = -1;
    notice_->Tell(Text);
}

void TFSub::ListBox1ContextPopup(const QPoint& pos)
{
    QListWidgetItem* row = ui->ListBox1->itemAt(pos);
    // popup() returns at once, so the menu must outlive this method; it lives on the heap and
    // deletes itself when closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(font());
    menu->addAction(QStringLiteral("内訳をコピー"), this, &TFSub::CopyBreakdownTable);
    // Selects the row under the pointer first, because ListBox1DblClick removes whatever row is
    // selected.
    QAction* remove = menu->addAction(QStringLiteral("行を削除"), this, [this, row] {
        ui->ListBox1->setCurrentItem(row);
        ListBox1DblClick();
    });
    remove->setEnabled(row != nullptr);
    // A click on the empty part of the list falls back to the selected row; value(0) gives null
    // when there is none, and the entry is then disabled.
    QListWidgetItem* named = row ? row : ui->ListBox1->selectedItems().value(0);
    QAction* name = menu->addAction(QStringLiteral("名前を付ける..."), this, [this, named] { NameRow(named); });
    name->setShortcut(WindowKeys(WindowCommand::NameRow).first());
    name->setEnabled(named != nullptr);
    menu->addSeparator();
    const QUndoStack& steps = history_->Steps();
    QAction* undo =
        menu->addAction(StepEntry(QStringLiteral("元に戻す"), steps.undoText()), this, &TFSub::UndoListChange);
    undo->setShortcut(WindowKeys(WindowCommand::Undo).first());
    undo->setEnabled(steps.canUndo());
    QAction* redo =
        menu->addAction(StepEntry(QStringLiteral("やり直し"), steps.redoText()), this, &TFSub::RedoListChange);
    redo->setShortcut(WindowKeys(WindowCommand::Redo).first());
    redo->setEnabled(steps.canRedo());
    menu->addAction(QStringLiteral("一覧表..."), this, &TFSub::ShowListTable)
        ->setShortcut(WindowKeys(WindowCommand::ListTable).first());
    menu->addSeparator();
    // These actions belong to the window and are only lent to the menu, so they survive its
    // deletion and keep the enabled state that follows the list.
    menu->addAction(onHandAction_);
    menu->addAction(countAction_);
    menu->addAction(slipsPrintAction_);
    menu->addAction(slipsPdfAction_);
    menu->addSeparator();
    menu->addAction(sheetFileAction_);
    menu->addAction(sheetPasteAction_);
    menu->addAction(namedSaveAction_);
    menu->addSeparator();
    menu->addAction(printAction_);
    menu->addAction(pdfAction_);
    menu->popup(ui->ListBox1->viewport()->mapToGlobal(pos));
}

void TFSub::ShowListTable()
{
    if (!listTable_) listTable_ = std::make_unique<ListTableWindow>(*this);
    listTable_->Open();
}

void TFSub::CopyBreakdownTable()
{
    ReportFailures([this] {
        const std::vector<std::string> names = Names();
        // Without a single name, which includes an empty list, the plain table is copied. Names
        // are UTF-8, so the other table goes to Qt's clipboard directly.
        if (std::all_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); }))
            rtl::SetClipboardText(BreakdownTableText(Rows(), Denominations()));
        else
            QGuiApplication::clipboard()->setText(
                QString::fromStdString(NamedBreakdownTableText(Rows(), names, Denominations())));
    });
}

QAction* TFSub::MenuAction(const QString& text, void (TFSub::*slot)())
{
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QFont TFSub::DialogFont() { return JapaneseFont(true, 13); }

void TFSub::NameRow(QListWidgetItem* row)
{
    if (!row) return;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("NameDialog"));
    dialog.setWindowTitle(QStringLiteral("名前を付ける"));
    dialog.setLabelText(QStringLiteral("%1 の名前（%2文字まで。空にすると名前を消します）:")
                            .arg(row->text().trimmed())
                            .arg(MaxNameChars));
    dialog.setTextValue(row->data(TListBox::NameRole).toString());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    dialog.setFont(DialogFont());
    if (dialog.exec() != QDialog::Accepted) return;
    const int index = ui->ListBox1->row(row);
    if (index < 0) return;
    const QString name = QString::fromStdString(CleanRowName(dialog.textValue().toStdString()));
    // Renaming is a step of the history as well, so an overwritten or removed name can be brought
    // back.
    ReportFailures([&] { history_->Rename(index, name, ListHistory::NameStep); });
}

void TFSub::UndoListChange()
{
    if (!history_->Steps().canUndo()) return;
    // Needs no recount of its own: undo() moves the index, and indexChanged runs Recount.
    ReportFailures([this] { history_->Steps().undo(); });
}

void TFSub::RedoListChange()
{
    if (!history_->Steps().canRedo()) return;
    ReportFailures([this] { history_->Steps().redo(); });
}

void TFSub::PrintSheet() { PreviewPapers(PaydayPaperKind::Sheet); }

void TFSub::SaveSheetPdf() { SavePapersPdf(PaydayPaperKind::Sheet); }

bool TFSub::eventFilter(QObject* watched, QEvent* event)
{
    // Only tooltip requests of the list's viewport are handled here; other events take their usual
    // way.
    if (watched != ui->ListBox1->viewport() || event->type() != QEvent::ToolTip)
        return QWidget::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const QListWidgetItem* row = ui->ListBox1->itemAt(help->pos())) {
        QString text = rtl::FromCp932(RowBreakdownText(rtl::ToCp932(row->text()), Denominations()));
        const QString name = row->data(TListBox::NameRole).toString();
        if (!name.isEmpty()) text = name + QStringLiteral(": ") + text;
        // The row's rectangle makes the tooltip vanish when the pointer leaves that row.
        QToolTip::showText(help->globalPos(), text, ui->ListBox1->viewport(), ui->ListBox1->visualItemRect(row));
    } else {
        QToolTip::hideText();
    }
    // Marks the event as handled, so that the view does not show a tooltip of its own.
    return true;
}

DenomSet TFSub::Denominations() const
{
    std::array<DenomEntry, 10> captions;
    for (std::size_t k = 0; k < captions.size(); ++k)
        captions[k] = {rtl::ToCp932(DenomBoxes[k]->text()), DenomBoxes[k]->isChecked()};
    return captions;
}

// Held at 0 from below, so that no import is ever given a negative number of free rows.
std::int32_t TFSub::Room() const { return std::max(0, MaxRows - ui->ListBox1->count()); }

std::vector<std::string> TFSub::Rows() const
{
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(ui->ListBox1->count()));
    for (int i = 0; i < ui->ListBox1->count(); ++i) rows.push_back(rtl::ToCp932(ui->ListBox1->item(i)->text()));
    return rows;
}

std::vector<std::string> TFSub::Names() const
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(ui->ListBox1->count()));
    // One entry per row in list order, to match Rows() index by index; a row without a name gives
    // an empty string.
    for (int i = 0; i < ui->ListBox1->count(); ++i)
        names.push_back(ui->ListBox1->item(i)->data(TListBox::NameRole).toString().toStdString());
    return names;
}

// On an empty list this sets row -1, which leaves no current row.
void TFSub::SelectLastRow() { ui->ListBox1->setCurrentRow(ui->ListBox1->count() - 1); }
