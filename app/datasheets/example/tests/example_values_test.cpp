/*
 * Runs the first case of the air-cooler example through the engine, reads its results back and
 * checks two data sheets made from them. The expected texts are computed here from the SI results
 * and the unit tables, then formatted by the program's own number formatter. The steps depend on
 * each other: the engine must have written its files before the results are read, and both sheets
 * draw on the globals which that reading fills.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/datasheets/sheet_model.h"
#include "app/datasheets/tema_word_link.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/property_store.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/results/tests/kdf_fixture.h"
#include "app/util/services/case_names.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "keld_test_paths.h"
#include "platform/atomic_file.h"

namespace keld::app {
namespace example_values_test {

class ExampleSheet : public test::ResultsCase {};

// The displayed value of an SI value: divided by the table's factor (the SI
// value of one displayed unit), computed here from the unit tables.
double shown(std::int16_t set, std::int16_t q, double si) {
  return si / gfUnitFactors[static_cast<std::size_t>(set)][static_cast<std::size_t>(q)];
}
std::string text(double v) {
  float f = static_cast<float>(v);
  return fn_sFormatSheetNumber(f);
}

TEST_F(ExampleSheet, ResultValuesOfTheFirstCase) {
  engine::test::Lines deck = engine::test::fileLines(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
  // The example deck may hold several cases; the run gets the first alone, under its own name in
  // the test folder.
  deck = engine::test::caseOf(deck, 1);
  const std::string path = folder.file("case.KDI");
  engine::test::writeLines(path, deck);
  engine::test::startAssembledEngine(true);
  engine::test::runDeck(path, folder.path());
  engine::test::stopAssembledEngine();
  // The stem has no extension and must be set, with the property readers installed, before
  // sb_ReadResults looks for the run's files.
  gsCaseStem = folder.file("case");
  installPropertySectionReaders();
  sb_ReadResults();
  ASSERT_TRUE(gbResultsAvailable);
  // Stops here if the run gave nothing, since comparisons of zero with zero would pass below.
  ASSERT_GT(gfUnitLength, 0);
  ASSERT_GT(gfHeatLoad[1], 0);
  for (std::int16_t set : {1, 2, 3}) {
    SCOPED_TRACE(set);
    SheetValueTexts t;
    sb_ComputeResultValues(set, t);
    // A single blank is what an unfilled entry would show, so these two must differ from it.
    EXPECT_NE(t[0], " ");
    EXPECT_NE(t[5], " ");
    EXPECT_EQ(t[0], text(shown(set, 28, gfUnitLength)));
    EXPECT_EQ(t[1], text(shown(set, 28, gfUnitWidth)));
    EXPECT_EQ(t[2], text(shown(set, 1, gfTotalArea)));
    EXPECT_EQ(t[5], text(shown(set, 8, gfHeatLoad[1])));
    EXPECT_EQ(t[10], text(shown(set, 11, gfFlowRates[1][1])));
    EXPECT_EQ(t[35], text(shown(set, 39, gfFanVolumeFlow)));
    EXPECT_EQ(t[50], text(shown(set, 26, gfBundleWeight)));
    // A temperature needs the offset as well as the factor: 373.15 K is 100 in sets 1 and 3 and
    // 212 in set 2. The sheet shows it rounded to a whole degree.
    const double celsius = gfInletTemp[1] - 273.15;
    const double inlet = set == 2 ? celsius * 1.8 + 32 : celsius;
    EXPECT_EQ(t[19], text(std::nearbyint(inlet)));
    // A temperature difference takes the factor alone: 10 K is 18 in set 2, with no 32 added.
    EXPECT_EQ(t[6], text(set == 2 ? gfMeanTempDiff[1] * 1.8 : gfMeanTempDiff[1]));
  }

  // The word-processor sheet of the same run, in the results' unit set.
  TEMAWordContext context;
  context.gsDataSheetTemplate = KELD_SHEET_TEMPLATE;
  context.sWorkFolder = folder.path();
  context.sCaseName = "case";
  TEMAWordLink link;
  std::optional<std::string> written = link.TEMAWordOutput(context);
  ASSERT_TRUE(written.has_value());
  OdfSheetDocument sheet;
  // load returns an error text, so nullopt means that the document was read.
  ASSERT_EQ(sheet.load(*platform::readWholeFile(*written, 1 << 30)), std::nullopt);
  // The results' own unit set counts when it is 1 or more; otherwise the geometry's set is
  // expected.
  const std::int16_t set = giResultsUnitSet >= 1 ? giResultsUnitSet : giGeomUnitSet;
  EXPECT_EQ(sheet.bookmarkText("cUnits"), set == 2 ? "(BRITISH/US UNITS)" : set == 3 ? "(METRIC UNITS)" : "(SI UNITS)");
  EXPECT_EQ(sheet.bookmarkText("cSIZE"),
            text(shown(set, 28, gfUnitLength)) + " X " + text(shown(set, 28, gfUnitWidth)));
  EXPECT_EQ(sheet.bookmarkText("cTube_OD"), text(shown(set, 4, gfTubeOD[0])));
  EXPECT_EQ(sheet.bookmarkText("cTS_Fluid_Flow"), text(shown(set, 11, gfFlowRates[1][1])));
  EXPECT_EQ(sheet.bookmarkText("cUnitsSlope"), GetUnitsText(set, 10) + "/" + GetUnitsText(set, 28));
  // The inlet and outlet rows hold the API sheet's values; the table-end
  // rows the property table's first and last points.
  SheetValueTexts api;
  sb_ComputeResultValues(set, api);
  EXPECT_EQ(sheet.bookmarkText("cLiq_Density_In"), api[11]);
  EXPECT_EQ(sheet.bookmarkText("cLiq_Density_Out"), api[13]);
  EXPECT_EQ(sheet.bookmarkText("cLiq_Vis_In"), api[21]);
  // The inlet value must not be the first point of the property table, which would show that the
  // two rows had been fed from one source.
  EXPECT_NE(sheet.bookmarkText("cLiq_Density_In"), sheet.bookmarkText("cLiq_Density1"));
  EXPECT_EQ(sheet.bookmarkText("cLiq_Density1"), text(shown(set, 3, gfLiqPropTable[1][2][1])));
  EXPECT_NE(sheet.bookmarkText("cNo_Passes"), "");
  // The tube-side stream's name, as its property section's header gives it.
  ASSERT_GT(gPropStore.gsPropStreamName.size(), 1u);
  const std::string fluid = gPropStore.gsPropStreamName[1];
  EXPECT_FALSE(fluid.empty());
  EXPECT_EQ(sheet.bookmarkText("cFluid_Name"), fluid);
  // The name is also looked for in the results file itself, so a name made up by the reader would
  // not pass.
  const std::string kdf = *platform::readWholeFile(folder.file("case.KDF"), 1 << 30);
  EXPECT_NE(kdf.find("%%PROP"), std::string::npos);
  EXPECT_NE(kdf.find(fluid), std::string::npos);
}

}  // namespace example_values_test
}  // namespace keld::app
