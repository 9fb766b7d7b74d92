#pragma once
// The one window of the program: the amount list, the denomination check
// boxes with their counts, the total and the remainder.
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mainwindow/KinshuSheetPrint.h"
#include "mainwindow/MabrinLogic.h"
#include "mainwindow/SheetPreviewDialog.h"

class QAction;
class SheetSettingsForm;
class QCheckBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileDialog;
class QIcon;
class QLabel;
class QListWidgetItem;
class ListHistory;
class NoticeBar;
class ListTableWindow;

namespace Ui {
class TFSub;
}

class TFSub : public QWidget {  // the one window, built from Mabrinmain.ui
    Q_OBJECT
public:
    explicit TFSub(QWidget* parent = nullptr);
    ~TFSub() override;

    // Imports the files one after the other, each as if it had been chosen
    // with 読込 (the files the program was started with).
    void ImportFiles(const std::vector<std::string>& files);  // names as bytes
    void ImportFiles(const QStringList& files);

public slots:
    void Button1Click();
    void Button2Click();
    void Calc();
    void Button3Click();
    void CheckBoxClick();
    void NValEdit1KeyPress(QObject* Sender, char& Key);
    void ListBox1DblClick();
    void ListBox1KeyPress(QObject* Sender, char& Key);
    void Button4Click();
    void Button5Click();
    void MemoTenkai();

    // The list's own menu: the per-row breakdown table, deleting the row
    // under the pointer as a double-click on it would, naming a row, and
    // undoing and redoing changes of the list.
    void ListBox1ContextPopup(const QPoint& pos);
    void CopyBreakdownTable();
    // Asks for the name of the row (F2: the selected row) and sets it.
    void NameRow(QListWidgetItem* row);
    // Undoes or redoes the last change of the list, then recomputes.
    void UndoListChange();
    void RedoListChange();

    // The 金種表 of the list: shown in the print preview, from which it is
    // printed, or written straight to a PDF file. Nothing for an empty list.
    void PrintSheet();
    void SaveSheetPdf();

    // A payroll sheet read through its preview, from a file (表から読込) or
    // the clipboard (表を貼り付け); 取り込む appends its rows with their
    // names as one step.
    void ImportSheetFile();
    void PasteSheet();
    // Writes the list with its names as a CSV that spreadsheets open and
    // 表から読込 reads back (名前付きで保存). Nothing for an empty list.
    void SaveNamedList();
    // The 一覧表 beside the window: the same list as a table, made when
    // first asked for and kept for the session.
    void ShowListTable();
    // The rest of the payday on paper: the envelope slips of the list,
    // previewed for printing or written to a PDF; the cash already on hand,
    // which the bank order leaves out, with the order to print; and the
    // counted cash checked against the need, with its result to print.
    // Nothing for an empty list.
    void PrintSlips();
    void SaveSlipsPdf();
    void EnterCashOnHand();
    void CheckCount();

protected:
    // Shows how the row under the pointer is paid.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Local .csv and .txt files dropped anywhere on the window are imported
    // one after the other, as if each had been chosen with 読込.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend struct TFSubProbe;  // tests and benchmarks stage text for MemoTenkai

    friend class ListTableWindow;  // edits the list through the same history

    void FormCreate();
    // Calc is called from Recount alone, and Recount on every change of the
    // list and every click of a check box: at once after each step of the
    // list's history and each click, and once the work that made it is done
    // after any other change of the list's item texts.
    void RecountOnEveryChange();
    void Recount();
    bool recountPending_ = false;

    // The font of the window's own dialogs: the proportional Japanese face
    // of the buttons, which a dialog does not take from the window itself.
    static QFont DialogFont();

    // Text staged for MemoTenkai: code page 932, lines end with CR LF.
    std::string Memo2;

    // An entry of the list's menu that runs slot.
    QAction* MenuAction(const QString& text, void (TFSub::*slot)());
    // The window's keys, from the one table of mainwindow/WindowKeys.h, and
    // the tooltips, names and descriptions that tell a mouse user and a
    // screen reader what each control does. After every action is made.
    void SetUpKeysAndNames();
    // The names that read the panels' figures and the list's row count out
    // with their meaning; kept current whenever the results change.
    void UpdateAccessibleNames();

    // Imports the file at path (in the local 8-bit encoding) as 読込 does;
    // step names it for undo. A failure is shown in the error box, which,
    // when filesAfter more files wait, offers to skip them: false when the
    // user chose so.
    bool ImportFile(const std::string& path, const QString& step, int filesAfter = 0);
    QFileDialog* OpenDialog();
    QFileDialog* SaveDialog();
    QFileDialog* PdfDialog();
    QFileDialog* SheetDialog();
    QFileDialog* CsvDialog();
    QFileDialog* RememberFolder(QFileDialog* dialog);
    // Imports the files one after the other as ImportFile does, until the
    // user chooses to skip the rest.
    void ImportEach(const std::vector<std::string>& files, const QString& step);

    // The check boxes as the denominations the breakdown pays with.
    DenomSet Denominations() const;
    std::int32_t Room() const;
    std::vector<Cp932Text> Rows() const;
    std::vector<Utf8Text> Names() const;  // one per row
    void SelectLastRow();
    // Appends imported rows, warns when they filled the list, recomputes
    // and tells in the notice bar what was read.
    void AppendImported(const NamedImportResult& imported, const QString& step);

    // A sheet to read: what it is called in the preview's title, its file
    // ("" for text), and the list step that takes its rows.
    struct SheetSource {
        SheetPreviewDialog::Reader Read;
        QString Name;
        std::string Path;
        QString Step;
    };
    static SheetSource SheetFromFile(const std::string& path);
    static SheetSource SheetFromText(std::string utf8);
    // Opens the preview on source and appends what 取り込む takes. False
    // when nothing was taken.
    bool PreviewSheet(const SheetSource& source);
    // After the list's own import of source, which looked like a sheet,
    // with Room rows free before it: the notice bar adds what the sheet
    // route would read and offers to read it so.
    void PointToSheet(const SheetSource& source, std::int32_t Room);
    void OfferSheet(const SheetSource& source, const QString& Text);
    // Shows Text in the notice bar until it closes itself.
    void Tell(const QString& Text);

    std::unique_ptr<Ui::TFSub> ui;
    std::unique_ptr<ListHistory> history_;
    QFileDialog* OpenDialog1 = nullptr;  // made when first needed
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* pdfDialog1_ = nullptr;
    QFileDialog* sheetDialog1_ = nullptr;
    QFileDialog* csvDialog1_ = nullptr;
    NoticeBar* notice_ = nullptr;
    // The list step the notice bar's offer undoes; -1 while it offers none.
    int offeredStep_ = -1;
    // Each file and saved text 保存 added in this session.
    std::set<std::pair<QString, std::string>> appended_;
    QString lastFolder_;  // of the file last chosen in any of the dialogs
    QAction* printAction_ = nullptr;
    QAction* pdfAction_ = nullptr;
    QAction* sheetFileAction_ = nullptr;
    QAction* sheetPasteAction_ = nullptr;
    QAction* namedSaveAction_ = nullptr;
    std::array<QCheckBox*, 10> DenomBoxes{};  // 10000 down to 1
    std::array<QLabel*, 10> CountPanels{};    // beside the box of the same index

    std::unique_ptr<ListTableWindow> listTable_;  // made when first opened
    // The payday papers (mainwindow/PaydayWindow.cpp): their actions and
    // keys, the papers of the list as it stands, its preview with the
    // settings above the pages, and its PDF through PdfDialog, which shows
    // the settings too.
    void SetUpPaydayPapers();
    PaydayPapers Papers() const;
    void PreviewPapers(PaydayPaperKind kind);
    void SavePapersPdf(PaydayPaperKind kind);
    SheetSettings paperSettings_;  // for the session
    PieceCounts onHand_{};         // for the session
    PieceCounts counted_{};
    SheetSettingsForm* pdfSettings_ = nullptr;  // in PdfDialog
    QAction* slipsPrintAction_ = nullptr;
    QAction* slipsPdfAction_ = nullptr;
    QAction* onHandAction_ = nullptr;
    QAction* countAction_ = nullptr;
};
extern TFSub* FSub;

// The window's icon, from the PNGs rendered for the small sizes.
QIcon WindowIcon();
