// The tree over the compiled KELD databank and the example cases: its nodes,
// the tab rules, the status roll-up and the selection after a build.

#include <gtest/gtest.h>

#include "browser/logic/tests/browser_fixture.h"

namespace keld::browser {
namespace browser_tree_test {

using testing::BrowserFixture;

class BrowserTree_ : public BrowserFixture {};

TEST_F(BrowserTree_, ShowsTheCaseAsFormsTabsAndStreams) {
  for (const char* source : {KELD_EXAMPLE_CASE, KELD_EVERY_RECORD_CASE}) {
    SCOPED_TRACE(source);
    BrowserCore fresh;
    fresh.UCInput1 = &panel;
    fresh.createEngine = [](const std::string&) { return std::string(); };
    const std::string path = files.file(std::filesystem::path(source).filename().string());
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    fresh.InputFilename(path);
    ASSERT_TRUE(fresh.Attach()) << (boxes.texts.empty() ? "" : boxes.texts.back());
    auto& ds = *fresh.m_objDataSet;
    EXPECT_EQ(ds.ProgramName(), "KELD");
    EXPECT_EQ(ds.ProgramMajorVersionNumber, 3);
    EXPECT_EQ(ds.ProgramMinorVersionNumber, 10);

    // What the tree must hold, from the data set itself.
    std::vector<std::string> expected{"Input Data"};
    for (std::int32_t f = 0; f < ds.gxtForms()->Count(); ++f) {
      auto form = ds.gxtForms()->Item(static_cast<std::int16_t>(f));
      std::vector<std::string> tabs;
      for (std::int16_t t = 0; t < ds.gxtTabInfo()->Item(long{f})->iNumTabs; ++t)
        if (ds.CheckTabVisibility(static_cast<std::int16_t>(f), t))
          tabs.push_back(BrowserCore::fn_sStripAccelerators(
              ds.gxtEachTabInfo()->Item(static_cast<std::int16_t>(f), t)->sTabCaption));
      if (form->sGroupName.find_first_not_of(' ') == std::string::npos || !form->Enabled ||
          tabs.empty())
        continue;
      // The KELD rule: no nozzles tab below mode 2.
      if (f == 1 && ds.CalculationMode() < 2)
        std::erase_if(tabs, [](const std::string& t) {
          std::string u = t;
          for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          return u.find("NO&ZZLES/HEADERS") != std::string::npos;
        });
      expected.push_back(BrowserCore::fn_sStripAccelerators(form->sGroupName));
      expected.insert(expected.end(), tabs.begin(), tabs.end());
    }
    expected.push_back("Physical Properties");
    for (int i = 1; i <= ds.NumberOfStreams(); ++i) expected.push_back("Stream " + std::to_string(i));
    std::vector<std::string> texts;
    for (TreeNode* n : fresh.TreeView1.Nodes()) texts.push_back(n->Text);
    EXPECT_EQ(texts, expected);
    EXPECT_GT(texts.size(), 10u);
    EXPECT_GE(ds.NumberOfStreams(), 1);
    for (const auto& t : texts) {
      const auto amp = t.find('&');
      EXPECT_TRUE(amp == std::string::npos || (amp + 1 < t.size() && t[amp + 1] == '&') ||
                  amp + 1 == t.size())
          << t;
    }
    // No results yet: no results root, and the panels say so.
    EXPECT_EQ(fresh.TreeView1.Roots().size(), 1u);
    EXPECT_EQ(fresh.StatusBar1[3].Picture, "Unmatch");
    EXPECT_EQ(fresh.StatusBar1[4].ToolTipText, "No Results");
    // The build ends on the first tab of the first form, shown in the panel.
    ASSERT_NE(fresh.TreeView1.SelectedItem, nullptr);
    EXPECT_EQ(fresh.TreeView1.SelectedItem->Index(), 3) << dump();
    EXPECT_EQ(fresh.TreeView1.SelectedItem->Image, kChecked);
    EXPECT_EQ(fresh.TreeView1.Node(2).Image, kSomeChecked);
    EXPECT_EQ(fresh.TreeView1.Node(1).Image, kSomeChecked);
    EXPECT_FALSE(panel.shown.empty());
    EXPECT_EQ(fresh.SelectedFormIndex(), fresh.m_iFormIndex);
    EXPECT_EQ(fresh.SelectedTabIndex(), 0);
    // The unit-set list holds the enumeration of (101, 2) with the case's set.
    EXPECT_FALSE(fresh.Combo1.Items.empty());
    EXPECT_GE(fresh.Combo1.ListIndex, 0);
    // The watched list of KELD: the calculation mode only.
    ASSERT_NE(fresh.m_objSpecialItems, nullptr);
    EXPECT_EQ(fresh.m_objSpecialItems->Count(), 1);
    panel.shown.clear();
  }
}

TEST_F(BrowserTree_, ResultsRootOnceAResultsFileExists) {
  const std::string path = copyCase(KELD_EXAMPLE_CASE);
  ASSERT_TRUE(attach(path));
  EXPECT_EQ(find("Results"), nullptr);
  std::ofstream(files.file("case.KDF")) << "1RESULTS\r\n";
  core.RefreshAfterRun();
  EXPECT_EQ(core.StatusBar1[4].Picture, "Results");
  core.SetupTreeView(-1);
  TreeNode* results = find("Results");
  ASSERT_NE(results, nullptr) << dump();
  EXPECT_EQ(results->Parent(), nullptr);
  ASSERT_EQ(results->Children().size(), 1u);
  EXPECT_EQ(results->Children()[0]->Text, "Full Results");
  // No entry for the results root in the selection list; one for its child.
  int fullEntries = 0;
  for (const auto& e : core.ImageCombo1) {
    EXPECT_NE(e.Text, "Results");
    if (e.Text == "Full Results") ++fullEntries;
  }
  EXPECT_EQ(fullEntries, 1);
}

TEST_F(BrowserTree_, AttachWithoutInstallationSaysWhatIsMissing) {
  BrowserCore bare;
  ASSERT_FALSE(bare.Attach());  // no file: QORT, which is not installed
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0],
            "You need to install QORT before continuing\nNo installation of QORT is registered.");
  EXPECT_EQ(bare.m_objDataSet, nullptr);
  EXPECT_EQ(bare.m_objSpecialDataItems, nullptr);

  // An unknown extension does nothing at all.
  BrowserCore other;
  other.InputFilename(files.file("case.xyz"));
  EXPECT_FALSE(other.Attach());
  EXPECT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(other.TreeView1.Count(), 0);
}

TEST_F(BrowserTree_, ADamagedDatabankIsReportedAndALaterAttachStartsAgain) {
  const std::string bank = std::string(KELD_PROGRAM_DIR) + "/KELDDB.DAT";
  std::string bytes;
  {
    std::ifstream in(bank, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 1000u);
  testing::TempFolder install;
  std::filesystem::copy_file(std::string(KELD_PROGRAM_DIR) + "/PPPDB.DAT",
                             install.file("PPPDB.DAT"));
  registry.classes("Software\\Pellmark\\NORV\\KELD1310\\InstallLoc").setDefault(install.path());
  const std::string path = copyCase(KELD_EXAMPLE_CASE);
  std::string damaged = bytes;
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
  for (const std::string& content : {bytes.substr(0, bytes.size() / 2), damaged}) {
    install.write("KELDDB.DAT", content);
    BrowserCore b;
    b.UCInput1 = &panel;
    b.InputFilename(path);
    boxes.texts.clear();
    EXPECT_FALSE(b.Attach());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("You need to install KELD1310 before continuing\n", 0), 0u)
        << boxes.texts[0];
    EXPECT_EQ(b.m_objDataSet, nullptr);
    EXPECT_EQ(b.TreeView1.Count(), 0);
    // Mended in place, the same control attaches.
    install.write("KELDDB.DAT", bytes);
    b.createEngine = [](const std::string&) { return std::string(); };
    EXPECT_TRUE(b.Attach());
    EXPECT_GT(b.TreeView1.Count(), 3);
  }
}

TEST_F(BrowserTree_, WithoutAnEngineTheTreeIsStillBuilt) {
  core.createEngine = [](const std::string& key) { return key + ".engine is not registered"; };
  ASSERT_TRUE(attach(copyCase(KELD_EXAMPLE_CASE)));
  EXPECT_FALSE(core.HasEngine);
  EXPECT_EQ(core.EngineProblem, "KELD1310.engine is not registered");
  EXPECT_GT(core.TreeView1.Count(), 3);
  ASSERT_NE(core.m_objSpecialItems, nullptr);
}

TEST_F(BrowserTree_, ASecondAttachReadsTheFileAgainAndReplacesTheWatchList) {
  // The tree the other case gives in a control of its own.
  std::vector<std::string> expected;
  {
    BrowserCore other;
    other.createEngine = core.createEngine;
    other.InputFilename(copyCase(KELD_EVERY_RECORD_CASE, "other.KDI"));
    ASSERT_TRUE(other.Attach());
    for (TreeNode* n : other.TreeView1.Nodes()) expected.push_back(n->Text + n->Tag);
  }
  const std::string path = copyCase(KELD_EXAMPLE_CASE);
  ASSERT_TRUE(attach(path));
  auto ds = core.m_objDataSet;
  auto watch = core.m_objSpecialItems;
  auto item = [&] {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    ds->sb_getInputValue(2, 1, 0, 0, v, type);
    return v.sStrVal().substr(0, 6);
  };
  EXPECT_EQ(item(), "E-1401");
  std::filesystem::copy_file(KELD_EVERY_RECORD_CASE, path,
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(core.Attach());
  EXPECT_EQ(core.m_objDataSet, ds);  // no new data set, no databank loaded again
  EXPECT_NE(core.m_objSpecialItems, watch);
  EXPECT_EQ(item(), "E-1498");
  std::vector<std::string> texts;
  for (TreeNode* n : core.TreeView1.Nodes()) texts.push_back(n->Text + n->Tag);
  EXPECT_EQ(texts, expected);
}

TEST_F(BrowserTree_, ErrorTabsAndTheRollUp) {
  const std::string path = copyCase(KELD_EXAMPLE_CASE);
  ASSERT_TRUE(attach(path));
  // A tab that the panel reports in error starts as "Error", up to the root.
  TreeNode& firstTab = core.TreeView1.Node(3);
  std::int16_t form = 0, tab = 0;
  BrowserCore::sb_ParseNodeTag(firstTab.Tag, form, tab);
  panel.errorTabs = {{form, 1}};
  core.SetupTreeView(-1);
  TreeNode* errorTab = nullptr;
  for (TreeNode* n : core.TreeView1.Nodes())
    if (n->Tag == std::to_string(form) + ",1" && n->Parent() && n->Parent()->Text != "Input Data")
      errorTab = n;
  ASSERT_NE(errorTab, nullptr) << dump();
  EXPECT_EQ(errorTab->Image, kError);
  // The click of the first tab rolls up: the form shows the error, and so the roots.
  EXPECT_EQ(errorTab->Parent()->Image, kError) << dump();
  EXPECT_EQ(core.TreeView1.Node(1).Image, kError);
  EXPECT_EQ(core.StatusBar1[2].ToolTipText, "Input incomplete");

  // Clearing the error makes the tab "Checked" and the input complete once
  // every error is gone.
  core.sb_SetNodeStatus(*errorTab, kChecked);
  EXPECT_NE(core.TreeView1.Node(1).Image, kError);
  core.setInputPanel();
  EXPECT_EQ(core.StatusBar1[2].ToolTipText, "Input complete");
}

}  // namespace browser_tree_test
}  // namespace keld::browser
