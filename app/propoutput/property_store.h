#pragma once
// The property-result store and the readers of the five property sections
// of the results file: the control block (%%CONP), one property block per
// stream and pressure level (%%PROP), its heat-release curve (%%STHX), its
// composition block (%%FRAC) and the component names (%%CNAM).
//
// A property set is the data of one stream at one pressure level; sets are
// numbered 1 to giPropSetCount over all streams, streams 1 to
// giPropStreamCount; element 0 of every stream- and set-indexed array is not
// used. Values are SI as the engine writes them, temperatures in kelvin.
//
// The results-file reader calls each reader right after the line that holds
// its key, with the open file. A reader reads its whole section before it
// stores anything, and checks every count and index the file gives against
// the engine's limits and the arrays as this read sized them (failure 104
// beyond), so a failing section leaves the store as it was before it.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"

namespace keld::app {

// The engine's limits on what it writes.
inline constexpr int kPropMaxStreams = 15;
inline constexpr int kPropMaxSets = 25;
inline constexpr int kPropMaxTablePoints = 24;     // liquid and vapour points
inline constexpr int kPropMaxTwoPhasePoints = 26;  // two-phase points
inline constexpr int kPropMaxComponents = 20;
inline constexpr int kPropCurvePoints = 120;
inline constexpr int kPropQuantityCodes = 18;

// A table of three indexes, each from 0, that grows keeping its contents
// (new elements value-initialised). at() checks every index.
template <typename T> class GrowTable3 {
 public:
  void resize(std::size_t n1, std::size_t n2, std::size_t n3) {
    std::vector<T> grown(n1 * n2 * n3);
    for (std::size_t i = 0; i < std::min(n1, n1_); ++i)
      for (std::size_t j = 0; j < std::min(n2, n2_); ++j)
        for (std::size_t k = 0; k < std::min(n3, n3_); ++k)
          grown[(i * n2 + j) * n3 + k] = std::move(data_[(i * n2_ + j) * n3_ + k]);
    data_ = std::move(grown);
    n1_ = n1, n2_ = n2, n3_ = n3;
  }
  // Sized afresh, every element value-initialised.
  void assign(std::size_t n1, std::size_t n2, std::size_t n3) {
    data_.assign(n1 * n2 * n3, T{});
    n1_ = n1, n2_ = n2, n3_ = n3;
  }
  void clear() { assign(0, 0, 0); }
  T& at(std::size_t i, std::size_t j, std::size_t k) { return data_.at(place(i, j, k)); }
  const T& at(std::size_t i, std::size_t j, std::size_t k) const { return data_.at(place(i, j, k)); }
  // The element count of each index.
  std::size_t size1() const { return n1_; }
  std::size_t size2() const { return n2_; }
  std::size_t size3() const { return n3_; }
  bool empty() const { return data_.empty(); }

 private:
  std::size_t place(std::size_t i, std::size_t j, std::size_t k) const {
    if (i >= n1_ || j >= n2_ || k >= n3_) throw std::out_of_range("index beyond the table");
    return (i * n2_ + j) * n3_ + k;
  }
  std::vector<T> data_;
  std::size_t n1_ = 0, n2_ = 0, n3_ = 0;
};

// A cell of a composition row: empty, a number or a text.
using FracCell = std::variant<std::monostate, float, std::string>;

struct PropertyStore {
  std::int16_t giPropStreamCount = 0;
  std::int16_t giPropSetCount = 0;
  // Value 6 of a %%PROP record 1 as read: the engine writes its mixing-rule
  // code there; fn_iPropUnitSet gives the unit set it stands for.
  std::int16_t giPropUnitSet = 0;
  // The largest point count of any table read so far.
  std::int16_t giPropMaxPoints = 0;
  // By stream 0 to giPropStreamCount.
  std::vector<std::int16_t> giPropSetsOfStream;
  std::vector<std::string> gsPropStreamName;
  // By set 0 to giPropSetCount.
  std::vector<std::int16_t> giPropSetStream;
  std::vector<float> gfPropSetPressure;
  std::vector<std::int16_t> giPropLiquidPoints;
  std::vector<std::int16_t> giPropVapourPoints;
  std::vector<std::int16_t> giPropTwoPhasePoints;
  std::vector<std::int16_t> giPropLastLatentPoint;
  // (point 0..giPropMaxPoints, set 0..giPropSetCount, quantity code 0..18)
  GrowTable3<float> gfPropData;
  // (point 0..120, quantity 0..3: 1 temperature, 2 specific enthalpy,
  // 3 quality, set 0..giPropSetCount)
  GrowTable3<float> gfSTHXCurve;
  // By composition section 0 to giFracSectionCount.
  std::vector<std::int16_t> giFracSectionStream;
  // By stream 0 to giPropStreamCount.
  std::vector<std::int16_t> giFracFirstComp;
  std::vector<std::int16_t> giFracLastComp;
  // (section, component 0..20, column 0..6): 1 data-source caption, 2 data-
  // bank number, 3 phase-type caption, 4 molecular weight, 5 mass fraction,
  // 6 mole fraction.
  GrowTable3<FracCell> gvFracData;
  // Component names 1 to 20, each the whole line as read.
  std::array<std::string, kPropMaxComponents + 1> gsComponentNames;
};

extern PropertyStore gPropStore;
// The record buffer of the readers, elements 1 to 6.
extern std::array<float, 7> gfPPRecord;
// The number of %%FRAC sections read is the results reader's count.
inline std::int16_t& giFracSectionCount = giCompositionTableCount;

// A value that the engine marks as not given (1E-20) lies in the band
// 1E-21 to 1E-19; anything outside it is set.
bool fn_bPPValueSet(float value);
// The unit set giPropUnitSet stands for: a value outside 1 to 6 counts as 1.
std::int16_t fn_iPropUnitSet();

void sb_ReadCONPSection(ResultsFile& f);
// streamName: the key line from its 20th character to its 80th.
void sb_ReadPROPSection(ResultsFile& f, const std::string& streamName);
void sb_ReadSTHXSection(ResultsFile& f);
void sb_ReadFRACSection(ResultsFile& f);
void sb_ReadCNAMSection(ResultsFile& f);
// Empties the tables and the per-stream, per-set and per-section arrays and
// sets giPropMaxPoints and giFracSectionCount to 0; the counts, the unit set
// and the component names stay until the next sections replace them.
void sb_ClearPropertyStore();

// Puts the five readers and the clear into the results reader's seam.
void installPropertySectionReaders();

}  // namespace keld::app
