/*
 * Raises the input panel's events on an attached browser core by calling its UCInput1 handlers
 * directly, then checks what reaches the host hooks, the status bar and the fake panel. Edit
 * events pass through a guard: they are reported only while a form and a tab are selected and the
 * suppress flag is off. Entry events carry an item's position as text and reach the host as a
 * record and item reference, whatever the guard says. The tests share the core's form, tab and
 * item indexes, so those that change the guard put it back before they go on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "browser/logic/browser_core.h"
#include "browser/logic/tests/browser_fixture.h"
#include "datamodel/model/data_set.h"

namespace keld::browser::testing {
namespace panel_edits_test {

class PanelEdits : public BrowserFixture {
 protected:
  // The hooks are connected after the attach, so whatever building the tree raises is not
  // recorded. The case has no results and attaches as "Unmatch"; the matched panel is set by hand
  // so that an edit has something to change. The panel's calls are cleared last, which lets a test
  // compare the whole list.
  void SetUp() override {
    BrowserFixture::SetUp();
    ASSERT_TRUE(attach(copyCase(KELD_EXAMPLE_CASE)));
    ASSERT_GE(core.m_iFormIndex, 0);
    ASSERT_GE(core.m_iTabIndex, 0);
    core.hooks.dataChanged = [this](std::int16_t v) { changed.push_back(v); };
    core.hooks.itemSelected = [this](const std::string& r) { selected.push_back(r); };
    core.hooks.browserMouseUp = [this](std::int16_t b, const std::string& c, std::int16_t f,
                                       std::int16_t t) {
      mouseUps.push_back(std::to_string(b) + " " + c + " " + std::to_string(f) + " " +
                         std::to_string(t));
    };
    core.hooks.help = [this](std::int32_t h) { helps.push_back(h); };
    core.hooks.refreshView = [this] { ++refreshed; };
    core.StatusBar1[3] = {"Match", "Match"};
    panel.calls.clear();
  }
  // The item index of a record and item, as the panel's text.
  std::string itemOf(std::int16_t record, std::int16_t item) {
    // The search is linear and the first definition with both numbers wins. Its position in the
    // list is the text the handlers expect. A miss fails the test without ending it, so "0" is
    // returned to give the caller a text that still parses.
    datamodel::NewItemTypes& items = *core.fn_GetDataSet().gxtItems();
    for (std::int32_t i = 0; i < items.Count(); ++i) {
      auto def = items.Item(static_cast<std::int16_t>(i));
      if (def->iInpRecNum == record && def->iItemNumber == item) return std::to_string(i);
    }
    ADD_FAILURE() << "no item " << record << "." << item;
    return "0";
  }
  // Every edit event once.
  void allEdits(const std::string& item) {
    // TabEdited4 reports only when its flag is 0. The order of the calls below is the order of the
    // expected lists in the tests, so a call added or moved here changes those lists too.
    std::int16_t zero = 0, control = 3, index = 4;
    core.UCInput1_TabEdited4(zero);
    core.UCInput1_TabEdited5();
    core.UCInput1_ItemEdited6(item);
    core.UCInput1_ItemEdited8(item);
    core.UCInput1_ChoiceEdited11(control, item);
    core.UCInput1_ChoiceEdited14(control, item);
    core.UCInput1_EntryEdited15(5, 6, index);
    core.UCInput1_TabEdited23();
  }

  // One value for each reported edit, in call order: the item's index from the two ItemEdited
  // events, -1 from the other edits.
  std::vector<std::int16_t> changed;
  std::vector<std::string> selected, mouseUps;
  std::vector<std::int32_t> helps;
  int refreshed = 0;
};

TEST_F(PanelEdits, EditsUpdateTheTabMarkUnmatchedAndReportTheirIndex) {
  const std::string item = itemOf(204, 1);
  const std::int16_t index = static_cast<std::int16_t>(std::stoi(item));
  const std::string form = std::to_string(core.m_iFormIndex), tab = std::to_string(core.m_iTabIndex);
  allEdits(item);
  // The third and fourth places are ItemEdited6 and ItemEdited8. The choice edits are given the
  // same item but report -1; their item goes to the panel instead, in the UpdateTabItem calls.
  EXPECT_EQ(changed, (std::vector<std::int16_t>{-1, -1, index, index, -1, -1, -1, -1}));
  EXPECT_EQ(core.StatusBar1[3].Picture, "Unmatch");
  EXPECT_EQ(core.StatusBar1[3].ToolTipText, "Unmatch");
  EXPECT_EQ(core.m_iItemIndex, index) << "ItemEdited6 records, ItemEdited8 does not change it";
  // The numbers come from allEdits: control 3 leads the UpdateTabItem lines, and 5, 6 and index 4
  // end the UpdateTabEntry line.
  const std::vector<std::string> calls = {
      "UpdateTab " + form + " " + tab,
      "UpdateTab " + form + " " + tab,
      "UpdateTab " + form + " " + tab,
      "UpdateTab " + form + " " + tab,
      "UpdateTabItem 3 " + form + " " + tab + " " + item,
      "UpdateTabItem 3 " + form + " " + tab + " " + item,
      "UpdateTabEntry " + form + " " + tab + " 5 6 4",
      "UpdateTab " + form + " " + tab};
  EXPECT_EQ(panel.calls, calls);
  EXPECT_EQ(std::to_string(core.m_iFormIndex), form) << "the panel got copies";
  EXPECT_EQ(refreshed, 2) << "the entry edit and TabEdited23 refresh the view first";
  // TabEdited4 with a flag other than 0 does nothing.
  changed.clear();
  std::int16_t one = 1;
  core.UCInput1_TabEdited4(one);
  EXPECT_TRUE(changed.empty());
}

TEST_F(PanelEdits, SuppressedOrWithoutATabEditsRaiseNothingButEntriesStillReport) {
  const std::string item = itemOf(204, 1);
  // Each pass sets just one of the three conditions, which shows that any one of them alone stops
  // the edits.
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    const std::int16_t form = core.m_iFormIndex, tab = core.m_iTabIndex;
    if (mode == 0) core.m_bSuppressDataChanged = true;
    if (mode == 1) core.m_iFormIndex = -1;
    if (mode == 2) core.m_iTabIndex = -1;
    // Cleared in each pass, so the item index found afterwards was recorded by this pass's
    // ItemEdited6.
    core.m_iItemIndex = 0;
    allEdits(item);
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(core.StatusBar1[3].Picture, "Match");
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_EQ(std::to_string(core.m_iItemIndex), item) << "ItemEdited6 still records";
    selected.clear();
    core.UCInput1_ItemEntered2(item);
    EXPECT_EQ(selected, (std::vector<std::string>{"204:1"}));
    core.m_bSuppressDataChanged = false;
    // Without this the next pass would start with no form or tab and would no longer test its own
    // condition alone.
    core.m_iFormIndex = form, core.m_iTabIndex = tab;
  }
}

TEST_F(PanelEdits, EntriesReportTheItemReference) {
  // The record is padded with zeros to at least three digits and the item is not padded: 5 and 12
  // give "005:12", while 1234 keeps all four digits.
  EXPECT_EQ(fn_sItemReference(5, 12), "005:12");
  EXPECT_EQ(fn_sItemReference(123, 7), "123:7");
  EXPECT_EQ(fn_sItemReference(1234, 3), "1234:3");
  core.UCInput1_ItemEntered9(itemOf(204, 2));
  core.UCInput1_ItemEntered12(itemOf(102, 1));
  std::int32_t sub = 5;
  core.UCInput1_ItemEntered21(itemOf(204, 3), sub);
  EXPECT_EQ(core.m_iItemSubIndex, 5);
  EXPECT_EQ(selected, (std::vector<std::string>{"204:2", "102:1", "204:3"}));
  // ItemEntered20 reports an index above 0 (without recording it) and
  // always refreshes the view.
  selected.clear();
  // The index left by ItemEntered21 for 204:3. ItemEntered20 is then given 204:4, so recording it
  // would show as a change.
  const std::int16_t recorded = core.m_iItemIndex;
  std::int16_t zero = 0, some = static_cast<std::int16_t>(std::stoi(itemOf(204, 4)));
  core.UCInput1_ItemEntered20(zero);
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(refreshed, 1);
  core.UCInput1_ItemEntered20(some);
  EXPECT_EQ(selected, (std::vector<std::string>{"204:4"}));
  EXPECT_EQ(core.m_iItemIndex, recorded);
}

TEST_F(PanelEdits, ItemTextsThatNameNoItemFailAndRecordNothing) {
  const std::int16_t before = core.m_iItemIndex;
  // Two texts hold no number, one is negative, and 40000 is above the 16-bit limit of 32767. "3.5"
  // starts with a valid number, so it fails only if the whole text has to be read.
  for (const char* bad : {"x", "-1", "40000", "", "3.5"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(core.UCInput1_ItemEntered2(bad), BrowserError);
    EXPECT_THROW(core.UCInput1_ItemEdited6(bad), BrowserError);
    EXPECT_EQ(core.m_iItemIndex, before);
  }
  // The item text is valid here, so the sub-index is what fails: cut to 16 bits, 70000 would pass
  // as 4464. The item index must stay unchanged too, so the sub-index has to be checked before the
  // item is recorded.
  std::int32_t sub = 70000;
  try {
    core.UCInput1_ItemEntered21(itemOf(204, 1), sub);
    ADD_FAILURE() << "taken";
  } catch (const BrowserError& e) {
    EXPECT_NE(std::string(e.what()).find("ItemEntered21"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("70000"), std::string::npos) << e.what();
  }
  EXPECT_EQ(core.m_iItemIndex, before);
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(changed.empty());
}

TEST_F(PanelEdits, MouseUpHelpAndSpecialListsReachTheHost) {
  std::int16_t left = 1, middle = 4, right = 2;
  core.UCInput1_PanelMouseUp(left);
  core.UCInput1_PanelMouseUp(middle);
  EXPECT_TRUE(mouseUps.empty());
  TreeNode* node = core.TreeView1.SelectedItem;
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->Parent(), nullptr);
  core.UCInput1_PanelMouseUp(right);
  ASSERT_EQ(mouseUps.size(), 1u);
  EXPECT_EQ(mouseUps[0], "2 " + node->Parent()->Text + " - " + node->Text + " " +
                             std::to_string(core.m_iFormIndex) + " " +
                             std::to_string(core.m_iTabIndex));
  // The caption sent to the host is made from the selected node and its parent; with no selection
  // the event is dropped.
  core.TreeView1.SelectedItem = nullptr;
  core.UCInput1_PanelMouseUp(right);
  EXPECT_EQ(mouseUps.size(), 1u) << "no node selected";

  std::int32_t help = 2040;
  core.UCInput1_PanelHelp(help);
  EXPECT_EQ(helps, (std::vector<std::int32_t>{2040}));
  std::string values = "A|B", tag = "FANS", gotValues, gotTag;
  core.hooks.populateSpecialCombo = [&](std::string& v, std::string& t) { gotValues = v, gotTag = t; };
  core.UCInput1_SpecialComboNeeded(values, tag);
  EXPECT_EQ(gotValues, "A|B");
  EXPECT_EQ(gotTag, "FANS");
}


TEST_F(PanelEdits, ARedisplayThatFailsLeavesTheEditGuardAsItWas) {
  const std::string item = itemOf(204, 1);
  // The form display (a node click, a units change) and Refresh, each with a
  // panel that fails while it is refilled.
  panel.failDisplay = true;
  // The panel's exception passes through to the caller, but the guard must be restored on the way
  // out. Left set, it would silently drop every later edit.
  EXPECT_THROW(core.Refresh(true, false), std::runtime_error);
  EXPECT_FALSE(core.m_bSuppressDataChanged);
  EXPECT_THROW(core.sb_ShowForm(core.m_iFormIndex, core.m_iTabIndex), std::runtime_error);
  EXPECT_FALSE(core.m_bSuppressDataChanged);
  panel.failDisplay = false;
  core.UCInput1_ItemEdited6(item);
  EXPECT_EQ(changed.size(), 1u) << "a later edit still reaches the host";
  EXPECT_EQ(core.StatusBar1[3].Picture, "Unmatch");
  // A guard set by an outer redisplay stays set after an inner one.
  core.m_bSuppressDataChanged = true;
  // The inner redisplay must restore the value it found, not simply clear the flag, or the rest of
  // the outer redisplay would count as edits.
  core.Refresh(true, false);
  EXPECT_TRUE(core.m_bSuppressDataChanged);
  core.m_bSuppressDataChanged = false;
  // Refresh redisplays the tab with the guard set: the panel's reports during
  // it are not edits; the stream nodes are re-evaluated in every case.
  int streams = 0;
  // Connected only now, so the failed and nested redisplays above are not counted.
  core.hooks.streamsChanged = [&] { ++streams; };
  changed.clear();
  const std::size_t shown = panel.shown.size();
  core.Refresh(true, false);
  core.Refresh(false, false);
  // Only the call with true as its first argument displays the tab again, while both calls raise
  // streamsChanged.
  EXPECT_EQ(panel.shown.size(), shown + 1);
  EXPECT_EQ(streams, 2);
  EXPECT_TRUE(changed.empty());
}

}  // namespace panel_edits_test
}  // namespace keld::browser::testing
