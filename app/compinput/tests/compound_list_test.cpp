/*
 * Checks the compound search from its lists of names to the code it returns. A list, either the
 * forty components or a user databank, is loaded into a CompoundPicker, which filters the names as
 * the match text changes and gives a code on OK when an entry is selected. The component form
 * takes that code through selectCode and stores it with its own OK.
 */
#include "app/compinput/compound_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/compinput/component_list.h"
#include "app/compinput/tests/comp_fixture.h"

namespace keld::app {
namespace {

std::vector<std::string> listed(const CompoundPicker& p) { return p.m_sNames; }

TEST(CompoundList, TheFortyComponentsByNameAndByFormula) {
  FortyComponentList list;
  EXPECT_EQ(list.Count(), 40 + 39) << "each name, and each formula but air's";
  EXPECT_EQ(fortyComponents().size(), 40u);
  EXPECT_EQ(fortyComponents()[16].name, "PROPANE");
  EXPECT_EQ(fortyComponents()[16].formula, "C3H8");
  EXPECT_EQ(fortyComponents()[1].formula, "") << "air, a mixture, has none";
}

TEST(CompoundList, TheSearchNarrowsWhileTypingAndIgnoresLetterCase) {
  FortyComponentList list;
  CompoundPicker p;
  p.load(list);
  EXPECT_EQ(p.m_iCount, 79);
  // Letters typed are raised to capitals, the form in which the names are listed; digits pass
  // unchanged.
  EXPECT_EQ(CompoundPicker::keyPress("w"), "W");
  EXPECT_EQ(CompoundPicker::keyPress("3"), "3");
  p.tbMatch_Change("HY");
  EXPECT_EQ(listed(p), (std::vector<std::string>{"HYDROGEN (NORMAL)", "HYDROGEN CHLORIDE",
                                                 "HYDROGEN SULPHIDE"}));
  // Three matches leave nothing selected; a single match, as in the next search, is selected
  // without a click.
  EXPECT_EQ(p.selected, -1);
  p.tbMatch_Change("HYDROGEN S");
  ASSERT_EQ(listed(p), std::vector<std::string>{"HYDROGEN SULPHIDE"});
  EXPECT_EQ(p.selected, 0);
  // The result is the component's code, 11, and not its place in the narrowed list, which is 0.
  EXPECT_EQ(p.bOK_Click(), std::optional<std::int16_t>(11));
  EXPECT_NE(p.details().find("H2S"), std::string::npos) << p.details();
  // Formulas are entries of their own, listed with the name in brackets, so one component can be
  // found either way.
  p.tbMatch_Change("C3");
  EXPECT_EQ(listed(p), (std::vector<std::string>{"C3H6 (PROPENE)", "C3H8 (PROPANE)"}));
  // Typing further narrows what is listed; removing a character searches all.
  p.tbMatch_Change("C3H8");
  EXPECT_EQ(listed(p), std::vector<std::string>{"C3H8 (PROPANE)"});
  p.tbMatch_Change("C");
  EXPECT_GT(p.m_iCount, 10);
  // No entry begins with AT. Changing the option repeats the search with the text already held,
  // and WATER then matches from its second letter.
  p.tbMatch_Change("AT");
  EXPECT_TRUE(listed(p).empty());
  p.opAnywhere_Click();
  EXPECT_NE(std::find(p.m_sNames.begin(), p.m_sNames.end(), "WATER"), p.m_sNames.end());
  p.tbMatch_Change("");
  p.opStart_Click();
  p.opAnywhere_Click();
  EXPECT_EQ(p.m_iCount, 79) << "options with an empty text change nothing";
  EXPECT_EQ(p.bOK_Click(), std::nullopt) << "no selection, no choice";
  p.opStart_Click();
  // The entry is spelled Cl2, so letter case has to be ignored on the list's side too, not just in
  // the typed text.
  p.tbMatch_Change("CL2");
  EXPECT_EQ(listed(p), std::vector<std::string>{"Cl2 (CHLORINE)"});
}

class CompoundSearch : public testing::ComponentTest {};

TEST_F(CompoundSearch, TheChoiceNamesTheComponentThroughItsCode) {
  readExample("LPG");
  ComponentList form;
  form.Form_Load();
  form.Com_AddComponent_Click();
  EXPECT_TRUE(form.fields.bDIPPR);
  form.bDIPPR_Click();
  // LPG has two components, so the added one is number 3 and is the one the chosen code applies
  // to.
  EXPECT_EQ(giCurrentComponent, 3);
  FortyComponentList list;
  CompoundPicker p;
  p.load(list);
  p.tbMatch_Change("ISOB");
  const auto code = p.bOK_Click();
  ASSERT_EQ(code, std::optional<std::int16_t>(19));
  form.selectCode(*code);
  EXPECT_EQ(form.fields.tbName, "ISOBUTANE");
  // The tabs count from 0, so this is component 3; its nine-letter name is cut to six letters and
  // three dots.
  EXPECT_EQ(form.fields.tabs[2], "ISOBUT...");
  EXPECT_EQ(form.fields.ddlCode.listIndex, 19);
  form.bOk_Click();
  EXPECT_EQ(inputValue(402, items().code, 1, 3).iIntVal(), 19);
}

TEST_F(CompoundSearch, AUserDatabankListsItsEntriesByPosition) {
  const std::string path = folder_.path() + "/comp.udb";
  {
    // The inner block closes the stream, so the three entries are on disk before the databank
    // reads the file.
    std::ofstream out(path);
    for (int e = 1; e <= 3; ++e) out << "401  " << e << " ENTRY " << e << "\n";
  }
  datamodel::UserDataBank bank;
  bank.SetupDataBank(4, path, "");
  std::int16_t count = 0, highest = 0;
  ASSERT_TRUE(bank.GetDataItems(count, highest));
  ASSERT_EQ(count, 3);
  UserDatabankList list(bank, count);
  CompoundPicker p;
  p.load(list);
  ASSERT_EQ(p.m_iCount, 3);
  // For a databank the code is the position itself: clicking 2 returns 2.
  p.List1_Click(2);
  EXPECT_EQ(p.bOK_Click(), std::optional<std::int16_t>(2));
}

}  // namespace
}  // namespace keld::app
