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

#include "benchreport.h"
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    // Processor time: both run on one thread.
    ctlbench::TimeReporter reporter(ctlbench::TimeReporter::Clock::Processor);
    ctlbench::run(argc, argv, &reporter);
    reporter.printRatio("LoadRtBFile / box LoadFile", "LoadRtBFile", "BoxLoadFile", 1.25);
    folder = nullptr;
    return 0;
}
