// Saving a 1 MB document as RTF with the box's SaveFile, against the least a save can do: the
// build's own RTF writer making the document's bytes, written through the file layer. Target:
// SaveFile within 1.10 times that, so that a save makes its bytes in one pass over the
// document. Compared in processor time, the best of interleaved runs, which a busy machine
// disturbs less than the clock (the sync of each written file waits on the disk, not the
// processor).
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "benchreport.h"
#include "reportrtf.h"
#include "richtext/box/richtextbox.h"
#include "richtext/rtfwriter.h"
#include "system/filelayer.h"

namespace {

constexpr int kParagraphs = 1700; // about 1 MB of text
constexpr int kSavesPerRun = 20;
constexpr int kRounds = 5;

QTemporaryDir *folder = nullptr;
ctl::RichTextBox *box = nullptr;

// A long report: indented paragraphs, a bold label and an italic word in each, and a few
// characters outside ASCII, which the writer escapes.
QString reportDocument()
{
    return ctlbench::reportRtf(
        {QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss "
                        "Arial;}}\r\n\\pard\\li360\\fi-180\\sa120\\f0\\fs20 "),
         QStringLiteral("Paragraphe"),
         QStringLiteral("Le rapport d\\'e9crit la rivi\\'e8re pr\\'e8s du pont, tandis que le "
                        "{\\i fermier} regarde passer les bateaux.  "),
         QStringLiteral("\r\n\\par ")},
        kParagraphs);
}

void BoxSaveFileRtf(benchmark::State &state)
{
    const QString path = folder->filePath(QStringLiteral("box.rtf"));
    for (auto _ : state)
        box->SaveFile(path, ctl::RichTextBox::RtfFile);
    state.counters["characters"] = box->textLength();
}

void WriterAndFileLayer(benchmark::State &state)
{
    const QString path = folder->filePath(QStringLiteral("writer.rtf"));
    for (auto _ : state) {
        if (!ctl::FileLayer::writeFile(path, ctl::RtfWriter::write(box->document()))) {
            state.SkipWithError("the file layer did not write the document");
            return;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    ctlbench::useOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    ctl::RichTextBox loaded;
    loaded.setTextRTF(reportDocument());
    box = &loaded;
    benchmark::Initialize(&argc, argv);
    ctlbench::registerInterleaved(
        kRounds, {{"BoxSaveFileRtf", BoxSaveFileRtf}, {"WriterAndFileLayer", WriterAndFileLayer}},
        [](benchmark::internal::Benchmark *b) {
            b->Unit(benchmark::kMillisecond)->Iterations(kSavesPerRun);
        });
    ctlbench::TimeReporter reporter(ctlbench::TimeReporter::Clock::Processor,
                                    ctlbench::TimeReporter::Runs::Iterations,
                                    ctlbench::TimeReporter::Keep::Best);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    reporter.printRatio("RTF SaveFile / RTF writer and file layer", "BoxSaveFileRtf",
                        "WriterAndFileLayer", 1.10);
    box = nullptr;
    folder = nullptr;
    return 0;
}
