// The record-108 lines the layout window writes, the checks before Apply and
// OK, and the store on close, over bundle items of the test's own.
#include <gtest/gtest.h>

#include <functional>

#include "app/drawing/tests/bundle_fixture.h"

namespace keld::app::drawing {
namespace pass_lines_test {

using testing::BundleTest;
using testing::ScriptedPrompt;

class PassLines : public BundleTest {
 protected:
  // Loads the bundle with every tube in pass 1.
  void start(int passes, int rows, int type, int tubes, int sections = 1) {
    bundle(passes, rows, type, tubes, sections);
    load();
    gbLayoutChanged = false;
  }
};

TEST_F(PassLines, EntriesEndEveryRunOfOnePass) {
  // All in pass 1: one entry, the last tube of the last row.
  start(1, 4, 1, 12);
  display_->Sb_Write108Data();
  EXPECT_EQ(items_.line108(0), (std::vector<int>{403, 1, 0, 0, 0, 0}));
  EXPECT_EQ((items_.texts[{108, 1, 0}]), " 403");
  EXPECT_EQ((items_.texts[{108, 2, 0}]), " 1");
  EXPECT_EQ((items_.texts[{108, 3, 0}]), "*");
  EXPECT_EQ(giNumberOf108Records, 1);
  EXPECT_FALSE(gbNo108Records);
  EXPECT_TRUE(gbInputChanged);

  // A change between rows: the entry falls on the row's last tube.
  start(2, 2, 1, 6);
  for (int t = 1; t <= 3; ++t) gfTubeGrid(2, t, 2) = 2;
  display_->Sb_Write108Data();
  EXPECT_EQ(items_.line108(0), (std::vector<int>{103, 1, 203, 2, 0, 0}));

  // Three runs fill one line; four give a second with fields 1 and 2.
  gfTubeGrid(2, 3, 2) = 1;
  display_->Sb_Write108Data();
  EXPECT_EQ(items_.line108(0), (std::vector<int>{103, 1, 202, 2, 203, 1}));
  EXPECT_EQ(giNumberOf108Records, 1);
  gfTubeGrid(1, 1, 2) = 2;
  display_->Sb_Write108Data();
  EXPECT_EQ(items_.line108(0), (std::vector<int>{101, 2, 103, 1, 202, 2}));
  EXPECT_EQ(items_.line108(1), (std::vector<int>{203, 1, 0, 0, 0, 0}));
  EXPECT_EQ(giNumberOf108Records, 2);

  // Fewer lines than before: the surplus line is cleared and falls outside.
  fill(1);
  display_->Sb_Write108Data();
  EXPECT_EQ(items_.line108(1), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ((items_.texts[{108, 1, 1}]), "*");
  EXPECT_EQ(giNumberOf108Records, 1);
}

TEST_F(PassLines, TubeReferencesAreRowTimes100PlusTube) {
  // 12 rows of 15: runs ending at tubes 9 and 10 of row 1, 15 of row 2 and
  // 3 of row 12.
  start(2, 12, 1, 180);
  for (int r = 1; r <= 12; ++r)
    for (int t = 1; t <= 15; ++t) gfTubeGrid(r, t, 2) = r >= 3 ? 2 : 1;
  gfTubeGrid(1, 10, 2) = 2;
  for (int t = 4; t <= 15; ++t) gfTubeGrid(12, t, 2) = 1;
  display_->Sb_Write108Data();
  EXPECT_EQ(items_.line108(0), (std::vector<int>{109, 1, 110, 2, 215, 1}));
  EXPECT_EQ(items_.line108(1), (std::vector<int>{1203, 2, 1215, 1, 0, 0}));
  EXPECT_EQ((items_.texts[{108, 1, 1}]), " 1203");
}

TEST_F(PassLines, ChecksReportMissingUnconnectedAndUnallocatedPasses) {
  struct Case {
    std::string name;
    int passes, rows, type, tubes;
    std::function<void()> layout;
    std::vector<std::string> boxes;
  };
  const std::vector<Case> cases = {
      {"one pass", 1, 4, 1, 12, [] {}, {}},
      {"two passes all in pass 1", 2, 4, 1, 12, [] {},
       {"The following pass is missing:  2", "Pass 1 is not connected to Pass 2\r"}},
      {"none allocated", 3, 4, 1, 12, [] { fill(0); },
       {"The following passes are missing:  1  2  3",
        "Pass 1 is not connected to Pass 2\rPass 2 is not connected to Pass 3\r",
        "No tubes have been allocated yet."}},
      {"a quarter allocated", 1, 4, 1, 48,
       [] {
         fill(0);
         for (int t = 1; t <= 12; ++t) gfTubeGrid(1, t, 2) = 1;
       },
       {"Only 12 out of 48 tubes allocated."}},
      // Tube 2 of row 1 (pass 1) and tube 1 of row 2 (pass 2) touch across
      // the diagonal towards lower tube numbers: not in type 2, yes in type 3.
      {"diagonal in type 2", 2, 2, 2, 4,
       [] {
         fill(0);
         gfTubeGrid(1, 2, 2) = 1;
         gfTubeGrid(2, 1, 2) = 2;
       },
       {"Pass 1 is not connected to Pass 2\r", "Only 2 out of 4 tubes allocated."}},
      {"diagonal in type 3", 2, 2, 3, 4,
       [] {
         fill(0);
         gfTubeGrid(1, 2, 2) = 1;
         gfTubeGrid(2, 1, 2) = 2;
       },
       {"Only 2 out of 4 tubes allocated."}},
      // A stale pass beyond the short row 2 of a type 4 bundle is no tube.
      {"stale beyond a short row", 2, 2, 4, 3,
       [] {
         fill(0);
         gfTubeGrid(1, 2, 2) = 1;
         gfTubeGrid(2, 2, 2) = 2;
       },
       {"The following pass is missing:  2", "Pass 1 is not connected to Pass 2\r",
        "Only 1 out of 3 tubes allocated."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items_.values.clear();
    giNumberOf108Records = 0;
    start(c.passes, c.rows, c.type, c.tubes);
    c.layout();
    gbLayoutChanged = true;
    ScriptedPrompt prompt(std::vector<int>(c.boxes.size(), platform::kIdOk));
    display_->Applybutton_Click();
    std::vector<std::string> texts;
    for (const auto& b : prompt.boxes) {
      texts.push_back(b.text);
      EXPECT_EQ(b.flags, platform::kMbOk);
      EXPECT_EQ(b.title, "KELD");
    }
    EXPECT_EQ(texts, c.boxes);
    // Missing passes alone would not stop Apply; every case here with a box
    // has a connection or allocation fault as well.
    EXPECT_EQ(items_.values.count({108, 1, 0}), c.boxes.empty() ? 1u : 0u);
    EXPECT_EQ(gbLayoutChanged, !c.boxes.empty());
  }
}

TEST_F(PassLines, ApplyOkAndTheStoreOnClose) {
  // Apply on a symmetrical bundle writes nothing and clears the flag.
  start(1, 2, 1, 6);
  gbSymmetricalBundle = true;
  gbLayoutChanged = true;
  display_->Applybutton_Click();
  EXPECT_FALSE(gbLayoutChanged);
  EXPECT_TRUE(items_.values.empty());

  // Closed with the flag set, a symmetrical bundle is stored but keeps its
  // record 106: the deck gets no 108 line.
  gbLayoutChanged = true;
  display_->CancelButton_Click();
  gbLayoutChanged = true;
  EXPECT_FALSE(display_->Form_Unload());
  EXPECT_TRUE(gbNo108Records);
  EXPECT_TRUE(gbInputChanged);
  gbSymmetricalBundle = false;

  // A repeated bundle: the rows count the first section, the lines cover it.
  items_.values.clear();
  start(2, 1, 1, 8, 2);
  gfTubeGrid(1, 2, 2) = gfTubeGrid(1, 3, 2) = gfTubeGrid(1, 4, 2) = 2;
  display_->Applybutton_Click();
  EXPECT_EQ(gfRowTable[1][2], 4.0f);
  EXPECT_EQ(items_.line108(0), (std::vector<int>{101, 1, 104, 2, 0, 0}));

  // Clear then OK: every pass missing and unconnected, nothing allocated;
  // the window closes without writing.
  items_.values.clear();
  closes_ = 0;
  start(2, 2, 1, 4);
  display_->cmdClear_Click();
  {
    ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk, platform::kIdOk});
    display_->OKButton_Click();
  }
  EXPECT_EQ(closes_, 1);
  EXPECT_TRUE(items_.values.empty());

  // An edit before the Clear: the close asks before leaving the tubes
  // without a pass; No keeps the window open, Yes closes, the case unchanged.
  closes_ = 0;
  gbInputChanged = false;
  start(2, 2, 1, 4);
  click(1, 1);
  display_->cmdClear_Click();
  {
    ScriptedPrompt prompt({platform::kIdOk, platform::kIdOk, platform::kIdOk, platform::kIdNo,
                           platform::kIdYes});
    display_->OKButton_Click();
    EXPECT_EQ(closes_, 0);
    ASSERT_EQ(prompt.boxes.size(), 4u);
    EXPECT_EQ(prompt.boxes[3].text,
              "Only 0 out of 4 tubes allocated. Close without storing the layout?");
    EXPECT_EQ(prompt.boxes[3].flags, platform::kMbYesNo | platform::kMbIconQuestion);
    EXPECT_FALSE(display_->Form_Unload()) << "Yes closes";
  }
  EXPECT_EQ(closes_, 0);
  EXPECT_TRUE(items_.values.empty());
  EXPECT_FALSE(gbInputChanged);
}

TEST_F(PassLines, LayoutsTheLinesCannotHoldAreRefusedBeforeWriting) {
  struct Case {
    std::string name;
    int passes, rows, tubes;
    std::function<void()> layout;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"150 tubes a row", 1, 1, 150, [] {},
       "Row 1 holds 150 tubes: a pass layout can name at most 99 tubes of a row."},
      {"82 entries", 2, 1, 82,
       [] {
         for (int t = 1; t <= 82; ++t) gfTubeGrid(1, t, 2) = static_cast<float>(1 + t % 2);
       },
       "The pass layout needs 82 entries: at most 81 can be stored. Join some runs of tubes of "
       "one pass."},
      {"row 100", 1, 100, 100, [] {},
       "Row 100 cannot be named in a pass layout: a tube reference is at most 9999."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items_.values.clear();
    closes_ = 0;
    start(c.passes, c.rows, 1, c.tubes);
    c.layout();
    gbLayoutChanged = true;
    for (int way = 0; way < 3; ++way) {
      ScriptedPrompt prompt({platform::kIdOk});
      if (way == 0) {
        display_->Applybutton_Click();
      } else if (way == 1) {
        display_->OKButton_Click();
      } else {
        EXPECT_TRUE(display_->Form_Unload()) << "the window stays open";
      }
      ASSERT_EQ(prompt.boxes.size(), 1u);
      EXPECT_EQ(prompt.boxes[0].text, c.message);
      EXPECT_EQ(prompt.boxes[0].title, "KELD Bundle Set-up");
    }
    EXPECT_EQ(closes_, 0);
    EXPECT_TRUE(gbLayoutChanged);
    EXPECT_TRUE(items_.values.empty());
    EXPECT_FALSE(gbInputChanged);
  }
  // Exactly 81 entries are stored, in 27 lines.
  items_.values.clear();
  start(2, 1, 1, 81);
  for (int t = 1; t <= 81; ++t) gfTubeGrid(1, t, 2) = static_cast<float>(1 + t % 2);
  display_->Applybutton_Click();
  EXPECT_EQ(giNumberOf108Records, 27);
  EXPECT_EQ(items_.line108(26), (std::vector<int>{179, 2, 180, 1, 181, 2}));
}

}  // namespace pass_lines_test
}  // namespace keld::app::drawing

namespace keld::app::drawing {
namespace pass_lines_bad_input_test {

using testing::BundleTest;
using testing::ScriptedPrompt;

class BadPassLines : public BundleTest {};

// Lines of the case the reader cannot take, or passes beyond the bundle's:
// the window draws what the reader left, counts and checks without fault,
// and Apply stores none of them.
TEST_F(BadPassLines, TheWindowDrawsAndChecksWhatTheReaderLeft) {
  struct Case {
    std::string name;
    std::vector<int> line;                 // the six fields of the one line
    std::vector<std::string> loadBoxes;    // the reader's
    std::vector<std::string> applyBoxes;   // the checks'
  };
  const std::string missing2 = "The following pass is missing:  2";
  const std::string missing1 = "The following pass is missing:  1";
  const std::string unconnected = "Pass 1 is not connected to Pass 2\r";
  const std::vector<Case> cases = {
      // A first reference not above 0 ends the sets at once, as the engine
      // reads them: none is read.
      {"reference 0", {0, 1, 0, 0, 0, 0}, {}, {missing2, unconnected}},
      {"reference -5", {-5, 1, 0, 0, 0, 0}, {}, {missing2, unconnected}},
      // An empty pair ends them too: the set after it, which would give row
      // 2 its pass 2, is not drawn.
      {"an empty pair before the last set", {103, 1, 0, 0, 206, 2}, {}, {missing2, unconnected}},
      {"reference 32767", {32767, 2, 0, 0, 0, 0}, {}, {missing1, unconnected}},
      // A set of pass 0 leaves its tubes unallocated.
      {"pass 0", {103, 0, 0, 0, 0, 0}, {},
       {missing2, unconnected, "Only 3 out of 6 tubes allocated."}},
      // A pass beyond the bundle's is no pass of it: its tubes are not
      // allocated.
      {"pass 60", {103, 60, 206, 1, 0, 0}, {},
       {missing2, unconnected, "Only 3 out of 6 tubes allocated."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetBundleLayout();
    items_.values.clear();
    giNumberOf108Records = 1;
    for (int f = 0; f < 6; ++f)
      items_.values[{108, f + 1, 0}] = static_cast<std::int16_t>(c.line[static_cast<std::size_t>(f)]);
    const auto before = items_.values;
    bundle(2, 2, 1, 6);
    {
      ScriptedPrompt prompt(std::vector<int>(c.loadBoxes.size(), platform::kIdOk));
      load();
      std::vector<std::string> texts;
      for (const auto& b : prompt.boxes) texts.push_back(b.text);
      EXPECT_EQ(texts, c.loadBoxes);
    }
    int cells = 0;
    for (const Primitive& p : surface_.items()) cells += p.kind == Primitive::kFilledBox;
    EXPECT_EQ(cells, 6) << "every cell drawn";
    EXPECT_EQ(display_->lblTubesPerPass[3].caption.rfind("Total tubes = 000", 0), 0u);
    gbLayoutChanged = true;
    ScriptedPrompt prompt(std::vector<int>(c.applyBoxes.size(), platform::kIdOk));
    display_->Applybutton_Click();
    std::vector<std::string> texts;
    for (const auto& b : prompt.boxes) texts.push_back(b.text);
    EXPECT_EQ(texts, c.applyBoxes);
    EXPECT_EQ(items_.values, before) << "nothing stored";
  }
}

}  // namespace pass_lines_bad_input_test
}  // namespace keld::app::drawing
