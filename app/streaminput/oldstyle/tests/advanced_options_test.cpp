// The advanced options of a stream data set over the example's cases: the
// five modes, the values each group shows, the T-h-x override grid and the
// enthalpy input, the checks of a grid cell, the store on closing, and the
// deck written afterwards as the program and the engine read it.

#include "app/streaminput/oldstyle/advanced_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/compinput/tests/deck_identity.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/program_tables.h"
#include "app/streaminput/oldstyle/old_style_form.h"
#include "app/streaminput/stream_data_sets.h"
#include "app/streaminput/stream_property_grid.h"
#include "app/streaminput/stream_property_services.h"
#include "app/streaminput/thermo/thermo_model.h"
#include "app/streaminput/typed_number.h"
#include "app/util/number_text.h"
#include "platform/ui.h"

namespace keld::app {
namespace advanced_options_test {

using testing::ScriptedPrompt;

// Every test shares one AdvancedOptions form and works on record 301. The helpers below address
// stream index 0 at level 1 unless told otherwise, while the form finds its data set and mode
// through the globals giStream, giPressureLevel and advanceType(), so a test that moves to another
// data set has to pass indexes itself.
class AdvancedForm : public testing::DeckIdentityTest {
 protected:
  void SetUp() override {
    DeckIdentityTest::SetUp();
    gsDecimalSep = ".";
    // Streams count from 0 and levels from 1, so this pair is the data set that stored, put and
    // curve reach by default.
    giStream = 0;
    giPressureLevel = 1;
  }
  void TearDown() override {
    // The hooks outlive a test. One of them captures a test's local stream form by reference, so a
    // hook left installed would call into a destroyed object in the next test.
    streamPropertyWindowServices().unitsPosition = nullptr;
    streamPropertyWindowServices().phasePosition = nullptr;
    streamPropertyWindowServices().tabNumber = nullptr;
    advanceType() = 0;
    DeckIdentityTest::TearDown();
  }
  // The form loaded in a mode for the current data set.
  AdvancedOptions& open(std::int16_t mode) {
    // Form_Load takes no argument, so the mode has to be in place before it runs. Its result is
    // dropped here; tests that need the load to succeed or fail call Form_Load themselves. The
    // returned form is the same object each time, so a fields reference kept from one call shows
    // the next mode after another.
    advanceType() = mode;
    form.Form_Load();
    return form;
  }
  static std::string stored(std::int16_t item, std::int16_t level = 1) {
    // Blanks are trimmed, so "" is what a value that is not given compares equal to.
    return datamodel::trimBlanks(streamInputValue(301, item, 0, level).sStrVal());
  }
  static void put(std::int16_t item, const std::string& text, std::int16_t integer = 0,
                  std::int16_t level = 1) {
    // An item carries an integer, a single and a text, and all three are written. The integer
    // defaults to 0 and is not taken from the text, so a code needs it spelled out, as in
    // put(streamItems().vle, "1", 1).
    datamodel::ItemDataType v;
    v.iIntVal(integer);
    v.fFloatVal(static_cast<float>(CIntlSafeDbl(text)));
    v.sStrVal(text);
    std::int16_t type = 0;
    sb_PutInputValue(301, item, 0, level, v, type);
  }
  // Point j of T-h-x curve row (1 temperatures, 2 enthalpies, 3 qualities).
  static float curve(int row, std::int16_t j, std::int16_t level = 1) {
    // Rows 1, 2 and 3 look up property records 6, 7 and 8, and the record gives the offset of the
    // row's first point.
    const PropertyLineFamily f = programPropertyLineTables().mixture;
    const datamodel::RecordType r =
        *f.records->Item(fn_iStreamPropertyRecord(static_cast<std::int16_t>(5 + row)));
    // Levels lie one after another in blocks of itemCount, and j counts from 0: the third point at
    // level 2 is at itemCount + iItemIndex + 2.
    return f.data->Item(0, static_cast<std::int16_t>((level - 1) * f.itemCount + r.iItemIndex + j));
  }
  // There is no level term in the index, so this writes the curves of level 1 only.
  static void setCurve(int row, std::int16_t j, float v) {
    const PropertyLineFamily f = programPropertyLineTables().mixture;
    const datamodel::RecordType r =
        *f.records->Item(fn_iStreamPropertyRecord(static_cast<std::int16_t>(5 + row)));
    f.data->Item(0, static_cast<std::int16_t>(r.iItemIndex + j), v);
  }
  AdvancedOptions form;
};

// The T-h-x curves are the stream table's lines 321 to 323.
TEST_F(AdvancedForm, TheOverrideRowsAreTheCurvesOfLines321To323) {
  // The curve helpers use the same 5 + row lookup, so if this mapping moved, the tests that read
  // curves would be looking at other lines.
  const PropertyLineFamily f = programPropertyLineTables().mixture;
  for (int row = 1; row <= 3; ++row)
    EXPECT_EQ(f.records->Item(fn_iStreamPropertyRecord(static_cast<std::int16_t>(5 + row)))->iRecNum,
              320 + row);
}

// Modes 1 and 2 caption the form with the data set's number and name, the other three with a fixed
// title. The flags in each case follow the order of the Case members, so a new group needs a value
// in every row.
TEST_F(AdvancedForm, TheFiveModesShowTheirGroupsUnderTheirCaptions) {
  readExample("LPG");
  struct Case {
    std::int16_t mode;
    const char* caption;
    bool limits, methods, override, enthalpy, diffusion, shear, fuel, components;
    std::int32_t help;
  };
  const Case cases[] = {
      {1, "Specify Mixture - Stream 1 LPG", true, true, true, false, false, false, false, true,
       25504},
      {2, "Temperature Range - Stream 1 LPG", true, false, true, false, false, false, false, false,
       25505},
      {3, "Diffusion Coefficients", false, false, false, false, true, false, false, false, 1},
      {4, "Non-Newtonian", false, false, false, false, false, true, false, false, 508},
      {5, "Fuel/Oxidant", false, false, false, false, false, false, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const AdvancedFields& f = open(c.mode).fields;
    EXPECT_EQ(f.caption, c.caption);
    EXPECT_EQ(f.fraTemperatureLimits, c.limits);
    EXPECT_EQ(f.fraMethods, c.methods);
    EXPECT_EQ(f.fraOverride, c.override);
    // LPG's override is "as calculated": the enthalpy frame the load shows
    // is hidden again.
    EXPECT_EQ(f.frEnth, c.enthalpy);
    // LPG is a mixture of two phases, so in mode 1 only the unset switch keeps this frame away;
    // the next test sets it.
    EXPECT_EQ(f.fraDiffusionCoefficient, c.diffusion) << "record 210 item 4 is not set in KELD";
    EXPECT_EQ(f.fraShearRate, c.shear);
    EXPECT_EQ(f.fraFuel, c.fuel);
    EXPECT_EQ(f.cmdComponents, c.components);
    EXPECT_EQ(f.cmdComposition, c.components);
    EXPECT_EQ(form.helpTopic(), c.help);
    EXPECT_EQ(f.formHeight, f.bOKTop + 937);
    EXPECT_FALSE(form.m_bLoading);
  }
  // Mode 1 stacks its groups 105 twips apart, the buttons level with the
  // bottom of the enthalpy frame.
  const AdvancedFields& f = open(1).fields;
  // These positions are read before the open(4) below, which reloads the same fields object and
  // would change what f shows.
  EXPECT_EQ(f.methodsTop, kAdvancedTop + kLimitsHeight + 105);
  EXPECT_EQ(f.overrideTop, f.methodsTop + kMethodsHeight + 105);
  EXPECT_EQ(f.enthalpyTop, f.overrideTop + kOverrideHeight + 105);
  EXPECT_EQ(f.bOKTop + kAdvancedButtonHeight, f.enthalpyTop + kEnthalpyHeight);
  // With a single group shown, the buttons start 187 twips below it instead of lining up with a
  // frame's bottom edge.
  EXPECT_EQ(open(4).fields.bOKTop, kAdvancedTop + kShearHeight + 187);
  // This holds for LPG as read. The shear test further down stores shear values first and finds
  // the mark set as soon as mode 4 is loaded.
  EXPECT_FALSE(gbPropertyDataChanged) << "no mode marks LPG's input changed on loading";
}

TEST_F(AdvancedForm, AMixtureOfTwoPhasesWithTheSwitchSetShowsTheDiffusionFrame) {
  readExample("LPG");
  datamodel::ItemDataType one;
  one.iIntVal(1);
  one.fFloatVal(1);
  one.sStrVal("1");
  std::int16_t type = 0;
  // Item 4 of record 210 is the switch that the mode table above leaves unset.
  sb_PutInputValue(210, 4, 0, 0, one, type);
  put(streamItems().diffusion, "2.5E-05");
  put(streamItems().diffusionTemperature, "40");
  const AdvancedFields& f = open(1).fields;
  ASSERT_TRUE(f.fraDiffusionCoefficient);
  // The diffusion frame takes the enthalpy frame's place, which is free because LPG's override is
  // "as calculated", and the buttons then move below it.
  EXPECT_EQ(f.diffusionTop, f.enthalpyTop);
  EXPECT_EQ(f.bOKTop, f.diffusionTop + kDiffusionHeight + 187);
  EXPECT_EQ(f.tbDiffusionCoeff, "2.5E-05");
  EXPECT_EQ(f.tbTempForDiffusionCoeff, "40");
  EXPECT_EQ(f.lTempUnits, GetUnitsText(1, 16));
  // A liquid stream has no such frame.
  streamPropertyWindowServices().phasePosition = [] { return std::int16_t{0}; };
  EXPECT_FALSE(open(1).fields.fraDiffusionCoefficient);
}

TEST_F(AdvancedForm, ValuesShownAndTheirUnitsLabels) {
  readExample("LPG");
  // Zero is not treated alike in all fields: a lower limit of 0 is a real temperature and is
  // shown, while a shear rate or diffusion coefficient of 0 comes up blank, as does an exponent
  // held as "*".
  put(streamItems().lowerLimit, "0");
  put(streamItems().shearRate, "0");
  put(streamItems().diffusion, "0");
  put(streamItems().upperExponent, "*");
  put(streamItems().lowerExponent, "0.8");
  // The names limits and shear refer to one and the same fields object, so the checks on each
  // group come before the next open.
  const AdvancedFields& limits = open(2).fields;
  EXPECT_EQ(limits.Txt_LowerTemp, "0") << "a lower limit of 0 is shown";
  EXPECT_EQ(limits.Txt_UpperTemp, "100");
  EXPECT_EQ(limits.Label7, gsDegreeSign + "C");
  EXPECT_EQ(open(3).fields.tbDiffusionCoeff, "") << "a diffusion coefficient of 0 is blank";
  const AdvancedFields& shear = open(4).fields;
  EXPECT_EQ(shear.txtRefShearRate, "");
  EXPECT_EQ(shear.txtLowerShearRateExp, "0.8");
  EXPECT_EQ(shear.txtHigherShearRateExp, "");
  EXPECT_EQ(shear.lblUnitsRefShearRate, "per second");
  struct Units {
    std::int16_t position;
    std::string label;
  };
  for (const Units& u : {Units{0, gsDegreeSign + "C"}, Units{1, gsDegreeSign + "F"},
                         Units{2, gsDegreeSign + "C"}, Units{3, "K"}, Units{4, "K"}}) {
    SCOPED_TRACE(u.position);
    // The position is captured by value because the hook stays installed after the loop variable
    // is gone. The units hook decides the labels on each load; position 1 alone gives lb/h.
    streamPropertyWindowServices().unitsPosition = [p = u.position] { return p; };
    const AdvancedFields& f = open(2).fields;
    EXPECT_EQ(f.Label7, u.label);
    EXPECT_EQ(f.Label8, u.label);
    EXPECT_EQ(f.lFlowUnits, u.position == 1 ? "lb/h" : "kg/h");
  }
}

// The engine's texts of its own methods, in code order, from its echo of a
// stream's data set.
std::vector<std::string> engineVleMethods() {
  // If the source cannot be opened or the marker is not found, the searches end at npos and the
  // list comes back empty, which the caller's size check reports.
  std::ifstream in(KELD_PPWSET_SOURCE);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  const std::size_t from = s.find("kOwn[] = {");
  const std::size_t to = s.find("};", from);
  std::vector<std::string> names;
  // Each pass starts on an opening quote and moves q to the closing one, so the next search finds
  // the following literal. This relies on the table having no escaped quotes.
  for (std::size_t q = s.find('"', from); q != std::string::npos && q < to;
       q = s.find('"', q + 1)) {
    const std::size_t end = s.find('"', q + 1);
    std::string word = s.substr(q + 1, end - q - 1);
    // Text up to the first equals sign is dropped: a literal "VLE=S.R.K." would yield "S.R.K.".
    if (const std::size_t eq = word.find('='); eq != std::string::npos) word = word.substr(eq + 1);
    names.push_back(datamodel::trimBlanks(word));
    q = end;
  }
  return names;
}

TEST_F(AdvancedForm, TheVleListHoldsTheEnginesMethodsAndTheMixingRulesTheirEntries) {
  const std::vector<std::string> engine = engineVleMethods();
  ASSERT_EQ(engine.size(), 9u);
  // Order matters as much as wording, because a list position is stored as the method's code; an
  // entry out of place would make the engine use another method.
  EXPECT_EQ(std::vector<std::string>(kVleMethods.begin(), kVleMethods.end()), engine);
  readExample("LPG");
  put(streamItems().vle, "1", 1);
  const AdvancedFields& f = open(1).fields;
  ASSERT_EQ(f.Com_VLE.entries.size(), 9u);
  // Should nothing be selected, the -1 becomes a huge index and at() throws, so the test fails
  // instead of reading outside the list.
  EXPECT_EQ(f.Com_VLE.entries.at(static_cast<std::size_t>(f.Com_VLE.listIndex)), "S.R.K.");
  EXPECT_EQ(f.Com_Mixing.entries,
            (std::vector<std::string>{"Default mixing rules", "NEL40 mixing rules",
                                      "NORV mixing rules", "Old NORV mixing rules"}));
  EXPECT_EQ(f.Com_Mixing.listIndex, 0);
  // Positions count from 0, so 2 picks "NORV mixing rules" and is stored as the integer 2.
  form.Com_Mixing_Click(2);
  EXPECT_TRUE(gbPropertyDataChanged);
  form.bOK_Click();
  EXPECT_EQ(streamInputValue(301, streamItems().mixing, 0, 1).iIntVal(), 2);
  EXPECT_EQ(stored(streamItems().vle), "1") << "kept as held";
}

TEST_F(AdvancedForm, TheOverrideChoiceOpensTheGridsRows) {
  readExample("LPG");
  struct Case {
    int position;
    bool enabled, grey;
    std::array<bool, 3> locked;
    bool enthalpy;
  };
  // The locks are for temperature, enthalpy and quality in that order: choice 1 opens temperatures
  // alone, 2 adds quality, 3 adds enthalpy and 4 opens all three. Choice 0 comes last on purpose,
  // since it leaves the locks as choice 4 set them, all open, and only disables the grid.
  const Case cases[] = {{1, true, false, {false, true, true}, false},
                        {2, true, false, {false, true, false}, false},
                        {3, true, false, {false, false, true}, true},
                        {4, true, false, {false, false, false}, true},
                        {0, false, true, {false, false, false}, false}};
  const AdvancedFields& f = open(1).fields;
  EXPECT_FALSE(f.grid.enabled) << "as calculated: the grid is grey and disabled";
  EXPECT_TRUE(f.grid.grey);
  EXPECT_EQ(f.ddlThx.listIndex, 0);
  ASSERT_EQ(f.ddlThx.entries.size(), 5u);
  EXPECT_EQ(f.grid.header.front(), "Point 1");
  EXPECT_EQ(f.grid.label[0], "Temperatures for T-h-x");
  EXPECT_EQ(f.grid.label[2], "Quality");
  EXPECT_EQ(f.grid.units[0], GetUnitsText(1, 16));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    form.ddlThx_Click(c.position);
    EXPECT_EQ(f.grid.enabled, c.enabled);
    EXPECT_EQ(f.grid.grey, c.grey);
    EXPECT_EQ(f.grid.locked, c.locked) << "position 0 changes no lock";
    EXPECT_EQ(f.frEnth, c.enthalpy);
  }
  EXPECT_TRUE(gbPropertyDataChanged);
  form.bCancel_Click();
}

TEST_F(AdvancedForm, AStoredFlowRateOpensHeatLoadAndSpecificEnthalpyUnsetsIt) {
  readExample("LPG");
  put(streamItems().override, "Replace temperature-enthalpy curve", 3);
  // A stored flow rate is what makes the form open on Heat Load; this test sets no other value for
  // that choice.
  put(streamItems().flowRate, "12.5");
  const AdvancedFields& f = open(2).fields;
  EXPECT_TRUE(f.obHeatLoad);
  EXPECT_FALSE(f.obEnth);
  EXPECT_TRUE(f.flowEnabled);
  EXPECT_TRUE(f.frEnth);
  EXPECT_EQ(f.tbFlowrate, "12.5");
  EXPECT_EQ(f.grid.label[1], "Heat Load");
  EXPECT_EQ(f.grid.units[1], GetUnitsText(1, 8));
  form.obEnth_Click();
  EXPECT_EQ(f.grid.label[1], "Specific Enthalpy");
  EXPECT_EQ(f.grid.units[1], GetUnitsText(1, 9));
  EXPECT_FALSE(f.flowEnabled);
  form.bOK_Click();
  // Choosing Specific Enthalpy disables the flow rate, and OK then stores it as not given. That is
  // why the form opened again below comes up on Specific Enthalpy.
  EXPECT_EQ(stored(streamItems().flowRate), "") << "not given";
  EXPECT_TRUE(open(2).fields.obEnth);
  EXPECT_EQ(form.fields.grid.label[1], "Specific Enthalpy");
}

TEST_F(AdvancedForm, EditedCellsAreCheckedAsTyped) {
  readExample("LPG");
  open(1);
  form.ddlThx_Click(4);
  {
    ScriptedPrompt box({platform::kIdOk});
    // Arguments are column, row and text. 1E40 is beyond the largest single, about 3.4E38, so the
    // cell is emptied and one message is shown.
    EXPECT_EQ(form.Spread1_Change(2, 1, "1E40"), "");
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].text, kInvalidInput);
  }
  {
    ScriptedPrompt box({platform::kIdOk});
    // Row 3 is the quality, and 1.5 is a valid number but outside the range allowed for that row,
    // so a different message appears.
    form.Spread1_Change(2, 3, "1.5");
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_NE(box.boxes[0].text.find("out of Permitted range."), std::string::npos)
        << box.boxes[0].text;
  }
  EXPECT_EQ(form.Spread1_Change(3, 1, "45"), "45");
  // Column 2 holds point 1, so a grid position maps to cells[row - 1][column - 2]: column 3 of row
  // 1 is cells[0][1].
  EXPECT_EQ(form.fields.grid.cells[0][1], "45");
  EXPECT_EQ(giDataUnitSet, 1) << "the check's limits in the data set's units";
  EXPECT_EQ(AdvancedOptions::gridHelp(1), 117);
  EXPECT_EQ(AdvancedOptions::gridHelp(3), 118);
  form.bCancel_Click();
}

TEST_F(AdvancedForm, CancelAndAnUntouchedOkStoreNothing) {
  readExample("LPG");
  const auto before = testing::caseSnapshot();
  open(1);
  form.Com_VLE_Click(1);
  form.textChanged(form.fields.Txt_LowerTemp, "30");
  form.bCancel_Click();
  EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "");
  EXPECT_TRUE(gbPropertyDataChanged) << "the property input stays marked changed";
  // Cancel leaves the mark set, so it is cleared by hand; otherwise the loop below could not tell
  // whether an untouched OK sets it.
  gbPropertyDataChanged = false;
  for (std::int16_t mode : {1, 2, 3, 5}) {
    SCOPED_TRACE(mode);
    open(mode);
    form.bOK_Click();
    EXPECT_FALSE(gbPropertyDataChanged);
    EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "");
  }
  // Stored unchanged by another form's mark: still nothing moves.
  gbPropertyDataChanged = true;
  open(1);
  form.bOK_Click();
  EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "");
}

TEST_F(AdvancedForm, ShearDataMarkTheInputChangedAtOnceAndTheirStoreLeavesTheRest) {
  readExample("LPG");
  put(streamItems().shearRate, "500");
  put(streamItems().lowerExponent, "0.7");
  put(streamItems().vle, "1", 1);
  // The curve point, the VLE code and the upper limit are witnesses: none belongs to the shear
  // group, so a store in mode 4 that wrote other groups would alter one of them.
  setCurve(1, 0, 33);
  const float upperLimit = streamInputValue(301, streamItems().upperLimit, 0, 1).fFloatVal();
  open(4);
  EXPECT_TRUE(gbPropertyDataChanged) << "filling the shear boxes marks the input changed";
  form.textChanged(form.fields.txtHigherShearRateExp, "0.9", true);
  form.textChanged(form.fields.txtRefShearRate, "750", true);
  form.bOK_Click();
  EXPECT_TRUE(gbInputChanged);
  EXPECT_EQ(stored(streamItems().shearRate), "750");
  // This exponent was not edited, so it shows that the store returns the text loaded into its box.
  EXPECT_EQ(stored(streamItems().lowerExponent), "0.7");
  EXPECT_EQ(stored(streamItems().upperExponent), "0.9");
  EXPECT_EQ(stored(streamItems().vle), "1");
  EXPECT_EQ(streamInputValue(301, streamItems().upperLimit, 0, 1).fFloatVal(), upperLimit);
  EXPECT_EQ(curve(1, 0), 33) << "the curves stay";
}

TEST_F(AdvancedForm, TheDiffusionModeStoresItsFrame) {
  readExample("LPG");
  open(3);
  form.textChanged(form.fields.tbDiffusionCoeff, "1.5E-05");
  form.textChanged(form.fields.tbTempForDiffusionCoeff, "60");
  EXPECT_TRUE(gbPropertyDataChanged);
  form.bOK_Click();
  // The typed text becomes a single, so it is compared with float tolerance.
  EXPECT_FLOAT_EQ(streamInputValue(301, streamItems().diffusion, 0, 1).fFloatVal(), 1.5E-05F);
  EXPECT_EQ(stored(streamItems().diffusionTemperature), "60");
  EXPECT_EQ(open(3).fields.tbDiffusionCoeff, "1.5E-05");
}

TEST_F(AdvancedForm, OnlyTheOpenRowsOfTheOverrideAreStored) {
  readExample("LPG");
  open(2);
  // All three rows are opened so that each can be filled; the later change to choice 2 locks the
  // enthalpy row while its typed points are still in the grid.
  form.ddlThx_Click(4);
  for (int row = 1; row <= 3; ++row)
    for (int col = 2; col < 2 + 6; ++col) {
      ScriptedPrompt quiet;
      // Cutting to four characters gives short entries: point 4 is "40.0" in row 1 and "0.40" in
      // row 3.
      form.Spread1_Change(col, row,
                          std::to_string(row == 3 ? 0.1 * (col - 1) : 10.0 * (col - 1)).substr(0, 4));
    }
  form.ddlThx_Click(2);
  // Column 5 is point 4, which the loop below meets as j == 3.
  form.Spread1_Change(5, 1, "");
  form.bOK_Click();
  EXPECT_EQ(streamInputValue(301, streamItems().override, 0, 1).iIntVal(), 2);
  for (std::int16_t j = 0; j < 6; ++j) {
    SCOPED_TRACE(j);
    // A point not given is held as a value that is not below 1E30. The negated comparison would
    // also accept a NaN.
    EXPECT_FALSE(curve(2, j) < 1E30F) << "a locked row holds no point";
    EXPECT_NEAR(curve(3, j), 0.1 * (j + 1), 1E-6);
    if (j == 3) {
      EXPECT_FALSE(curve(1, j) < 1E30F) << "an emptied cell is not given";
    } else {
      EXPECT_EQ(curve(1, j), 10.0F * static_cast<float>(j + 1));
    }
  }
  EXPECT_FALSE(curve(1, 6) < 1E30F);
  // The cell was typed as "10.0" but comes back as "10", because the curve keeps the number and
  // not the text.
  EXPECT_EQ(open(2).fields.grid.cells[0][0], "10");
}

// Values no deck of the program writes, and texts typed into the fields: a
// sound default, the held value kept, nothing outside the data set touched.
TEST_F(AdvancedForm, BadCodesAndTextsKeepWhatIsHeld) {
  readExample("LPG");
  // Override has entries 0 to 4 and the VLE list 0 to 8, so 7 and 40 match nothing. Both lists
  // show no selection, and OK has to leave the stored codes alone instead of writing -1 over them.
  put(streamItems().override, "7", 7);
  put(streamItems().vle, "40", 40);
  open(1);
  EXPECT_EQ(form.fields.ddlThx.listIndex, -1);
  EXPECT_EQ(form.fields.Com_VLE.listIndex, -1);
  EXPECT_FALSE(form.fields.grid.enabled);
  // A number too large and a text without a number end differently: "1E40" brings a message on OK
  // and the held 100 stays, while "-" is stored as not given without a message.
  form.textChanged(form.fields.Txt_UpperTemp, "1E40");
  form.textChanged(form.fields.Txt_LowerTemp, "-");
  {
    ScriptedPrompt box({platform::kIdOk});
    form.bOK_Click();
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].text, kInvalidInput);
  }
  EXPECT_EQ(streamInputValue(301, streamItems().override, 0, 1).iIntVal(), 7);
  EXPECT_EQ(stored(streamItems().vle), "40");
  EXPECT_EQ(streamInputValue(301, streamItems().upperLimit, 0, 1).fFloatVal(), 100)
      << "the held value stays";
  EXPECT_EQ(stored(streamItems().lowerLimit), "") << "not given";
  for (const char* typed : {"E", "*", "12abc", "1,5"}) {
    SCOPED_TRACE(typed);
    open(4);
    form.textChanged(form.fields.txtRefShearRate, typed, true);
    form.bOK_Click();
    // The expected result comes from the same parser, so the test checks that the store agrees
    // with typedNumber and not how a text such as "1,5" is read.
    const TypedNumber n = typedNumber(typed);
    if (n.kind == TypedNumber::Number) {
      EXPECT_EQ(streamInputValue(301, streamItems().shearRate, 0, 1).fFloatVal(), n.value);
    } else {
      EXPECT_EQ(stored(streamItems().shearRate), "");
    }
  }
  // Pasted texts of 41 characters: their leading number, or not given; a
  // number beyond the single range says so in each field and cell.
  struct Pasted {
    std::string text;
    std::size_t boxes;
  };
  // Forty-one sevens are about 7.8E40, too large for a single. Five texts are entered but four
  // messages are expected, from both limits, the flow rate and the grid cell, since the diffusion
  // frame is hidden in mode 1 here.
  for (const Pasted& p : {Pasted{std::string(41, '7'), 4}, Pasted{"25" + std::string(39, 'x'), 0},
                          Pasted{std::string(41, '-'), 0}}) {
    SCOPED_TRACE(p.text);
    open(1);
    for (std::string* box : {&form.fields.Txt_LowerTemp, &form.fields.Txt_UpperTemp,
                             &form.fields.tbFlowrate, &form.fields.tbDiffusionCoeff})
      form.textChanged(*box, p.text);
    // Heat Load enables the flow rate, so its text takes part in the store.
    form.obHeatLoad_Click();
    form.ddlThx_Click(4);
    ScriptedPrompt boxes(std::vector<int>(p.boxes, platform::kIdOk));
    form.Spread1_Change(2, 1, p.text);
    form.bOK_Click();
    EXPECT_EQ(boxes.boxes.size(), p.boxes);
    const TypedNumber n = typedNumber(p.text);
    for (std::int16_t item : {streamItems().lowerLimit, streamItems().flowRate}) {
      // A number that is too large matches neither branch; for that text only the message count is
      // checked.
      if (n.kind == TypedNumber::Number) {
        EXPECT_EQ(streamInputValue(301, item, 0, 1).fFloatVal(), n.value);
      } else if (n.kind == TypedNumber::NotGiven) {
        EXPECT_EQ(stored(item), "");
      }
    }
  }
  // A data set the tables cannot hold loads nothing and stores nothing.
  const auto before = testing::caseSnapshot();
  // The pairs go past the last stream index of 15, past the 10 levels, and below the first of
  // each.
  for (auto [stream, level] : {std::pair<std::int16_t, std::int16_t>{16, 1}, {0, 11}, {-1, 0}}) {
    giStream = stream;
    giPressureLevel = level;
    advanceType() = kAdvanceMixture;
    ScriptedPrompt box({platform::kIdOk});
    EXPECT_FALSE(form.Form_Load());
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_NE(box.boxes[0].text.find("beyond"), std::string::npos) << box.boxes[0].text;
    // An edit and a forced mark follow the failed load, so OK has every reason to store and must
    // still write nothing.
    form.ddlThx_Click(4);
    gbPropertyDataChanged = true;
    form.bOK_Click();
  }
  EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "");
}

// The stream form and its advanced options closed with OK unedited change
// nothing the engine reads; LPG at two levels edited through both is read
// back by the program and by the engine as the program holds it.
TEST_F(AdvancedForm, UneditedBothFormsChangeNothing) {
  for (const char* example : {"LPG", "LEAN GLYCOL"}) {
    SCOPED_TRACE(example);
    readExample(example);
    const auto before = testing::caseSnapshot();
    OldStyleProperties stream{programPropertyLineTables};
    ASSERT_TRUE(stream.Form_Load());
    stream.Com_Advanced_Click();
    // LEAN GLYCOL's direct input opens the fuel mode, its button disabled;
    // every mode is opened and closed the same.
    for (std::int16_t mode : {stream.AdvanceType, kAdvanceTemperatureRange, kAdvanceDiffusion}) {
      advanceType() = mode;
      ASSERT_TRUE(form.Form_Load());
      form.bOK_Click();
    }
    EXPECT_TRUE(stream.bOk_Click());
    EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "");
    // The engine also has to run the deck written afterwards; a case that compares equal in memory
    // does not prove that.
    EXPECT_EQ(keldrun(plainDeck(writeDeck("unedited.KDI"))), 0);
  }
}

TEST_F(AdvancedForm, LpgAtTwoLevelsWithItsAdvancedOptionsReadsBackAndTheEngineAgrees) {
  readExample("LPG");
  OldStyleProperties stream{programPropertyLineTables};
  ASSERT_TRUE(stream.Form_Load());
  stream.Com_AddPressure_Click();
  stream.tbRefPress_Change("11.0");
  const SubFormTarget target = stream.Com_Advanced_Click();
  EXPECT_EQ(target.level, 2);
  // Only the mode is copied over by the test. The values found at level 2 further down show that
  // the Advanced command also pointed the shared stream and level at the new data set.
  advanceType() = stream.AdvanceType;
  ASSERT_EQ(advanceType(), kAdvanceMixture);
  // What the stream window offers the sub-forms of its panel.
  streamPropertyWindowServices().tabNumber = [&stream] {
    // The selected tab counts from 0, so tab 1 gives "Stream 2" in the caption, although the data
    // set is level 2 of the first stream.
    return static_cast<std::int16_t>(stream.fields.selectedTab + 1);
  };
  form.Form_Load();
  EXPECT_EQ(form.fields.caption, "Specify Mixture - Stream 2 LPG")
      << "the data set's number is the tab's";
  form.Com_VLE_Click(1);
  form.Com_Mixing_Click(1);
  form.textChanged(form.fields.Txt_LowerTemp, "20");
  form.textChanged(form.fields.Txt_UpperTemp, "100");
  form.ddlThx_Click(1);
  for (int k = 0; k < 5; ++k)
    form.Spread1_Change(2 + k, 1, std::to_string(20 * (k + 1)));
  form.bOK_Click();
  // The sub-form has already stored its values at level 2, while the added level is only counted
  // on the stream form until this OK. Both are needed before the deck is written.
  EXPECT_TRUE(stream.bOk_Click());
  writtenAndReadBack(false);
  EXPECT_EQ(giPressureLevelCounts[0], 2);
  EXPECT_EQ(streamInputValue(301, streamItems().vle, 0, 2).iIntVal(), 1);
  EXPECT_EQ(streamInputValue(301, streamItems().mixing, 0, 2).iIntVal(), 1);
  EXPECT_EQ(streamInputValue(301, streamItems().override, 0, 2).iIntVal(), 1);
  EXPECT_EQ(streamInputValue(301, streamItems().lowerLimit, 0, 2).fFloatVal(), 20);
  EXPECT_EQ(streamInputValue(301, streamItems().upperLimit, 0, 2).fFloatVal(), 100);
  for (std::int16_t j = 0; j < 5; ++j)
    EXPECT_EQ(curve(1, j, 2), 20.0F * static_cast<float>(j + 1));
  // Five points were typed, so the sixth must come back as not given.
  EXPECT_FALSE(curve(1, 5, 2) < 1E30F);
  EXPECT_EQ(streamInputValue(301, streamItems().vle, 0, 1).iIntVal(), 0) << "level 1 untouched";
}

}  // namespace advanced_options_test
}  // namespace keld::app

namespace keld::app {
namespace advanced_options_test {

// Sixteen streams of one level each (a sibling program walks them all): a
// tab each, and the last stream's advanced options open on its own data set.
TEST_F(AdvancedForm, SixteenStreamsEachOpenTheirOwnDataSet) {
  readExample("LPG");
  // The program name decides how many streams the form walks, so it is set, with the counts,
  // before Form_Load.
  gsProgramName = "QORT";
  giStreamCount = 16;
  giPressureLevelCounts.fill(1);
  OldStyleProperties stream{programPropertyLineTables};
  ASSERT_TRUE(stream.Form_Load());
  ASSERT_EQ(stream.fields.tabs.size(), 16u);
  // The tag is 10 x 16 + 1 = 161 for stream 16 at level 1.
  EXPECT_EQ(stream.fields.tabTags.back(), 161);
  EXPECT_TRUE(stream.fields.Com_AddPressure) << "16 of 20 data sets";
  stream.tabClick(15);
  const SubFormTarget target = stream.Com_Advanced_Click();
  EXPECT_EQ(target.stream, 15);
  EXPECT_EQ(target.level, 1);
  advanceType() = kAdvanceTemperatureRange;
  ASSERT_TRUE(form.Form_Load());
  // Stream 16 has no name, so the caption ends in the blank that would come before it.
  EXPECT_EQ(form.fields.caption, "Temperature Range - Stream 16 ");
  form.textChanged(form.fields.Txt_LowerTemp, "35");
  form.bOK_Click();
  EXPECT_EQ(streamInputValue(301, streamItems().lowerLimit, 15, 1).fFloatVal(), 35);
  EXPECT_EQ(streamInputValue(301, streamItems().lowerLimit, 0, 1).fFloatVal(), 20) << "LPG's own";
  // Discarding here unloads the form while the program name is still the one it was loaded under;
  // the destructor would run only after the name is put back.
  stream.discard();
  gsProgramName = "KELD";
}

}  // namespace advanced_options_test
}  // namespace keld::app
