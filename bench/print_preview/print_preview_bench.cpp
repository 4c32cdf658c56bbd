// The preview's page engine on the 300-page document of the printing benchmark, in an editor's
// document box, against the bare page loops of that benchmark repeated in the same run: one
// inch of margin all round, the built-in PDF printer.
// Targets: counting (PageCtnProc) within 1.25 times the bare count; printing with header and
// footer lines (PrintRTB) within 1.25 times the bare print; choosing page 300 within 1.5 times
// choosing page 1.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

#include "docparam.h"
#include "longdocument.h"
#include "previewpicture.h"
#include "printing/boxpageformatter.h"
#include "printing/pageformatter.h"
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
    Printer *printer = Printers::Item(Printers::Count() - 1);
    printer->setPaperSize(9);
    printer->setOrientation(1);
    printer->setPrintQuality(600);
    Printers::setCurrent(printer);
    return printer;
}

docParam inchMargins()
{
    docParam dp;
    dp.LeftMargin = dp.TopMargin = dp.RightMargin = dp.BottomMargin = 1440;
    dp.DocFileName = QStringLiteral("long.rtf");
    dp.FontName = QStringLiteral("Liberation Sans");
    dp.Header = {10, 0, QStringLiteral("&f  &d"), QStringLiteral("Liberation Sans"), {}};
    dp.Footer = {10, 2, QStringLiteral("Page &p"), {}, {}};
    return dp;
}

FormatRange firstPage(Printer *printer)
{
    FormatRange range;
    range.hdc = range.hdcTarget = printer->hDC();
    range.rectRegion = {1440, 1440, printer->Width() - 1440, printer->Height() - 1440};
    range.rectPage = {0, 0, int(printer->ScaleWidth()), int(printer->ScaleHeight())};
    return range;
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

void clearFolder(const QString &folder)
{
    for (const QString &file : QDir(folder).entryList(QDir::Files))
        QFile::remove(QDir(folder).filePath(file));
}

void BarePrint(benchmark::State &state)
{
    QTemporaryDir folder;
    Printers::setPdfFolder(folder.path());
    QTextDocument &document = *editorBox().document();
    const int end = document.characterCount() - 1;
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
        clearFolder(folder.path());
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
        clearFolder(folder.path());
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
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const struct {
        const char *measured;
        const char *reference;
        double target;
    } targets[] = {{"PageCtnProc", "BareCount", 1.25},
                   {"PrintRTB", "BarePrint", 1.25},
                   {"ChoosePage300", "ChoosePage1", 1.5}};
    for (const auto &t : targets) {
        const auto m = reporter.seconds.find(t.measured);
        const auto r = reporter.seconds.find(t.reference);
        if (m != reporter.seconds.end() && r != reporter.seconds.end())
            std::printf("%s / %s: %.2f (target at most %.2f)\n", t.measured, t.reference,
                        m->second / r->second, t.target);
    }
    return 0;
}
