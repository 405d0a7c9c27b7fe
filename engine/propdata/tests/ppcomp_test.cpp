#include "engine/propdata/ppcomp.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propdata/ppstrm.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"
#include "property_deck.h"

namespace keld::engine {
namespace {

using test::kPadUnit;

class DataSetChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startCase(control, counts);
    propertySeams().PPNELP = [](std::span<int>, int, int, float, float, MessageCounts&) {};
    propertySeams().PPWSRC = [this](std::span<int>, int, int mode, int number, int layout) {
      reprints.push_back({mode, number, layout});
    };
    propertySeams().PPWSET = [this](std::span<int>, int s) { echoes.push_back(s); };
  }
  void TearDown() override { keld::platform::closeAllUnits(); }

  void deck(std::initializer_list<std::string> lines) { test::feedDeck(control, counts, lines); }
  void run(int streams = 1) {
    std::array<int, 15> flags{};
    std::array<float, 15> pressures{};
    pressures.fill(2.0e5f);
    PPSTRM(control, flags, 0, streams, pressures, counts);
    const std::array<int, 20> options{};
    PPCOMP(control, options, counts);
  }
  std::vector<std::string> messages(const std::string& start) const {
    return test::linesStartingWith(kPadUnit, start);
  }

  IoControl control;
  MessageCounts counts;
  std::vector<std::array<int, 3>> reprints;  // PPWSRC calls: mode, number, layout
  std::vector<int> echoes;
};

TEST_F(DataSetChecks, ComponentTableGapsAreFilledAndConvertedPointByPoint) {
  // British units: deg F, lb/ft3, Btu/lb F, centipoise, Btu/h ft F.
  deck({"401 C    B WATERISH", "402 1 1 0 1", "403 18", "411 100 150 200", "412 50", "413 0.5",
        "414 1", "415 0.1"});
  run();
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(ppcmpd.CMPTAB(k, 2, 1), 50.0f * 16.0185f, 0.01f);
    EXPECT_NEAR(ppcmpd.CMPTAB(k, 3, 1), 0.5f * 4186.8f, 0.01f);
  }
  EXPECT_NEAR(ppcmpd.CMPTAB(1, 1, 1), 310.93f, 0.01f);
  EXPECT_EQ(counts(1), 0) << "a liquid-only set needs no vapour pressures";
  EXPECT_EQ(counts(3), 0);
  EXPECT_TRUE(reprints.empty());
}

TEST_F(DataSetChecks, OneErrorAndTwoWarningsAreCountedAndTheSetReprinted) {
  deck({"401 C    1 GAS", "402 1 1 1 1", "431 30 130", "433 25 26", "434 0.015", "435 0.03"});
  run();
  EXPECT_EQ(counts(1), 1) << "the molecular weight is missing";
  EXPECT_EQ(counts(3), 2) << "two ideal-gas specific heats above the expected range";
  EXPECT_EQ(messages(" *** ERROR P1 *** LINE 403  ITEM 1, IN SET  1  OF COMPONENT DATA:").size(),
            1u);
  EXPECT_EQ(messages(" ** WARNING P11 ** LINE 433  ITEM").size(), 2u);
  ASSERT_EQ(reprints.size(), 1u);
  EXPECT_EQ(reprints[0], (std::array<int, 3>{1, 1, 1}));
}

TEST_F(DataSetChecks, WarningsAloneDoNotReprintAndDatabankSetsAreNotChecked) {
  deck({"401 C    1 GAS", "402 1 1 1 1", "403 18", "431 30 130", "433 25", "434 0.015", "435 0.03",
        "401 C    1 FROMBANK", "402 2 1 2 3 15", "403 -5"});
  run(2);
  EXPECT_EQ(counts(1), 0);
  EXPECT_EQ(counts(3), 2) << "the specific heat is filled into point 2 and warned there too";
  EXPECT_TRUE(reprints.empty());
}

TEST_F(DataSetChecks, VapourPressureCoefficientsNeedTheCriticalPoint) {
  deck({"401 C    1 GAS", "402 1 1 1 1", "403 18", "405 -7.5 1.5 -3 -1", "431 30 130", "433 2",
        "434 0.015", "435 0.03"});
  run();
  EXPECT_EQ(messages(" *** ERROR P1 *** LINE 403  ITEM 2").size(), 1u);
  EXPECT_EQ(messages(" *** ERROR P1 *** LINE 403  ITEM 3").size(), 1u);
  EXPECT_EQ(counts(1), 2);
}

TEST_F(DataSetChecks, LiquidRowsArePackedAndFilled) {
  // One row a point (degrees C, kg/m3, kJ/kg K, centipoise, W/m K).
  deck({"301 S    1 OIL", "302 1 1 0 1", "310 30 900 4 1 0.6", "311 30.0005 901", "312 35 895",
        "313 40 890 4.1 0.9 0.6"});
  run();
  EXPECT_EQ(pplevd.NLQPTS(1), 3) << "a row within 0.001 K of the one before is dropped";
  EXPECT_FLOAT_EQ(pptabs.LIQTAB(2, 1, 1), 308.15f);
  EXPECT_FLOAT_EQ(pptabs.LIQTAB(2, 2, 1), 895.0f);
  EXPECT_FLOAT_EQ(pptabs.LIQTAB(2, 3, 1), 4000.0f) << "missing values come from the row above";
  EXPECT_FLOAT_EQ(pptabs.LIQTAB(2, 4, 1), 0.001f);
  EXPECT_FLOAT_EQ(pptabs.LIQTAB(2, 5, 1), 0.6f);
  EXPECT_FLOAT_EQ(pptabs.LIQTAB(3, 3, 1), 4100.0f);
  EXPECT_EQ(VALSET(pptabs.LIQTAB(4, 1, 1)), 0);
  EXPECT_EQ(counts(1), 0);
}

TEST_F(DataSetChecks, CalculatedStreamWithoutCurveOnItsFirstLevelOnly) {
  deck({"301 S    1 METHANE", "302 1 1 2 3", "303 1", "304 2", "301 S    1 METHANE", "302 1 1 2 3",
        "303 2", "304 2"});
  run();
  EXPECT_EQ(messages(" *** ERROR P10 *** NO PROPERTY DATA GIVEN FOR STREAM 1:").size(), 1u);
  const auto lines = test::unitLines(kPadUnit);
  bool word = false;
  for (const std::string& l : lines)
    word = word || l.find("T-h  DATA EXPECTED.") != std::string::npos;
  EXPECT_TRUE(word);
}

TEST_F(DataSetChecks, FlowrateNearOneIsTreatedOneWayOnly) {
  // 3601.8 kg/h is 1.0005 kg/s: the enthalpy column is a heat load, checked
  // as one (15000 kW lies above its expected range) and then divided.
  deck({"301 S    1 HOT", "302 1 1 0 1", "303 * 3601.8", "304 1", "311 30 40", "312 900 890",
        "313 4 4.1", "314 1 0.9", "315 0.6 0.6", "321 30 40", "322 100 15000", "323 0 0"});
  run();
  EXPECT_NEAR(pptabs.THXTAB(1, 2, 1), 1.0e5f / 1.0005f, 1.0f);
  EXPECT_EQ(messages(" *** STREAM 1 (STREAM DATA SET 1) HAS A FLOWRATE SPECIFED").size(), 1u);
  EXPECT_EQ(messages(" ** WARNING P11 *  Stream 1 item 322.2  :  Stream Heat Load : kW").size(),
            1u);

  // At 1 kg/s the column is specific enthalpies, and nothing is divided.
  test::startCase(control, counts);
  deck({"301 S    1 HOT", "302 1 1 0 1", "303 * 3600", "304 1", "311 30 40", "312 900 890",
        "313 4 4.1", "314 1 0.9", "315 0.6 0.6", "321 30 40", "322 100 15000", "323 0 0"});
  run();
  EXPECT_FLOAT_EQ(pptabs.THXTAB(1, 2, 1), 1.0e5f);
  EXPECT_TRUE(messages(" *** STREAM 1 (STREAM DATA SET 1) HAS A FLOWRATE").empty());
  EXPECT_TRUE(messages(" ** WARNING P11").empty());
}

TEST_F(DataSetChecks, PhaseComponentsTakeDatabankConstantsAndNormalisedFractions) {
  // Water (1) and methane (15) as phase components of a two-phase set, with
  // mole fractions: the databank's molar masses replace the 99 entered.
  deck({"301 S    1 WET GAS", "302 1 1 2 1",      "304 1 0 0 0 2 2",  "311 20 50",
        "312 998 988",        "313 4.18 4.18",    "314 1 0.55",       "315 0.6 0.64",
        "321 20 50 100",      "322 100 500 2600", "323 0 0.5 1",      "331 50 100",
        "332 0.08 0.6",       "333 1.9 2.0",      "334 0.011 0.012",  "335 0.02 0.025",
        "350 1 99",           "350 15 16",        "351 0.99 0.9 0.6", "352 0.01 0.1 0.4",
        "371 0.5 0.3 0.2",    "372 0.5 0.7 0.8"});
  run();
  EXPECT_EQ(counts(1), 0);
  EXPECT_EQ(counts(3), 0);
  EXPECT_EQ(ppeqtb.NCMPPT(1), 2);
  EXPECT_NEAR(ppeqtb.CMPLEV(2, 1, 1), 18.015f, 0.01f);
  EXPECT_NEAR(ppeqtb.CMPLEV(2, 2, 1), 16.043f, 0.01f);
  EXPECT_EQ(ppeqtb.KLSRC4(1), 1) << "every phase component is identified";
  EXPECT_FLOAT_EQ(ppeqtb.XLIQPT(1, 2, 1), 0.9f);
  EXPECT_FLOAT_EQ(ppeqtb.YVAPPT(2, 3, 1), 0.8f);
  const float mw = 0.9f * ppeqtb.CMPLEV(2, 1, 1) + 0.1f * ppeqtb.CMPLEV(2, 2, 1);
  EXPECT_NEAR(ppeqtb.WMLPT(2, 1), mw, 1e-4f) << "the phase molecular weight is computed";
  EXPECT_TRUE(messages(" ** WARNING P20").empty());
}

// A set from input without any data in a stream with components becomes
// calculated (P14); it then gets the tables of its phase, to be made, and is
// in its stream's liquid and vapour table ranges, which a later vapour-only
// set of the stream had begun.
TEST_F(DataSetChecks, RepairedSourceJoinsTheStreamsTableRanges) {
  deck({"301 S    1 LPG", "302 1 2 2 1", "301 S    1 LPG", "302 1 2 1 3", "303 1",
        "401 C    1 PROPANE", "402 1 1 2 3 17 1", "401 C    1 BUTANE", "402 1 2 2 3 18 1"});
  run();
  EXPECT_EQ(messages(" ** WARNING P14 ** STREAM DATA SET 1:").size(), 1u);
  EXPECT_EQ(pplevd.KDSRC(1), 3);
  EXPECT_EQ(pplevd.NLQPTS(1), -1);
  EXPECT_EQ(pplevd.NVPPTS(1), -1);
  EXPECT_EQ(ppstrd.LEVRNG(3, 1), 1);
  EXPECT_EQ(ppstrd.LEVRNG(4, 1), 1);
  EXPECT_EQ(ppstrd.LEVRNG(5, 1), 1);
  EXPECT_EQ(ppstrd.LEVRNG(6, 1), 2);
}

// A component from input that needs a table and has none misses the
// temperature of its first point: the saturated-liquid table unless it is
// vapour only, the ideal-gas table unless it is liquid only.
TEST_F(DataSetChecks, ComponentWithoutTheTablesItsPhaseNeeds) {
  struct Case {
    int phase;
    bool liquid, vapour;
  };
  for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}}) {
    SCOPED_TRACE(c.phase);
    TearDown();
    SetUp();
    deck({"401 C    1 BARE", "402 1 1 " + std::to_string(c.phase) + " 1", "403 18 500 40"});
    run();
    const std::string missing = " *** ERROR P1 *** LINE ";
    EXPECT_EQ(messages(missing + "411  ITEM 1, IN SET  1  OF COMPONENT DATA:").size(),
              c.liquid ? 1u : 0u);
    EXPECT_EQ(messages(missing + "431  ITEM 1, IN SET  1  OF COMPONENT DATA:").size(),
              c.vapour ? 1u : 0u);
    EXPECT_EQ(messages(" *** ERROR P1 ***").size(), (c.liquid ? 1u : 0u) + (c.vapour ? 1u : 0u));
  }
}

}  // namespace
}  // namespace keld::engine
