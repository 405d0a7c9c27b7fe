// The screening on the engine's own design run: design_glycol.KDI runs
// through the assembled engine, the results reader reads its interface file
// (the design correlations and the tube-side curve among it), the program
// reads the deck into its data set, and the design window's procedures
// screen the duty. Every feasible candidate must carry the duty with its
// area, factor and mean difference and take its air at the design air mass
// flux; the limit widths must meet their limits. A design of the duty line
// is then converted into a simulation case, written by the program's deck
// writer, and rated by the engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/design/aadsgscr.h"
#include "app/design/bbdsgscr.h"
#include "app/design/design_data_file.h"
#include "app/design/design_globals.h"
#include "app/design/design_window_model.h"
#include "app/design/macalc.h"
#include "app/design/other_des_calcs.h"
#include "app/design/tests/design_program_fixture.h"
#include "app/design/tests/recording_view.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/deck_writer.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/util/services/case_names.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace keld::app::design::testing {
namespace design_run_test {

namespace eng = keld::engine;
constexpr double kPi = 3.14159;

class DesignRun : public DesignProgramTest {
 protected:
  // Runs the deck at folder/name.KDI through the engine and reads its results.
  void runAndRead(const std::string& name) {
    eng::test::startAssembledEngine(true);
    eng::test::runDeck(folder.file(name + ".KDI"), folder.path());
    eng::test::stopAssembledEngine();
    gsCaseStem = folder.file(name);
    sb_ReadResults();
    ASSERT_TRUE(gbResultsAvailable) << (prompt.boxes.empty() ? "" : prompt.boxes.back());
  }

  platform::test::TestFolder folder;
  RecordingView view;
};

TEST_F(DesignRun, ScreeningOfTheEnginesDesignRun) {
  std::filesystem::copy_file(std::string(KELD_SOURCE_DIR) +
                                 "/engine/assembly/tests/decks/design_glycol.KDI",
                             folder.file("case.KDI"));
  ASSERT_NO_FATAL_FAILURE(runAndRead("case"));
  ASSERT_GT(giCalcOption, 9) << "a design run";
  ASSERT_GE(giHeatCurvePoints[1], 2) << "the tube-side curve";
  ASSERT_GT(gfDesignValue3, 0.0f) << "the design correlations";
  const float engineLength = gfTubeLength, engineWidth = gfUnitWidth;
  const std::int16_t enginePasses = giNumPasses, engineRows = giTubeRows;
  const int engineBays = giBayCount, engineBundles = giBundleCount, engineTubes = giTubesPerBundle;

  window.casePath = folder.file("case.KDI");
  ASSERT_EQ(sb_ReadInputCards(folder.file("case.KDI")), 0);
  ASSERT_TRUE(prompt.boxes.empty()) << prompt.boxes.front();
  DesignServices services;
  std::vector<std::string> steps;
  services.run = [&](std::int16_t mode) { steps.push_back("run " + std::to_string(mode)); };
  services.unloadWindow = [&] { steps.push_back("unload"); };
  DesignWindowModel m(view, services);
  m.m_iGeomUnitSet = giGeomUnitSet;
  m.m_iUnitSet = giGeomUnitSet;
  m.m_iUnitSet2 = giProcUnitSet[2];
  m.sb_RetrieveDesignDataLines();
  // A design data file of zeros: the screening's defaults.
  std::ofstream(gsCaseStem + ".k5d", std::ios::binary) << encodeDesignData({});
  m.sb_ReadDesignDataFile();
  EXPECT_FLOAT_EQ(gfMaxBundleWidth, 2.4f);
  EXPECT_FLOAT_EQ(gfDesTubeInT, 368.15f);
  EXPECT_FLOAT_EQ(gfDesTubeOutT, 318.15f);
  EXPECT_FLOAT_EQ(gfDesAirInT, 303.15f);
  EXPECT_FLOAT_EQ(gfDesTubeFlow, 10.0f);
  EXPECT_EQ(giDesRows, 4);
  // Record 105 gives no passes, the design run's geometry none either: the
  // maximum passes of record 170.
  EXPECT_EQ(giDesPasses, enginePasses > 0 ? enginePasses : 8);
  EXPECT_EQ(giDesRows, engineRows);
  EXPECT_FLOAT_EQ(gfDesMaxTubeLength, 12.0f);
  EXPECT_FLOAT_EQ(gfDesMinTubeLength, 4.0f);

  m.sb_InitDesign();
  ASSERT_TRUE(prompt.boxes.empty()) << prompt.boxes.front();
  ASSERT_EQ(giDesignStatus, 2);

  const double p = giDesPasses, Nr = giDesRows, pt = gfDesTubePitch;
  int feasible = 0;
  double dutyWidthAtEngineLength = 0;
  for (int i = 0; i < kCandidates; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (gdCandTubeLength[s] == 0.0) continue;
    ++feasible;
    SCOPED_TRACE("candidate " + std::to_string(i + 1));
    const double N = gfCandTubesPerRow[s], L = gdCandTubeLength[s];
    const double ht = gfTubeHtcRef * std::pow(p / N, gfDesignValue10);
    const double A = Nr * N * kPi * gfDesTubeOD * L;
    const double Q = A * gfCandFFactor[s] * gfCandMTD[s] / (1.0 / gfDesignValue11 + 1.0 / ht);
    EXPECT_NEAR(Q / gfThermalDuty, 1.0, 1e-5);
    EXPECT_NEAR(gdCandWidth[s] / (pt * N), 1.0, 1e-6);
    const double Wa = candidateAirFlow(i);
    EXPECT_NEAR(Wa * gfDesignValue12 * (gfCandAirOutT[s] - gfDesAirInT) / gfThermalDuty, 1.0, 1e-5);
    EXPECT_NEAR(Wa / gfDesignValue8 / (gdCandWidth[s] * L), 1.0, 1e-5);
    const double flow = kPi * gfDesTubeID * gfDesTubeID / (4.0 * p) * Nr * gdCandWidthMaxDp[s] / pt;
    EXPECT_NEAR(p * L * gfDesignValue2 * std::pow(gfDesTubeFlow / flow, gfDesignValue9) /
                    gfDesMaxPressDrop,
                1.0, 1e-5);
    if (i > 0 && gdCandTubeLength[s - 1] > 0.0 &&
        (gdCandTubeLength[s - 1] - engineLength) * (L - engineLength) <= 0.0) {
      const double f = (engineLength - gdCandTubeLength[s - 1]) / (L - gdCandTubeLength[s - 1]);
      dutyWidthAtEngineLength = gdCandWidth[s - 1] + f * (gdCandWidth[s] - gdCandWidth[s - 1]);
    }
  }
  EXPECT_GE(feasible, 10);
  for (auto [width, limit] : {std::pair{gdWidthMinVelocity, gfDesMinVelocity},
                              std::pair{gdWidthMaxVelocity, gfDesMaxVelocity}}) {
    const double area = (width / pt) * Nr * kPi * gfDesTubeID * gfDesTubeID / (4.0 * p);
    EXPECT_NEAR(gfDesTubeFlow / (gfDesignValue13 * area) / limit, 1.0, 1e-5);
  }
  std::printf(
      "engine's design: %d passes, tube length %.4g m, unit width %.4g m, %d bays of %d "
      "bundles, %d tubes a bundle; duty line at that length: width %.4g m; duty %.6g W, curve of "
      "%d points, %d feasible candidates\n",
      enginePasses, engineLength, engineWidth, engineBays, engineBundles, engineTubes,
      dutyWidthAtEngineLength, gfThermalDuty, giCurvePoints, feasible);
  for (int i = 0; i < kCandidates; i += 3)
    std::printf(
        "  %2d: status %2d Tao %.2f K, F %.4f, N %.1f, width %.3f m, length %.3f m, width at dp "
        "%.3f m\n",
        i + 1, giCandStatus[static_cast<std::size_t>(i)],
        gfCandAirOutT[static_cast<std::size_t>(i)], gfCandFFactor[static_cast<std::size_t>(i)],
        gfCandTubesPerRow[static_cast<std::size_t>(i)], gdCandWidth[static_cast<std::size_t>(i)],
        gdCandTubeLength[static_cast<std::size_t>(i)],
        gdCandWidthMaxDp[static_cast<std::size_t>(i)]);

  // Two passes of two rows, as the chart's Apply would set them: with more
  // passes than rows a bundle of an odd number of tubes a row cannot be
  // shared out, which the engine refuses.
  giDesPasses = 2;
  m.sb_InitDesign();
  ASSERT_EQ(giDesignStatus, 2);
  for (int i = 1; i < kCandidates; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const double a = gdCandTubeLength[s - 1], b = gdCandTubeLength[s];
    if (a > 0.0 && b > 0.0 && (a - engineLength) * (b - engineLength) <= 0.0)
      std::printf("duty line of 2 passes at the engine's tube length: width %.4g m\n",
                  gdCandWidth[s - 1] +
                      (engineLength - a) / (b - a) * (gdCandWidth[s] - gdCandWidth[s - 1]));
  }
  // The feasible candidate nearest the middle of the duty line.
  int chosen = -1;
  for (int i = 0; i < kCandidates; ++i)
    if (gdCandTubeLength[static_cast<std::size_t>(i)] > 0.0 &&
        (chosen < 0 || std::abs(i - 20) < std::abs(chosen - 20)))
      chosen = i;
  ASSERT_GE(chosen, 0);
  gdSelWidth = gdCandWidth[static_cast<std::size_t>(chosen)];
  gdSelTubeLength = gdCandTubeLength[static_cast<std::size_t>(chosen)];
  sb_CheckBaysAndBundles();
  ASSERT_EQ(giDesignStatus, 2) << (prompt.boxes.empty() ? "" : prompt.boxes.back());
  sb_SelectedDesignResults();
  gfSelAirFlow = static_cast<float>(gfDesignValue8 * gdSelWidth * gdSelTubeLength);
  ASSERT_FALSE(gbDesignCalcError);
  const auto design = giAltDesign[1];
  const float fanDiameter = gfAltDesign[1][3];
  const std::int16_t rows = giDesRows, passes = giDesPasses;
  const double length = std::floor(gdSelTubeLength * 1000.0) / 1000.0;

  // No: converted under the case's own name, then written and run as the
  // calculation run would.
  prompt.answers = {platform::kIdNo};
  services.run = [&](std::int16_t mode) {
    steps.push_back("run " + std::to_string(mode));
    ASSERT_EQ(sb_WriteInputCards(folder.file("sim.KDI"), caseWriteContext()),
              DeckWriteResult::Written);
  };
  DesignWindowModel converter(view, services);
  converter.sb_SimulateDesign(1);
  ASSERT_EQ(steps, (std::vector<std::string>{"unload", "run 1"}));

  // The program's writer writes the stream property tables from its property
  // windows' tables, which a deck read in a test leaves empty: the deck that
  // is run keeps the written case up to its stream records and the original
  // stream records after them.
  eng::test::Lines written = eng::test::fileLines(folder.file("sim.KDI"));
  eng::test::Lines deck;
  bool inCase = false;
  for (const std::string& line : written) {
    if (line.rfind("START", 0) == 0) inCase = true;
    if (line.rfind("301 ", 0) == 0) break;
    if (inCase) deck.push_back(line);
  }
  bool streams = false;
  for (const std::string& line : eng::test::fileLines(folder.file("case.KDI"))) {
    if (line.rfind("301 ", 0) == 0) streams = true;
    if (streams) deck.push_back(line);
  }
  eng::test::writeLines(folder.file("rate.KDI"), deck);
  clearResultsStore();
  ASSERT_NO_FATAL_FAILURE(runAndRead("rate"));
  if (std::getenv("KELD_DESIGN_RUN_DUMP") != nullptr) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      std::printf("file %s\n", entry.path().filename().c_str());
    for (const char* ext : {".KDE", ".KDF"})
      for (const std::string& line : eng::test::fileLines(folder.file(std::string("rate") + ext)))
        std::printf("%s\n", line.c_str());
  }
  EXPECT_LE(giCalcOption, 9) << "a rating run";
  EXPECT_NE(std::find(written.begin(), written.end(),
                      std::string("START KELD6 FIX B SIMU  DS01") + std::string(32, ' ') + "0   "),
            written.end())
      << "the case is a simulation case";
  EXPECT_EQ(giBayCount, design[2]);
  // The interface file carries the bundles of a bay (its value 683), as
  // the summary and the data sheets read it: they multiply by the bays.
  EXPECT_EQ(giBundleCount, design[3]) << "bundles per bay";
  EXPECT_EQ(giFansPerBay, design[6]);
  EXPECT_EQ(giTubeRows, rows);
  EXPECT_EQ(giNumPasses, passes);
  EXPECT_EQ(giTubesPerBundle, design[4] * rows);
  EXPECT_NEAR(gfTubeLength, length, 1e-3);
  EXPECT_NEAR(gfFanDiameter, fanDiameter, 1e-3);
}

}  // namespace design_run_test
}  // namespace keld::app::design::testing
