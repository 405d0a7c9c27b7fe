// The component forms and the deck: the LPG case of the example, every form
// loaded and closed with OK unedited, holds the case as read, and the engine
// runs the deck written afterwards; the case edited through the forms,
// written and read back, holds what the forms left, and the engine reads the
// written deck into that property input.

#include <gtest/gtest.h>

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
