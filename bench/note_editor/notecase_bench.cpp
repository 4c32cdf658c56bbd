// "Majuscules" on a whole 1,000-page note, through the editor window's command, against
// replacing that selection's text once. Target: at most three times the replacement, both
// measured in the same run on the same note, each followed by the layout the screen needs.
#include <QApplication>
#include <QString>
#include <benchmark/benchmark.h>

#include "layouttime.h"
#include "notecommands.h"
#include "notewindow.h"
#include "reportrtf.h"
#include "richtext/box/richtextbox.h"
#include "richtext/boxlines.h"

namespace {

constexpr int kPages = 1000;
constexpr int kParagraphsPerPage = 6; // about 3,000 characters a page
constexpr double kTargetRatio = 3.0;

// A note in the style of a long report: a bold phrase and an italic word in every sentence, so
// the case change meets many runs of characters with formats of their own.
const QString &thousandPages()
{
    static const QString rtf = ctlbench::reportRtf(
        {QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss "
                        "Arial;}{\\f1 Times New Roman;}}\r\n\\pard\\f0\\fs20 "),
         QStringLiteral("Paragraphe"),
         QStringLiteral("the quick brown fox jumps over the lazy dog near the river, while the "
                        "{\\i\\f1 fermier} regarde.  "),
         QStringLiteral("\r\n\\par ")},
        kPages * kParagraphsPerPage);
    return rtf;
}

// The note loaded and laid out, all of it selected.
void loadAndSelectAll(ctl::RichTextBox *box)
{
    box->setTextRTF(thousandPages());
    ctl::BoxLines::ensureLayout(box->document());
    box->setSelStart(0);
    box->setSelLength(box->textLength());
}

void MajusculesAgainstOneReplacement(benchmark::State &state)
{
    NoteWindow *window = NoteWindow::instance();
    window->resize(800, 600);
    window->show();
    ctl::RichTextBox *box = window->box();
    double worst = 0;
    double replaceTotal = 0;
    double caseTotal = 0;
    for (auto _ : state) {
        loadAndSelectAll(box);
        const QString upper = box->SelText().toUpper();
        const double replace = millisecondsOf(box, [&] { box->setSelText(upper); });
        loadAndSelectAll(box);
        const double majuscules =
            millisecondsOf(box, [&] { window->runCommand(CommandId::EdtUpperCase); });
        state.SetIterationTime(majuscules / 1000);
        replaceTotal += replace;
        caseTotal += majuscules;
        worst = std::max(worst, majuscules / replace);
    }
    const double iterations = double(state.iterations());
    state.counters["replace_ms"] = replaceTotal / iterations;
    state.counters["majuscules_ms"] = caseTotal / iterations;
    state.counters["ratio"] = caseTotal / replaceTotal;
    state.counters["worst_ratio"] = worst;
    state.counters["characters"] = box->textLength();
    if (caseTotal / replaceTotal > kTargetRatio)
        state.SkipWithError("Majuscules takes more than three times one replacement");
    NoteWindow::release();
}
BENCHMARK(MajusculesAgainstOneReplacement)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
