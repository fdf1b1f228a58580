// ovrin genfis and ovrin train: a Takagi-Sugeno system from data, and its
// hybrid training.
#include <filesystem>
#include <memory>

#include "commands.h"
#include "file_identity.h"
#include "formats/format_error.h"
#include "learn/anfis/anfis_training.h"
#include "learn/generate/generated_system.h"
#include "learn/generate/system_conversion.h"
#include "learning_data.h"
#include "output_sink.h"
#include "formats/replacing_file.h"
#include "system_file.h"
#include "system_value.h"
#include "training_plot.h"

namespace ovrin::cli {

namespace {

std::optional<learn::TrainableShape> shape_named(const std::string &name) {
  return learn::trainable_shape(name);
}

// --to decides when given, so a wrong name there is an error even if the path alone would settle
// the format; without it the path must do so. Both failures are usage errors.
SystemFormat output_format(const Arguments &args, const std::string &path) {
  if (const auto name = args.value("--to")) {
    const auto f = format_by_name(*name);
    if (!f) throw UsageError("--to takes json, fis, fll or fcl, not \"" + *name + "\"");
    return *f;
  }
  const auto f = format_of_path(path);
  if (!f) throw UsageError("cannot tell the format of \"" + path + "\": use --to json, fis, fll or fcl");
  return *f;
}

learn::TrainingData training_data(const learn::DataMatrix &data, const std::string &path) {
  TrainingColumns c = training_columns(data, path);
  return learn::TrainingData{std::move(c.inputs), std::move(c.targets)};
}

// Two of train's outputs naming one file would leave only the last written.
void check_distinct_outputs(const Arguments &args) {
  // Each given output is kept as an absolute, normalised path: from /d, out.csv and ./out.csv both
  // become /d/out.csv and clash even when neither exists yet. Device and inode then catch what the
  // text cannot, such as two links to one existing file.
  std::vector<std::pair<std::string, std::filesystem::path>> named;
  for (const char *option : {"--output", "--history", "--plot"})
    if (const auto path = args.value(option))
      named.emplace_back(option, std::filesystem::absolute(*path).lexically_normal());
  for (std::size_t a = 0; a < named.size(); ++a)
    for (std::size_t b = a + 1; b < named.size(); ++b)
      if (named[a].second == named[b].second ||
          same_file(identity_of_path(named[a].second.string()),
                    identity_of_path(named[b].second.string())))
        throw UsageError(std::string(named[a].first == "--output" ? "-o" : named[a].first) +
                         " and " + named[b].first + " name the same file");
}

std::string system_file_text(const model::System &s, SystemFormat format, const std::string &path) {
  return system_text(description::system_value(s), format, stem_of(path));
}

}  // namespace

namespace {

// Returns the text and its target in Output rather than writing them, so a failure at any step
// here leaves the target untouched.
Output genfis(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 1, "data file");
  const std::string &path = args.positional()[0];
  const auto target = args.value("--output");
  if (!target || is_standard_output(*target)) throw UsageError("genfis needs -o SYSTEM");
  const SystemFormat format = output_format(args, *target);
  const learn::DataMatrix data = read_data(path, ctx.in);
  training_columns(data, path);  // a usage error for a file of one column

  learn::GenerationOptions o;
  o.name = stem_of(*target);
  const auto kind = args.value("--consequent").value_or("linear");
  if (kind != "linear" && kind != "constant")
    throw UsageError("--consequent takes linear or constant, not \"" + kind + "\"");
  o.consequent = kind == "linear" ? learn::ConsequentKind::Linear : learn::ConsequentKind::Constant;
  const std::string method = args.value("--method").value_or("grid");
  if (method == "grid") {
    // The default terms are dropped first, so the list holds only the counts from --mfs, or from
    // "2" without it.
    o.terms.clear();
    for (double n : real_list_option("--mfs", args.value("--mfs").value_or("2")))
      o.terms.push_back(static_cast<std::int64_t>(n));
    const std::string shape_name = args.value("--shape").value_or("gbellmf");
    const auto shape = shape_named(shape_name);
    if (!shape)
      throw UsageError("--shape takes trimf, trapmf, gaussmf, gauss2mf or gbellmf, not \"" + shape_name + "\"");
    o.shape = *shape;
  } else if (method == "subclust") {
    o.method = learn::GenerationMethod::Subtractive;
    o.subtractive.radii = real_list_option("--radius", args.value("--radius").value_or("0.5"));
  } else if (method == "fcm") {
    o.method = learn::GenerationMethod::CMeans;
    const auto clusters = args.value("--clusters");
    // The other methods fall back on default settings, but here a cluster count must be given; the
    // upper bound passed below is 1048576.
    if (!clusters) throw UsageError("--method fcm needs --clusters C");
    o.cmeans.clusters = count_option("--clusters", *clusters, 1, 1 << 20);
  } else {
    throw UsageError("--method takes grid, subclust or fcm, not \"" + method + "\"");
  }
  const model::System system = learn::generated_system(data, o);
  // Only a system the library accepts is written.
  ctx.library.encode(description::system_value(system));
  Output out;
  out.path = *target;
  out.text = system_file_text(system, format, *target);
  return out;
}

// Unlike genfis, this writes its own files: it checks the options, loads and trains, writes the
// outputs through ReplacingFile objects, commits them, then prints the errors of the kept epoch.
Output train(const Arguments &args, Context &ctx) {
  args.expect_positional(2, 2, "system file and data file");
  const std::string &system_path = args.positional()[0];
  const std::string &data_path = args.positional()[1];
  const auto target = args.value("--output");
  if (!target || is_standard_output(*target)) throw UsageError("train needs -o TRAINED");
  // Done before any file is read, so a clash is reported without the cost of training.
  check_distinct_outputs(args);
  const SystemFormat format = output_format(args, *target);
  const auto epochs = args.value("--epochs");
  if (!epochs) throw UsageError("train needs --epochs N");

  const host::Value description = load_system(system_path);
  ctx.library.encode(description);  // the library's own message for a system it refuses
  const model::System initial = description::system_of_value(description);
  learn::AnfisOptions o;
  o.epochs = count_option("--epochs", *epochs, 1, 1 << 24);
  // The option's own default is passed as the fallback, so without --step it is unchanged.
  o.initial_step = real_option(args, "--step", o.initial_step);
  if (const auto v = args.value("--validation"))
    o.validation = training_data(read_data(*v, ctx.in), *v);
  // The naming is taken from the initial system because training works on a network; to_system
  // needs it to rebuild a system from the result.
  const learn::NetworkNaming naming = learn::naming_of(initial);

  const learn::AnfisResult r =
      learn::train_anfis(learn::to_network(initial), training_data(read_data(data_path, ctx.in), data_path), o);
  const model::System trained = learn::to_system(r.system, naming);
  const host::Value trained_value = description::system_value(trained);
  // Made before the first ReplacingFile exists, so a failure to convert the system ends the
  // command with no output begun.
  const std::string text = system_text(trained_value, format, stem_of(*target));

  // The files are written beside their places and put there together, and
  // only then is anything printed: a failure leaves them all as they were.
  formats::ReplacingFile trained_file(*target);
  trained_file.write(text);
  // Stays null when --history is absent, which is what the commit step tests.
  std::unique_ptr<formats::ReplacingFile> history;
  if (const auto file = args.value("--history")) {
    std::string lines =
        "epoch,training_rmse" + std::string(o.validation ? ",validation_rmse" : "") + ",step\n";
    for (std::size_t e = 0; e < r.training_rmse.size(); ++e) {
      // Epochs are numbered from 1 in the file but from 0 in the vectors: index 0 gives the row of
      // epoch 1. The validation column is added under the same condition as in the header, so the
      // columns stay aligned. The other vectors need an entry for each training_rmse entry.
      std::vector<double> row{static_cast<double>(e + 1), r.training_rmse[e]};
      if (o.validation) row.push_back(r.validation_rmse[e]);
      row.push_back(r.step_sizes[e]);
      lines += csv_line(row);
    }
    history = std::make_unique<formats::ReplacingFile>(*file);
    history->write(lines);
  }
  std::unique_ptr<formats::ReplacingFile> plot;
  if (const auto file = args.value("--plot")) {
    plot = std::make_unique<formats::ReplacingFile>(*file);
    plot->write(training_plot(ctx.library, description, trained_value, r, system_path));
  }
  // The requested files are all written by now; committing sooner would let a failure while
  // writing the history or the plot leave a new system behind.
  trained_file.commit();
  if (history) history->commit();
  if (plot) plot->commit();

  // The kept system's errors: those evalfls gives for it.
  const std::size_t best = static_cast<std::size_t>(r.best_epoch - 1);
  // Shortest round-trip digits, as eval prints its outputs.
  auto number = [](double v) {
    // csv_line ends its row with a line break, which pop_back removes so that the number can stand
    // inside a sentence.
    std::string t = csv_line({v});
    t.pop_back();
    return t;
  };
  // best_epoch counts from 1, so epoch 3 reads index 2 of the error vectors; it must be at least
  // 1.
  ctx.out << "epoch " << r.best_epoch << " kept: training RMSE " << number(r.training_rmse[best]);
  if (o.validation) ctx.out << ", validation RMSE " << number(r.validation_rmse[best]);
  ctx.out << "\n";
  Output out;
  // The files are already in place, so path and text stay unset and only this flag is set.
  out.written = true;
  return out;
}

}  // namespace

Output run_genfis(const Arguments &args, Context &ctx) {
  return refusals_as_failures(&genfis, args, ctx);
}

Output run_train(const Arguments &args, Context &ctx) {
  return refusals_as_failures(&train, args, ctx);
}

}  // namespace ovrin::cli
