// The results spreadsheet window's commands in the performance, profile,
// fin, design-selection and generic-table modes, over recording windows.

#include <gtest/gtest.h>

#include <memory>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/profile_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/spread_modes.h"
#include "app/propoutput/tests/plot_fakes.h"
#include "app/propoutput/tests/property_fixture.h"
#include "app/propoutput/tests/spread_fakes.h"
#include "app/results/menu/results_menu.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"

namespace keld::app {
namespace spread_modes_test {

// Runs the spreadsheet window's commands against a fake window and checks what reaches the sheet,
// the globals and the window seam. Each test builds a SpreadWindowState with one mode flag set,
// and the command picks its behaviour from that flag. SetUp loads a small store of two streams and
// installs factories that record the windows a command opens, with the plot kind flags at that
// moment. The stores, seams and selection flags are globals shared by all tests, so TearDown has
// to put them back.
class SpreadModes : public test::PropertyRead {
 protected:
  void SetUp() override {
    PropertyRead::SetUp();
    sb_InitUnitLabelList();
    gPropStore.giPropStreamCount = 2;
    giProfilePointCount = 12;
    // Entry 0 is unused, as in the other one-based arrays. Stream 1 owns points 1 to 4 and stream
    // 2 points 5 to 12, so a step to stream 2 must start its table at point 5.
    giProfileFirstPoint = {0, 1, 5};
    giProfileLastPoint = {0, 4, 12};
    giProfileStreamDirection = {0, 1, 1};
    gfProfileDistance.assign(13, 1.0f);
    gfProfileWallTemp.assign(13, 300.0f);
    gvProfileData.assign(13, 3, kProfilePropCount + 1);
    // Property 2 at point p holds 300 + p for both streams, so a cell's value tells which point
    // was read: 305 can only be point 5.
    for (int p = 1; p <= 12; ++p)
      for (int s = 1; s <= 2; ++s)
        gvProfileData.at(std::size_t(p), std::size_t(s), 2) = 300.0f + float(p);
    // Curves 1 and 2 are on and 3 is off; the profile plot test counts its two curves from this.
    gbProfileCurveShown = {false, true, true, false};
    giProfileUnitQty = {};
    giProfileUnitQty[1] = 18;
    giProfileUnitQty[2] = 2;
    gsProfileQuantityNames[1] = "Distance";
    gsProfileQuantityNames[2] = "Temperature";
    PropertyWindowSeam& seam = propertyWindowSeam();
    // The requested sizes are ignored and the sheet gets room for 30 by 30 cells. The vector owns
    // the window through a unique_ptr, so the raw pointer handed out stays valid when the vector
    // grows.
    seam.newSpreadWindow = [this](std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
      spreads.push_back(std::make_unique<test::FakeSpreadWindow>());
      spreads.back()->sheet.maxColumns = 30;
      spreads.back()->sheet.maxRows = 30;
      return spreads.back().get();
    };
    seam.showSpreadWindow = [this](ResultsSpreadWindow*) { ++shownSpreads; };
    seam.newPlotWindow = [this]() -> PlotWindowView* {
      // The kind flags are globals that the next plot command changes, so they are copied while
      // the window is being made. The order is fin, profile, heat release, stream properties.
      kinds.push_back({gbPlotKindFin, gbPlotKindProfile, gbPlotKindThx, gbPlotKindStreamProp});
      plots.push_back(std::make_unique<test::FakePlotWindow>());
      return plots.back().get();
    };
    // Unloading only records the pointer. The window itself lives on in its vector, so a test can
    // still compare addresses and read captions afterwards.
    seam.unloadWindow = [this](void* w) { unloaded.push_back(w); };
    window.sheet.maxColumns = 30;
    window.sheet.maxRows = 30;
  }
  void TearDown() override {
    // This comes before the seam is cleared and before the fixture's vectors go, because the
    // window globals point into those vectors.
    unloadAllPropertyWindows();
    propertyWindowSeam() = {};
    designAdoptionSeam() = {};
    sb_ClearProfileStore();
    sb_ClearFinStore();
    gbDesignSelectOn = false;
    giSelectedDesign = 0;
    gsSavedCaseName.clear();
    gsCasePath.clear();
    // Adopting a design leaves the calculation mode at 2, which would otherwise carry over into
    // the next test.
    giCalcMode = 1;
    PropertyRead::TearDown();
  }
  // The member pointer names the one mode flag to turn on. The table fields are filled for both
  // the performance and the profile mode, so a command that wrongly reached the other mode's table
  // would find data to draw and show up.
  SpreadWindowState modeState(bool SpreadWindowState::*mode) {
    SpreadWindowState s;
    s.*mode = true;
    s.stream = 1;
    s.displaySet = s.requestedSet = 1;
    s.performanceTable.stream = 1;
    s.performanceTable.columns = 8;
    s.performanceTable.rows = 3;
    s.profileTable.first = 1;
    s.profileTable.last = 12;
    s.profileTable.step = 4;
    s.profileTable.property = 2;
    return s;
  }
  test::FakeSpreadWindow window;
  std::vector<std::unique_ptr<test::FakeSpreadWindow>> spreads;
  std::vector<std::unique_ptr<test::FakePlotWindow>> plots;
  std::vector<std::array<bool, 4>> kinds;
  // The seam unloads spreadsheet and plot windows through the same untyped pointer.
  std::vector<void*> unloaded;
  int shownSpreads = 0;
};

TEST_F(SpreadModes, EachCommandReachesItsModesClassOnly) {
  // Performance: the stream steps and the point buttons.
  SpreadWindowState perf = modeState(&SpreadWindowState::performance);
  giPerfVisiblePoints = 8;
  spreadNextStream(window, perf);
  EXPECT_EQ(perf.stream, 2);
  // The first value row of stream 2 is its first point, 5, marked as the inlet.
  EXPECT_EQ(window.sheet.cell(3, 1), " 5(Inlet)");
  spreadPrevStream(window, perf);
  EXPECT_EQ(perf.stream, 1);
  spreadMorePoints(window, perf);
  EXPECT_EQ(giPerfVisiblePoints, 16);
  spreadFewerPoints(window, perf);
  EXPECT_EQ(giPerfVisiblePoints, 8);
  // The text is kept so that the two commands below can be shown to leave the sheet as it was.
  const std::string afterPerformance = window.sheet.cell(3, 1);
  // The pressure steps and unit changes are not the performance table's.
  spreadNextPressure(window, perf);
  spreadChangeUnits(window, perf);
  EXPECT_EQ(window.sheet.cell(3, 1), afterPerformance);
  EXPECT_TRUE(plots.empty());

  // Profile: the point buttons only.
  SpreadWindowState profile = modeState(&SpreadWindowState::profile);
  // A separate window keeps the performance table's cells out of the profile checks.
  test::FakeSpreadWindow profileWindow;
  profileWindow.sheet.maxColumns = profileWindow.sheet.maxRows = 30;
  spreadFewerPoints(profileWindow, profile);
  // The profile table thins its points by a step, so fewer points means a larger step: 4 becomes
  // 8, and more points brings it back to 4.
  EXPECT_EQ(profile.profileTable.step, 8);
  EXPECT_EQ(profileWindow.sheet.cell(1, 2), " 1");
  spreadMorePoints(profileWindow, profile);
  EXPECT_EQ(profile.profileTable.step, 4);
  spreadNextStream(profileWindow, profile);
  EXPECT_EQ(profile.stream, 1);

  // Fins: nothing but the plot.
  SpreadWindowState fins = modeState(&SpreadWindowState::fins);
  test::FakeSpreadWindow finWindow;
  spreadNextStream(finWindow, fins);
  spreadMorePoints(finWindow, fins);
  // The window is new, so an empty cell map proves that neither command wrote anything.
  EXPECT_TRUE(finWindow.sheet.cells.empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SpreadModes, HiddenUnitListKeepsTheWindowsOwnSets) {
  SpreadWindowState perf = modeState(&SpreadWindowState::performance);
  gsProfileFormats[2] = {"", "0.0", "0.0", "0.0"};
  // Requested set 4 asks for kelvin while the display set stays 1. With the list hidden both must
  // come from the window state, so stream 2's first point prints its stored 305 unconverted.
  perf.requestedSet = 4;
  perf.displaySet = 1;
  window.units.visible = false;
  spreadNextStream(window, perf);
  EXPECT_EQ(window.sheet.cell(2, 3), "deg K");
  EXPECT_EQ(window.sheet.cell(3, 3), "305.0");
  window.units.visible = true;
  // The list counts from 0 and the unit sets from 1, so index 1 is set 2. Back on stream 1 the
  // first point holds 301, and 301 x 9 / 5 - 459.67 = 82.13.
  window.units.listIndex = 1;  // British
  spreadPrevStream(window, perf);
  EXPECT_EQ(window.sheet.cell(3, 3), "82.1");  // 301 K in degrees F
}

TEST_F(SpreadModes, FinAndProfilePlotsOpenTheirKindOfWindow) {
  giFinTypeCount = 1;
  giFinPerfPoints = {0, 2};
  giFinPerfMaxPoints = 2;
  gfFinPerfData.assign(2, 4, 3);
  gbFinCurveShown = {false, true};
  gbFinPlotFriction = true;
  SpreadWindowState fins = modeState(&SpreadWindowState::fins);
  spreadPlot(window, fins);
  // The second plot must replace the first: a new window is made, the global moves to it and the
  // earlier one is the only window unloaded.
  spreadPlot(window, fins);
  ASSERT_EQ(plots.size(), 2u);
  EXPECT_EQ(kinds[0], (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(gfrmFinPlotWindow, plots[1].get());
  EXPECT_EQ(unloaded, (std::vector<void*>{plots[0].get()}));
  EXPECT_EQ(plots[1]->caption, "Friction Factor");

  SpreadWindowState profile = modeState(&SpreadWindowState::profile);
  profile.profileProp = 2;
  giProfileUnitSet = 1;
  spreadPlot(window, profile);
  ASSERT_EQ(plots.size(), 3u);
  EXPECT_EQ(kinds[2], (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(gfrmProfilePlotWindows[0], plots[2].get());
  EXPECT_EQ(giPlotProfileProp, 2);
  EXPECT_EQ(plots[2]->graph().curves.size(), 2u);
  // A profile property outside 2 to 16 opens no window.
  for (std::int16_t property : {1, 17}) {
    // 1 and 17 are the values just outside the accepted range; the count of windows must stay at
    // 3.
    profile.profileProp = property;
    spreadPlot(window, profile);
  }
  EXPECT_EQ(plots.size(), 3u);
  // TearDown does not reset this global, so the test does it itself.
  giProfileUnitSet = 0;
}

TEST_F(SpreadModes, DesignSelectionByColumn) {
  SpreadWindowState s = modeState(&SpreadWindowState::selectsDesign);
  // Entry 0 is unused. Design 2 has the number 0 on purpose, to reach the fallback to its
  // position.
  s.designNumbers = {0, 101, 0, 103};
  gbDesignSelectOn = true;
  giSelectedDesign = 1;
  // Columns 1 and 2 and the selected design change nothing.
  for (int col : {1, 2, 3}) spreadCellClick(window, s, col, 4);
  EXPECT_TRUE(window.sheet.colours.empty());
  EXPECT_EQ(window.title, "");
  // The first two columns are not designs, so column 5 selects design 5 - 2 = 3, whose number is
  // 103.
  spreadCellClick(window, s, 5, 2);
  EXPECT_EQ(giSelectedDesign, 3);
  EXPECT_EQ(window.title,
            "To select a design click on the corresponding column\r\nThe currently selected "
            "design is number  103");
  // Row 7 is checked although the click was in row 2: the colour belongs to the whole column.
  // Column 3, the former selection, turns white again.
  EXPECT_EQ(window.sheet.colourOf(3, 7), int(kWhiteColour));
  EXPECT_EQ(window.sheet.colourOf(5, 7), int(kSelectedDesignColour));
  // Design number 0: its column position.
  spreadCellClick(window, s, 4, 2);
  EXPECT_EQ(window.title.substr(window.title.size() - 3), "  2");
  // Outside design selection a click does nothing.
  SpreadWindowState other = modeState(&SpreadWindowState::profile);
  spreadCellClick(window, other, 6, 2);
  // Column 6 would stand for design 4; the selection stays at 2 from the click on column 4.
  EXPECT_EQ(giSelectedDesign, 2);
}

TEST_F(SpreadModes, CloseAdoptsTheDesignInOrder) {
  std::vector<std::string> calls;
  DesignAdoptionSeam& seam = designAdoptionSeam();
  // The callbacks write the state they see into the call text, so the list proves the order of
  // assignments as well as of calls: the mode is already 2 when the caption is set.
  seam.setMainCaption = [&](const std::string& a, const std::string& b) {
    calls.push_back("caption " + a + " " + b + " mode " + std::to_string(giCalcMode));
  };
  seam.updateRecentFiles = [&] { calls.push_back("recent"); };
  // Captured by reference, so the second close can make the split fail without installing the seam
  // again.
  bool splits = true;
  seam.splitFileName = [&](const std::string& p) {
    // The results flag starts true and must already be cleared when the file name is split.
    calls.push_back("split " + p + (gbResultsRead ? " read" : " unread"));
    return splits;
  };
  seam.unloadResultsForms = [&] {
    calls.push_back("unload");
    return true;
  };
  seam.fileSave = [&] {
    calls.push_back("save");
    return true;
  };
  gsCasePath = "/cases/a.kin";
  gsSavedCaseName = "/cases/before.kin";
  gbResultsRead = true;
  SpreadWindowState s = modeState(&SpreadWindowState::selectsDesign);
  EXPECT_TRUE(spreadClose(window, s));
  EXPECT_EQ(calls, (std::vector<std::string>{"caption /cases/a.kin /cases/before.kin mode 2",
                                             "recent", "split /cases/a.kin unread", "unload",
                                             "save"}));
  calls.clear();
  splits = false;
  EXPECT_FALSE(spreadClose(window, s));
  // A failed split is the last call: neither the unload nor the save follows, and the close
  // returns false.
  EXPECT_EQ(calls.back(), "split /cases/a.kin unread");
  EXPECT_EQ(boxes, (std::vector<std::string>{"Error extracting file names"}));
  // Other modes simply close.
  calls.clear();
  SpreadWindowState table = modeState(&SpreadWindowState::streamProps);
  EXPECT_TRUE(spreadClose(window, table));
  EXPECT_TRUE(calls.empty());

  gbDesignSelectOn = true;
  spreadCancel(s);
  EXPECT_FALSE(gbDesignSelectOn);
  // Cancel puts the saved name back as the case path, and the caption then receives the two paths
  // in exchanged order.
  EXPECT_EQ(gsCasePath, "/cases/before.kin");
  EXPECT_EQ(calls, (std::vector<std::string>{"caption /cases/before.kin /cases/a.kin mode 2"}));
}

TEST_F(SpreadModes, RedistributorsAndTheGenericTags) {
  SpreadWindowState s = modeState(&SpreadWindowState::performance);
  spreadRedistributors(s);  // no generic table: nothing
  EXPECT_TRUE(spreads.empty());

  NORVSpreadUtils table;
  s.norvSpread = &table;
  gsRedistributorCaption = "Redistributors";
  giRedistributorCount = 2;
  // The outer index is the redistributor and the inner one the row, both from 1, which is why two
  // redistributors need three entries.
  gobjRedistributorItems.assign(3, std::vector<IntoutItem>(22));
  gobjRedistributorItems[1][1].Value(1.5);
  gobjRedistributorItems[2][1].Value(std::string("none"));
  giRedistributorUnitQty.assign(22, 0);
  gsRedistributorFormats.assign(4, std::vector<std::string>(22, "0.0"));
  gsRedistributorRowLabels.assign(22, "");
  gsRedistributorRowLabels[1] = "Position";
  giRedistributorInclude.assign(22, 0);
  // Only row 1 is included, so the 22 label entries shrink to a single sheet row.
  giRedistributorInclude[1] = 1;
  giResultsUnitSet = 0;
  giRedistributorUnitSet = 1;
  spreadRedistributors(s);
  ASSERT_EQ(spreads.size(), 1u);
  test::FakeSpreadWindow& r = *spreads[0];
  EXPECT_EQ(gfrmRedistributorSpread, &r);
  EXPECT_EQ(r.caption, "Redistributors");
  EXPECT_EQ(r.sheet.rowsFrozen, 0);  // no heading row
  EXPECT_EQ(r.sheet.maxRows, 1);
  // The unit column is blank because the quantity code is 0. The number goes through the "0.0"
  // pattern, while the text item is shown as it is.
  EXPECT_EQ(r.sheet.rowTexts(1), (std::vector<std::string>{"Position", "", "1.5", "none"}));
  EXPECT_FALSE(r.units.visible);
  EXPECT_EQ(shownSpreads, 1);

  // The three tags send the unit list to the generic table; without one,
  // nothing happens.
  for (const char* tag : {"Nozzles", "AltDesigns", "Integration"}) {
    SpreadWindowState tagged = modeState(&SpreadWindowState::streamProps);
    tagged.tag = tag;
    r.units.listIndex = 2;
    // This first call has no generic table behind it and must simply return; the call after the
    // assignment does the work.
    spreadChangeUnits(r, tagged);
    tagged.norvSpread = &table;
    spreadChangeUnits(r, tagged);
    EXPECT_TRUE(r.units.visible) << tag;
    EXPECT_EQ(r.units.listIndex, 2);
    // Hidden again so that each tag has to bring the list back by itself.
    r.units.visible = false;
  }
  // "Integration" plots nothing: the results menu's hook only.
  SpreadWindowState integration = modeState(&SpreadWindowState::streamProps);
  integration.tag = "Integration";
  spreadPlot(r, integration);
  EXPECT_TRUE(plots.empty());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace spread_modes_test
}  // namespace keld::app
