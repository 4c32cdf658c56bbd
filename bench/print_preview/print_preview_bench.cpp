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
#include "docparam.h"
#include "inchmargins.h"
#include "longdocument.h"
#include "pageloops.h"
#include "previewpicture.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "printpreview.h"
#include "richtext/box/richtextbox.h"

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

Printer *pdfPrinter()
{
    Printer *printer = benchpages::prepared(Printers::Item(Printers::Count() - 1));
    Printers::setCurrent(printer);
    return printer;
}

docParam inchMargins()
{
    return inchMargins(QStringLiteral("long.rtf"));
}

// The preview window, its record and a page-sized picture.
struct Preview {
    Preview()
    {
        window.setRtb(&editorBox());
        window.SetdocParam(inchMargins());
        Printer *printer = pdfPrinter();
        picture.setPictureSize(
            QSize(int(printer->ScaleWidth() / 15), int(printer->ScaleHeight() / 15)));
    }
    PrintPreview window;
    PreviewPicture picture{Qt::white};
};

Preview &preview()
{
    static Preview *p = new Preview;
    return *p;
}

void BareCount(benchmark::State &state)
{
    QTextDocument &document = *editorBox().document();
    Printer *printer = pdfPrinter();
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
    Printer *printer = pdfPrinter();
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
    pdfPrinter();
    Preview &p = preview();
    docParam dp = inchMargins();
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
