// The payroll-sheet route of the window: a sheet read through its preview
// from a file (表から読込) or the clipboard (表を貼り付け), the offer after
// the list's own import of something that looks like a sheet, and the list
// saved with its names as a CSV (名前付きで保存).
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <memory>

#include "core/NoticeText.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/ImportProgressDialog.h"
#include "mainwindow/ListHistory.h"
#include "mainwindow/Mabrinmain.h"
#include "mainwindow/NoticeBar.h"
#include "rtl/DateTime.h"
#include "rtl/TempFile.h"
#include "ui_Mabrinmain.h"
#include "widgets/MessageBox.h"

namespace {

// The names of the sheet's steps in the undo menu entries.
const QString SheetFileStep = QStringLiteral("表から読込");
const QString SheetPasteStep = QStringLiteral("表の貼り付け");

using rtl::ReportFailures;

}  // namespace

TFSub::SheetSource TFSub::SheetFromFile(const std::string& path)
{
    return {[path](const SheetOptions& options, const ImportProgress& progress) {
                return ReadSheetFile(path, options, progress);
            },
            ShownFileName(path), path, SheetFileStep};
}

TFSub::SheetSource TFSub::SheetFromText(std::string utf8Text)
{
    auto text = std::make_shared<const std::string>(std::move(utf8Text));
    return {[text](const SheetOptions& options, const ImportProgress&) {
                return std::optional<SheetResult>(ReadSheetText(*text, options));
            },
            QStringLiteral("クリップボード"),
            {},
            SheetPasteStep};
}

void TFSub::PointToSheet(const SheetSource& source, std::int32_t Room)
{
    SheetOptions options;
    options.Room = Room;
    std::optional<SheetResult> sheet;
    try {
        ImportProgressDialog progress(this, source.Name);
        sheet = source.Read(options, std::ref(progress));
    } catch (const std::exception&) {
        return;  // the import told its own result; the file may have gone since
    }
    if (sheet)
        OfferSheet(source, notice_->Text() + QStringLiteral("。") + QString::fromStdString(SheetPointerText(*sheet)));
}

// 列を選んで読み込み直す undoes the import and opens the preview on the same
// sheet; a preview left with キャンセル brings the import back, and the offer.
void TFSub::OfferSheet(const SheetSource& source, const QString& Text)
{
    notice_->Offer(Text, QStringLiteral("列を選んで読み込み直す(&R)"), [this, source, Text] {
        if (history_->Steps().index() != offeredStep_ || !history_->Steps().canUndo()) return;
        offeredStep_ = -1;
        UndoListChange();
        if (PreviewSheet(source)) return;
        RedoListChange();
        OfferSheet(source, Text);
    });
    offeredStep_ = history_->Steps().index();
}

bool TFSub::PreviewSheet(const SheetSource& source)
{
    bool taken = false;
    const auto work = [&] {
        SheetPreviewDialog preview(source.Read, Room(), source.Name, this);
        preview.setFont(DialogFont());
        if (!preview.Load() || preview.exec() != QDialog::Accepted) return;
        const SheetResult& sheet = preview.Result();
        const auto room = static_cast<std::size_t>(Room());
        AppendImported({sheet.NewRows, sheet.Names, room > 0 && sheet.NewRows.size() == room}, source.Step);
        taken = true;
    };
    if (source.Path.empty()) ReportFailures(work);
    else ReportFailures(work, rtl::FileWork{rtl::FileOperation::Read, source.Path});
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
        if (!lastFolder_.isEmpty()) dialog->setDirectory(lastFolder_);
        dialog->selectFile(QStringLiteral("支給一覧_%1.csv")
                               .arg(QString::fromStdString(rtl::FormatDateTime("YYYYMMDD", rtl::LocalNow()))));
        if (dialog->exec() != QDialog::Accepted) return;
        const std::string path = ChosenFile(*dialog);
        const std::vector<std::string> rows = Rows();
        if (!rtl::WriteOrTell(path, [&] { rtl::WriteWholeFile(path, NamedListCsv(rows, Names())); })) return;
        Tell(QString::fromStdString(NamedListNotice(rows.size(), ShownFileName(path).toStdString())));
    });
}
