#include "mainwindow/Mabrinmain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QCompleter>
#include <QDateTime>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QSysInfo>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <system_error>

#include "controls/ListBox.h"
#include "mainwindow/ImportProgressDialog.h"
#include "mainwindow/KinshuSheetPrint.h"
#include "mainwindow/ListHistory.h"
#include "mainwindow/ListTableWindow.h"
#include "mainwindow/NoticeBar.h"
#include "core/NoticeText.h"
#include "mainwindow/PaydayDialogs.h"
#include "core/RowBreakdown.h"
#include "widgets/BusyCursor.h"
#include "widgets/Clipboard.h"
#include "rtl/DateTime.h"
#include "rtl/FileFailure.h"
#include "widgets/MessageBox.h"
#include "rtl/TempFile.h"
#include "ui_Mabrinmain.h"

TFSub* FSub = nullptr;

namespace {

constexpr char Enter = '\r';

// The names of the list's changes in the undo menu entries.
const QString TypedStep = QStringLiteral("入力");
const QString FileStep = QStringLiteral("読込");
const QString DropStep = QStringLiteral("ドロップ");
const QString ClipboardStep = QStringLiteral("クリップボード取込");
const QString ClearStep = QStringLiteral("クリア");
const QString SheetFileStep = QStringLiteral("表から読込");
const QString SheetPasteStep = QStringLiteral("表の貼り付け");

// Keys of undo and redo outside the entry field, which keeps Ctrl+Z.
const QKeySequence UndoKey(QStringLiteral("Ctrl+Z"));
const QList<QKeySequence> RedoKeys = {QKeySequence(QStringLiteral("Ctrl+Y")),
                                      QKeySequence(QStringLiteral("Ctrl+Shift+Z"))};

bool IsUndoOrRedoKey(const QKeyEvent& event)
{
    const QKeySequence pressed(event.keyCombination());
    return pressed == UndoKey || RedoKeys.contains(pressed);
}

// "元に戻す（クリア）": a menu entry with the step it acts on.
QString StepEntry(const QString& action, const QString& step)
{
    return step.isEmpty() ? action : action + QStringLiteral("（") + step + QStringLiteral("）");
}

// The fixed-pitch form font and its proportional sister, at a pixel height,
// with the fonts of a Debian desktop standing in when the first is missing.
QFont JapaneseFont(bool proportional, int pixelHeight)
{
    QFont font;
    font.setFamilies(proportional ? QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                                QStringLiteral("Noto Sans CJK JP")}
                                  : QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                                                QStringLiteral("Noto Sans Mono CJK JP")});
    font.setPixelSize(pixelHeight);
    return font;
}

// Qt's file dialog keeps its folder history and layout in a settings file
// shared by every Qt program of the account, read when a dialog is made and
// written when it goes. The program writes nothing it was not asked to write:
// the settings of this process point at a place that cannot hold a file, so
// nothing is read or written, and each dialog remembers for the session only.
void KeepFileDialogStateInSession()
{
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        QSettings::setPath(format, QSettings::SystemScope, QStringLiteral("/dev/null"));
    }
}

// Qt sizes the columns of the dialog's file list after English texts; the
// Japanese ones for sizes, types and dates are longer. Each column gets room
// for the longest such text, and the dialog room for the columns.
void FitFileListColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar"));
    if (view == nullptr || sidebar == nullptr) return;
    const QFontMetrics metrics(view->font());
    const auto widest = [&](const QStringList& texts) {
        int width = 0;
        for (const QString& text : texts) width = std::max(width, metrics.horizontalAdvance(text));
        return width + 2 * metrics.horizontalAdvance(QLatin1Char('M'));  // the cell's margins and the sort mark
    };
    const QLocale locale = QLocale::system();
    const QMimeDatabase mimeTypes;
    QStringList types{QFileDialog::tr("Folder"), QFileDialog::tr("File")};
    for (const char* name : {"text/csv", "text/plain", "inode/directory", "application/octet-stream"})
        types << mimeTypes.mimeTypeForName(QString::fromLatin1(name)).comment();
    const QDateTime lateInTheDay(QDate(2024, 12, 28), QTime(23, 58, 58));
    QHeaderView* header = view->header();
    header->resizeSection(
        1, widest({locale.formattedDataSize(1023 * 1024 + 1000), locale.formattedDataSize(999LL << 30)}));
    header->resizeSection(2, widest(types));
    header->resizeSection(3, widest({locale.toString(lateInTheDay, QLocale::ShortFormat)}));
    int columns = 0;
    for (int i = 0; i < header->count(); ++i) columns += header->sectionSize(i);
    const int chrome = dialog.sizeHint().width() - view->sizeHint().width();  // sidebar, margins, splitter
    dialog.resize(std::max(dialog.width(), columns + std::max(chrome, sidebar->sizeHint().width()) + 40),
                  std::max(dialog.height(), 440));
}

const QString TextFiles = QStringLiteral("テキストデータ(*.csv;*.txt) (*.csv *.txt)");
const QString PdfFiles = QStringLiteral("PDF (*.pdf)");
const QString SheetFiles = QStringLiteral("表データ(*.csv;*.txt;*.tsv) (*.csv *.txt *.tsv)");
const QString CsvFiles = QStringLiteral("CSV (*.csv)");

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QString FileName(const std::string& path) { return QFileInfo(QFile::decodeName(path.c_str())).fileName(); }

QFileDialog* MakeFileDialog(QWidget* owner, const QString& name, QFileDialog::AcceptMode mode,
                            QFileDialog::Options extraOptions, const QString& nameFilter = TextFiles)
{
    KeepFileDialogStateInSession();
    auto* dialog = new QFileDialog(owner);
    dialog->setObjectName(name);
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails | extraOptions);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Qt reads the patterns from the last parentheses, separated by spaces;
    // what the dialog shows is the name in front of them.
    dialog->setNameFilter(nameFilter);
    FitFileListColumns(*dialog);
    // A name typed and confirmed with Enter while its completion list shows
    // leaves the list open after the dialog has closed, where it would
    // swallow the next click on the window.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (const QCompleter* completer : dialog->findChildren<QCompleter*>()) completer->popup()->hide();
    });
    return dialog;
}

std::string LocalPath(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

std::string ChosenFile(const QFileDialog& dialog) { return LocalPath(dialog.selectedFiles().value(0)); }

// The file on this machine that a URL names, or an empty text: a file URL
// without a host, or with "localhost" or this machine's name as its host.
QString FileOnThisMachine(QUrl url)
{
    if (!url.isLocalFile()) return {};
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 &&
        host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0)
        return {};
    url.setHost(QString());
    return url.toLocalFile();
}

// The files a drop would import: every URL a file on this machine whose name
// ends in .csv or .txt (any case). Anything else in the drop refuses all of it.
QStringList ImportableFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls()) {
        const QString file = FileOnThisMachine(url);
        const bool importable = file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ||
                                file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
        if (!importable) return {};
        files << file;
    }
    return files;
}

// Takes a drag of importable files as a copy, so that the source never
// deletes what it offered; refuses every other drag.
bool AcceptFileDrag(QDropEvent& event)
{
    if (!event.possibleActions().testFlag(Qt::CopyAction) || ImportableFiles(*event.mimeData()).isEmpty()) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

using rtl::ReportFailures;

// The box text of a failure of work on the file at Path, in Japanese. Where
// a save could not be undone, the box says that the file may hold the new
// lines, so that a second save does not add them twice.
QString FileFailureBoxText(rtl::FileOperation Operation, const std::string& Path, const std::exception& Failure)
{
    const auto* systemError = dynamic_cast<const std::system_error*>(&Failure);
    if (systemError == nullptr) return QString::fromLocal8Bit(Failure.what());
    QString text = QString::fromUtf8(rtl::FileFailureText(Operation, Path, *systemError));
    if (dynamic_cast<const SaveNotUndone*>(&Failure) != nullptr)
        text += QStringLiteral("\n保存は失敗しましたが、ファイルには今回の行が書き込まれている可能性があります。");
    return text;
}

// The same for work on the file at Path: its failures are told in Japanese.
template <class Work>
void ReportFileFailures(rtl::FileOperation Operation, const std::string& Path, Work work)
{
    try {
        work();
    } catch (const std::exception& e) {
        rtl::ErrorBox(FileFailureBoxText(Operation, Path, e));
    }
}

// Shows Figure whole in Panel: in the panel's font while it fits, else in a
// smaller size of it, down to a size still read with ease, and then
// narrowed.
void ShowFigure(QLabel& Panel, const QString& Figure)
{
    constexpr int SmallestPixels = 9;
    Panel.setText(Figure);
    const QFont normal = Panel.parentWidget()->font();
    // A framed label keeps half an "x" free at its aligned edge.
    const int room = Panel.contentsRect().width() - 2 * Panel.margin() -
                     QFontMetrics(normal).horizontalAdvance(QLatin1Char('x')) / 2;
    const auto fits = [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(Figure) <= room; };
    QFont font = normal;
    while (!fits(font) && font.pixelSize() > SmallestPixels) font.setPixelSize(font.pixelSize() - 1);
    for (int stretch = QFont::Unstretched; !fits(font) && stretch > QFont::UltraCondensed;) font.setStretch(--stretch);
    if (font == normal) Panel.setFont(QFont());
    else Panel.setFont(font);
}

}  // namespace

TFSub::TFSub(QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TFSub>())
{
    ui->setupUi(this);
    Notice = new NoticeBar(*this);
    setFont(JapaneseFont(false, 15));
    for (QLabel* caption : {ui->Panel1, ui->Panel2, ui->Panel5}) caption->setFont(JapaneseFont(true, 15));
    for (QPushButton* button : {ui->Button1, ui->Button2, ui->Button3, ui->Button4, ui->Button5})
        button->setFont(JapaneseFont(true, 13));
    Notice->setFont(JapaneseFont(true, 13));
    ui->NValEdit1->Loaded();
    setAcceptDrops(true);
    FormCreate();
    SetUpKeysAndNames();
    ui->ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->ListBox1, &QWidget::customContextMenuRequested, this, &TFSub::ListBox1ContextPopup);
    ui->ListBox1->viewport()->installEventFilter(this);
    History = std::make_unique<ListHistory>(*ui->ListBox1);
    RecountOnEveryChange();
    ui->NValEdit1->installEventFilter(this);
    auto* undo = new QShortcut(UndoKey, this);
    connect(undo, &QShortcut::activated, this, &TFSub::UndoListChange);
    for (const QKeySequence& key : RedoKeys)
        connect(new QShortcut(key, this), &QShortcut::activated, this, &TFSub::RedoListChange);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this,
            [this] { NameRow(ui->ListBox1->selectedItems().value(0)); });
    PrintAction = new QAction(QStringLiteral("印刷..."), this);
    PdfAction = new QAction(QStringLiteral("PDFに保存..."), this);
    PrintAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PrintAction->setShortcutContext(Qt::WindowShortcut);
    addAction(PrintAction);
    connect(PrintAction, &QAction::triggered, this, &TFSub::PrintSheet);
    connect(PdfAction, &QAction::triggered, this, &TFSub::SaveSheetPdf);
    // The sheet route's keys: function keys, as the entry field reads every
    // Ctrl+letter.
    SheetFileAction = new QAction(QStringLiteral("表から読込..."), this);
    SheetFileAction->setShortcut(QKeySequence(Qt::Key_F3));
    SheetPasteAction = new QAction(QStringLiteral("表を貼り付け..."), this);
    SheetPasteAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    NamedSaveAction = new QAction(QStringLiteral("名前付きで保存..."), this);
    for (QAction* action : {SheetFileAction, SheetPasteAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(SheetFileAction, &QAction::triggered, this, &TFSub::ImportSheetFile);
    connect(SheetPasteAction, &QAction::triggered, this, &TFSub::PasteSheet);
    connect(NamedSaveAction, &QAction::triggered, this, &TFSub::SaveNamedList);
    // The bar's offer to read the last import again as a sheet holds only
    // while that import is the list's last step.
    connect(&History->Steps(), &QUndoStack::indexChanged, this, [this](int index) {
        if (OfferedStep < 0 || index == OfferedStep) return;
        OfferedStep = -1;
        Notice->Dismiss();
    });
    SetUpPaydayPapers();
    const auto enableSheet = [this] {
        for (QAction* action :
             {PrintAction, PdfAction, SlipsPrintAction, SlipsPdfAction, OnHandAction, CountAction, NamedSaveAction})
            action->setEnabled(ui->ListBox1->count() > 0);
    };
    QAbstractItemModel* rows = ui->ListBox1->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, enableSheet);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, enableSheet);
    connect(rows, &QAbstractItemModel::modelReset, this, enableSheet);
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

// The dialogs are made when first needed, so that the window starts without
// them, and kept for the session with the folder and name last chosen.
QFileDialog* TFSub::OpenDialog()
{
    if (OpenDialog1 == nullptr)
        OpenDialog1 = RememberFolder(MakeFileDialog(this, QStringLiteral("OpenDialog1"), QFileDialog::AcceptOpen, {}));
    return OpenDialog1;
}

QFileDialog* TFSub::SaveDialog()
{
    if (SaveDialog1 == nullptr)
        SaveDialog1 = RememberFolder(MakeFileDialog(this, QStringLiteral("SaveDialog1"), QFileDialog::AcceptSave,
                                                    QFileDialog::DontConfirmOverwrite));
    return SaveDialog1;
}

QFileDialog* TFSub::PdfDialog()
{
    if (PdfDialog1 == nullptr) {
        PdfDialog1 =
            RememberFolder(MakeFileDialog(this, QStringLiteral("PdfDialog"), QFileDialog::AcceptSave, {}, PdfFiles));
        PdfDialog1->setDefaultSuffix(QStringLiteral("pdf"));
        PdfSettings = AddSettingsForm(*PdfDialog1, PaperSettings);
    }
    PdfSettings->Reload();
    return PdfDialog1;
}

QFileDialog* TFSub::SheetDialog()
{
    if (SheetDialog1 == nullptr)
        SheetDialog1 = RememberFolder(
            MakeFileDialog(this, QStringLiteral("SheetDialog"), QFileDialog::AcceptOpen, {}, SheetFiles));
    return SheetDialog1;
}

QFileDialog* TFSub::CsvDialog()
{
    if (CsvDialog1 == nullptr) {
        CsvDialog1 =
            RememberFolder(MakeFileDialog(this, QStringLiteral("CsvDialog"), QFileDialog::AcceptSave, {}, CsvFiles));
        CsvDialog1->setDefaultSuffix(QStringLiteral("csv"));
    }
    return CsvDialog1;
}

// The PDF is proposed in the folder of the file last chosen in any dialog.
QFileDialog* TFSub::RememberFolder(QFileDialog* Dialog)
{
    connect(Dialog, &QDialog::accepted, this,
            [this, Dialog] { LastFolder = QFileInfo(Dialog->selectedFiles().value(0)).absolutePath(); });
    return Dialog;
}

void TFSub::Button1Click()
{
    QFileDialog* dialog = OpenDialog();
    if (dialog->exec() != QDialog::Accepted) return;
    ImportFile(ChosenFile(*dialog), FileStep);
}

bool TFSub::ImportFile(const std::string& Path, const QString& Step, int FilesAfter)
{
    try {
        rtl::BusyCursor busy;
        const std::int32_t room = Room();
        std::optional<NamedImportResult> imported;
        {
            ImportProgressDialog progress(this, QString::fromLocal8Bit(Path.c_str()));
            imported = ImportNamedRowsFromFile(Path, room, std::ref(progress));
        }
        if (!imported) return true;
        AppendImported(*imported, Step);
        if (FileLooksLikeSheet(Path)) PointToSheet(SheetFromFile(Path), room);
    } catch (const std::exception& e) {
        const QString text = FileFailureBoxText(rtl::FileOperation::Read, Path, e);
        if (FilesAfter == 0) {
            rtl::ErrorBox(text);
            return true;
        }
        return !rtl::ErrorQuestionBox(
            text + QStringLiteral("\n\n残りの%1個のファイルは読み込まずに飛ばしますか？").arg(FilesAfter),
            QStringLiteral("飛ばす"), QStringLiteral("続ける"));
    }
    return true;
}

void TFSub::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(*event); }

void TFSub::dragMoveEvent(QDragMoveEvent* event) { AcceptFileDrag(*event); }

void TFSub::dropEvent(QDropEvent* event)
{
    if (!AcceptFileDrag(*event)) return;
    // The import runs once the drop is over, so that the source is not kept
    // waiting while a box is open.
    std::vector<std::string> files;
    for (const QString& file : ImportableFiles(*event->mimeData())) files.push_back(LocalPath(file));
    QMetaObject::invokeMethod(
        this, [this, files] { ImportEach(files, DropStep); }, Qt::QueuedConnection);
}

void TFSub::ImportFiles(const std::vector<std::string>& Files) { ImportEach(Files, FileStep); }

void TFSub::ImportFiles(const QStringList& Files)
{
    std::vector<std::string> paths;
    for (const QString& file : Files) paths.push_back(LocalPath(file));
    ImportEach(paths, FileStep);
}

void TFSub::ImportEach(const std::vector<std::string>& Files, const QString& Step)
{
    for (std::size_t i = 0; i < Files.size(); ++i)
        if (!ImportFile(Files[i], Step, static_cast<int>(Files.size() - 1 - i))) break;
}

void TFSub::Button2Click()
{
    std::string path;
    ReportFailures([&] {
        if (ui->ListBox1->count() == 0) return;
        QFileDialog* dialog = SaveDialog();
        dialog->selectFile(QString::fromStdString(DefaultSaveFileName(rtl::LocalNow())));
        if (dialog->exec() == QDialog::Accepted) path = ChosenFile(*dialog);
    });
    if (path.empty()) return;
    ReportFileFailures(rtl::FileOperation::Save, path, [&] {
        const std::string text = SaveFileText(Rows());
        {
            rtl::BusyCursor busy;  // also while a lock held elsewhere is waited for
            AppendToTextFile(path, text);
        }
        const bool addedBefore =
            !Appended.emplace(QFileInfo(QFile::decodeName(path.c_str())).canonicalFilePath(), text).second;
        Tell(Utf8(AppendedNotice(Rows().size(), FileName(path).toStdString(), addedBefore)));
    });
}

void TFSub::Calc()
{
    rtl::BusyCursor busy;
    const DenomSet denoms = Denominations();
    const BreakdownResult result = BreakdownAmounts(Rows(), denoms);
    // Every panel's figure is shown whole, in a smaller font when it is wide,
    // and held whole in its tooltip; a count's tooltip also tells its worth
    // and how it comes packed.
    const auto show = [](QLabel& panel, const std::string& figure, const QString& toolTip) {
        ShowFigure(panel, rtl::FromCp932(figure));
        panel.setToolTip(toolTip);
    };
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
    ReportFailures([this] { History->Clear(ClearStep); });
}

void TFSub::FormCreate()
{
    DenomBoxes = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5,
                  ui->CheckBox6, ui->CheckBox7, ui->CheckBox8, ui->CheckBox9, ui->CheckBox10};
    CountPanels = {ui->Mai1, ui->Mai2, ui->Mai3, ui->Mai4, ui->Mai5, ui->Mai6, ui->Mai7, ui->Mai8, ui->Mai9, ui->Mai10};
}

void TFSub::RecountOnEveryChange()
{
    // Each step of the history changes the list row by row: the step is
    // recounted once, when it is done. The check boxes come through
    // CheckBoxClick, bound to their toggled() in the .ui.
    connect(&History->Steps(), &QUndoStack::indexChanged, this, &TFSub::Recount);
    const auto soon = [this] {
        if (RecountPending) return;
        RecountPending = true;
        QTimer::singleShot(0, this, [this] {
            if (RecountPending) Recount();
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
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)) soon();
            });
}

void TFSub::Recount()
{
    RecountPending = false;
    ReportFailures([this] { Calc(); });
}

void TFSub::CheckBoxClick() { Recount(); }

void TFSub::NValEdit1KeyPress(QObject*, char& Key)
{
    if (Key != Enter) return;
    ReportFailures([this] {
        if (ui->ListBox1->count() < MaxRows)
            History->Append({{rtl::FromCp932(MakeAmountRow(rtl::Currency::FromExtended(ui->NValEdit1->Value()))), {}}},
                            TypedStep);
        else rtl::WarningBox(QStringLiteral("最大行数は%1件です。").arg(MaxRows));
        SelectLastRow();
        ui->NValEdit1->SetValue(0);
    });
}

void TFSub::ListBox1DblClick()
{
    ReportFailures([this] {
        const QList<QListWidgetItem*> selected = ui->ListBox1->selectedItems();
        if (!selected.isEmpty()) History->Remove(ui->ListBox1->row(selected.first()), ListHistory::RemoveStep);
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
            Memo2 = std::move(clipboard.Text).value_or(std::string());
            if (!clipboard.TooManyLines && CountStagedLines(Memo2) <= MaxRows) {
                const std::int32_t room = Room();
                MemoTenkai();
                if (LooksLikeSheet(Memo2))
                    PointToSheet(SheetFromText(QGuiApplication::clipboard()->text().toStdString()), room);
                return;
            }
        }
        rtl::WarningBox(QStringLiteral("クリップボード取込最大行数は%1行です。").arg(MaxRows));
    });
}

void TFSub::Button5Click()
{
    ReportFailures([this] {
        std::array<std::string, 10> captions, counts;
        for (std::size_t k = 0; k < captions.size(); ++k) {
            captions[k] = rtl::ToCp932(DenomBoxes[k]->text());
            counts[k] = rtl::ToCp932(CountPanels[k]->text());
        }
        rtl::SetClipboardText(ResultClipboardText(captions, counts));
    });
}

void TFSub::MemoTenkai() { AppendImported(ImportNamedRowsFromText(Memo2, Room()), ClipboardStep); }

void TFSub::AppendImported(const NamedImportResult& Imported, const QString& Step)
{
    QVector<ListHistory::Row> rows;
    rows.reserve(static_cast<qsizetype>(Imported.NewRows.size()));
    for (std::size_t i = 0; i < Imported.NewRows.size(); ++i)
        rows.push_back({rtl::FromCp932(Imported.NewRows[i]), QString::fromStdString(Imported.Names[i])});
    History->Append(rows, Step);
    if (Imported.Filled) rtl::WarningBox(QStringLiteral("取込最大行数は%1件です。").arg(MaxRows));
    SelectLastRow();
    Tell(Utf8(ImportedNotice(Imported.NewRows.size(), RowsTotal(Imported.NewRows))));
}

void TFSub::Tell(const QString& Text)
{
    OfferedStep = -1;
    Notice->Tell(Text);
}

TFSub::SheetSource TFSub::SheetFromFile(const std::string& Path)
{
    return {[Path](const SheetOptions& options, const ImportProgress& progress) {
                return ReadSheetFile(Path, options, progress);
            },
            FileName(Path), Path, SheetFileStep};
}

TFSub::SheetSource TFSub::SheetFromText(std::string Utf8Text)
{
    auto text = std::make_shared<const std::string>(std::move(Utf8Text));
    return {[text](const SheetOptions& options, const ImportProgress&) {
                return std::optional<SheetResult>(ReadSheetText(*text, options));
            },
            QStringLiteral("クリップボード"),
            {},
            SheetPasteStep};
}

void TFSub::PointToSheet(const SheetSource& Source, std::int32_t Room)
{
    SheetOptions options;
    options.Room = Room;
    std::optional<SheetResult> sheet;
    try {
        ImportProgressDialog progress(this, Source.Name);
        sheet = Source.Read(options, std::ref(progress));
    } catch (const std::exception&) {
        return;  // the import told its own result; the file may have gone since
    }
    if (sheet) OfferSheet(Source, Notice->Text() + QStringLiteral("。") + Utf8(SheetPointerText(*sheet)));
}

// 列を選んで読み込み直す undoes the import and opens the preview on the same
// sheet; a preview left with キャンセル brings the import back, and the offer.
void TFSub::OfferSheet(const SheetSource& Source, const QString& Text)
{
    Notice->Offer(Text, QStringLiteral("列を選んで読み込み直す(&R)"), [this, Source, Text] {
        if (History->Steps().index() != OfferedStep || !History->Steps().canUndo()) return;
        OfferedStep = -1;
        UndoListChange();
        if (PreviewSheet(Source)) return;
        RedoListChange();
        OfferSheet(Source, Text);
    });
    OfferedStep = History->Steps().index();
}

bool TFSub::PreviewSheet(const SheetSource& Source)
{
    bool taken = false;
    const auto work = [&] {
        SheetPreviewDialog preview(Source.Read, Room(), Source.Name, this);
        preview.setFont(DialogFont());
        if (!preview.Load() || preview.exec() != QDialog::Accepted) return;
        const SheetResult& sheet = preview.Result();
        const auto room = static_cast<std::size_t>(Room());
        AppendImported({sheet.NewRows, sheet.Names, room > 0 && sheet.NewRows.size() == room}, Source.Step);
        taken = true;
    };
    if (Source.Path.empty()) ReportFailures(work);
    else ReportFileFailures(rtl::FileOperation::Read, Source.Path, work);
    return taken;
}

void TFSub::ImportSheetFile()
{
    QFileDialog* dialog = SheetDialog();
    if (dialog->exec() != QDialog::Accepted) return;
    PreviewSheet(SheetFromFile(ChosenFile(*dialog)));
}

void TFSub::PasteSheet()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        Tell(QStringLiteral("クリップボードに文字がありません"));
        return;
    }
    PreviewSheet(SheetFromText(text.toStdString()));
}

void TFSub::SaveNamedList()
{
    ReportFailures([this] {
        if (ui->ListBox1->count() == 0) return;
        QFileDialog* dialog = CsvDialog();
        if (!LastFolder.isEmpty()) dialog->setDirectory(LastFolder);
        dialog->selectFile(QStringLiteral("支給一覧_%1.csv")
                               .arg(QString::fromStdString(rtl::FormatDateTime("YYYYMMDD", rtl::LocalNow()))));
        if (dialog->exec() != QDialog::Accepted) return;
        const std::string path = ChosenFile(*dialog);
        const std::vector<std::string> rows = Rows();
        if (!rtl::WriteOrTell(path, [&] { rtl::WriteWholeFile(path, NamedListCsv(rows, Names())); })) return;
        Tell(Utf8(NamedListNotice(rows.size(), FileName(path).toStdString())));
    });
}

void TFSub::ListBox1ContextPopup(const QPoint& Pos)
{
    QListWidgetItem* row = ui->ListBox1->itemAt(Pos);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(font());
    menu->addAction(QStringLiteral("内訳をコピー"), this, &TFSub::CopyBreakdownTable);
    QAction* remove = menu->addAction(QStringLiteral("行を削除"), this, [this, row] {
        ui->ListBox1->setCurrentItem(row);
        ListBox1DblClick();
    });
    remove->setEnabled(row != nullptr);
    QListWidgetItem* named = row ? row : ui->ListBox1->selectedItems().value(0);
    QAction* name = menu->addAction(QStringLiteral("名前を付ける..."), this, [this, named] { NameRow(named); });
    name->setShortcut(QKeySequence(Qt::Key_F2));
    name->setEnabled(named != nullptr);
    menu->addSeparator();
    const QUndoStack& steps = History->Steps();
    QAction* undo =
        menu->addAction(StepEntry(QStringLiteral("元に戻す"), steps.undoText()), this, &TFSub::UndoListChange);
    undo->setShortcut(UndoKey);
    undo->setEnabled(steps.canUndo());
    QAction* redo =
        menu->addAction(StepEntry(QStringLiteral("やり直し"), steps.redoText()), this, &TFSub::RedoListChange);
    redo->setShortcut(RedoKeys.first());
    redo->setEnabled(steps.canRedo());
    menu->addAction(QStringLiteral("一覧表..."), this, &TFSub::ShowListTable)->setShortcut(ListTableWindow::OpenKey());
    menu->addSeparator();
    menu->addAction(OnHandAction);
    menu->addAction(CountAction);
    menu->addAction(SlipsPrintAction);
    menu->addAction(SlipsPdfAction);
    menu->addSeparator();
    menu->addAction(SheetFileAction);
    menu->addAction(SheetPasteAction);
    menu->addAction(NamedSaveAction);
    menu->addSeparator();
    menu->addAction(PrintAction);
    menu->addAction(PdfAction);
    menu->popup(ui->ListBox1->viewport()->mapToGlobal(Pos));
}

void TFSub::ShowListTable()
{
    if (!ListTable) ListTable = std::make_unique<ListTableWindow>(*this);
    ListTable->Open();
}

void TFSub::CopyBreakdownTable()
{
    ReportFailures([this] {
        const std::vector<std::string> names = Names();
        if (std::all_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); }))
            rtl::SetClipboardText(BreakdownTableText(Rows(), Denominations()));
        else
            QGuiApplication::clipboard()->setText(
                QString::fromStdString(NamedBreakdownTableText(Rows(), names, Denominations())));
    });
}

QFont TFSub::DialogFont() { return JapaneseFont(true, 13); }

void TFSub::NameRow(QListWidgetItem* Row)
{
    if (!Row) return;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("NameDialog"));
    dialog.setWindowTitle(QStringLiteral("名前を付ける"));
    dialog.setLabelText(QStringLiteral("%1 の名前（%2文字まで。空にすると名前を消します）:")
                            .arg(Row->text().trimmed())
                            .arg(MaxNameChars));
    dialog.setTextValue(Row->data(TListBox::NameRole).toString());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    dialog.setFont(DialogFont());
    if (dialog.exec() != QDialog::Accepted) return;
    const int index = ui->ListBox1->row(Row);
    if (index < 0) return;
    const QString name = QString::fromStdString(CleanRowName(dialog.textValue().toStdString()));
    ReportFailures([&] { History->Rename(index, name, ListHistory::NameStep); });
}

void TFSub::UndoListChange()
{
    if (!History->Steps().canUndo()) return;
    ReportFailures([this] { History->Steps().undo(); });
}

void TFSub::RedoListChange()
{
    if (!History->Steps().canRedo()) return;
    ReportFailures([this] { History->Steps().redo(); });
}

void TFSub::PrintSheet() { PreviewPapers(PaydayPaperKind::Sheet); }

void TFSub::SaveSheetPdf() { SavePapersPdf(PaydayPaperKind::Sheet); }

bool TFSub::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == ui->NValEdit1 && Event->type() == QEvent::ShortcutOverride &&
        IsUndoOrRedoKey(*static_cast<QKeyEvent*>(Event))) {
        Event->accept();  // the field takes the key itself
        return true;
    }
    if (Watched != ui->ListBox1->viewport() || Event->type() != QEvent::ToolTip)
        return QWidget::eventFilter(Watched, Event);
    const auto* help = static_cast<QHelpEvent*>(Event);
    if (const QListWidgetItem* row = ui->ListBox1->itemAt(help->pos())) {
        QString text = rtl::FromCp932(RowBreakdownText(rtl::ToCp932(row->text()), Denominations()));
        const QString name = row->data(TListBox::NameRole).toString();
        if (!name.isEmpty()) text = name + QStringLiteral(": ") + text;
        QToolTip::showText(help->globalPos(), text, ui->ListBox1->viewport(), ui->ListBox1->visualItemRect(row));
    } else {
        QToolTip::hideText();
    }
    return true;
}

DenomSet TFSub::Denominations() const
{
    std::array<DenomEntry, 10> captions;
    for (std::size_t k = 0; k < captions.size(); ++k)
        captions[k] = {rtl::ToCp932(DenomBoxes[k]->text()), DenomBoxes[k]->isChecked()};
    return captions;
}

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
    for (int i = 0; i < ui->ListBox1->count(); ++i)
        names.push_back(ui->ListBox1->item(i)->data(TListBox::NameRole).toString().toStdString());
    return names;
}

void TFSub::SelectLastRow() { ui->ListBox1->setCurrentRow(ui->ListBox1->count() - 1); }
