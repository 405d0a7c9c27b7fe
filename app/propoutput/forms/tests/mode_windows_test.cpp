// The results spreadsheet and plot windows in the modes no command opens
// (profile, fin, performance points, design selection), opened by the
// test-support openers in a frame of the test's own: their panels, buttons,
// re-plots and pictures.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/forms/plotter_form.h"
#include "app/propoutput/forms/property_windows.h"
#include "app/propoutput/forms/testing/mode_openers.h"
#include "app/propoutput/forms/vran_spread_form.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/spread_modes.h"
#include "app/propoutput/tests/property_fixture.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"

namespace keld::app::propoutput {
namespace mode_windows_test {

// Opens the windows through the mode openers and checks them with the real buttons and boxes. The
// property fixture below it supplies `boxes`, the texts of the messages shown.
class ModeWindows : public test::PropertyRead {
 protected:
  void SetUp() override {
    PropertyRead::SetUp();
    sb_InitUnitLabelList();
    gsProgramName = "KELD";
    // Set 1 for profiles and fins makes the expected labels those of the first unit set.
    giProfileUnitSet = 1;
    giFinUnitSet = 1;
    giResultsUnitSet = 0;
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1400, 900);
    frame_->Load();
    frame_->Show();
    // Without this the openers find no window maker and return null.
    installPropertyWindows(frame_.get());
  }
  // Closes the windows before the frame that holds them, then resets the globals the openers and
  // clicks have changed, since these outlive the test. The base class is torn down last, in
  // reverse of SetUp.
  void TearDown() override {
    resetPropertyWindows();
    frame_.reset();
    sb_ClearProfileStore();
    sb_ClearFinStore();
    giProfileUnitSet = giFinUnitSet = 0;
    gbDesignSelectOn = false;
    giSelectedDesign = 0;
    PropertyRead::TearDown();
  }
  // processEvents leaves deferred deletions alone, so they are sent explicitly. Without the second
  // call a window closed by a re-plot would still be counted.
  static void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Counts by object name among the frame's child windows; call settle first if a window has just
  // been closed or replaced.
  int windowsOf(const char* name) const {
    int n = 0;
    for (QMdiSubWindow* sub : frame_->area()->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == name) ++n;
    return n;
  }
  // Selects the stream temperatures with the wall, over all points. The last point is read from
  // the store, so the store must be filled before this is called.
  static ProfileSelection temperatures(std::int16_t step) {
    ProfileSelection s;
    s.showWall = true;
    s.property = 2;
    s.first = 1;
    s.last = giProfilePointCount;
    s.step = step;
    return s;
  }
  std::unique_ptr<controls::MdiForm> frame_;
};

// The table starts at step 3, which leaves room to go both ways with the point buttons.
TEST_F(ModeWindows, ProfileTableButtonsAndPlot) {
  modeopeners::fillProfileStore(3, 10);
  fVranSpread* w = modeopeners::openProfileTable(temperatures(3));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->minimumWidth(), 6775);
  controls::Spreadsheet& s = *w->ssVranSpread;
  // Three streams plus the point number, the distance and the wall.
  EXPECT_EQ(s.MaxCols(), 6);
  EXPECT_EQ(s.GetText(3, 1), "Wall ");
  EXPECT_EQ(s.GetText(6, 1), "Stream   3");
  EXPECT_EQ(s.GetText(1, 2), " 1");
  EXPECT_EQ(s.GetText(2, 2), "0.000");
  // Column 4 is stream 1, which starts at 360 - 10 = 350 K; less 273.15 that is 76.85, printed
  // with one decimal.
  EXPECT_EQ(s.GetText(4, 2), "76.9");  // 350 K in degrees C
  const int rows = s.MaxRows();
  // Fewer points doubles the step from 3 to 6, and More points halves it again, so the row count
  // must return to what it was.
  w->bFewerPoints->click();
  EXPECT_EQ(w->state().profileTable.step, 6);
  EXPECT_LT(s.MaxRows(), rows);
  EXPECT_TRUE(w->bMorePoints->isEnabled());
  w->bMorePoints->click();
  EXPECT_EQ(w->state().profileTable.step, 3);
  EXPECT_EQ(s.MaxRows(), rows);

  w->bPlot->click();
  settle();
  // Slot 0 belongs to property 2, the temperature.
  fPlotterControl* plot = plotWindowOfView(gfrmProfilePlotWindows[0]);
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->Caption(), "Temperature (" + gsResultUnitLabels[2][1] + ")");
  EXPECT_EQ(plot->frSelect->title().toStdString(), "Select stream");
  // Entry 0 is unused; 1 to 3 are the streams and 4 is the wall.
  ASSERT_EQ(plot->chSelect.size(), 5u);
  EXPECT_EQ(plot->chSelect[1]->Caption(), "1");
  EXPECT_EQ(plot->chSelect[2]->Caption(), " 2");
  EXPECT_EQ(plot->chSelect[4]->Caption(), "Wall ");
  // The wall box starts a new row at the left, twice as wide.
  EXPECT_EQ(plot->chSelect[4]->Left(), plot->chSelect[1]->Left());
  EXPECT_GT(plot->chSelect[4]->Top(), plot->chSelect[3]->Top());
  EXPECT_EQ(plot->chSelect[4]->Width(), 2 * plot->chSelect[3]->Width());
  EXPECT_EQ(plot->OpSelect[1]->Caption(), "Temperature");
  EXPECT_EQ(plot->OpSelect[2]->Caption(), "Temp Diff");
  EXPECT_TRUE(plot->OpSelect[1]->Value());
  // One curve per stream and one for the wall.
  EXPECT_EQ(plot->PlotContainer1->areas().back().curves.size(), 4u);
  EXPECT_FALSE(plot->bNextStream->isVisible());
}

// Follows a choice from the boxes to the globals and into the next window. A box changes only the
// window's own selection until Plot is clicked, while the temperature mode reaches its global at
// once.
TEST_F(ModeWindows, ProfilePlotReplotsFromItsBoxes) {
  modeopeners::fillProfileStore(3, 10);
  // The wall is shown with its own property, the wall temperature.
  fPlotterControl* plot = modeopeners::openProfilePlot(giProfileWallProp, true, 1);
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->chSelect.size(), 5u);
  plot->chSelect[2]->click();  // stream 2 off
  EXPECT_FALSE(plot->mbSelected[2]);
  EXPECT_TRUE(gbProfileCurveShown[2]);  // reaches the global only with Plot
  plot->OpSelect[2]->click();
  EXPECT_EQ(giProfileTempMode, 2);
  // Plot opens a new window and closes the old one, so one window is left after settle. `plot`
  // must not be used to reach the window from here on; it serves only for the comparison below.
  plot->bSelect->click();
  settle();
  EXPECT_EQ(windowsOf("fPlotterControl"), 1);
  fPlotterControl* diff = plotWindowOfView(gfrmProfilePlotWindows[std::size_t(giProfileWallProp - 2)]);
  ASSERT_NE(diff, nullptr);
  EXPECT_NE(diff, plot);
  EXPECT_FALSE(gbProfileCurveShown[2]);
  EXPECT_EQ(diff->Caption(), "Temperature Difference (" + gsResultUnitLabels[2][1] + ")");
  // Difference mode: no wall box, but the wall choice is kept.
  EXPECT_EQ(diff->chSelect.size(), 4u);
  // Keeping the wall's entry although its box is gone lets the choice survive the change of mode.
  EXPECT_TRUE(diff->mbSelected[4]);
  // Streams 1 and 3; stream 2 was switched off in the former window.
  EXPECT_EQ(diff->PlotContainer1->areas().back().curves.size(), 2u);
  // Everything off: the message, after the old window went.
  for (int i : {1, 3}) diff->chSelect[std::size_t(i)]->click();
  diff->bSelect->click();
  settle();
  EXPECT_EQ(boxes, (std::vector<std::string>{"No streams selected"}));
}

// Starts from the fin table and reaches the plot through its button.
TEST_F(ModeWindows, FinTableAndPlotPanel) {
  modeopeners::fillFinStore(3, 6);
  fVranSpread* table = modeopeners::openFinTable();
  ASSERT_NE(table, nullptr);
  // Six points below two heading rows, and three columns for each of the three fins.
  EXPECT_EQ(table->ssVranSpread->MaxRows(), 8);
  EXPECT_EQ(table->ssVranSpread->MaxCols(), 9);
  // Fin 2 has columns 4 to 6, and its heading stands in the middle one.
  EXPECT_EQ(table->ssVranSpread->GetText(5, 1), "Fin  2");
  EXPECT_EQ(table->ssVranSpread->GetText(1, 3), "1000");
  // The table's Plot button draws the families that are switched on in these globals; opening the
  // table does not set them.
  gbFinPlotFriction = gbFinPlotColburn = true;
  table->bPlot->click();
  settle();
  fPlotterControl* plot = plotWindowOfView(gfrmFinPlotWindow);
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->Caption(), "Friction and Colburn j Factor");
  EXPECT_EQ(plot->frSelect->title().toStdString(), "Select fins");
  ASSERT_EQ(plot->chSelect.size(), 4u);
  EXPECT_EQ(plot->chSelect[3]->Caption(), " 3");
  // The boxes stand two to a row: 1 and 2 side by side, 3 at the left of the next row.
  EXPECT_EQ(plot->chSelect[2]->Top(), plot->chSelect[1]->Top());
  EXPECT_GT(plot->chSelect[3]->Top(), plot->chSelect[1]->Top());
  EXPECT_EQ(plot->chSelect[3]->Left(), plot->chSelect[1]->Left());
  // Three fins in two families; with fin 2 switched off below, two fins leave 4 curves.
  EXPECT_EQ(plot->PlotContainer1->areas().back().curves.size(), 6u);
  EXPECT_EQ(plot->PlotContainer1->areas().back().axes[0].scaleKind, 1);
  plot->chSelect[2]->click();
  plot->bSelect->click();
  settle();
  fPlotterControl* again = plotWindowOfView(gfrmFinPlotWindow);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->PlotContainer1->areas().back().curves.size(), 4u);
  EXPECT_FALSE(gbFinCurveShown[2]);
  EXPECT_EQ(windowsOf("fPlotterControl"), 1);
}

// Two streams of 20 points are enough to step to the last stream and to run out of points at one
// column each.
TEST_F(ModeWindows, PerformanceTableSteps) {
  modeopeners::fillProfileStore(2, 20);
  fVranSpread* w = modeopeners::openPerformanceTable(1, 8);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->minimumWidth(), 8190);
  controls::Spreadsheet& s = *w->ssVranSpread;
  EXPECT_EQ(s.GetText(3, 1), " 1(Inlet)");
  EXPECT_EQ(s.GetText(1, 3), "Temperature");
  EXPECT_FALSE(w->bPrevStream->isEnabled());
  w->bNextStream->click();
  EXPECT_EQ(w->state().performanceTable.stream, 2);
  // Point numbers run on through the streams, so the inlet of stream 2 is point 21.
  EXPECT_EQ(s.GetText(3, 1), " 21(Inlet)");
  EXPECT_FALSE(w->bNextStream->isEnabled());
  // Doubles the columns from 8 to 16. The 20 points do not fit into 16 columns one by one, so
  // every second one is shown.
  w->bMorePoints->click();
  EXPECT_EQ(giPerfVisiblePoints, 16);
  EXPECT_EQ(w->state().performanceTable.step, 2);
}

// Builds a small table by hand, with index 0 unused in both directions. Each value tells its
// place: column 2, row 1 holds 21.
TEST_F(ModeWindows, DesignSelectionClickAndCancel) {
  auto table = std::make_shared<NORVSpreadUtils>();
  table->Col0Width(2000);
  table->Cols(3);
  table->Rows(2);
  NORVSpreadUtils::Items items(4, std::vector<IntoutItem>(3));
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) items[std::size_t(c)][std::size_t(r)].Value(double(c * 10 + r));
  table->IntoutItemProperty(items);
  table->Text({"", "Design 1", "Design 2", "Design 3"});
  table->StringNProperty({"", "Tubes", "Rows"});
  table->Include({0, 1, 1});
  table->IntegerProperty({0, 0, 0});
  table->StringProperty(NORVSpreadUtils::Formats(4, std::vector<std::string>(3, "0")));
  // Differs from the saved name passed below, so that the check after Cancel can tell that the
  // path was put back.
  gsCasePath = "/cases/design.kin";
  fVranSpread* w = modeopeners::openDesignSelection(table, {0, 7, 0, 9}, "/cases/before.kin");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ssVranSpread->GetText(3, 1), "Design 1");
  // Column 5 is entry 5 - 2 = 3. The selection keeps that position, while the title shows the
  // design number stored there, 9.
  w->ssVranSpread_Click(5, 2);
  EXPECT_EQ(giSelectedDesign, 3);
  EXPECT_EQ(w->tbTitle->Text(),
            "To select a design click on the corresponding column\r\nThe currently selected "
            "design is number  9");
  // Column 2 gives entry 0, which is no design, so the click must leave the selection alone.
  w->ssVranSpread_Click(2, 2);
  EXPECT_EQ(giSelectedDesign, 3);
  // Cancelling ends the selection mode, restores the saved case path and closes the window.
  w->bCancel->click();
  settle();
  EXPECT_FALSE(gbDesignSelectOn);
  EXPECT_EQ(gsCasePath, "/cases/before.kin");
  EXPECT_EQ(windowsOf("fVranSpread"), 0);
}

// Draws both plots with all curves on. Four fins fill two full rows of boxes, whereas three
// streams and the wall show the wide wall box on its own row.
TEST_F(ModeWindows, ProfileAndFinPlotPictures) {
  modeopeners::fillProfileStore(3, 12);
  fPlotterControl* profile = modeopeners::openProfilePlot(2, true, 1);
  ASSERT_NE(profile, nullptr);
  settle();
  EXPECT_TRUE(app::testing::matchesControlImage(profile, "plot_profile", KELD_TEST_DIR,
                                                     KELD_TEST_OUTPUT_DIR));
  modeopeners::fillFinStore(4, 7);
  fPlotterControl* fins = modeopeners::openFinPlot(true, true);
  ASSERT_NE(fins, nullptr);
  settle();
  EXPECT_TRUE(app::testing::matchesControlImage(fins, "plot_fins", KELD_TEST_DIR,
                                                     KELD_TEST_OUTPUT_DIR));
}

}  // namespace mode_windows_test
}  // namespace keld::app::propoutput
