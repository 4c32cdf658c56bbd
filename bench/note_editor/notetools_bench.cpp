// "Rpl. Tout" and "&Nettoyer" on a note of 300,000 characters holding 10,000 occurrences, each
// against loading that note into the box, measured in the same run, each followed by the layout
// the screen needs. Target: each at most ten times the load.
#include <QApplication>
#include <QComboBox>
#include <QString>
#include <benchmark/benchmark.h>

#include "finddialog.h"
#include "layouttime.h"
#include "notecommands.h"
#include "notewindow.h"
#include "richtext/box/richtextbox.h"
#include "richtext/boxlines.h"

namespace {

constexpr int kOccurrences = 10000;
constexpr double kTargetRatio = 10.0;

// 30 characters a piece, one "fermier" and one comma in each; a paragraph every 20 pieces.
const QString &note()
{
    static const QString rtf = [] {
        QString text = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss "
                                      "Arial;}}\r\n\\pard\\f0\\fs20 ");
        for (int i = 0; i < kOccurrences; ++i) {
            text += QStringLiteral("Le {\\b fermier} va,au champ.  ");
            if (i % 20 == 19)
                text += QStringLiteral("\r\n\\par ");
        }
        text += QLatin1Char('}');
        return text;
    }();
    return rtf;
}

void ToolsAgainstLoading(benchmark::State &state)
{
    NoteWindow *window = NoteWindow::instance();
    window->resize(800, 600);
    window->show();
    ctl::RichTextBox *box = window->box();
    FindDialog *dialog = FindDialog::instance(window);
    dialog->findChild<QComboBox *>(QStringLiteral("cboFind"))
        ->setEditText(QStringLiteral("fermier"));
    dialog->findChild<QComboBox *>(QStringLiteral("cboReplace"))
        ->setEditText(QStringLiteral("paysan"));
    double loadTotal = 0;
    double replaceTotal = 0;
    double cleanTotal = 0;
    for (auto _ : state) {
        const double load = millisecondsOf(box, [&] { box->setTextRTF(note()); });
        const double replace = millisecondsOf(box, [&] { dialog->cmdReplaceAll_Click(); });
        box->setTextRTF(note());
        ctl::BoxLines::ensureLayout(box->document());
        const double clean =
            millisecondsOf(box, [&] { window->runCommand(CommandId::OcrNettoyer); });
        state.SetIterationTime((replace + clean) / 1000);
        loadTotal += load;
        replaceTotal += replace;
        cleanTotal += clean;
    }
    const double iterations = double(state.iterations());
    state.counters["load_ms"] = loadTotal / iterations;
    state.counters["replace_all_ms"] = replaceTotal / iterations;
    state.counters["nettoyer_ms"] = cleanTotal / iterations;
    state.counters["replace_ratio"] = replaceTotal / loadTotal;
    state.counters["nettoyer_ratio"] = cleanTotal / loadTotal;
    state.counters["characters"] = box->textLength();
    if (replaceTotal / loadTotal > kTargetRatio || cleanTotal / loadTotal > kTargetRatio)
        state.SkipWithError("a tool takes more than ten times the load of the note");
    NoteWindow::release();
}
BENCHMARK(ToolsAgainstLoading)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
