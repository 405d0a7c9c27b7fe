// The design window over a real design run: the engine's design deck
// design_glycol.KDI run through the assembled engine, its results read back
// and the deck read into the program's data set; the window loaded in SI and
// in British units, each tab's picture taken, and a design picked on the
// feasible area of the chart by a click.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "app/controls/testing/widget_testing.h"
#include "app/design/design_chart.h"
#include "app/design/design_globals.h"
#include "app/design/forms/frm_design.h"
#include "app/design/tests/design_program_fixture.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputfile/deck_reader.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/shell/unit_set_change.h"
#include "app/util/services/case_names.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace keld::app::designforms::testing {
namespace frm_design_glycol_test {

namespace fs = std::filesystem;

class DesignGlycol : public design::testing::DesignProgramTest {
 protected:
  void SetUp() override {
    DesignProgramTest::SetUp();
    sb_BuildResultsTexts();
    fs::copy_file(std::string(KELD_SOURCE_DIR) + "/engine/assembly/tests/decks/design_glycol.KDI",
                  folder.file("glycol.KDI"));
    engine::test::startAssembledEngine(true);
    engine::test::runDeck(folder.file("glycol.KDI"), folder.path());
    engine::test::stopAssembledEngine();
    gsCaseStem = folder.file("glycol");
    sb_ReadResults();
    ASSERT_TRUE(gbResultsAvailable);
    ASSERT_GT(giCalcOption, 9) << "a design run";
    window.casePath = folder.file("glycol.KDI");
    ASSERT_EQ(sb_ReadInputCards(folder.file("glycol.KDI")), 0);
    gbInputChanged = false;
    prompt.boxes.clear();
    services.run = [this](std::int16_t) { ++runs; };
  }
  void TearDown() override {
    design.reset();
    DesignProgramTest::TearDown();
  }
  // The window loaded over the case in SI (0) or with every block of the
  // case converted to British units (1), as the preferences' units page
  // converts them.
  frmDesign& load(std::int16_t units) {
    if (units == 1) {
      UnitsPage page;
      sb_BuildUnitsRows(page);
      for (std::size_t r = 0; r < page.rows.size(); ++r) {
        if (!page.rows[r].visible || page.rows[r].listIndex == 1) continue;
        page.rows[r].listIndex = 1;
        page.m_iUnitsChanged[r] = 2;
        sb_StoreTheNewUnits(page, static_cast<std::int16_t>(r));
      }
      gbInputChanged = false;
    }
    design = std::make_unique<frmDesign>(services);
    design->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(design.get()));
    return *design;
  }
  ::testing::AssertionResult picture(const std::string& name) {
    QApplication::processEvents();
    return app::testing::matchesControlImage(design.get(), name, KELD_TEST_DIR,
                                             KELD_TEST_OUTPUT_DIR);
  }
  // A point of the chart, in its units, where the pointer finds a feasible
  // design: the middle one of those on a grid of the axes.
  QPointF feasiblePoint(frmDesign& w) {
    std::vector<QPointF> found;
    const controls::Graph& g = *w.gphDc;
    for (int i = 1; i < 60; ++i)
      for (int j = 1; j < 60; ++j) {
        const double x = g.XAxisMin + (g.XAxisMax - g.XAxisMin) * i / 60.0;
        const double y = g.YAxisMin + (g.YAxisMax - g.YAxisMin) * j / 60.0;
        const auto s = design::pointerStatus(w.chart, x, y, g.XAxisMin, g.XAxisMax, g.YAxisMin,
                                             g.YAxisMax);
        if (s.caption == "Feasible Design Area") found.emplace_back(x, y);
      }
    return found.empty() ? QPointF() : found[found.size() / 2];
  }

  platform::test::TestFolder folder;
  DesignServices services;
  int runs = 0;
  std::unique_ptr<frmDesign> design;
};

TEST_F(DesignGlycol, EachTabInSiAndInBritishUnits) {
  struct Case {
    std::int16_t units;
    const char *suffix, *length, *panelLength;
  };
  const Case kCases[] = {{0, "si", "m", "mm"}, {1, "british", "ft", "in"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.suffix);
    frmDesign& w = load(c.units);
    EXPECT_EQ(runs, 0) << "an unchanged case is not run again";
    EXPECT_TRUE(prompt.boxes.empty()) << prompt.boxes.front();
    EXPECT_EQ(w.gphDc->LeftTitle(), std::string("Overall Exch.Width, ") + c.length);
    EXPECT_EQ(w.lblDcPosUnits[0]->Caption(), c.length);
    // The deck's 105 item 6 is 1: counter-current, as the Geometry form shows.
    EXPECT_EQ(w.cmbDcFlow->Text(), "Counter Current");
    EXPECT_TRUE(picture(std::string("glycol_envelope_") + c.suffix));
    if (c.units == 0) {
      w.cmdDcZoom->click();
      w.cmdDcGrid->click();
      w.Command2->click();
      EXPECT_TRUE(picture("glycol_envelope_zoomed_si"));
      w.cmdDcZoom->click();
      w.cmdDcGrid->click();
      w.Command2->click();
    }
    w.tabDesign->Tab(1);
    EXPECT_EQ(w.lblDesUnitIn[0]->Caption(), c.panelLength);
    EXPECT_TRUE(picture(std::string("glycol_design_data_") + c.suffix));
    w.tabDesign->Tab(0);

    // A click on the feasible area picks a design and opens its tab.
    const QPointF at = feasiblePoint(w);
    ASSERT_FALSE(at.isNull()) << "a feasible area on the chart";
    const QPoint pixel = w.gphDc->pixelAt(at.x(), at.y());
    QTest::mouseMove(w.gphDc->viewport(), pixel);
    EXPECT_EQ(w.lblDcStatus->Caption(), "Feasible Design Area");
    QTest::mouseClick(w.gphDc->viewport(), Qt::LeftButton, Qt::NoModifier, pixel);
    ASSERT_EQ(w.tabDesign->Tab(), 2) << (prompt.boxes.empty() ? "" : prompt.boxes.back());
    EXPECT_TRUE(w.cmdDcSim->isEnabled());
    EXPECT_EQ(w.cmdDcSim->Caption(), "Si&mulate");
    for (auto* box : w.txtDesDataOut) EXPECT_FALSE(box->Text().empty());
    EXPECT_EQ(w.gphDc->NumSets(), 5) << "the selected point's cross";
    EXPECT_TRUE(picture(std::string("glycol_selected_") + c.suffix));
    w.tabDesign->Tab(3);
    EXPECT_GE(w.spdAltDesign->MaxRows(), 1);
    EXPECT_TRUE(picture(std::string("glycol_possible_") + c.suffix));
    design.reset();
  }
}

}  // namespace frm_design_glycol_test
}  // namespace keld::app::designforms::testing
