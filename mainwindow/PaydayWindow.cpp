// The window's ways to the payday papers: the 金種表 with its bank order, the
// envelope slips, the cash on hand and the count check.
#include <QBoxLayout>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

#include "core/NoticeText.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/Mabrinmain.h"
#include "mainwindow/PaydayDialogs.h"
#include "rtl/DateTime.h"
#include "ui_Mabrinmain.h"
#include "widgets/BusyCursor.h"
#include "widgets/MessageBox.h"

// The papers' menu entries; their keys are set with every other key of the
// window, from the table in mainwindow/WindowKeys.cpp.
void TFSub::SetUpPaydayPapers()
{
    // Set once here; after that the settings forms edit this same object, so an edit made for one
    // paper carries over to the next.
    paperSettings_ = DefaultSheetSettings(rtl::LocalNow());
    slipsPrintAction_ = MenuAction(QStringLiteral("給与袋の明細を印刷..."), &TFSub::PrintSlips);
    slipsPdfAction_ = MenuAction(QStringLiteral("給与袋の明細をPDFに保存..."), &TFSub::SaveSlipsPdf);
    onHandAction_ = MenuAction(QStringLiteral("手元の現金..."), &TFSub::EnterCashOnHand);
    countAction_ = MenuAction(QStringLiteral("現金を照合..."), &TFSub::CheckCount);
}

// Takes a fresh snapshot of the list, the settings and both sets of counts. Whatever should appear
// on a paper must be stored in its member before this is called.
PaydayPapers TFSub::Papers() const
{
    return {MakeKinshuSheet(Rows(), Names(), Denominations(), rtl::LocalNow()), paperSettings_, onHand_, counted_};
}

void TFSub::PreviewPapers(PaydayPaperKind kind)
{
    rtl::ReportFailures([&] {
        // With an empty list there is nothing to print, and no dialog opens.
        if (ui->ListBox1->count() == 0) return;
        // Taken once, before the preview opens, and captured by reference in the paint handler; it
        // lives until exec returns.
        PaydayPapers papers = Papers();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(PaydayPageLayout(kind));
        printer.setDocName(PaydayPaperName(kind));
        QPrintPreviewDialog preview(&printer, this);
        preview.setObjectName(QStringLiteral("PrintPreview"));
        preview.setFont(DialogFont());
        // Four fifths of the free screen area each way: 1920 by 1040 gives 1536 by 832.
        preview.resize(screen()->availableGeometry().size() * 0.8);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
            // Only the settings are renewed at each painting; rows and counts stay as they were
            // when the preview opened.
            papers.Settings = paperSettings_;
            PaintPaydayPapers(kind, papers, *target);
        });
        // The settings above the pages; the pages follow every edit.
        auto* form = new SheetSettingsForm(paperSettings_, &preview);
        if (auto* layout = qobject_cast<QBoxLayout*>(preview.layout())) layout->insertWidget(0, form);
        auto* pages = preview.findChild<QPrintPreviewWidget*>();
        // An edit runs in a circle: the form stores it in paperSettings_, the preview asks for a
        // new painting, and the handler above copies the settings into papers.
        connect(form, &SheetSettingsForm::Changed, pages, &QPrintPreviewWidget::updatePreview);
        preview.exec();
    });
}

void TFSub::SavePapersPdf(PaydayPaperKind kind)
{
    // Stays empty when the list is empty or the dialog is cancelled, which is what stops the
    // method below.
    std::string path;
    rtl::ReportFailures([&] {
        if (ui->ListBox1->count() == 0) return;
        const std::tm now = rtl::LocalNow();
        QFileDialog* dialog = PdfDialog();
        if (!lastFolder_.isEmpty()) dialog->setDirectory(lastFolder_);
        // The suggested name ends in today's date, not the pay date: on 25 April 2024 it ends in
        // _20240425.pdf.
        dialog->selectFile(
            QStringLiteral("%1_%2.pdf")
                .arg(PaydayPaperName(kind), QString::fromStdString(rtl::FormatDateTime("YYYYMMDD", now))));
        if (dialog->exec() == QDialog::Accepted) path = ChosenFile(*dialog);
    });
    // Papers is called inside the writing step, after the dialog has closed, so settings edited in
    // the meantime are in the PDF. The notice follows only a write that returned true.
    if (path.empty() || !rtl::WriteOrTell(path, [&] { WritePaydayPdf(kind, Papers(), path); })) return;
    Tell(QString::fromStdString(PdfNotice(PaydayPaperName(kind).toStdString(),
                                          static_cast<std::size_t>(ui->ListBox1->count()),
                                          ShownFileName(path).toStdString())));
}

void TFSub::PrintSlips() { PreviewPapers(PaydayPaperKind::Slips); }

void TFSub::SaveSlipsPdf() { SavePapersPdf(PaydayPaperKind::Slips); }

void TFSub::EnterCashOnHand()
{
    if (ui->ListBox1->count() == 0) return;
    // A copy of its own, because the dialog keeps a reference to the sheet and the result of
    // Papers is gone after this line.
    const KinshuSheet sheet = Papers().Sheet;
    PiecesDialog dialog(PiecesDialog::Purpose::OnHand, sheet, onHand_, this);
    dialog.setFont(DialogFont());
    dialog.OnPaper([this](const PieceCounts& onHand, bool pdf) {
        // Stored before the paper is made, since Papers reads onHand_. Counts printed or saved
        // this way therefore stay even if the dialog is then cancelled.
        onHand_ = onHand;
        pdf ? SavePapersPdf(PaydayPaperKind::BankOrder) : PreviewPapers(PaydayPaperKind::BankOrder);
    });
    if (dialog.exec() == QDialog::Accepted) onHand_ = dialog.Pieces();
}

void TFSub::CheckCount()
{
    if (ui->ListBox1->count() == 0) return;
    const KinshuSheet sheet = Papers().Sheet;
    PiecesDialog dialog(PiecesDialog::Purpose::Count, sheet, counted_, this);
    dialog.setFont(DialogFont());
    dialog.OnPaper([this](const PieceCounts& counted, bool pdf) {
        counted_ = counted;
        pdf ? SavePapersPdf(PaydayPaperKind::CountCheck) : PreviewPapers(PaydayPaperKind::CountCheck);
    });
    dialog.exec();
    // Kept however the dialog was closed, so that the next check goes on from these counts.
    counted_ = dialog.Pieces();
}
