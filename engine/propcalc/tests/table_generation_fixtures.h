#pragma once
// Cases for the tests of the table generation: property data lines read by
// the property line reader, checked and filed in the property table store by
// the stream and component data checks, then taken through the generation
// steps in the order of the property package driver.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/common/farray.h"
#include "engine/propcalc/ppdriv.h"
#include "engine/propdata/ppmsgw.h"

namespace keld::engine::fixtures {

inline constexpr int kGenPrintUnit = 61;  // property printout of the tests
inline constexpr int kGenPadUnit = 62;    // scratch pad of the tests

struct GenerationCase {
  IoControl ioctrl;
  MessageCounts counts;
  // The driver's work arrays: composition basis, amounts and the exchanger
  // pressure of each stream.
  FArray<int, 15> basis;
  FArray<float, 20, 15> amount;
  FArray<float, 15> pstr;
};

// Resets every block and seam, installs the property services, opens the two
// memory units and reads the lines through the property line reader; the
// output control record prints on both units in units system 1.
void startGeneration(GenerationCase& g, std::initializer_list<std::string> lines);

// Stream 1 of a propane-heptane mixture condensing over 60 K, from input
// (units system 4): two-phase levels at 5 bar (bubble 300 K, dew 360 K) and
// 10 bar (bubble 325 K, dew 385 K) with liquid, T-H-X and vapour tables;
// with `phaseData` also the phase enthalpies, molar masses and compositions
// of the T-H-X points.
void startTwoLevelMixture(GenerationCase& g, bool phaseData);

// Stream 1, a liquid-only oil at 2 bar from a two-point liquid table
// (300 K and 350 K, specific heat 2.0 and 2.4 kJ/kg K), without a T-H-X
// curve.
void startLiquidOil(GenerationCase& g);

// Component data sets 1 (LIGHT, molar mass 44.1) and 2 (HEAVY, 100.2) of
// stream 1 from input, with three-point saturated-liquid and ideal-gas
// tables (250, 300, 350 K), in units system 4; to be given after the
// stream's own lines.
inline const std::vector<std::string> kTwoComponentLines = {
    "401 C    4 LIGHT",   "402 1 1 2 1 * 0.4",     "403 44.1 369.8 42.5 220 0.152",
    "411 250 300 350",    "412 560 490 400",       "413 2.3 2.7 3.5",
    "414 0.2 0.1 0.06",   "415 0.12 0.09 0.07",    "416 15 7.5 2",
    "421 2.2 10 30",      "422 420 370 300",       "431 250 300 350",
    "433 1.5 1.7 1.9",    "434 0.007 0.0085 0.01", "435 0.013 0.018 0.023",
    "401 C    4 HEAVY",   "402 1 2 2 1 * 0.6",     "403 100.2 540.2 27.4 233 0.35",
    "411 250 300 350",    "412 720 680 635",       "413 2.1 2.25 2.45",
    "414 0.7 0.4 0.25",   "415 0.14 0.125 0.11",   "416 24 19.5 15",
    "421 0.003 0.06 0.4", "422 390 365 335",       "431 250 300 350",
    "433 1.4 1.65 1.9",   "434 0.005 0.006 0.007", "435 0.011 0.015 0.02",
};

// Reads `lines` followed by `more` (as startGeneration does).
void startGeneration(GenerationCase& g, std::initializer_list<std::string> lines,
                     const std::vector<std::string>& more);

// Stream 1 made of the two components above, 0.4 and 0.6 in moles, with the
// stream lines given (the stream's data source 3: calculated levels).
void startTwoComponentStream(GenerationCase& g, std::initializer_list<std::string> streamLines);

// The stream and component data checks for `streams` streams, each at the
// pressure of its first level as the lines give it (or `pressure` when that
// is above 0).
void checkPropertyData(GenerationCase& g, int streams, float pressure = 0.0f);

// The driver's table generation for streams 1..streams over t1..t2, from
// the case's pressures, composition basis and amounts: the component
// completion, the level preparation of every level, then per level the
// phase equilibrium and the grid properties of a calculated level or the
// table range of a level from input, the curve slopes, the phase split and
// molar masses of a two-phase level, the level completion and the
// interpolation error. Returns the generation's work, with the temperature
// range of each level's tables.
TableGeneration generateLevels(GenerationCase& g, int streams, float t1, float t2);

// Records written to a memory unit, and those that start with a text.
std::vector<std::string> unitRecords(int unit);
std::vector<std::string> recordsStartingWith(int unit, const std::string& start);

}  // namespace keld::engine::fixtures
