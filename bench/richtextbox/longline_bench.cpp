// Loading a text file of one line of 300 KB without a space, against the same letters in lines of
// 80, into a box on a form that is not shown and into a shown one. Targets: in the box that is not
// shown, the long line within 2 times the short lines (the load lays nothing out). In the shown
// box, what bounds the load is Qt's layout of the first paragraph, which the screen needs at once:
// Qt lays a paragraph out whole, and a line without a place to break costs it about the
// paragraph's length for each screen line it breaks off. The box lays it out at its width, and
// once more when the scroll bar the text then needs narrows it: the long line within 2.5 times Qt
// laying that paragraph out alone (the build before the text load added the new text after the
// old measured 3.1 here, the one that did 5.7). Compared in processor time, the best of
// interleaved runs, which a busy machine disturbs less than the clock.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "benchreport.h"
#include "richtext/box/richtextbox.h"

namespace {

constexpr qsizetype kLetters = 300'000;
constexpr qsizetype kLineLength = 80; // with its line break
constexpr int kRounds = 3;

QString oneLinePath;
QString shortLinesPath;
ctl::RichTextBox *hiddenBox = nullptr;
ctl::RichTextBox *shownBox = nullptr;

// The letters of the alphabet over and over, in one line or broken into lines of 80.
QByteArray letters(bool broken)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < kLetters; ++i) {
        bytes += char('a' + i % 26);
        if (broken && i % (kLineLength - 2) == kLineLength - 3)
            bytes += "\r\n";
    }
    return bytes;
}

bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void load(benchmark::State &state, ctl::RichTextBox *box, const QString &path)
{
    for (auto _ : state) {
        box->LoadFile(path, ctl::RichTextBox::TextFile);
        benchmark::DoNotOptimize(box->textLength());
    }
    state.counters["paragraphs"] = box->document()->blockCount();
}

void HiddenOneLine(benchmark::State &state)
{
    load(state, hiddenBox, oneLinePath);
}

void HiddenShortLines(benchmark::State &state)
{
    load(state, hiddenBox, shortLinesPath);
}

void ShownOneLine(benchmark::State &state)
{
    load(state, shownBox, oneLinePath);
}

void ShownShortLines(benchmark::State &state)
{
    load(state, shownBox, shortLinesPath);
}

// Qt's layout of the long line alone, in a document like the shown box's: its width, font and
// wrapping.
void QtLaysOutOneLine(benchmark::State &state)
{
    const QTextDocument *shown = shownBox->document();
    const QString text = QString::fromLatin1(letters(false));
    for (auto _ : state) {
        state.PauseTiming();
        QTextDocument document;
        document.setDefaultFont(shown->defaultFont());
        document.setDefaultTextOption(shown->defaultTextOption());
        document.setDocumentMargin(shown->documentMargin());
        document.setPlainText(text);
        state.ResumeTiming();
        document.setPageSize(shown->pageSize());
        benchmark::DoNotOptimize(document.documentLayout()->blockBoundingRect(document.begin()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    ctlbench::useOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    oneLinePath = dir.filePath(QStringLiteral("ligne.txt"));
    shortLinesPath = dir.filePath(QStringLiteral("lignes.txt"));
    if (!put(oneLinePath, letters(false)) || !put(shortLinesPath, letters(true))) {
        std::fprintf(stderr, "cannot write the files in %s\n", qPrintable(dir.path()));
        return 1;
    }
    QWidget hiddenForm;
    ctl::RichTextBox hidden(&hiddenForm);
    hidden.resize(800, 600);
    hidden.show(); // placed on the form, as a host places a control
    hiddenBox = &hidden;
    QWidget shownForm;
    ctl::RichTextBox shown(&shownForm);
    shown.resize(800, 600);
    shownForm.resize(800, 600);
    shownForm.show();
    QApplication::processEvents();
    shownBox = &shown;

    benchmark::Initialize(&argc, argv);
    ctlbench::registerInterleaved(
        kRounds,
        {{"HiddenOneLine", HiddenOneLine},
         {"HiddenShortLines", HiddenShortLines},
         {"ShownOneLine", ShownOneLine},
         {"ShownShortLines", ShownShortLines},
         {"QtLaysOutOneLine", QtLaysOutOneLine}},
        [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(1); });
    ctlbench::TimeReporter reporter(ctlbench::TimeReporter::Clock::Processor,
                                    ctlbench::TimeReporter::Runs::Iterations,
                                    ctlbench::TimeReporter::Keep::Best);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    reporter.printRatio("Box not shown: one line / short lines", "HiddenOneLine",
                        "HiddenShortLines", 2.0);
    reporter.printRatio("Shown box: one line / Qt laying that line out", "ShownOneLine",
                        "QtLaysOutOneLine", 2.5);
    hiddenBox = nullptr;
    shownBox = nullptr;
    return 0;
}
