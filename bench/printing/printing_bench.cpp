// Counting the pages of a 300-page document and printing it to PDF, as the preview window and
// its print button do: page after page against the printer, one inch of margin all round.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include "longdocument.h"
#include "printing/pageformatter.h"
#include "printing/printer.h"
#include "printing/printers.h"

using namespace ctl;

namespace {

QTextDocument &longDocument()
{
    static QTextDocument *document = [] {
        auto *d = new QTextDocument;
        printingtest::fillLongDocument(*d, printingtest::ThreeHundredPages);
        return d;
    }();
    return *document;
}

Printer *pdfPrinter()
{
    Printer *printer = Printers::Item(Printers::Count() - 1);
    printer->setPaperSize(9);
    printer->setOrientation(1);
    return printer;
}

FormatRange firstPage(Printer *printer)
{
    FormatRange range;
    range.hdc = range.hdcTarget = printer->hDC();
    range.rectRegion = {1440, 1440, printer->Width() - 1440, printer->Height() - 1440};
    range.rectPage = {0, 0, int(printer->ScaleWidth()), int(printer->ScaleHeight())};
    return range;
}

void CountPages(benchmark::State &state)
{
    QTextDocument &document = longDocument();
    const int end = document.characterCount() - 1;
    Printer *printer = pdfPrinter();
    int pages = 0;
    for (auto _ : state) {
        PageFormatter formatter(&document);
        FormatRange range = firstPage(printer);
        pages = 1;
        for (int next; (next = formatter.formatRange(range, false)) < end; ++pages)
            range.ChrRg.firstChar = next;
        formatter.releaseCache();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(CountPages)->Unit(benchmark::kMillisecond);

void PrintToPdf(benchmark::State &state)
{
    QTextDocument &document = longDocument();
    const int end = document.characterCount() - 1;
    QTemporaryDir folder;
    Printers::setPdfFolder(folder.path());
    Printer *printer = pdfPrinter();
    int pages = 0;
    for (auto _ : state) {
        PageFormatter formatter(&document);
        printer->Print(QStringLiteral(" "));
        FormatRange range = firstPage(printer);
        pages = 1;
        for (int next; (next = formatter.formatRange(range, true)) < end; ++pages) {
            range.ChrRg.firstChar = next;
            printer->NewPage();
            range.hdc = range.hdcTarget = printer->hDC();
        }
        printer->EndDoc();
        formatter.releaseCache();
        state.PauseTiming();
        for (const QString &file : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(file));
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(PrintToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
