// Every host function but flsencode and evalfls (the description target's),
// called by number with arbitrary arguments and output counts; numbers the
// gateway table does not hold are included.
//
// Input: [function] [outputs] [argument count] [stack limit] [injected
// failure] arguments..., the arguments in the byte form of value_codec.h.
#include <cstdint>

#include "fuzz_support.h"
#include "value_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace ovrin::fuzz;
  // 1 to 18 are the membership, operator and defuzzification functions.
  constexpr int kNumbers[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                              13, 14, 15, 16, 17, 18, 0,  21, -1, 1000};
  ByteReader in({data, size});
  Decoder decode(in);
  const int number = kNumbers[decode.byte() % std::size(kNumbers)];
  const int nout = decode.count(3);
  const int nargs = decode.count(4);
  const std::size_t stack_words = stack_limit_choice(decode.byte());
  const std::uint8_t injection = decode.byte();
  const int fail_at = injection < 200 ? 0 : injection - 199;

  std::vector<ovrin::host::Value> args;
  for (int k = 0; k < nargs; ++k) args.push_back(decode.value());

  ovrin::host::take_messages();
  ovrin::host::CallResult r;
  {
    StackLimit limit(stack_words);
    BoundedHeap heap(fail_at);
    r = fuzz_host().call_number(number, std::move(args), nout);
  }
  check_outcome(r);
  check_messages(ovrin::host::take_messages());
  return 0;
}
