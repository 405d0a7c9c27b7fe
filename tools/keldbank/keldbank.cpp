// keldbank: compiles databank sources into a compiled databank.
//
//   keldbank -o <output> <source>...
//
// On any fault it writes nothing, names the source file and line, and exits 1.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "tools/keldbank/bank_compiler.h"

int main(int argc, char** argv) {
  std::string output;
  std::vector<std::string> sources;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "-o" && k + 1 < argc)
      output = argv[++k];
    else
      sources.push_back(a);
  }
  if (output.empty() || sources.empty()) {
    std::fprintf(stderr, "usage: keldbank -o <output> <source>...\n");
    return 2;
  }
  try {
    std::string bytes = keld::keldbank::writeBank(keld::keldbank::parseBankSources(sources));
    if (auto error = keld::platform::writeFileAtomically(output, bytes)) {
      std::fprintf(stderr, "keldbank: %s: %s\n", output.c_str(), error->c_str());
      return 1;
    }
  } catch (const keld::keldbank::CompileError& e) {
    std::fprintf(stderr, "keldbank: %s\n", e.what());
    return 1;
  }
  return 0;
}
