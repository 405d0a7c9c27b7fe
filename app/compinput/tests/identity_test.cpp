// The component forms and the deck: the LPG case of the example, every form
// loaded and closed with OK unedited, holds the case as read, and the engine
// runs the deck written afterwards; the case edited through the forms,
// written and read back, holds what the forms left, and the engine reads the
// written deck into that property input.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/compinput/component_list.h"
#include "app/compinput/composition.h"
#include "app/compinput/compound_list.h"
#include "app/compinput/critical_constants.h"
#include "app/compinput/property_table.h"
#include "app/compinput/tests/deck_identity.h"

namespace keld::app {
namespace {

using databank_tests::compareWithEngine;
using databank_tests::joined;
using databank_tests::readWithEngine;
using testing::caseSnapshot;
using testing::Listing;
using testing::listingDifferences;
using testing::ScriptedPrompt;

class ComponentIdentity : public testing::DeckIdentityTest {
 protected:
  // Every form of the component input, each closed with OK unedited.
  void throughEveryForm() {
    ComponentList list;
    list.Form_Load();
    for (int t = 0; t < static_cast<int>(list.fields.tabs.size()); ++t) {
      list.tabClick(t);
      list.Com_PropertyTable_Click();
      PropertyTable table;
      table.Form_Load(list.fields.ddlPhase.listIndex, list.fields.ddlUnits.listIndex);
      CriticalConstants constants;
      constants.Form_Load(list.fields.ddlUnits.listIndex);
      constants.bOK_Click();
      table.bOK_Click();
    }
    list.bComposition_Click();
    CompositionGrid grid;
    grid.Form_Load();
    grid.bOK_Click();
    list.bOk_Click();
  }
};

TEST_F(ComponentIdentity, EveryFormClosedUneditedLeavesTheLpgCaseAsRead) {
  ScriptedPrompt noBox;
  readExample("LPG");
  const auto before = caseSnapshot();
  throughEveryForm();
  EXPECT_EQ(listingDifferences(before, caseSnapshot()), "");
  EXPECT_EQ(keldrun(plainDeck(writeDeck("lpg.KDI"))), 0);
}

TEST_F(ComponentIdentity, ACaseWithoutComponentsGainsCompAAndNothingElse) {
  ScriptedPrompt noBox;
  readExample("LEAN GLYCOL");
  const auto before = caseSnapshot();
  ComponentList list;
  list.Form_Load();
  list.bOk_Click();
  const std::string changes = listingDifferences(before, caseSnapshot(), 100);
  EXPECT_NE(changes.find("+ component 0,3 401: 0 0 [CompA]"), std::string::npos) << changes;
  // Besides the count (start data and case shape), only values of the one
  // component change: its name and its header values, given now.
  std::istringstream lines(changes);
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    ++count;
    const bool component = line.find(" component 0,") != std::string::npos ||
                           line.find(" component 1,") != std::string::npos;
    const bool number = line.find(" start 0,7 0.7:") != std::string::npos ||
                        line.find(" streams ") != std::string::npos;
    EXPECT_TRUE(component || number) << line;
    if (component) {
      const auto comma = line.find(',');
      EXPECT_LT(std::stoi(line.substr(comma + 1)), giCompItemCount) << "component 1 only: " << line;
    }
  }
  EXPECT_GT(count, 0);
  EXPECT_EQ(giComponentCount, 1);
}

TEST_F(ComponentIdentity, TheLpgCaseEditedThroughTheFormsReadsBackAsLeft) {
  ScriptedPrompt noBox;
  readExample("LPG");
  ComponentList list;
  list.Form_Load();
  list.Com_AddComponent_Click();
  list.bDIPPR_Click();
  FortyComponentList compounds;
  CompoundPicker picker;
  picker.load(compounds);
  picker.tbMatch_Change("ISOB");
  ASSERT_TRUE(picker.bOK_Click());
  list.selectCode(*picker.bOK_Click());
  ASSERT_EQ(list.fields.tbName, "ISOBUTANE");
  list.Com_PropertyTable_Click();
  {
    CriticalConstants constants;
    constants.Form_Load(list.fields.ddlUnits.listIndex);
    constants.change(CriticalConstants::CriticalTemperature, "408.1");
    constants.change(CriticalConstants::CriticalPressure, "3648000");
    constants.change(CriticalConstants::AcentricFactor, "0.184");
    constants.bOK_Click();
  }
  list.bComposition_Click();
  {
    CompositionGrid grid;
    grid.Form_Load();
    grid.cellChange(2, 4, "4000");
    grid.cellChange(2, 5, "6000");
    grid.cellChange(2, 6, "2000");
    grid.bOK_Click();
  }
  list.bOk_Click();
  ASSERT_EQ(giComponentCount, 3);
  EXPECT_EQ(giCompStreamRows[2], 1);
  EXPECT_EQ(inputValue(302, 5, 0, 1).iIntVal(), 3);
  writtenAndReadBack();
  EXPECT_EQ(compText(401, items().name, 0, 3), "ISOBUTANE");
  EXPECT_EQ(inputValue(402, items().code, 1, 3).iIntVal(), 19);
  EXPECT_EQ(testing::compositionAt(1, 3), "2000");
}

// A composition value typed for a component added to the LPG case reaches
// the engine as the component's amount in the stream: its mole share in the
// printed output is that of the mass amounts 6000, 6000 and 1000 kg/h of
// propane, n-butane and isobutane (molar masses 44.097 and 58.123 kg/kmol).
TEST_F(ComponentIdentity, AComponentAddedWithAnAmountIsRatedWithItsShare) {
  ScriptedPrompt noBox;
  readExample("LPG");
  ComponentList list;
  list.Form_Load();
  list.Com_AddComponent_Click();
  list.bDIPPR_Click();
  FortyComponentList compounds;
  CompoundPicker picker;
  picker.load(compounds);
  picker.tbMatch_Change("ISOB");
  ASSERT_TRUE(picker.bOK_Click());
  list.selectCode(*picker.bOK_Click());
  ASSERT_EQ(list.fields.tbName, "ISOBUTANE");
  list.bComposition_Click();
  {
    CompositionGrid grid;
    grid.Form_Load();
    grid.cellChange(2, 6, "1000");
    grid.bOK_Click();
  }
  list.bOk_Click();
  const std::string written = writeDeck("lpg.KDI");
  const std::string deck = plainDeck(written);
  const std::string text = testing::fileText(deck);
  EXPECT_NE(text.find("402          1         3         2         3        19     -1000"),
            std::string::npos)
      << text;
  // The components read before keep their amounts.
  EXPECT_NE(text.find("402          1         2         2         3        18    -6000."),
            std::string::npos)
      << text;
  // The saved file read back holds the amount.
  readCaseFile(written);
  ASSERT_EQ(giComponentCount, 3);
  EXPECT_FLOAT_EQ(inputValue(402, items().amount, 1, 3).fFloatVal(), -1000.0F);
  ASSERT_EQ(keldrunPrinted(deck), 0);
  const std::string printed = engineFile(deck, 'L');
  const auto at = printed.find("Composition:Mole %");
  ASSERT_NE(at, std::string::npos) << printed;
  std::istringstream line(printed.substr(at + 18, printed.find('\n', at) - at - 18));
  std::map<std::string, double> share;
  double percent = 0;
  std::string name;
  while (line >> percent >> name) share[name] = percent;
  const double propane = 6000 / 44.097, butane = 6000 / 58.123, isobutane = 1000 / 58.123;
  const double total = propane + butane + isobutane;
  EXPECT_NEAR(share["ISOBUTANE"], 100 * isobutane / total, 0.01);
  EXPECT_NEAR(share["PROPANE"], 100 * propane / total, 0.01);
}

// The composition's type gives the amounts' sign: molar flows are positive
// amounts; a changed value is written again, an unchanged one keeps its
// amount, and a missing amount is given.
TEST_F(ComponentIdentity, TheAmountsFollowTheTypeAndTheChangedValues) {
  ScriptedPrompt noBox;
  readExample("LPG");
  ComponentList list;
  list.Form_Load();
  list.bComposition_Click();
  {
    CompositionGrid grid;
    grid.Form_Load();
    grid.cellChange(2, 4, "5000");
    grid.bOK_Click();
  }
  EXPECT_FLOAT_EQ(inputValue(402, items().amount, 1, 1).fFloatVal(), -5000.0F);
  EXPECT_EQ(compText(402, items().amount, 1, 2), "-6000.");
  {
    CompositionGrid grid;
    grid.Form_Load();
    grid.typeChange(2, 1);
    grid.bOK_Click();
  }
  EXPECT_FLOAT_EQ(inputValue(402, items().amount, 1, 1).fFloatVal(), 5000.0F);
  EXPECT_FLOAT_EQ(inputValue(402, items().amount, 1, 2).fFloatVal(), 6000.0F);
  // An entry without its amount (a case saved without one) gets it from its
  // composition value, also when the grid is closed unedited.
  storedCompValue(items().amount, 1, 2).sStrVal("");
  storedCompValue(items().amount, 1, 2).fFloatVal(0);
  {
    CompositionGrid grid;
    grid.Form_Load();
    grid.bOK_Click();
  }
  EXPECT_EQ(compText(402, items().amount, 1, 2), "6000");
  EXPECT_FLOAT_EQ(inputValue(402, items().amount, 1, 1).fFloatVal(), 5000.0F);
  list.bOk_Click();
}

TEST_F(ComponentIdentity, ADirectInputComponentWithItsWholeTableInBritishUnits) {
  ScriptedPrompt noBox;
  readExample("LPG");
  ComponentList list;
  list.Form_Load();
  list.Com_AddComponent_Click();
  list.tbName_Change("LIGHT OIL");
  list.ddlDataSource_Click(0);
  list.ddlPhase_Click(2);
  {
    ScriptedPrompt convert({platform::kIdNo});  // a new component: nothing to convert
    list.ddlUnits_Click(1);
  }
  list.bApply_Click();
  list.Com_PropertyTable_Click();
  {
    PropertyTable table;
    table.Form_Load(2, 1);
    ASSERT_EQ(table.rowCount(), 13);
    // Temperatures (F) and properties in British units, four points a row.
    const std::vector<std::vector<std::string>> rows = {
        {"60", "100", "140", "180"},      {"45.2", "44.1", "43", "41.8"},
        {"0.52", "0.54", "0.56", "0.58"}, {"0.9", "0.7", "0.55", "0.45"},
        {"0.075", "0.073", "0.071", "0.069"}, {"22", "20.5", "19", "17.5"},
        {"2.5", "6.1", "13.2", "25.7"},   {"150", "146", "142", "137"},
        {"230", "245", "260", "275"},     {"60", "100", "140", "180"},
        {"0.4", "0.42", "0.44", "0.46"},  {"0.0075", "0.008", "0.0085", "0.009"},
        {"0.009", "0.01", "0.011", "0.012"}};
    for (int r = 1; r <= 13; ++r)
      for (int c = 1; c <= 4; ++c) table.cellChange(c, r, rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
    table.molWeightChange("114.2");
    table.bOK_Click();
  }
  list.bComposition_Click();
  {
    CompositionGrid grid;
    grid.Form_Load();
    grid.cellChange(2, 6, "1000");
    grid.bOK_Click();
  }
  list.bOk_Click();
  ASSERT_EQ(giComponentCount, 3);
  writtenAndReadBack();
  EXPECT_EQ(compText(401, items().name, 0, 3), "LIGHT OIL");
  EXPECT_EQ(inputValue(401, items().units, 0, 3).iIntVal(), 1);
  EXPECT_FLOAT_EQ(compTableValue(compTableEntry(435), 3, 3), 0.012F);
}

}  // namespace
}  // namespace keld::app
