// The editor's sort and its line-number gutter, each against a baseline measured in the same
// run: sorting 20,000 paragraphs takes at most 3 times setting the same document as RTF, and a
// keystroke in a 1,000-page document with the gutter shown at most 1.5 times the same keystroke
// with it hidden. Each benchmark reports both times, their ratio and its target.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <memory>

#include "reportrtf.h"
#include "richtext/box/richtextbox.h"
#include "zrtb.h"
#include "zrtbstate.h"

namespace {

// Paragraphs of three to twelve words in random order, every seventh one bold.
QString paragraphsRtf(int count)
{
    static const QStringList words = {
        QStringLiteral("abricot"),   QStringLiteral("Banane"),    QStringLiteral("cerise"),
        QStringLiteral("Datte"),     QStringLiteral("églantine"), QStringLiteral("figue"),
        QStringLiteral("Groseille"), QStringLiteral("kiwi"),      QStringLiteral("mûre"),
        QStringLiteral("Noix"),      QStringLiteral("orange"),    QStringLiteral("poire")};
    QRandomGenerator random(42);
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    for (int p = 0; p < count; ++p) {
        QStringList line;
        const int n = 3 + int(random.bounded(10));
        for (int w = 0; w < n; ++w)
            line << words[int(random.bounded(words.size()))];
        const QString text = line.join(QLatin1Char(' '));
        rtf += p % 7 == 0 ? QStringLiteral("{\\b ") + text + QStringLiteral("}") : text;
        rtf += QStringLiteral("\\par\r\n");
    }
    return rtf + QLatin1Char('}');
}

// A report's 1,000 pages: six long paragraphs a page.
QString thousandPagesRtf()
{
    return ctlbench::reportRtf(
        {QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "),
         QStringLiteral("Paragraph"),
         QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank, while "
                        "the {\\i farmer} watches.  "),
         QStringLiteral("\\par\r\n")},
        6000);
}

std::unique_ptr<zRTB> shownEditor()
{
    auto control = std::make_unique<zRTB>();
    control->resize(900, 600);
    control->show();
    QApplication::processEvents();
    return control;
}

void report(benchmark::State &state, double measured, double baseline, double target)
{
    const double n = double(state.iterations());
    state.counters["measured_ms"] = measured / n;
    state.counters["baseline_ms"] = baseline / n;
    state.counters["ratio"] = measured / baseline;
    state.counters["target_ratio"] = target;
}

void SortTwentyThousandParagraphs(benchmark::State &state)
{
    auto control = shownEditor();
    const QString rtf = paragraphsRtf(20000);
    double sorting = 0, loading = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        control->setTextRTF(rtf);
        loading += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        control->Sort();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        sorting += ms;
        state.SetIterationTime(ms / 1e3);
    }
    report(state, sorting, loading, 3);
}
BENCHMARK(SortTwentyThousandParagraphs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

constexpr int kTimedKeystrokes = 20;

// Types characters in the middle of the document, the gutter shown, then hidden.
void KeystrokeWithTheGutter(benchmark::State &state)
{
    auto control = shownEditor();
    control->setTextRTF(thousandPagesRtf());
    ctl::RichTextBox *box = control->state().Rtb;
    box->setSelStart(box->textLength() / 2);
    box->SetFocus();
    QApplication::processEvents();
    QWidget *editor = box->editor();
    const auto type = [&] {
        QElapsedTimer t;
        t.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor, &release);
        return double(t.nsecsElapsed()) / 1e6;
    };
    // Each switch of the gutter resizes the document window, which lays the document out
    // again: a few keystrokes after it are not timed.
    const auto phase = [&](bool gutter) {
        control->setLineNumbering(gutter);
        for (int i = 0; i < 3; ++i)
            type();
        double ms = 0;
        for (int i = 0; i < kTimedKeystrokes; ++i)
            ms += type();
        return ms;
    };
    double shown = 0, hidden = 0;
    for (auto _ : state) {
        const double ms = phase(true);
        shown += ms / kTimedKeystrokes;
        state.SetIterationTime(ms / kTimedKeystrokes / 1e3);
        hidden += phase(false) / kTimedKeystrokes;
    }
    report(state, shown, hidden, 1.5);
    state.counters["lines"] = control->GetTotalLines();
}
BENCHMARK(KeystrokeWithTheGutter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
