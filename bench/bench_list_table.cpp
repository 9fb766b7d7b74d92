// The 一覧表 on a full list of named rows: opening it, one amount edited in
// it and shown by both windows, and sorting it, each up to the moment the
// windows have painted what changed. Each is set against a floor of plain
// Qt work of the same shape in this process:
//   the open floor:  a plain table view over 1000 rows of 13 number cells,
//                    made, shown and painted;
//   the reset floor: the same view's model reset and the view painted again.
// The ratios and the goals are printed after the runs.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <memory>
#include <string>

#include "bench/RatioReporter.h"
#include "mainwindow/ListTableWindow.h"
#include "mainwindow/Mabrinmain.h"
#include "tests/mainwindow_probe.h"
#include "widgets/MessageBox.h"

namespace {

constexpr int Rows = 1000;

// 1000 named rows of amounts of one to nine digits.
std::string NamedRows()
{
    std::string text;
    std::uint64_t amount = 1;
    for (int i = 0; i < Rows; ++i) {
        amount = (amount * 48271 + 11) % 999999937;
        text += "山口 花子" + std::to_string(i) + "\t" + std::to_string(amount % 999999999 + 1) + "\r\n";
    }
    return text;
}

// The main window with a full list, and its table once opened.
struct Windows {
    Windows()
    {
        Main.show();
        TFSubProbe::Memo2(Main) = NamedRows();
        Main.MemoTenkai();
        QApplication::processEvents();
    }
    ListTableWindow& Open()
    {
        Main.ShowListTable();
        QApplication::processEvents();
        return *TFSubProbe::ListTable(Main);
    }
    TFSub Main;
};

class PlainNumbers : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 13; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(index.row() * 13 + index.column()) : QVariant();
    }
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
};

void BM_FloorOpenPlainTable(benchmark::State& state)
{
    PlainNumbers numbers;
    for (auto _ : state) {
        QTableView view;
        view.setModel(&numbers);
        view.resize(700, 540);
        view.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FloorOpenPlainTable)->Unit(benchmark::kMillisecond);

void BM_FloorResetPlainTable(benchmark::State& state)
{
    PlainNumbers numbers;
    QTableView view;
    view.setModel(&numbers);
    view.resize(700, 540);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        numbers.Reset();
        view.setCurrentIndex(numbers.index(500, 2));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FloorResetPlainTable)->Unit(benchmark::kMillisecond);

void BM_OpenListTable(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto windows = std::make_unique<Windows>();
        state.ResumeTiming();
        windows->Open();
        state.PauseTiming();
        windows.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenListTable)->Unit(benchmark::kMillisecond)->Iterations(20);

// One amount changed in the table as Enter in its cell does: the list, the
// main window's figures and the table all show it.
void BM_EditInTable(benchmark::State& state)
{
    Windows windows;
    ListTableWindow& table = windows.Open();
    long double amount = 1;
    for (auto _ : state) {
        table.ChangeAmount(Rows / 2, amount);
        amount = amount == 1 ? 999999999 : 1;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditInTable)->Unit(benchmark::kMillisecond);

// A click on the amount heading: ascending and descending by turns.
void BM_SortTable(benchmark::State& state)
{
    Windows windows;
    ListTableWindow& table = windows.Open();
    auto* view = table.findChild<QTableView*>(QStringLiteral("ListTableView"));
    Qt::SortOrder order = Qt::DescendingOrder;
    for (auto _ : state) {
        view->sortByColumn(2, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SortTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rtl::SetMessageBoxHook([](rtl::MessageKind, const QString&) {});
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_OpenListTable", "BM_FloorOpenPlainTable", 20e6},
                                       {"BM_EditInTable", "BM_FloorResetPlainTable", 20e6},
                                       {"BM_SortTable", "BM_FloorResetPlainTable", 10e6},
                                   });
}
