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
// (The automation server's unit operation calls the stream values its curve
// blocks, the stream unit sets its curve flags, the stream count its curve
// count and JOPTNQ its calculation option.)
//
// Words 0-26 belong to the caller and are never touched. Words 13443-13544
// receive a case's results in a run from the image (StoreResultArrays):
//
//   13443  WDFLOW (50)   13493  WDSTRM (50)   13543  SHTSIU   13544  SHTSOU

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"

namespace keld::engine {

inline constexpr std::size_t kImageWordStreamValues = 2193;
inline constexpr std::size_t kImageWordStreamUnitSets = 13545;
inline constexpr std::size_t kImageWordStreamCount = 13570;
inline constexpr std::size_t kImageWordJOPTNQ = 13571;
inline constexpr std::size_t kImageWordResultFlows = 13443;
inline constexpr std::size_t kImageWordResultStreams = 13493;
inline constexpr std::size_t kImageWordTubeInletEnthalpy = 13543;
inline constexpr std::size_t kImageWordTubeOutletEnthalpy = 13544;
inline constexpr std::size_t kResultArrayWords = 50;
// Words an image must hold for the results to be stored in it.
inline constexpr std::size_t kResultImageWords = kImageWordTubeOutletEnthalpy + 1;
static_assert(kImageWordResultFlows + kResultArrayWords == kImageWordResultStreams);
static_assert(kImageWordResultStreams + kResultArrayWords == kImageWordTubeInletEnthalpy);
static_assert(kImageWordTubeOutletEnthalpy < kImageWordStreamUnitSets,
              "the results end before the stream unit sets");

// Words a data image holds at least.
inline constexpr std::size_t kDataImageWords = kImageWordJOPTNQ + 1;

static_assert(kImageWordDTPR + FArray<float, 6, NDTPR>::kSize == kImageWordStreamValues,
              "the stream values follow the process block");
static_assert(kImageWordStreamValues + decltype(PPINDT::SINDAT)::kSize <= kImageWordStreamUnitSets,
              "the stream values end before the stream unit sets");

// Copies the case from the image into the engine: the five input data blocks,
// the stream value block, the unit sets and the count of the stream data sets
// of the property input block /PPINDT/, and the calculation option JOPTNQ.
// A stream count outside 0-25 is taken as the nearer of the two. An image
// shorter than kDataImageWords is not read, nothing changes and the result is
// false.
bool LoadInputArrays(std::span<const std::int32_t> image, InputBlocks& blocks, PPINDT& streams,
                     int& JOPTNQ);

// Copies the five input data blocks back into the image at the same words
// (27-2192) and touches no other word; an image that ends before word 2192 is
// left untouched and the result is false.
bool StoreInputArrays(std::span<std::int32_t> image, const InputBlocks& blocks);

// Copies a case's results into the image bit for bit: the 50 flows into words
// 13443-13492, the 50 stream conditions into 13493-13542, the tube-side inlet
// and outlet enthalpies into 13543 and 13544; no other word changes. An image
// that ends before word 13544 is left untouched and the result is false.
bool StoreResultArrays(std::span<std::int32_t> image,
                       std::span<const float, kResultArrayWords> flows,
                       std::span<const float, kResultArrayWords> streams, float inletEnthalpy,
                       float outletEnthalpy);

}  // namespace keld::engine
