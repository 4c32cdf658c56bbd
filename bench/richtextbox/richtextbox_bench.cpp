// The rich text box with a 1,000-page document: typing a character and reading the caret
// position and the line count (one frame is 16 ms), and loading the document as RTF.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>

#include "reportrtf.h"
#include "richtext/box/richtextbox.h"
#include "richtext/boxlines.h"

namespace {

constexpr int kPages = 1000;
constexpr int kParagraphsPerPage = 6; // about 3,000 characters a page

// A document in the style of a long report: indented paragraphs with space after them, a bold
// phrase and an italic word in each.
const QString &thousandPages()
{
    static const QString rtf = ctlbench::reportRtf(
        {QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss "
                        "Arial;}}\r\n\\pard\\li360\\fi-180\\sa120\\f0\\fs20 "),
         QStringLiteral("Paragraph"),
         QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank, while "
                        "the {\\i farmer} watches.  "),
         QStringLiteral("\r\n\\par ")},
        kPages * kParagraphsPerPage);
    return rtf;
}

std::unique_ptr<ctl::RichTextBox> loadedBox()
{
    auto box = std::make_unique<ctl::RichTextBox>();
    box->resize(800, 600);
    box->show();
    box->setTextRTF(thousandPages());
    ctl::BoxLines::ensureLayout(box->document());
    QApplication::processEvents();
    return box;
}

void TypeCharacterInThousandPages(benchmark::State &state)
{
    auto box = loadedBox();
    box->setSelStart(box->textLength() / 2);
    box->SetFocus();
    QWidget *editor = box->editor();
    long long sink = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(editor, &release);
        sink += box->SelStart() + box->lineCount();
    }
    benchmark::DoNotOptimize(sink);
    state.counters["lines"] = box->lineCount();
    state.counters["characters"] = box->textLength();
}
BENCHMARK(TypeCharacterInThousandPages)->Unit(benchmark::kMillisecond);

void ReadSelStartAndLineCount(benchmark::State &state)
{
    auto box = loadedBox();
    box->setSelStart(box->textLength() / 2);
    long long sink = 0;
    for (auto _ : state)
        sink += box->SelStart() + box->lineCount();
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(ReadSelStartAndLineCount)->Unit(benchmark::kMillisecond);

void LoadThousandPagesAsRtf(benchmark::State &state)
{
    ctl::RichTextBox box;
    box.resize(800, 600);
    box.show();
    const QString &rtf = thousandPages();
    for (auto _ : state) {
        box.setTextRTF(rtf);
        benchmark::DoNotOptimize(box.textLength());
    }
    state.counters["bytes"] = double(rtf.size());
}
BENCHMARK(LoadThousandPagesAsRtf)->Unit(benchmark::kMillisecond)->Iterations(3);

void LoadAndLayOutThousandPages(benchmark::State &state)
{
    ctl::RichTextBox box;
    box.resize(800, 600);
    box.show();
    const QString &rtf = thousandPages();
    for (auto _ : state) {
        box.setTextRTF(rtf);
        benchmark::DoNotOptimize(box.lineCount()); // lays the whole document out
    }
}
BENCHMARK(LoadAndLayOutThousandPages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
