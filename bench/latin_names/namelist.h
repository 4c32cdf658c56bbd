#pragma once

#include <QStringList>

// A fixed list of distinct raw Latin names of every shape the analyser meets: binomials with
// and without authors, ranks glued and spaced, hybrids, graft chimaeras, cultivars quoted and
// marked, bracket groups, tails and comments. The same list on every run.
QStringList benchmarkNames(int count);
