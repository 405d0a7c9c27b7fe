// The design window over a real design run: the engine's design deck
// design_glycol.KDI run through the assembled engine, its results read back
// and the deck read into the program's data set; the window loaded in SI and
// in British units, each tab's picture taken, and a design picked on the
// feasible area of the chart by a click; the flow orientation shown and
// applied as the engine reads it.

#include <gtest/gtest.h>

#include <QTest>
#include <cctype>
#include <filesystem>

#include "app/controls/testing/widget_testing.h"
#include "app/design/design_chart.h"
#include "app/design/design_globals.h"
#include "app/design/forms/frm_design.h"
#include "app/design/tests/design_program_fixture.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/deck_writer.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/shell/unit_set_change.h"
#include "app/util/services/case_names.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/geometry_blocks.h"
#include "engine/inputphase/inprun.h"
#include "engine/reports/description_tables.h"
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

// An orientation's name with only its letters, in capitals: the window's
// "Co-current" and the engine's "CO-CURRENT" are one name.
std::string letters(std::string_view text) {
  std::string out;
  for (char c : text)
    if (std::isalpha(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The engine's input phase over `deck`: the flow arrangement it keeps and its
// own name of it (the option text its reports print).
struct EngineOrientation {
  int code = -1;
  std::string name;
};
EngineOrientation engineReading(const std::string& deck) {
  EngineOrientation r;
  if (!engine::test::startInputPhase(deck, 2)) return r;
  int status = 2, jexec = 2, jinput = 2, ncase = 1;
  engine::RunControl rc;
  engine::INPRUN(status, jexec, jinput, ncase, rc);
  r.code = engine::qgunit.JFOTSQ;
  engine::test::stopAssembledEngine();
  int code = r.code, table = 4, length = 0;
  std::string text;
  engine::OPTTXT(code, table, text, length);
  r.name = letters(text.substr(0, static_cast<std::size_t>(length)));
  return r;
}

TEST_F(DesignGlycol, EachOrientationIsShownAndAppliedAsTheEngineReadsIt) {
  frmDesign& w = load(0);
  // Apply of each entry of the list (each a change from the one before),
  // confirmed: the case saved and read by the engine holds that orientation.
  for (int index : {1, 2, 0}) {
    SCOPED_TRACE(index);
    w.cmbDcFlow->ListIndex(index);
    const std::string shown = w.cmbDcFlow->Text();
    prompt.boxes.clear();
    prompt.answers = {platform::kIdYes};
    w.cmdDcApply->setEnabled(true);
    w.cmdDcApply->click();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].rfind("Data Changed|", 0), 0u) << prompt.boxes[0];
    const std::string deck = folder.file("applied" + std::to_string(index) + ".KDI");
    ASSERT_EQ(sb_WriteInputCards(deck, caseWriteContext()), DeckWriteResult::Written);
    const EngineOrientation e = engineReading(deck);
    EXPECT_EQ(e.name, letters(shown)) << "code " << e.code;
  }
  design.reset();

  // Each code of the case shown by the engine's name of it.
  for (std::int16_t code : {1, 2, 3}) {
    SCOPED_TRACE(code);
    datamodel::ItemDataType value = fn_vCaseItemCodeValue(105, 6, code);
    std::int16_t type = 0;
    sb_PutInputValue(105, 6, 0, 0, value, type);
    gbInputChanged = false;
    int engineCode = code, table = 4, length = 0;
    std::string text;
    engine::OPTTXT(engineCode, table, text, length);
    frmDesign& shown = load(0);
    EXPECT_EQ(letters(shown.cmbDcFlow->Text()),
              letters(text.substr(0, static_cast<std::size_t>(length))));
    design.reset();
  }
}

}  // namespace frm_design_glycol_test
}  // namespace keld::app::designforms::testing
