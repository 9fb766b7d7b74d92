// The window's ways to the payday papers: the 金種表 with its bank order, the
// envelope slips, the cash on hand and the count check.
#include <QAction>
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
    PaperSettings = DefaultSheetSettings(rtl::LocalNow());
    SlipsPrintAction = new QAction(QStringLiteral("給与袋の明細を印刷..."), this);
    SlipsPdfAction = new QAction(QStringLiteral("給与袋の明細をPDFに保存..."), this);
    OnHandAction = new QAction(QStringLiteral("手元の現金..."), this);
    CountAction = new QAction(QStringLiteral("現金を照合..."), this);
    connect(SlipsPrintAction, &QAction::triggered, this, &TFSub::PrintSlips);
    connect(SlipsPdfAction, &QAction::triggered, this, &TFSub::SaveSlipsPdf);
    connect(OnHandAction, &QAction::triggered, this, &TFSub::EnterCashOnHand);
    connect(CountAction, &QAction::triggered, this, &TFSub::CheckCount);
}

PaydayPapers TFSub::Papers() const
{
    return {MakeKinshuSheet(Rows(), Names(), Denominations(), rtl::LocalNow()), PaperSettings, OnHand, Counted};
}

void TFSub::PreviewPapers(PaydayPaperKind Kind)
{
    rtl::ReportFailures([&] {
        if (ui->ListBox1->count() == 0) return;
        PaydayPapers papers = Papers();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(PaydayPageLayout(Kind));
        printer.setDocName(PaydayPaperName(Kind));
        QPrintPreviewDialog preview(&printer, this);
        preview.setObjectName(QStringLiteral("PrintPreview"));
        preview.setFont(DialogFont());
        preview.resize(screen()->availableGeometry().size() * 0.8);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
            papers.Settings = PaperSettings;
            PaintPaydayPapers(Kind, papers, *target);
        });
        // The settings above the pages; the pages follow every edit.
        auto* form = new SheetSettingsForm(PaperSettings, &preview);
        if (auto* layout = qobject_cast<QBoxLayout*>(preview.layout())) layout->insertWidget(0, form);
        auto* pages = preview.findChild<QPrintPreviewWidget*>();
        connect(form, &SheetSettingsForm::Changed, pages, &QPrintPreviewWidget::updatePreview);
        preview.exec();
    });
}

void TFSub::SavePapersPdf(PaydayPaperKind Kind)
{
    std::string path;
    rtl::ReportFailures([&] {
        if (ui->ListBox1->count() == 0) return;
        const std::tm now = rtl::LocalNow();
        QFileDialog* dialog = PdfDialog();
        if (!LastFolder.isEmpty()) dialog->setDirectory(LastFolder);
        dialog->selectFile(
            QStringLiteral("%1_%2.pdf")
                .arg(PaydayPaperName(Kind), QString::fromStdString(rtl::FormatDateTime("YYYYMMDD", now))));
        if (dialog->exec() == QDialog::Accepted) path = ChosenFile(*dialog);
    });
    if (path.empty() || !rtl::WriteOrTell(path, [&] { WritePaydayPdf(Kind, Papers(), path); })) return;
    Tell(QString::fromStdString(PdfNotice(PaydayPaperName(Kind).toStdString(),
                                          static_cast<std::size_t>(ui->ListBox1->count()),
                                          ShownFileName(path).toStdString())));
}

void TFSub::PrintSlips() { PreviewPapers(PaydayPaperKind::Slips); }

void TFSub::SaveSlipsPdf() { SavePapersPdf(PaydayPaperKind::Slips); }

void TFSub::EnterCashOnHand()
{
    if (ui->ListBox1->count() == 0) return;
    const KinshuSheet sheet = Papers().Sheet;
    PiecesDialog dialog(PiecesDialog::Purpose::OnHand, sheet, OnHand, this);
    dialog.setFont(DialogFont());
    dialog.OnPaper([this](const PieceCounts& onHand, bool pdf) {
        OnHand = onHand;
        pdf ? SavePapersPdf(PaydayPaperKind::BankOrder) : PreviewPapers(PaydayPaperKind::BankOrder);
    });
    if (dialog.exec() == QDialog::Accepted) OnHand = dialog.Pieces();
}

void TFSub::CheckCount()
{
    if (ui->ListBox1->count() == 0) return;
    const KinshuSheet sheet = Papers().Sheet;
    PiecesDialog dialog(PiecesDialog::Purpose::Count, sheet, Counted, this);
    dialog.setFont(DialogFont());
    dialog.OnPaper([this](const PieceCounts& counted, bool pdf) {
        Counted = counted;
        pdf ? SavePapersPdf(PaydayPaperKind::CountCheck) : PreviewPapers(PaydayPaperKind::CountCheck);
    });
    dialog.exec();
    Counted = dialog.Pieces();
}
