// The simulator case link over fakes of the simulator, its case files and
// the PSF generator: the exchanger and heat-curve objects, the listing, the
// conditions grid's checks and OK.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/import/psf_scanner.h"
#include "app/import/simvo_link.h"
#include "app/util/outside_components.h"
#include "app/import/tests/simvo_fakes.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app::psf {
namespace simvo_link_test {

using namespace simvo_fakes;

// One message box as the prompt hook saw it. The hook adds one for each prompt, so the size of
// boxes shows whether a step was silent and the index shows the order of its messages.
struct Box {
  std::string text, title;
  int flags;
};

// Each test gets a new logic over its own grid and fakes. The temp folder, the program name, the
// prompt and the simulator link object are shared by the whole program, so SetUp or the test
// changes them and TearDown puts them back or clears them.
class SimvoLink : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder must exist before the tests write to it: junk.svc goes there directly, and the
    // generated temppsf.psf follows because gsTempFolder is set to the same path.
    folder_ = std::string(KELD_TEST_OUTPUT_DIR) + "/simvo_link";
    std::filesystem::create_directories(folder_);
    fakes_ = std::make_unique<SimvoFakes>(folder_);
    sb_InitUnitTables();
    savedTemp_ = gsTempFolder;
    savedProgram_ = gsProgramName;
    gsTempFolder = folder_;
    // The hook answers OK at once, so no test waits for a user. setPrompt hands back the former
    // prompt, which TearDown needs to reinstall.
    oldPrompt_ = platform::setPrompt([this](const std::string& text, const std::string& title, int flags) {
      boxes.push_back({text, title, flags});
      return platform::kIdOk;
    });
    // The services draw nothing and only append a line to steps, so a test can compare the order
    // of the wait window and dialog calls as plain text.
    SimvoLinkServices s;
    s.waitMessage = [this](const std::string& t) { steps.push_back("wait " + t); };
    s.waitShow = [this] { steps.push_back("show wait"); };
    s.waitUnload = [this] { steps.push_back("unload wait"); };
    s.yield = [this] { steps.push_back("yield"); };
    s.hide = [this] { steps.push_back("hide"); };
    s.showAgain = [this] { steps.push_back("show again"); };
    logic = std::make_unique<SimvoLinkLogic>(grid, s);
  }
  void TearDown() override {
    // The logic and the link object are let go first and the fakes last, so that objects still
    // held are released while their fakes exist. A link object left behind would preselect an
    // exchanger in the next test.
    logic.reset();
    simulatorLinkObject().reset();
    platform::setPrompt(oldPrompt_);
    gsTempFolder = savedTemp_;
    gsProgramName = savedProgram_;
    fakes_.reset();
  }
  // Writes a case with one main flowsheet and returns its path. The counter gives each call within
  // a test its own file, case1.svc, then case2.svc; it starts again with each test's new fixture.
  std::string caseOf(std::vector<Ref<FakeObject>> ops, std::vector<Ref<FakeObject>> subs = {}) {
    return fakes_->caseFile("case" + std::to_string(++cases_) + ".svc",
                            flowsheet("Main", std::move(ops), std::move(subs)));
  }

  std::string folder_;
  std::unique_ptr<SimvoFakes> fakes_;
  MemoryGrid grid;
  std::unique_ptr<SimvoLinkLogic> logic;
  std::vector<Box> boxes;
  std::vector<std::string> steps;

 private:
  std::string savedTemp_, savedProgram_;
  platform::Prompt oldPrompt_;
  int cases_ = 0;
};

TEST_F(SimvoLink, ACurveCopiesItsStreamsAndWritesItsColumn) {
  SIVExch e;
  const Ref<FakeObject> op = operation("heatexop", "E-100", twoCurves());
  // The second argument is a suffix for the name: empty here, while "@TPL1" further down gives
  // "E-100@TPL1".
  e.Copy(op.get(), "");
  EXPECT_EQ(e.Name, "E-100");
  EXPECT_EQ(e.UniqueID, "U-E-100");
  ASSERT_EQ(e.Curves.size(), 2U);
  const SIVCurve& hot = *e.Curves[0];
  EXPECT_EQ(hot.InletStreamName, "Hot in");
  EXPECT_EQ(hot.OutletStreamName, "Hot out");
  EXPECT_EQ(hot.UniqueID, "C1");
  // The curve keeps the simulator's own units, degrees Celsius and kPa. Units are converted only
  // when the values go to the grid or come back.
  EXPECT_EQ(hot.InletTemperature, 150.0);
  EXPECT_TRUE(hot.InletTemperatureKnown && hot.OutletTemperatureKnown && hot.InletPressureKnown);
  EXPECT_EQ(hot.PressureLevel1, 500.0);
  // The stream gives a single pressure; the second level is derived from it as 0.9 * 500 = 450,
  // and the third stays empty.
  EXPECT_DOUBLE_EQ(hot.PressureLevel2.value_or(0), 450.0);
  EXPECT_FALSE(hot.PressureLevel3.has_value());
  EXPECT_TRUE(hot.MassFlowKnown);
  EXPECT_TRUE(hot.CompositionKnown);
  EXPECT_TRUE(e.isReady());

  e.TransferWorksheet(grid, 1);
  // Cells are addressed column first. The curves start at column 3, so two of them end at column
  // 4; column 2 holds the unit texts.
  EXPECT_EQ(grid.MaxCols(), 4);
  EXPECT_EQ(grid.at(3, 1), "Hot in");
  EXPECT_EQ(grid.at(3, 2), "Hot out");
  EXPECT_EQ(grid.at(3, 3), "150");
  EXPECT_EQ(grid.at(3, 4), "60");
  EXPECT_EQ(grid.at(3, 5), "5");    // the inlet pressure, 500 kPa in bar
  EXPECT_EQ(grid.at(3, 6), "4.5");  // 0.9 of it
  EXPECT_EQ(grid.at(3, 7), "");
  EXPECT_EQ(grid.at(3, 8), "Known");
  EXPECT_EQ(grid.at(4, 5), "3");
  EXPECT_EQ(grid.at(2, 3), GetUnitsText(1, 16));
  EXPECT_EQ(grid.at(2, 4), GetUnitsText(1, 16));
  EXPECT_EQ(grid.at(2, 5), GetUnitsText(1, 12));
  EXPECT_EQ(grid.at(2, 7), GetUnitsText(1, 12));
  // One text is spelled out, since the comparisons above would also pass if both sides were empty.
  EXPECT_EQ(GetUnitsText(1, 12), "bar(abs)");

  // Copying again from an operation with one curve drops the second.
  const Ref<FakeObject> one = operation("heatexop", "E-100", {twoCurves()[0]});
  e.Copy(one.get(), "@TPL1");
  EXPECT_EQ(e.Name, "E-100@TPL1");
  EXPECT_EQ(e.Curves.size(), 1U);
}

// What a curve lacks makes it, and its exchanger, not ready.
TEST_F(SimvoLink, ReadinessNeedsTemperaturesPressureAndComposition) {
  // Only the inlet stream varies. The outlet never has a pressure, so the complete case also shows
  // that a missing outlet pressure does not matter.
  struct Case {
    const char* what;
    Ref<FakeObject> in;
    bool ready;
  };
  // After the name come temperature, pressure, whether the composition is known, and mass flow.
  // The last case shows that an unknown mass flow does not stop the exchanger from being ready.
  const std::vector<Case> cases = {
      {"complete", stream("A", Variant(150.0), Variant(500.0)), true},
      {"no composition", stream("A", Variant(150.0), Variant(500.0), false), false},
      {"no temperature", stream("A", Variant(), Variant(500.0)), false},
      {"no pressure", stream("A", Variant(150.0), Variant()), false},
      {"no mass flow", stream("A", Variant(150.0), Variant(500.0), true, Variant()), true},
  };
  for (const Case& c : cases) {
    SIVExch e;
    const Ref<FakeObject> op =
        operation("heatexop", "E", {curve(c.in, stream("B", Variant(60.0), Variant()), "C")});
    e.Copy(op.get(), "");
    EXPECT_EQ(e.isReady(), c.ready) << c.what;
    e.TransferWorksheet(grid, 1);
    // Row 8 speaks of the composition alone: a curve without a temperature is not ready and still
    // shows "Known". Only the no composition case expects "Unknown".
    EXPECT_EQ(grid.at(3, 8), c.ready || std::string(c.what) != "no composition" ? "Known" : "Unknown")
        << c.what;
  }
  // An exchanger without curves has nothing that could be incomplete, yet it must not count as
  // ready.
  SIVExch none;
  const Ref<FakeObject> empty = operation("heatexop", "E", {});
  none.Copy(empty.get(), "");
  EXPECT_TRUE(none.Curves.empty());
  EXPECT_FALSE(none.isReady());
  // Clear empties the values but leaves the identifier. The mass flow goes back to a Variant
  // holding false, not to an empty one.
  SIVCurve cleared;
  cleared.UniqueID = "kept";
  cleared.InletTemperature = 3;
  cleared.Clear();
  EXPECT_EQ(cleared.UniqueID, "kept");
  EXPECT_FALSE(cleared.InletTemperature.has_value());
  EXPECT_EQ(cleared.MassFlow, Variant(false));
}

TEST_F(SimvoLink, ChangeMarksByRowAndReadBackConverts) {
  SIVExch e;
  const Ref<FakeObject> op = operation("heatexop", "E", twoCurves());
  e.Copy(op.get(), "");
  // Change takes column, then row, and marks a value only for a curve's column and rows 3 to 7.
  // The three calls here fall outside and must be ignored; column 9 would be the seventh curve of
  // two.
  e.Change(2, 3);  // the unit column
  e.Change(3, 8);  // the composition row
  e.Change(9, 3);  // no such curve
  for (const auto& c : e.Curves) EXPECT_FALSE(c->InletTemperatureChanged || c->PressureLevel3Changed);
  const int rows[] = {3, 4, 5, 6, 7};
  for (int row : rows) e.Change(4, row);
  // Column 4 belongs to Curves[1]. The reference stays on the stored curve, so the expectations
  // below see what ReadWorksheet writes into it.
  const SIVCurve& cold = *e.Curves[1];
  EXPECT_TRUE(cold.InletTemperatureChanged && cold.OutletTemperatureChanged &&
              cold.PressureLevel1Changed && cold.PressureLevel2Changed && cold.PressureLevel3Changed);
  EXPECT_FALSE(e.Curves[0]->InletTemperatureChanged);

  // Filling the grid does not clear the edit marks set above; otherwise the cells written next
  // would not be read back.
  e.TransferWorksheet(grid, 1);
  grid.set(4, 3, "150");  // degrees Celsius in the SI grid: 423.15 K
  grid.set(4, 4, "90");
  grid.set(4, 5, "3.2");  // bar
  grid.set(4, 6, "2");
  grid.set(4, 7, "1");
  ASSERT_TRUE(e.ReadWorksheet(grid, 1, 3));
  EXPECT_NEAR(cold.InletTemperature.value_or(0), 150.0, 1e-4);
  // The way back to the simulator's unit: 3.2 bar * 100 = 320 kPa. The temperature goes by way of
  // kelvins, hence a tolerance instead of an exact comparison.
  EXPECT_NEAR(cold.PressureLevel1.value_or(0), 320.0, 1e-4);
  EXPECT_NEAR(cold.PressureLevel3.value_or(0), 100.0, 1e-4);
  EXPECT_EQ(fn_sFormatConditionCell(cold.InletTemperature, 3, 1), "150");

  // Since row 7 of this column is marked as edited, its empty cell is an error and not a cleared
  // level. The read fails and the 100 kPa from before remains.
  grid.set(4, 7, "");  // an edited cell left empty
  EXPECT_FALSE(e.ReadWorksheet(grid, 1, 3));
  EXPECT_NEAR(cold.PressureLevel3.value_or(0), 100.0, 1e-4);  // kept
  grid.set(4, 7, "1e40");  // beyond single precision
  EXPECT_FALSE(e.ReadWorksheet(grid, 1, 3));
  // Makes column 4 readable again, so that the next read depends only on the unedited column 3.
  grid.set(4, 7, "1");

  // An unedited cell is never read.
  e.Curves[0]->InletTemperature = 7;
  // An empty cell would fail the read if it were looked at. The read succeeds and the 7 stays,
  // because no change was marked for this curve.
  grid.set(3, 3, "");
  EXPECT_TRUE(e.ReadWorksheet(grid, 1, 3));
  EXPECT_EQ(e.Curves[0]->InletTemperature, 7.0);

  // A value that is absent and one too large to convert both give an empty cell instead of an
  // error.
  EXPECT_EQ(fn_sFormatConditionCell(std::nullopt, 3, 1), "");
  EXPECT_EQ(fn_sFormatConditionCell(1e300, 5, 1), "");
}

TEST_F(SimvoLink, ListsExchangerOperations) {
  struct Case {
    const char* program;
    std::vector<std::string> listed;
  };
  // Three curves, the first one twice; the listing depends on their number.
  auto lng3 = [] {
    auto c = twoCurves();
    c.push_back(c[0]);
    return c;
  };
  // The program name decides about LNG exchangers: under KELD only L-2 with its two curves is
  // listed, under VRAN also L-3 with three.
  for (const Case& c : {Case{"KELD", {"E-1", "L-2", "E-101@TPL1", "E-9@Inner"}},
                        Case{"VRAN", {"E-1", "L-2", "L-3", "E-101@TPL1", "E-9@Inner"}}}) {
    gsProgramName = c.program;
    // The type names differ on purpose: the comparison ignores case, and a trailing "object" is
    // cut, so "lngopObject" counts as "lngop". The pump is never listed.
    const std::string path = caseOf(
        {operation("HeatExOp", "E-1", twoCurves()), operation("pumpop", "P-1", {}),
         operation("lngopObject", "L-2", twoCurves()), operation("lngop", "L-3", lng3())},
        {flowsheet("TPL1", {operation("heatexop", "E-101", twoCurves())},
                   {flowsheet("Inner", {operation("heatexop", "E-9", twoCurves())})})});
    ASSERT_TRUE(logic->Initialize(path)) << c.program;
    // The main flowsheet's operations come first, then those of the sub-flowsheets, depth first.
    // The suffix is the name of the nearest flowsheet only: "E-9@Inner", not "E-9@TPL1@Inner".
    EXPECT_EQ(logic->cmbExchangers, c.listed) << c.program;
    EXPECT_EQ(logic->Caption, "Exchangers in " + path);
    EXPECT_EQ(logic->cmbExchangersIndex, 0);
    EXPECT_TRUE(logic->cmdOKEnabled);
    EXPECT_EQ(grid.at(3, 1), "Hot in");
  }
  EXPECT_TRUE(boxes.empty());
  // Two calls of Initialize start two simulators, even on the same logic; the first is not kept
  // for the second.
  EXPECT_EQ(fakeState().applicationsCreated, 2);
  EXPECT_EQ(fakeState().activations, 2);
  EXPECT_EQ(steps.front(), "wait Loading SIMVO - Please Wait");
  // An operation that is null or has no type name is simply no exchanger; neither raises an error.
  EXPECT_FALSE(SimvoLinkLogic::fn_bIsExchangerOperation(nullptr));
  const Ref<FakeObject> typeless = fake();
  EXPECT_FALSE(SimvoLinkLogic::fn_bIsExchangerOperation(typeless.get()));
  // "object" at the first position is not cut.
  const Ref<FakeObject> odd = operation("objectheatexop", "X", {});
  EXPECT_FALSE(SimvoLinkLogic::fn_bIsExchangerOperation(odd.get()));
}

// A sub-flowsheet whose operations fail ends its parent's listing silently.
TEST_F(SimvoLink, AFailingSubFlowsheetEndsTheListingQuietly) {
  // This flowsheet has a name but no operations to ask for, so listing it fails after E-1 was
  // already added. E-1 stays, "Later" is not reached, and Initialize still succeeds.
  Ref<FakeObject> broken = fake();
  broken->prop("Name", Variant("Bad"));
  const std::string path =
      caseOf({operation("heatexop", "E-1", twoCurves())},
             {broken, flowsheet("Later", {operation("heatexop", "E-2", twoCurves())})});
  ASSERT_TRUE(logic->Initialize(path));
  EXPECT_EQ(logic->cmbExchangers, std::vector<std::string>{"E-1"});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SimvoLink, TheLinkObjectPreselectsItsExchangerAndGivesTheCase) {
  const std::string path = caseOf({operation("heatexop", "E-1", twoCurves()),
                                   operation("heatexop", "E-2", twoCurves(90, 20))});
  Ref<FakeObject> link = fake();
  // With SimCase empty the link object only supplies the name to select, and Initialize has to
  // open the case through a simulator.
  link->prop("SimCase", Variant()).prop("SimvoExchangerName", Variant("E-2"));
  simulatorLinkObject() = Ref<Unknown>(static_cast<platform::Dispatch*>(link.get()));
  ASSERT_TRUE(logic->Initialize(path));
  EXPECT_EQ(logic->cmbExchangersIndex, 1);
  // The grid follows the preselected entry: 90 is the hot inlet of E-2, where E-1 has 150.
  EXPECT_EQ(grid.at(3, 3), "90");
  EXPECT_EQ(fakeState().applicationsCreated, 1);  // SimCase was empty

  // A link object holding the case: no simulator is started.
  fakeState().applicationsCreated = 0;
  Ref<FakeObject> open = fake();
  link->prop("SimCase", obj(open));
  ASSERT_TRUE(logic->Initialize(path));
  EXPECT_EQ(fakeState().applicationsCreated, 0);
}

TEST_F(SimvoLink, FailuresOfInitialize) {
  // A case without exchangers.
  EXPECT_FALSE(logic->Initialize(caseOf({operation("pumpop", "P-1", {})})));
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].text, "No Exchangers in case");
  EXPECT_EQ(boxes[0].title, "Import from SIMVO");
  // A file that is no case: the class's own description.
  const std::string junk = folder_ + "/junk.svc";
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // Initialize opens the file.
  std::ofstream(junk) << "no compound file";
  EXPECT_FALSE(logic->Initialize(junk));
  ASSERT_EQ(boxes.size(), 2U);
  EXPECT_EQ(boxes[1].text, "'" + junk + "' is not a SIMVO case");
  EXPECT_EQ(boxes[1].title, "Import from SIMVO");
  // The wait window must also be taken down when loading fails.
  EXPECT_EQ(steps.back(), "unload wait");
  // No simulator registered.
  const std::string path = caseOf({operation("heatexop", "E-1", twoCurves())});
  // The case itself is a good one, so the failure can only come from the simulator class that is
  // no longer registered.
  fakes_->withdraw(kFakeApplicationClsid);
  EXPECT_FALSE(logic->Initialize(path));
  ASSERT_EQ(boxes.size(), 3U);
  EXPECT_EQ(boxes[2].text,
            missingComponentText(OutsideComponent::ProcessSimulator, "Import from SIMVO"));
  // Besides the message, the missing component is recorded for the program, where componentMissing
  // can ask for it.
  EXPECT_TRUE(componentMissing(OutsideComponent::ProcessSimulator));
  EXPECT_FALSE(logic->bSucceeded);
}

TEST_F(SimvoLink, TheGridChecksFollowTheEdits) {
  ASSERT_TRUE(logic->Initialize(caseOf({operation("heatexop", "E-1", twoCurves())})));
  ASSERT_TRUE(logic->cmdOKEnabled);
  // The arguments name a column and a row to leave out of the check; -1 leaves out none.
  EXPECT_TRUE(logic->fn_bConditionsComplete(-1, -1));

  // Clearing an edited inlet temperature: disabled while typing and by the
  // full check after the change.
  logic->ssConditions_EditMode(3, 3);
  grid.set(3, 3, "");
  // KeyUp and Change carry no position. EditMode has to come first, because it tells the logic
  // which cell is being edited.
  logic->ssConditions_KeyUp();
  EXPECT_FALSE(logic->cmdOKEnabled);
  logic->ssConditions_Change();
  EXPECT_FALSE(logic->cmdOKEnabled);
  // The only empty cell is column 3, row 3, so leaving out either its column or its row makes the
  // rest complete.
  EXPECT_TRUE(logic->fn_bConditionsComplete(3, -1));  // its column skipped
  EXPECT_TRUE(logic->fn_bConditionsComplete(-1, 3));  // its row skipped
  grid.set(3, 3, "140");
  logic->ssConditions_KeyUp();
  EXPECT_TRUE(logic->cmdOKEnabled);

  // Clearing an edited third level: disabled while typing, enabled by the
  // full check (row 7 may be empty), then OK cannot read it back.
  logic->ssConditions_EditMode(4, 7);
  grid.set(4, 7, "100");
  logic->ssConditions_KeyUp();
  EXPECT_TRUE(logic->cmdOKEnabled);
  grid.set(4, 7, "");
  // KeyUp looks at the edited cell, and any empty one disables OK, even in the optional row 7.
  // Change runs the full check, which lets that row be empty and enables OK again.
  logic->ssConditions_KeyUp();
  EXPECT_FALSE(logic->cmdOKEnabled);
  logic->ssConditions_Change();
  EXPECT_TRUE(logic->cmdOKEnabled);
  logic->cmdOK_Click();
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].text, "Error Converting Input");
  EXPECT_FALSE(logic->bSucceeded);
  // OK reads the grid back before it calls the generator, so a cell that cannot be read stops it
  // with nothing generated.
  EXPECT_EQ(fakeState().generated, 0);

  // A composition row that is not "Known" fails the full check.
  grid.set(4, 7, "100");
  grid.set(4, 8, "Unknown");
  EXPECT_FALSE(logic->fn_bConditionsComplete(-1, -1));
}

TEST_F(SimvoLink, AnUnknownCompositionKeepsOKDisabled) {
  auto curves = twoCurves();
  // The false marks the cold inlet's composition as unknown. Row 8 cannot be edited, so no change
  // to the grid can enable OK for this exchanger.
  curves[1] = curve(stream("Cold in", Variant(40.0), Variant(300.0), false),
                    stream("Cold out", Variant(90.0), Variant(290.0)), "C2");
  ASSERT_TRUE(logic->Initialize(caseOf({operation("heatexop", "E-1", curves)})));
  EXPECT_EQ(grid.at(4, 8), "Unknown");
  EXPECT_FALSE(logic->cmdOKEnabled);
  logic->ssConditions_Change();
  EXPECT_FALSE(logic->cmdOKEnabled);
}

TEST_F(SimvoLink, OKHandsTheExchangerToTheGenerator) {
  struct Case {
    double hot, cold;
    bool shellSideIsHot;
  };
  // The side follows the temperatures: 150 on the first curve and 40 on the second gives false,
  // the two swapped give true.
  for (const Case c : {Case{150, 40, false}, Case{40, 150, true}}) {
    // Makes the fake put new curves into the argument it was given, to show below that the logic
    // takes them over.
    fakeState().generatorReplacesCurves = true;
    const std::string path = caseOf({operation("heatexop", "E-1", twoCurves(c.hot, c.cold))});
    ASSERT_TRUE(logic->Initialize(path));
    // Drops the steps of Initialize, which shows a wait window of its own. After success the
    // dialog stays hidden, so the list has no "show again".
    steps.clear();
    logic->cmdOK_Click();
    EXPECT_TRUE(logic->bSucceeded);
    EXPECT_EQ(logic->ShellSideIsHot, c.shellSideIsHot) << c.hot << " " << c.cold;
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(steps, (std::vector<std::string>{"hide", "wait Generating Stream Data - Please Wait",
                                               "show wait", "unload wait"}));
  }
  // The arguments, in order, all by reference.
  const FakeState& st = fakeState();
  // The generator ran twice, and the five arguments are those of the last call. By reference means
  // that it can write to them, which is how the new curves get back.
  ASSERT_EQ(st.arguments.size(), 5U);
  for (std::uint16_t vt : st.argumentTypes) EXPECT_NE(vt & platform::kVtByRef, 0);
  // The same case object must arrive, not another one opened from the same path.
  EXPECT_EQ(st.arguments[0].objectValue().get(), logic->OpenCase());
  EXPECT_EQ(st.arguments[1], Variant("U-E-1"));
  EXPECT_TRUE(st.arguments[2].isObject());
  EXPECT_EQ(st.arguments[3], Variant(folder_ + "/temppsf.psf"));
  EXPECT_EQ(st.arguments[4], Variant(true));
  EXPECT_EQ(st.curveNames, (std::vector<std::string>{"Hot in", "Cold in"}));
  // The first level of each curve, still in the simulator's kPa and not in the grid's bar.
  EXPECT_EQ(st.pressureLevels, (std::vector<double>{500, 300}));
  // Curves are what came back.
  const SIVExch& e = logic->Exchangers()[0];
  ASSERT_EQ(e.Curves.size(), 2U);
  EXPECT_EQ(e.Curves[0]->InletStreamName, "Hot in (generated)");
  // The curve held 500 before the call. An empty level shows that the old curve was replaced and
  // not merged with the new one.
  EXPECT_FALSE(e.Curves[0]->PressureLevel1.has_value());
  // The file is a process-stream file of two blocks.
  PSFScanner scanner;
  ASSERT_TRUE(scanner.ScanFile(folder_ + "/temppsf.psf"));
  ASSERT_EQ(scanner.StreamCount(), 2);
  EXPECT_EQ(scanner.Streams(0)->Caption(), "Hot in");
  EXPECT_EQ(scanner.Streams(0)->PropertyCount(), 2);
}

TEST_F(SimvoLink, AFailingGeneratorShowsTheDialogAgain) {
  const std::string path = caseOf({operation("heatexop", "E-1", twoCurves())});
  ASSERT_TRUE(logic->Initialize(path));
  // The generator runs but answers false. That alone brings one message; an error raised inside
  // it, tried below, brings two.
  fakeState().generatorResult = false;
  steps.clear();
  logic->cmdOK_Click();
  EXPECT_FALSE(logic->bSucceeded);
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].text,
            "Error generating QORT input file.\nMake sure that the heat exch.\nis already solved.");
  // Only the icon bits are compared, so other flags in the same number do not matter.
  EXPECT_EQ(boxes[0].flags & platform::kMbIconExclamation, platform::kMbIconExclamation);
  EXPECT_EQ(steps, (std::vector<std::string>{"hide", "wait Generating Stream Data - Please Wait",
                                             "show wait", "unload wait", "show again"}));

  // An error inside the generator: its description first.
  fakeState().generatorRaises = true;
  boxes.clear();
  // OK can be pressed again after a failure: the exchangers and the selection are still loaded.
  logic->cmdOK_Click();
  ASSERT_EQ(boxes.size(), 2U);
  EXPECT_EQ(boxes[0].text, "The case is not solved");
  EXPECT_EQ(boxes[1].text.substr(0, 33), "Error generating QORT input file.");

  // No generator registered.
  fakes_->withdraw(kFakeGeneratorClsid);
  boxes.clear();
  logic->cmdOK_Click();
  ASSERT_EQ(boxes.size(), 2U);
  EXPECT_FALSE(logic->bSucceeded);

  // No selection.
  logic->cmbExchangersIndex = -1;
  boxes.clear();
  logic->cmdOK_Click();
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].text, "Must Select an Exchanger");
}

// The generator may report through the program's message sink.
TEST_F(SimvoLink, TheGeneratorReportsThroughTheSink) {
  std::vector<std::string> shown;
  // The smallest object that can stand for a label: it takes a text put to its default member, id
  // 0, and refuses everything else. It has no names to look up, so the sink must write by that id.
  struct Label final : public platform::Object, public platform::Dispatch {
    std::vector<std::string>* shown = nullptr;
    HResult memberId(std::string_view, platform::DispId& id) override {
      id = platform::kUnknownDispId;
      return platform::DISP_E_UNKNOWNNAME;
    }
    HResult invoke(platform::DispId id, platform::InvokeKind kind, std::span<Variant> args,
                   Variant*) override {
      if (id != 0 || kind != platform::InvokeKind::PropertyPut) return platform::DISP_E_MEMBERNOTFOUND;
      shown->push_back(args[0].toString().value_or(""));
      return platform::S_OK;
    }
    void* findInterface(const platform::Guid& iid) override {
      return offerInterfaces<platform::Dispatch>(this, iid);
    }
  };
  const Ref<platform::Dispatch> l = platform::makeRef<Label, platform::Dispatch>();
  // makeRef returns the object as a Dispatch, so a cast back to Label is needed to connect it to
  // the list.
  dynamic_cast<Label*>(l.get())->shown = &shown;
  fakeState().messageLabel = Ref<Unknown>(l.get());
  ASSERT_TRUE(logic->Initialize(caseOf({operation("heatexop", "E-1", twoCurves())})));
  logic->cmdOK_Click();
  EXPECT_TRUE(logic->bSucceeded);
  EXPECT_EQ(shown, std::vector<std::string>{"Writing " + folder_ + "/temppsf.psf"});
}

}  // namespace simvo_link_test
}  // namespace keld::app::psf
