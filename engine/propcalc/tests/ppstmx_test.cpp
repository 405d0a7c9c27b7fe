/*
 * Checks PPSTMX, which mixes a stream with a second part, given by its mass fraction, and stores
 * the result as a new stream on a new level. The tests fill the global property blocks from input
 * lines, call PPSTMX and read the new stream's entries back from the same blocks. The steps that
 * complete a level are replaced by recorders that append to one list, so that list shows which
 * steps ran, in what order and for which level; an empty list means that no mixture was completed.
 */
#include "engine/propcalc/ppstmx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/seams.h"
#include "engine/propcalc/ppeval.h"
#include "engine/propcalc/ppprpt_seams.h"
#include "engine/propcalc/tests/ppprpt_fakes.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace ppstmx_test {

namespace io = keld::platform;

// 1.01325 bar of the input lines, in Pa as the store holds it.
constexpr float kP = 101325.0f;

// Nitrogen (stream 3) and steam (stream 1) at 1.01325 bar, both vapour only,
// in units system 4 (K, bar, kJ/kg, kg/m3, kJ/kg K, cP, W/m K). Synthetic
// curves with specific heats of 1.04 and 2.0 kJ/kg K.
void buildNitrogenAndSteam() {
  resetPropcalcBlocks();
  // The enthalpies fit the specific heats: 1.04 * 40 K = 41.6 for nitrogen, 2.0 * 26.85 K = 53.7
  // for steam. The two streams fill levels 1 and 2, which is why the tests look for the mixture on
  // level 3.
  fixtures::readPropertyLines({
      "301 S    4 NITROGEN",
      "302 3 0 1 1",
      "303 1.01325 1 28.0134 350 550",
      "304 1 0 0 5 2 0",
      "321 380 420 460 500",
      "322 0 41.6 83.2 124.8",
      "323 1 1 1 1",
      "331 380 420 460 500",
      "332 0.898 0.8125 0.742 0.683",
      "333 1.04 1.042 1.045 1.049",
      "334 0.0215 0.0232 0.0248 0.0264",
      "335 0.031 0.0335 0.036 0.0385",
      "301 S    4 STEAM",
      "302 1 0 1 1",
      "303 1.01325 1 18.01527 350 550",
      "304 1 0 0 4 2 0",
      "321 373.15 400 450 500",
      "322 2676 2729.7 2829.7 2929.7",
      "323 1 1 1 1",
      "331 373.15 400 450 500",
      "332 0.5975 0.555 0.49 0.44",
      "333 2.0 2.0 2.0 2.0",
      "334 0.0123 0.0133 0.0152 0.0173",
      "335 0.0251 0.027 0.031 0.035",
  });
  fixtures::copyInputTablesToStore();
  fixtures::completeInputLevels();
}

class SteamMixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp is also called from inside a test, once for each table row, so it has to clear
    // whatever an earlier run left, including open units, counts and the recorded list.
    io::closeAllUnits();
    resetCommons();
    resetSeams();
    resetPropertySeams();
    resetGenerationCalls();
    fakes::installGenerationFakes();
    io::openUnitMemory(61, "printout");
    io::openUnitMemory(62, "scratch pad");
    counts.fill(0);
    completed.clear();
    // The recorders go in after the fakes are installed, since they replace some of the same
    // entries.
    GenerationCalls& g = generationCalls();
    g.PPTHXD = [this](int lev, const FArray<int, 25>&) {
      completed.push_back("PPTHXD " + std::to_string(lev));
    };
    g.PPEQTX = [this](int lev) { completed.push_back("PPEQTX " + std::to_string(lev)); };
    g.PPMWDF = [this](std::span<int>, int lev, const FArray<int, 25>&,
                      const FArray<float, 26, 3, 25>&, FArray<float, 15>&,
                      MessageCounts&) { completed.push_back("PPMWDF " + std::to_string(lev)); };
    g.PPLVFN = [this](std::span<int>, int lev, int, MessageCounts&) {
      completed.push_back("PPLVFN " + std::to_string(lev));
    };
    propertySeams().PPWTAB = [this](std::span<int>, int, int mode, int lev, int) {
      completed.push_back("PPWTAB " + std::to_string(mode) + " " + std::to_string(lev));
    };
  }
  void TearDown() override {
    // The recorders hold a pointer to this fixture while the call table is global, so they must be
    // removed before the fixture goes away.
    resetGenerationCalls();
    resetPropertySeams();
    io::closeAllUnits();
  }

  // The output control copy that the driver leaves (the store's reset
  // clears it).
  static void printUnits() {
    ppcntl.ICTLC.fill(0);
    ppcntl.ICTLC(1) = 61;
    ppcntl.ICTLC(2) = 62;
    ppcntl.ICTLC(3) = 60;
    ppcntl.ICTLC(7) = 1;
  }

  // A part's record at (kP, t), as the set-up evaluates it.
  static PropertyPoint partAt(int stream, float t) {
    PropertyPoint r;
    r.fill(0.0f);
    // Pressure and temperature go in through places 21 and 22; the tests then read the vapour
    // specific heat from place 12 and the enthalpy from place 23.
    r(21) = kP;
    r(22) = t;
    int status = 0;
    PPEVAL(stream, kEvalPhaseFractions, 1, 0, 3, r, status);
    return r;
  }

  MessageCounts counts;
  std::vector<std::string> completed;
};

TEST_F(SteamMixture, NitrogenWithTwentyPercentSteam) {
  buildNitrogenAndSteam();
  int stream = 0;
  PPSTMX(3, 1, 0.2f, stream, counts);
  // Stream 2 is free, but a 0 on entry asks for one above the highest number in use, here 3, and
  // not for the first gap.
  ASSERT_EQ(stream, 4) << "the next stream number";
  EXPECT_EQ(counts(1), 0);
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(ppstrd.LEVRNG(k, 4), 3);
  EXPECT_EQ(pplevd.LEVSTR(3), 4);
  EXPECT_EQ(pplevd.KDSRC(3), 1);
  EXPECT_EQ(pplevd.KPHASE(3), 1) << "both parts vapour";
  EXPECT_FLOAT_EQ(pplevd.PLEVEL(3), kP);
  EXPECT_EQ(ppstrd.MIXPRT(1, 4), 3);
  EXPECT_EQ(ppstrd.MIXPRT(2, 4), 1);
  EXPECT_EQ(ppstrd.MIXPHS(1, 4), 1);
  EXPECT_EQ(ppstrd.MIXPHS(2, 4), 1);
  EXPECT_EQ(ppstrd.MIXCUR, 4);
  EXPECT_EQ(ppstrd.KNELOK(4), 0);
  EXPECT_FLOAT_EQ(ppstrd.MIXFRC(4), 0.2f);
  // Mass fractions become mole fractions: 0.8 / 28.0134 = 0.02856 and 0.2 / 18.01527 = 0.01110
  // give z1 of about 0.720 and a mixture molar mass of about 25.21.
  const float a1 = 0.8f / 28.0134f;
  const float z1 = a1 / (a1 + 0.2f / 18.01527f);
  EXPECT_FLOAT_EQ(ppstrd.WMSTRM(4), z1 * 28.0134f + (1.0f - z1) * 18.01527f);
  EXPECT_EQ(ppstrd.ICOMP1(4), 1);
  EXPECT_EQ(ppstrd.ICOMPN(4), 2);
  EXPECT_EQ(ppstrd.ICOMP1(3), 0) << "the parts keep their own component ranges";
  // The name is kept by level, not by stream, states the mass percentages and is padded with
  // blanks to 40 characters.
  EXPECT_EQ(ppindt.SNAMEL(3), "= Stream 3 (80.0%) + STEAM (20.0%)      ");

  // The nitrogen curve's temperatures, all vapour; the vapour table at each.
  ASSERT_EQ(pplevd.IBUBDW(3, 3), 4);
  EXPECT_EQ(pplevd.NLQPTS(3), 0);
  EXPECT_EQ(pplevd.NVPPTS(3), 4);
  const float temps[] = {380.0f, 420.0f, 460.0f, 500.0f};
  for (int j = 1; j <= 4; ++j) {
    SCOPED_TRACE(j);
    const float t = temps[j - 1];
    EXPECT_NEAR(pptabs.THXTAB(j, 1, 3), t, 1e-3f);
    EXPECT_FLOAT_EQ(pptabs.THXTAB(j, 3, 3), 1.0f);
    const PropertyPoint n2 = partAt(3, t);
    const PropertyPoint steam = partAt(1, t);
    EXPECT_FLOAT_EQ(pptabs.VAPTAB(j, 1, 3), t);
    // Specific heats are weighted by mole fraction, whereas the enthalpy of the top point is
    // weighted by mass, 0.8 to 0.2. Swapping the two weightings breaks this test.
    EXPECT_FLOAT_EQ(pptabs.VAPTAB(j, 3, 3), z1 * n2(12) + (1.0f - z1) * steam(12));
    if (j == 4) {
      EXPECT_FLOAT_EQ(pptabs.THXTAB(4, 2, 3), 0.8f * n2(23) + 0.2f * steam(23))
          << "the top point: the parts' mass-weighted enthalpies";
    }
  }
  // Below the top the enthalpy is carried down with the mean specific heat.
  for (int j = 3; j >= 1; --j) {
    // From 500 down to 460 K the mean specific heat is about 1.31 kJ/kg K, so the enthalpy falls
    // by some 53 kJ/kg. Each point builds on the one above it, so an error at the top shifts the
    // whole curve.
    const float cv = 0.5f * (pptabs.VAPTAB(j, 3, 3) + pptabs.VAPTAB(j + 1, 3, 3));
    EXPECT_NEAR(pptabs.THXTAB(j, 2, 3),
                pptabs.THXTAB(j + 1, 2, 3) +
                    cv * (pptabs.THXTAB(j, 1, 3) - pptabs.THXTAB(j + 1, 1, 3)),
                1.0f);
    EXPECT_LT(pptabs.THXTAB(j, 2, 3), pptabs.THXTAB(j + 1, 2, 3));
  }
  // PPEQTX and PPMWDF have recorders too, so this also checks that a mixture of two vapours runs
  // neither.
  EXPECT_EQ(completed, (std::vector<std::string>{"PPTHXD 3", "PPLVFN 3", "PPWTAB 2 3"}));
}

TEST_F(SteamMixture, DatabankPartsAndStreamNumbers) {
  buildNitrogenAndSteam();
  // Chosen so that both parts hold equal moles: 0.8 / 72 = 0.2 / 18. The mixture's molar mass is
  // then (72 + 18) / 2 = 45.
  ppstrd.WMSTRM(3) = 72.0f;
  int seen = 0;
  generationCalls().PPDBPT = [&seen](int code, int, int, int, int, PropertyPoint& r, int& st) {
    seen = code;
    // The fake returns 28.96 for code 2, so the air case below can tell whether the mixture used
    // the databank's molar mass or the fixed 28.4.
    r(9) = r(37) = r(38) = code == 2 ? 28.96f : 18.0f;
    r(23) = 2.7e6f;
    st = 0;
  };
  // 20 % steam by mass with a part 1 of molar mass 72: half the moles.
  int stream = 0;
  PPSTMX(3, kMixSteam, 0.2f, stream, counts);
  EXPECT_EQ(stream, 4);
  EXPECT_EQ(seen, 1);
  EXPECT_FLOAT_EQ(ppstrd.WMSTRM(4), 45.0f);
  EXPECT_EQ(ppstrd.MIXPRT(2, 4), kMixSteam);

  // Air is weighed as 28.4 and named so.
  stream = 0;
  // The number had to go back to 0, since the first call returned 4 in it. With 28.4 the molar
  // mass comes to about 55.09; with 28.96 it would be about 55.50.
  PPSTMX(3, kMixAir, 0.2f, stream, counts);
  EXPECT_EQ(stream, 5);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(ppindt.SNAMEL(4), "= Stream 3 (80.0%) +  AIR  (20.0%)      ");
  const float a1 = 0.8f / 72.0f;
  const float z1 = a1 / (a1 + 0.2f / 28.4f);
  EXPECT_FLOAT_EQ(ppstrd.WMSTRM(5), z1 * 72.0f + (1.0f - z1) * 28.4f);
}

TEST_F(SteamMixture, WhereTheStoreHasNoRoom) {
  struct Case {
    int lastStream;  // streams 3 .. lastStream get a level each from level 3 on
    int given;
    int expected;
    bool made;
    const char* why;
  };
  const Case cases[] = {
      {14, 0, 15, true, "14 streams in use: the mixture becomes stream 15"},
      {15, 0, 0, false, "15 streams in use: nothing happens"},
      {4, 5, 5, true, "a stream number one above the highest is taken"},
      {4, 6, 6, false, "a stream number beyond that is refused"},
      {4, 16, 16, false, "stream numbers end at 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    buildNitrogenAndSteam();
    // An entry in LEVSTR is enough to make a stream number count as used: with 3 to 14 entered,
    // the next one is 15.
    for (int s = 3; s <= c.lastStream; ++s)
      pplevd.LEVSTR(s) = s;
    int stream = c.given;
    PPSTMX(3, 1, 0.2f, stream, counts);
    // A refused call leaves the number as it was given, so 6 and 16 come back unchanged; only the
    // recorded list tells refusal from success.
    EXPECT_EQ(stream, c.expected);
    EXPECT_EQ(completed.empty(), !c.made);
  }
}

TEST_F(SteamMixture, ACurveOfMoreThanTwentySixPointsIsRefused) {
  resetPropcalcBlocks();
  std::vector<std::string> l;
  // Writes one input record of six equally spaced values. Four records each for temperature,
  // enthalpy and vapour fraction give 24 points from 300 to 415 K, all liquid.
  auto row = [](const char* rec, float first, float step) {
    std::string s = rec;
    for (int k = 0; k < 6; ++k)
      s += " " + std::to_string(first + step * static_cast<float>(k));
    return s;
  };
  fixtures::readPropertyLines(
      {"301 S    4 HYDROCARBON", "302 1 0 2 1", "303 1.01325 1 72 250 550", "304 1 0 0 1 2 0",
       row("321", 300.0f, 5.0f), row("321A", 330.0f, 5.0f), row("321B", 360.0f, 5.0f),
       row("321C", 390.0f, 5.0f), row("322", 0.0f, 10.0f), row("322A", 60.0f, 10.0f),
       row("322B", 120.0f, 10.0f), row("322C", 180.0f, 10.0f), row("323", 0.0f, 0.0f),
       row("323A", 0.0f, 0.0f), row("323B", 0.0f, 0.0f), row("323C", 0.0f, 0.0f)});
  fixtures::copyInputTablesToStore();
  fixtures::completeInputLevels();
  ASSERT_EQ(pplevd.IBUBDW(3, 1), 24);
  // Has to come after the store is built, because the reset would clear the units; the error text
  // is then looked for on unit 62.
  printUnits();
  // The mixture's dew point below the curve (with the point 5 K below it)
  // and its bubble point above: 27 points.
  generationCalls().PPDEWT = [](int, int, int, float& t, float, std::span<float>,
                                std::span<const float>, std::span<float>, int&) { t = 200.0f; };
  generationCalls().PPBUBT = [](int, int, int, float& t, float, std::span<const float>,
                                std::span<float>, std::span<float>, int&) { t = 600.0f; };
  int stream = 0;
  PPSTMX(1, kMixTwoPhaseSteam, 0.2f, stream, counts);
  // No number is handed out, and the failure counts as one error in counts(1).
  EXPECT_EQ(stream, 0);
  EXPECT_EQ(counts(1), 1);
  const auto* pad = io::memoryRecords(62);
  ASSERT_NE(pad, nullptr);
  bool found = false;
  for (const std::string& line : *pad)
    found = found || line.rfind(" *** ERROR P35 *** PROPERTY ERRORS FROM NORV :", 0) == 0;
  EXPECT_TRUE(found);
  // Level 1 holds the hydrocarbon, so level 2 is where the mixture was being built; both its level
  // entry and its stream range must be empty again.
  EXPECT_EQ(pplevd.LEVSTR(2), 0) << "the level is not kept";
  EXPECT_EQ(ppstrd.LEVRNG(1, 2), 0);
  EXPECT_TRUE(completed.empty());
}

}  // namespace ppstmx_test
}  // namespace keld::engine
