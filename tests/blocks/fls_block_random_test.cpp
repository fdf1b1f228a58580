// The FLS block against the plain engine on random systems, one sample per
// call at the block's 1001 points: the same output bits, the same single
// message, and the flag set exactly when the engine fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "blocks/block_call.h"
#include "blocks/block_parameters.h"
#include "fls/random_fls_cases.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

using fls::Case;

std::vector<double> reals(const std::vector<std::int32_t> &v) { return {v.begin(), v.end()}; }

TEST(FlsBlock, RandomSystemsGiveThePlainEnginesBitsAndMessages) {
  fls::Generator generate(1001, fls::Variety{0.0, 0.05, 1.0, 0.1});
  int compared = 0;
  for (int k = 0; k < 600; ++k) {
    Case c = generate.system();
    if (c.nsamples != 1) continue;
    c.resolution.assign(static_cast<std::size_t>(c.nout), 1001);
    const std::vector<double> codes = reals(c.codes), rules = reals(c.rules);
    const blocks::EncodedResults results{codes, c.params, c.weights, rules,
                                         c.ranges, c.antecedents, c.consequents};
    const auto p = blocks::pack_block_parameters(results, c.nin, c.nout, c.nrules);
    fls::EncodedSystem accepted;
    if (!p || blocks::read_block_system(p->ipar, p->rpar, c.nin, c.nout, accepted) != 0)
      continue;  // a configuration the block refuses before evaluating

    std::vector<Message> expected_messages;
    const fls::Outcome expected =
        fls::evaluate(c, [&](const fls::EncodedSystem &s, const fls::EngineArrays &a, ErrorSink &) {
          const bool ok = fls::run_engine(s, a, host_error_sink());
          expected_messages = messages();
          return ok;
        });
    BlockCall block(p->ipar, p->rpar, c.samples, std::vector<double>(c.nout, -1234.5));
    block.run(sfls_);
    const std::vector<Message> got_messages = messages();

    ASSERT_EQ(block.flag == 1, expected.ok) << "system " << k;
    ASSERT_EQ(expected_messages.size(), got_messages.size()) << "system " << k;
    for (std::size_t m = 0; m < got_messages.size(); ++m)
      EXPECT_EQ(expected_messages[m].text, got_messages[m].text) << "system " << k;
    if (expected.ok) {
      EXPECT_TRUE(fls::same_bits(expected.outputs, block.y)) << "system " << k;
    }
    ++compared;
  }
  EXPECT_GT(compared, 150);
}

}  // namespace
}  // namespace ovrin::testing
