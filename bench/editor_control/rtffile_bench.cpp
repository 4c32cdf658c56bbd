// Loading the 300-page document of the printing benchmark, saved as RTF with a header, a footer
// and a page block, into the editor: with its page setup (LoadRtBFile) and as the document box
// alone loads it. Target: LoadRtBFile within 1.25 times the box's own LoadFile, compared in
// processor time (both run on one thread), which a busy machine disturbs less than the clock.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

#include "longdocument.h"
#include "richtext/box/richtextbox.h"
#include "richtext/rtfwriter.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

QTemporaryDir *folder = nullptr;

// The document as RTF, its header and footer groups and page words after the tables.
const QString &documentPath()
{
    static const QString path = [] {
        QTextDocument document;
        printingtest::fillLongDocument(document, printingtest::ThreeHundredPages);
        QByteArray rtf = ctl::RtfWriter::write(&document);
        const qsizetype pard = rtf.indexOf("\\pard");
        rtf.insert(pard, "{\\*\\generator Banc;}{\\header \\pard\\qr\\fs20\\insrsid1 Rapport\\par }"
                         "{\\footer \\pard\\qc\\fs16\\insrsid1 Page &p\\par }\\paperw11907"
                         "\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\\psz9\r\n");
        const QString p = folder->filePath(QStringLiteral("rapport.rtf"));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(rtf) != rtf.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(p));
        return p;
    }();
    return path;
}

void BoxLoadFile(benchmark::State &state)
{
    zRTB control;
    const QString path = documentPath();
    for (auto _ : state)
        control.state().Rtb->LoadFile(path, 0);
}
BENCHMARK(BoxLoadFile)->Unit(benchmark::kMillisecond)->Iterations(10);

void LoadRtBFile(benchmark::State &state)
{
    zRTB control;
    QString path = documentPath();
    for (auto _ : state)
        control.LoadRtBFile(path);
    state.counters["header"] = control.state().docParam.Header.FontSize;
}
BENCHMARK(LoadRtBFile)->Unit(benchmark::kMillisecond)->Iterations(10);

class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                seconds[run.run_name.function_name] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto box = reporter.seconds.find("BoxLoadFile");
    const auto rtb = reporter.seconds.find("LoadRtBFile");
    if (box != reporter.seconds.end() && rtb != reporter.seconds.end())
        std::printf("LoadRtBFile / box LoadFile: %.2f (target at most 1.25)\n",
                    rtb->second / box->second);
    folder = nullptr;
    return 0;
}
