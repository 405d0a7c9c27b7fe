#pragma once
// Support of the range-check and deck-writer tests: a stand-in for the
// property package's unit conversion and stream data, and a small harness
// that reads a deck (given as lines or as a written file) through the deck
// reader with the print units in memory.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_reader.h"
#include "engine/control/seams.h"
#include "platform/fileio.h"

namespace keld::engine::testing {

// The property package's unit conversion for the quantity codes the deck
// writer uses: value in internal units = value in the set x factor (for a
// temperature, x scale + offset; sets 4-6 are 1-3 with absolute
// temperatures). Factors of codes 1, 3-11 and 24 are those of the package's
// conversion table; the other codes are the same quantities as kinds of the
// engine's unit-set table and take their factors from there: 12 small length
// (kind 1), 13 area (2), 15 fin frequency (25), 17 velocity (10), 18 heat
// transfer coefficient (7), 19 fouling resistance (8), 23 momentum flux (39),
// 25 length (28), 26 reciprocal length (21), 28 small pressure difference
// (27), 29 mass flux (5).
inline bool packageFactor(int code, int base, double& factor) {
  struct Row {
    int code;
    double si, british, metric;
  };
  static constexpr Row kRows[] = {
      {1, 1.0, 0.5555555, 1.0},        {3, 1.0, 16.0185, 1.0},
      {4, 1000.0, 4186.8, 4186.8},     {5, 0.001, 0.001, 0.001},
      {6, 1.0, 1.73073, 1.163},        {7, 0.001, 0.001, 0.001},
      {8, 100000.0, 6894.76, 98066.5}, {9, 1000.0, 2326.0, 4186.8},
      {10, 1000.0, 0.29307, 1.16301},  {11, 0.000277778, 0.000125998, 0.000277778},
      {12, 0.001, 0.0254, 0.001},      {15, 1.0, 39.37, 1.0},
      {17, 1.0, 0.3048, 1.0},          {18, 1.0, 5.67826, 1.163},
      {19, 1.0, 0.17611, 0.859845},    {23, 1.0, 0.45359237 / 0.3048, 1.0},
      {24, 1.0, 0.000025806, 1.0},     {25, 1.0, 0.3048, 1.0},
      {28, 1.0, 249.089, 9.80665},     {13, 1.0, 0.092903, 1.0},
      {26, 1.0, 3.28084, 1.0},         {29, 1.0, 0.00135623, 1.0},
  };
  for (const Row& r : kRows) {
    if (r.code != code) continue;
    factor = base == 1 ? r.si : base == 2 ? r.british : r.metric;
    return true;
  }
  return false;
}

inline float packageConversion(int code, int from, int to, float value) {
  if (from == to || VALSET(value) == 0) return value;
  const int a = from > 3 ? from - 3 : from;
  const int b = to > 3 ? to - 3 : to;
  static constexpr double kOffset[] = {0.0, 273.15, 255.3722, 273.15};
  double v = value;
  double f = 1.0;
  if (a != 0) {
    if (!packageFactor(code, a, f)) return value;
    v *= f;
    if (code == 1 && from <= 3) v += kOffset[a];
  }
  if (b != 0) {
    if (!packageFactor(code, b, f)) return value;
    if (code == 1 && to <= 3) v -= kOffset[b];
    v /= f;
  }
  return static_cast<float>(v);
}

// Installs the stand-ins: the conversion above and the given stream sets.
inline void installPackage(const std::vector<StreamSetData>& sets = {}) {
  EngineSeams& s = engineSeams();
  s.PPUCNV = [](int code, int from, int to, float& v) {
    v = packageConversion(code, from, to, v);
    return true;
  };
  s.streamSets = [sets](std::vector<StreamSetData>& out) {
    out = sets;
    return true;
  };
}

// A property line as the deck reader hands it to the package.
struct PropertyLine {
  int record;
  std::array<float, 6> values;
};

// Reads decks through the deck reader with the print and errors units in
// memory. Every property line read is kept.
class DeckHarness {
 public:
  static constexpr int kDeckUnit = 51;
  static constexpr int kEightyUnit = 52;
  static constexpr int kPrinterUnit = 53;
  static constexpr int kErrorsUnit = 54;

  void start() {
    resetCommons();
    resetInputBlocks();
    resetSeams();
    platform::closeAllUnits();
    qcntrl.INOUTQ = 2;
    qdvice.MWOUTQ = 3;
    qdvice.MREADQ = kDeckUnit;
    qdvice.MVDUSQ = kEightyUnit;
    qdvice.MLNPRQ = kPrinterUnit;
    qdvice.MWARNQ = kErrorsUnit;
    qdvice.MLNMXQ = 60;
    for (int u : {kEightyUnit, kPrinterUnit, kErrorsUnit})
      ASSERT_TRUE(platform::openUnitMemory(u, "out"));
    const int devices[] = {kPrinterUnit, kEightyUnit, 60, 0, 0, 0, 1};
    for (int k = 0; k < kDeviceListSize; ++k)
      deckReader.deviceList(k + 1) = devices[k];
    EngineSeams& s = engineSeams();
    s.WRTHDR = [](int, int, int) {};
    s.PPRDIN = [this](std::span<int, 7>, int mode, int& code, std::span<float, 12> values,
                      std::string_view, std::span<int, 3> counters) {
      if (mode == 0) {
        counters[0] = counters[1] = counters[2] = 0;
        return;
      }
      PropertyLine l{code, {}};
      std::copy(values.begin(), values.begin() + 6, l.values.begin());
      propertyLines.push_back(l);
    };
  }

  void stop() {
    platform::closeAllUnits();
    resetSeams();
  }

  // Reads the first case of a deck given as lines; the status word.
  int readLines(const std::vector<std::string>& lines) {
    EXPECT_TRUE(platform::openUnitMemory(kDeckUnit, "deck"));
    for (const std::string& l : lines)
      platform::writeRecord(kDeckUnit, l);
    platform::rewindUnit(kDeckUnit);
    return readOpenDeck();
  }

  // Reads the first case of a deck file; the status word.
  int readFile(const std::string& path) {
    EXPECT_TRUE(platform::openUnit(kDeckUnit, path, platform::OpenStatus::Old)) << path;
    return readOpenDeck();
  }

  static std::vector<std::string> records(int unit) {
    const std::vector<std::string>* r = platform::memoryRecords(unit);
    return r ? *r : std::vector<std::string>{};
  }

  std::vector<PropertyLine> propertyLines;

 private:
  int readOpenDeck() {
    propertyLines.clear();
    int jexec = 2;
    int jinput = 2;
    int status = 2;
    RDCASE(jexec, jinput, status);
    platform::closeUnit(kDeckUnit);
    return status;
  }
};

// The lines of a text file, without line ends.
inline std::vector<std::string> fileLines(const std::string& path) {
  std::vector<std::string> lines;
  constexpr int kUnit = 59;
  if (!platform::openUnit(kUnit, path, platform::OpenStatus::Old)) return lines;
  while (auto r = platform::readRecord(kUnit))
    lines.push_back(*r);
  platform::closeUnit(kUnit);
  return lines;
}

}  // namespace keld::engine::testing
