// This program's menu entries and the enabling of input forms 6 and 7, on a
// recording main window; the tabbed form's layout numbers.
#include "app/util/services/special_menus.h"

#include <filesystem>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/case_shape.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

namespace fs = std::filesystem;

// The recording window with the elements loaded at run time kept.
struct MenuWindow : testing::RecordingMainWindow {
  // Holds name and index in call order. The override does not pass the call on to the base class,
  // so a load leaves its trace here.
  std::vector<std::pair<std::string, int>> loaded;
  void MenuLoad(const std::string& name, int index) override { loaded.emplace_back(name, index); }
};

class SpecialMenus : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // setMainForm() hands back the form installed until now; it is kept so that TearDown() can put
    // it back.
    before_ = setMainForm(&window_);
  }
  void TearDown() override {
    // The old form must return before window_ is destroyed with the fixture, or the global would
    // point at a dead window.
    setMainForm(before_);
    ProgramTest::TearDown();
  }
  MenuWindow window_;
  MainWindowServices* before_ = nullptr;
};

TEST_F(SpecialMenus, BuildsTheOutputRunFileViewAndInputEntries) {
  // The three entries start in states that the checks below can tell from a default: entry 2
  // disabled, to see FileImportFromPackage take over that state; the composition entry visible, to
  // see it hidden; and element 0 with a caption, to see it kept.
  window_.menus[{"Menu_Special_Input_ControlArray", 2}].enabled = false;
  window_.menus[{"op_Strm_Composition", 0}].visible = true;
  window_.menus[{"RunCalcAll", 0}].caption = "&Run";
  BuildSpecialMenus();
  const char* const kOutput[] = {"Results &Summary", "&Full Results", "&Graphical Results", "-",
                                 "&Word Spec Sheet", "&API Spec Sheet", "-", "Se&tting Plan",
                                 "Budget &Cost"};
  // Each comparison adds 0 or 1, so the captions "-" at indices 3 and 6 give 2.
  int separators = 0;
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(window_.MenuCaption("op_Results", i), kOutput[i]) << i;
    EXPECT_TRUE(window_.MenuVisible("op_Results", i)) << i;
    separators += window_.MenuCaption("op_Results", i) == "-";
  }
  EXPECT_EQ(separators, 2);
  EXPECT_EQ(window_.MenuCaption("RunCalcAll", 1), "&Check Data Only");
  EXPECT_EQ(window_.MenuCaption("RunCalcAll", 2), "Check &Heat Load");
  EXPECT_FALSE(window_.MenuVisible("RunCalcAll", 1));
  EXPECT_FALSE(window_.MenuVisible("RunCalcAll", 2));
  EXPECT_EQ(window_.MenuCaption("RunCalcAll", 0), "&Run") << "element 0 is the design's";
  EXPECT_EQ(window_.MenuCaption("ViewDiagram", 0), "Process &Diagram");
  EXPECT_TRUE(window_.MenuEnabled("FileImportFromSimvo", 0));
  EXPECT_FALSE(window_.MenuEnabled("FileImportFromPackage", 0))
      << "follows special input entry 2";
  EXPECT_FALSE(window_.MenuVisible("op_Strm_Composition", 0));
  for (const char* name : {"op_Strm_Prop", "op_Strm_Thx", "op_Prop_Sep", "Menu_Special_Sep"})
    EXPECT_TRUE(window_.MenuVisible(name, 0)) << name;
  EXPECT_EQ(window_.MenuCaption("Menu_Special_Input_ControlArray", 3), "-");
  EXPECT_EQ(window_.MenuCaption("Menu_Special_Input_ControlArray", 4), "API Inp&ut");
  EXPECT_TRUE(window_.MenuEnabled("Menu_Special_Input_ControlArray", 4));
  // The comparison covers order as well as content. Element 0 of RunCalcAll and of op_Results is
  // missing from the list because it must not be loaded, while the special input array is extended
  // from index 3.
  const std::vector<std::pair<std::string, int>> loaded{
      {"RunCalcAll", 1},      {"RunCalcAll", 2},      {"op_Results", 1},
      {"op_Results", 2},      {"op_Results", 3},      {"op_Results", 4},
      {"op_Results", 5},      {"op_Results", 6},      {"op_Results", 7},
      {"op_Results", 8},      {"Menu_Special_Input_ControlArray", 3},
      {"Menu_Special_Input_ControlArray", 4}};
  EXPECT_EQ(window_.loaded, loaded);
}

TEST_F(SpecialMenus, InputForms6And7FollowTheCalculationType) {
  testing::TestFolder folder;
  gsProgramFolder = folder.path();
  fs::copy_file(KELD_PROGRAM_BANK, programDatabankPath());
  sb_LoadCompiledDatabank();
  const auto enumCount = [] { return gobjDataSet().gxtEnums()->Count(); };
  // Counted after the databank is loaded and before the first call, so any growth comes from
  // sb_EnableInputMenus67().
  const auto before = enumCount();
  struct Case {
    std::int16_t calcType;
    bool enabled;
  };
  bool first = true;
  std::size_t afterFirst = 0;
  // Type 1 stands at both ends: the last pass shows that the forms are disabled again after types
  // 2 and 3 enabled them.
  for (const Case c : {Case{1, false}, Case{2, true}, Case{3, true}, Case{1, false}}) {
    SCOPED_TRACE(c.calcType);
    giCalcType = c.calcType;
    // Emptied on each pass, so the exact comparison below sees the two toolbar calls of this pass
    // alone.
    window_.calls.clear();
    sb_EnableInputMenus67();
    EXPECT_EQ(window_.MenuEnabled("Menu_Input_ControlArray", 6), c.enabled);
    EXPECT_EQ(window_.MenuEnabled("Menu_Input_ControlArray", 7), c.enabled);
    const std::string on = c.enabled ? "1" : "0";
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"sb_EnableToolButton INPUT6 16 " + on,
                                                        "sb_EnableToolButton INPUT7 17 " + on}));
    // The first pass runs with type 1, so the enums must grow even when the forms end up disabled.
    // The three later passes must leave the count at afterFirst.
    if (first) {
      afterFirst = static_cast<std::size_t>(enumCount());
      EXPECT_GT(afterFirst, static_cast<std::size_t>(before)) << "the materials are appended";
      first = false;
    } else {
      EXPECT_EQ(static_cast<std::size_t>(enumCount()), afterFirst) << "once per databank load";
    }
  }
}

TEST_F(SpecialMenus, TabSizesAndTheInletFlag) {
  // The pairs sit on the edge of the range: 700 still gives 2, while 701 gives 20, as does 799.
  const std::pair<std::int16_t, std::int16_t> kSizes[] = {{0, 2}, {700, 2}, {701, 20}, {799, 20}};
  for (auto [record, expected] : kSizes) {
    // Both outputs start at -1, so the 0 expected in the second one must have been written by the
    // call.
    std::int16_t first = -1, second = -1;
    sb_SpecialTabSize(first, second, record, 0);
    EXPECT_EQ(first, expected) << record;
    EXPECT_EQ(second, 0);
  }
  gbHas600Records = true;
  sb_ClearSpecialFlag();
  EXPECT_FALSE(gbHas600Records) << "the writer then leaves the 600 block out";
}

TEST_F(SpecialMenus, DiagramWindowAndButtonGoThroughTheirSeams) {
  {
    // With no diagram window installed the request ends in a message box. The inner scope ends
    // this prompt before a window is installed below.
    testing::ScriptedPrompt prompt({platform::kIdOk});
    sb_ShowExchDiagram();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_NE(prompt.boxes[0].text.find("not in this build"), std::string::npos);
  }
  int shown = 0;
  // The setter returns the previous window function. The lambda refers to the local shown, so the
  // old function has to be put back before the test returns.
  auto old = setExchDiagramWindow([&] { ++shown; });
  sb_ShowExchDiagram();
  EXPECT_EQ(shown, 1);
  setExchDiagramWindow(old);

  sb_SetDiagramButton();  // no toolbar: nothing happens
  std::vector<std::string> texts;
  auto oldSetter = setToolButtonTextSetter(
      [&](const std::string& key, const std::string& text) { texts.push_back(key + "=" + text); });
  // The same call as before, now with a setter installed, must deliver exactly one key and text
  // pair.
  sb_SetDiagramButton();
  // The setter captures the local texts by reference and must not outlive it, so it is replaced as
  // soon as the call is done.
  setToolButtonTextSetter(oldSetter);
  EXPECT_EQ(texts, std::vector<std::string>{"DIAGRAM=Process Diagram"});
}

}  // namespace
}  // namespace keld::app
