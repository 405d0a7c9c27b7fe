// The procedures that read and write the case: the design parameters from
// the input values, the selected-design panel, the simulation case of a
// chosen design and its conversion with the save and the run. The program is
// started on its own databank.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/design/design_globals.h"
#include "app/design/design_window_model.h"
#include "app/design/tests/design_program_fixture.h"
#include "app/design/tests/recording_view.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"
#include "app/util/services/bundle_layout.h"
#include "datamodel/model/item_data.h"

namespace keld::app::design::testing {
namespace case_values_test {

// The tests write records through the input procedures, let a DesignWindowModel read or convert
// them, and then look at the design globals, the recorded view or the records again. The services
// are replaced by hooks that append to steps, so the order of save, unload and run can be compared
// as a list. A hook also notes the state it finds when called, which shows what had already been
// done by then.
class CaseValues : public DesignProgramTest {
 protected:
  void SetUp() override {
    DesignProgramTest::SetUp();
    // The dialog is replaced by the outcome the current case has chosen.
    services.saveAs = [this] {
      steps.push_back("save as");
      return saveAsOutcome;
    };
    services.run = [this](std::int16_t mode) {
      // The flag is noted at the moment of the call, so a plain "run 1" proves that it was cleared
      // before the run started.
      steps.push_back("run " + std::to_string(mode) + (gbDesignCheckFailed ? " check failed" : ""));
    };
    services.unloadWindow = [this] {
      // "written" means that record 105 already holds the new passes, and "changed" that the input
      // was marked as modified. Both must be true before the window goes.
      steps.push_back(std::string("unload") + (gbInputChanged ? " changed" : "") +
                      (intOf(105, 1) == giDesPasses ? " written" : ""));
    };
  }

  static void putReal(std::int16_t record, std::int16_t item, float v, std::int16_t index = 0) {
    datamodel::ItemDataType value;
    value.fFloatVal(v);
    std::int16_t type = 0;
    sb_PutInputValue(record, item, index, 0, value, type);
  }
  static void putInt(std::int16_t record, std::int16_t item, std::int16_t v,
                     std::int16_t index = 0) {
    datamodel::ItemDataType value;
    value.iIntVal(v);
    std::int16_t type = 0;
    sb_PutInputValue(record, item, index, 0, value, type);
  }
  // An enumerated item's code, stored as the deck reader stores it.
  static void putCode(std::int16_t record, std::int16_t item, std::int16_t code) {
    datamodel::ItemDataType value = fn_vCaseItemCodeValue(record, item, code);
    std::int16_t type = 0;
    sb_PutInputValue(record, item, 0, 0, value, type);
  }
  static datamodel::ItemDataType get(std::int16_t record, std::int16_t item,
                                     std::int16_t index = 0) {
    datamodel::ItemDataType value;
    std::int16_t type = 0;
    sb_getInputValue(record, item, index, 0, value, type);
    return value;
  }
  static std::int16_t intOf(std::int16_t record, std::int16_t item, std::int16_t index = 0) {
    return get(record, item, index).iIntVal();
  }
  static float realOf(std::int16_t record, std::int16_t item, std::int16_t index = 0) {
    return get(record, item, index).fFloatVal();
  }

  // A design of 2 bays of 3 bundles of 30 tubes a row with 2 fans a bay.
  static void oneDesign() {
    // Index 0 is unused. From index 2 on the row holds bays, bundles per bay, tubes per row,
    // bundle type, fans per bay and the cut-off mark.
    giAltDesign[1] = {0, 16, 2, 3, 30, 2, 2, 1};
    gfAltDesign[1] = {0, 1.02f, 0.45f, 3.658f};
    giDesRows = 4;
    giDesPasses = 4;
    // Just under 10 m, so that a conversion to whole millimetres shows whether it cuts (9999) or
    // rounds (10000).
    gdSelTubeLength = 9.9999;
    gdSelWidth = 11.43;
    gfSelAirFlow = 100.0f;
  }

  RecordingView view;
  DesignServices services;
  std::vector<std::string> steps;
  SaveAsOutcome saveAsOutcome = SaveAsOutcome::Written;
};

TEST_F(CaseValues, ParametersOfACaseWithoutDesignRecords) {
  // Records hold the user's units: diameters and pitch in mm, flow in kg/h, temperatures in
  // Celsius. The globals checked below are in m, kg/s and K.
  putInt(105, 2, 6);
  putReal(110, 1, 21.18f);
  putReal(110, 2, 25.4f);
  putReal(109, 4, 63.5f);
  putReal(202, 2, 36000.0f);
  putReal(204, 1, 95.0f);
  putReal(204, 2, 45.0f);
  putReal(251, 1, 30.0f);
  giNumPasses = 3;
  DesignWindowModel m(view, services);
  m.sb_RetrieveDesignDataLines();
  EXPECT_EQ(gfDesMinTubeLength, 2.0f);
  EXPECT_EQ(gfDesMaxTubeLength, 16.0f);
  EXPECT_EQ(giDesMinPasses, 1);
  EXPECT_EQ(giDesMaxPasses, 6) << "the tube rows of record 105";
  EXPECT_EQ(gfDesAirPressDrop, 187.0f);
  EXPECT_EQ(gfDesMaxPressDrop, 20000.0f);
  EXPECT_EQ(gfDesMaxVelocity, 0.0f);
  EXPECT_EQ(gfDesMinVelocity, 0.0f);
  // No maximum velocity was given, so the momentum flux limits take their defaults. The next test
  // gives a velocity and finds the maximum at 0.
  EXPECT_EQ(gfDesMaxRhoV2, 6000.0f);
  EXPECT_EQ(gfDesMinRhoV2, 1000.0f);
  EXPECT_EQ(giDesFlowOrient, 1) << "0 is counter-current";
  EXPECT_EQ(giDesPasses, 3) << "the passes of the last run";
  EXPECT_EQ(giDesRows, 6);
  EXPECT_FLOAT_EQ(gfDesTubeID, 0.02118f);
  EXPECT_FLOAT_EQ(gfDesTubeOD, 0.0254f);
  EXPECT_FLOAT_EQ(gfDesTubePitch, 0.0635f);
  // 36 000 kg/h over 3600 s.
  EXPECT_FLOAT_EQ(gfDesTubeFlow, 10.0f);
  EXPECT_FLOAT_EQ(gfDesTubeInT, 368.15f);
  EXPECT_FLOAT_EQ(gfDesTubeOutT, 318.15f);
  EXPECT_FLOAT_EQ(gfDesAirInT, 303.15f);
}

TEST_F(CaseValues, ParametersEdgeCases) {
  DesignWindowModel m(view, services);
  // A maximum velocity given: the maximum momentum flux stays 0.
  putReal(270, 3, 2.0f);
  // An orientation outside the table keeps the one before.
  giDesFlowOrient = -1;
  putCode(105, 6, 5);
  // No passes anywhere: the maximum passes.
  putInt(170, 3, 7);
  // A diameter below 0.00001 m: the results' diameters.
  putReal(110, 2, 0.005f);
  gfTubeOD[0] = 0.0254f;
  gfTubeWall[0] = 0.00211f;
  gfTransPitch = 0.06f;
  // A British tube side at 212 F.
  m.m_iUnitSet = 2;
  putReal(204, 1, 212.0f);
  m.sb_RetrieveDesignDataLines();
  EXPECT_FLOAT_EQ(gfDesMaxVelocity, 2.0f);
  EXPECT_EQ(gfDesMaxRhoV2, 0.0f);
  EXPECT_EQ(giDesFlowOrient, -1);
  EXPECT_EQ(giDesPasses, 7);
  EXPECT_FLOAT_EQ(gfDesTubeOD, 0.0254f);
  EXPECT_FLOAT_EQ(gfDesTubeID, 0.0254f - 2 * 0.00211f);
  EXPECT_FLOAT_EQ(gfDesTubePitch, 0.06f);
  EXPECT_NEAR(gfDesTubeInT, 373.15f, 1e-4);
  // The outlet temperature was not entered and reads as 0, which in British units is 0 F and not 0
  // K.
  EXPECT_NEAR(gfDesTubeOutT, 255.372f, 1e-3) << "0 F";

  struct Orient {
    std::int16_t item6, orient;
  };
  // The case holds the code by its entry in the item's list, as the deck
  // reader stores it (1 is the list's third entry, after "*" and 0).
  for (Orient o : {Orient{0, 1}, Orient{1, 1}, Orient{2, 0}, Orient{3, -1}}) {
    putCode(105, 6, o.item6);
    // Confirms that the code survives storage as a list entry, so that a failure below points to
    // the retrieval.
    ASSERT_EQ(fn_iCaseItemCode(105, 6), o.item6);
    m.sb_RetrieveDesignDataLines();
    EXPECT_EQ(giDesFlowOrient, o.orient);
  }
}

TEST_F(CaseValues, AirInletTemperatureByTheXSideChoice) {
  putReal(251, 1, 30.0f);
  // Index 1 is the X-side stream. Its inlet of 80 C is 353.15 K and differs from the 30 C of
  // record 251, so the result shows which source was read.
  putReal(204, 1, 80.0f, 1);
  putReal(204, 2, 50.0f, 1);
  DesignWindowModel m(view, services);
  struct Case {
    std::int16_t choice;
    float kelvin;
    const char* why;
  };
  for (const Case& c : {Case{0, 303.15f, "program default"}, Case{1, 303.15f, "dry air"},
                        Case{2, 303.15f, "humid air: record 251 as for dry air"},
                        Case{3, 353.15f, "a process stream: its inlet"}}) {
    SCOPED_TRACE(c.why);
    putInt(250, 1, c.choice, 1);
    ASSERT_EQ(intOf(250, 1, 1), c.choice);
    m.sb_RetrieveDesignDataLines();
    EXPECT_FLOAT_EQ(gfDesAirInT, c.kelvin);
  }
}

TEST_F(CaseValues, SelectedDesignPanel) {
  DesignWindowModel m(view, services);
  // Without a design each of the twelve boxes shows 0.
  m.sb_PopulateDesignOutput();
  for (int i = 0; i <= 11; ++i)
    EXPECT_EQ(view.text(DesignBox::txtDesDataOut, i), " 0");

  oneDesign();
  gfDesTubePitch = 0.06f;
  gfSideFrameWidth = 0.2f;
  gfSelWidthRatio = 1.01234f;
  gfSelPressDrop = 12345.6789f;
  gfSelOverallHtc = 456.789f;
  m.sb_PopulateDesignOutput();
  // Box 7 is the bundle width, 31 pitches of 0.06 m plus the 0.2 m of side frames. Box 9 is the
  // coverage in percent and box 10 the pressure drop in bar, 12 345.68 Pa giving 0.123.
  const char* si[] = {" 2", " 3",    " 2",    " 30", " 4",     " 1.012",
                      " 2", " 2.06", " 3.66", " 45", " 0.123", " 456.8"};
  for (int i = 0; i <= 11; ++i)
    EXPECT_EQ(view.text(DesignBox::txtDesDataOut, i), si[i]) << "box " << i;
  m.m_iUnitSet = 2;
  m.sb_PopulateDesignOutput();
  EXPECT_EQ(view.text(DesignBox::txtDesDataOut, 7), " 6.76");
  EXPECT_EQ(view.text(DesignBox::txtDesDataOut, 8), " 12");
  // 32767 tubes a row: the error path, the panel as it was.
  giAltDesign[1][4] = 32767;
  m.sb_PopulateDesignOutput();
  EXPECT_TRUE(gbDesignCalcError);
  EXPECT_EQ(view.text(DesignBox::txtDesDataOut, 3), " 30");
}

TEST_F(CaseValues, SimulationCaseOfADesign) {
  struct Case {
    int rows, passes, tubes, bundleType;
    std::int16_t rowsPerPass, tubesPerPass, bundle;
  };
  // Rows per pass are rounded with halves to even: 6 / 4 = 1.5 gives 2 and 10 / 4 = 2.5 also gives
  // 2. With fewer rows than passes a pass has one row and part of its tubes: 30 * 2 / 4 = 15.
  // Bundle type 0 is written as 2.
  const Case kCases[] = {
      {6, 4, 30, 0, 2, 30, 2}, {10, 4, 30, 3, 2, 30, 3}, {4, 4, 30, 2, 1, 30, 2},
      {4, 3, 30, 2, 1, 30, 2}, {2, 4, 30, 2, 1, 15, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows " + std::to_string(c.passes) + " passes");
    oneDesign();
    giDesRows = static_cast<std::int16_t>(c.rows);
    giDesPasses = static_cast<std::int16_t>(c.passes);
    giAltDesign[1][4] = static_cast<std::int16_t>(c.tubes);
    giAltDesign[1][5] = static_cast<std::int16_t>(c.bundleType);
    // Mode, symmetry and the window's record of the mode start at other values than those
    // expected, so the checks below can fail if the setup leaves them alone.
    giCalcMode = 1;
    gbSymmetricalBundle = false;
    window.mode.clear();
    DesignWindowModel m(view, services);
    ASSERT_TRUE(m.sb_SetupSimulationData(1));
    EXPECT_EQ(intOf(105, 1), c.passes);
    EXPECT_EQ(intOf(105, 3), c.bundle);
    EXPECT_EQ(intOf(106, 1), c.rowsPerPass);
    EXPECT_EQ(intOf(109, 1), c.tubes * c.rows);
    EXPECT_EQ(intOf(106, 2), c.tubesPerPass);
    // 9999.9 mm is cut to whole millimetres, not rounded up.
    EXPECT_EQ(realOf(109, 2), 9999.0f);
    EXPECT_EQ(realOf(109, 3), 9999.0f);
    EXPECT_EQ(intOf(105, 6), 1);
    EXPECT_EQ(intOf(102, 1), 2);
    EXPECT_EQ(intOf(102, 2), 3);
    EXPECT_EQ(intOf(102, 3), 2);
    EXPECT_FLOAT_EQ(realOf(162, 3), 3658.0f);
    // 100 kg/s in kg/h, written to index 1, the X-side stream.
    EXPECT_FLOAT_EQ(realOf(202, 2, 1), 360000.0f);
    EXPECT_EQ(intOf(0, 5), 2);
    EXPECT_EQ(giCalcMode, 3);
    EXPECT_FALSE(window.mode.empty()) << "the mode's special edit ran";
    EXPECT_TRUE(gbSymmetricalBundle);
  }
  // British results and a British X-side stream.
  giGeomUnitSet = 2;
  giProcUnitSet[2] = 2;
  DesignWindowModel m(view, services);
  ASSERT_TRUE(m.sb_SetupSimulationData(1));
  EXPECT_EQ(realOf(109, 2), 393.0f);
  // 3.658 m times 39.37 inches per metre. Dividing by 0.0254 would give 144.01575, outside the
  // tolerance.
  EXPECT_NEAR(realOf(162, 3), 144.01546f, 1e-4);
  EXPECT_FLOAT_EQ(realOf(202, 2, 1), 793660.0f);
  EXPECT_TRUE(prompt.boxes.empty());
}

TEST_F(CaseValues, SimulationCaseRefusals) {
  struct Case {
    void (*set)();
    const char* why;
  };
  // 40 000 mm and 9000 * 4 = 36 000 tubes both exceed 32 767.
  const Case kCases[] = {
      {[] { giAltDesign[1][4] = 0; }, "an empty row"},
      {[] { giDesPasses = 0; }, "no pass"},
      {[] { gdSelTubeLength = 40.0; }, "40 000 mm of tube"},
      {[] { giAltDesign[1][4] = 9000; }, "36 000 tubes"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    oneDesign();
    c.set();
    prompt.boxes.clear();
    // Compared after the refusal: the checks must precede the first write, or the case would be
    // left half converted.
    const std::int16_t before = intOf(105, 1);
    DesignWindowModel m(view, services);
    EXPECT_FALSE(m.sb_SetupSimulationData(1));
    EXPECT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(intOf(105, 1), before) << "nothing written";
  }
  oneDesign();
  DesignWindowModel m(view, services);
  // Design numbers 11 and 0 are refused as well, although the globals hold a valid design.
  EXPECT_FALSE(m.sb_SetupSimulationData(11));
  EXPECT_FALSE(m.sb_SetupSimulationData(0));
}

TEST_F(CaseValues, ConversionAsksSavesWritesUnloadsAndRuns) {
  struct Case {
    int answer;
    SaveAsOutcome saved;
    std::vector<std::string> steps;
    const char* why;
  };
  const std::vector<std::string> converted = {"unload changed written", "run 1"};
  const Case kCases[] = {
      {platform::kIdCancel, SaveAsOutcome::Written, {}, "Cancel: nothing"},
      {platform::kIdYes, SaveAsOutcome::Cancelled, {"save as"}, "save as cancelled"},
      {platform::kIdYes, SaveAsOutcome::Failed, {"save as"}, "save as failed"},
      {platform::kIdYes,
       SaveAsOutcome::Written,
       {"save as", "unload changed written", "run 1"},
       "saved under a new name"},
      {platform::kIdNo, SaveAsOutcome::Written, converted, "No: under the current name"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // Three, one and fewer than one row per pass; with 2 rows and 6 passes a pass takes 10 of the
    // 30 tubes in a row.
    for (auto [rows, passes] : {std::pair{12, 4}, std::pair{4, 4}, std::pair{2, 6}}) {
      oneDesign();
      giDesRows = static_cast<std::int16_t>(rows);
      giDesPasses = static_cast<std::int16_t>(passes);
      // One pass differs from the 4 and 6 of the designs, so a write to the record is visible.
      putInt(105, 1, 1);
      gbInputChanged = false;
      // Starts as failed, since a successful conversion has to clear it and an abandoned one has
      // to leave it set.
      gbDesignCheckFailed = true;
      steps.clear();
      prompt.boxes.clear();
      prompt.answers = {c.answer};
      saveAsOutcome = c.saved;
      DesignWindowModel m(view, services);
      m.sb_SimulateDesign(1);
      ASSERT_EQ(prompt.boxes.size(), 1u);
      EXPECT_EQ(prompt.boxes[0],
                "Caution|A simulation datafile will now be created.\r\rPlease save using a new "
                "name or the "
                "design data will be lost.|" +
                    std::to_string(platform::kMbYesNoCancel | platform::kMbIconQuestion));
      EXPECT_EQ(steps, c.steps);
      // The test for an empty list comes first because back() on an empty vector is undefined;
      // Cancel leaves the list empty.
      const bool ran = !c.steps.empty() && c.steps.back() == "run 1";
      EXPECT_EQ(intOf(105, 1) == passes, ran) << "written only when run";
      EXPECT_EQ(gbDesignCheckFailed, !ran);
    }
  }
  // Without a default-button flag the first button is the default, here Yes, which leads to saving
  // under a new name.
  EXPECT_EQ(platform::defaultButton(platform::kMbYesNoCancel | platform::kMbIconQuestion),
            platform::kIdYes);
}

}  // namespace case_values_test
}  // namespace keld::app::design::testing
