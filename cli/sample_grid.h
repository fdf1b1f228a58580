// Samples on a regular grid over the input ranges.
#ifndef OVRIN_CLI_SAMPLE_GRID_H
#define OVRIN_CLI_SAMPLE_GRID_H

#include <cstdint>
#include <vector>

#include "ovrin/host.h"

namespace ovrin::cli {

// n evenly spaced points from lo, as the engine spaces its output points
// (dolinspa), kept finite and inside [lo, hi]; one point is lo.
std::vector<double> axis_points(double lo, double hi, std::int64_t n);

// Every combination of the axes' points, one sample per row, the last axis
// varying fastest. Throws UsageError when the grid does not fit a host
// matrix (its size is checked in 64 bits before anything is allocated).
host::Value grid_samples(const std::vector<std::vector<double>> &axes);

}  // namespace ovrin::cli

#endif
