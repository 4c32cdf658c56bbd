/*
 * Supplies the shared benchmark plumbing: choosing the offscreen platform, registering benchmarks
 * in interleaved rounds, and a console reporter that also records one time per benchmark name.
 * RunSpecifiedBenchmarks must feed TimeReporter::ReportRuns before printRatio is called, or no
 * ratio is printed.
 */
#include "benchreport.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>

namespace ctlbench {

void run(int &argc, char **argv, benchmark::BenchmarkReporter *reporter)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
}

void useOffscreenUnlessSet()
{
    // Only an empty variable is replaced, so a platform the caller chose stands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void registerInterleaved(int rounds, std::initializer_list<Named> benchmarks,
                         const std::function<void(benchmark::internal::Benchmark *)> &configure)
{
    // Rounds are the outer loop: two rounds of A and B register A, B, A, B, so every name recurs
    // and the reporter merges runs by name.
    for (int round = 0; round < rounds; ++round)
        for (const Named &b : benchmarks)
            configure(benchmark::RegisterBenchmark(b.name, b.body));
}

TimeReporter::TimeReporter(Clock clock, Runs runs, Keep keep)
    : m_clock(clock), m_runs(runs), m_keep(keep)
{}

void TimeReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // Errored runs are skipped, and medians count only in IterationsAndMedians mode.
        const bool counts =
            run.run_type == Run::RT_Iteration ||
            (m_runs == Runs::IterationsAndMedians && run.aggregate_name == "median");
        if (run.error_occurred || !counts)
            continue;
        const double time =
            m_clock == Clock::Real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        // Converts to seconds: 12 in milliseconds, multiplier 1e3, gives 0.012.
        const double runSeconds = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The first run of a name is stored; later ones keep the minimum under Best, otherwise the
        // latest.
        const auto [kept, first] = seconds.try_emplace(run.run_name.function_name, runSeconds);
        if (!first)
            kept->second = m_keep == Keep::Best ? std::min(kept->second, runSeconds) : runSeconds;
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> TimeReporter::ratio(const std::string &measured,
                                          const std::string &reference) const
{
    const auto m = seconds.find(measured);
    const auto r = seconds.find(reference);
    // A name with no counted run yields nothing, and printRatio then prints no line.
    if (m == seconds.end() || r == seconds.end())
        return std::nullopt;
    return m->second / r->second;
}

void TimeReporter::printRatio(const char *label, const std::string &measured,
                              const std::string &reference, double target) const
{
    if (const std::optional<double> r = ratio(measured, reference))
        std::printf("%s: %.2f (target at most %.2f)\n", label, *r, target);
}

} // namespace ctlbench
