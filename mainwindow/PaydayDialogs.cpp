/*
 * Builds the widgets behind the payday papers: a form that edits the caller's settings in place,
 * and a dialog that takes a count for each denomination. The form fills its fields in Reload and
 * writes all three back in Store, which then emits Changed so that a paper can be redrawn. The
 * dialog serves two purposes with one constructor; when counting, an edited count runs ShowCheck,
 * which recomputes the whole check from Pieces. Form and dialog hold references to the settings
 * and the sheet they were given, so both must outlive them.
 */
#include "mainwindow/PaydayDialogs.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// Serves to show, to parse and to store the date: 25 April 2024 is kept in PayDate as 2024/04/25.
// A change here also changes which stored texts Reload can read.
const QString DateFormat = QStringLiteral("yyyy/MM/dd");

}  // namespace

SheetSettingsForm::SheetSettingsForm(SheetSettings& settings, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      title_(new QLineEdit(this)),
      payDate_(new QDateEdit(this)),
      author_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("SheetSettings"));
    title_->setObjectName(QStringLiteral("SheetTitle"));
    payDate_->setObjectName(QStringLiteral("PayDate"));
    author_->setObjectName(QStringLiteral("Author"));
    payDate_->setCalendarPopup(true);
    payDate_->setDisplayFormat(DateFormat);
    author_->setPlaceholderText(QStringLiteral("空でもかまいません"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    for (const auto& [label, name, field] :
         {std::tuple{QStringLiteral("タイトル(&T):"), QStringLiteral("タイトル"), static_cast<QWidget*>(title_)},
          std::tuple{QStringLiteral("支給日(&D):"), QStringLiteral("支給日"), static_cast<QWidget*>(payDate_)},
          std::tuple{QStringLiteral("作成者(&A):"), QStringLiteral("作成者"), static_cast<QWidget*>(author_)}}) {
        auto* caption = new QLabel(label, this);
        caption->setBuddy(field);
        // The accessible name is given apart from the caption, so that it carries neither the key
        // letter nor the colon.
        field->setAccessibleName(name);
        layout->addWidget(caption);
        // The title takes two of the four shares of spare width, the date and the author one each;
        // the captions get none.
        layout->addWidget(field, field == title_ ? 2 : 1);
    }
    Reload();
    connect(title_, &QLineEdit::textChanged, this, &SheetSettingsForm::Store);
    connect(author_, &QLineEdit::textChanged, this, &SheetSettingsForm::Store);
    connect(payDate_, &QDateEdit::dateChanged, this, &SheetSettingsForm::Store);
}

void SheetSettingsForm::Reload()
{
    // Store writes all three fields at once. Without the blockers, setting the title would run it
    // while the date and author fields still hold their former values, and these would overwrite
    // the settings before they are read below.
    const QSignalBlocker quietTitle(title_), quietDate(payDate_), quietAuthor(author_);
    title_->setText(Utf8(settings_.Title));
    // A text that does not parse gives an invalid date, which the field ignores: it keeps the date
    // it shows, and the next edit of any field stores that one.
    payDate_->setDate(QDate::fromString(Utf8(settings_.PayDate), DateFormat));
    author_->setText(Utf8(settings_.Author));
}

void SheetSettingsForm::Store()
{
    // Only the stored text is trimmed; the field keeps its spaces, so that a space typed between
    // two words does not vanish during typing.
    settings_.Title = title_->text().trimmed().toStdString();
    settings_.PayDate = payDate_->date().toString(DateFormat).toStdString();
    settings_.Author = author_->text().trimmed().toStdString();
    // Comes after all three are stored, so a receiver finds the settings complete.
    emit Changed();
}

SheetSettingsForm* AddSettingsForm(QFileDialog& dialog, SheetSettings& settings)
{
    // The dialog owns the form; the returned pointer is good for as long as the dialog lives.
    auto* form = new SheetSettingsForm(settings, &dialog);
    // Qt's own file dialog lays its fields out on a grid; the form takes a
    // row of its own under them.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(form, grid->rowCount(), 0, 1, grid->columnCount());
    return form;
}

PiecesDialog::PiecesDialog(Purpose use, const KinshuSheet& sheet, const PieceCounts& pieces, QWidget* parent)
    : QDialog(parent),
      sheet_(sheet)
{
    const bool counting = use == Purpose::Count;
    setObjectName(counting ? QStringLiteral("CountCheck") : QStringLiteral("CashOnHand"));
    setWindowTitle(counting ? QStringLiteral("現金を照合") : QStringLiteral("手元の現金"));
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(counting ? QStringLiteral("数えた枚数を金種ごとに入れてください。")
                            : QStringLiteral("金庫などに既にある枚数を金種ごとに入れてください。"
                                             "銀行への依頼はその分を除きます（このセッションの間だけ覚えます）。"),
                   this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* grid = new QGridLayout;
    const QString countHeading = counting ? QStringLiteral("数えた枚数") : QStringLiteral("手元にある枚数");
    // The fourth heading stands over the difference labels, which are created below only when
    // counting.
    const QStringList headings =
        counting
            ? QStringList{QStringLiteral("金種"), QStringLiteral("必要枚数"), countHeading, QStringLiteral("過不足")}
            : QStringList{QStringLiteral("金種"), QStringLiteral("必要枚数"), countHeading};
    for (int c = 0; c < headings.size(); ++c) grid->addWidget(new QLabel(headings[c], this), 0, c);
    // One index k serves the sheet's values and totals, the given pieces, the spin boxes and the
    // difference labels. Row 0 holds the headings, so k = 0 goes to row 1.
    for (std::size_t k = 0; k < counts_.size(); ++k) {
        const int row = static_cast<int>(k) + 1;
        const QString denomination = QString::number(sheet.DenomValues[k]) + QStringLiteral("円");
        auto* name = new QLabel(denomination, this);
        auto* need = new QLabel(QString::number(sheet.TotalPieces[k]), this);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        need->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counts_[k] = new QSpinBox(this);
        counts_[k]->setObjectName(QStringLiteral("Pieces%1").arg(sheet.DenomValues[k]));
        // Must come before setValue: a new spin box ends at 99 and would cut 250 pieces down to
        // that. The upper limit fits an int, which is what the box holds.
        counts_[k]->setRange(0, 999999999);
        counts_[k]->setGroupSeparatorShown(true);
        counts_[k]->setValue(static_cast<int>(pieces[k]));
        counts_[k]->setAccessibleName(denomination + QStringLiteral("の") + countHeading);
        counts_[k]->setAccessibleDescription(QStringLiteral("必要枚数 %1").arg(need->text()));
        name->setBuddy(counts_[k]);
        grid->addWidget(name, row, 0);
        grid->addWidget(need, row, 1);
        grid->addWidget(counts_[k], row, 2);
        if (!counting) continue;
        differences_[k] = new QLabel(this);
        differences_[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(differences_[k], row, 3);
        // Connected after the starting value is set, since ShowCheck reads all ten boxes and
        // writes to verdict_, which do not exist yet at this point.
        connect(counts_[k], &QSpinBox::valueChanged, this, &PiecesDialog::ShowCheck);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(this);
    const QString paper = counting ? QStringLiteral("照合の結果") : QStringLiteral("銀行への依頼");
    for (const auto& [text, name, pdf] : {std::tuple{QStringLiteral("%1を印刷(&P)..."), "PrintPaper", false},
                                          std::tuple{QStringLiteral("%1をPDFに保存(&F)..."), "SavePaper", true}}) {
        // A button of the action role leaves the dialog open, so a paper can be made and the
        // counts edited further.
        QPushButton* button = buttons->addButton(text.arg(paper), QDialogButtonBox::ActionRole);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, [this, pdf = pdf] {
            // The counts are read at the press, not when the button is built. Without a handler
            // from OnPaper the press does nothing.
            if (paper_) paper_(this->Pieces(), pdf);
        });
    }
    if (counting) {
        verdict_ = new QLabel(this);
        verdict_->setObjectName(QStringLiteral("Verdict"));
        verdict_->setWordWrap(true);
        layout->addWidget(verdict_);
        buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::AcceptRole);
        // Shows the check for the starting counts; possible only now that all boxes and verdict_
        // exist.
        ShowCheck();
    } else {
        buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
        // Sets the boxes to 0 but keeps nothing by itself: the caller still decides by OK or
        // キャンセル.
        QPushButton* none = buttons->addButton(QStringLiteral("すべて 0 (&Z)"), QDialogButtonBox::ResetRole);
        connect(none, &QPushButton::clicked, this, [this] {
            for (QSpinBox* count : counts_) count->setValue(0);
        });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    counts_[0]->setFocus();
}

// Reads the boxes as they stand, which also works after exec has returned, as long as the dialog
// itself exists.
PieceCounts PiecesDialog::Pieces() const
{
    PieceCounts pieces{};
    for (std::size_t k = 0; k < pieces.size(); ++k) pieces[k] = counts_[k]->value();
    return pieces;
}

// For the counting purpose only: with the other one verdict_ and the difference labels stay null.
void PiecesDialog::ShowCheck()
{
    const CountCheck check = MakeCountCheck(sheet_, Pieces());
    // A check line names its denomination by Index, not by its place in Lines, so old texts are
    // cleared first in case a denomination has no line this time.
    for (QLabel* difference : differences_) difference->clear();
    for (const CountCheckLine& line : check.Lines) differences_[line.Index]->setText(Utf8(line.Difference));
    // The four texts go in with a single arg call, so a percent sign and digit inside one of them
    // is not taken for a placeholder.
    verdict_->setText(QStringLiteral("必要な金額 %1円・数えた金額 %2円・差額 %3円\n%4")
                          .arg(Utf8(check.NeededAmount), Utf8(check.CountedAmount), Utf8(check.DifferenceAmount),
                               Utf8(check.Verdict)));
}
