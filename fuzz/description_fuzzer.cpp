// The description reader, the encoder and the evaluator: flsencode and
// evalfls on the embedded host, with descriptions, samples and resolutions
// built from the fuzzer's bytes.
//
// Input: [form] [stack limit] [injected failure] description samples
// resolution, the last three in the byte form of value_codec.h (the samples
// and the resolution are decoded only when the form uses them).
//
// Besides the sanitizers and the one-message rule, every evaluation is held
// to the plain engine on the encoded system, and to the first sample
// evaluated alone.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_support.h"
#include "plain_evaluation.h"
#include "value_codec.h"

namespace {

using ovrin::host::Value;

struct Form {
  const char *function;
  int arguments;  // description, then samples and resolution for evalfls
  int nout;
};

// The forms a call can take, wrong counts included.
constexpr Form kForms[] = {
    {"flsencode", 1, 7}, {"evalfls", 2, 1}, {"evalfls", 2, 2}, {"evalfls", 3, 1},
    {"evalfls", 3, 2},   {"flsencode", 1, 1}, {"evalfls", 1, 1}, {"evalfls", 3, 3},
};

// Rough number of membership evaluations an evaluation would make; inputs
// above the budget are skipped so that one run stays well under a second
// (evaluations run three times, each under the sanitizers).
constexpr double kWorkBudget = 1e6;

double rows_of(const Value *v) {
  return v != nullptr && v->kind() == Value::Kind::Real ? v->rows() : 1.0;
}
double items_of(const Value *v) {
  return v != nullptr && v->kind() == Value::Kind::List ? static_cast<double>(v->items().size())
                                                        : 1.0;
}

double largest_resolution(const Value *resolution) {
  if (resolution == nullptr || resolution->kind() != Value::Kind::Real) return 1001;
  double largest = 1;
  for (double r : resolution->reals())
    if (r > largest) largest = std::min(r, 2147483647.0);
  return largest;
}

double work(const Value &description, const Value &samples, const Value *resolution) {
  const double nrules = rows_of(description.field("rule"));
  const double nin = items_of(description.field("input"));
  const double nout = items_of(description.field("output"));
  const double nsamples = samples.kind() == Value::Kind::Real ? samples.rows() : 1.0;
  // Buffers over the bounded heap are refused before any work is done.
  const double points = std::min(largest_resolution(resolution),
                                 double(ovrin::fuzz::kLargestWorkBuffer) / 24);
  return nsamples * nrules * (nin + nout * points);
}

Value first_row(const Value &m) {
  std::vector<double> row;
  for (int j = 0; j < m.cols(); ++j) row.push_back(m.at(0, j));
  return Value::real(1, m.cols(), std::move(row));
}

// Equal element by element, NaN payloads and signed zeros included.
bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}
bool same_bits(const Value &a, const Value &b) {
  return a.rows() == b.rows() && a.cols() == b.cols() && same_bits(a.reals(), b.reals());
}

// One call under the stack limit and the bounded heap, checked.
ovrin::host::CallResult run(const Form &form, std::vector<Value> args, std::size_t stack_words,
                            int fail_at) {
  using namespace ovrin::fuzz;
  ovrin::host::CallResult r;
  {
    StackLimit limit(stack_words);
    BoundedHeap heap(fail_at);
    r = fuzz_host().call(form.function, std::move(args), form.nout);
  }
  check_outcome(r);
  check_messages(ovrin::host::take_messages());
  return r;
}

// Whatever path evalfls takes, its results and its engine's messages are
// those of the plain engine on the encoded system, bit for bit. Calls that
// stop before the engine (a faulty description or argument, a host refusal,
// a refused buffer) have nothing to compare.
void match_plain_engine(const Form &form, const std::vector<Value> &args,
                        const ovrin::host::CallResult &r) {
  using namespace ovrin::fuzz;
  if (!r.ok()) {
    const auto &m = r.messages.front();
    if (m.channel == ovrin::host::Channel::Host || m.text == "No more memory!") return;
  }
  const auto plain = evaluate_plain(fuzz_host(), args[0], args[1],
                                    form.arguments >= 3 ? &args[2] : nullptr);
  if (!plain) {
    if (r.ok()) broken("evalfls succeeded on arguments it should refuse", {});
    return;
  }
  if (!r.ok()) {
    if (plain->messages != r.messages) broken("evalfls failed unlike the plain engine", plain->messages);
    return;
  }
  if (!plain->messages.empty()) broken("evalfls succeeded where the plain engine fails", plain->messages);
  if (!same_bits(plain->outputs, r.output(0).reals()))
    broken("evalfls outputs differ from the plain engine's", {});
  if (form.nout == 2 && !same_bits(plain->firing_strengths, r.output(1).reals()))
    broken("evalfls firing strengths differ from the plain engine's", {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace ovrin::fuzz;
  ByteReader in({data, size});
  Decoder decode(in);
  const Form &form = kForms[decode.byte() % std::size(kForms)];
  const std::size_t stack_words = stack_limit_choice(decode.byte());
  const std::uint8_t injection = decode.byte();
  const int fail_at = injection < 200 ? 0 : injection - 199;

  Value description = decode.value();
  std::vector<Value> args;
  const bool evaluating = std::string_view(form.function) == "evalfls";
  if (evaluating) {
    Value samples = decode.value();
    Value resolution = form.arguments >= 3 ? decode.value() : Value::empty();
    if (work(description, samples, form.arguments >= 3 ? &resolution : nullptr) > kWorkBudget)
      return 0;
    args.push_back(std::move(samples));
    if (form.arguments >= 2) args.push_back(description);
    if (form.arguments >= 3) args.push_back(std::move(resolution));
  } else {
    args.push_back(description);
  }

  ovrin::host::take_messages();
  const ovrin::host::CallResult r = run(form, args, stack_words, fail_at);
  if (evaluating && form.arguments >= 2 && form.nout <= 2) match_plain_engine(form, args, r);
  if (!r.ok()) return 0;

  // A success has the shapes the host functions promise.
  if (!evaluating) {
    if (r.output(0).rows() != 7 || r.output(1).rows() != 3)
      broken("encoded codes or parameters of the wrong size", {});
    return 0;
  }
  const std::int64_t nsamples = args[0].rows();
  if (r.output(0).rows() != nsamples) broken("outputs without one row per sample", {});
  if (r.outputs.size() == 2 && r.output(1).rows() != nsamples)
    broken("firing strengths without one row per sample", {});

  // Samples are independent: the first sample alone gives the first row,
  // bit for bit, whatever path evaluated the whole matrix.
  if (nsamples >= 2) {
    std::vector<Value> first = args;
    first[0] = first_row(args[0]);
    const ovrin::host::CallResult alone = run(form, first, stack_words, 0);
    if (!alone.ok()) broken("the first sample alone fails where all samples succeed", alone.messages);
    for (std::size_t j = 0; j < r.outputs.size(); ++j)
      if (!same_bits(first_row(r.output(j)), alone.output(j)))
        broken("the first sample alone gives another first row", {});
  }
  return 0;
}
