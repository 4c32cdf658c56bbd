// Opening a 1 MB note in the shown note window (the file read into its box, then the screen's
// first paint) against the bare RTF read of the same file into a document of its own, both in
// the same run. Target: the open at most three times the bare read.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include "benchreport.h"
#include "notefile.h"
#include "notewindow.h"
#include "reportrtf.h"
#include "richtext/box/richtextbox.h"
#include "richtext/rtfreader.h"
#include "system/filelayer.h"

namespace {

constexpr int kParagraphs = 2000; // about 1 MB of RTF

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The note's file, written once.
const QString &notePath()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("note.rtf"));
        ctlbench::writeReportFile(
            file,
            {QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss "
                            "Arial;}{\\f1 Times New Roman;}}\r\n\\pard\\f0\\fs20 "),
             QStringLiteral("Paragraphe"),
             QStringLiteral("the quick brown fox jumps over the lazy dog near the river, while "
                            "the {\\i\\f1 fermier} regarde.  "),
             QStringLiteral("\r\n\\par ")},
            kParagraphs);
        return file;
    }();
    return path;
}

void BareRtfRead(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray bytes;
        ctl::FileLayer::readFile(notePath(), &bytes);
        QTextDocument document;
        ctl::RtfReader::read(bytes, &document);
        benchmark::DoNotOptimize(document.characterCount());
        state.counters["rtf_bytes"] = double(bytes.size());
    }
}
BENCHMARK(BareRtfRead)->Unit(benchmark::kMillisecond);

void OpenNote(benchmark::State &state)
{
    NoteWindow *window = NoteWindow::instance();
    window->resize(800, 600);
    window->show();
    QApplication::processEvents();
    ctl::RichTextBox *box = window->box();
    for (auto _ : state) {
        loadNoteFile(box, notePath(), false);
        QApplication::processEvents(); // the first screen laid out and painted
        state.PauseTiming();
        state.counters["characters"] = box->textLength();
        box->setText(QString()); // the next open starts from an empty note, as a new one does
        QApplication::processEvents();
        state.ResumeTiming();
    }
    NoteWindow::release();
}
BENCHMARK(OpenNote)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    ctlbench::useOffscreenUnlessSet();
    QApplication app(argc, argv);
    ctlbench::TimeReporter reporter;
    ctlbench::run(argc, argv, &reporter);
    reporter.printRatio("OpenNote / BareRtfRead", "OpenNote", "BareRtfRead", 3.0);
    return 0;
}
