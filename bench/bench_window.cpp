// The window's own work on a full list: Calc, one Enter in the entry field,
// one digit typed into it, and copying the per-row table. Each is set
// against a floor of plain Qt work of the same shape in this process, so
// that the ratio holds from machine to machine:
//   the list floor:      reading the texts of 1000 list rows and writing the
//                        twelve result labels with changed texts, the widget
//                        traffic that Calc cannot do without;
//   the key floor:       the same digit key sent to a plain QLineEdit;
//   the clipboard floor: putting a text of the table's size on the clipboard;
//   the paint floor:     painting the same 1000 rows without names through a
//                        plain item delegate;
//   the fill floor:      filling the emptied list with 1000 plain items.
// The ratios and the goals are printed after the runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "bench/RatioReporter.h"
#include "controls/NValEdit.h"
#include "core/RowBreakdown.h"
#include "mainwindow/Mabrinmain.h"
#include "tests/mainwindow_probe.h"
#include "widgets/Clipboard.h"
#include "widgets/MessageBox.h"

namespace {

// A full list of nine-digit amounts as staged text, the same on every run.
std::string NineDigitLines(int count)
{
    std::mt19937_64 random(20240131);
    std::uniform_int_distribution<std::int64_t> amount(100000000, 999999999);
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(amount(random)) + "\r\n";
    return text;
}

// The same amounts, each after a name in a cell of its own.
std::string NamedNineDigitLines(int count)
{
    const std::string lines = NineDigitLines(count);
    std::string text;
    int row = 0;
    for (std::size_t pos = 0; pos < lines.size(); ++row) {
        const std::size_t end = lines.find("\r\n", pos) + 2;
        // 田中 太郎 and a few letters: names of many lengths, most of them cut short
        text += "\xe7\x94\xb0\xe4\xb8\xad \xe5\xa4\xaa\xe9\x83\x8e" +
                std::string(static_cast<std::size_t>(row % 20), 'a') + "\t" + lines.substr(pos, end - pos);
        pos = end;
    }
    return text;
}

// The window, shown, with count rows in its list, named or not.
struct Window {
    explicit Window(int count, bool named = false)
    {
        Fsub.show();
        TFSubProbe::Memo2(Fsub) = named ? NamedNineDigitLines(count) : NineDigitLines(count);
        Fsub.MemoTenkai();
        QApplication::processEvents();
    }
    QListWidget& List() { return *Fsub.findChild<QListWidget*>(QStringLiteral("ListBox1")); }
    TNValEdit& Entry() { return *Fsub.findChild<TNValEdit*>(QStringLiteral("NValEdit1")); }
    QCheckBox& Box(const char* name) { return *Fsub.findChild<QCheckBox*>(QString::fromLatin1(name)); }

    TFSub Fsub;
};

void SendKey(QWidget& target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &release);
}

// ---- floors ----

void BM_FloorListTraffic(benchmark::State& state)
{
    Window window(MaxRows);
    QListWidget& list = window.List();
    const QList<QLabel*> labels =
        window.Fsub.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^(Mai\\d+|Kei|Amari)$")));
    int round = 0;
    for (auto _ : state) {
        qsizetype length = 0;
        for (int i = 0; i < list.count(); ++i) length += list.item(i)->text().size();
        benchmark::DoNotOptimize(length);
        ++round;
        for (QLabel* label : labels) label->setText(QString::number(round % 2 == 0 ? 123456 : 654321));
    }
}
BENCHMARK(BM_FloorListTraffic)->Unit(benchmark::kMicrosecond);

// Eight digits, then the field is emptied outside the timing.
template <class Edit>
void TypeDigits(benchmark::State& state, Edit& edit, void (*empty)(Edit&))
{
    int typed = 0;
    for (auto _ : state) {
        SendKey(edit, Qt::Key_1 + typed % 9, QString::number(1 + typed % 9));
        if (++typed % 8 == 0) {
            state.PauseTiming();
            empty(edit);
            state.ResumeTiming();
        }
    }
}

void BM_FloorLineEditKey(benchmark::State& state)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    TypeDigits<QLineEdit>(state, *edit, [](QLineEdit& e) { e.clear(); });
}
BENCHMARK(BM_FloorLineEditKey);

void BM_FloorClipboard(benchmark::State& state)
{
    Window window(MaxRows);
    window.Fsub.CopyBreakdownTable();
    const std::string text = rtl::ToCp932(QApplication::clipboard()->text());
    for (auto _ : state) rtl::SetClipboardText(text);
}
BENCHMARK(BM_FloorClipboard)->Unit(benchmark::kMicrosecond);

// Paints every row of the list through Delegate onto an image of the list's size.
void PaintRows(benchmark::State& state, QListWidget& list, const QAbstractItemDelegate& delegate)
{
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.font = list.font();
    option.fontMetrics = QFontMetrics(list.font());
    option.widget = &list;
    for (auto _ : state) {
        QPainter painter(&image);
        for (int i = 0; i < list.count(); ++i) {
            option.rect = QRect(0, (i % 12) * 15, image.width(), 15);
            option.state =
                i == list.count() - 1 ? QStyle::State_Selected | QStyle::State_Enabled : QStyle::State_Enabled;
            delegate.paint(&painter, option, list.model()->index(i, 0));
        }
    }
}

void BM_FloorPaintPlainRows(benchmark::State& state)
{
    Window window(MaxRows);
    const QStyledItemDelegate plain;
    PaintRows(state, window.List(), plain);
}
BENCHMARK(BM_FloorPaintPlainRows)->Unit(benchmark::kMicrosecond);

// The list as the window shows it: its viewport painted whole, the rows in
// sight and the scroll bar, with 1000 rows behind.
void PaintListView(benchmark::State& state, QListWidget& list)
{
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) list.viewport()->render(&image);
}

void BM_FloorPaintPlainListView(benchmark::State& state)
{
    Window window(MaxRows);
    PaintListView(state, window.List());
}
BENCHMARK(BM_FloorPaintPlainListView)->Unit(benchmark::kMicrosecond);

void BM_FloorFillList(benchmark::State& state)
{
    Window window(MaxRows);
    QListWidget& list = window.List();
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
        for (const QString& text : texts) list.addItem(text);
    }
}
BENCHMARK(BM_FloorFillList)->Unit(benchmark::kMicrosecond);

// ---- the window ----

void BM_PaintNamedRows(benchmark::State& state)
{
    Window window(MaxRows, true);
    PaintRows(state, window.List(), *window.List().itemDelegate());
}
BENCHMARK(BM_PaintNamedRows)->Unit(benchmark::kMicrosecond);

void BM_PaintNamedListView(benchmark::State& state)
{
    Window window(MaxRows, true);
    PaintListView(state, window.List());
}
BENCHMARK(BM_PaintNamedListView)->Unit(benchmark::kMicrosecond);

// ｸﾘｱ of 1000 named rows, outside the timing, then its undo: the rows back,
// with their names and the selection, and Calc.
void BM_UndoClearOfNamedRows(benchmark::State& state)
{
    Window window(MaxRows, true);
    for (auto _ : state) {
        state.PauseTiming();
        window.Fsub.Button3Click();
        state.ResumeTiming();
        window.Fsub.UndoListChange();
        state.PauseTiming();
        if (window.List().count() != MaxRows) state.SkipWithError("undo brought back no rows");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoClearOfNamedRows)->Unit(benchmark::kMicrosecond);

// A check box changes between runs, so that every run writes new counts.
void BM_Calc(benchmark::State& state)
{
    Window window(MaxRows);
    QCheckBox& one = window.Box("CheckBox10");
    for (auto _ : state) {
        one.setChecked(!one.isChecked());
        window.Fsub.Calc();
    }
}
BENCHMARK(BM_Calc)->Unit(benchmark::kMicrosecond);

// The 1000th row is appended; it is taken away again outside the timing.
void BM_EnterInEntry(benchmark::State& state)
{
    Window window(MaxRows - 1);
    QListWidget& list = window.List();
    TNValEdit& entry = window.Entry();
    for (auto _ : state) {
        state.PauseTiming();
        entry.SetValue(123456789);
        state.ResumeTiming();
        SendKey(entry, Qt::Key_Return, QStringLiteral("\r"));
        state.PauseTiming();
        if (list.count() != MaxRows) state.SkipWithError("Enter appended no row");
        delete list.takeItem(MaxRows - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterInEntry)->Unit(benchmark::kMicrosecond);

void BM_DigitKey(benchmark::State& state)
{
    QWidget window;
    auto* entry = new TNValEdit(&window);
    entry->Loaded();
    window.show();
    TypeDigits<TNValEdit>(state, *entry, [](TNValEdit& e) { e.SetValue(0); });
}
BENCHMARK(BM_DigitKey);

void BM_CopyBreakdownTable(benchmark::State& state)
{
    Window window(MaxRows);
    for (auto _ : state) window.Fsub.CopyBreakdownTable();
}
BENCHMARK(BM_CopyBreakdownTable)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Filling the list warns that it is full; no box waits for a person here.
    rtl::SetMessageBoxHook([](rtl::MessageKind, const QString&) {});
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_Calc", "BM_FloorListTraffic", 2e6},
                                       {"BM_EnterInEntry", "BM_FloorListTraffic", 2e6},
                                       {"BM_DigitKey", "BM_FloorLineEditKey", 50e3},
                                       {"BM_CopyBreakdownTable", "BM_FloorClipboard", 5e6},
                                       {"BM_PaintNamedRows", "BM_FloorPaintPlainRows", 5e6},
                                       {"BM_PaintNamedListView", "BM_FloorPaintPlainListView", 5e6},
                                       {"BM_UndoClearOfNamedRows", "BM_FloorFillList", 5e6},
                                   });
}
