// The payroll sheet in the window: the preview (choosers, summary, error
// rows, one undo step), the notice bar that points to it from the list's own
// imports, what the bar tells after saves and imports, and the named list
// that comes back.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>

#include "controls/ListBox.h"
#include "mainwindow/NoticeBar.h"
#include "mainwindow/SheetPreviewDialog.h"
#include "qtcore/Cp932Qt.h"
#include "tests/dialog_answer.h"
#include "tests/file_bytes.h"
#include "tests/list_window_fixture.h"

namespace {

// A payroll copied from a spreadsheet: a title line, the heading, three
// people, a 合計 row. The list's own import reads every cell with digits.
const char* const Payroll =
    "2026年12月分 給与\r\n"
    "No\t氏名\t部署\t支給額\r\n"
    "1\t山口 花子\t製造2課\t273,595\r\n"
    "2\t佐藤, 一郎\t総務\t198,000\r\n"
    "3\t鈴木 次郎\t製造1課\t300,405\r\n"
    "\t合計\t\t772,000\r\n";
// The comma in the second name is there on purpose: it must not split a TAB-separated cell, and it
// must survive the way through the CSV file.
const QStringList PayrollNames = {"山口 花子", "佐藤, 一郎", "鈴木 次郎"};
// The title line and the heading both count as 見出し, which makes 2, and the 合計 row is counted
// apart. The sum is 273,595 + 198,000 + 300,405.
const QString PayrollSummary = QStringLiteral("3件・合計 772,000円（飛ばした行: 見出し 2・合計行 1）");
// The bar puts this after its own message and a "。", so the tests look for it at the end of the
// text.
const QString PayrollPointer = QStringLiteral("表のようです。支給額の列だけを読むと 3件・合計 772,000円です。");

// The list pads amounts on the left to 15 characters: eight spaces before a seven-character
// amount, twelve before "100".
QStringList PayrollRows() { return {"        273,595", "        198,000", "        300,405"}; }

// The same sheet with a row whose amount is not one, on line 6.
std::string WithErrorRow()
{
    std::string text = Payroll;
    text.insert(text.find("\t合計"), "4\t高橋 三郎\t営業\t12,345円予定\r\n");
    return text;
}

// Calls Act with the sheet preview once it shows, from inside its own event
// loop.
void WhenPreviewShows(QWidget* window, const std::function<void(SheetPreviewDialog&)>& act)
{
    // Must be called before the step that opens the preview, as that step does not return until
    // the preview is closed. If no preview shows, Act is not called and nothing fails here, so
    // callers set a flag in Act and check it.
    auto* timer = new QTimer(window);
    // Captures by copy, because the timer fires after this function has returned and its
    // parameters are gone.
    QObject::connect(timer, &QTimer::timeout, window, [=] {
        auto* preview = window->findChild<SheetPreviewDialog*>();
        if (preview == nullptr || !preview->isVisible()) return;
        // Stopped before Act runs, so events handled during Act cannot start it again. The timer
        // is inside its own signal here, so it is deleted later instead of at once.
        timer->stop();
        timer->deleteLater();
        act(*preview);
    });
    timer->start(10);
}

// Lets the event loop run until Done holds (a button pressed by its Alt key
// clicks a moment later), for a second at most.
void WaitUntil(const std::function<bool()>& done)
{
    // Gives no result when the time runs out, so the caller has to check the condition itself
    // afterwards.
    for (int i = 0; i < 100 && !done(); ++i) QTest::qWait(10);
}

template <class T>
T* Child(QWidget& parent, const char* name)
{
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. The
    // name is reported before the caller uses the null pointer.
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QString Summary(SheetPreviewDialog& preview) { return Child<QLabel>(preview, "SheetSummary")->text(); }

bool ImportEnabled(SheetPreviewDialog& preview) { return Child<QPushButton>(preview, "SheetImport")->isEnabled(); }

void Choose(SheetPreviewDialog& preview, const char* chooser, const QString& startingWith)
{
    auto* box = Child<QComboBox>(preview, chooser);
    for (int i = 0; i < box->count(); ++i) {
        // Compared by the beginning, because the automatic entry carries the column it found, such
        // as "自動（4 支給額）". The first entry that fits is taken.
        if (box->itemText(i).startsWith(startingWith)) {
            box->setCurrentIndex(i);
            return;
        }
    }
    ADD_FAILURE() << chooser << " has no " << startingWith.toStdString();
}

class SheetWindowTest : public ListWindowTest {
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The bar belongs to the window; the fixture just keeps a pointer to it.
        bar = window->findChild<NoticeBar*>();
        ASSERT_NE(bar, nullptr);
    }

    QString PathOf(const QString& name) const { return folder.filePath(name); }

    QString Write(const QString& name, const std::string& bytes)
    {
        WriteFileBytes(QFile::encodeName(PathOf(name)).toStdString(), bytes);
        return PathOf(name);
    }

    QStringList RowsShown() const
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }

    QStringList NamesShown() const
    {
        QStringList names;
        // A row without a name gives an empty string here, so the names keep the same positions as
        // RowsShown.
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->data(TListBox::NameRole).toString();
        return names;
    }

    // Pastes Text through 表を貼り付け, with Act answering the preview.
    void PasteSheet(const std::string& text, const std::function<void(SheetPreviewDialog&)>& act)
    {
        // The clipboard and the answer must both be ready before PasteSheet, which comes back
        // after the preview has been closed. Callers can therefore check the list right after
        // this.
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        WhenPreviewShows(window.get(), act);
        window->PasteSheet();
    }

    // What the specified routes give for the bar to point from.
    void ImportByFileDialog(const QString& file)
    {
        // The answer is set up first, since the click opens the dialog and waits for it.
        AnswerNextShowing(window.get(), QStringLiteral("OpenDialog1"), file);
        window->Button1Click();
    }

    void Drop(const QString& file)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        // Inside the rectangle of ListBox1 as ExpectLayoutAsSpecified lists it.
        const QPoint pos(60, 100);
        QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Sent to the native window's handle, so Qt finds the widget under the position as in a
        // real drag. The enter event has to come first: it sets the target that the drop then goes
        // to.
        QCoreApplication::sendEvent(window->windowHandle(), &enter);
        QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &drop);
        // Delivers what the drop may have posted to the window, so the rows can be checked when
        // this returns.
        QCoreApplication::sendPostedEvents(window.get());
    }

    void PasteWithClipButton(const std::string& text)
    {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        window->Button4Click();
    }

    QPushButton* BarAction() const { return bar->findChild<QPushButton*>(QStringLiteral("NoticeAction")); }
    QPushButton* BarClose() const { return bar->findChild<QPushButton*>(QStringLiteral("NoticeClose")); }

    // The specified controls where the layout puts them.
    void ExpectLayoutAsSpecified() const
    {
        // Checked while the bar is showing, to prove that the bar moves none of these controls.
        const struct {
            const char* Name;
            QRect Rect;
        } controls[] = {{"ListBox1", {0, 0, 149, 189}},    {"Kei", {46, 192, 103, 23}},
                        {"NValEdit1", {46, 216, 103, 23}}, {"Panel3", {0, 240, 189, 23}},
                        {"Amari", {216, 240, 57, 23}},     {"Mai10", {216, 216, 57, 23}}};
        for (const auto& c : controls)
            EXPECT_EQ(window->findChild<QWidget*>(QString::fromLatin1(c.Name))->geometry(), c.Rect) << c.Name;
    }

    QTemporaryDir folder;
    NoticeBar* bar = nullptr;
};

// ---- The preview -----------------------------------------------------------------

TEST_F(SheetWindowTest, PreviewMarksTheChosenColumnsAndTakesTheRowsAsOneStep)
{
    // A row typed beforehand shows that the sheet is added after what is there, and that undo
    // takes away the sheet alone.
    Enter(100);
    bool shown = false;
    PasteSheet(Payroll, [&](SheetPreviewDialog& preview) {
        shown = true;
        EXPECT_EQ(Summary(preview), PayrollSummary);
        auto* table = Child<QTableWidget>(preview, "SheetTable");
        ASSERT_EQ(table->columnCount(), 4);
        EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "1 No");
        // The headings carry the column's number counted from 1, with the chosen role in front.
        EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "【名前】2 氏名");
        EXPECT_EQ(table->horizontalHeaderItem(3)->text(), "【金額】4 支給額");
        // The table keeps the title and the heading as rows 0 and 1, so the first person is in row
        // 2.
        EXPECT_EQ(table->item(2, 1)->text(), "山口 花子");
        EXPECT_EQ(Child<QComboBox>(preview, "NameColumn")->currentText(), "自動（2 氏名）");
        EXPECT_EQ(Child<QComboBox>(preview, "AmountColumn")->currentText(), "自動（4 支給額）");
        EXPECT_EQ(Child<QComboBox>(preview, "Separator")->currentText(), "TAB");
        // Each chooser is labelled by its caption for a screen reader.
        const struct {
            const char* Chooser;
            const char* Caption;
        } labelled[] = {{"NameColumn", "名前の列"}, {"AmountColumn", "金額の列"}, {"Separator", "区切り"}};
        // A caption merely placed beside a chooser would not do: the label relation is what a
        // screen reader follows from the box to its caption.
        for (const auto& c : labelled) {
            const auto labels = QAccessible::queryAccessibleInterface(Child<QComboBox>(preview, c.Chooser))
                                    ->relations(QAccessible::Label);
            ASSERT_EQ(labels.size(), 1) << c.Chooser;
            EXPECT_TRUE(labels[0].first->text(QAccessible::Name).startsWith(QString::fromUtf8(c.Caption))) << c.Chooser;
        }
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(Child<QLabel>(preview, "SheetSummary"))->text(QAccessible::Name),
            PayrollSummary);
        EXPECT_FALSE(Child<QListWidget>(preview, "SheetErrors")->isVisible());
        EXPECT_TRUE(ImportEnabled(preview));
        preview.accept();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsShown(), QStringList{"            100"} + PayrollRows());
    EXPECT_EQ(NamesShown(), QStringList{""} + PayrollNames);
    // The panel adds the typed 100 to the sheet's 772,000, while the bar below counts just what
    // this import brought.
    EXPECT_EQ(Panel(QStringLiteral("Kei")), "772,100");
    EXPECT_EQ(bar->Text(), "3件を読み込みました（合計 772,000円）");
    EXPECT_TRUE(boxes.isEmpty());

    window->UndoListChange();  // the whole sheet is one step
    EXPECT_EQ(RowsShown(), QStringList{"            100"});
    window->RedoListChange();
    EXPECT_EQ(RowsShown(), QStringList{"            100"} + PayrollRows());
}

TEST_F(SheetWindowTest, ChoosersReadTheSheetAgain)
{
    // The cases run in order in one preview, each starting from the choices the one before left.
    // Reading the No column as amounts gives 1 + 2 + 3 = 6. A null Summary means the text is not
    // compared.
    const struct {
        const char* Label;
        const char* Chooser;
        const char* Choice;
        const char* Summary;
        int Columns;
    } cases[] = {
        {"amount from No", "AmountColumn", "1 No", "3件・合計 6円（飛ばした行: 見出し 2・合計行 1）", 4},
        {"back to automatic", "AmountColumn", "自動", "3件・合計 772,000円（飛ばした行: 見出し 2・合計行 1）", 4},
        {"no separator", "Separator", "区切りなし", nullptr, 1},
        {"TAB again", "Separator", "TAB", "3件・合計 772,000円（飛ばした行: 見出し 2・合計行 1）", 4},
    };
    bool shown = false;
    PasteSheet(Payroll, [&](SheetPreviewDialog& preview) {
        shown = true;
        for (const auto& c : cases) {
            Choose(preview, c.Chooser, QString::fromUtf8(c.Choice));
            if (c.Summary != nullptr) {
                EXPECT_EQ(Summary(preview), QString::fromUtf8(c.Summary)) << c.Label;
            }
            EXPECT_EQ(Child<QTableWidget>(preview, "SheetTable")->columnCount(), c.Columns) << c.Label;
        }
        // One column has no amounts to take.
        Choose(preview, "Separator", QStringLiteral("区切りなし"));
        EXPECT_FALSE(ImportEnabled(preview));
        // Back to TAB before the import, with the names now taken from 部署; the amounts still come
        // from 支給額.
        Choose(preview, "Separator", QStringLiteral("TAB"));
        Choose(preview, "NameColumn", QStringLiteral("3 部署"));
        EXPECT_EQ(Child<QTableWidget>(preview, "SheetTable")->horizontalHeaderItem(2)->text(), "【名前】3 部署");
        preview.accept();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(RowsShown(), PayrollRows());
    EXPECT_EQ(NamesShown(), (QStringList{"製造2課", "総務", "製造1課"}));
}

TEST_F(SheetWindowTest, ErrorRowsBlockTheImportUntilTheyAreSkipped)
{
    bool shown = false;
    PasteSheet(WithErrorRow(), [&](SheetPreviewDialog& preview) {
        shown = true;
        auto* errors = Child<QListWidget>(preview, "SheetErrors");
        EXPECT_TRUE(errors->isVisible());
        ASSERT_EQ(errors->count(), 1);
        EXPECT_EQ(errors->item(0)->text(), "行 6: 「12,345円予定」は金額として読めません");
        EXPECT_FALSE(ImportEnabled(preview));
        auto* skip = Child<QCheckBox>(preview, "SkipErrorRows");
        // Set, cleared and set again, to show that the button follows the box both ways. It has to
        // end set, because Return does nothing while the default button is disabled.
        skip->setChecked(true);
        EXPECT_TRUE(ImportEnabled(preview));
        EXPECT_EQ(errors->count(), 1);  // still listed
        skip->setChecked(false);
        EXPECT_FALSE(ImportEnabled(preview));
        skip->setChecked(true);
        QTest::keyClick(&preview, Qt::Key_Return);  // 取り込む is the default button
    });
    ASSERT_TRUE(shown);
    // The unreadable row is left out and the three good ones come in with their own names.
    EXPECT_EQ(RowsShown(), PayrollRows());
    EXPECT_EQ(NamesShown(), PayrollNames);
}

TEST_F(SheetWindowTest, CancelAddsNothing)
{
    Enter(100);
    bool shown = false;
    PasteSheet(Payroll, [&](SheetPreviewDialog& preview) {
        shown = true;
        QTest::keyClick(&preview, Qt::Key_Escape);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(list->count(), 1);
    // Had the cancelled preview left a step of its own, this undo would take that one and the
    // typed row would stay.
    window->UndoListChange();  // the typed row was the last step
    EXPECT_EQ(list->count(), 0);
}

TEST_F(SheetWindowTest, TheKeysOpenTheSheetRoutes)
{
    // Set up before the key is pressed; the object returned tells afterwards whether the dialog
    // showed.
    const auto opened = AnswerNextShowing(window.get(), QStringLiteral("SheetDialog"), {});
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_TRUE(opened->Shown);

    QGuiApplication::clipboard()->setText(QString::fromUtf8(Payroll));
    bool shown = false;
    WhenPreviewShows(window.get(), [&](SheetPreviewDialog& preview) {
        shown = true;
        preview.reject();
    });
    QApplication::setActiveWindow(window.get());  // the offscreen platform leaves the closed dialog active
    QTest::keyClick(edit, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(list->count(), 0);
}

// ---- The bar on the list's own routes --------------------------------------------

TEST_F(SheetWindowTest, EveryImportRoutePointsToTheSheetAndKeepsItsRows)
{
    const QString file = Write(QStringLiteral("pay.txt"), Payroll);
    // The plain import of the same text, called directly, is the measure: every route must give
    // these rows, pointer or not.
    const NamedImportResult specified = ImportNamedRowsFromText(Payroll, MaxRows);
    const struct {
        const char* Label;
        std::function<void()> Import;
    } routes[] = {
        {"読込", [&] { ImportByFileDialog(file); }},
        {"Clip→", [&] { PasteWithClipButton(Payroll); }},
        {"drop", [&] { Drop(file); }},
        {"command line", [&] { window->ImportFiles({file}); }},
    };
    for (const auto& route : routes) {
        // Clears the list so that each route starts from nothing and the counts can be compared.
        window->Button3Click();
        route.Import();
        ASSERT_EQ(list->count(), static_cast<int>(specified.NewRows.size())) << route.Label;
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->item(i)->text(), rtl::FromCp932(specified.NewRows[static_cast<std::size_t>(i)]))
                << route.Label << " row " << i;
        EXPECT_TRUE(bar->isVisible()) << route.Label;
        // The route's own result comes first in the text and the pointer after it, so both ends
        // are checked.
        EXPECT_TRUE(bar->Text().endsWith(QStringLiteral("。") + PayrollPointer))
            << route.Label << bar->Text().toStdString();
        EXPECT_TRUE(bar->Text().startsWith(QStringLiteral("%1件を読み込みました").arg(specified.NewRows.size())))
            << route.Label;
        EXPECT_TRUE(BarAction()->isVisible()) << route.Label;
        ExpectLayoutAsSpecified();
        EXPECT_EQ(window->width(), 275) << route.Label;
        // The bar goes below the 272 pixels of the window and adds its own height; the width stays
        // as it was.
        EXPECT_EQ(window->height(), 272 + bar->height()) << route.Label;
        EXPECT_EQ(bar->geometry().top(), 272) << route.Label;
        EXPECT_TRUE(boxes.isEmpty()) << route.Label;
    }
    BarClose()->click();
    EXPECT_FALSE(bar->isVisible());
    // Closing gives back the height the bar had added and leaves the imported rows alone.
    EXPECT_EQ(window->size(), QSize(275, 272));
    EXPECT_EQ(list->count(), static_cast<int>(specified.NewRows.size()));
}

TEST_F(SheetWindowTest, AListOfAmountsGetsNoPointer)
{
    // A single column of amounts has no better column to offer, so the bar tells the result, 1234
    // + 5000, and shows no action button.
    PasteWithClipButton("1234\r\n5000\r\n");
    EXPECT_EQ(bar->Text(), "2件を読み込みました（合計 6,234円）");
    EXPECT_FALSE(BarAction()->isVisible());
    EXPECT_TRUE(BarClose()->isVisible());
}

TEST_F(SheetWindowTest, TheBarIsReadAsAnAlertAndClosesWithItsKey)
{
    PasteWithClipButton(Payroll);
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), bar->Text());
    edit->setFocus();
    // Text is typed first to prove that the Alt key pressed in the edit field closes the bar
    // without touching the value or the focus.
    QTest::keyClicks(edit, "12");
    QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    WaitUntil([&] { return !bar->isVisible(); });
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(edit->Value(), 12);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(SheetWindowTest, ReadingAgainAsASheetUndoesExactlyThatImport)
{
    Enter(100);
    PasteWithClipButton(Payroll);
    // Holds the typed 100 and then whatever the plain import made of the sheet.
    const QStringList specified = RowsShown();
    QStringList rowsWhilePreviewed;
    WhenPreviewShows(window.get(), [&](SheetPreviewDialog& preview) {
        // By the time the preview is up, the plain import must already be undone, so just the
        // typed 100 is left.
        rowsWhilePreviewed = RowsShown();
        EXPECT_EQ(Summary(preview), PayrollSummary);
        preview.accept();
    });
    QTest::keyClick(edit, Qt::Key_R, Qt::AltModifier);
    // The click opens the preview inside qWait, which returns after the preview has been accepted.
    // When the condition is next looked at, the import is finished as well.
    WaitUntil([&] { return !rowsWhilePreviewed.isEmpty(); });
    EXPECT_EQ(rowsWhilePreviewed, QStringList{"            100"});
    EXPECT_EQ(RowsShown(), QStringList{"            100"} + PayrollRows());
    EXPECT_EQ(NamesShown(), QStringList{""} + PayrollNames);
    // One undo takes back the second reading, and the rows of the plain import do not come back
    // with it.
    window->UndoListChange();
    EXPECT_EQ(RowsShown(), QStringList{"            100"});

    // Left with キャンセル, the preview brings back what the import gave,
    // and the offer with it.
    window->Button3Click();
    PasteWithClipButton(Payroll);
    WhenPreviewShows(window.get(), [](SheetPreviewDialog& preview) { preview.reject(); });
    // click() runs the action at once, so there is nothing to wait for here, unlike after the Alt
    // key.
    BarAction()->click();
    // The list was cleared first this time, so the typed 100 at the head of the earlier rows is
    // left out of the comparison.
    EXPECT_EQ(RowsShown(), specified.mid(1));
    EXPECT_TRUE(BarAction()->isVisible());
}

TEST_F(SheetWindowTest, TheOfferGoesWhenTheListChanges)
{
    PasteWithClipButton(Payroll);
    ASSERT_TRUE(BarAction()->isVisible());
    Enter(5);
    // The offer would undo the import as the last step; after another row is entered that no
    // longer fits, so the whole bar goes.
    EXPECT_FALSE(bar->isVisible());
}

// ---- What the bar tells after saves -----------------------------------------------

TEST_F(SheetWindowTest, SavesAreToldAndASecondSaveOfTheSameListSaysSo)
{
    const QString file = PathOf(QStringLiteral("pay.txt"));
    // Answers the save dialog with the same file each time and gives back what the bar says
    // afterwards.
    const auto save = [&] {
        AnswerNextShowing(window.get(), QStringLiteral("SaveDialog1"), file);
        window->Button2Click();
        return bar->Text();
    };
    Enter(1234);
    EXPECT_EQ(save(), "1件を pay.txt に追加しました");
    EXPECT_EQ(save(), "この一覧はすでに pay.txt に追加しています。もう一度 1件を追加しました");
    // A save appends to the file, so saving the unchanged list twice leaves the row there twice.
    // The notice tells of this but does not prevent it.
    EXPECT_EQ(ReadFileBytes(QFile::encodeName(file).toStdString()), "1234\r\n1234\r\n");  // saved as specified
    Enter(5);
    // Once the list has changed, it counts as new and the plain message is back, with both rows
    // counted.
    EXPECT_EQ(save(), "2件を pay.txt に追加しました");

    AnswerNextShowing(window.get(), QStringLiteral("PdfDialog"), PathOf(QStringLiteral("sheet.pdf")));
    window->SaveSheetPdf();
    EXPECT_EQ(bar->Text(), "金種表（2件）を sheet.pdf に保存しました");
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SheetWindowTest, TheNamedListComesBackWithItsNames)
{
    PasteSheet(Payroll, [](SheetPreviewDialog& preview) { preview.accept(); });
    // The sheet's own rows all have names; this one checks that an empty name comes back empty and
    // does not shift the others.
    Enter(42);  // a row without a name
    const QStringList rows = RowsShown();
    const QStringList names = NamesShown();
    const QString file = PathOf(QStringLiteral("named.csv"));
    AnswerNextShowing(window.get(), QStringLiteral("CsvDialog"), file);
    window->SaveNamedList();
    EXPECT_EQ(bar->Text(), "4件を名前付きで named.csv に保存しました");
    const std::string csv = ReadFileBytes(QFile::encodeName(file).toStdString());
    // The file begins with the UTF-8 byte order mark.
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");

    window->Button3Click();
    AnswerNextShowing(window.get(), QStringLiteral("SheetDialog"), file);
    bool shown = false;
    WhenPreviewShows(window.get(), [&](SheetPreviewDialog& preview) {
        shown = true;
        // 772,000 + 42. Just the beginning is compared, so the part about skipped rows is left
        // open.
        EXPECT_TRUE(Summary(preview).startsWith(QStringLiteral("4件・合計 772,042円")));
        preview.accept();
    });
    window->ImportSheetFile();
    ASSERT_TRUE(shown);
    // Rows and names must equal those taken before the list was cleared, the name with the comma
    // included.
    EXPECT_EQ(RowsShown(), rows);
    EXPECT_EQ(NamesShown(), names);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SheetWindowTest, ANamedListThatCannotBeWrittenIsReportedAndToldAsNothing)
{
    Enter(42);
    // The folder does not exist, so the file cannot be created.
    const QString file = PathOf(QStringLiteral("missing/named.csv"));
    AnswerNextShowing(window.get(), QStringLiteral("CsvDialog"), file);
    window->SaveNamedList();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("named.csv"))) << boxes[0].toStdString();
    EXPECT_FALSE(QFile::exists(file));
    // The message box has told of the failure, and the bar must not claim a save beside it.
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(SheetWindowTest, ASheetFileThatCannotBeReadIsReported)
{
    AnswerNextShowing(window.get(), QStringLiteral("SheetDialog"), PathOf(QStringLiteral("missing.csv")));
    window->ImportSheetFile();
    // Checked with ASSERT because the next line reads the first entry.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("ファイルを読み込めませんでした。"))) << boxes[0].toStdString();
    EXPECT_EQ(list->count(), 0);
}

}  // namespace
