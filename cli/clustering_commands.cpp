// ovrin fcm and ovrin subclust: clustering of a data file.
#include <cmath>

#include "commands.h"
#include "learn/clustering/fuzzy_cmeans.h"
#include "learn/clustering/subtractive.h"
#include "learn/clustering/validity.h"
#include "learning_data.h"

namespace ovrin::cli {

namespace {

// Clusters the rows of one data file and reports the result as text. Each of the two workers reads
// its file into a matrix, copies the command's options into a library option struct, runs the
// clustering, and joins titled sections into an Output that carries the destination path with the
// text. The entry functions at the end hand their worker's address to refusals_as_failures instead
// of calling it directly.
Output fcm(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 1, "data file");
  const learn::DataMatrix data = read_data(args.positional()[0], ctx.in);
  learn::FcmOptions o;
  const auto clusters = args.value("--clusters");
  if (!clusters) throw UsageError("fcm needs --clusters C");
  o.clusters = count_option("--clusters", *clusters, 1, 1 << 20);
  // The struct's own value goes in and the result is stored back, so the defaults live in the
  // library's option struct and are not repeated here.
  o.exponent = real_option(args, "--exponent", o.exponent);
  if (const auto n = args.value("--iterations")) o.max_iterations = count_option("--iterations", *n, 1, 1 << 30);
  o.min_improvement = real_option(args, "--min-improvement", o.min_improvement);
  // The lower bound of 0 keeps the cast to unsigned from wrapping a negative seed.
  if (const auto s = args.value("--seed"))
    o.seed = static_cast<std::uint64_t>(count_option("--seed", *s, 0, INT64_MAX));
  if (args.flag("--gustafson-kessel")) o.distance = learn::ClusterDistance::GustafsonKessel;

  const learn::FcmResult r = learn::fuzzy_cmeans(data, o);
  Output out;
  out.path = args.value("--output").value_or("");
  // The validity section holds the partition coefficient, the partition entropy and the Xie-Beni
  // index, in that order. Xie-Beni divides by the smallest distance between two centres, so with a
  // single centre NaN stands in its place and the section still has three values.
  out.text = matrix_section("centres", r.centres) + "\n" + column_section("objective", r.objective) +
             "\n" +
             column_section("validity", {learn::partition_coefficient(r.partition),
                                         learn::partition_entropy(r.partition),
                                         r.centres.rows() > 1
                                             ? learn::xie_beni(data, r.centres, r.partition, o.exponent)
                                             : NAN});
  if (args.flag("--partition")) out.text += "\n" + matrix_section("partition", r.partition);
  return out;
}

Output subclust(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 1, "data file");
  const learn::DataMatrix data = read_data(args.positional()[0], ctx.in);
  learn::SubtractiveOptions o;
  const auto radius = args.value("--radius");
  if (!radius) throw UsageError("subclust needs --radius R[,R...]");
  o.radii = real_list_option("--radius", *radius);
  o.squash = real_option(args, "--squash", o.squash);
  o.accept_ratio = real_option(args, "--accept", o.accept_ratio);
  o.reject_ratio = real_option(args, "--reject", o.reject_ratio);
  const learn::SubtractiveResult r = learn::subtractive_clustering(data, o);
  Output out;
  out.path = args.value("--output").value_or("");
  // matrix_section takes a matrix, so the vector of spreads becomes a single row with one column
  // per entry.
  learn::DataMatrix spreads(1, static_cast<std::int64_t>(r.spreads.size()));
  for (std::size_t d = 0; d < r.spreads.size(); ++d) spreads(0, static_cast<std::int64_t>(d)) = r.spreads[d];
  out.text = matrix_section("centres", r.centres) + "\n" + matrix_section("spreads", spreads);
  return out;
}

}  // namespace

Output run_fcm(const Arguments &args, Context &ctx) {
  return refusals_as_failures(&fcm, args, ctx);
}

Output run_subclust(const Arguments &args, Context &ctx) {
  return refusals_as_failures(&subclust, args, ctx);
}

}  // namespace ovrin::cli
