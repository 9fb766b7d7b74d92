#include "mainwindow/FileDialogs.h"

#include <QCompleter>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QSettings>
#include <QTreeView>
#include <algorithm>

#include "mainwindow/Mabrinmain.h"
#include "mainwindow/PaydayDialogs.h"

namespace {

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
// for the longest such text, and the dialog room for the columns. Qt offers
// no call for this: the list is the dialog's one tree view.
void FitFileListColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>();
    if (view == nullptr) return;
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
    dialog.resize(std::max(dialog.width(), columns + chrome + 40), std::max(dialog.height(), 440));
}

const QString TextFiles = QStringLiteral("テキストデータ(*.csv;*.txt) (*.csv *.txt)");
const QString PdfFiles = QStringLiteral("PDF (*.pdf)");
const QString SheetFiles = QStringLiteral("表データ(*.csv;*.txt;*.tsv) (*.csv *.txt *.tsv)");
const QString CsvFiles = QStringLiteral("CSV (*.csv)");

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

}  // namespace

std::string LocalPath(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

QString ShownFileName(const std::string& path) { return QFileInfo(QFile::decodeName(path.c_str())).fileName(); }

std::string ChosenFile(const QFileDialog& dialog) { return LocalPath(dialog.selectedFiles().value(0)); }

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
    if (pdfDialog1_ == nullptr) {
        pdfDialog1_ =
            RememberFolder(MakeFileDialog(this, QStringLiteral("PdfDialog"), QFileDialog::AcceptSave, {}, PdfFiles));
        pdfDialog1_->setDefaultSuffix(QStringLiteral("pdf"));
        pdfSettings_ = AddSettingsForm(*pdfDialog1_, paperSettings_);
    }
    pdfSettings_->Reload();
    return pdfDialog1_;
}

QFileDialog* TFSub::SheetDialog()
{
    if (sheetDialog1_ == nullptr)
        sheetDialog1_ = RememberFolder(
            MakeFileDialog(this, QStringLiteral("SheetDialog"), QFileDialog::AcceptOpen, {}, SheetFiles));
    return sheetDialog1_;
}

QFileDialog* TFSub::CsvDialog()
{
    if (csvDialog1_ == nullptr) {
        csvDialog1_ =
            RememberFolder(MakeFileDialog(this, QStringLiteral("CsvDialog"), QFileDialog::AcceptSave, {}, CsvFiles));
        csvDialog1_->setDefaultSuffix(QStringLiteral("csv"));
    }
    return csvDialog1_;
}

// The PDF is proposed in the folder of the file last chosen in any dialog.
QFileDialog* TFSub::RememberFolder(QFileDialog* dialog)
{
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { lastFolder_ = QFileInfo(dialog->selectedFiles().value(0)).absolutePath(); });
    return dialog;
}
