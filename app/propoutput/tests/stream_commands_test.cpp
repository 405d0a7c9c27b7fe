// The Output menu's stream commands and the spreadsheet window's commands,
// over recording windows made through the window seam.

#include <gtest/gtest.h>

#include <memory>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/spread_utils.h"
#include "app/propoutput/stream_commands.h"
#include "app/propoutput/stream_tables.h"
#include "app/propoutput/tests/property_fixture.h"
#include "app/propoutput/tests/spread_fakes.h"
#include "app/results/results_store.h"
#include "app/util/number_text.h"

namespace keld::app {
namespace {

// Follows the Output menu's stream commands from the loaded store to the window they open, and
// then the window's own buttons. Each command asks the seam for a window; the fixture records the
// sizes asked for and copies the mode flags into a state at that moment, as a window does on
// loading. The button tests then pass that recorded window and state to the spread commands.
// Clearing the property store unloads the windows that show it, and the records keep them readable
// afterwards.
struct Opened {
  std::unique_ptr<test::FakeSpreadWindow> window;
  std::int16_t maxCols, maxRows, width0, units;
  SpreadWindowState state;
  bool shown = false, unloaded = false;
};

class StreamCommands : public test::PropertyRead {
 protected:
  void SetUp() override {
    PropertyRead::SetUp();
    sb_InitUnitLabelList();
    PropertyWindowSeam& seam = propertyWindowSeam();
    seam.newSpreadWindow = [this](std::int16_t c, std::int16_t r, std::int16_t w0,
                                  std::int16_t u) -> ResultsSpreadWindow* {
      // The aggregate is filled in the order of the fields, so the four arguments must stay in
      // step with the struct. Growing the vector moves the records but not the windows, whose raw
      // pointers stay valid.
      opened.push_back({std::make_unique<test::FakeSpreadWindow>(), c, r, w0, u, {}});
      // The commands say which table they want through global mode flags, so these are read at
      // once, before a later command changes them.
      opened.back().state.copyAtLoad();
      return opened.back().window.get();
    };
    seam.showSpreadWindow = [this](ResultsSpreadWindow* w) { find(w)->shown = true; };
    seam.unloadWindow = [this](void* w) {
      Opened* o = find(static_cast<ResultsSpreadWindow*>(w));
      // An unload of a window that no record knows fails the test here.
      ASSERT_NE(o, nullptr);
      o->unloaded = true;
    };
  }
  void TearDown() override {
    // The unload callback looks up the records, so it must still be installed, and the records
    // alive, at this point.
    unloadAllPropertyWindows();
    propertyWindowSeam() = {};
    PropertyRead::TearDown();
  }
  // Returns the record that owns the window, or null. The pointer lasts only until the next window
  // is opened, as the vector may move its records.
  Opened* find(const ResultsSpreadWindow* w) {
    for (Opened& o : opened)
      if (o.window.get() == w) return &o;
    return nullptr;
  }
  // Streams of one pressure level each, with liquid and vapour points.
  void streams(int n, double unitCode = 0) {
    // Stream s gets set s alone, so the stream and set numbers move together and no stream has a
    // second pressure level. Pressures are 5.0e5 x s, so stream 2 is at 1.0e6 Pa, shown as 10.0
    // bar.
    std::string sections = test::conp(n, n);
    for (int s = 1; s <= n; ++s) {
      test::Prop p{.stream = double(s), .set = double(s), .pressure = 5.0e5 * s,
                   .unitCode = unitCode};
      p.liquid = {{300, 900, 4000, 0.001, 0.6, 0.02}, {310, 890, 4100, 0.0009, 0.6, 0.02}};
      p.vapour = {{400, 2, 2000, 1e-5, 0.02, 18}};
      p.twoPhase = {{330, 1e5, 0, 2e5, 1e-20, 1e-20}};
      sections += test::prop(p);
    }
    readProperties(sections);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
  }
  std::vector<Opened> opened;
};

TEST_F(StreamCommands, PropertyCommandOpensOneWindowOnStreamOne) {
  streams(3);
  sb_ShowStreamPropOutput();
  sb_ShowStreamPropOutput();
  // Each command makes a new window and unloads the one before it, so two calls leave one live
  // window.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[0].unloaded);
  EXPECT_FALSE(opened[1].unloaded);
  EXPECT_TRUE(opened[1].shown);
  EXPECT_EQ(gfrmStreamPropSpread, opened[1].window.get());
  EXPECT_EQ(gfrmPlotWindow, nullptr);
  const test::FakeSpreadWindow& w = *opened[1].window;
  EXPECT_EQ(opened[1].maxCols, 4);
  EXPECT_EQ(opened[1].maxRows, 12);
  EXPECT_EQ(opened[1].width0, 3600);
  EXPECT_TRUE(opened[1].state.streamProps);
  EXPECT_FALSE(opened[1].state.thx);
  EXPECT_EQ(opened[1].state.stream, 1);
  EXPECT_EQ(opened[1].state.set, 1);
  EXPECT_EQ(w.caption, "Stream  1 At 5.0 bar");
  EXPECT_FALSE(w.prevStream.enabled);
  // A single pressure level per stream leaves nothing to step to, although the pressure buttons
  // stay visible.
  EXPECT_FALSE(w.nextPressure.enabled);
  EXPECT_TRUE(w.nextStream.enabled);
  EXPECT_TRUE(w.nextStream.visible && w.plot.visible && w.prevPressure.visible);
  EXPECT_FALSE(w.units.visible);
  EXPECT_EQ(giPlotAllChoice, 10);
  EXPECT_EQ(giPlotChoice, 10);
  // The room for the sheet is what the window leaves: 4100 - 1500 = 2600 high and 9000 - 500 =
  // 8500 wide.
  EXPECT_EQ(gobjStreamPropOutput().layout().SpaceForSSHeight, 4100 - 4 * 375);
  EXPECT_EQ(gobjStreamPropOutput().layout().SpaceForSSWidth, 9000 - 500);
}

TEST_F(StreamCommands, OneStreamDisablesEveryStep) {
  streams(1);
  sb_ShowStreamTHXOutput();
  ASSERT_EQ(opened.size(), 1u);
  const test::FakeSpreadWindow& w = *opened[0].window;
  EXPECT_FALSE(w.prevStream.enabled);
  EXPECT_FALSE(w.nextStream.enabled);
  EXPECT_FALSE(w.nextPressure.enabled);
  EXPECT_FALSE(w.prevPressure.enabled);
  // Column 2 on x and column 1 on y are the plot's starting choice: temperature over specific
  // enthalpy.
  EXPECT_EQ(giThxPlotX, 2);
  EXPECT_EQ(giThxPlotY, 1);
  EXPECT_TRUE(opened[0].state.thx);
  // One heading row and the stream's single two-phase point.
  EXPECT_EQ(w.sheet.maxRows, 2);
}

TEST_F(StreamCommands, UnitSetFourShowsSetOneAndPassesFour) {
  // Code 4 is set 1 with temperatures in kelvin: the window is asked for with set 1 and the
  // caption is in bar, but the temperature column says deg K.
  streams(2, 4);
  // 0 means that no set was chosen for the results windows, so the file's own one holds.
  giResultsUnitSet = 0;
  sb_ShowStreamPropOutput();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].units, 1);
  EXPECT_EQ(opened[0].window->sheet.cell(2, 1), "deg K");
  EXPECT_EQ(opened[0].window->caption, "Stream  1 At 5.0 bar");
  // A unit set chosen for the results windows replaces the file's.
  giResultsUnitSet = 2;
  sb_ShowStreamPropOutput();
  EXPECT_EQ(opened[1].units, 2);
  EXPECT_EQ(opened[1].window->sheet.cell(2, 1), gsResultUnitLabels[2][2]);
}

TEST_F(StreamCommands, PropertyCommandOnAStreamWithoutSetsOpensNothing) {
  readProperties(test::conp(1, 0));
  sb_ShowStreamPropOutput();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(boxes, std::vector<std::string>{"No data available for stream  1"});
  // The heat-release command opens set 0, empty, at pressure 0.
  boxes.clear();
  sb_ShowStreamTHXOutput();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].window->caption, "Stream  1 At 0.0 bar");
  // Only the heading row is left; unlike the property command, this one opens its window and shows
  // no message.
  EXPECT_EQ(opened[0].window->sheet.maxRows, 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StreamCommands, CompositionCommand) {
  test::Prop p;
  p.vapour = {{400, 2, 2000, 1e-5, 0.02, 18}};
  // Five components give six rows with the heading.
  std::vector<test::Component> comps(5);
  readProperties(test::conp(1, 1) + test::prop(p) + test::frac(1, 1, 3, 7, comps) + test::cnam());
  sb_ShowStreamCompOutput();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].maxRows, 6);
  EXPECT_EQ(opened[0].maxCols, 7);
  EXPECT_EQ(opened[0].window->sheet.maxRows, 6);
  EXPECT_EQ(opened[0].window->caption, "Stream  1 composition");
  EXPECT_TRUE(opened[0].state.composition);
  // A composition has no pressure levels and no plot, so those buttons are hidden and not just
  // disabled.
  EXPECT_FALSE(opened[0].window->nextPressure.visible);
  EXPECT_FALSE(opened[0].window->plot.visible);

  // Before any composition section: one empty row.
  sb_ClearPropertyStore();
  giFracSectionCount = 0;
  sb_ShowStreamCompOutput();
  ASSERT_EQ(opened.size(), 2u);
  // The heading row and the one empty row.
  EXPECT_EQ(opened[1].window->sheet.maxRows, 2);
}

TEST_F(StreamCommands, WindowCommandsGoToTheTableOfTheMode) {
  streams(3);
  sb_ShowStreamPropOutput();
  // The reference holds through the test because no other spreadsheet window is opened in it.
  Opened& o = opened[0];
  test::FakeSpreadWindow& w = *o.window;
  // The hidden unit list: the window's own unit sets.
  spreadNextStream(w, o.state);
  EXPECT_EQ(o.state.stream, 2);
  EXPECT_EQ(o.state.set, 2);
  EXPECT_EQ(w.caption, "Stream  2 At 10.0 bar");
  // 900 is the density of the first liquid point, converted with the factor of set 1.
  EXPECT_EQ(w.sheet.cell(3, 2), formatNumberPattern(900 * gfResultUnitFactors[8][1], "####0.000"));
  EXPECT_TRUE(w.units.visible);
  EXPECT_EQ(w.units.listIndex, 0);
  // The unit list's choice.
  w.units.listIndex = 1;
  spreadChangeUnits(w, o.state);
  EXPECT_EQ(w.caption.substr(0, 9), "Stream  2");
  EXPECT_EQ(w.sheet.cell(2, 2), gsResultUnitLabels[8][2]);
  spreadPrevStream(w, o.state);
  EXPECT_EQ(o.state.stream, 1);
  // The step back to stream 1 keeps the units chosen in the list.
  EXPECT_EQ(w.sheet.cell(2, 2), gsResultUnitLabels[8][2]);
  spreadNextPressure(w, o.state);
  // Stream 1 has only set 1, so the pressure step stays on it without a message.
  EXPECT_EQ(o.state.set, 1);
  EXPECT_TRUE(boxes.empty());

  // In composition mode the pressure buttons do nothing.
  SpreadWindowState comp;
  comp.composition = true;
  comp.stream = 1;
  const std::string caption = w.caption;
  spreadNextPressure(w, comp);
  spreadPrevPressure(w, comp);
  EXPECT_EQ(w.caption, caption);
  // A plot of a stream without data says so; the plot window is not built.
  o.state.stream = 9;
  spreadPlot(w, o.state);
  EXPECT_EQ(boxes, std::vector<std::string>{"No data available for stream  9"});
}

TEST_F(StreamCommands, ANewReadUnloadsTheWindowsOverTheStore) {
  streams(2);
  sb_ShowStreamPropOutput();
  sb_ShowStreamTHXOutput();
  ASSERT_EQ(opened.size(), 2u);
  // The windows show this store's data, so clearing it must unload both and reset their globals to
  // null.
  sb_ClearPropertyStore();
  EXPECT_TRUE(opened[0].unloaded);
  EXPECT_TRUE(opened[1].unloaded);
  EXPECT_EQ(gfrmStreamPropSpread, nullptr);
  EXPECT_EQ(gfrmTHXSpread, nullptr);
  // A unit change afterwards has no window to redraw.
  gobjStreamPropOutput().ChangeUnits(2);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StreamCommands, WindowStateTakesTheModesUnitSet) {
  giResultsUnitSet = 0;
  // Code 5 splits into display set 2 and requested set 5, the kelvin form of set 2. The profile
  // and fin sets differ from it and from each other, so a mode that took the wrong source would
  // show.
  gPropStore.giPropUnitSet = 5;
  giProfileUnitSet = 3;
  giFinUnitSet = 2;
  struct Case {
    bool* flag;
    std::int16_t display, requested;
  };
  const Case cases[] = {{&gbSpreadShowsStreamProps, 2, 5}, {&gbSpreadShowsTHX, 2, 5},
                        {&gbSpreadShowsComposition, 2, 5}, {&gbSpreadShowsProfile, 3, 3},
                        {&gbSpreadShowsPerformance, 3, 3}, {&gbSpreadShowsFins, 2, 2},
                        {&gbSpreadSelectsDesign, 0, 0}};
  for (const Case& c : cases) {
    // Every flag is written in each round, because the flag of the previous case is still set and
    // would choose the wrong mode.
    for (bool* f : {&gbSpreadShowsPerformance, &gbSpreadShowsComposition, &gbSpreadShowsFins,
                    &gbSpreadShowsProfile, &gbSpreadShowsStreamProps, &gbSpreadShowsTHX,
                    &gbSpreadSelectsDesign})
      *f = f == c.flag;
    SpreadWindowState s;
    s.copyAtLoad();
    EXPECT_EQ(s.displaySet, c.display);
    EXPECT_EQ(s.requestedSet, c.requested);
  }
  // These globals are not part of the fixture's reset.
  giProfileUnitSet = giFinUnitSet = 0;
}

}  // namespace
}  // namespace keld::app
