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
  EXPECT_EQ(form.fields.ddlCode.listIndex, 17);
  EXPECT_EQ(form.fields.ddlCode.entries.at(17), "PROPANE");
  EXPECT_TRUE(form.fields.bDIPPR);
  EXPECT_FALSE(form.fields.Com_PropertyTable);
  EXPECT_EQ(form.nameLimit(), 20u);
  form.tabClick(1);
  EXPECT_EQ(form.fields.tbName, "N-BUTANE");
  EXPECT_EQ(form.fields.ddlCode.listIndex, 18);
  EXPECT_EQ(form.statusText(), "Component Number 2");
  EXPECT_FALSE(gbPropertyDataChanged);
  form.bCancel_Click();
}

}  // namespace
}  // namespace keld::app
