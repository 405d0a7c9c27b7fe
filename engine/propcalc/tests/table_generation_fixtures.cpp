/*
 * Takes property data lines through the reader, the data checks and the table generation, and
 * reads back what was printed. A case runs in a fixed order: a start function resets the shared
 * blocks and files the lines, checkPropertyData finds the stream pressures and runs the stream and
 * component checks, and generateLevels uses the pressures left in the case. The input block, the
 * property store and the memory units are shared by all cases, so starting one discards the state
 * of the one before.
 */
#include "engine/propcalc/tests/table_generation_fixtures.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/seams.h"
#include "engine/propcalc/ppdriv.h"
#include "engine/propcalc/ppprpt_seams.h"
#include "engine/propcalc/pprdin.h"
#include "engine/propcalc/ppservices.h"
#include "engine/propcalc/ppucnv.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/propdata/ppcomp.h"
#include "engine/propdata/pprdln.h"
#include "engine/propdata/ppstrm.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"

namespace keld::engine::fixtures {

namespace io = keld::platform;

// The order matters: units and blocks of an earlier case go first, and the services are installed
// only after the seams are reset, since a later reset would take them out again.
void startGeneration(GenerationCase& g, std::initializer_list<std::string> lines) {
  io::closeAllUnits();
  resetCommons();
  resetSeams();
  resetPropertySeams();
  resetGenerationCalls();
  installPropertyServices();
  io::openUnitMemory(kGenPrintUnit, "printout");
  io::openUnitMemory(kGenPadUnit, "scratch pad");
  readPropertyLines(lines);
  // Clearing the whole array first means a case object used twice carries no old control entries
  // over; the counts, basis, amounts and pressures below are zeroed for the same reason.
  g.ioctrl.fill(0);
  g.ioctrl(1) = kGenPrintUnit;
  g.ioctrl(2) = kGenPadUnit;
  g.ioctrl(3) = 60;
  g.ioctrl(7) = 1;
  g.counts.fill(0);
  g.basis.fill(0);
  g.amount.fill(0.0f);
  g.pstr.fill(0.0f);
}

void startGeneration(GenerationCase& g, std::initializer_list<std::string> lines,
                     const std::vector<std::string>& more) {
  // This call clears the input block and reads the stream's lines. The further lines are therefore
  // added one by one below, because a second readPropertyLines would clear what was just read.
  startGeneration(g, lines);
  // The further lines follow as the deck reader hands them over.
  IoControl quiet;
  // The unit entries stay 0 and the counts are local, so messages about these lines do not enter
  // the case's own counts.
  quiet.fill(0);
  quiet(7) = 1;
  MessageCounts counts;
  counts.fill(0);
  for (const std::string& given : more) {
    std::array<float, 12> v;
    v.fill(kUnset);
    std::string text = given;
    FArray<int, 3> digits;
    int code = 0;
    int status = 0;
    PPRDLN(0, packageFiles.lineFormat, 12, text, digits, code, v, status);
    // Records 302 and 402 go in with the values already split. For others, such as 411, the mode
    // is negated and the values are set back to unset, so the reader splits the line again; it
    // gets the line as given, not the splitter's working copy.
    const int mode = (code == 302 || code == 402) ? kPpNormal : -kPpNormal;
    if (mode < 0) v.fill(kUnset);
    PPRDIN(quiet, mode, code, v, given, counts);
  }
  assert(counts(1) == 0 && counts(3) == 0 && "every fixture line has its place");
}

void startTwoComponentStream(GenerationCase& g, std::initializer_list<std::string> streamLines) {
  startGeneration(g, streamLines, kTwoComponentLines);
  // Set after the start, which zeroes these arrays. Amounts are indexed by component, then stream,
  // and agree with the 0.4 and 0.6 on the 402 lines.
  g.basis(1) = 0;
  g.amount(1, 1) = 0.4f;
  g.amount(2, 1) = 0.6f;
}

// Handles at most 15 streams, the size of the arrays. Without a positive pressure each stream
// takes that of its first set; if no set belongs to the stream, the value passed in stays.
void checkPropertyData(GenerationCase& g, int streams, float pressure) {
  std::array<int, 15> flags{};
  std::array<float, 15> pressures{};
  for (int s = 1; s <= streams; ++s) {
    float p = pressure;
    if (p <= 0.0f) {
      // The first stream set of the stream gives its pressure.
      for (int set = 1; set <= ppindt.NSTRIN; ++set) {
        // The stream number is stored as a float, so it is rounded before the comparison:
        // 1.9999999 still counts as stream 2.
        if (static_cast<int>(ppindt.SINDAT(1, 1, set) + 0.5f) != s) continue;
        p = PPUCNV(8, ppindt.SUNSYS(set), 0, ppindt.SINDAT(1, 2, set));
        // Stopping here keeps the first level's pressure; for the two-level mixture the 5 bar set
        // wins and the 10 bar set is not looked at.
        break;
      }
    }
    pressures[static_cast<std::size_t>(s - 1)] = p;
    // Kept in the case as well, because generateLevels reads the pressures from there.
    g.pstr(s) = p;
  }
  PPSTRM(g.ioctrl, flags, 0, streams, pressures, g.counts);
  const std::array<int, 20> options{};
  PPCOMP(g.ioctrl, options, g.counts);
}

TableGeneration generateLevels(GenerationCase& g, int streams, float t1, float t2) {
  TableGeneration work;
  work.streams = streams;
  // These are 0 after a bare start, so checkPropertyData has to run before this.
  work.pressure = g.pstr;
  work.basis = g.basis;
  work.amount = g.amount;
  work.t1 = t1;
  work.t2 = t2;
  generatePropertyTables(g.ioctrl, work, g.counts);
  return work;
}

// A synthetic condensing curve (the molar masses of the components from
// /work/shared/reference/components/constants.csv, feed molar mass 80),
// specific heats of about 2 kJ/kg K in both phases and vapour densities of
// an ideal gas of molar mass 80; the phase compositions agree with the phase
// molar masses.
void startTwoLevelMixture(GenerationCase& g, bool phaseData) {
  if (!phaseData) {
    // Both levels as plain tables. The 332 rows follow p M / (R T): 5.0e5 * 80 / (8314.3 * 300)
    // gives 16.04 kg/m3 at 300 K.
    startGeneration(g, {
                           "301 S    4 MIXTURE AT 5 BAR",
                           "302 1 * 2 1",
                           "303 5 * 80 200 450",
                           "304 1 0 0 1",
                           "306 1.0E-5 360",
                           "311 250 275 300 330 360",
                           "312 600 575 550 520 490",
                           "313 2.0 2.05 2.1 2.2 2.3",
                           "314 0.4 0.3 0.22 0.16 0.12",
                           "315 0.13 0.125 0.12 0.11 0.10",
                           "316 18 15 12 9 6",
                           "321 250 275 300 315 330 345 360 390 420",
                           "322 -100 -50 0 120 230 320 380 440 500",
                           "323 0 0 0 0.3 0.6 0.85 1 1 1",
                           "331 300 330 360 390 420",
                           "332 16.04 14.58 13.36 12.34 11.46",
                           "333 1.7 1.8 1.9 2.0 2.1",
                           "334 0.0080 0.0086 0.0092 0.0098 0.0104",
                           "335 0.017 0.019 0.021 0.023 0.025",
                           "301 S    4 MIXTURE AT 10 BAR",
                           "302 1 * 2 1",
                           "303 10 * 80 200 450",
                           "304 1 0 0 1",
                           "306 1.0E-5 360",
                           "311 250 290 325 355 385",
                           "312 605 570 540 510 480",
                           "313 2.0 2.08 2.15 2.25 2.35",
                           "314 0.42 0.27 0.19 0.14 0.105",
                           "315 0.132 0.124 0.117 0.108 0.099",
                           "316 18.5 14 10.5 7.5 5",
                           "321 250 290 325 340 355 370 385 410 440",
                           "322 -110 -30 40 150 255 340 400 450 510",
                           "323 0 0 0 0.3 0.6 0.85 1 1 1",
                           "331 325 355 385 410 440",
                           "332 29.6 27.1 25.0 23.5 21.9",
                           "333 1.8 1.9 2.0 2.08 2.18",
                           "334 0.0087 0.0093 0.0099 0.0104 0.011",
                           "335 0.0195 0.0215 0.0235 0.025 0.027",
                       });
    return;
  }
  // One level at 5 bar with phase data, whose rows must stay consistent when edited. At 315 K, 0.7
  // * 30 + 0.3 * 330 gives the 120 of row 322, and 0.27095 * 44.09562 + 0.72905 * 100.202 gives
  // the liquid molar mass 85.
  startGeneration(g, {
                         "301 S    4 MIXTURE AT 5 BAR",
                         "302 1 * 2 1",
                         "303 5 * 80 200 450",
                         "304 1 0 0 1 2 2",
                         "306 1.0E-5 360",
                         "311 250 275 300 330 360",
                         "312 600 575 550 520 490",
                         "313 2.0 2.05 2.1 2.2 2.3",
                         "314 0.4 0.3 0.22 0.16 0.12",
                         "315 0.13 0.125 0.12 0.11 0.10",
                         "316 18 15 12 9 6",
                         "321 250 275 300 315 330 345 360 390 420",
                         "322 -100 -50 0 120 230 320 380 440 500",
                         "323 0 0 0 0.3 0.6 0.85 1 1 1",
                         "324 -100 -50 0 30 60 90 120",
                         "325 * * 320 330 343.333 360.588 380 440 500",
                         "327 80 80 80 85 90 95 98",
                         "328 * * 50 55 62 70 80 80 80",
                         "331 300 330 360 390 420",
                         "332 16.04 14.58 13.36 12.34 11.46",
                         "333 1.7 1.8 1.9 2.0 2.1",
                         "334 0.0080 0.0086 0.0092 0.0098 0.0104",
                         "335 0.017 0.019 0.021 0.023 0.025",
                         "350 17 44.09562",
                         "350 22 100.202",
                         "351 0.36007 0.36007 0.36007 0.27095 0.18183 0.09272",
                         "351A 0.03925",
                         "352 0.63993 0.63993 0.63993 0.72905 0.81817 0.90728",
                         "352A 0.96075",
                         "371 * * 0.89476 0.80565 0.68089 0.53830",
                         "371A 0.36007 0.36007 0.36007",
                         "372 * * 0.10524 0.19435 0.31911 0.46170",
                         "372A 0.63993 0.63993 0.63993",
                     });
}

void startLiquidOil(GenerationCase& g) {
  startGeneration(g, {
                         "301 S    4 OIL",
                         "302 1 * 0 1",
                         "303 2 * 250 250 400",
                         "304 1",
                         "311 300 350",
                         "312 900 860",
                         "313 2.0 2.4",
                         "314 1.0 0.5",
                         "315 0.13 0.12",
                     });
}

// Returns a copy, so later writes do not change it; a unit without memory records gives an empty
// list.
std::vector<std::string> unitRecords(int unit) {
  const std::vector<std::string>* r = io::memoryRecords(unit);
  return r == nullptr ? std::vector<std::string>{} : *r;
}

std::vector<std::string> recordsStartingWith(int unit, const std::string& start) {
  std::vector<std::string> out;
  for (const std::string& l : unitRecords(unit)) {
    // Matches at column one only, so leading blanks of a record belong in the text; the order
    // written is kept.
    if (l.rfind(start, 0) == 0) out.push_back(l);
  }
  return out;
}

}  // namespace keld::engine::fixtures
