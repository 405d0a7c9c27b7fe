#pragma once
// The caller's data image of a case: the 32-bit words through which the
// automation server hands a case to the engine and takes an imported deck
// back. Words are counted from 0 (word n starts at byte 4n) and hold, in
// internal units:
//
//   27     DTDS (49 x 6)          321    DTGM (63 x 6)
//   699    DTOP (8 x 6)           747    DTPF (200 x 6)
//   1947   DTPR (41 x 6)          2193   stream values (25 sets x 75 x 6)
//   13545  stream unit sets (25)  13570  stream count   13571  JOPTNQ
//
// Words 0-26 and 13443-13544 belong to the caller and are never touched.

#include <cstddef>
#include <cstdint>

#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"

namespace keld::engine {

inline constexpr std::size_t kImageWordStreamValues = 2193;
inline constexpr std::size_t kImageWordStreamUnitSets = 13545;
inline constexpr std::size_t kImageWordStreamCount = 13570;
inline constexpr std::size_t kImageWordJOPTNQ = 13571;
// Words a data image holds at least.
inline constexpr std::size_t kDataImageWords = kImageWordJOPTNQ + 1;

static_assert(kImageWordDTPR + FArray<float, 6, NDTPR>::kSize == kImageWordStreamValues,
              "the stream values follow the process block");
static_assert(kImageWordStreamValues + decltype(PPINDT::SINDAT)::kSize <= kImageWordStreamUnitSets,
              "the stream values end before the stream unit sets");

// Copies the case from the image into the engine: the five input data blocks,
// the stream value block, the unit sets and the count of the stream data sets
// of the property input block /PPINDT/, and the calculation option JOPTNQ.
// A stream count outside 0-25 is taken as the nearer of the two.
void LoadInputArrays(const std::int32_t* image, InputBlocks& blocks, PPINDT& streams, int& JOPTNQ);

// Copies the five input data blocks back into the image at the same words.
void StoreInputArrays(std::int32_t* image, const InputBlocks& blocks);

}  // namespace keld::engine
