// Counting the pages of a 300-page document and printing it, as the preview window and its
// print button do: page after page against the printer, one inch of margin all round. Printed
// to the built-in PDF printer and to a CUPS queue of a private print service, job submission
// included; the queue is stopped, so the service keeps the jobs without distilling them while
// the next one is measured. Target: the queue within 1.5 times the PDF printer.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>

#include "longdocument.h"
#include "printing/pageformatter.h"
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

Printer *prepared(Printer *printer)
{
    printer->setPaperSize(9);
    printer->setOrientation(1);
    printer->setPrintQuality(600);
    return printer;
}

Printer *pdfPrinter()
{
    return prepared(Printers::Item(Printers::Count() - 1));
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

// Prints the document to the printer, page after page, then ends the job; `clear` runs, out of
// the measure, after each job.
void printDocument(benchmark::State &state, Printer *printer, const std::function<void()> &clear)
{
    QTextDocument &document = longDocument();
    const int end = document.characterCount() - 1;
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
        clear();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

void PrintToPdf(benchmark::State &state)
{
    QTemporaryDir folder;
    Printers::setPdfFolder(folder.path());
    printDocument(state, pdfPrinter(), [&] {
        for (const QString &file : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(file));
    });
}
BENCHMARK(PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

void PrintToCupsQueue(benchmark::State &state)
{
    if (!service) {
        state.SkipWithError("no private print service");
        return;
    }
    Printer *queue = prepared(Printers::Item(0));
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

// Keeps each benchmark's time for the closing comparison.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The service comes first: the printers are read from it once.
    printingtest::PrivateCups cups;
    QString reason;
    if (cups.start(&reason) && cups.addPdfQueue(queueName, QStringLiteral("Banc"), &reason) &&
        cups.run(QStringLiteral("cupsdisable"), {queueName}))
        service = &cups;
    else
        std::fprintf(stderr, "no private print service: %s\n", qPrintable(reason));
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto pdf = reporter.seconds.find("PrintToPdf");
    const auto queue = reporter.seconds.find("PrintToCupsQueue");
    if (pdf != reporter.seconds.end() && queue != reporter.seconds.end())
        std::printf("CUPS queue / PDF printer: %.2f (target at most 1.50)\n",
                    queue->second / pdf->second);
    service = nullptr;
    return 0;
}
