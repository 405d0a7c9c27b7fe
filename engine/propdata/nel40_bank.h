#pragma once
// The constant records of the forty-component databank, in databank order
// (component n is kNelBank[n - 1]).

#include <array>

#include "engine/common/propdata_blocks.h"

namespace keld::engine {

extern const std::array<NelRecord, 40> kNelBank;

}  // namespace keld::engine
