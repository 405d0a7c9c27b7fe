#pragma once
// The shape of the engine's tables of the input data blocks that tools/keldbank
// writes from the KELD databank (deck_tables_generated.h): per row the record
// line that fills it and, per item, the name, the range check and the
// not-applicable mark.

#include <array>

#include "engine/control/input_range.h"

namespace keld::engine::deck_tables {

struct ItemFacts {
  // The 39-character name without its trailing blanks.
  const char* name;
  ItemCheck check;
  // Data flag 5 at the start of a case (the performance curves: on the first).
  bool notApplicable;
};

struct RowFacts {
  int record = 0;
  int subRecord = 0;
  std::array<ItemFacts, 6> items{};
};

}  // namespace keld::engine::deck_tables
