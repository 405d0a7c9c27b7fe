#pragma once
// What the KELD databank adds to a compiled databank: the checks its sources
// must pass (the places the reader and writer rely on, the engine's facts of
// every deck item) and the engine's tables written from them as C++ source.

#include <string>
#include <vector>

#include "tools/keldbank/bank_compiler.h"

namespace keld::keldbank {

// Throws a CompileError, with the source line, at the first rule the KELD
// databank breaks.
void checkKeldBank(const CompiledBank& bank);

// A source file of the engine, its path relative to the source tree.
struct GeneratedFile {
  std::string path;
  std::string text;
};

// The engine's row map, item names, range table and default rows from the
// engine columns of the items, and the X-side limits of the data model's
// range check where they are not the item's; throws a CompileError where they are
// incomplete or contradict each other.
std::vector<GeneratedFile> engineTables(const CompiledBank& bank);

// The command that regenerates the engine's tables (named in their heading).
inline constexpr const char* kRegenerateCommand =
    "keldbank --engine-tables <source tree> data/databanks/keld.bank";

}  // namespace keld::keldbank
