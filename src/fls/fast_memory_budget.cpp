#include "fls/fast_memory_budget.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "fls/fast_mamdani.h"
#include "foundation/work_buffer.h"

namespace ovrin::fls::fast {
namespace {

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
// Doubles of per-row room a thread keeps for one block, whatever the
// resolution (the evaluator's block room, with a margin).
constexpr double kThreadRoom = 2 * 65536;

double memory_of_process() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  double bytes = pages > 0 && page > 0 ? static_cast<double>(pages) * static_cast<double>(page)
                                       : 4 * 1024 * kBytesPerMegabyte;
  // A container's limit (cgroup v2) is lower than the machine's memory.
  if (std::FILE *f = std::fopen("/sys/fs/cgroup/memory.max", "r")) {
    unsigned long long limit = 0;
    if (std::fscanf(f, "%llu", &limit) == 1 && limit > 0)
      bytes = std::min(bytes, static_cast<double>(limit));
    std::fclose(f);
  }
  return bytes;
}

// Distinct non-zero consequent entries of each output, summed: the
// consequent sets whose grades the call keeps. -1 when the count cannot
// be taken.
std::int64_t distinct_consequents(const EncodedSystem &s) {
  WorkBuffer<std::int32_t> entries;
  if (!entries.take(s.nrules)) return -1;
  std::int64_t distinct = 0;
  for (std::int64_t o = 0; o < s.nout; ++o) {
    const std::int32_t *column = s.rule_codes + (s.nin + o) * s.nrules;
    std::int32_t *first = entries.data();
    std::int32_t *last = std::remove_copy(column, column + s.nrules, first, 0);
    std::sort(first, last);
    distinct += std::unique(first, last) - first;
  }
  return distinct;
}

// The smallest limit the setting can name, in bytes (one megabyte).
constexpr std::int64_t kSmallestSetting = std::int64_t{1} << 20;

// Half the memory of the machine (or of the container), read once: the
// machine's memory does not change while we run.
std::int64_t default_memory_limit() {
  static const double memory = memory_of_process();
  return static_cast<std::int64_t>(memory / 2);
}

}  // namespace

std::int64_t eval_memory_limit() {
  if (const char *text = std::getenv("OVRIN_EVAL_MEMORY_MB")) {
    char *end = nullptr;
    errno = 0;
    const long long megabytes = std::strtoll(text, &end, 10);
    if (errno == 0 && end != text && *end == '\0' && megabytes >= 1 &&
        megabytes <= (std::int64_t{1} << 43))
      return megabytes * (std::int64_t{1} << 20);
  }
  // The setting is read on every call so that a caller may change it.
  return default_memory_limit();
}

bool fits_memory(std::int64_t doubles) {
  if (doubles < 0) return false;
  // Buffers within the smallest limit the setting can name fit whatever it
  // says, unless the machine's own limit is lower still: a call of a few
  // samples need not read the setting.
  if (doubles <= kSmallestSetting / static_cast<std::int64_t>(sizeof(double)) &&
      default_memory_limit() >= kSmallestSetting)
    return true;
  return static_cast<double>(doubles) <= static_cast<double>(eval_memory_limit()) / sizeof(double);
}

int threads_within_memory(const EncodedSystem &s, const EngineArrays &a, int threads) {
  // In doubles, in floating point: the estimate never overflows.
  const bool mamdani = s.fls_codes[kSystemType] != kTakagiSugeno && a.nsamples > 0;
  const double resolution = mamdani ? static_cast<double>(a.max_resolution) : 0;
  const std::int64_t sets = mamdani ? distinct_consequents(s) : 0;
  if (sets < 0) return 0;
  const double rows = static_cast<double>(a.nsamples);
  // The points and the sets' grades are padded for the centroid's chunks.
  const double padded = mamdani ? static_cast<double>(padded_points(a.max_resolution)) : 0;
  const double shared = padded * (3.0 + static_cast<double>(s.nout) + static_cast<double>(sets)) +
                        rows * static_cast<double>(s.nin + s.nrules + s.nout);
  const double per_thread =
      resolution * kResolutionsPerThread + kThreadRoom + static_cast<double>(s.nin + s.nrules + s.nout);
  const double limit = static_cast<double>(eval_memory_limit()) / sizeof(double);
  for (int t = threads; t >= 1; --t)
    if (shared + t * per_thread <= limit) return t;
  return 0;
}

}  // namespace ovrin::fls::fast
