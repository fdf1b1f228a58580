// The five block routines with arbitrary flags, parameter vectors and
// inputs. The lengths passed are those of the arrays themselves, each an
// exact-size heap array, since the simulator's lengths are trusted where a
// block cannot check them: ipar holds at least the code of an operator
// block, and y holds what an operator block writes (nu values, or one).
// The FLS block checks its lengths, so its y may be of any length.
//
// Input: [block] [flag] [injected failure] ipar rpar u [ny], each vector a
// 16-bit (u: 8-bit) length followed by its elements.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "ovrin.h"
#include "value_codec.h"

namespace {

using BlockRoutine = void (*)(OVRIN_BLOCK_ARGS);

struct Block {
  BlockRoutine routine;
  bool acts_on_flag_1_only;
  bool is_fls;
  bool writes_one_output;
};

constexpr Block kBlocks[] = {
    {smfeval_, true, false, false},
    {scomplement_, false, false, false},
    {stnorm_, true, false, true},
    {ssnorm_, true, false, true},
    {sfls_, true, true, false},
};

constexpr int kFlags[] = {1, 1, 1, 0, 2, 3, -1, 1};
constexpr int kLongestIpar = 4096;
constexpr int kLongestRpar = 8192;
constexpr double kUntouched = -12345.0;

bool same(const std::vector<double> &a, const std::vector<double> &b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
    return (std::isnan(x) && std::isnan(y)) || x == y;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace ovrin::fuzz;
  ByteReader in({data, size});
  Decoder decode(in);
  const Block &block = kBlocks[decode.byte() % std::size(kBlocks)];
  const int flag_in = kFlags[decode.byte() % std::size(kFlags)];
  const std::uint8_t injection = decode.byte();
  const int fail_at = injection < 200 ? 0 : injection - 199;

  int ipar_length = decode.u16() % (kLongestIpar + 1);
  if (!block.is_fls) ipar_length = std::max(ipar_length, 1);
  std::vector<std::int32_t> ipar = decode.integers(ipar_length);
  std::vector<double> rpar = decode.reals(decode.u16() % (kLongestRpar + 1));
  std::vector<double> u = decode.reals(decode.byte());
  const std::size_t ny_fls = decode.byte();
  const std::size_t ny = block.is_fls              ? ny_fls
                         : block.writes_one_output ? 1
                                                   : std::max<std::size_t>(u.size(), 1);
  std::vector<double> y(ny, kUntouched);
  const std::vector<double> y_before = y;

  int flag = flag_in, nevprt = 0, nx = 0, nz = 0, ntvec = 0;
  double t = 0.0;
  int nrpar = static_cast<int>(rpar.size()), nipar = static_cast<int>(ipar.size());
  int nu = static_cast<int>(u.size()), ny_arg = static_cast<int>(y.size());
  ovrin::host::take_messages();
  {
    BoundedHeap heap(fail_at);
    block.routine(&flag, &nevprt, &t, nullptr, nullptr, &nx, nullptr, &nz, nullptr, &ntvec,
                  rpar.data(), &nrpar, ipar.data(), &nipar, u.data(), &nu, y.data(), &ny_arg);
  }
  const auto messages = ovrin::host::take_messages();
  check_messages(messages);

  if (block.acts_on_flag_1_only && flag_in != 1) {
    if (!messages.empty() || flag != flag_in || !same(y, y_before))
      broken("a block acted on a flag other than 1", messages);
    return 0;
  }
  if (block.is_fls) {
    if ((flag == -999) != !messages.empty()) broken("flag -999 without one message, or the reverse", messages);
    if (flag != -999 && flag != flag_in) broken("the FLS block changed the flag on success", messages);
  } else if (flag != flag_in) {
    broken("an operator block wrote its flag", messages);
  }
  return 0;
}
