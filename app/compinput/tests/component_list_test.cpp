/*
 * Drives the component list form without a window: a test reads an example case, calls the form's
 * event methods in the order a user would cause them, then compares the shown fields with the
 * stored input values. Captions, tab layout and unit sets are checked as plain functions. The
 * count and the stream entries live in globals that outlast a form, so many tests look at them
 * after OK or Cancel to see which changes stay.
 */
#include "app/compinput/component_list.h"

#include <gtest/gtest.h>

#include "app/compinput/tests/comp_fixture.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

class ComponentListTest : public testing::ComponentTest {};

TEST(ComponentCaption, NamesLongerThanEightShowSixAndDots) {
  struct Case {
    const char* name;
    const char* caption;
  };
  // Eight letters still fit and nine are cut. The cut caption is itself nine characters long, six
  // letters and three dots, so the limit decides when to cut and is not the length of the result.
  for (const Case c : {Case{"ABCDEFGH", "ABCDEFGH"}, Case{"ABCDEFGHIJKL", "ABCDEF..."},
                       Case{"ABCDEFGHI", "ABCDEF..."}, Case{"", ""}}) {
    std::string t = c.name;
    sb_AbbreviateCaption(t, 8);
    EXPECT_EQ(t, c.caption) << c.name;
  }
  EXPECT_EQ(defaultComponentName(1), "CompA");
  EXPECT_EQ(defaultComponentName(20), "CompT");
}

TEST(ComponentTabs, TwentyComponentsGiveFourRowsAndThePanelBelowThem) {
  // With a tab height of 300 and five tabs to a row, the panel starts rows + 0.5 heights below the
  // top: 1.5 x 300 = 450 for one row, 4.5 x 300 = 1350 for four. The strip is rows + 1 heights
  // plus the panel's 3000.
  const TabLayout one = arrangeTabs(1, 300, 5, 6000, 3000, 100);
  EXPECT_EQ(one.rows, 1);
  EXPECT_EQ(one.panelTop, 100 + 450);
  EXPECT_EQ(one.stripHeight, 300 * 2 + 3000);
  EXPECT_EQ(one.stripWidth, 6000 + 320);
  const TabLayout full = arrangeTabs(20, 300, 5, 6000, 3000, 100);
  EXPECT_EQ(full.rows, 4);
  EXPECT_EQ(full.panelTop, 100 + 1350);  // 4.5 tab heights
  EXPECT_EQ(full.stripHeight, 300 * 5 + 3000);
}

TEST_F(ComponentListTest, ACaseWithoutComponentsStartsWithCompA) {
  readExample("LEAN GLYCOL");
  ASSERT_EQ(giComponentCount, 0);
  // Cancel has to come first: it brings the count back to 0, so the second form again starts from
  // a case without components. After OK the count would stay 1.
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "Cancel" : "OK");
    ComponentList form;
    form.Form_Load();
    ASSERT_EQ(form.fields.tabs, std::vector<std::string>{"CompA"});
    EXPECT_TRUE(gbPropertyDataChanged);
    EXPECT_EQ(form.fields.tbName, "CompA");
    if (cancel) form.bCancel_Click();
    else form.bOk_Click();
    EXPECT_EQ(giComponentCount, cancel ? 0 : 1);
    EXPECT_FALSE(gbCompFormLoaded);
  }
  EXPECT_EQ(inputValue(0, 7, 0, 0).iIntVal(), 1);
  EXPECT_EQ(compText(401, items().name, 0, 1), "CompA");
}

TEST_F(ComponentListTest, TheLpgCaseShowsItsDatabankComponents) {
  readExample("LPG");
  ASSERT_EQ(giComponentCount, 2);
  ComponentList form;
  form.Form_Load();
  EXPECT_EQ(form.fields.tabs, (std::vector<std::string>{"PROPANE", "N-BUTANE"}));
  EXPECT_EQ(form.fields.tbName, "PROPANE");
  EXPECT_EQ(form.fields.ddlDataSource.listIndex, 1);
  // The list position equals the stored databank code, here 17 for PROPANE and 18 for N-BUTANE.
  EXPECT_EQ(form.fields.ddlCode.listIndex, 17);
  EXPECT_EQ(form.fields.ddlCode.entries.at(17), "PROPANE");
  EXPECT_TRUE(form.fields.bDIPPR);
  EXPECT_FALSE(form.fields.Com_PropertyTable);
  EXPECT_EQ(form.nameLimit(), 20u);
  form.tabClick(1);
  EXPECT_EQ(form.fields.tbName, "N-BUTANE");
  EXPECT_EQ(form.fields.ddlCode.listIndex, 18);
  EXPECT_EQ(form.statusText(), "Component Number 2");
  // Looking through the tabs is no edit and must leave the flag down.
  EXPECT_FALSE(gbPropertyDataChanged);
  form.bCancel_Click();
}

}  // namespace
}  // namespace keld::app

namespace keld::app {
namespace {

using testing::compositionAt;
using testing::placeInStream;
using datamodel::trimBlanks;

// The LPG case with components added on the form up to n and stored.
class ComponentEdits : public testing::ComponentTest {
 protected:
  // Components are only added, so n below the two of the LPG case fails the assertion. A failed
  // ASSERT leaves just this helper, and the calling test runs on.
  void withComponents(int n) {
    readExample("LPG");
    ComponentList form;
    form.Form_Load();
    while (giComponentCount < n)
      form.Com_AddComponent_Click();
    form.bOk_Click();
    ASSERT_EQ(giComponentCount, n);
  }
};

TEST_F(ComponentEdits, AddingNamesByPositionAndStopsAtTwenty) {
  readExample("LPG");
  ComponentList form;
  form.Form_Load();
  form.Com_AddComponent_Click();
  EXPECT_EQ(form.fields.tabs.back(), "CompC");
  EXPECT_EQ(form.fields.tbName, "CompC");
  EXPECT_EQ(form.fields.ddlPhase.listIndex, 2);
  EXPECT_EQ(form.fields.ddlDataSource.listIndex, 1);
  EXPECT_EQ(form.fields.ddlCode.listIndex, 0);
  EXPECT_EQ(form.fields.selectedTab, 2);
  // The button must stay enabled up to nineteen components; the add after the loop makes the
  // twentieth and disables it.
  while (giComponentCount < 19) {
    form.Com_AddComponent_Click();
    EXPECT_TRUE(form.fields.Com_AddComponent);
  }
  form.Com_AddComponent_Click();
  EXPECT_FALSE(form.fields.Com_AddComponent);
  EXPECT_EQ(form.layout(300, 5, 6000, 3000, 0).rows, 4);
  ASSERT_TRUE(form.Com_DeleteComponent_Click());
  EXPECT_TRUE(form.fields.Com_AddComponent);
  // A delete moves stored data at once and stores the count with them, so
  // Cancel keeps that count.
  form.bCancel_Click();
  EXPECT_EQ(giComponentCount, 19);
  EXPECT_EQ(inputValue(0, 7, 0, 0).iIntVal(), 19);
}

TEST_F(ComponentEdits, TwentyStoredComponentsDisableAddingFromTheStart) {
  withComponents(20);
  ComponentList form;
  form.Form_Load();
  EXPECT_FALSE(form.fields.Com_AddComponent);
  EXPECT_EQ(form.fields.tabs.size(), 20u);
  EXPECT_EQ(form.fields.tabs[19], "CompT");
  form.bCancel_Click();
}

TEST_F(ComponentEdits, StoringWritesEveryStreamEntryAndItsOwnTexts) {
  readExample("LPG");
  // Makes component 1 look as if it were listed in three stream entries. Apply must then write
  // entries 1 to 3 alike and leave entry 4 with its phase 2.
  giCompStreamRows[0] = 3;
  ComponentList form;
  form.Form_Load();
  form.ddlPhase_Click(0);
  form.bApply_Click();
  for (std::int16_t j = 1; j <= 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(inputValue(401, items().phase, j, 1).iIntVal(), 0);
    EXPECT_EQ(inputValue(402, items().source, j, 1).iIntVal(), 1);
    const datamodel::ItemDataType code = inputValue(402, items().code, j, 1);
    EXPECT_EQ(code.iIntVal(), 17);
    EXPECT_EQ(trimBlanks(storedCompValue(items().code, j, 1).sStrVal()), "17");
  }
  EXPECT_EQ(inputValue(401, items().phase, 4, 1).iIntVal(), 2) << "beyond the entries";
  EXPECT_EQ(compText(401, items().name, 0, 2), "N-BUTANE");
  // After Apply, Cancel keeps the count just stored.
  form.Com_AddComponent_Click();
  form.bApply_Click();
  form.bCancel_Click();
  EXPECT_EQ(giComponentCount, 3);
  EXPECT_EQ(inputValue(0, 7, 0, 0).iIntVal(), 3);
}

TEST_F(ComponentEdits, AnEmptyUserDatabankStoresCodeZeroAndABlank) {
  readExample("LPG");
  // No file of this name is created, so the list holds just the kNoDatabank text. Selecting it
  // also puts that text in the name box, and OK stores it as the component's name.
  gsCUDBName = folder_.path() + "/missing.udb";
  ComponentList form;
  form.Form_Load();
  form.ddlDataSource_Click(2);
  EXPECT_EQ(form.fields.ddlCode.entries, std::vector<std::string>{kNoDatabank});
  EXPECT_EQ(form.fields.tbName, kNoDatabank);
  EXPECT_FALSE(form.fields.bDIPPR);
  form.bOk_Click();
  EXPECT_EQ(inputValue(402, items().code, 1, 1).iIntVal(), 0);
  EXPECT_EQ(trimBlanks(storedCompValue(items().code, 1, 1).sStrVal()), "");
  EXPECT_EQ(compText(401, items().name, 0, 1), kNoDatabank);
}

TEST_F(ComponentEdits, AStoredCodeBeyondTheListSelectsNothingAndIsKept) {
  readExample("LPG");
  putValue(402, items().code, 1, 1, 45, 45, "45");
  ComponentList form;
  form.Form_Load();
  EXPECT_EQ(form.fields.ddlCode.listIndex, -1);
  // With nothing selected in the code list, neither leaving the tab and coming back nor OK may
  // write a code over the stored 45.
  form.tabClick(1);
  form.tabClick(0);
  form.bOk_Click();
  EXPECT_EQ(inputValue(402, items().code, 1, 1).iIntVal(), 45);
}

TEST_F(ComponentEdits, TheNameBoxTakesTheFieldWidthAndAnEmptyNameKeepsTheCaption) {
  readExample("LPG");
  ComponentList form;
  form.Form_Load();
  form.tbName_Change("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(form.fields.tbName, "ABCDEFGHIJKLMNOPQRST");
  // The 21st letter is dropped, not the whole edit. The tab caption is shortened separately and
  // stays as it was when the name is emptied, so a tab is not left without a text.
  form.tbName_Change("ABCDEFGHIJKLMNOPQRSTU");
  EXPECT_EQ(form.fields.tbName, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(form.fields.tabs[0], "ABCDEF...");
  form.tbName_Change("");
  EXPECT_EQ(form.fields.tabs[0], "ABCDEF...");
  form.tbName_Change("ISO");
  EXPECT_EQ(form.fields.tabs[0], "ISO");
  EXPECT_TRUE(gbPropertyDataChanged);
  form.bCancel_Click();
}

TEST_F(ComponentEdits, UnitsShownBackAndForthAndConvertedOnYes) {
  readExample("LPG");
  ComponentList form;
  form.Form_Load();
  putValue(403, items().critTemperature, 0, 1, 0, 100, "100");
  putValue(403, items().critPressure, 0, 1, 0, 10, "10");
  {
    // No changes only the units position, so the number stays 100 and now counts as Fahrenheit.
    // The position belongs to the component: the second tab still shows 0.
    ScriptedPrompt no({platform::kIdNo});
    form.ddlUnits_Click(1);
  }
  EXPECT_FLOAT_EQ(inputValue(403, items().critTemperature, 0, 1).fFloatVal(), 100);
  form.tabClick(1);
  EXPECT_EQ(form.fields.ddlUnits.listIndex, 0);
  form.tabClick(0);
  EXPECT_EQ(form.fields.ddlUnits.listIndex, 1);
  {
    // Going from position 1 back to 0 turns 100 F into (100 - 32) / 1.8 = 37.78 C. The next block
    // stores 100 again as Celsius and converts the other way, 100 x 1.8 + 32 = 212.
    ScriptedPrompt yes({platform::kIdYes});
    form.ddlUnits_Click(0);
    ASSERT_EQ(yes.boxes.size(), 1u);
    EXPECT_EQ(yes.boxes[0].title, "Units Conversion");
    EXPECT_EQ(yes.boxes[0].text, "Do you want existing data to be converted?");
  }
  // The values were taken as British after No, so Yes converts them back.
  EXPECT_NEAR(inputValue(403, items().critTemperature, 0, 1).fFloatVal(), 37.78, 0.01);
  {
    ScriptedPrompt yes({platform::kIdYes});
    putValue(403, items().critTemperature, 0, 1, 0, 100, "100");
    form.ddlUnits_Click(1);
  }
  EXPECT_NEAR(inputValue(403, items().critTemperature, 0, 1).fFloatVal(), 212, 0.01);
  // The units set is stored with the converted numbers: Cancel keeps both.
  form.bCancel_Click();
  EXPECT_EQ(inputValue(401, items().units, 0, 1).iIntVal(), 1);
}

TEST(ComponentUnits, ListPositionFourIsUnitSetSix) {
  // Up to position 3 the set checked is the position plus one; position 4 skips set 5.
  EXPECT_EQ(unitSetOfPosition(0), 1);
  EXPECT_EQ(unitSetOfPosition(2), 3);
  EXPECT_EQ(unitSetOfPosition(3), 4);
  EXPECT_EQ(unitSetOfPosition(4), 6);
}

TEST_F(ComponentEdits, DeletingMovesTheLaterComponentsCompositionsUp) {
  withComponents(4);
  // Clearing the entry counts leaves just the entries placed below, so component 3 is in no
  // stream. Deleting component 2 frees position 2: the 400 moves there from position 3, and its
  // owner, until now component 4, becomes component 3 with its stored position lowered to 2.
  giCompStreamRows.fill(0);
  placeInStream(1, 1, 1, 1, "100");
  placeInStream(2, 1, 1, 2, "200");
  placeInStream(4, 1, 1, 3, "400");
  ComponentList form;
  form.Form_Load();
  form.tabClick(1);
  ASSERT_TRUE(form.Com_DeleteComponent_Click());
  EXPECT_EQ(compositionAt(1, 1), "100");
  EXPECT_EQ(compositionAt(1, 2), "400");
  EXPECT_EQ(compositionAt(1, 3), "");
  EXPECT_EQ(inputValue(402, items().positionInStream, 1, 3).iIntVal(), 2);
  EXPECT_EQ(inputValue(402, items().streamNumber, 1, 3).iIntVal(), 1);
  EXPECT_EQ(inputValue(302, 5, 0, 1).iIntVal(), 2);
  EXPECT_EQ(compText(401, items().name, 0, 3), "CompD");
  // The count is stored with the moved data, and the freed place is empty.
  EXPECT_EQ(inputValue(0, 7, 0, 0).iIntVal(), 3);
  EXPECT_EQ(giCompStreamRows[3], 0);
  EXPECT_EQ(compText(401, items().name, 0, 4), "");
  form.bCancel_Click();
  EXPECT_EQ(giComponentCount, 3);
  EXPECT_EQ(form.m_colComponents.size(), 0u);
}

TEST_F(ComponentEdits, DeletingTheFirstOfEightMovesPositionsAcrossCards) {
  withComponents(8);
  giCompStreamRows.fill(0);
  // A card holds six compositions, so positions 7 and 8 lie on card 1. Once the first component is
  // gone, 70 must cross from item 1 of card 1 to item 6 of card 0, and 80 moves from item 2 to
  // item 1 of card 1.
  for (std::int16_t c = 1; c <= 8; ++c)
    placeInStream(c, 1, 1, c, std::to_string(c * 10));
  ComponentList form;
  form.Form_Load();
  ASSERT_TRUE(form.Com_DeleteComponent_Click());
  for (std::int16_t p = 1; p <= 7; ++p)
    EXPECT_EQ(compositionAt(1, p), std::to_string((p + 1) * 10)) << p;
  EXPECT_EQ(compositionAt(1, 8), "");
  // Position 7 is item 1 of card 1, position 6 item 6 of card 0.
  EXPECT_EQ(trimBlanks(inputValue(203, 1, 0, 1).sStrVal()), "80");
  EXPECT_EQ(trimBlanks(inputValue(203, 6, 0, 0).sStrVal()), "70");
  for (std::int16_t c = 1; c <= 7; ++c)
    EXPECT_EQ(inputValue(402, items().positionInStream, 1, c).iIntVal(), c);
  form.bCancel_Click();
}

TEST_F(ComponentEdits, AMovedDirectInputComponentTakesItsTableAlong) {
  withComponents(3);
  const std::int16_t temperature = compTableEntry(411);
  // An entry of -1 means the databank has no such record, and the table calls below need a real
  // one.
  ASSERT_GE(temperature, 0);
  putValue(402, items().source, 1, 3, 0, 0, "1");
  compTableValue(temperature, 0, 3, 20);
  compTableValue(temperature, 1, 3, 40);
  putValue(403, items().critTemperature, 0, 3, 0, 300, "300");
  ComponentList form;
  form.Form_Load();
  form.tabClick(1);
  // Component 3 takes place 2 with its table points and critical constants, and the selected tab
  // now shows it as direct input. Place 3 must be emptied as well, or the component added later
  // would start with these values.
  ASSERT_TRUE(form.Com_DeleteComponent_Click());
  EXPECT_FLOAT_EQ(compTableValue(temperature, 0, 2), 20);
  EXPECT_FLOAT_EQ(compTableValue(temperature, 1, 2), 40);
  EXPECT_TRUE(notGivenCell(compTableValue(temperature, 0, 3)));
  EXPECT_FLOAT_EQ(inputValue(403, items().critTemperature, 0, 2).fFloatVal(), 300);
  EXPECT_EQ(compText(403, items().critTemperature, 0, 3), "");
  EXPECT_EQ(form.fields.ddlDataSource.listIndex, 0);
  EXPECT_TRUE(form.fields.Com_PropertyTable);
  form.bOk_Click();
  // A component added now inherits nothing.
  ComponentList again;
  again.Form_Load();
  again.Com_AddComponent_Click();
  again.bOk_Click();
  EXPECT_TRUE(notGivenCell(compTableValue(temperature, 0, 3)));
  EXPECT_EQ(compText(403, items().critTemperature, 0, 3), "");
}

TEST_F(ComponentEdits, DeletingTheOnlyComponentClosesTheForm) {
  withComponents(2);
  ComponentList form;
  form.Form_Load();
  ASSERT_TRUE(form.Com_DeleteComponent_Click());
  // Deleting the last component returns false, closes the form and stores the count 0 at once,
  // with neither OK nor Cancel.
  EXPECT_FALSE(form.Com_DeleteComponent_Click());
  EXPECT_TRUE(form.unloaded);
  EXPECT_EQ(giComponentCount, 0);
  EXPECT_EQ(inputValue(0, 7, 0, 0).iIntVal(), 0);
}

}  // namespace
}  // namespace keld::app
