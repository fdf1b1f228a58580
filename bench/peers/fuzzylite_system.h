// A system description built a second time in fuzzylite, term by term and
// rule by rule, so that fuzzylite can evaluate what evalfls evaluates: the
// side-by-side benchmark times both, tests/peers checks that they agree.
//
// Grids: fuzzylite's centroid samples the midpoints of `resolution` equal
// cells of the output range, while evalfls samples n points from the lower
// to the upper bound. Widening fuzzylite's range by half a step h/2 on each
// side, h = (b - a) / (n - 1), with resolution n, puts both on the points
// a + k h (the same doubles when h and the bounds are dyadic, as for
// [0, 30] on 241 points).
//
// Parameter conventions: our gaussmf exp(-(x - a)^2 / b^2) is fuzzylite's
// Gaussian with standard deviation b / sqrt(2); our gbellmf exponent c is
// twice fuzzylite's Bell slope; sigmoids take (slope, crossover) here and
// (inflection, slope) there.
//
// fuzzylite compares numbers within fuzzylite::macheps (1e-6 by default) as
// equal, and so leaves a rule whose activation lies within it of 0
// untriggered (gaussmf and gbellmf terms fire that weakly far from their
// centres). Callers set it to 0, so that both sides compute the same sets
// with exact comparisons.
#ifndef OVRIN_BENCH_PEERS_FUZZYLITE_SYSTEM_H
#define OVRIN_BENCH_PEERS_FUZZYLITE_SYSTEM_H

#include <fl/Headers.h>

#include <memory>
#include <vector>

#include "ovrin/host.h"

namespace ovrin::peers {

// The description's system in fuzzylite, Mamdani outputs sampled at
// `points` (centroide only). Throws std::runtime_error for what has no
// exact counterpart there: another defuzzification, a complement other than
// "one", a negated consequent, a Mamdani rule weight other than 1, a norm,
// implication or shape fuzzylite lacks.
std::unique_ptr<fl::Engine> fuzzylite_engine(const host::Value &system, int points);

// fuzzylite on the first n rows of the samples x (nsamples x nin): the
// outputs, n x nout column-major.
std::vector<double> fuzzylite_outputs(fl::Engine &engine, const host::Value &x, int n);

}  // namespace ovrin::peers

#endif
