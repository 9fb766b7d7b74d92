// Code page 932 conversion of a large clipboard text: a sheet of names and
// amounts, once wholly convertible and once with a single emoji in it.
#include <benchmark/benchmark.h>

#include <QString>

#include "qtcore/Cp932Qt.h"

namespace {

constexpr qsizetype TextBytes = 20 << 20;  // in UTF-8, as the clipboard carries it

QString Sheet(bool withEmoji)
{
    const QString line = QStringLiteral("山田　太郎\t123,456\r\n");
    QString text = line.repeated(TextBytes / line.toUtf8().size());
    if (withEmoji) text.insert(text.size() / 2, QStringLiteral("\U0001F600"));
    return text;
}

void BM_ToCp932(benchmark::State& state)
{
    const QString text = Sheet(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(rtl::ToCp932(text));
    state.SetBytesProcessed(state.iterations() * TextBytes);
}
BENCHMARK(BM_ToCp932)->ArgName("emoji")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
