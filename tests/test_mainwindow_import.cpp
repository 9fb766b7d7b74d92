// The main window's imports: 読込 by the line rules and its file dialogs,
// files refused, and Clip→ from the clipboard.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <iterator>

#include "tests/mainwindow_fixture.h"
#include "tests/mainwindow_probe.h"

// ---- Import from a file -------------------------------------------------------

TEST_F(MainWindowTest, FileImportByTheLineRules)
{
    const struct {
        const char* What;
        std::string Bytes;
        QStringList Rows;
    } cases[] = {
        {"CR LF", "1,234\r\nabc\r\n5000\r\n", Rows({"1,234", "5,000"})},
        {"LF", "100\n200\n300", Rows({"100", "200", "300"})},
        {"Ctrl+Z", "1\x1a\r\n2\r\n", Rows({"1"})},
        {"TAB cells", "100\t200\r\n300\r\n", Rows({"100", "200", "300"})},
        {"Shift-JIS CSV",
         "\x95\x69\x96\xbc,\x8b\xe0\x8a\x7a\r\n"
         "\"\x82\xe8\x82\xf1\x82\xb2\",\"1,234\"\r\n"
         "\"\x82\xdd\x82\xa9\x82\xf1\",\"560\"\r\n",
         Rows({"1,234", "560"})},
    };
    for (const auto& c : cases) {
        Click("Button3");
        const QString path = PathOf("amounts.csv");
        WriteFile(path, c.Bytes);
        const auto answer = Answer("OpenDialog1", path);
        Click("Button1");
        EXPECT_TRUE(answer->Shown) << c.What;
        EXPECT_EQ(RowsShown(), c.Rows) << c.What;
        EXPECT_EQ(SelectedRow(), list->count() - 1) << c.What;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Panel("Kei"), "1,794");

    // The dialog offers the last file again; cancelling changes nothing.
    const auto answer = Answer("OpenDialog1", QString());
    Click("Button1");
    EXPECT_EQ(QFileInfo(answer->Offered).fileName(), "amounts.csv");
    EXPECT_EQ(RowsShown(), Rows({"1,234", "560"}));
}

TEST_F(MainWindowTest, FileImportFillsTheListToAThousandRowsAndWarnsOnce)
{
    std::string numbers;
    for (int i = 1; i <= 1200; ++i) numbers += std::to_string(i) + "\r\n";
    WriteFile(PathOf("many.txt"), numbers);
    Answer("OpenDialog1", PathOf("many.txt"));
    Click("Button1");
    EXPECT_EQ(list->count(), 1000);
    EXPECT_EQ(list->item(999)->text(), Row("1,000"));
    EXPECT_EQ(boxes, QStringList{ImportFilled});
    EXPECT_EQ(cursorsDuringBoxes, std::vector<bool>{true});  // the whole import is busy

    // A full list takes nothing and says nothing; the last row is selected.
    ForgetBoxes();
    list->clearSelection();
    Answer("OpenDialog1", PathOf("many.txt"));
    Click("Button1");
    EXPECT_EQ(list->count(), 1000);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(SelectedRow(), 999);

    // Ten lines into 990 rows: all of them fit, and the list is full.
    Click("Button3");
    PasteAndImport(Lines(990, "1"));
    WriteFile(PathOf("ten.txt"), Lines(10, "2"));
    Answer("OpenDialog1", PathOf("ten.txt"));
    Click("Button1");
    EXPECT_EQ(list->count(), 1000);
    EXPECT_EQ(boxes, QStringList{ImportFilled});
    EXPECT_EQ(Panel("Kei"), "1,010");
}

TEST_F(MainWindowTest, FileThatCannotBeReadIsReportedAndAddsNothing)
{
    Enter(7);
    const QString missing = PathOf("missing.txt");
    Answer("OpenDialog1", missing);
    Click("Button1");
    ExpectOneErrorBox(CouldNotRead(missing, "ファイルが見つかりません。"));
    EXPECT_EQ(RowsShown(), Rows({"7"}));
}

// A device or a FIFO would keep the window waiting for ever: only regular
// files are read, whatever their names.
TEST_F(MainWindowTest, OnlyRegularFilesAreImported)
{
    Enter(7);
    const QString fifo = PathOf("pipe.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo}) {
        ForgetBoxes();
        Answer("OpenDialog1", path);
        Click("Button1");
        ExpectOneErrorBox(CouldNotRead(path, "通常のファイルではありません（デバイスやパイプなど）。"));
    }
    EXPECT_EQ(RowsShown(), Rows({"7"}));
}

// A PDF or a spreadsheet's own file read as text would give invented rows:
// such files are refused with the kind named, and nothing is added.
TEST_F(MainWindowTest, FilesThatAreNotTextAreRefused)
{
    Enter(7);
    const std::pair<const char*, std::string> files[] = {{"payroll.pdf", "%PDF-1.7\n12345\n"},
                                                         {"payroll.csv", std::string("PK\x03\x04\x14\0\0\0 12", 11)}};
    const char* reasons[] = {"テキストファイルではありません（PDF）", "テキストファイルではありません（ZIP）"};
    for (std::size_t i = 0; i < std::size(files); ++i) {
        ForgetBoxes();
        WriteFile(PathOf(files[i].first), files[i].second);
        Answer("OpenDialog1", PathOf(files[i].first));
        Click("Button1");
        ExpectOneErrorBox(CouldNotRead(PathOf(files[i].first), reasons[i]));
    }
    EXPECT_EQ(RowsShown(), Rows({"7"}));
}

TEST_F(MainWindowTest, ANameTypedIntoAFileDialogLeavesNoCompletionListOpen)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Enter(1);
    WriteFile(PathOf("amounts.csv"), "5\r\n");
    for (const auto& [dialogName, button] :
         {std::pair{"OpenDialog1", "Button1"}, std::pair{"SaveDialog1", "Button2"}}) {
        SCOPED_TRACE(dialogName);
        bool completionShown = false;
        WhenDialogShows(window.get(), QString::fromLatin1(dialogName), [&](QFileDialog* dialog) {
            dialog->setDirectory(folder.path());
            auto* files = dialog->findChild<QFileSystemModel*>();
            ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(files->index(folder.path())) > 0; }, 5000));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->selectAll();
            QTest::keyClicks(name, "amo");
            // The first completion of a process reads the folder in a thread of its own.
            completionShown = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 30000);
            QTest::keyClicks(name, "unts.csv");
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible()) dialog->reject();
        });
        Click(button);
        ASSERT_TRUE(completionShown);
        // A list left open would swallow the next click on the window.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_EQ(RowsShown(), Rows({"1", "5"}));
    EXPECT_EQ(ReadFile(PathOf("amounts.csv")), "5\r\n1\r\n5\r\n");
}

TEST_F(MainWindowTest, FileDialogsShowTheTextDataFilter)
{
    Enter(1);  // 保存 shows its dialog for a list with rows
    for (const auto& [name, button] : {std::pair{"OpenDialog1", "Button1"}, std::pair{"SaveDialog1", "Button2"}}) {
        Answer(name, QString());
        Click(button);
        auto* dialog = Find<QFileDialog>(name);
        EXPECT_EQ(dialog->parent(), window.get());
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->findChild<QComboBox*>("fileTypeCombo")->currentText(), "テキストデータ(*.csv;*.txt)");
        EXPECT_EQ(dialog->findChild<QFileSystemModel*>()->nameFilters(), QStringList({"*.csv", "*.txt"}));
        EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
    }
    EXPECT_TRUE(Find<QFileDialog>("SaveDialog1")->testOption(QFileDialog::DontConfirmOverwrite));
}

// The window starts without its dialogs; each is made when first needed and
// then kept, with the folder and the name last chosen.
TEST_F(MainWindowTest, FileDialogsAreMadeWhenFirstNeededAndKept)
{
    EXPECT_TRUE(window->findChildren<QFileDialog*>().isEmpty());
    WriteFile(PathOf("a.csv"), "5\r\n");
    Answer("OpenDialog1", PathOf("a.csv"));
    Click("Button1");
    ASSERT_EQ(window->findChildren<QFileDialog*>().size(), 1);
    QFileDialog* open = Find<QFileDialog>("OpenDialog1");

    const auto answer = Answer("OpenDialog1", QString());
    Click("Button1");
    EXPECT_EQ(answer->Offered, PathOf("a.csv"));
    EXPECT_EQ(Find<QFileDialog>("OpenDialog1"), open);

    Answer("SaveDialog1", PathOf("saved.txt"));
    Click("Button2");
    EXPECT_EQ(window->findChildren<QFileDialog*>().size(), 2);
    EXPECT_EQ(ReadFile(PathOf("saved.txt")), "5\r\n");
    EXPECT_EQ(RowsShown(), Rows({"5"}));
}

// Under a Japanese locale the sizes, types and dates of the file list are
// longer than the English texts Qt sizes its columns for.
TEST_F(MainWindowTest, FileDialogColumnsShowTheirTextsWhole)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("給与データのフォルダー")));
    WriteFile(PathOf("amounts.csv"), std::string(1023 * 1024 + 1000, '1'));
    WriteFile(PathOf("list.txt"), "1\r\n");
    Enter(1);
    for (const auto& [name, button] : {std::pair{"OpenDialog1", "Button1"}, std::pair{"SaveDialog1", "Button2"}}) {
        SCOPED_TRACE(name);
        int checked = 0;
        WhenDialogShows(window.get(), QString::fromLatin1(name), [&](QFileDialog* dialog) {
            dialog->setDirectory(folder.path());
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 3; }, 5000));
            const QFontMetrics metrics(view->font());
            EXPECT_LE(view->header()->length(), view->viewport()->width()) << "every column in sight";
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 4; ++column) {
                    const QModelIndex cell = view->model()->index(row, column, view->rootIndex());
                    const QString text = cell.data().toString();
                    const int room = view->visualRect(cell).width() - (column == 0 ? view->iconSize().width() + 8 : 8);
                    EXPECT_LE(metrics.horizontalAdvance(text), room) << text.toStdString();
                    ++checked;
                }
            }
            dialog->reject();
        });
        Click(button);
        EXPECT_EQ(checked, 12);
    }
    QLocale::setDefault(previous);
}

// ---- Import from the clipboard ------------------------------------------------

TEST_F(MainWindowTest, ClipboardImportLineLimitAndCells)
{
    const struct {
        const char* What;
        std::string Text;
        int Rows;
        QStringList Boxes;
    } cases[] = {
        {"1000 lines", Lines(1000, "7"), 1000, {ImportFilled}},
        {"1000 lines, no final line end", Lines(999, "7") + "7", 1000, {ImportFilled}},
        {"1001 lines", "5\r\n" + Lines(1000, ""), 0, {ClipboardTooLong}},
        {"600 lines of two cells", Lines(600, "1\t2"), 1000, {ImportFilled}},
        {"old Mac line ends", "500\r600\r700\r", 3, {}},
        {"3 x 2 block", "1\t2\t3\r\n4\t5\t6\r\n", 6, {}},
    };
    for (const auto& c : cases) {
        Click("Button3");
        boxes.clear();
        PasteAndImport(c.Text);
        EXPECT_EQ(list->count(), c.Rows) << c.What;
        EXPECT_EQ(boxes, c.Boxes) << c.What;
        EXPECT_EQ(SelectedRow(), c.Rows - 1) << c.What;
    }
    EXPECT_EQ(RowsShown(), Rows({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(cursorsDuringBoxes[2], false);  // the line limit is told after the busy cursor
}

TEST_F(MainWindowTest, ClipboardImportRecomputesOnlyWhenItRuns)
{
    Enter(10000);
    // A box changed without a click: the panels show the old result until
    // the next recomputation.
    Find<QCheckBox>("CheckBox1")->setChecked(false);
    PasteAndImport(Lines(1001, "1"));
    EXPECT_EQ(Panel("Mai1"), "1");
    EXPECT_EQ(list->count(), 1);

    QGuiApplication::clipboard()->clear();
    list->clearSelection();
    Click("Button4");
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(Panel("Mai1"), "0");
    EXPECT_EQ(Panel("Mai2"), "2");
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(boxes, QStringList{ClipboardTooLong});
}

TEST_F(MainWindowTest, MemoTenkaiTurnsTheStagedTextIntoRows)
{
    TFSubProbe::Memo2(*window) = "12\t34\r\nx\r\n56";
    window->MemoTenkai();
    EXPECT_EQ(RowsShown(), Rows({"12", "34", "56"}));
    EXPECT_EQ(Panel("Kei"), "102");
}
