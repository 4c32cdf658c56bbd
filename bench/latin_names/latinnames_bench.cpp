// Raw Latin names analysed per second on one core, over a list of varied names.

#include <benchmark/benchmark.h>

#include "latinnameanalysis.h"
#include "namelist.h"

namespace {

constexpr int kNames = 12000;

const QStringList &names()
{
    static const QStringList list = benchmarkNames(kNames);
    return list;
}

// Every name differs from the one before, so every call analyses.
void BM_AnalyseNames(benchmark::State &state)
{
    const QStringList &list = names();
    latin::LatinNameAnalysis analysis;
    qsizetype i = 0;
    for (auto _ : state) {
        QString raw = list[i];
        analysis.AnalyseSiNouveau(raw);
        benchmark::DoNotOptimize(analysis.state().iRangTaxo);
        if (++i == list.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyseNames);

// The analysis and every name form a host reads from it.
void BM_AnalyseNamesAndReadForms(benchmark::State &state)
{
    const QStringList &list = names();
    latin::LatinNameAnalysis analysis;
    qsizetype i = 0;
    for (auto _ : state) {
        QString raw = list[i];
        analysis.AnalyseSiNouveau(raw);
        benchmark::DoNotOptimize(analysis.sNomLatSsAut());
        benchmark::DoNotOptimize(analysis.sNomLatDerAut());
        benchmark::DoNotOptimize(analysis.sNomLatAutPpal());
        benchmark::DoNotOptimize(analysis.sDerAuteur());
        benchmark::DoNotOptimize(analysis.sAuteurPpal());
        benchmark::DoNotOptimize(analysis.sNomLatComplet());
        benchmark::DoNotOptimize(analysis.sNomLatCpltCF());
        if (++i == list.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyseNamesAndReadForms);

} // namespace

BENCHMARK_MAIN();
