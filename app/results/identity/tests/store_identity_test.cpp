// The results store against the engine itself: every case of the example
// deck and of the engine's test decks, each cut into a deck of its own, runs
// through the assembled engine; a wrapper in front of the interface-file
// writer keeps the engine's records of the case as the writer builds them
// from the engine's blocks and result arrays (and the step records of the
// case), and after the run the results reader reads the case's .KDF. Every
// variable of the store is compared with the engine value the writer put at
// its place, formatted by the writer's own G12.6 layout and read back, so
// equality is exact. The mapping below is written from the writer's record
// layout. Derived values (inside diameters, the X-side temperature mean, the
// mean temperature difference) are checked against their formulas, and the
// places where the writer's layout decides a reading (unit length and width,
// fin frequency, fin rows, the last two X-side parts) against the engine's
// own variables.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/results/tests/kdf_fixture.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "engine/assembly/tests/deck_edit_support.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/reports/interface_file.h"
#include "engine/reports/interface_properties.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

namespace keld::app {
namespace {

namespace eng = keld::engine;
using eng::test::Lines;

// A record as the file holds it: value k at [k], each the engine's number
// through the writer's formatter and read back.
using Written = std::vector<double>;

// The leading 0.0 fills index 0, so a position in the writer's layout can be used as it stands.
// Values are split at blanks alone and the lines are joined into one sequence: with six values to
// a line, the first value of the second line is [7]. A value missing from a line would shift every
// later index.
Written written(const eng::ValueRecord& r) {
  Written out{0.0};
  for (const std::string& line : r.lines()) {
    std::istringstream in(line);
    for (std::string t; in >> t;)
      out.push_back(std::strtod(t.c_str(), nullptr));
  }
  return out;
}

// One engine value through the writer's formatter, read back as a Single.
float asWritten(float v) {
  eng::ValueRecord r(6);
  r(2) = v;
  return static_cast<float>(written(r)[2]);
}
// The store's floats widen exactly to double, but a decimal such as 0.1 differs between the two
// precisions. The expected side therefore has to be narrowed before an exact comparison.
float single(double w) { return static_cast<float>(w); }

// What the wrapper keeps of one call of the writer.
struct Capture {
  // Decides what else is filled: for kind 2 and below only control and diagnostics are, and the
  // other records stay empty. They must not be indexed then.
  int kind = 0;
  Written control, diagnostics, geometry, misc, tubeDrops, xsideDrops, design;
  // All three count from 0, while the store's sides and streams count from 1: sides[0] is the tube
  // side and sides[1] the X-side.
  std::vector<Written> fins, sides, streams;
  Lines steps;  // the step records of the case, as the step printout wrote them
  bool intervals = false;
  std::string heading, item, job;
  std::array<std::string, 3> comments;
  // This and the members below are raw engine variables, not yet formatted. They check a position
  // in a record independently of the record itself.
  float unitLength = 0, unitWidth = 0;  // WDUNIT(7), WDUNIT(8)
  std::vector<float> finFrequency;      // ZDFNFQ
  std::vector<int> finLastRow;          // NFNLRQ
  float acceleration = 0, buoyancy = 0;  // PDARXW(12), PDARXW(13)
};

// Reads a unit the engine is still using. It is rewound to get the records from the first one on,
// and after the read that found no further record it is moved back by one.
Lines unitLines(int unit) {
  Lines lines;
  // A unit that is not open gives an empty list, which compareIntervals takes as zero blocks.
  if (unit <= 0 || !platform::isOpen(unit)) return lines;
  platform::rewindUnit(unit);
  while (std::optional<std::string> l = platform::readRecord(unit))
    lines.push_back(*l);
  platform::backspaceUnit(unit);
  return lines;
}

// Has to run before the real writer is called, while the blocks and arrays are in the state the
// writer is about to use. It calls the engine's own record builders, so the test repeats no
// formatting rules.
Capture capture(eng::OutputWorkingSet& ws, int kind) {
  Capture c;
  c.kind = kind;
  c.control = written(eng::controlRecord(kind));
  c.diagnostics = written(eng::diagnosticRecord());
  if (kind <= 2) return c;
  const eng::ResultArrays& a = ws.arrays;
  const int passes = ws.counts.NTSPS;
  c.geometry = written(eng::geometryRecord(ws.counts.NTUBN, passes, a));
  // The engine numbers fin types from 1, the three vectors from 0. At most four types are kept,
  // and the three vectors always grow together, so one index serves them all.
  for (int i = 1; i <= std::min(eng::qgtube.NFNTPQ, 4); ++i) {
    c.fins.push_back(written(eng::finRecord(i)));
    c.finFrequency.push_back(eng::qgtube.ZDFNFQ(i));
    c.finLastRow.push_back(eng::qgtube.NFNLRQ(i));
  }
  c.sides = {written(eng::processRecord(1, a)), written(eng::processRecord(2, a))};
  const std::unique_ptr<eng::PropertyTables> tables = eng::propertyTables();
  // Tables without a stream number are skipped and S advances only for those kept, so the slots
  // have no gaps: stream numbers 2, 0, 1 give slots 1 and 2.
  int S = 0;
  for (const eng::PropertyTable& t : tables->tables)
    if (t.stream > 0) c.streams.push_back(written(eng::streamRecord(t, ++S)));
  c.misc = written(eng::miscRecord(a));
  c.tubeDrops = written(eng::tubePressureDropRecord(passes));
  c.xsideDrops = written(eng::xsidePressureDropRecord());
  // With JCNVGQ at 2 no step records are collected and the test leaves the interval comparison
  // out.
  c.intervals = eng::qcntrl.JCNVGQ != 2;
  if (c.intervals) c.steps = unitLines(eng::qdvice.MINT2Q);
  // The search values are taken for option 10 alone; any other option gives the record
  // default-constructed ones.
  c.design = written(eng::designRecord(eng::qcntrl.JOPTNQ == 10 ? eng::designSearchValues()
                                                                : eng::DesignSearchValues{}));
  // The blank in front belongs to the expected text here and in the lines below. The comparison
  // trims through trimRight, so a blank at the start still counts.
  c.heading = " " + eng::fixedText(eng::qcntrl.runTypeKey, 4);
  c.item = " " + eng::fixedText(eng::qcntrl.ITMTAG, 8);
  c.job = " " + eng::fixedText(eng::qcntrl.ITMTTL, 52);
  for (std::size_t k = 0; k < 3; ++k)
    c.comments[k] = " " + eng::fixedText(eng::qcntrl.OPTCOM[k], 64);
  c.unitLength = a.WDUNIT(7);
  c.unitWidth = a.WDUNIT(8);
  c.acceleration = eng::wpdarx.PDARXW(12);
  c.buoyancy = eng::wpdarx.PDARXW(13);
  return c;
}

std::string trimmed(const std::string& s) { return std::string(eng::trimRight(s)); }

// The comparisons of one case.
class Comparison {
 public:
  explicit Comparison(std::string name) : name_(std::move(name)) {}
  // Counts the comparison before judging it, so count() includes the failed ones. A mismatch is
  // reported without ending the test, which lets one run show every wrong value of a case. NaN
  // needs its own test because it is unequal to itself; a pair of NaNs passes.
  void same(const std::string& what, double stored, double expected) {
    ++count_;
    // Exact: both sides are the same decimal read back in the same precision.
    if (stored == expected || (std::isnan(stored) && std::isnan(expected))) return;
    ADD_FAILURE() << name_ << ": " << what << " is " << stored << ", the engine wrote "
                  << expected;
  }
  // For whole numbers that travel as reals. The value is narrowed first and then taken down, not
  // towards zero: 3.7 gives 3 and -0.5 gives -1.
  void floored(const std::string& what, double stored, double w) {
    same(what, stored, std::floor(single(w)));
  }
  // For counts taken to the nearest whole number, where floored would lose one: 11.9 gives 12, not
  // 11. In the default rounding mode a tie goes to the even neighbour, so 2.5 gives 2.
  void rounded(const std::string& what, double stored, double w) {
    same(what, stored, std::nearbyint(single(w)));
  }
  // Both sides are trimmed, since the engine's text is cut to a fixed width and may carry padding.
  void text(const std::string& what, const std::string& stored, const std::string& expected) {
    ++count_;
    EXPECT_EQ(trimmed(stored), trimmed(expected)) << name_ << ": " << what;
  }
  int count() const { return count_; }

 private:
  std::string name_;
  int count_ = 0;
};

// Labels for failure messages, with the subscripts in the order of the store's array:
// at("gfFlowRates", 3, 1) gives "gfFlowRates(3,1)".
std::string at(const char* name, int k) { return std::string(name) + "(" + std::to_string(k) + ")"; }
std::string at(const char* name, int j, int k) {
  return std::string(name) + "(" + std::to_string(j) + "," + std::to_string(k) + ")";
}

// The one comparison made for every kind of file, so it may use only the control and diagnostics
// records.
void compareControl(const Capture& c, Comparison& m) {
  const Written& w = c.control;
  m.same("gfResultsVersion", gfResultsVersion, single(w[3]));
  // A unit set of 0 in the file is expected as set 1 in the store; other values pass unchanged, so
  // 3 stays 3.
  const double units = std::floor(w[9]);
  m.same("giResultsUnitSet", giResultsUnitSet, units == 0 ? 1 : units);
  m.floored("giCalcOption", giCalcOption, w[16]);
  m.floored("giRunStatus", giRunStatus, w[17]);
  const Written& d = c.diagnostics;
  m.floored("giDiagCounts(1)", giDiagCounts[1], d[2]);
  // Position 3 is stored twice, in element 11 of the array and in a variable of its own; both are
  // checked.
  m.floored("giDiagCounts(11)", giDiagCounts[11], d[3]);
  m.floored("giDiagCount11", giDiagCount11, d[3]);
  // Two runs of nine follow the two leading counts: positions 4 to 12 fill elements 2 to 10, and
  // positions 13 to 21 fill elements 12 to 20.
  for (int k = 1; k <= 9; ++k) {
    m.floored(at("giDiagCounts", 1 + k), giDiagCounts[static_cast<std::size_t>(1 + k)], d[3 + k]);
    m.floored(at("giDiagCounts", 11 + k), giDiagCounts[static_cast<std::size_t>(11 + k)],
              d[12 + k]);
  }
}

// The five title lines are the item, the job and then the three comments, so comment k (from 0)
// belongs in line k + 3.
void compareTitle(const Capture& c, Comparison& m) {
  m.text("gsTitleHeader", gsTitleHeader, c.heading);
  m.text("gsTitleLines(1)", gsTitleLines[1], c.item);
  m.text("gsTitleLines(2)", gsTitleLines[2], c.job);
  for (std::size_t k = 0; k < 3; ++k)
    m.text(at("gsTitleLines", static_cast<int>(k) + 3), gsTitleLines[k + 3], c.comments[k]);
}

void compareGeometry(const Capture& c, Comparison& m) {
  const Written& g = c.geometry;
  m.floored("giGeomUnitSet", giGeomUnitSet, g[3]);
  // Diameter and wall lie side by side for each tube type, but the first pair (44, 45) stands
  // apart from the other three (58 to 63), so the positions are listed instead of computed.
  const int od[] = {44, 58, 60, 62}, wall[] = {45, 59, 61, 63};
  for (std::size_t t = 0; t < 4; ++t) {
    m.same(at("gfTubeOD", int(t)), gfTubeOD[t], single(g[od[t]]));
    m.same(at("gfTubeWall", int(t)), gfTubeWall[t], single(g[wall[t]]));
    // The inside diameter is not in the record. The formula is kept in float throughout, because
    // double arithmetic could differ in the last bit and fail the exact comparison. An outside
    // diameter of 25.4 with a wall of 2.0 gives 21.4.
    m.same(at("gfTubeID", int(t)), gfTubeID[t], single(g[od[t]]) - 2.0f * single(g[wall[t]]));
  }
  m.same("gfDiagonalPitch", gfDiagonalPitch, single(g[46]));
  m.same("gfLayoutAngle", gfLayoutAngle, single(g[47]));
  m.floored("giBundleType", giBundleType, g[48]);
  m.same("gfTubeLength", gfTubeLength, single(g[49]));
  m.same("gfTubeLength2", gfTubeLength2, single(g[50]));
  m.same("gfLongPitch", gfLongPitch, single(g[53]));
  m.same("gfTransPitch", gfTransPitch, single(g[54]));
  m.floored("giNumPasses", giNumPasses, g[55]);
  m.floored("giTubesPerBundle", giTubesPerBundle, g[56]);
  m.floored("giTubeTypeCount", giTubeTypeCount, g[57]);
  m.floored("giTubeDataMode", giTubeDataMode, g[64]);
  // Sixteen passes at positions 67 to 82.
  for (int p = 1; p <= 16; ++p)
    m.rounded(at("giTubesPerPass", p), giTubesPerPass[static_cast<std::size_t>(p)], g[66 + p]);
  // Seven values per nozzle followed by the count: the inlet takes positions 97 to 103 with its
  // count at 104, the outlet 109 to 115 with its count at 116.
  for (int k = 1; k <= 7; ++k) {
    m.same(at("gfInletNozzle", k), gfInletNozzle[static_cast<std::size_t>(k)], single(g[96 + k]));
    m.same(at("gfOutletNozzle", k), gfOutletNozzle[static_cast<std::size_t>(k)],
           single(g[108 + k]));
  }
  m.rounded("giInletNozzleCount", giInletNozzleCount, g[104]);
  m.rounded("giOutletNozzleCount", giOutletNozzleCount, g[116]);
  m.same("gfSideWidth1", gfSideWidth1, single(g[572]));
  m.same("gfSideWidth2", gfSideWidth2, single(g[573]));
  // The order of the pointers is the mapping: entry k is compared with position 577 + k.
  // Reordering the list changes what is checked.
  float* const weights[] = {&gfDutyRatio,    &gfBareArea,      &gfTotalArea,
                            &gfBundleWeight, &gfUnitWeightDry, &gfUnitWeightFull};
  for (int k = 0; k < 6; ++k)
    m.same(at("geometry value", 577 + k), *weights[k], single(g[577 + k]));
  // The codes are the first values of groups of six: positions 590, 596 and 602.
  for (int r = 1; r <= 3; ++r)
    m.floored(at("giMaterialCode", r), giMaterialCode[static_cast<std::size_t>(r)],
              g[589 + 6 * (r - 1) + 1]);
  // Checked twice: by position, then against the engine's own variables. The second check settles
  // which of two neighbouring positions is which, and it can tell only when the two values differ;
  // lengthDiffers makes sure that some case has such a unit.
  m.same("gfUnitLength", gfUnitLength, single(g[673]));
  m.same("gfUnitWidth", gfUnitWidth, single(g[674]));
  m.same("gfUnitLength is WDUNIT(7)", gfUnitLength, asWritten(c.unitLength));
  m.same("gfUnitWidth is WDUNIT(8)", gfUnitWidth, asWritten(c.unitWidth));
  m.floored("giHeaderType", giHeaderType, g[676]);
  m.floored("giDraughtType", giDraughtType, g[678]);
  m.floored("giFansPerBay", giFansPerBay, g[679]);
  m.same("gfFanVolumeFlow", gfFanVolumeFlow, single(g[680]));
  m.floored("giTubeRows", giTubeRows, g[682]);
  m.floored("giBundleCount", giBundleCount, g[683]);
  m.floored("giBayCount", giBayCount, g[684]);
  m.same("gfTubeInclination", gfTubeInclination, single(g[685]));
}

void compareFins(const Capture& c, Comparison& m) {
  // The record holds the last row of each fin type, the store the number of rows of each type, so
  // the previous last row is carried along. Last rows 4 and 6 are expected as 4 rows and 2 rows.
  double previous = 0;
  for (std::size_t f = 0; f < c.fins.size(); ++f) {
    const Written& w = c.fins[f];
    const int s = static_cast<int>(f);
    m.floored(at("giFinTypeCode", s), giFinTypeCode[f], w[5]);
    m.same(at("gfFinThickness", s), gfFinThickness[f], single(w[8]));
    // Compared with the engine's ZDFNFQ put through the formatter, not with a position in the
    // record.
    m.same(at("gfFinFrequency", s), gfFinFrequency[f], asWritten(c.finFrequency[f]));
    m.same(at("gfFinDiameter", s), gfFinDiameter[f], single(w[11]));
    const double last = std::nearbyint(single(w[12]));
    m.same(at("giFinTypeRows", s), giFinTypeRows[f], last - previous);
    // The same row count once more, from the engine's integers; the first type has no predecessor
    // and takes its last row as it is.
    m.same(at("giFinTypeRows from NFNLRQ", s), giFinTypeRows[f],
           c.finLastRow[f] - (f > 0 ? c.finLastRow[f - 1] : 0));
    previous = last;
  }
}

void compareSides(const Capture& c, Comparison& m) {
  // p is the store's side index, 1 for the tube side and 2 for the X-side; the captured records
  // count from 0.
  for (std::size_t p = 1; p <= 2; ++p) {
    const Written& w = c.sides[p - 1];
    const int s = static_cast<int>(p);
    // Shorthand for a value kept per side: it labels the value with the side and narrows position
    // k of that side's record.
    auto v = [&](const char* name, float stored, int k) { m.same(at(name, s), stored, single(w[k])); };
    m.floored(at("giProcUnitSet", s), giProcUnitSet[p], w[3]);
    v("gfInletQuality", gfInletQuality[p], 5);
    v("gfOutletQuality", gfOutletQuality[p], 6);
    // The eight flow rates lie at positions 55 to 62; the twelve shares further down lie at 79 to
    // 90.
    for (int k = 1; k <= 8; ++k)
      m.same(at("gfFlowRates", k, s), gfFlowRates[static_cast<std::size_t>(k)][p], single(w[54 + k]));
    v("gfInletTemp", gfInletTemp[p], 67);
    v("gfOutletTemp", gfOutletTemp[p], 68);
    // The store is expected to hold the magnitude: a written -12.5 is stored as 12.5.
    m.same(at("gfMeanTempDiff", s), gfMeanTempDiff[p], std::fabs(single(w[71])));
    v("gfInletPressure", gfInletPressure[p], 73);
    v("gfPressureDrop", gfPressureDrop[p], 74);
    v("gfAllowedPressureDrop", gfAllowedPressureDrop[p], 77);
    for (int k = 1; k <= 12; ++k)
      m.same(at("gfProcShares", k, s), gfProcShares[static_cast<std::size_t>(k)][p], single(w[78 + k]));
    v("gfFilmCoeff", gfFilmCoeff[p], 91);
    v("gfFoulingCoeff", gfFoulingCoeff[p], 93);
    v("gfFoulingResistance", gfFoulingResistance[p], 94);
    v("gfHeatLoad", gfHeatLoad[p], 103);
    v("gfProcDutyRatio", gfProcDutyRatio[p], 107);
    v("gfInNozzleVelocity", gfInNozzleVelocity[p], 109);
    v("gfInNozzleRhoV2", gfInNozzleRhoV2[p], 110);
    v("gfOutNozzleVelocity", gfOutNozzleVelocity[p], 111);
    v("gfOutNozzleRhoV2", gfOutNozzleRhoV2[p], 112);
    v("gfLiqDensityIn", gfLiqDensityIn[p], 127);
    v("gfLiqSpecHeatIn", gfLiqSpecHeatIn[p], 128);
    v("gfLiqViscosityIn", gfLiqViscosityIn[p], 129);
    v("gfLiqConductivityIn", gfLiqConductivityIn[p], 130);
    v("gfLiqDensityOut", gfLiqDensityOut[p], 131);
    v("gfLiqSpecHeatOut", gfLiqSpecHeatOut[p], 132);
    v("gfLiqViscosityOut", gfLiqViscosityOut[p], 133);
    v("gfLiqConductivityOut", gfLiqConductivityOut[p], 134);
    v("gfVapDensityIn", gfVapDensityIn[p], 135);
    v("gfVapSpecHeatIn", gfVapSpecHeatIn[p], 136);
    v("gfVapViscosityIn", gfVapViscosityIn[p], 137);
    v("gfVapConductivityIn", gfVapConductivityIn[p], 138);
    v("gfVapDensityOut", gfVapDensityOut[p], 139);
    v("gfVapSpecHeatOut", gfVapSpecHeatOut[p], 140);
    v("gfVapViscosityOut", gfVapViscosityOut[p], 141);
    v("gfVapConductivityOut", gfVapConductivityOut[p], 142);
    v("gfLatentHeatIn", gfLatentHeatIn[p], 145);
    v("gfLatentHeatOut", gfLatentHeatOut[p], 146);
    v("gfMolWeight", gfMolWeight[p], 151);
  }
  // From here on come values the store keeps once for the unit. Each is read from one side's
  // record, so taking the wrong side would compare an unrelated number.
  const Written& t = c.sides[0];
  const Written& x = c.sides[1];
  m.same("gfTubeVelocity(1)", gfTubeVelocity[1], single(t[123]));
  m.same("gfTubeVelocity(2)", gfTubeVelocity[2], single(t[125]));
  m.same("gfXSideVelocity(1)", gfXSideVelocity[1], single(x[119]));
  m.same("gfXSideVelocity(2)", gfXSideVelocity[2], single(x[121]));
  m.same("gfAirHumidityIn", gfAirHumidityIn, single(x[25]));
  m.same("gfAirHumidityOut", gfAirHumidityOut, single(x[26]));
  m.same("gfFanStaticPressure", gfFanStaticPressure, single(x[78]));
  m.same("gfWallResistance", gfWallResistance, single(x[96]));
  m.same("gfCleanCoeff", gfCleanCoeff, single(x[97]));
  m.same("gfServiceCoeff", gfServiceCoeff, single(x[99]));
  // Row 0 and side 0 exist only because the store counts from 1. They must stay zero; a value
  // there would mean an index off by one in the reader.
  for (std::size_t p = 0; p <= 2; ++p)
    m.same("the flow rates' kind 0", gfFlowRates[0][p], 0.0);
  m.same("side 0 unused", gfInletTemp[0], 0.0);
}

void compareStreams(const Capture& c, Comparison& m) {
  // Stream k of the capture belongs in slot k + 1 of the store, whatever stream number the record
  // itself carries.
  for (std::size_t k = 0; k < c.streams.size(); ++k) {
    const Written& w = c.streams[k];
    const std::size_t s = k + 1;
    const int si = static_cast<int>(s);
    m.floored(at("giStreamSlotNumber", si), giStreamSlotNumber[s], w[2]);
    m.floored(at("giStreamInfo5", si), giStreamInfo5[s], w[5]);
    m.floored(at("giLiqPropPoints", si), giLiqPropPoints[s], w[10]);
    m.floored(at("giVapPropPoints", si), giVapPropPoints[s], w[11]);
    m.floored(at("giHeatCurvePoints", si), giHeatCurvePoints[s], w[12]);
    // The points of one property lie together, twelve to a property. Liquid properties take
    // positions 13 to 72 and vapour properties 97 to 156, so point 3 of property 2 is at 27 and at
    // 111.
    for (std::size_t i = 1; i <= 12; ++i) {
      for (std::size_t q = 1; q <= 5; ++q) {
        m.same("gfLiqPropTable", gfLiqPropTable[i][q][s], single(w[12 + 12 * (q - 1) + i]));
        m.same("gfVapPropTable", gfVapPropTable[i][q][s], single(w[96 + 12 * (q - 1) + i]));
      }
      m.same("gfHeatCurve(,1,)", gfHeatCurve[i][1][s], single(w[168 + i]));
      // The second heat-curve column has two candidates, at positions 181 to 192 and 193 to 204.
      // The first counts unless it lies within 1.0e-5 of -1.0e-20, which in practice means close
      // to zero: a first value of 0.0 selects the second, while 0.5 is kept.
      const float first = single(w[180 + i]);
      const float second = single(w[192 + i]);
      m.same("gfHeatCurve(,2,)", gfHeatCurve[i][2][s],
             std::fabs(first - -1.0e-20f) < 1.0e-5f ? second : first);
      m.same("gfHeatCurve(,3,)", gfHeatCurve[i][3][s], single(w[204 + i]));
    }
  }
  // The variants share one store, so a slot left filled by an earlier variant with more streams
  // would show up here.
  for (std::size_t s = c.streams.size() + 1; s <= 150; ++s)
    m.same("a slot after the last stream", giLiqPropPoints[s] + giStreamSlotNumber[s], 0.0);
}

// Three short records and the design record, each with its own numbering; w, t, x and d must not
// be mixed up.
void compareMiscDropsDesign(const Capture& c, Comparison& m) {
  const Written& w = c.misc;
  m.same("gfMinAmbientTemp", gfMinAmbientTemp, single(w[158]));
  m.same("gfFanPowerSummer", gfFanPowerSummer, single(w[165]));
  m.same("gfFanPowerWinter", gfFanPowerWinter, single(w[166]));
  m.same("gfFanDiameter", gfFanDiameter, single(w[167]));
  m.same("gfFaceVelocity", gfFaceVelocity, single(w[168]));
  m.same("gfMiscValue169", gfMiscValue169, single(w[169]));
  m.same("gfAltitude", gfAltitude, single(w[170]));
  m.same("gfFaceAirDensity", gfFaceAirDensity, single(w[172]));
  m.same("gfFanSpeed", gfFanSpeed, single(w[173]));

  const Written& t = c.tubeDrops;
  m.same("gfTSInNozzlePD", gfTSInNozzlePD, single(t[2]));
  m.same("gfTSInHeaderPD", gfTSInHeaderPD, single(t[3]));
  m.same("gfTSOutHeaderPD", gfTSOutHeaderPD, single(t[4]));
  m.same("gfTSOutNozzlePD", gfTSOutNozzlePD, single(t[5]));
  // Each pass takes six positions, of which the first four are compared: pass 1 lies at 7 to 10,
  // pass 2 at 13 to 16. Passes beyond giNumPasses must be zero in the store, and the condition
  // keeps t from being indexed for them.
  for (int p = 1; p <= 50; ++p)
    for (int j = 1; j <= 4; ++j)
      m.same(at("gfTSPassPD", j, p), gfTSPassPD[static_cast<std::size_t>(j)][static_cast<std::size_t>(p)],
             p <= giNumPasses ? single(t[6 * p + j]) : 0.0f);
  // Part k lies at position k + 1, so the thirteen parts take positions 2 to 14.
  const Written& x = c.xsideDrops;
  for (int k = 1; k <= 13; ++k)
    m.same(at("gfXSidePDParts", k), gfXSidePDParts[static_cast<std::size_t>(k)], single(x[1 + k]));
  // The last two parts are compared a second time with PDARXW itself, which would expose an
  // exchange of the two whenever their values differ.
  m.same("gfXSidePDParts(12) is the acceleration", gfXSidePDParts[12], asWritten(c.acceleration));
  m.same("gfXSidePDParts(13) is the buoyancy", gfXSidePDParts[13], asWritten(c.buoyancy));

  const Written& d = c.design;
  m.same("gfDesignValue2", gfDesignValue2, single(d[2]));
  m.same("gfDesignValue3", gfDesignValue3, single(d[3]));
  // Listed in the order of positions 8 to 17, which the loop below relies on.
  const float* const values[] = {&gfDesignValue8,  &gfDesignValue9,  &gfDesignValue10,
                                 &gfDesignValue11, &gfDesignValue12, &gfDesignValue13,
                                 &gfDesignValue14, &gfDesignValue15, &gfDesignValue16,
                                 &gfDesignValue17};
  for (int k = 0; k < 10; ++k)
    m.same(at("gfDesignValue", 8 + k), *values[k], single(d[8 + k]));
  // These two are compared with the number as read, without narrowing to a Single, unlike the
  // values around them.
  m.same("gvDesignValue18", gvDesignValue18, d[18]);
  m.same("gvDesignValue19", gvDesignValue19, d[19]);
  m.same("gfDewPoint", gfDewPoint, single(d[20]));
  m.same("gfBubblePoint", gfBubblePoint, single(d[21]));
}

// The step records as the step printout wrote them: per tube group a header
// (steps, ..., tubes, pass, ..., row), the second header, then per step the
// three records of six values and, unless the second header's value 6 is 2,
// a record of four flow-map values.
void compareIntervals(const Capture& c, Comparison& m) {
  // All records are split into numbers first, with a filler at index 0 so that v[1] is the first
  // value of a record.
  std::vector<std::vector<float>> lines;
  for (const std::string& l : c.steps) {
    std::istringstream in(l);
    std::vector<float> v{0.0f};
    for (std::string t; in >> t;)
      v.push_back(std::strtof(t.c_str(), nullptr));
    lines.push_back(v);
  }
  // Index of the next record; inside this function it hides the label helper of the same name, so
  // the labels below are plain text.
  std::size_t at = 0;
  int n = 0, steps = 0;
  // lines.at throws when a block announces more steps than there are records, so a short listing
  // fails the test instead of being read past its end.
  auto next = [&]() -> const std::vector<float>& { return lines.at(at++); };
  while (at < lines.size()) {
    ++n;
    const std::vector<float>& h = next();
    // Declared outside the loop because the last block's number of steps is needed after it.
    steps = static_cast<int>(std::floor(h[1]));
    const auto b = static_cast<std::size_t>(n);
    m.same("giIntervalValue3", giIntervalValue3[b], std::floor(h[3]));
    m.same("giIntervalValue4", giIntervalValue4[b], std::floor(h[4]));
    m.same("giIntervalValue6", giIntervalValue6[b], std::floor(h[6]));
    const std::vector<float> h2 = next();
    for (std::size_t k = 1; k <= 6; ++k)
      m.same("gfIntervalHeader", gfIntervalHeader[k][b], h2[k]);
    // The records are grouped by kind, not by step: the first record of every step, then the
    // second of every step, then the third. A block of 2 steps takes two headers, six records and,
    // with flow maps, two more: ten in all. The four loops have to keep this order, since next()
    // only moves forward.
    for (int r = 1; r <= steps; ++r) {
      const std::vector<float>& v = next();
      const auto s = static_cast<std::size_t>(r);
      for (std::size_t q = 1; q <= 4; ++q)
        m.same("gfIntervalData q1-4", gfIntervalData[q][s][b], v[q]);
      // Values at or below 1.0e-19, negative ones included, are expected as zero.
      m.same("gfIntervalData q5", gfIntervalData[5][s][b], v[5] > 1.0e-19f ? v[5] : 0.0f);
      // The sixth value goes to quantity 11; quantities 6 to 10 come from the second record.
      m.same("gfIntervalData q11", gfIntervalData[11][s][b], v[6]);
    }
    for (int r = 1; r <= steps; ++r) {
      const std::vector<float>& v = next();
      const auto s = static_cast<std::size_t>(r);
      m.same("gfIntervalData q6", gfIntervalData[6][s][b], v[1]);
      // Values 2 and 3 are not stored themselves, only their mean, formed in float so that it
      // matches exactly: 40 and 50 give 45. Values 4 to 6 then become quantities 8 to 10.
      m.same("gfIntervalData q7, the mean", gfIntervalData[7][s][b], (v[2] + v[3]) / 2.0f);
      for (std::size_t q = 8; q <= 10; ++q)
        m.same("gfIntervalData q8-10", gfIntervalData[q][s][b], v[q - 4]);
    }
    for (int r = 1; r <= steps; ++r) {
      const std::vector<float>& v = next();
      for (std::size_t q = 12; q <= 17; ++q)
        m.same("gfIntervalData q12-17", gfIntervalData[q][static_cast<std::size_t>(r)][b], v[q - 11]);
    }
    // The small addition guards the floor against a value just under a whole number: 1.99995 still
    // counts as 2. Reading this flag wrongly would shift every block after this one.
    const bool maps = std::floor(h2[6] + 0.0001f) != 2;
    for (int r = 1; maps && r <= steps; ++r) {
      const std::vector<float>& v = next();
      for (std::size_t q = 18; q <= 21; ++q)
        m.same("gfIntervalData q18-21", gfIntervalData[q][static_cast<std::size_t>(r)][b], v[q - 17]);
    }
  }
  m.same("giIntervalCount", giIntervalCount, n);
  // The store has one step count for all blocks, expected to be that of the last block.
  if (n > 0) m.same("giIntervalSteps", giIntervalSteps, steps);
}

struct Variant {
  std::string name;
  std::string deck;   // under the source folder
  int caseNumber;     // 0: the deck as it stands (its START line indented)
  int outputUnits;    // record 010 item 1, 0 as the deck has it
  bool detailed;      // record 010 item 3 set to 1
  bool twoFinTypes = false;  // a second fin type on the last two rows
};

std::vector<Variant> variants() {
  // The example deck is repeated with changes that reach other parts of the file: other output
  // units, the detailed tables and a second fin type.
  std::vector<Variant> out{
      {"example case 1", "examples/aircooler.KDI", 1, 0, false},
      {"example case 2", "examples/aircooler.KDI", 2, 0, false},
      {"example case 1, British output", "examples/aircooler.KDI", 1, 2, false},
      {"example case 1, metric output", "examples/aircooler.KDI", 1, 3, false},
      {"example case 1, detailed tables", "examples/aircooler.KDI", 1, 0, true},
      {"example case 2, detailed tables", "examples/aircooler.KDI", 2, 0, true},
      {"example case 1, two fin types", "examples/aircooler.KDI", 1, 0, false, true},
  };
  const std::filesystem::path decks =
      std::filesystem::path(KELD_SOURCE_DIR) / "engine/assembly/tests/decks";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(decks))
    if (e.path().extension() == ".KDI") files.push_back(e.path());
  // A directory is listed in no particular order. Sorting keeps the sequence of cases, and with it
  // the numbers of the seed files, the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const Lines lines = eng::test::fileLines(f.string());
    int cases = 0;
    // Only a START in the first column counts. A deck with three of them gives three variants,
    // numbered 1 to 3; a deck with none gives one variant with case number 0, which runs uncut.
    for (const std::string& l : lines)
      if (l.rfind("START", 0) == 0) ++cases;
    const std::string rel = "engine/assembly/tests/decks/" + f.filename().string();
    if (cases == 0) out.push_back({f.stem().string(), rel, 0, 0, false});
    for (int k = 1; k <= cases; ++k)
      out.push_back({f.stem().string() + " case " + std::to_string(k), rel, k, 0, false});
  }
  return out;
}

// The boxes the reads show are kept in `boxes`; each variant runs in a
// folder of its own.
class StoreIdentity : public test::ResultsCase {};

// For each variant the deck is cut and edited, the engine runs it with the wrapper in place, the
// reader reads the file that was written, and the store is compared with the first capture. ASSERT
// ends the whole test where going on would be meaningless; EXPECT lets the remaining variants run.
TEST_F(StoreIdentity, EveryStoredValueIsTheEngines) {
  const auto started = std::chrono::steady_clock::now();
  // Optional: when the variable is set, each case's interface file is also copied to that folder.
  const char* seeds = std::getenv("KELD_RESULTS_SEED_DIR");
  int cases = 0, values = 0;
  // Collected over all variants and checked at the end, so that the comparisons above cannot pass
  // merely because no deck exercises them.
  bool lengthDiffers = false, twoFinTypes = false, fans = false, withIntervals = false,
       withMaps = false;
  for (const Variant& v : variants()) {
    SCOPED_TRACE(v.name);
    platform::test::TestFolder folder;
    Lines deck = eng::test::fileLines(std::string(KELD_SOURCE_DIR) + "/" + v.deck);
    if (v.caseNumber > 0) deck = eng::test::caseOf(deck, v.caseNumber);
    if (v.outputUnits > 0) eng::test::setField(deck, "", "010", 1, std::to_string(v.outputUnits));
    if (v.detailed) eng::test::setField(deck, "", "010", 3, "1");
    // Item 4 of record 110 is set to 2, and the records of the second type go in directly after
    // the first type's record 111.
    if (v.twoFinTypes) {
      eng::test::setField(deck, "", "110", 4, "2");
      const auto fin = std::find_if(deck.begin(), deck.end(),
                                    [](const std::string& l) { return l.rfind("111 ", 0) == 0; });
      // Without this stop a deck lacking record 111 would insert beyond its end.
      ASSERT_NE(fin, deck.end());
      deck.insert(fin + 1, {eng::test::record("113", {"2"}),
                            eng::test::record("114", {"1", "394.", "57.15", "0.4", "25.4", "1.0"})});
    }
    const std::string path = folder.file("case.KDI");
    eng::test::writeLines(path, deck);
    // A .KDU file beside the source deck is copied under the case's name, so that it also stands
    // beside the deck that is run.
    const std::filesystem::path source = std::filesystem::path(KELD_SOURCE_DIR) / v.deck;
    const std::filesystem::path beside = std::filesystem::path(source).replace_extension(".KDU");
    if (std::filesystem::exists(beside)) std::filesystem::copy_file(beside, folder.file("case.KDU"));

    // The wrapper below holds this vector and the real writer by reference, so it must not be
    // called after this pass of the loop.
    std::vector<Capture> captures;
    eng::test::startAssembledEngine(true);
    auto real = eng::reportSeams().WRTITF;
    eng::reportSeams().WRTITF = [&](eng::OutputWorkingSet& ws, int kind, int ncase, int& status,
                                    eng::RunControl& rc) {
      // The capture comes first, then the real writer is called with the same arguments, so the
      // file is written as it would be without the wrapper.
      captures.push_back(capture(ws, kind));
      real(ws, kind, ncase, status, rc);
    };
    eng::test::runDeck(path, folder.path());
    eng::test::stopAssembledEngine();
    ASSERT_FALSE(captures.empty()) << "the writer was called";

    // The stem has no extension; the file read for it is case.KDF in this variant's folder.
    gsCaseStem = folder.file("case");
    // Emptied so that the number of boxes checked below belongs to this read alone.
    boxes.clear();
    sb_ReadResults();
    // If the writer was called more than once, the store is expected to hold the first call's
    // values, with one box for each further call: two captures, one box.
    const Capture& c = captures.front();
    ASSERT_TRUE(gbResultsAvailable) << (boxes.empty() ? "" : boxes.front());
    EXPECT_EQ(boxes.size(), captures.size() - 1) << "a box only for a file of two control sections";
    if (seeds != nullptr)
      std::filesystem::copy_file(folder.file("case.KDF"),
                                 std::string(seeds) + "/" + std::to_string(cases) + ".KDF",
                                 std::filesystem::copy_options::overwrite_existing);

    Comparison m(v.name);
    compareControl(c, m);
    // The kinds above 2 have all the records captured; for the others only the control comparison
    // is possible.
    if (c.kind > 2) {
      EXPECT_TRUE(gbGeomRead);
      EXPECT_TRUE(gbProcRead[1] && gbProcRead[2]);
      compareTitle(c, m);
      compareGeometry(c, m);
      compareFins(c, m);
      compareSides(c, m);
      compareStreams(c, m);
      compareMiscDropsDesign(c, m);
      if (c.intervals) compareIntervals(c, m);
      lengthDiffers = lengthDiffers || c.unitLength != c.unitWidth;
      twoFinTypes = twoFinTypes || c.fins.size() >= 2;
      fans = fans || giFansPerBay > 0;
      withIntervals = withIntervals || giIntervalCount > 0;
      // Quantity 20 comes from the flow-map records, so a value other than zero there shows that
      // they were read.
      withMaps = withMaps || (giIntervalCount > 0 && gfIntervalData[20][1][1] != 0.0f);
    } else {
      EXPECT_FALSE(gbGeomRead) << "a failed case's file holds no geometry";
      // An earlier variant may have left a length in the store, so a zero also shows that the read
      // cleared it.
      EXPECT_EQ(gfTubeLength, 0.0f);
    }
    ++cases;
    values += m.count();
    std::printf("%-40s kind %d, %zu fin types, %d passes, %d rows, %d blocks, %zu streams, %d values\n",
                v.name.c_str(), c.kind, c.fins.size(), giNumPasses, giTubeRows, giIntervalCount,
                c.streams.size(), m.count());
  }
  // Each of the writer's settled readings has a case where the two readings differ.
  EXPECT_TRUE(lengthDiffers) << "a unit of different length and width";
  EXPECT_TRUE(twoFinTypes) << "a bundle of two fin types";
  EXPECT_TRUE(fans) << "a unit with fans";
  EXPECT_TRUE(withIntervals) << "a case with the interval section";
  EXPECT_TRUE(withMaps) << "a case with flow-map records";
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("identity: %d cases, %d values compared, %.1f s\n", cases, values, seconds);
}

}  // namespace
}  // namespace keld::app
