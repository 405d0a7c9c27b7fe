#pragma once
// Defaults of a case, filled after the range check and before the input checks
// (values in internal units): the built-in defaults INPDEF and the defaults of
// an application, APPDEF with its fill routine APPSET.
//
// Data flags written here: 1 built-in default, 2 application default.

#include <array>
#include <limits>
#include <span>

#include "engine/common/input_blocks.h"

namespace keld::engine {

// "No value" in a default row: the field has no default.
inline constexpr float kNoDefault = std::numeric_limits<float>::quiet_NaN();

// Default values of the six items of one row of a block.
struct DefaultRow {
  int row;
  std::array<float, 6> values;
};

// Built-in defaults. Every unset field (strictly between 1E-21 and 1E-19) that
// has a built-in default takes it with flag 1; then, from the tube outside
// diameter OD (110.2), each of these that holds a built-in default (flag 1)
// becomes: transverse pitch 109.4 = 2.3 OD, inside diameter 110.1 = OD - 0.0033,
// fin root diameter 110.3 = OD, fin tip diameter 111.3 = 2.25 OD. Last, unset
// numbers of distribution elements (602.1, 602.2) become 1 with flag 1.
void INPDEF(InputBlocks& blocks);

// Application defaults of application n (record 020 item 1). Only application
// 1 has a default set; any other n leaves the blocks as they are.
void APPDEF(int application, InputBlocks& blocks);

// Fills one default set: every field of the set's rows that holds a built-in
// default (flag 1) or is unset takes the set's value, where the set has one,
// with flag 2. Then, from OD (110.2), each of these that holds an application
// default (flag 2) becomes: pitch 109.4 = 2.5 OD, inside diameter 110.1 =
// OD - 0.0078, fin root diameter 110.3 = OD, fin tip diameter 111.3 = 2.0 OD.
void APPSET(InputBlocks& blocks, std::span<const DefaultRow> geometry,
            std::span<const DefaultRow> process);

// The rows of the built-in defaults of each block, and the two rows of the
// default set of application 1.
std::span<const DefaultRow> builtInOptionDefaults();
std::span<const DefaultRow> builtInGeometryDefaults();
std::span<const DefaultRow> builtInProcessDefaults();
std::span<const DefaultRow> applicationGeometrySet();
std::span<const DefaultRow> applicationProcessSet();

}  // namespace keld::engine
