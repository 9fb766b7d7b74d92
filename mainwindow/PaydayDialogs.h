#pragma once
// The dialogs of the payday papers: the settings printed in every paper's
// head, and the pieces per denomination that are on hand or were counted.
#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>

#include "core/PaydayPaper.h"

class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QSpinBox;

// タイトル, 支給日 (with a calendar) and 作成者, editing Settings in place;
// Changed is emitted after every edit. Shown wherever a paper is printed or
// saved, so that what is printed is always in view.
class SheetSettingsForm : public QWidget {
    Q_OBJECT
public:
    SheetSettingsForm(SheetSettings& settings, QWidget* parent = nullptr);
    // Shows the settings as they stand now (another form may have changed them).
    void Reload();

signals:
    void Changed();

private:
    void Store();

    SheetSettings& settings_;
    QLineEdit* title_;
    QDateEdit* payDate_;
    QLineEdit* author_;
};

// Puts a settings form under the fields of a file dialog (one that Qt
// draws itself) and returns it.
SheetSettingsForm* AddSettingsForm(QFileDialog& dialog, SheetSettings& settings);

// A count of pieces for each of the ten denominations, beside what the list
// needs. For the cash on hand, OK keeps the counts; for the count check the
// dialog also shows, as the counts are typed, the difference of each
// denomination and in money and whether all is there. Both offer their
// paper (the bank order, the check's result) to print or save as a PDF.
class PiecesDialog : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { OnHand, Count };
    PiecesDialog(Purpose use, const KinshuSheet& sheet, const PieceCounts& pieces, QWidget* parent = nullptr);

    PieceCounts Pieces() const;
    // Called with the counts when 印刷... (pdf false) or PDFに保存... is pressed.
    void OnPaper(std::function<void(const PieceCounts&, bool pdf)> paper) { paper_ = std::move(paper); }

private:
    void ShowCheck();

    const KinshuSheet& sheet_;
    std::array<QSpinBox*, 10> counts_{};
    std::array<QLabel*, 10> differences_{};
    QLabel* verdict_ = nullptr;
    std::function<void(const PieceCounts&, bool)> paper_;
};
