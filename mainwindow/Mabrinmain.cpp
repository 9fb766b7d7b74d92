#include "mainwindow/Mabrinmain.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <exception>

#include "rtl/BusyCursor.h"
#include "rtl/Clipboard.h"
#include "rtl/DateTime.h"
#include "mainwindow/RowBreakdown.h"
#include "rtl/MessageBox.h"
#include "ui_Mabrinmain.h"

TFSub* FSub = nullptr;

namespace {

constexpr int ListItemHeight = 15;
constexpr char Enter = '\r';

// The fixed-pitch form font and its proportional sister, at a pixel height,
// with the fonts of a Debian desktop standing in when the first is missing.
QFont JapaneseFont(bool proportional, int pixelHeight)
{
    QFont font;
    font.setFamilies(proportional
                         ? QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                       QStringLiteral("Noto Sans CJK JP")}
                         : QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                                       QStringLiteral("Noto Sans Mono CJK JP")});
    font.setPixelSize(pixelHeight);
    return font;
}

QFileDialog* MakeFileDialog(QWidget* owner, const QString& name, QFileDialog::AcceptMode mode,
                            QFileDialog::Options extraOptions)
{
    auto* dialog = new QFileDialog(owner);
    dialog->setObjectName(name);
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails | extraOptions);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Qt reads the patterns from the last parentheses, separated by spaces;
    // what the dialog shows is the name in front of them.
    dialog->setNameFilter(QStringLiteral("テキストデータ(*.csv;*.txt) (*.csv *.txt)"));
    // A name typed and confirmed with Enter while its completion list shows
    // leaves the list open after the dialog has closed, where it would
    // swallow the next click on the window.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (const QCompleter* completer : dialog->findChildren<QCompleter*>()) completer->popup()->hide();
    });
    return dialog;
}

std::string LocalPath(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

std::string ChosenFile(const QFileDialog& dialog)
{
    return LocalPath(dialog.selectedFiles().value(0));
}

// The files a drop would import: every URL a file on this machine whose name
// ends in .csv or .txt (any case). Anything else in the drop refuses all of it.
QStringList ImportableFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls()) {
        const QString file = url.toLocalFile();
        const bool importable = url.isLocalFile() && url.host().isEmpty() &&
                                (file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ||
                                 file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive));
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

// Runs a handler's work; a failure is shown in the error box, and the window
// carries on. The work's busy cursor is gone before the box shows.
template <class Work>
void ReportFailures(Work work)
{
    try {
        work();
    } catch (const std::exception& e) {
        rtl::ErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

TFSub::TFSub(QWidget* parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TFSub>()),
      OpenDialog1(MakeFileDialog(this, QStringLiteral("OpenDialog1"), QFileDialog::AcceptOpen, {})),
      SaveDialog1(MakeFileDialog(this, QStringLiteral("SaveDialog1"), QFileDialog::AcceptSave,
                                 QFileDialog::DontConfirmOverwrite))
{
    ui->setupUi(this);
    setFont(JapaneseFont(false, 15));
    for (QLabel* caption : {ui->Panel1, ui->Panel2, ui->Panel5}) caption->setFont(JapaneseFont(true, 15));
    for (QPushButton* button : {ui->Button1, ui->Button2, ui->Button3, ui->Button4, ui->Button5})
        button->setFont(JapaneseFont(true, 13));
    ui->NValEdit1->Loaded();
    setAcceptDrops(true);
    FormCreate();
    ui->ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->ListBox1, &QWidget::customContextMenuRequested, this, &TFSub::ListBox1ContextPopup);
    ui->ListBox1->viewport()->installEventFilter(this);
    ui->NValEdit1->setFocus();
    move(screen()->availableGeometry().center() - rect().center());
}

TFSub::~TFSub() = default;

void TFSub::Button1Click()
{
    if (OpenDialog1->exec() != QDialog::Accepted) return;
    ImportFile(ChosenFile(*OpenDialog1));
}

void TFSub::ImportFile(const std::string& Path)
{
    ReportFailures([&] {
        rtl::BusyCursor busy;
        AppendImported(ImportRowsFromFile(Path, Room()));
    });
}

void TFSub::dragEnterEvent(QDragEnterEvent* event) { AcceptFileDrag(*event); }

void TFSub::dragMoveEvent(QDragMoveEvent* event) { AcceptFileDrag(*event); }

void TFSub::dropEvent(QDropEvent* event)
{
    if (!AcceptFileDrag(*event)) return;
    // The import runs once the drop is over, so that the source is not kept
    // waiting while a box is open.
    const QStringList files = ImportableFiles(*event->mimeData());
    QMetaObject::invokeMethod(
        this, [this, files] {
            for (const QString& file : files) ImportFile(LocalPath(file));
        },
        Qt::QueuedConnection);
}

void TFSub::Button2Click()
{
    ReportFailures([this] {
        if (ui->ListBox1->count() == 0) return;
        SaveDialog1->selectFile(QString::fromStdString(DefaultSaveFileName(rtl::LocalNow())));
        if (SaveDialog1->exec() != QDialog::Accepted) return;
        const std::string path = ChosenFile(*SaveDialog1);
        rtl::BusyCursor busy;
        AppendToTextFile(path, SaveFileText(Rows()));
    });
}

void TFSub::Calc()
{
    rtl::BusyCursor busy;
    const BreakdownResult result = BreakdownAmounts(Rows(), Denominations());
    for (std::size_t k = 0; k < CountPanels.size(); ++k) {
        CountPanels[k]->setText(rtl::FromCp932(result.CountTexts[k]));
    }
    ui->Amari->setText(rtl::FromCp932(result.RemainderText));
    ui->Kei->setText(rtl::FromCp932(result.TotalText));
}

void TFSub::Button3Click()
{
    ReportFailures([this] {
        ui->ListBox1->clear();
        Calc();
    });
}

void TFSub::FormCreate()
{
    DenomBoxes = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5,
                  ui->CheckBox6, ui->CheckBox7, ui->CheckBox8, ui->CheckBox9, ui->CheckBox10};
    CountPanels = {ui->Mai1, ui->Mai2, ui->Mai3, ui->Mai4, ui->Mai5,
                   ui->Mai6, ui->Mai7, ui->Mai8, ui->Mai9, ui->Mai10};
}

void TFSub::CheckBoxClick()
{
    ReportFailures([this] { Calc(); });
}

void TFSub::NValEdit1KeyPress(QObject*, char& Key)
{
    if (Key != Enter) return;
    ReportFailures([this] {
        if (ui->ListBox1->count() < MaxRows)
            AppendRows({MakeAmountRow(rtl::Currency::FromExtended(ui->NValEdit1->Value()))});
        else
            rtl::WarningBox(QStringLiteral("最大行数は%1件です。").arg(MaxRows));
        Calc();
        SelectLastRow();
        ui->NValEdit1->SetValue(0);
    });
}

void TFSub::ListBox1DblClick()
{
    ReportFailures([this] {
        const QList<QListWidgetItem*> selected = ui->ListBox1->selectedItems();
        if (!selected.isEmpty()) delete selected.first();
        Calc();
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
            Memo2 = rtl::ClipboardText().value_or(std::string());
            if (CountStagedLines(Memo2) <= MaxRows) {
                MemoTenkai();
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

void TFSub::MemoTenkai()
{
    AppendImported(ImportRowsFromText(Memo2, Room()));
}

void TFSub::AppendImported(const ImportResult& Imported)
{
    AppendRows(Imported.NewRows);
    if (Imported.Filled) rtl::WarningBox(QStringLiteral("取込最大行数は%1件です。").arg(MaxRows));
    Calc();
    SelectLastRow();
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
    menu->popup(ui->ListBox1->viewport()->mapToGlobal(Pos));
}

void TFSub::CopyBreakdownTable()
{
    ReportFailures([this] { rtl::SetClipboardText(BreakdownTableText(Rows(), Denominations())); });
}

bool TFSub::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != ui->ListBox1->viewport() || Event->type() != QEvent::ToolTip) return QWidget::eventFilter(Watched, Event);
    const auto* help = static_cast<QHelpEvent*>(Event);
    if (const QListWidgetItem* row = ui->ListBox1->itemAt(help->pos())) {
        const std::string text = RowBreakdownText(rtl::ToCp932(row->text()), Denominations());
        QToolTip::showText(help->globalPos(), rtl::FromCp932(text), ui->ListBox1->viewport(),
                           ui->ListBox1->visualItemRect(row));
    } else {
        QToolTip::hideText();
    }
    return true;
}

std::array<DenomEntry, 10> TFSub::Denominations() const
{
    std::array<DenomEntry, 10> denoms;
    for (std::size_t k = 0; k < denoms.size(); ++k)
        denoms[k] = {rtl::ToCp932(DenomBoxes[k]->text()), DenomBoxes[k]->isChecked()};
    return denoms;
}

std::int32_t TFSub::Room() const
{
    return std::max(0, MaxRows - ui->ListBox1->count());
}

std::vector<std::string> TFSub::Rows() const
{
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(ui->ListBox1->count()));
    for (int i = 0; i < ui->ListBox1->count(); ++i) rows.push_back(rtl::ToCp932(ui->ListBox1->item(i)->text()));
    return rows;
}

void TFSub::AppendRows(const std::vector<std::string>& NewRows)
{
    for (const std::string& row : NewRows) {
        auto* item = new QListWidgetItem(rtl::FromCp932(row), ui->ListBox1);
        item->setSizeHint(QSize(0, ListItemHeight));
    }
}

void TFSub::SelectLastRow()
{
    ui->ListBox1->setCurrentRow(ui->ListBox1->count() - 1);
}
