// How the preview and printing grow with the document: a report of 240 pages against the same
// report ten times as long, each read from its RTF file into an editor's document box and
// previewed and printed on the built-in PDF printer, one inch of margin all round. Each
// measure starts from a new preview window, as a person opening the preview does, so that it
// includes laying the document out. Targets, in the same run: counting the pages, showing the
// last page and printing the 2,400 pages each at most 11 times the same for 240 pages; and a
// whole process (start, load, count, show the first page, print, exit) for 2,400 pages at most
// 11 times that for 240 pages.
//
//     print_preview_scaling_bench [--whole FILE]   (--whole: the child process that is timed)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "benchreport.h"
#include "previewfixture.h"
#include "reportrtf.h"

using namespace ctl;

namespace {

constexpr int kParagraphsPerPage = 10; // of the report below, on A4 within an inch all round
constexpr double kTarget = 11.0;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The report's file for that many pages, written once.
QString reportFile(int pages)
{
    const QString path = folder().filePath(QStringLiteral("report-%1.rtf").arg(pages));
    if (!QFile::exists(path))
        ctlbench::writeReportFile(
            path,
            {QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                            "\r\n\\pard\\f0\\fs20 "),
             QStringLiteral("Paragraph"),
             QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank, "
                            "while the {\\i farmer} watches.  "),
             QStringLiteral("\r\n\\par ")},
            pages * kParagraphsPerPage);
    return path;
}

const QString kFileName = QStringLiteral("report.rtf");

// The report of that many pages, loaded once into a box of its own.
RichTextBox *reportBox(int pages)
{
    static std::map<int, RichTextBox *> boxes;
    RichTextBox *&box = boxes[pages];
    if (!box) {
        box = new RichTextBox;
        box->LoadFile(reportFile(pages), RichTextBox::RtfFile);
    }
    return box;
}

void clearPrinted()
{
    benchpages::clearFolder(folder().filePath(QStringLiteral("pdf")));
}

// Times `step` on a new preview window of the report each time, the window brought as far as
// the step needs by `prepare`, which gives the pages it counted (0 for none); opening,
// preparing and closing the window, and removing what was printed, are left out of the time.
// `step` gives the number of pages.
template <class Prepare, class Step>
void onNewPreview(benchmark::State &state, int reportPages, Prepare prepare, Step step)
{
    RichTextBox *box = reportBox(reportPages);
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto preview = std::make_unique<Preview>(box, kFileName);
        const int counted = prepare(*preview);
        state.ResumeTiming();
        pages = step(*preview, counted);
        state.PauseTiming();
        preview.reset();
        clearPrinted();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

int count(Preview &p)
{
    return p.window.PageCtnProc(&p.picture);
}

void show(Preview &p, int page)
{
    p.window.PrintPreviewPage(&p.picture, std::int16_t(page));
}

void Count(benchmark::State &state, int reportPages)
{
    onNewPreview(
        state, reportPages, [](Preview &) { return 0; }, [](Preview &p, int) { return count(p); });
}

void ShowLastPage(benchmark::State &state, int reportPages)
{
    onNewPreview(state, reportPages, count, [](Preview &p, int pages) {
        show(p, pages);
        return pages;
    });
}

void Print(benchmark::State &state, int reportPages)
{
    docParam dp;
    onNewPreview(
        state, reportPages,
        [&dp](Preview &p) {
            count(p);
            show(p, 1);
            dp = inchMargins(kFileName);
            return 0;
        },
        [&dp, box = reportBox(reportPages)](Preview &p, int) {
            p.window.PrintRTB(box, dp);
            return dp.PageNumber - 1;
        });
}

// What the timed child process does: load the file, open the preview (count the pages, show the
// first one), print, and leave.
int wholeProcess(const QString &path)
{
    RichTextBox box;
    box.LoadFile(path, RichTextBox::RtfFile);
    Preview preview(&box, kFileName);
    count(preview);
    show(preview, 1);
    docParam dp = inchMargins(kFileName);
    preview.window.PrintRTB(&box, dp);
    return dp.PageNumber > 1 ? 0 : 1;
}

QString g_program;

void WholeProcess(benchmark::State &state, int reportPages)
{
    const QString path = reportFile(reportPages);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess child;
        child.start(g_program, {QStringLiteral("--whole"), path});
        const bool ok = child.waitForFinished(600000) && child.exitCode() == 0;
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        clearPrinted();
        if (!ok) {
            state.SkipWithError("the child process failed");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    ctlbench::useOffscreenUnlessSet();
    QApplication app(argc, argv);
    // Each process prints into a folder of its own.
    Printers::setPdfFolder(folder().filePath(QStringLiteral("pdf")));
    if (argc == 3 && QByteArray(argv[1]) == "--whole")
        return wholeProcess(QString::fromLocal8Bit(argv[2]));
    g_program = QCoreApplication::applicationFilePath();
    const std::pair<const char *, void (*)(benchmark::State &, int)> measures[] = {
        {"Count", Count},
        {"ShowLastPage", ShowLastPage},
        {"Print", Print},
        {"WholeProcess", WholeProcess}};
    const int sizes[] = {240, 2400};
    for (const auto &[name, function] : measures) {
        for (const int pages : sizes) {
            auto *b = benchmark::RegisterBenchmark(
                (std::string(name) + std::to_string(pages)).c_str(),
                [f = function, pages](benchmark::State &state) { f(state, pages); });
            b->Unit(benchmark::kMillisecond)->Iterations(3);
            if (function == WholeProcess)
                b->UseManualTime();
        }
    }
    ctlbench::TimeReporter reporter;
    ctlbench::run(argc, argv, &reporter);
    for (const char *name : {"Count", "ShowLastPage", "Print", "WholeProcess"}) {
        const std::string base = name;
        const std::string label = base + " 2,400 pages / 240 pages";
        reporter.printRatio(label.c_str(), base + "2400", base + "240", kTarget);
    }
    return 0;
}
