#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

namespace ctlbench {

// Runs the benchmarks the command line selects, reporting through `reporter` (the console's
// own when none), then frees the library's flags.
void run(int &argc, char **argv, benchmark::BenchmarkReporter *reporter = nullptr);

// The offscreen platform, unless the caller chose one: a benchmark needs no screen.
void useOffscreenUnlessSet();

// A benchmark to register: its name and its body.
struct Named {
    const char *name;
    void (*body)(benchmark::State &);
};
// Registers `benchmarks` `rounds` times over, interleaved, so that a busy moment of the machine
// weighs on each alike; `configure` sets each registration's unit, iterations and clock.
void registerInterleaved(int rounds, std::initializer_list<Named> benchmarks,
                         const std::function<void(benchmark::internal::Benchmark *)> &configure);

// Keeps each benchmark's time, in seconds, for the closing comparison of two of them.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Real, Processor };
    // Which runs give a benchmark's time: each iteration run, or also the median of
    // repeated runs.
    enum class Runs { Iterations, IterationsAndMedians };
    // Of several runs of one name, the time kept: the last one's, or the best, the one least
    // disturbed by the rest of a busy machine (for benchmarks registered again and again,
    // interleaved with the one they are compared with).
    enum class Keep { Last, Best };

    explicit TimeReporter(Clock clock = Clock::Real, Runs runs = Runs::Iterations,
                          Keep keep = Keep::Last);
    void ReportRuns(const std::vector<Run> &runs) override;

    // The time of `measured` over that of `reference`; nothing when either did not run.
    std::optional<double> ratio(const std::string &measured, const std::string &reference) const;
    // Prints "label: ratio (target at most target)" when both ran.
    void printRatio(const char *label, const std::string &measured, const std::string &reference,
                    double target) const;

    std::map<std::string, double> seconds;

private:
    Clock m_clock;
    Runs m_runs;
    Keep m_keep;
};

} // namespace ctlbench
