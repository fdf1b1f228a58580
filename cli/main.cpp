// The ovrin command's entry: the library's gateway entry is the host's.
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "ovrin.h"

int main(int argc, char **argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int status = ovrin::cli::run(args, &libovrin_, std::cin, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
