#pragma once
// The data image of a unit operation: the 32-bit words through which
// KeldExecutable, its variable bindings and the engine exchange one case.
// Words are counted from 0; words 0-26 and 13575-13578 are reserved for the
// object's own members and never used, so that every area keeps its fixed
// word index:
//
//   27     DTDS (6,49)      321    DTGM (6,63)     699    DTOP (6,8)
//   747    DTPF (6,200)     1947   DTPR (6,41)
//   2193   CurveBlocks: 25 blocks of 450 words, block c at 2193 + 450c
//   13443  ResultVectorA (50)   13493  ResultVectorB (50)
//   13543  ResultInletEnthalpy  13544  ResultOutletEnthalpy
//   13545  CurveFlags (25, integers)   13570  CurveCount   13571  CalculationOption
//   13572  ImageSpareA   13573  SurfaceCount (host only)   13574  ImageSpareB
//
// X(i,j) of an engine array lies at start + (i - 1) + 6(j - 1). The engine
// reaches the image only through view(), a bounded span of its words.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/common/data_image.h"
#include "engine/common/input_blocks.h"

namespace keld::engine::server {

// The five engine input arrays of the image.
enum class ImageArea { DTDS, DTGM, DTOP, DTPF, DTPR };

struct ImageAreaShape {
  std::size_t start;
  int records;
};

constexpr ImageAreaShape shapeOf(ImageArea a) {
  switch (a) {
  case ImageArea::DTDS: return {kImageWordDTDS, NDTDS};
  case ImageArea::DTGM: return {kImageWordDTGM, NDTGM};
  case ImageArea::DTOP: return {kImageWordDTOP, NDTOP};
  case ImageArea::DTPF: return {kImageWordDTPF, NDTPF};
  case ImageArea::DTPR: return {kImageWordDTPR, NDTPR};
  }
  return {0, 0};
}

// The word of X(i,j): i = 1..6 the value within record j = 1..records.
constexpr std::size_t wordOf(ImageArea a, int i, int j) {
  return shapeOf(a).start + static_cast<std::size_t>(i - 1) + 6 * static_cast<std::size_t>(j - 1);
}

// The words of the image, by the names the server gives them. The engine's
// names of the same words are in engine/common/data_image.h.
inline constexpr std::size_t kImageFirstWord = 27;
inline constexpr std::size_t kImageInputEnd = kImageWordStreamValues;  // after DTPR
// The curve blocks are the engine's stream value sets.
inline constexpr std::size_t kCurveBlocks = kImageWordStreamValues;
inline constexpr int kCurveBlockCount = 25;
inline constexpr std::size_t kCurveBlockWords = 450;
inline constexpr int kCurveColumnPoints = 24;
inline constexpr std::size_t kCurveHeaderWords = 18;
inline constexpr std::size_t kResultVectorA = kImageWordResultFlows;
inline constexpr std::size_t kResultVectorB = kImageWordResultStreams;
inline constexpr std::size_t kResultInletEnthalpy = kImageWordTubeInletEnthalpy;
inline constexpr std::size_t kResultOutletEnthalpy = kImageWordTubeOutletEnthalpy;
// CurveFlags: the engine reads these 25 words as the unit-set codes of its
// stream value sets (0 internal units), which is why a run sets them to 0.
inline constexpr std::size_t kCurveFlags = kImageWordStreamUnitSets;
// CurveCount: the engine's count of stream value sets.
inline constexpr std::size_t kCurveCount = kImageWordStreamCount;
// CalculationOption: the engine's JOPTNQ.
inline constexpr std::size_t kCalculationOption = kImageWordJOPTNQ;
inline constexpr std::size_t kImageSpareA = 13572;
inline constexpr std::size_t kSurfaceCount = 13573;
inline constexpr std::size_t kImageSpareB = 13574;
inline constexpr std::size_t kImageWords = 13579;

static_assert(kCurveBlocks + kCurveBlockCount * kCurveBlockWords == kResultVectorA);
static_assert(kResultOutletEnthalpy + 1 == kCurveFlags);
static_assert(kCurveFlags + kCurveBlockCount == kCurveCount);
static_assert(kCalculationOption + 1 == kImageSpareA);
static_assert(kImageWords >= kDataImageWords);

// The word of block word `w` of curve block c (0-24).
constexpr std::size_t curveWord(int c, std::size_t w) {
  return kCurveBlocks + kCurveBlockWords * static_cast<std::size_t>(c) + w;
}
// The word of point p (0-23) of column k (0-17) of curve block c.
constexpr std::size_t curvePointWord(int c, int k, int p) {
  return curveWord(c, kCurveHeaderWords + 24 * static_cast<std::size_t>(k) +
                          static_cast<std::size_t>(p));
}

// The single-precision unset marker.
inline constexpr float kUnsetMarker = 1E-20f;

class UnitOpImage {
 public:
  UnitOpImage() { words_.fill(0); }

  // Every real word 1E-20, every integer word 0 (the reserved words stay 0).
  void reset();

  float real(std::size_t w) const {
    float f;
    std::memcpy(&f, &words_.at(w), sizeof f);
    return f;
  }
  void setReal(std::size_t w, float f) { std::memcpy(&words_.at(w), &f, sizeof f); }
  std::int32_t integer(std::size_t w) const { return words_.at(w); }
  void setInteger(std::size_t w, std::int32_t v) { words_.at(w) = v; }

  // The words the engine reads and writes, with their number.
  std::span<std::int32_t> view() { return words_; }
  std::span<const std::int32_t> view() const { return words_; }

  // The five engine arrays of the image, and back.
  void loadBlocks(InputBlocks& blocks) const;

 private:
  std::array<std::int32_t, kImageWords> words_;
};

}  // namespace keld::engine::server
