// Calls a block routine the way the simulator does: 18 arguments by address,
// the parameter and signal vectors in heap arrays of exactly their declared
// lengths, so that a read past one is caught by the sanitizer build.
#ifndef OVRIN_TESTS_BLOCKS_BLOCK_CALL_H
#define OVRIN_TESTS_BLOCKS_BLOCK_CALL_H

#include <optional>
#include <utility>
#include <vector>

#include "ovrin.h"

namespace ovrin::testing {

using BlockRoutine = void (*)(OVRIN_BLOCK_ARGS);

struct BlockCall {
  BlockCall() = default;
  BlockCall(std::vector<int> ipar_, std::vector<double> rpar_, std::vector<double> u_,
            std::vector<double> y_, int flag_ = 1)
      : flag(flag_), rpar(std::move(rpar_)), ipar(std::move(ipar_)), u(std::move(u_)),
        y(std::move(y_)) {}

  int flag = 1;
  std::vector<double> rpar;
  std::vector<int> ipar;
  std::vector<double> u;
  std::vector<double> y;
  // The lengths passed; by default the vectors' sizes.
  std::optional<int> nrpar, nipar, nu, ny;

  void run(BlockRoutine routine) {
    int nevprt = 0, nx = 0, nz = 0, ntvec = 0;
    double t = 0.0;
    int nrpar_arg = nrpar.value_or(static_cast<int>(rpar.size()));
    int nipar_arg = nipar.value_or(static_cast<int>(ipar.size()));
    int nu_arg = nu.value_or(static_cast<int>(u.size()));
    int ny_arg = ny.value_or(static_cast<int>(y.size()));
    routine(&flag, &nevprt, &t, nullptr, nullptr, &nx, nullptr, &nz, nullptr, &ntvec,
            rpar.data(), &nrpar_arg, ipar.data(), &nipar_arg, u.data(), &nu_arg, y.data(),
            &ny_arg);
  }
};

}  // namespace ovrin::testing

#endif
