// Counting the pages of a 300-page document and printing it, as the preview window and its
// print button do: page after page against the printer, one inch of margin all round. Printed
// to the built-in PDF printer and to a CUPS queue of a private print service, job submission
// included; the queue is stopped, so the service keeps the jobs without distilling them while
// the next one is measured. Target: the queue within 1.5 times the PDF printer.
#include <QApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

#include "benchreport.h"
#include "longdocument.h"
#include "pageloops.h"
#include "printing/printer.h"
#include "printing/printers.h"
#include "privatecups.h"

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

const QString queueName = QStringLiteral("Banc_PDF");
printingtest::PrivateCups *service = nullptr;

void CountPages(benchmark::State &state)
{
    QTextDocument &document = longDocument();
    Printer *printer = benchpages::pdfPrinter();
    int pages = 0;
    for (auto _ : state)
        pages = benchpages::countPages(document, printer);
    state.counters["pages"] = pages;
}
BENCHMARK(CountPages)->Unit(benchmark::kMillisecond);

// Prints the document to the printer, page after page, then ends the job; `clear` runs, out of
// the measure, after each job.
void printDocument(benchmark::State &state, Printer *printer, const std::function<void()> &clear)
{
    QTextDocument &document = longDocument();
    int pages = 0;
    for (auto _ : state) {
        pages = benchpages::printPages(document, printer);
        state.PauseTiming();
        clear();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

void PrintToPdf(benchmark::State &state)
{
    QTemporaryDir folder;
    Printers::setPdfFolder(folder.path());
    printDocument(state, benchpages::pdfPrinter(), [&] { benchpages::clearFolder(folder.path()); });
}
BENCHMARK(PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

void PrintToCupsQueue(benchmark::State &state)
{
    if (!service) {
        state.SkipWithError("no private print service");
        return;
    }
    Printer *queue = benchpages::prepared(Printers::Item(0));
    if (queue->DeviceName() != queueName) {
        state.SkipWithError("the queue is not in the printers");
        return;
    }
    printDocument(state, queue, [] {
        service->run(QStringLiteral("cancel"),
                     {QStringLiteral("-a"), QStringLiteral("-x"), queueName});
    });
}
BENCHMARK(PrintToCupsQueue)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The service comes first: the printers are read from it once.
    printingtest::PrivateCups cups;
    const QString reason = cups.startWithPdfQueue(queueName, QStringLiteral("Banc"));
    if (reason.isEmpty() && cups.run(QStringLiteral("cupsdisable"), {queueName}))
        service = &cups;
    else
        std::fprintf(stderr, "no private print service: %s\n", qPrintable(reason));
    ctlbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio("CUPS queue / PDF printer", "PrintToCupsQueue", "PrintToPdf", 1.5);
    service = nullptr;
    return 0;
}
