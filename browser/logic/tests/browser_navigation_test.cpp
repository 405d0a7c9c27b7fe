// Moving through the tree of the example case: the tab steps, selecting by
// caption, the keys, the history, the next item, finding an item, the
// status events and the file names.

#include <gtest/gtest.h>

#include "browser/logic/tests/browser_fixture.h"
#include "datamodel/model/number_text.h"

namespace keld::browser {
namespace browser_navigation_test {

using testing::BrowserFixture;

class Navigation : public BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    core.hooks.showStreamPage = [this](std::int32_t stream) { streamPages.push_back(stream); };
    ASSERT_TRUE(attach(copyCase(KELD_EXAMPLE_CASE)));
    clicks.clear();
  }
  TreeNode& last() { return core.TreeView1.Node(core.TreeView1.Count()); }
  // The tab nodes of the first two forms.
  TreeNode* tabOf(int form, int tab) {
    int f = -1;
    for (TreeNode* n : core.TreeView1.Roots().front()->Children()) {
      if (n->Text == "Physical Properties") break;
      if (++f == form) return tab < static_cast<int>(n->Children().size()) ? n->Children()[tab] : nullptr;
    }
    return nullptr;
  }
  std::vector<std::int32_t> streamPages;
};

TEST_F(Navigation, TabStepsWrapOverFormNodesAndRoots) {
  TreeNode* first = tabOf(0, 0);
  ASSERT_NE(first, nullptr) << dump();
  ASSERT_EQ(core.TreeView1.SelectedItem, first);
  // Back from the first tab wraps to the last node (a stream).
  core.sb_MoveForm(false);
  EXPECT_EQ(core.TreeView1.SelectedItem, &last());
  EXPECT_EQ(last().Parent()->Text, "Physical Properties");
  EXPECT_EQ(streamPages.back(), last().Parent()->Children().size());
  // On from the last node wraps to node 2, a form node, and on to its first tab.
  core.sb_MoveForm(true);
  EXPECT_EQ(core.TreeView1.SelectedItem, first);
  // From the last tab of the first form to the first tab of the second.
  TreeNode* lastOfFirst = first->Parent()->Children().back();
  core.TreeView1.SelectedItem = lastOfFirst;
  core.sb_MoveForm(true);
  EXPECT_EQ(core.TreeView1.SelectedItem, tabOf(1, 0)) << dump();
  // Clicking a parent moves on to the next tab, and back after Up.
  TreeNode* secondForm = tabOf(1, 0)->Parent();
  core.TreeView1.SelectedItem = secondForm;
  core.TreeView1_NodeClick(secondForm);
  EXPECT_EQ(core.TreeView1.SelectedItem, tabOf(1, 0));
  EXPECT_EQ(secondForm->Image, kSomeChecked);
  core.TreeView1.SelectedItem = secondForm;
  core.TreeView1_KeyDown(38, {});
  core.TreeView1_NodeClick(secondForm);
  EXPECT_EQ(core.TreeView1.SelectedItem, lastOfFirst);
  EXPECT_FALSE(core.m_bUpArrowPressed);
}

TEST_F(Navigation, ATreeOfRootsAndFormsOnlyStopsAfterOneRound) {
  BrowserCore bare;
  TreeNode& root = bare.TreeView1.Add();
  root.Text = "Input Data";
  TreeNode& form = bare.TreeView1.Add(&root);
  form.Text = "Form";
  bare.TreeView1.SelectedItem = &root;
  bare.sb_MoveForm(true);
  bare.sb_MoveForm(false);
  EXPECT_EQ(bare.TreeView1.SelectedItem, &root);
}

TEST_F(Navigation, SelectNodeAndTheSelectedFormAndTab) {
  const std::int16_t formOfFirstTab = core.m_iFormIndex;
  core.SelectNode("Input Data", "");
  EXPECT_EQ(core.TreeView1.SelectedItem, tabOf(0, 0)) << "a root is never selected";
  core.SelectNode("Stream 1", "Physical &Properties");
  ASSERT_EQ(core.TreeView1.SelectedItem->Text, "Stream 1");
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks.back().tab, "Stream 1");
  EXPECT_EQ(clicks.back().form, -1);
  EXPECT_EQ(streamPages.back(), 1);
  EXPECT_EQ(core.SelectedFormIndex(), -1);
  EXPECT_EQ(core.SelectedTabIndex(), 1);
  EXPECT_EQ(core.m_iFormIndex, formOfFirstTab) << "a stream page keeps the form";
  core.TreeView1.SelectedItem = find("Physical Properties");
  EXPECT_EQ(core.SelectedFormIndex(), -1);
  core.TreeView1.SelectedItem = &core.TreeView1.Node(1);
  EXPECT_EQ(core.SelectedFormIndex(), 0);
  EXPECT_EQ(core.SelectedTabIndex(), 0);
  core.TreeView1.SelectedItem = nullptr;
  EXPECT_EQ(core.SelectedFormIndex(), -1);
  EXPECT_EQ(core.SelectedTabIndex(), -1);
}

TEST_F(Navigation, KeysOfTheTree) {
  std::vector<std::int32_t> help;
  auto f1 = [&](std::int32_t h) { help.push_back(h); };
  core.TreeView1.SelectedItem = &last();
  core.TreeView1_KeyDown(112, f1);
  EXPECT_EQ(help, std::vector<std::int32_t>{kStreamPageHelp});
  // Down on the last node selects node 1 without a click.
  const auto before = clicks.size();
  core.TreeView1_KeyDown(40, f1);
  EXPECT_EQ(core.TreeView1.SelectedItem, &core.TreeView1.Node(1));
  EXPECT_EQ(core.TreeView1.DropHighlight, &core.TreeView1.Node(1));
  EXPECT_EQ(clicks.size(), before);
  // F1 on a form's tab gives its record's help context; with no form
  // current nothing is raised.
  core.TreeView1.SelectedItem = tabOf(0, 0);
  core.TreeView1_KeyDown(112, f1);
  EXPECT_EQ(help.size(), 2u);
  core.m_iFormIndex = core.m_iTabIndex = -1;
  core.TreeView1_KeyDown(112, f1);
  EXPECT_EQ(help.size(), 2u);
}

TEST_F(Navigation, TheFirstClickAfterFormZeroTabZeroRaisesAnEmptyNodeClick) {
  core.m_iFormIndex = core.m_iTabIndex = 0;
  core.SelectNode("Stream 1", "Physical Properties");
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].tab, "");
  EXPECT_EQ(clicks[0].form, -1);
  EXPECT_EQ(clicks[0].tabIndex, -1);
  EXPECT_EQ(clicks[0].program, "KELD");
  EXPECT_EQ(clicks[1].tab, "Stream 1");
}

TEST_F(Navigation, HistoryAppendsAfterGoingBack) {
  TreeNode* a = tabOf(0, 0);
  TreeNode* b = tabOf(0, 1);
  TreeNode* c = tabOf(1, 0);
  TreeNode* d = find("Stream 1");
  ASSERT_TRUE(a && b && c && d);
  core.m_colHistory.clear();
  core.GoBackEnabled = core.GoForwardEnabled = false;
  core.TreeView1_NodeClick(a);
  EXPECT_FALSE(core.GoBackEnabled);  // one entry: nothing to go back to
  for (TreeNode* n : {b, c}) core.TreeView1_NodeClick(n);
  EXPECT_TRUE(core.GoBackEnabled);
  EXPECT_EQ(core.m_iHistoryPos, 3);
  core.GoBack();
  core.GoBack();
  EXPECT_EQ(core.m_iHistoryPos, 1);
  EXPECT_FALSE(core.GoBackEnabled);
  EXPECT_TRUE(core.GoForwardEnabled);
  EXPECT_EQ(core.TreeView1.SelectedItem, a);
  core.TreeView1_NodeClick(d);
  EXPECT_EQ(core.m_colHistory, (std::vector<TreeNode*>{a, b, c, d}));
  EXPECT_EQ(core.m_iHistoryPos, 4);
  EXPECT_TRUE(core.GoBackEnabled);
  EXPECT_TRUE(core.GoForwardEnabled);
}

TEST_F(Navigation, FindInputItemSelectsTheFirstTabThatShowsIt) {
  auto& ds = *core.m_objDataSet;
  TreeNode* target = tabOf(1, 0);
  ASSERT_NE(target, nullptr);
  std::int16_t form = 0, tab = 0;
  BrowserCore::sb_ParseNodeTag(target->Tag, form, tab);
  auto info = ds.gxtEachTabInfo()->Item(form, tab);
  auto def = ds.gxtItems()->Item(info->iStartItem);
  const std::int32_t at = core.FindInputItem(def->iInpRecNum, def->iItemNumber);
  EXPECT_GE(at, 0);
  EXPECT_EQ(core.TreeView1.SelectedItem, target) << def->iInpRecNum << "." << def->iItemNumber;
  EXPECT_EQ(core.SelectedFormIndex(), form);
  EXPECT_EQ(core.SelectedTabIndex(), tab);
  EXPECT_EQ(core.m_iItemIndex, at);
  EXPECT_FALSE(core.m_bSelectingItem);
  // Items no tab shows change nothing.
  const auto clicksBefore = clicks.size();
  for (auto [record, item] : {std::pair<std::int16_t, std::int16_t>{999, 1}, {-1, 32767},
                              {def->iInpRecNum, 32767}}) {
    EXPECT_EQ(core.FindInputItem(record, item), -1);
    EXPECT_EQ(core.TreeView1.SelectedItem, target);
  }
  EXPECT_EQ(clicks.size(), clicksBefore);
}

TEST_F(Navigation, NextGoesToTheNextItemNeedingInput) {
  auto& ds = *core.m_objDataSet;
  TreeNode* target = tabOf(1, 0);
  std::int16_t form = 0, tab = 0;
  BrowserCore::sb_ParseNodeTag(target->Tag, form, tab);
  auto info = ds.gxtEachTabInfo()->Item(form, tab);
  ASSERT_FALSE(ds.gxtRecords()->Item(info->iRecordNumber)->iTabType == 2);
  // The first shown item of that tab is made required.
  std::int16_t p = info->iStartItem;
  for (; p <= info->iEndItem; ++p) {
    auto d = ds.gxtItems()->Item(p);
    if (d->iMode != 0 && (d->iCalculationMode == 0 ||
                          (ds.CalculationModes(ds.CalculationMode()) & d->iCalculationMode)))
      break;
  }
  ASSERT_LE(p, info->iEndItem);
  ds.gxtItems()->Item(p)->iReqStatus = 100;
  core.m_iItemIndex = 0;
  core.sb_GoToNextItem(core.TreeView1.SelectedItem->Text);
  EXPECT_EQ(core.TreeView1.SelectedItem, target) << dump();
  EXPECT_EQ(core.m_iItemIndex, p);
  // From there, nothing further needs input: the selection stays.
  core.sb_GoToNextItem(target->Text);
  EXPECT_EQ(core.TreeView1.SelectedItem, target);
}

TEST_F(Navigation, RequiredStatusTurnsTheTabsOfTheItemToError) {
  auto& ds = *core.m_objDataSet;
  TreeNode* target = tabOf(1, 0);
  std::int16_t form = 0, tab = 0;
  BrowserCore::sb_ParseNodeTag(target->Tag, form, tab);
  auto def = ds.gxtItems()->Item(ds.gxtEachTabInfo()->Item(form, tab)->iStartItem);
  core.sb_OnRequiredStatusChanged(def->iInpRecNum, def->iItemNumber, 100);
  EXPECT_EQ(target->Image, kError);
  EXPECT_EQ(target->Parent()->Image, kError);
  EXPECT_EQ(core.TreeView1.Node(1).Image, kError);
  EXPECT_EQ(core.StatusBar1[2].Picture, "InputIncomplete");
  EXPECT_EQ(core.StatusBar1[2].ToolTipText, "Input incomplete");
  core.sb_OnRequiredStatusChanged(def->iInpRecNum, def->iItemNumber, 0);
  EXPECT_EQ(target->Image, kChecked);
  EXPECT_EQ(core.StatusBar1[2].ToolTipText, "Input complete");
  // The form node shares its tag with its first tab: both entries take the
  // picture of the node updated last, the form node of the roll-up.
  int sharing = 0;
  for (const auto& e : core.ImageCombo1)
    if (e.Tag == target->Tag) {
      ++sharing;
      EXPECT_EQ(e.Image, target->Parent()->Image) << e.Text;
    }
  EXPECT_EQ(sharing, 2);
  EXPECT_EQ(target->Parent()->Image, kSomeChecked);
}

// The selection list shows the node clicked last, and only that one: the
// entry of the node clicked before goes, and of the entries a form node
// shares with its first tab the clicked node's own is the one.
TEST_F(Navigation, TheSelectionListShowsTheCurrentNode) {
  auto selected = [this] {
    std::vector<std::string> texts;
    for (const auto& e : core.ImageCombo1)
      if (e.Selected) texts.push_back(datamodel::trimBlanks(e.Text));
    return texts;
  };
  for (TreeNode* node : {tabOf(0, 1), tabOf(1, 0), tabOf(1, 0)->Parent(), tabOf(0, 0)}) {
    ASSERT_NE(node, nullptr);
    SCOPED_TRACE(node->Text);
    core.TreeView1.SelectedItem = node;
    core.TreeView1_NodeClick(node);
    // A form node shows its first tab, which becomes the current node.
    ASSERT_NE(core.TreeView1.SelectedItem, nullptr);
    EXPECT_EQ(selected(),
              std::vector<std::string>{datamodel::trimBlanks(core.TreeView1.SelectedItem->Text)});
  }
}

TEST_F(Navigation, SetupTreeViewSpecialForgetsFormAndTabWhenThePanelAsks) {
  TreeNode* b = tabOf(0, 1);
  const std::string text = b->Text;
  core.TreeView1.SelectedItem = b;
  core.SetupTreeViewSpecial(1);  // the panel keeps its tab: the selection is restored
  ASSERT_NE(core.TreeView1.SelectedItem, nullptr);
  EXPECT_EQ(core.TreeView1.SelectedItem->Text, text);
  panel.clearAnswer = -1;
  core.SetupTreeViewSpecial(1);
  EXPECT_EQ(core.m_iFormIndex, -1);
  EXPECT_EQ(core.m_iTabIndex, -1);
  EXPECT_EQ(core.TreeView1.SelectedItem, nullptr);
}

TEST_F(Navigation, ANewInputFileLeavesAStreamPage) {
  core.SelectNode("Stream 1", "Physical Properties");
  core.InputFilename(files.file("other.kdi"));
  ASSERT_NE(core.TreeView1.SelectedItem, nullptr);
  EXPECT_EQ(core.TreeView1.SelectedItem, tabOf(0, 0));
  EXPECT_EQ(core.m_sProgramName, "KELD");
  EXPECT_EQ(core.m_sInputFolder, files.path() + "/");
  EXPECT_FALSE(core.m_bPropertiesLoaded);
  core.SaveFilename("/elsewhere/x.FUI");
  EXPECT_EQ(core.m_sInputFilename, "/elsewhere/x.FUI");
  EXPECT_EQ(core.m_sProgramName, "FURN");
  // After a run without a file: no results whatever the flags say.
  core.SaveFilename("");
  core.m_objDataSet->ResultsAvailable = true;
  core.m_objDataSet->OldResults = false;
  core.RefreshAfterRun();
  EXPECT_EQ(core.StatusBar1[3].Picture, "Unmatch");
  EXPECT_EQ(core.StatusBar1[4].ToolTipText, "No Results");
}

TEST_F(Navigation, ShowingATabSelectsItsUnitSetInTheList) {
  ASSERT_GE(core.Combo1.Items.size(), 2u);
  const std::int32_t last = static_cast<std::int32_t>(core.Combo1.Items.size()) - 1;
  panel.unitsText = "  " + core.Combo1.Items.back() + " ";
  core.TreeView1_NodeClick(tabOf(0, 1));
  EXPECT_EQ(core.Combo1.ListIndex, last);
  EXPECT_FALSE(core.m_bComboBusy);
  panel.unitsText = "no such set";
  core.TreeView1_NodeClick(tabOf(0, 0));
  EXPECT_EQ(core.Combo1.ListIndex, last) << "no match leaves the selection";
}

TEST(BrowserTexts, AcceleratorsAndTags) {
  const std::pair<const char*, const char*> captions[] = {
      {"&Fins", "Fins"}, {"A&&B", "A&B"}, {"AB&", "AB&"}, {"", ""}, {"&", "&"}, {"a&b&c", "abc"}};
  for (const auto& [in, out] : captions) EXPECT_EQ(BrowserCore::fn_sStripAccelerators(in), out) << in;
  std::int16_t form = 7, tab = 9;
  BrowserCore::sb_ParseNodeTag("3,4,5", form, tab);
  EXPECT_EQ(form, 3);
  EXPECT_EQ(tab, 4);
  BrowserCore::sb_ParseNodeTag("12", form, tab);
  EXPECT_EQ(form, 12);
  EXPECT_EQ(tab, 4) << "a tag without a comma keeps the tab";
}

}  // namespace browser_navigation_test
}  // namespace keld::browser
