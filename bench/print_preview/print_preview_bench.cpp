// The preview's page engine on the 300-page document of the printing benchmark, in an editor's
// document box, against the bare page loops of that benchmark repeated in the same run: one
// inch of margin all round, the built-in PDF printer.
// Targets: counting (PageCtnProc) within 1.25 times the bare count; printing with header and
// footer lines (PrintRTB) within 1.25 times the bare print; choosing page 300 within 1.5 times
// choosing page 1.
#include <QApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include "benchreport.h"
#include "longdocument.h"
#include "previewfixture.h"

using namespace ctl;

namespace {

RichTextBox &editorBox()
{
    static RichTextBox *box = [] {
        auto *b = new RichTextBox;
        printingtest::fillLongDocument(*b->document(), printingtest::ThreeHundredPages);
        return b;
    }();
    return *box;
}

const QString kFileName = QStringLiteral("long.rtf");

Preview &preview()
{
    static Preview *p = new Preview(&editorBox(), kFileName);
    return *p;
}

void BareCount(benchmark::State &state)
{
    QTextDocument &document = *editorBox().document();
    Printer *printer = currentPdfPrinter();
    int pages = 0;
    for (auto _ : state)
        pages = benchpages::countPages(document, printer);
    state.counters["pages"] = pages;
}
BENCHMARK(BareCount)->Unit(benchmark::kMillisecond);

void PageCtnProc(benchmark::State &state)
{
    Preview &p = preview();
    int pages = 0;
    for (auto _ : state)
        pages = p.window.PageCtnProc(&p.picture);
    state.counters["pages"] = pages;
}
BENCHMARK(PageCtnProc)->Unit(benchmark::kMillisecond);

void BarePrint(benchmark::State &state)
{
    QTemporaryDir folder;
    Printers::setPdfFolder(folder.path());
    QTextDocument &document = *editorBox().document();
    Printer *printer = currentPdfPrinter();
    int pages = 0;
    for (auto _ : state) {
        pages = benchpages::printPages(document, printer);
        state.PauseTiming();
        benchpages::clearFolder(folder.path());
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BarePrint)->Unit(benchmark::kMillisecond)->Iterations(5);

void PrintRTB(benchmark::State &state)
{
    QTemporaryDir folder;
    Printers::setPdfFolder(folder.path());
    currentPdfPrinter();
    Preview &p = preview();
    docParam dp = inchMargins(kFileName);
    for (auto _ : state) {
        p.window.PrintRTB(&editorBox(), dp);
        state.PauseTiming();
        benchpages::clearFolder(folder.path());
        state.ResumeTiming();
    }
    state.counters["pages"] = dp.PageNumber - 1;
}
BENCHMARK(PrintRTB)->Unit(benchmark::kMillisecond)->Iterations(5);

void choosePage(benchmark::State &state, std::int16_t page)
{
    Preview &p = preview();
    p.window.PageCtnProc(&p.picture); // the page starts, as loading finds them
    for (auto _ : state)
        p.window.PrintPreviewPage(&p.picture, page);
}
void ChoosePage1(benchmark::State &state)
{
    choosePage(state, 1);
}
void ChoosePage300(benchmark::State &state)
{
    choosePage(state, 300);
}
BENCHMARK(ChoosePage1)->Unit(benchmark::kMillisecond);
BENCHMARK(ChoosePage300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ctlbench::TimeReporter reporter;
    ctlbench::run(argc, argv, &reporter);
    reporter.printRatio("PageCtnProc / BareCount", "PageCtnProc", "BareCount", 1.25);
    reporter.printRatio("PrintRTB / BarePrint", "PrintRTB", "BarePrint", 1.25);
    reporter.printRatio("ChoosePage300 / ChoosePage1", "ChoosePage300", "ChoosePage1", 1.5);
    return 0;
}
