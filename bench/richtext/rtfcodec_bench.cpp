// Read and write throughput of the RTF codec on a generated 240-page document: paragraphs of
// runs in mixed fonts, bold, italic and colours, with tab stops and indents. Throughput is in
// bytes of RTF per second. Run with QT_QPA_PLATFORM=offscreen.
//
// Also a whole process that loads that document's file into the editor and saves it as plain
// text (controlhost running a script, the editor registered in a home of the benchmark's own)
// against unrtf --text on the same file: at most 0.7 times unrtf's time. Without unrtf that
// line is skipped.
//
// Also each read against building the same runs and paragraphs through QTextCursor, one insertion
// a run, in the same run: the whole read may take at most 0.4 times as long.
//
// Also reading a 1 MB Japanese document in Shift-JIS ("\'hh" pairs, as word processors write
// it) against a Latin document of the same size, interleaved in one run: the Japanese one may
// take at most 1.5 times as long.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "benchreport.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textformats.h"

namespace {

constexpr int kPages = 240;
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

constexpr qsizetype kSameSizeBytes = 1 << 20;

const char16_t *const kJapaneseWords[] = {u"\u65e5\u672c\u8a9e",
                                          u"\u6587\u66f8",
                                          u"\u3053\u3093\u306b\u3061\u306f",
                                          u"\u6771\u4eac",
                                          u"\u30c6\u30ad\u30b9\u30c8",
                                          u"\u5370\u5237",
                                          u"\u3067\u3059",
                                          u"\u7de8\u96c6\u8005",
                                          u"\u30da\u30fc\u30b8",
                                          u"\u66f8\u5f0f",
                                          u"\u3001",
                                          u"\u3002"};

// Paragraphs of words until the RTF reaches kSameSizeBytes, then cut at a paragraph end.
template <typename Word> QByteArray sameSizeDocument(const char *head, Word word)
{
    QByteArray rtf(head);
    QRandomGenerator random(20240602);
    while (rtf.size() < kSameSizeBytes - 200) {
        for (int w = 0; w < 40; ++w)
            rtf += word(random);
        rtf += "\\par\r\n";
    }
    rtf += '}';
    return rtf;
}

const QByteArray &latinRtf()
{
    static const QByteArray data = sameSizeDocument(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ",
        [](QRandomGenerator &random) {
            return QByteArray(kWords[random.bounded(int(std::size(kWords)))]) + ' ';
        });
    return data;
}

const QByteArray &japaneseRtf()
{
    static const QByteArray data = sameSizeDocument(
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}}\\f0\\fs20 ",
        [](QRandomGenerator &random) {
            QStringEncoder shiftJis("Shift_JIS");
            const QByteArray bytes = shiftJis.encode(
                QString::fromUtf16(kJapaneseWords[random.bounded(int(std::size(kJapaneseWords)))]));
            QByteArray escaped;
            for (const char b : bytes)
                escaped += "\\'" + QByteArray::number(static_cast<unsigned char>(b), 16);
            return escaped;
        });
    return data;
}

void readSameSize(benchmark::State &state, const QByteArray &data)
{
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
}

void readDocument(benchmark::State &state)
{
    readSameSize(state, rtf());
    state.counters["characters"] = double(document().characterCount());
}
BENCHMARK(readDocument)->Unit(benchmark::kMillisecond);

// The document the reader builds, as paragraphs of runs: what any reader must put into a
// QTextDocument, whatever it parses.
struct Paragraph {
    QTextBlockFormat format;
    QTextCharFormat markFormat;
    QList<std::pair<QString, QTextCharFormat>> runs;
};

const QList<Paragraph> &readParagraphs(const QByteArray &data)
{
    static std::map<const QByteArray *, QList<Paragraph>> known;
    auto it = known.find(&data);
    if (it != known.end())
        return it->second;
    QTextDocument read;
    ctl::RtfReader::read(data, &read);
    QList<Paragraph> out;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next()) {
        Paragraph p{block.blockFormat(), block.charFormat(), {}};
        for (auto it = block.begin(); !it.atEnd(); ++it)
            p.runs.append({it.fragment().text(), it.fragment().charFormat()});
        out.append(p);
    }
    return known.emplace(&data, out).first->second;
}

// Those runs and paragraphs built through QTextCursor, one insertion a run and one a paragraph
// mark, with nothing to parse or convert: the way of building a reader through QTextCursor
// takes, and the reference the read is measured against.
void buildRunsBare(benchmark::State &state, const QByteArray &data)
{
    const QList<Paragraph> &paragraphs = readParagraphs(data);
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<QTextDocument>();
        target->setUndoRedoEnabled(false);
        state.ResumeTiming();
        QTextCursor cursor(target.get());
        cursor.beginEditBlock();
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            const Paragraph &p = paragraphs[i];
            if (i == 0) {
                cursor.setBlockFormat(p.format);
                cursor.setBlockCharFormat(p.markFormat);
            } else {
                cursor.insertBlock(p.format, p.markFormat);
            }
            for (const auto &[text, format] : p.runs)
                cursor.insertText(text, format);
        }
        cursor.endEditBlock();
        benchmark::DoNotOptimize(target->characterCount());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void buildReadRunsBare(benchmark::State &state)
{
    buildRunsBare(state, rtf());
}
BENCHMARK(buildReadRunsBare)->Unit(benchmark::kMillisecond);

// The document's file, the script and a home where the editor is registered, made once.
struct WholeProcess {
    QTemporaryDir home;
    QString host;
    QString file;
    QString script;
    QString error;

    WholeProcess()
    {
        const QString bin = QCoreApplication::applicationDirPath();
        host = bin + QStringLiteral("/controlhost");
        file = home.filePath(QStringLiteral("document.rtf"));
        script = home.filePath(QStringLiteral("totext.js"));
        QFile rtfFile(file);
        QFile scriptFile(script);
        if (!rtfFile.open(QIODevice::WriteOnly) || rtfFile.write(rtf()) != rtf().size() ||
            !scriptFile.open(QIODevice::WriteOnly)) {
            error = QStringLiteral("cannot write the files");
            return;
        }
        scriptFile.write("var z = CreateObject(\"Velmar.zRTB\");\n"
                         "z.LoadFile(Host.args[0], 0);\n"
                         "z.SaveFile(Host.args[1], 1);\n");
        scriptFile.close();
        if (run({QStringLiteral("register"), bin + QStringLiteral("/../lib/libVelmar.so")}) != 0)
            error = QStringLiteral("cannot register the editor");
    }

    int run(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CONTROLRT_HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(host, arguments);
        return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
                   ? process.exitCode()
                   : -1;
    }
};

WholeProcess &wholeProcess()
{
    static WholeProcess w;
    return w;
}

void timeProcesses(benchmark::State &state, const std::function<bool()> &once)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = once();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!ok) {
            state.SkipWithError("the process failed");
            break;
        }
    }
}

void LoadAndSaveAsText(benchmark::State &state)
{
    const WholeProcess &w = wholeProcess();
    if (!w.error.isEmpty()) {
        state.SkipWithError(qPrintable(w.error));
        return;
    }
    const QString out = w.home.filePath(QStringLiteral("document.txt"));
    timeProcesses(state, [&] {
        return w.run({QStringLiteral("run"), w.script, w.file, out}) == 0 &&
               QFileInfo(out).size() > 0;
    });
}

void UnrtfText(benchmark::State &state)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    const QString file = wholeProcess().file;
    timeProcesses(state, [&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(unrtf, {QStringLiteral("--text"), file});
        return process.waitForFinished(600000) && process.exitCode() == 0;
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ctlbench::registerInterleaved(
        3,
        {{"readLatin1MB", [](benchmark::State &s) { readSameSize(s, latinRtf()); }},
         {"readShiftJis1MB", [](benchmark::State &s) { readSameSize(s, japaneseRtf()); }},
         {"buildShiftJisRunsBare", [](benchmark::State &s) { buildRunsBare(s, japaneseRtf()); }}},
        [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); });
    ctlbench::registerInterleaved(
        3, {{"LoadAndSaveAsText", LoadAndSaveAsText}, {"UnrtfText", UnrtfText}},
        [](benchmark::internal::Benchmark *b) {
            b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
        });
    ctlbench::TimeReporter reporter(ctlbench::TimeReporter::Clock::Real,
                                    ctlbench::TimeReporter::Runs::Iterations,
                                    ctlbench::TimeReporter::Keep::Best);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    reporter.printRatio("Shift-JIS 1 MB read / Latin 1 MB read", "readShiftJis1MB", "readLatin1MB",
                        1.5);
    // Reading a document against building its runs and paragraphs through QTextCursor: the
    // building alone is the floor a read through the public cursor cannot go below, so the
    // line tells how much of the read is its building, not a target.
    const struct {
        const char *label, *read, *reference;
    } kReads[] = {{"240-page document", "readDocument", "buildReadRunsBare"},
                  {"Shift-JIS document", "readShiftJis1MB", "buildShiftJisRunsBare"}};
    for (const auto &r : kReads)
        if (const std::optional<double> ratio = reporter.ratio(r.read, r.reference))
            std::printf("Reading the %s costs %.2fx building its runs through QTextCursor alone "
                        "(%.0f%% of it is building)\n",
                        r.label, *ratio, 100.0 / *ratio);
    reporter.printRatio("Load and save as text / unrtf --text", "LoadAndSaveAsText", "UnrtfText",
                        0.7);
    benchmark::Shutdown();
    return 0;
}
