// The design window over a screening whose duty line meets the
// minimum-velocity width at point 12 and whose pressure-drop line meets it
// at point 24: the pointer's status over the chart driven with real mouse
// events, zoom, grid and legend, and the alternative designs table.

#include "app/design/forms/frm_design.h"

#include <gtest/gtest.h>

#include <functional>

#include <QTest>

#include "app/controls/testing/widget_testing.h"
#include "app/design/design_globals.h"
#include "app/design/tests/design_fixture.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace keld::app::designforms::testing {
namespace frm_design_test {

// The chart's screening with the run's passes, rows and an orientation
// outside the list's three.
void envelope() {
  // The shared chart case goes in first, and the run's values are then set over it.
  design::testing::envelopeChartCase();
  giDesPasses = 2;
  giDesRows = 4;
  // The window takes this 5 as the list's first entry: the opening test expects "Counter Current",
  // and after a No to Apply the orientation reads 1.
  giDesFlowOrient = 5;
}

// Each test gets a shown window on its Envelope tab, over globals set to the chart's screening.
// The design state is global, so a test that changes it relies on SetUp putting the screening back
// for the next one.
class FrmDesign : public design::testing::DesignTest {
 protected:
  // The globals are filled before the window is built, and the tab is entered last, once the
  // window is on screen.
  void SetUp() override {
    DesignTest::SetUp();
    envelope();
    // This name shows up in the window's caption and as the title of the refusal boxes, which the
    // tests compare as "KELD|...".
    gsProgramName = "KELD";
    gsProgramFolder = folder.path();
    sb_BuildResultsTexts();
    DesignServices services;
    // The chart's screening stands: entering the Envelope tab redraws it.
    services.screening = [] { envelope(); };
    window = std::make_unique<frmDesign>(services);
    window->show();
    // A failed assertion here ends SetUp and the test body is skipped, so no mouse event is sent
    // to a window that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // As the load ends: the Envelope tab entered.
    window->tabDesign_Click(0);
  }
  std::string status() const { return window->lblDcStatus->Caption(); }
  // Takes axis values, x the tube length and y the overall width, and has the chart turn them into
  // a pixel. The event goes to the viewport, the widget that receives a scroll area's mouse
  // events.
  void pointAt(double x, double y) {
    QTest::mouseMove(window->gphDc->viewport(), window->gphDc->pixelAt(x, y));
  }
  // The window goes first, while the program folder and the design state it was built on still
  // stand.
  void TearDown() override {
    window.reset();
    gsProgramFolder.clear();
    DesignTest::TearDown();
  }
  platform::test::TestFolder folder;  // the program folder, without a fan databank
  // Held by pointer because the window can be built only after SetUp has filled the globals.
  // Declared after the folder, it would also be destroyed before it.
  std::unique_ptr<frmDesign> window;
};

TEST_F(FrmDesign, EnvelopeTabShowsTheChartAndTheRunsParameters) {
  EXPECT_EQ(window->Caption(), "KELD Design");
  EXPECT_EQ(window->tabDesign->TabCaption(3), "&Possible Designs");
  EXPECT_EQ(window->cmbDcFlow->Text(), "Counter Current");
  // The entries carry a leading space before the number, so the run's 2 passes read " 2" and its 4
  // rows " 4".
  EXPECT_EQ(window->txtDcBundle[0]->Text(), " 2");
  EXPECT_EQ(window->txtDcBundle[1]->Text(), " 4");
  EXPECT_EQ(window->gphDc->LeftTitle(), "Overall Exch.Width, m");
  EXPECT_EQ(window->gphDc->YAxisMax, 30.0);
  EXPECT_EQ(window->fraDcInput->Left(), 100);
  EXPECT_EQ(window->fraDcInput->Top(), 350);
  EXPECT_TRUE(app::testing::matchesControlImage(window.get(), "design_envelope", KELD_TEST_DIR,
                                                     KELD_TEST_OUTPUT_DIR));
}

// The points are visited in turn with one window, so each step also shows that the status, pointer
// shape and entries left by the one before are replaced.
TEST_F(FrmDesign, PointerOverTheChartShowsWhereADesignIsFeasible) {
  pointAt(6.6, 11.0);  // clear of every line by more than a pixel
  EXPECT_EQ(status(), "Feasible Design Area");
  EXPECT_EQ(window->gphDc->MousePointer(), 3);
  EXPECT_EQ(window->lblDcStatus->palette().color(QPalette::WindowText),
            controls::Graph::standardColour(2));
  EXPECT_NE(window->txtDcPos[0]->Text(), " ");
  // Too short a tube at a width near that of the feasible point; the pointer shape must fall back
  // from 3 to 0.
  pointAt(3.0, 10.0);
  EXPECT_EQ(status(), "Non-feasible Design Area");
  EXPECT_EQ(window->gphDc->MousePointer(), 0);
  // A length near the feasible one, but a width close to the axis maximum of 30.
  pointAt(8.0, 28.0);
  EXPECT_EQ(status(), "Non-feasible Design Area");
  // A raw pixel in the viewport's corner, because a place outside the axes has no axis values to
  // give pointAt. The position entries then hold one space, not an empty text.
  QTest::mouseMove(window->gphDc->viewport(), QPoint(2, 2));
  EXPECT_EQ(status(), "Outside design envelope");
  EXPECT_EQ(window->txtDcPos[0]->Text(), " ");
  EXPECT_EQ(window->txtDcPos[1]->Text(), " ");
}

// Each button is a toggle whose caption names what the next click will do, so the captions are
// checked along with the chart's state.
TEST_F(FrmDesign, ZoomGridAndLegend) {
  window->cmdDcZoom->click();
  EXPECT_EQ(window->cmdDcZoom->Caption(), "Un&zoom");
  // Apply and the rows entry are locked while zoomed; Apply must come back with the full chart.
  EXPECT_FALSE(window->cmdDcApply->isEnabled());
  EXPECT_FALSE(window->txtDcBundle[1]->isEnabled());
  // The corners at points 12 and 24 span 24 - 12 + 1 = 13 points, and the zoomed chart has two
  // more than that. The width axis drops from 30 to 15.
  EXPECT_EQ(window->gphDc->NumPoints(), 15);
  EXPECT_EQ(window->gphDc->YAxisMax, 15.0);
  window->cmdDcGrid->click();
  EXPECT_EQ(window->cmdDcGrid->Caption(), "Remove &Grid");
  EXPECT_EQ(window->gphDc->GridStyle(), 3);
  window->Command2->click();
  EXPECT_EQ(window->Command2->Caption(), "No &Legend");
  EXPECT_TRUE(window->gphDc->LegendShown());
  EXPECT_TRUE(app::testing::matchesControlImage(window.get(), "design_envelope_zoomed",
                                                     KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  window->cmdDcZoom->click();
  EXPECT_EQ(window->cmdDcZoom->Caption(), "&Zoom");
  EXPECT_TRUE(window->cmdDcApply->isEnabled());
  // This click turns the grid off only if it was still on, so it also shows that leaving the zoom
  // keeps the grid. The same holds for the legend below.
  window->cmdDcGrid->click();
  EXPECT_EQ(window->gphDc->GridStyle(), 0);
  window->Command2->click();
  EXPECT_FALSE(window->gphDc->LegendShown());
}

TEST_F(FrmDesign, AlternativeDesignsTableSortsByItsButtons) {
  sb_BuildResultsTexts();
  // Neither rising nor falling, so an untouched table cannot pass for a sorted one.
  const float ratios[] = {1.12f, 1.05f, 1.08f};
  for (std::size_t d = 1; d <= 3; ++d) {
    // As the design run's test reads these slots, this is 2 bays of 1 bundle, 40 tubes a row and 3
    // fans a bay. The line below puts the area ratio in slot 1 and the fan diameter, 3.048, in
    // slot 3.
    giAltDesign[d] = {0, 8, 2, 1, 40, 1, 3, 1};
    gfAltDesign[d] = {0, ratios[d - 1], 0.5f, 3.048f};
  }
  window->tabDesign->Tab(3);
  window->sb_SS_AltDesign();
  EXPECT_EQ(window->cmdDesTable[2]->Caption(), "Face Area (act/req)");
  // Before sorting, row 1 holds design 1 with its ratio to three decimals; the sort writes the
  // cells anew in another format, " 1.05".
  EXPECT_EQ(window->spdAltDesign->GetText(2, 1), "1.120");
  window->cmdDesTable[2]->click();
  EXPECT_EQ(window->spdAltDesign->GetText(2, 1), " 1.05");
  // The design's number moves with its row: 1.05 belongs to design 2, now first, and design 1's
  // 1.12 ends in row 3.
  EXPECT_EQ(window->spdAltDesign->GetText(0, 1), " 2");
  EXPECT_EQ(window->spdAltDesign->GetText(2, 3), " 1.12");
}

TEST_F(FrmDesign, ClickWithBlankEntriesOrOutsideTheLengthsOpensNothing) {
  // Opened by hand, since a click that closes the tabs could not be told from one that does
  // nothing if they were closed already.
  window->tabDesign->TabEnabled(2, true);
  window->tabDesign->TabEnabled(3, true);
  // Outside the axes the entries are blank: the point holds the click, the
  // tabs close.
  QTest::mouseMove(window->gphDc->viewport(), QPoint(2, 2));
  QTest::mouseClick(window->gphDc->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_FALSE(window->tabDesign->TabEnabled(2));
  EXPECT_FALSE(window->tabDesign->TabEnabled(3));
  // The click is stored as the selected point even though it opens no tab.
  EXPECT_NE(gdSelTubeLength, kNoPointSelected);
  EXPECT_EQ(window->tabDesign->Tab(), 0);
  // Inside the axes but short of the first candidate's length (2.25 m).
  window->tabDesign->TabEnabled(2, true);
  // The same pixel serves the move and the click, and the move comes first so that the position
  // entries follow the pointer before the click.
  const QPoint at = window->gphDc->pixelAt(1.6, 20.0);
  QTest::mouseMove(window->gphDc->viewport(), at);
  QTest::mouseClick(window->gphDc->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_FALSE(window->tabDesign->TabEnabled(2));
  // The length is read back from a whole pixel, hence the tolerance of 0.1 about 1.6.
  EXPECT_NEAR(gdSelTubeLength, 1.6, 0.1);
}

TEST_F(FrmDesign, CalculateRefusesWhatTheChartCannotGive) {
  // A single space and an empty text both count as nothing entered.
  window->txtDcPos[0]->setText(" ");
  window->txtDcPos[1]->setText("");
  window->cmdDcParam->click();
  // A refusal leaves Calculate disabled, and Qt ignores click() on a disabled button, so without
  // this line the next case would not run.
  window->cmdDcParam->setEnabled(true);
  window->txtDcPos[0]->setText("30");
  window->cmdDcParam->click();
  window->cmdDcParam->setEnabled(true);
  window->txtDcPos[0]->setText("");
  // Just short of the first candidate's 2.25 m, so the message asks for a larger length.
  window->txtDcPos[1]->setText("2");
  window->cmdDcParam->click();
  // Boxes are recorded in order as title, text and style joined by bars, so one comparison checks
  // the wording, the order and that no further box came up.
  EXPECT_EQ(prompt.boxes,
            (std::vector<std::string>{
                "KELD|Please enter overall exch.width and/or tube length.|0",
                "KELD|Parameter out of range.  Please enter smaller overall exch.width.|0",
                "KELD|Parameter out of range.  Please enter larger tube length.|0"}));
  EXPECT_FALSE(window->cmdDcParam->isEnabled());
  EXPECT_FALSE(window->tabDesign->TabEnabled(2));
}

TEST_F(FrmDesign, SelectedDesignTabShowsThePanelAndTheCross) {
  sb_BuildResultsTexts();
  // The selected point is set directly, in place of a click on the chart.
  gdSelWidth = 10.0;
  gdSelTubeLength = 7.0;
  window->tabDesign->TabEnabled(2, true);
  window->tabDesign->Tab(2);
  EXPECT_EQ(window->fraDesDataOut->Left(), 200);
  EXPECT_EQ(window->fraDesDataOut->Top(), 800);
  EXPECT_EQ(window->fraDesDataOut->Width(), 6250);
  EXPECT_EQ(window->fraDesDataOut->Height(), 3350);
  // Written as the sum of the offsets that lead to the units column, so a changed width can be
  // traced to its term.
  EXPECT_EQ(window->lblDesOutUnits[6]->Left(), 2950 + 1600 + 100 + 750 + 100);
  EXPECT_EQ(window->cmdDcSim->Top(), 4250);
  EXPECT_EQ(window->cmdDesOutPrint->Left(), 1400);
  EXPECT_EQ(window->cmdDesOutHelp->Left(), 2700);
  EXPECT_EQ(window->gphDc->width(), window->gphDc->height()) << "a square chart";
  EXPECT_EQ(window->lblDesDataOut[0]->Caption(), "Bays/Unit");
  EXPECT_EQ(window->lblDesDataOut[11]->Caption(), "Overall HTC");
  EXPECT_EQ(window->lblDesOutUnits[6]->Caption(), "");
  EXPECT_EQ(window->lblDesOutUnits[7]->Caption(), "m");
  EXPECT_EQ(window->lblDesOutUnits[9]->Caption(), "%");
  // The Envelope tab draws four sets; the fifth is the cross at the selected point and must be
  // gone again on the way back.
  EXPECT_EQ(window->gphDc->NumSets(), 5);
  // The input frame is hidden, but the position entries stay in view on this tab.
  EXPECT_FALSE(window->fraDcInput->isVisible());
  EXPECT_TRUE(window->txtDcPos[0]->isVisible());
  EXPECT_TRUE(app::testing::matchesControlImage(window.get(), "design_selected", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
  // Back on the Envelope tab the selected tabs close again.
  window->m_fExchWidth = 10.0f;
  // 7.5 differs from the selected point's 7.0, so the entries below show that going back refills
  // them from the window's own fields and not from gdSelTubeLength.
  window->m_fTubeLength = 7.5f;
  window->tabDesign->Tab(0);
  EXPECT_FALSE(window->tabDesign->TabEnabled(2));
  EXPECT_EQ(window->txtDcPos[0]->Text(), "10");
  EXPECT_EQ(window->txtDcPos[1]->Text(), "7.5");
  EXPECT_EQ(window->gphDc->NumSets(), 4);
}

TEST_F(FrmDesign, ApplyRefusesPassesAndRowsBeforeAskingAndNoRestoresTheEntries) {
  // The limits on passes are globals quoted in the message; those on rows, 1 and 100, appear
  // without the test setting them.
  giDesMinPasses = 1;
  giDesMaxPasses = 8;
  auto& applyButton = *window->cmdDcApply;
  struct Case {
    const char *passes, *rows, *message;
  } refusals[] = {
      {"99999", " 4", "The Number of Passes chosen is outside the limits of 1 min and 8 max"},
      {" 2", "0", "The Number of Rows chosen is outside the limits of 1 min and 100 max"},
      {" 2", "101", "The Number of Rows chosen is outside the limits of 1 min and 100 max"},
  };
  for (const auto& c : refusals) {
    prompt.boxes.clear();
    window->txtDcBundle[0]->setText(c.passes);
    window->txtDcBundle[1]->setText(c.rows);
    // Enabled by hand so that the click gets through whatever state the last refusal left the
    // button in.
    applyButton.setEnabled(true);
    applyButton.click();
    EXPECT_EQ(prompt.boxes, (std::vector<std::string>{std::string("KELD|") + c.message + "|0"}));
    EXPECT_EQ(giDesRows, 4) << "nothing stored on a refusal";
    EXPECT_EQ(giDesPasses, 2);
  }
  // The selection starts at the second character, past the leading space the window writes. "101"
  // was put in without that space, so its first digit is left out.
  EXPECT_EQ(window->txtDcBundle[1]->selectedText(), "01");
  EXPECT_FALSE(QApplication::overrideCursor()) << "the hourglass is gone";

  // Both changed and answered No, then Yes to resetting the passes.
  prompt.boxes.clear();
  // Answers are used in the order the boxes appear: No to the recalculation, then Yes to resetting
  // the passes.
  prompt.answers = {platform::kIdNo, platform::kIdYes};
  window->cmbDcFlow->ListIndex(1);
  window->txtDcBundle[0]->setText("3");
  window->txtDcBundle[1]->setText("6");
  applyButton.setEnabled(true);
  applyButton.click();
  ASSERT_EQ(prompt.boxes.size(), 2u);
  EXPECT_EQ(prompt.boxes[0],
            "Data Changed|The Tubeside Flow Orientation and the Number of Rows have changed. "
            "Design parameters will be recalculated.  Do you want to continue?|4");
  EXPECT_EQ(prompt.boxes[1], "Reset number of Passes|Do you wish to reset the number of Passes?|4");
  // List positions count from 0 and orientations from 1, so the first entry goes with orientation
  // 1. The screening's 5 is replaced by it even though the change was declined.
  EXPECT_EQ(window->cmbDcFlow->ListIndex(), 0);
  EXPECT_EQ(giDesFlowOrient, 1);
  EXPECT_EQ(giDesRows, 4);
  // The typed 3 passes and 6 rows are dropped, from the globals as well as from the entries.
  EXPECT_EQ(giDesPasses, 2);
  EXPECT_EQ(window->txtDcBundle[1]->Text(), " 4");
  EXPECT_EQ(window->txtDcBundle[0]->Text(), " 2");
  EXPECT_FALSE(applyButton.isEnabled());
  EXPECT_TRUE(window->isVisible()) << "no run";
}

TEST_F(FrmDesign, DesignDataTabPanelAndTheDatabankEntry) {
  window->tabDesign->Tab(1);
  EXPECT_EQ(window->fraDesDataIn->Left(), 500);
  EXPECT_EQ(window->fraDesDataIn->Width(), 3800);
  EXPECT_EQ(window->fraDesDataIn->Height(), 4100);
  // The entries stand 500 apart from a top of 300, which puts the seventh at 3300.
  EXPECT_EQ(window->txtDesDataIn[6]->Top(), 300 + 6 * 500);
  EXPECT_EQ(window->fraDesFanDia->Left(), 4600);
  EXPECT_EQ(window->fraFanDB->Left(), 6900);
  EXPECT_EQ(window->Text1->Left(), 910);
  EXPECT_EQ(window->Text1->Top(), 2350);
  EXPECT_EQ(window->Check1Box->Left(), 150);
  EXPECT_EQ(window->lblDesDataIn[0]->Caption(), "Maximum Bundle Width");
  EXPECT_EQ(window->lblDesUnitIn[2]->Caption(), "mm");
  EXPECT_EQ(window->lblDesUnitIn[3]->Caption(), "");
  EXPECT_EQ(window->Label1->Caption(), "Enter\rdatabank\ridentity.");
  EXPECT_EQ(window->cmdDesOutHelp->Left(), 4400);
  EXPECT_EQ(window->cmdDesOutHelp->Top(), 4150);
  EXPECT_FALSE(window->gphDc->isVisible());
  // The identity can be typed only while the box is ticked.
  EXPECT_FALSE(window->Text1->isEnabled());
  window->Check1Box->click();
  EXPECT_TRUE(window->Text1->isEnabled());
  window->Text1->setText("Mine");
  window->Check1Box->click();
  EXPECT_FALSE(window->Text1->isEnabled());
  EXPECT_EQ(window->Text1->Text(), "Mine") << "clearing keeps the identity";
  // Ticked once more, with "Mine" still in the entry, so that entering the tab again has both a
  // tick and a text to clear.
  window->Check1Box->click();
  // Entering the tab again clears the box and the identity.
  window->tabDesign->Tab(0);
  window->tabDesign->Tab(1);
  EXPECT_EQ(window->Check1Box->Value(), 0);
  EXPECT_EQ(window->Text1->Text(), "");
  EXPECT_FALSE(window->Text1->isEnabled());
  EXPECT_TRUE(app::testing::matchesControlImage(window.get(), "design_data", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
}

// Bad input through the window: each gives its message or an empty cell and
// leaves the window usable (the pointer, a click, Calculate and the zoom
// still answer).
TEST_F(FrmDesign, BadInputTable) {
  giDesMinPasses = 1;
  giDesMaxPasses = 8;
  // One row of the table: act drives the window, boxes lists the exact prompts it must raise, and
  // check looks at what is left afterwards.
  struct Case {
    const char* why;
    std::function<void(frmDesign&)> act;
    std::vector<std::string> boxes;
    std::function<void(frmDesign&)> check;
  };
  // A tube length of 0 marks a candidate without a design. The first kept candidates stay:
  // noDesigns(1) clears from index 1 on and leaves candidate 1.
  auto noDesigns = [](int kept) {
    for (int k = kept; k < kCandidates; ++k) gdCandTubeLength[static_cast<std::size_t>(k)] = 0.0;
  };
  auto calculate = [](frmDesign& w, const char* width, const char* length) {
    w.txtDcPos[0]->setText(width);
    w.txtDcPos[1]->setText(length);
    w.cmdDcParam->setEnabled(true);
    w.cmdDcParam->click();
  };
  auto apply = [](frmDesign& w, const char* passes, const char* rows) {
    w.txtDcBundle[0]->setText(passes);
    w.txtDcBundle[1]->setText(rows);
    w.cmdDcApply->setEnabled(true);
    w.cmdDcApply->click();
  };
  const std::string rowsRefused =
      "KELD|The Number of Rows chosen is outside the limits of 1 min and 100 max|0";
  const Case kCases[] = {
      {"no candidate has a design",
       [&](frmDesign& w) {
         noDesigns(0);
         w.sb_DesignGraph();
         // Zooms in and out again, so the chart is drawn both ways with no candidate to take its
         // range from.
         w.cmdDcZoom->click();
         w.cmdDcZoom->click();
         calculate(w, "5", "");
       },
       // The width is taken, and the selected point's results cannot be had.
       {"Error in Run|There was an error in the design calculation - please check your input "
        "carefully|16"},
       [](frmDesign& w) {
         EXPECT_FALSE(w.tabDesign->TabEnabled(2));
         EXPECT_FALSE(gbDesignCalcError);
       }},
      {"only candidate 1 has a design",
       [&](frmDesign& w) {
         noDesigns(1);
         w.sb_DesignGraph();
         w.cmdDcZoom->click();
         w.cmdDcZoom->click();
       },
       {},
       [](frmDesign& w) { EXPECT_EQ(w.cmdDcZoom->Caption(), "&Zoom"); }},
      {"crossed corners",
       [](frmDesign& w) {
         // The corners are put in reverse order, 30 before 10, a range that would otherwise hold
         // no points.
         w.chart.m_iCornerDutyMinVel = 30;
         w.chart.m_iCornerDpMinVel = 10;
         w.cmdDcZoom->click();
         EXPECT_EQ(w.gphDc->NumPoints(), 2) << "widened to two points";
         w.cmdDcZoom->click();
       },
       {},
       [](frmDesign& w) { EXPECT_EQ(w.gphDc->NumPoints(), 40); }},
      {"passes 99999", [&](frmDesign& w) { apply(w, "99999", " 4"); },
       {"KELD|The Number of Passes chosen is outside the limits of 1 min and 8 max|0"},
       [](frmDesign&) { EXPECT_EQ(giDesPasses, 2); }},
      {"rows 0", [&](frmDesign& w) { apply(w, " 2", "0"); }, {rowsRefused},
       [](frmDesign&) { EXPECT_EQ(giDesRows, 4); }},
      {"rows 101", [&](frmDesign& w) { apply(w, " 2", "101"); }, {rowsRefused},
       [](frmDesign&) { EXPECT_EQ(giDesRows, 4); }},
      {"rows abc", [&](frmDesign& w) { apply(w, " 2", "abc"); }, {rowsRefused},
       [](frmDesign&) { EXPECT_EQ(giDesRows, 4); }},
      {"a pasted 1E400 in a position entry",
       [&](frmDesign& w) {
         // 1E400 is beyond a double. The -1e39 below fits a double but not a float, whose limit is
         // about 3.4e38; it too is refused with the "smaller" wording, and for its width although
         // the length 7 is ordinary.
         calculate(w, "1E400", "");
         calculate(w, "", "1E400");
         calculate(w, "-1e39", "7");
       },
       {"KELD|Parameter out of range.  Please enter smaller overall exch.width.|0",
        "KELD|Parameter out of range.  Please enter smaller tube length.|0",
        "KELD|Parameter out of range.  Please enter smaller overall exch.width.|0"},
       [](frmDesign& w) { EXPECT_FALSE(w.tabDesign->TabEnabled(2)); }},
      {"an inlet density of 0",
       [](frmDesign& w) {
         sb_BuildResultsTexts();
         giAltDesign[1] = {0, 8, 2, 1, 40, 1, 3, 1};
         gfAltDesign[1] = {0, 1.1f, 0.5f, 3.048f};
         // Only the density is zero; the air flow is set, so the blank cell in column 9 comes from
         // the density alone while the area ratio is still shown.
         gfDesignValue14 = 0.0f;
         gfSelAirFlow = 100.0f;
         w.tabDesign->TabEnabled(3, true);
         w.tabDesign->Tab(3);
       },
       {},
       [](frmDesign& w) {
         EXPECT_EQ(w.spdAltDesign->GetText(9, 1), "") << "no air power";
         EXPECT_EQ(w.spdAltDesign->GetText(2, 1), "1.100");
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // All rows share one window, so the screening, the tab and the chart are put back before each.
    // The boxes are cleared last, leaving only those that act raises.
    envelope();
    window->tabDesign->Tab(0);
    window->sb_DesignGraph();
    prompt.boxes.clear();
    c.act(*window);
    EXPECT_EQ(prompt.boxes, c.boxes);
    c.check(*window);
    // The window still answers the pointer.
    QTest::mouseMove(window->gphDc->viewport(), QPoint(3, 3));
    // Two different pixels, so that the second is a real move wherever the pointer stood before. A
    // row that ends on another tab expects an empty status.
    QTest::mouseMove(window->gphDc->viewport(), QPoint(2, 2));
    EXPECT_EQ(status(), window->tabDesign->Tab() == 0 ? "Outside design envelope" : "");
  }
}

// Works without the fixture because it needs its own help service, and so sets up and clears the
// design state itself.
TEST(FrmDesignHelp, HelpFollowsTheTab) {
  design::testing::freshDesignState(true);
  platform::test::TestFolder folder;
  gsProgramFolder = folder.path();
  // Declared before the window that reports into it, so it outlives the window.
  std::vector<int> contexts;
  DesignServices services;
  services.showHelp = [&](std::int32_t c) { contexts.push_back(c); };
  frmDesign window(services);
  window.show();
  for (int tab : {0, 1, 2, 3}) {
    // Enabled first so that each tab can be selected, including those that otherwise stay closed
    // until a design is chosen.
    window.tabDesign->TabEnabled(tab, true);
    window.tabDesign->Tab(tab);
    window.cmdDesOutHelp->click();
  }
  // The help context is 3011 plus the tab's index, so tab 2 gives 3013.
  EXPECT_EQ(contexts, (std::vector<int>{3011, 3012, 3013, 3014}));
  gsProgramFolder.clear();
  design::testing::freshDesignState(false);
}

}  // namespace frm_design_test
}  // namespace keld::app::designforms::testing
