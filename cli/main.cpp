// The ovrin command's entry: the library's gateway entry is the host's.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "idle_blas_threads.h"
#include "ovrin.h"

int main(int argc, char **argv) {
  ovrin::cli::stop_idle_blas_threads();
  std::ios::sync_with_stdio(false);
  // A file size limit then fails the write (EFBIG) instead of killing the
  // process, so that the command removes its temporary file and says why.
  // SIGPIPE keeps its default: a reader that stops early (head) ends the
  // command quietly, as it ends any other stage of a pipe.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return ovrin::cli::run(args, &libovrin_, std::cin, std::cout, std::cerr);
}
