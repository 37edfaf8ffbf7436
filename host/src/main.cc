/*
 * Parses the command-line arguments after the program name and runs the host with the embedded
 * assets; a parse error prints the reason and usage and exits 2.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "app/args.h"
#include "app/host.h"

namespace kesto {
const AssetTable& embedded_assets();
}

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto options = kesto::parse_args(args);
  if (!options) {
    std::cerr << "brem-rovivi: " << options.error() << "\n" << kesto::kUsage;
    return 2;
  }
  return kesto::run(*options, kesto::embedded_assets());
}
