// Read and write throughput of the RTF codec on a generated 300-page document: paragraphs of
// runs in mixed fonts, bold, italic and colours, with tab stops and indents. Throughput is in
// bytes of RTF per second. Run with QT_QPA_PLATFORM=offscreen.

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textformats.h"

namespace {

constexpr int kPages = 300;
constexpr int kParagraphsPerPage = 8;
constexpr int kRunsPerParagraph = 12;

const char *const kWords[] = {"lorem",        "ipsum",      "dolor",      "sit",    "amet",
                              "consectetur",  "adipiscing", "elit",       "sed",    "do",
                              "eiusmod",      "tempor",     "incididunt", "ut",     "labore",
                              "et",           "dolore",     "magna",      "aliqua", "enim",
                              "ad",           "minim",      "veniam",     "quis",   "nostrud",
                              "exercitation", "ullamco",    "laboris",    "nisi",   "aliquip"};

// About 4,000 characters a page in 8 paragraphs of 12 runs.
std::unique_ptr<QTextDocument> generateDocument()
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    QRandomGenerator random(20240601);
    const QStringList families = {"Times New Roman", "Arial", "Courier New"};
    const QList<QColor> colors = {Qt::black, Qt::darkRed, Qt::darkBlue, Qt::darkGreen, Qt::gray};

    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    for (int p = 0; p < kPages * kParagraphsPerPage; ++p) {
        QTextBlockFormat block;
        ctl::setBlockTwips(block, ctl::TextProperty::LeftIndentTwips, 360 * (p % 4));
        ctl::setBlockTwips(block, ctl::TextProperty::FirstLineIndentTwips, p % 3 == 0 ? -360 : 0);
        ctl::setBlockTwips(block, ctl::TextProperty::SpaceAfterTwips, 120);
        ctl::setTabStops(block, {{1440 + 10 * (p % 5), ctl::TabStop::Kind::Left, {}},
                                 {4320, ctl::TabStop::Kind::Center, {}},
                                 {8640, ctl::TabStop::Kind::Right, ctl::TabStop::Leader::Dots}});
        if (p == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        for (int r = 0; r < kRunsPerParagraph; ++r) {
            QTextCharFormat run;
            run.setFontFamilies({families[random.bounded(families.size())]});
            run.setFontPointSize(10 + 2 * random.bounded(3));
            if (random.bounded(4) == 0)
                run.setFontWeight(QFont::Bold);
            if (random.bounded(5) == 0)
                run.setFontItalic(true);
            run.setForeground(colors[random.bounded(colors.size())]);
            QString text;
            const int words = 4 + random.bounded(5);
            for (int w = 0; w < words; ++w) {
                text += QLatin1String(kWords[random.bounded(int(std::size(kWords)))]);
                text += QLatin1Char(' ');
            }
            if (r == 4 || r == 8)
                text += QLatin1Char('\t');
            cursor.insertText(text, run);
        }
    }
    cursor.endEditBlock();
    return document;
}

const QTextDocument &document()
{
    static const std::unique_ptr<QTextDocument> d = generateDocument();
    return *d;
}

const QByteArray &rtf()
{
    static const QByteArray data = ctl::RtfWriter::write(&document());
    return data;
}

void writeDocument(benchmark::State &state)
{
    const QTextDocument &d = document();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray out = ctl::RtfWriter::write(&d);
        benchmark::DoNotOptimize(out.data());
        bytes += out.size();
    }
    state.SetBytesProcessed(bytes);
    state.counters["rtf_bytes"] = double(rtf().size());
}
BENCHMARK(writeDocument)->Unit(benchmark::kMillisecond);

void readDocument(benchmark::State &state)
{
    const QByteArray &data = rtf();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<QTextDocument>();
        state.ResumeTiming();
        ctl::RtfReader::read(data, target.get());
        benchmark::DoNotOptimize(target->characterCount());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["characters"] = double(document().characterCount());
}
BENCHMARK(readDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
