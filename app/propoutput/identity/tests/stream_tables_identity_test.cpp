// The stream property and heat-release tables of the example deck's first
// two cases against the engine's own property tables: every temperature,
// molecular weight and quality the sheet shows is the engine's value as
// the interface file carries it, in the sheet's format.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/property_store.h"
#include "app/propoutput/spread_utils.h"
#include "app/propoutput/stream_tables.h"
#include "app/propoutput/tests/property_fixture.h"
#include "app/propoutput/tests/spread_fakes.h"
#include "app/util/number_text.h"
#include "engine/assembly/tests/deck_edit_support.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/reports/interface_file.h"
#include "engine/reports/interface_properties.h"
#include "engine/reports/report_seams.h"
#include "platform/tests/test_folder.h"

namespace keld::app {
namespace {

namespace eng = keld::engine;

// Sends the value through the writer's record formatter and reads the text back, so that expected
// values carry the same rounding as the file. The value sits in field 2 of a six-field record, so
// the first extraction takes field 1 and the second overwrites it.
float engineValueAsRead(float v) {
  eng::ValueRecord r(6);
  r(2) = v;
  std::istringstream in(r.lines().front());
  double w = 0;
  in >> w >> w;
  return static_cast<float>(w);
}

std::string shownCell(double v, const char* format) { return formatNumberPattern(v, format); }

class StreamTablesIdentity : public test::PropertyRead {
 protected:
  void SetUp() override {
    PropertyRead::SetUp();
    sb_InitUnitLabelList();
    // The window variables outlive a single test, so they are cleared here and again in TearDown;
    // no test starts with a pointer to a window of an earlier one.
    gfrmStreamPropSpread = gfrmTHXSpread = gfrmCompSpread = nullptr;
  }
  void TearDown() override {
    gfrmStreamPropSpread = gfrmTHXSpread = gfrmCompSpread = nullptr;
    PropertyRead::TearDown();
  }
  // Runs example case `number` and reads its results; the engine's tables
  // as it held them when it wrote the interface file.
  std::unique_ptr<eng::PropertyTables> runExampleCase(int number) {
    eng::test::Lines deck =
        eng::test::fileLines(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
    // With one case in the deck, the tables kept below can only belong to the case whose results
    // are read afterwards.
    deck = eng::test::caseOf(deck, number);
    const std::string path = caseFolder.file("case.KDI");
    eng::test::writeLines(path, deck);
    std::unique_ptr<eng::PropertyTables> kept;
    eng::test::startAssembledEngine(true);
    auto real = eng::reportSeams().WRTITF;
    // Wraps the engine's own writer: the tables are taken first, then the real writer runs and
    // produces the file. The lambda refers to locals of this method, so the engine must run and
    // stop before the method returns.
    eng::reportSeams().WRTITF = [&](eng::OutputWorkingSet& ws, int kind, int ncase, int& status,
                                    eng::RunControl& rc) {
      kept = eng::propertyTables();
      real(ws, kind, ncase, status, rc);
    };
    eng::test::runDeck(path, caseFolder.path());
    eng::test::stopAssembledEngine();
    gsCaseStem = caseFolder.file("case");
    // Emptied so that a message found after the read comes from this case.
    boxes.clear();
    sb_ReadResults();
    // Null if the engine never reached the writer; the caller asserts on it.
    return kept;
  }
  static SpreadDraw si() { return SpreadDraw{1, 1, {}, std::nullopt, true}; }

  platform::test::TestFolder caseFolder;
};

TEST_F(StreamTablesIdentity, ExampleCasesShowTheEnginesValues) {
  for (int number : {1, 2}) {
    SCOPED_TRACE("example case " + std::to_string(number));
    const std::unique_ptr<eng::PropertyTables> tables = runExampleCase(number);
    ASSERT_TRUE(tables);
    ASSERT_TRUE(gbResultsAvailable) << (boxes.empty() ? "" : boxes.front());
    int checked = 0;
    for (int I = 1; I <= eng::kInterfaceTables; ++I) {
      const eng::PropertyTable& t = tables->tables[std::size_t(I - 1)];
      // Stream 0 marks an unused slot. The loop goes on past it because used slots may follow a
      // gap.
      if (t.stream == 0) continue;
      SCOPED_TRACE("table " + std::to_string(I));
      ASSERT_EQ(streamOfSet(I), t.stream);

      // A new window for each table, so no cell left from an earlier one can satisfy a check.
      test::FakeSpreadWindow window;
      NORVStreamPropOutput props;
      props.SetupSpread(window, std::int16_t(t.stream), std::int16_t(I), 6, 6, si());
      ASSERT_TRUE(boxes.empty()) << boxes.front();
      for (int k = 1; k <= t.NL; ++k) {
        const auto& row = t.liquid[std::size_t(k - 1)];
        // Point k stands in row 2 + k, so point 1 is in row 3. The engine's kelvin are shown in
        // Celsius: 300 K gives 26.85.
        EXPECT_EQ(window.sheet.cell(2 + k, 1),
                  shownCell(double(engineValueAsRead(row[0])) - 273.15, "####0.00"))
            << "liquid point " << k;
      }
      for (int k = 1; k <= t.NV; ++k) {
        const auto& row = t.vapour[std::size_t(k - 1)];
        EXPECT_EQ(window.sheet.cell(2 + k, 7),
                  shownCell(double(engineValueAsRead(row[0])) - 273.15, "####0.00"))
            << "vapour point " << k;
        // Vapour values start at column 7, so the sixth value, row[5], falls in column 12; it is
        // shown without conversion.
        EXPECT_EQ(window.sheet.cell(2 + k, 12), shownCell(engineValueAsRead(row[5]), "####0.00"))
            << "vapour point " << k;
      }
      // The first row below the longer table must be blank: with 7 liquid and 3 vapour points,
      // rows 3 to 9 are filled and row 10 is checked.
      EXPECT_EQ(window.sheet.cell(3 + std::max(t.NL, t.NV), 1), "");

      test::FakeSpreadWindow thx;
      NORVTHXOutput heat;
      heat.SetupSpread(thx, std::int16_t(t.stream), std::int16_t(I), si());
      for (int k = 1; k <= t.N2; ++k) {
        const auto& row = t.twoPhase[std::size_t(k - 1)];
        // This sheet runs across: point k is in column 1 + k, with temperature in row 1 and
        // quality in row 3.
        EXPECT_EQ(thx.sheet.cell(1, 1 + k),
                  shownCell(double(engineValueAsRead(row[0])) - 273.15, "####0.00"))
            << "curve point " << k;
        EXPECT_EQ(thx.sheet.cell(3, 1 + k), shownCell(engineValueAsRead(row[2]), "####0.000"))
            << "curve point " << k;
      }
      checked += t.NL + t.NV + t.N2;
    }
    // Without any points the loops above would pass without comparing anything.
    EXPECT_GT(checked, 0);
  }
}

}  // namespace
}  // namespace keld::app
