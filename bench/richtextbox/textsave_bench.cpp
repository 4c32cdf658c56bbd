// Saving a 1 MB document as text with the box's SaveFile: the document loaded from a text file
// against the same text set through Text. Target: the loaded document's save within 1.10 times
// the other's, so that how a document came into the box does not change what its save costs
// (the bytes are made in one buffer, never from repeated copies of the whole text, which the
// allocator serves more or less dearly depending on what the load left behind). Each box is made
// and saved in a process of its own, so that the allocator's state is that box's alone. Compared
// in the processor time of the saves, the best of interleaved runs, which a busy machine
// disturbs less than the clock (the sync of each written file waits on the disk, not the
// processor).
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <stdexcept>

#include "benchreport.h"
#include "childprocess.h"
#include "richtext/box/richtextbox.h"
#include "richtext/textfile.h"

namespace {

constexpr int kLines = 14000; // about 1 MB of text
constexpr int kSavesPerProcess = 20;
constexpr int kProcessesPerRun = 3;
constexpr int kRounds = 5;

QString source; // the letter, a text file in Windows-1252
QString saved;

// Lines of a letter in Windows-1252, of varied lengths, a few characters outside ASCII in each.
QByteArray letter()
{
    QByteArray bytes;
    for (int i = 0; i < kLines; ++i) {
        bytes += "Ligne " + QByteArray::number(i) +
                 " : le rapport d\xE9"
                 "crit la rivi\xE8re pr\xE8s du pont, \x80 ";
        bytes += QByteArray(i % 23, 'x');
        bytes += "\r\n";
    }
    return bytes;
}

double processorSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The processor time of the saves of a box that `prepare` fills, in a child process of its own;
// nothing when the child failed.
std::optional<double> savesInOwnProcess(void (*prepare)(ctl::RichTextBox &))
{
    const std::optional<std::string> answer = childprocess::run(
        [&]() -> std::string {
            try {
                ctl::RichTextBox box;
                prepare(box);
                const double start = processorSeconds();
                for (int i = 0; i < kSavesPerProcess; ++i)
                    box.SaveFile(saved, ctl::RichTextBox::TextFile);
                const double seconds = processorSeconds() - start;
                return std::string(reinterpret_cast<const char *>(&seconds), sizeof seconds);
            } catch (...) {
                return {};
            }
        },
        false);
    if (!answer || answer->size() != sizeof(double))
        return std::nullopt;
    double seconds = 0;
    std::memcpy(&seconds, answer->data(), sizeof seconds);
    return seconds;
}

void timeSaves(benchmark::State &state, void (*prepare)(ctl::RichTextBox &))
{
    for (auto _ : state) {
        const std::optional<double> seconds = savesInOwnProcess(prepare);
        if (!seconds) {
            state.SkipWithError("the saving process failed");
            return;
        }
        state.SetIterationTime(*seconds / kSavesPerProcess);
    }
}

void SaveTextAfterLoadFile(benchmark::State &state)
{
    timeSaves(state,
              [](ctl::RichTextBox &box) { box.LoadFile(source, ctl::RichTextBox::TextFile); });
}

void SaveTextAfterSettingText(benchmark::State &state)
{
    timeSaves(state, [](ctl::RichTextBox &box) {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no letter");
        box.setText(ctl::TextFile::decode(file.readAll()).text);
    });
}

} // namespace

int main(int argc, char **argv)
{
    ctlbench::useOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    source = dir.filePath(QStringLiteral("letter.txt"));
    saved = dir.filePath(QStringLiteral("saved.txt"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(letter()) < 0)
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    ctlbench::registerInterleaved(
        kRounds,
        {{"SaveTextAfterLoadFile", SaveTextAfterLoadFile},
         {"SaveTextAfterSettingText", SaveTextAfterSettingText}},
        [](benchmark::internal::Benchmark *b) {
            b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kProcessesPerRun);
        });
    ctlbench::TimeReporter reporter(ctlbench::TimeReporter::Clock::Real,
                                    ctlbench::TimeReporter::Runs::Iterations,
                                    ctlbench::TimeReporter::Keep::Best);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    reporter.printRatio("text SaveFile after LoadFile / after setting Text (processor time)",
                        "SaveTextAfterLoadFile", "SaveTextAfterSettingText", 1.10);
    return 0;
}
