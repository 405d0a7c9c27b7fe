// keldbank: compiles databank sources into a compiled databank.
//
//   keldbank -o <output> <source>...
//   keldbank --engine-tables <source tree> <source>...
//
// The second form writes the engine's tables that a KELD databank's sources
// generate into the source tree. On any fault it writes nothing, names the
// source file and line, and exits 1.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "tools/keldbank/bank_compiler.h"
#include "tools/keldbank/keld_bank.h"

int main(int argc, char** argv) {
  std::string output, engineRoot;
  std::vector<std::string> sources;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "-o" && k + 1 < argc)
      output = argv[++k];
    else if (a == "--engine-tables" && k + 1 < argc)
      engineRoot = argv[++k];
    else
      sources.push_back(a);
  }
  if (output.empty() == engineRoot.empty() || sources.empty()) {
    std::fprintf(stderr, "usage: keldbank -o <output> <source>...\n"
                         "       keldbank --engine-tables <source tree> <source>...\n");
    return 2;
  }
  try {
    const keld::keldbank::Bank bank = keld::keldbank::parseBankSources(sources);
    if (!engineRoot.empty()) {
      for (const auto& f : keld::keldbank::engineTables(bank.compiled)) {
        const std::string path = engineRoot + "/" + f.path;
        if (auto error = keld::platform::writeFileAtomically(path, f.text)) {
          std::fprintf(stderr, "keldbank: %s: %s\n", path.c_str(), error->c_str());
          return 1;
        }
      }
      return 0;
    }
    std::string bytes = keld::keldbank::writeBank(bank);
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
