// The message box lays out a 20,000-word prompt in at most 3 times the time it takes to measure
// its words one by one in the dialog's font: breaking measures each word once, and the broken
// label is measured once more. Both are timed in the same run, and the closing line compares
// them.

#include <QApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "benchreport.h"
#include "forms/unattended.h"
#include "frmmsgboxie.h"
#include "msgboxlayout.h"

namespace {

constexpr int kWords = 20000;

QStringList makeWords()
{
    QRandomGenerator random(20);
    QStringList words;
    for (int i = 0; i < kWords; ++i) {
        QString w;
        const int length = 2 + int(random.bounded(11));
        for (int j = 0; j < length; ++j)
            w += QChar(u"abcdefghijklmnopqrstuvwxyzéèàç"[random.bounded(30)]);
        words << w;
    }
    return words;
}

const QStringList &words()
{
    static const QStringList list = makeWords();
    return list;
}

frmMsgBoxIe &dialog()
{
    return *frmMsgBoxIe::instance();
}

void BM_MeasureWords(benchmark::State &state)
{
    frmMsgBoxIe &d = dialog();
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString &w : words())
            total += d.textWidthTwips(w);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_MeasureWords)->Unit(benchmark::kMillisecond);

// What the call does with the prompt: break it, show it in the label, measure the label and
// lay the window out.
void BM_LayOutPrompt(benchmark::State &state)
{
    frmMsgBoxIe &d = dialog();
    const QString prompt = words().join(QLatin1Char(' '));
    for (auto _ : state) {
        const QString broken = msgboxlayout::breakPrompt(
            prompt, 9000, [&d](QStringView t) { return d.textWidthTwips(t); });
        d.setPromptText(broken);
        msgboxlayout::Measured m;
        m.prompt = d.labelTwips(broken);
        m.inUse = {true, false, false, false};
        benchmark::DoNotOptimize(msgboxlayout::layout(msgboxlayout::Look{}, m));
    }
}
BENCHMARK(BM_LayOutPrompt)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    ctlbench::useOffscreenUnlessSet();
    QApplication app(argc, argv);
    ctl::Unattended::setEnabled(true);
    benchmark::Initialize(&argc, argv);
    ctlbench::TimeReporter reporter(ctlbench::TimeReporter::Clock::Real,
                                    ctlbench::TimeReporter::Runs::IterationsAndMedians);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio(
        qPrintable(QStringLiteral("Laying out %1 words / measuring them").arg(kWords)),
        "BM_LayOutPrompt", "BM_MeasureWords", 3.0);
    delete frmMsgBoxIe::instance(false);
    benchmark::Shutdown();
    return 0;
}
