#pragma once
// The five input data blocks of a case and the deck reader's own common data.
//
// A case is read into DTOP (options), DTGM (geometry), DTPR (process, tubeside
// rows 1-17 and X-side rows 18-41), DTDS (distribution) and DTPF (twenty
// performance curves of ten rows), each with a data-flag array of the same
// shape. The first index is the item (field 1-6 of a deck line), the second
// the row. The unit set of each block is kept in qcntrl.JUNIT.
//
// Data flags: 0 not given, 1 built-in default, 2 application default, 3
// supplied or changed by the input checks, 4 rejected or in error, 5 not
// applicable, 6 given in the input.
//
// The blocks are copied word for word to and from the caller's 32-bit data
// image: each block is one contiguous column-major array, and the image holds
// DTDS, DTGM, DTOP, DTPF and DTPR back to back from word 27.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/common/farray.h"
#include "engine/common/fixed_text.h"

namespace keld::engine {

inline constexpr int NDTOP = 8;
inline constexpr int NDTGM = 63;
inline constexpr int NDTPR = 41;
inline constexpr int NDTDS = 49;
inline constexpr int NDTPF = 200;

// Number of block titles and their width: 1 options, 2 geometry, 3 tubeside
// process, 4 X-side process, 5 distribution, 6-25 performance curves 1-20.
inline constexpr int kBlockTitleCount = 25;
inline constexpr std::size_t kBlockTitleWidth = 53;
// Performance curves per case and rows per curve.
inline constexpr int kPerformanceCurves = 20;
inline constexpr int kRowsPerCurve = 10;

// First word of each block in the caller's data image (words counted from 0).
inline constexpr std::size_t kImageWordDTDS = 27;
inline constexpr std::size_t kImageWordDTGM = 321;
inline constexpr std::size_t kImageWordDTOP = 699;
inline constexpr std::size_t kImageWordDTPF = 747;
inline constexpr std::size_t kImageWordDTPR = 1947;

struct InputBlocks {
  FArray<float, 6, NDTDS> DTDS;
  FArray<float, 6, NDTGM> DTGM;
  FArray<float, 6, NDTOP> DTOP;
  FArray<float, 6, NDTPF> DTPF;
  FArray<float, 6, NDTPR> DTPR;
  FArray<int, 6, NDTDS> IDTDS;
  FArray<int, 6, NDTGM> IDTGM;
  FArray<int, 6, NDTOP> IDTOP;
  FArray<int, 6, NDTPF> IDTPF;
  FArray<int, 6, NDTPR> IDTPR;
  // Block titles, columns 12-64 of the block key lines.
  FArray<std::string, kBlockTitleCount> BLKTXT = blankTitles();

  static FArray<std::string, kBlockTitleCount> blankTitles() {
    FArray<std::string, kBlockTitleCount> t;
    t.fill(blankText(kBlockTitleWidth));
    return t;
  }
};

static_assert(kImageWordDTDS + FArray<float, 6, NDTDS>::kSize == kImageWordDTGM &&
                  kImageWordDTGM + FArray<float, 6, NDTGM>::kSize == kImageWordDTOP &&
                  kImageWordDTOP + FArray<float, 6, NDTOP>::kSize == kImageWordDTPF &&
                  kImageWordDTPF + FArray<float, 6, NDTPF>::kSize == kImageWordDTPR,
              "the blocks lie back to back in the data image");
static_assert(sizeof(float) == sizeof(std::int32_t), "a block value is one 32-bit image word");

// Copies the five blocks from the data image, and back into it, at their word
// positions. The image must hold at least kImageWordDTPR + 6 * NDTPR words.
void loadBlocksFromImage(const std::int32_t* image, InputBlocks& blocks);
void storeBlocksToImage(const InputBlocks& blocks, std::int32_t* image);

// Entries of the reader's device list, as the input phase fills it: the
// lineprinter unit, the 80-column unit, the lines per page, two zeros, the
// count of START and CHAN lines of the case, and 1. The property package
// takes the list as its output control record.
inline constexpr int kDeviceListSize = 7;
inline constexpr int kDeviceStartCount = 6;

// Common data of the deck reader, kept between its calls.
struct DeckReaderData {
  int ICNTRL = 0;  // last control line of the call: 0 none, 1 START, 2 EXEC, 3 CHAN, 4 FINISH
  // Input errors: 1 fatal input errors, 2 set to -1 by every input warning,
  // 3 number of input warnings.
  FArray<int, 3> IERRDT;
  FArray<int, kDeviceListSize> deviceList;
  // Package values A and B of the property-package control record, and a
  // third value of the case that the START line clears with them.
  float packageValueA = 0.0f;
  float packageValueB = 0.0f;
  float packageValueC = 0.0f;
  // Names of the fin data of records 250 (items 4 and 6) and 258 (items 2 and 4).
  FArray<std::string, 4> names = blankNames<4>(10);
  // Name texts of the case, blanked at every START line.
  FArray<std::string, 40> caseNames = blankNames<40>(40);

  // Read-width word: 80 before the START line of a case, then 2 (fixed
  // format) or 1 (free format).
  int readWidth = 80;
  // Control-line tokens of the last START line read.
  std::string programTag = blankText(5);
  std::string runType = blankText(5);
  std::string runIdent = blankText(5);

  // Block counters of the case, from one START line to the next.
  int optionsBlocks = 0;
  int geometryBlocks = 0;
  int processBlocks = 0;
  int performanceBlocks = 0;  // also the current performance curve
  int distributionBlocks = 0;
  int processSide = 0;  // 0 none, 1 tubeside, 2 X-side
  bool tubesideRead = false;
  bool xsideRead = false;
  int processUnitSet = 1;  // unit set of the last process key line
  std::string processTitle = blankText(kBlockTitleWidth);
  int curveLine = 0;  // running index of the 710 lines of the curve, -1 after its 701 line
  // Lines of each record (1-710) read in the case, counted up to one past the
  // most a case holds; and whether a line beyond 80 columns was reported.
  std::array<int, 711> recordLines{};
  bool longLineReported = false;
  // The form of the deck file, decided by its first line that is not blank:
  // 0 not yet known, 1 a plain deck, 2 the XML form (whose markup lines
  // around the deck are passed over).
  int deckForm = 0;

  template <int N> static FArray<std::string, N> blankNames(std::size_t width) {
    FArray<std::string, N> t;
    t.fill(blankText(width));
    return t;
  }
};

extern InputBlocks inputBlocks;
extern DeckReaderData deckReader;

// Both blocks back to their start values.
void resetInputBlocks();

}  // namespace keld::engine
