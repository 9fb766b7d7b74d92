#pragma once
// A payroll sheet seen before anything is added to the list: its first rows
// with the chosen name and amount columns marked, choosers for those columns
// and for the separator, the count and total that 取り込む adds, and the
// rows that cannot be read, which block 取り込む unless 読めない行を飛ばす is
// ticked. Thin over the sheet reader: every choice is a new read.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

#include "sheet/SheetReader.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

class SheetPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the sheet with Options, telling Progress; no value when Progress
    // stopped it. May throw as the sheet reader does.
    using Reader = std::function<std::optional<SheetResult>(const SheetOptions&, const ImportProgress&)>;

    // source names the sheet (a file, the clipboard) in the title and the
    // progress; Room is how many rows the list can still take.
    SheetPreviewDialog(Reader read, std::int32_t Room, const QString& source, QWidget* parent);

    // The first read; false when the user stopped it. Throws as Read does.
    bool Load();
    // The last read, made with the choices shown.
    const SheetResult& Result() const { return result_; }

private:
    // Reads with Options and shows the result. A read that is stopped or
    // fails leaves the last one, and its choices, shown.
    void Reread(const SheetOptions& options);
    bool ReadWith(const SheetOptions& options);
    void ShowResult();
    void ShowColumnChooser(QComboBox& chooser, const SheetColumn& given, int chosen, int columns);
    void ShowTable(int columns);
    void FitColumns(int columns);

    Reader read_;
    QString source_;
    SheetOptions options_;  // of the read shown
    SheetResult result_;
    QTableWidget* table_;
    QComboBox* nameColumn_;
    QComboBox* amountColumn_;
    QComboBox* separator_;
    QLabel* summary_;
    QLabel* errorsCaption_;
    QListWidget* errors_;
    QCheckBox* skipErrorRows_;
    QPushButton* import_;
};
