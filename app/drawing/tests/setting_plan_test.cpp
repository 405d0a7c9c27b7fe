// The setting-plan preview's logic: the inputs and their scaling, the plan's
// extent and elements, its recording and showing, printing with its
// messages and abandoned documents, and the clipboard copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "app/drawing/setting_plan.h"
#include "app/drawing/tests/picture_fakes.h"
#include "platform/ui.h"

namespace keld::app::drawing {
namespace setting_plan_test {

using picture_fakes::FakeBox;
using picture_fakes::LogDevice;

// An input source backed by a map from record and item to value. Both readers use operator[], so
// an input a test never set reads as 0, and intValue drops the fraction of whatever float is
// stored.
class Values : public PlanInputs {
 public:
  std::map<std::pair<int, int>, float> v;
  std::int16_t intValue(std::int16_t r, std::int16_t i) override {
    return static_cast<std::int16_t>(v[{r, i}]);
  }
  float realValue(std::int16_t r, std::int16_t i) override { return v[{r, i}]; }
};

// Bays, bundles, fans, fan configuration; 4 rows of 46 tubes, pitch
// 50.5 mm (3.4 plan units), tubes 10100 mm (680 plan units).
Values unit(float bays, float bundles, float fans, float config, float tubes = 46) {
  // Every value left out here reads as 0. The length fixes the scale at 680 / 10100 per mm, so the
  // 50.5 mm pitch becomes 3.4, and 46 tubes over 4 rows give 11.5 tubes a row before rounding.
  Values values;
  values.v = {{{102, 1}, bays}, {{102, 2}, bundles}, {{102, 3}, fans}, {{102, 4}, config},
              {{105, 2}, 4},    {{109, 1}, tubes},   {{109, 2}, 10100}, {{109, 4}, 50.5f}};
  return values;
}

// The plan's handle, its flags and the recordings are global, so they are reset on both sides of a
// test; otherwise one test's drawing would count as already drawn or copied in the next.
class Plan : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalDrawUtil::reset();
    resetPlanState();
    // Answers OK at once and keeps each message as "title: text", so no real box waits for a user
    // and the tests can compare whole messages in order.
    previous_ = platform::setPrompt([this](const std::string& text, const std::string& title, int) {
      boxes.push_back(title + ": " + text);
      return platform::kIdOk;
    });
  }
  void TearDown() override {
    platform::setPrompt(previous_);
    // Services installed by a test can hold lambdas that refer to its local variables, which are
    // gone by now; they must not stay installed for the next test.
    setPictureServices({});
    resetPlanState();
    GlobalDrawUtil::reset();
  }
  // Keeps the drawing order, so index 0 of the result is the first element of that kind to be
  // drawn.
  static std::vector<PlanElement> only(const std::vector<PlanElement>& all, PlanElement::Kind kind) {
    std::vector<PlanElement> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [kind](const PlanElement& e) { return e.kind == kind; });
    return out;
  }
  std::vector<std::string> boxes;
  platform::Prompt previous_;
};

TEST_F(Plan, TheInputsAreScaledToPlanUnits) {
  SettingPlan plan;
  Values v = unit(3, 2, 2, 1, 45);
  plan.readInputs(v);
  EXPECT_EQ(plan.iTubesPerRow, 11) << "45 / 4 = 11.25";
  EXPECT_FLOAT_EQ(plan.fTransPitch, 3.4f);
  EXPECT_FLOAT_EQ(plan.fTubeLength, 680.0f);
  // A row of 11 takes 11.5 pitches: 13.46 + 39.1 = 52.56 plan units.
  EXPECT_FLOAT_EQ(plan.fBundleWidth, 2 * 6.73f + 3.4f * 11.5f);
  v = unit(3, 2, 2, 1, 46);
  plan.readInputs(v);
  EXPECT_EQ(plan.iTubesPerRow, 12) << "11.5 to the even 12";
  v.v[{105, 2}] = 0;
  // The tube count changes along with the zero row count, so the 12 can only be the value kept
  // from the previous read on the same plan.
  v.v[{109, 1}] = 99;
  plan.readInputs(v);
  EXPECT_EQ(plan.iTubesPerRow, 12) << "no rows: kept";
}

TEST_F(Plan, TheExtentTakesTheFirstMatchingRow) {
  struct Case {
    int bays, fans;
    const char* row;
  };
  // The neighbours matter: with three fans, 4, 5 and 6 bays each take a different row, and two
  // fans move from the last row to the third between 3 and 7 bays.
  const Case cases[] = {{3, 2, "last"}, {5, 3, "last"}, {5, 1, "last"}, {6, 3, "first"},
                        {4, 3, "second"}, {7, 2, "third"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bays) + " bays, " + std::to_string(c.fans) + " fans");
    SettingPlan plan;
    Values v = unit(c.bays, 2, c.fans, 1);
    plan.readInputs(v);
    // The width of a bay of two bundles. With 12 tubes a row the bundle is 55.96 wide, so Wi is
    // 125.38 in every case of the table.
    const float Wi = 2 * (plan.fBundleWidth + 6.73f);
    const float N = static_cast<float>(c.bays), F = static_cast<float>(c.fans);
    const auto [x2, y2] = plan.extent();
    const std::string row = c.row;
    if (row == "first") {
      EXPECT_FLOAT_EQ(x2, Wi * (N + 1) + 200 + 22.5f * N);
      EXPECT_FLOAT_EQ(y2, 390 * (F - 2) + 1180);
    } else if (row == "second") {
      EXPECT_FLOAT_EQ(y2, 390 * (F - 1) + 1180);
      // The width follows the height here, at 1900 to 1180: three fans give a height of 1960 and
      // so a width of about 3156, whatever the bays need.
      EXPECT_FLOAT_EQ(x2, y2 * 1900 / 1180);
    } else if (row == "third") {
      EXPECT_FLOAT_EQ(x2, Wi * (N + 1) + 200 + 22.5f * N);
      EXPECT_FLOAT_EQ(y2, x2 * 1180 / 1900);
    } else {
      // Wi is below 155 for these inputs, so each further bay makes this row narrower: 3 bays give
      // -29.62 * 4 + 1900 + 67.5, about 1849.
      EXPECT_FLOAT_EQ(x2, (Wi - 155) * (N + 1) + 1900 + 22.5f * N);
      EXPECT_FLOAT_EQ(y2, x2 * 1180 / 1900);
    }
  }
  // Six bays of three fans: 7 Wi + 335 by 1570.
  SettingPlan plan;
  Values v = unit(6, 2, 3, 1);
  plan.readInputs(v);
  const float Wi = 2 * (plan.fBundleWidth + 6.73f);
  EXPECT_FLOAT_EQ(plan.extent().first, 7 * Wi + 335);
  EXPECT_FLOAT_EQ(plan.extent().second, 1570);
}

TEST_F(Plan, ThreeBaysOfTwoBundlesAndTwoFans) {
  SettingPlan plan;
  Values v = unit(3, 2, 2, 1);
  plan.readInputs(v);
  const std::vector<PlanElement> all = plan.elements();
  const float Wi = 2 * (plan.fBundleWidth + 6.73f);
  // Rings at 400 and 790, in each bay, drawn in both ends' passes.
  const std::vector<PlanElement> rings = only(all, PlanElement::kCircle);
  // Three bays, two fans and two passes make 12 rings. The count is asserted because the lines
  // below index into the list.
  ASSERT_EQ(rings.size(), 3u * 2u * 2u);
  EXPECT_FLOAT_EQ(rings[0].y1, 400);
  // The second ring is the same bay's next fan, 390 further down, so the fans run inside the bay.
  EXPECT_FLOAT_EQ(rings[1].y1, 790);
  EXPECT_FLOAT_EQ(rings[0].x1, 100 + Wi / 2);
  EXPECT_FLOAT_EQ(rings[0].x2, std::sqrt(0.12732f * Wi * 680.0f / 2));
  EXPECT_EQ(rings[0].style, 0) << "solid for configuration 1";
  // Finds a line by its end points in drawing order, so the same line drawn the other way does not
  // match; the lower walkway's last edge is therefore given from right to left.
  const auto has = [&all](float x1, float y1, float x2, float y2) {
    return std::any_of(all.begin(), all.end(), [&](const PlanElement& e) {
      return e.kind == PlanElement::kLine && std::fabs(e.x1 - x1) < 1e-3f &&
             std::fabs(e.y1 - y1) < 1e-3f && std::fabs(e.x2 - x2) < 1e-3f &&
             std::fabs(e.y2 - y2) < 1e-3f;
    });
  };
  // Two bundles share the bay with a gap of 10: w is 57.69, and the second bundle runs from 167.69
  // to 225.38, which is exactly 100 + Wi.
  const float w = (Wi - 10) / 2;
  EXPECT_TRUE(has(100 + w, 190, 100 + w, 990)) << "the first bundle's right edge, 190 to 990";
  EXPECT_TRUE(has(100 + w + 10, 190, 100 + w + 10 + w, 190)) << "the second bundle's top edge";
  // Three bays have two gaps of 22.5 between them, which puts the right end at about 521.1.
  const float xr = 3 * Wi + 100 + 22.5f * 2;
  EXPECT_TRUE(has(100, 100, xr, 100)) << "the upper walkway 100 to 160";
  EXPECT_TRUE(has(xr, 100, xr, 160));
  EXPECT_TRUE(has(100, 1020, xr, 1020)) << "the lower walkway 1020 to 1080";
  EXPECT_TRUE(has(xr, 1080, 100, 1080));
  EXPECT_TRUE(has(100, 190, 110, 180)) << "the upper header box";
  EXPECT_TRUE(has(100 + w - 10, 1000, 100 + w, 990)) << "the lower header box";
  EXPECT_TRUE(has(100, 200, 100 + Wi, 200)) << "the upper bay end line";
  EXPECT_TRUE(has(100, 980, 100 + Wi, 980));
  EXPECT_TRUE(has(100 + Wi / 2, 255, 100 + Wi / 2, 925)) << "the bay centre line";
  // The unit line starts 10 left of the bays and counts three gaps, not two, so it ends 32.5
  // beyond the walkway.
  EXPECT_TRUE(has(90, 935, 3 * Wi + 110 + 67.5f, 935)) << "the lower unit line";
}

TEST_F(Plan, TheFanConfigurationChoosesTheStyles) {
  // One bay with two fans gives four rings over the two passes. Configurations other than 0 and 1
  // draw no rings but still draw the bay end line, in style 0.
  const struct {
    int config;
    std::size_t rings;
    int ringStyle, endStyle;
  } cases[] = {{0, 4, 2, 2}, {1, 4, 0, 0}, {2, 0, 0, 0}, {-1, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    SettingPlan plan;
    Values v = unit(1, 1, 2, c.config);
    plan.readInputs(v);
    const std::vector<PlanElement> all = plan.elements();
    const std::vector<PlanElement> rings = only(all, PlanElement::kCircle);
    ASSERT_EQ(rings.size(), c.rings);
    for (const PlanElement& r : rings) EXPECT_EQ(r.style, c.ringStyle);
    // The bay end line follows the rings (or, after them, is the first line).
    const auto end = std::find_if(all.begin(), all.end(),
                                  [](const PlanElement& e) { return e.kind == PlanElement::kLine; });
    ASSERT_NE(end, all.end());
    EXPECT_EQ(end->style, c.endStyle);
    // The height shows that the line found is the upper bay end line, so the style compared above
    // belongs to the right element.
    EXPECT_FLOAT_EQ(end->y1, 200);
  }
}

TEST_F(Plan, DrawingRecordsTheWindowAndFillsTheBox) {
  SettingPlan plan;
  Values v = unit(3, 2, 2, 1);
  FakeBox box(4000, 4000);
  // sb_Redraw and sb_Draw return true on failure, hence the negated checks.
  ASSERT_FALSE(plan.sb_Redraw(box, v));
  const std::int32_t first = glPlanMetaFile;
  ASSERT_NE(first, 0);
  EXPECT_EQ(giPlanDrawn, 1);
  EXPECT_EQ(box.clears, 1);
  EXPECT_TRUE(box.autoRedraw);
  EXPECT_EQ(box.ScaleMode(), 1);
  // The box 4000 twips at 100 pixels per inch: 278 pixels.
  ASSERT_EQ(box.device.log.size(), 1u);
  // 4000 / 1440 * 100 is 277.8, rounded to 278. Searching with rfind from position 0 tests only
  // the start of the entry.
  EXPECT_EQ(box.device.log[0].rfind("Play 0 0 278 278", 0), 0u) << box.device.log[0];
  const RecordedPicture& p = GlobalDrawUtil::find(first)->picture;
  const auto [x2, y2] = plan.extent();
  EXPECT_EQ(p.orgX, 0);
  EXPECT_EQ(p.extX, int32(x2));
  EXPECT_EQ(p.extY, int32(y2));
  EXPECT_EQ(p.records[0], (PictureRecord{"SetWindowExtEx", {4000, 4000}, ""}));
  EXPECT_EQ(p.records[2], (PictureRecord{"SetROP2", {13}, ""}));
  // A second drawing deletes the first.
  ASSERT_FALSE(plan.sb_Redraw(box, v));
  EXPECT_NE(glPlanMetaFile, first);
  EXPECT_EQ(GlobalDrawUtil::find(first), nullptr);
  // A box of 3 twips: recorded, not shown.
  FakeBox thin(3, 4000);
  // sb_Draw takes no inputs and draws from those read last. Three twips are 0.2 of a pixel, which
  // rounds to nothing to play into, so the recording exists while the drawn flag falls to 0.
  ASSERT_FALSE(plan.sb_Draw(thin));
  EXPECT_NE(glPlanMetaFile, 0);
  EXPECT_EQ(giPlanDrawn, 0);
  EXPECT_TRUE(thin.device.log.empty());
  // An arithmetic fault leaves the plan undrawn and the program going.
  Values huge = unit(3, 2, 2, 1);
  // Close to the largest float, about 3.4e38, so the widths built from this pitch overflow.
  huge.v[{109, 4}] = 3e38f;
  EXPECT_TRUE(plan.sb_Redraw(box, huge));
  EXPECT_EQ(giPlanDrawn, 0);
  // The thin box had left a recording behind, so a zero here shows that a failed redraw also drops
  // the earlier plan.
  EXPECT_EQ(glPlanMetaFile, 0);
  Values none = unit(0, 0, 0, 1);
  EXPECT_FALSE(plan.sb_Redraw(box, none)) << "no bays: an empty plan";
}

TEST_F(Plan, PrintingCentresTheSquareAndReportsEveryFailure) {
  SettingPlan plan;
  Values v = unit(3, 2, 2, 1);
  FakeBox box(4000, 4000);
  LogDevice printer;
  std::int32_t flags = 0;
  int copies = 1;
  // Captures by reference: flags shows whether the dialog was reached, and a later change to
  // copies takes effect at the next call.
  const auto dialog = [&](std::int32_t f) {
    flags = f;
    return PlanPrinterChoice{printer.handle(), copies};
  };
  plan.sb_PrintDiagram(dialog);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Setting Plan Error: No drawing to print!"}));
  EXPECT_EQ(flags, 0) << "no dialog";
  ASSERT_FALSE(plan.sb_Redraw(box, v));
  // A landscape page, 11 by 8.5 inches (pixels and millimetres alike).
  printer.caps = {{4, 279}, {6, 216}, {8, 1100}, {10, 850}, {88, 100}, {90, 100}};
  boxes.clear();
  plan.sb_PrintDiagram(dialog);
  EXPECT_EQ(flags, 0x10010C);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FLOAT_EQ(gfLeftMargin, 1.25f);
  EXPECT_FLOAT_EQ(gfTopMargin, 0);
  ASSERT_EQ(printer.log.size(), 6u);
  EXPECT_EQ(printer.log[0], "StartDoc Setting Plan");
  // 279 mm = 10.98 in less 2.5: 8.48 wide, 8.50 high; the square of 8.48
  // centred in height.
  EXPECT_EQ(printer.log[2].rfind("Play 125 1 848 848", 0), 0u) << printer.log[2];
  EXPECT_EQ(printer.log[5], "DeleteDC");
  // No copies: a document without a page.
  copies = 0;
  printer.log.clear();
  plan.sb_PrintDiagram(dialog);
  EXPECT_EQ(printer.log, (std::vector<std::string>{"StartDoc Setting Plan", "EndDoc", "DeleteDC"}));
  // A page too small for the centring margins.
  copies = 1;
  printer.log.clear();
  // The width leaves 3.94 - 2.5 = 1.44 inches for the square. Centring that in 254 mm, or 10
  // inches, takes 4.28 inches above and below, 856 pixels together, while the page has 500.
  printer.caps = {{4, 100}, {6, 254}, {8, 1000}, {10, 500}, {88, 100}, {90, 100}};
  plan.sb_PrintDiagram(dialog);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "Setting Plan Error: Lineprinter margins too big for paper");
  // The margins are checked before the document starts, and the device context is still released.
  EXPECT_EQ(printer.log, (std::vector<std::string>{"DeleteDC"}));
  // A failure in the document abandons it; a cancelled dialog starts none.
  printer.caps = {{4, 254}, {6, 254}, {8, 1000}, {10, 1000}, {88, 100}, {90, 100}};
  printer.log.clear();
  printer.playFails = true;
  plan.sb_PrintDiagram(dialog);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "KELD: You have hit some problem, never mind perhaps it will go away!!");
  EXPECT_EQ(printer.log.back(), "AbortDoc");
  EXPECT_EQ(std::count(printer.log.begin(), printer.log.end(), "EndDoc"), 0);
  boxes.clear();
  // Cancelling arrives as an exception from the dialog. It must not leave sb_PrintDiagram, and it
  // brings the same single box as a failure in printing.
  plan.sb_PrintDiagram([](std::int32_t) -> PlanPrinterChoice { throw std::runtime_error("Cancel"); });
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "KELD: You have hit some problem, never mind perhaps it will go away!!"}));
}

TEST_F(Plan, CopiesSkipOnlyWhileTheClipboardHoldsThisRecording) {
  std::vector<std::int32_t> copied;
  std::int32_t onClipboard = 0;
  PictureServices s;
  s.saveAsClipboard = [&](std::int32_t, std::int32_t m, std::int32_t mode, std::int32_t x,
                          std::int32_t y) {
    EXPECT_EQ(mode, 8);
    // The box is 100 by 60 mm, so equal extents show that the copy is square and does not take the
    // box's shape.
    EXPECT_EQ(x, y);
    copied.push_back(m);
    onClipboard = m;
    return 1;
  };
  // Zero stands for a clipboard without a plan, so it must never match, not even a zero handle.
  s.clipboardHolds = [&](std::int32_t m) { return m != 0 && m == onClipboard; };
  setPictureServices(s);
  SettingPlan plan;
  Values v = unit(3, 2, 2, 1);
  FakeBox box(100 / 25.4f * 1440, 60 / 25.4f * 1440);
  ASSERT_FALSE(plan.sb_Redraw(box, v));
  plan.sb_CopyDiagram(box, 1);
  plan.sb_CopyDiagram(box, 1);
  EXPECT_EQ(copied.size(), 1u) << "the same recording is on the clipboard";
  EXPECT_EQ(giPlanCopied, 1);
  EXPECT_EQ(box.ScaleMode(), 6) << "left in millimetres";
  // Redrawing the same inputs still makes a new recording with a new handle, so the clipboard no
  // longer holds the current one.
  ASSERT_FALSE(plan.sb_Redraw(box, v));
  plan.sb_CopyDiagram(box, 1);
  ASSERT_EQ(copied.size(), 2u) << "after Redraw the new plan goes";
  EXPECT_EQ(copied[1], glPlanMetaFile);
  onClipboard = 0;  // something else was copied since
  // The recording has not changed since the last copy; only the question to the clipboard can tell
  // that it has to be copied again.
  plan.sb_CopyDiagram(box, 1);
  EXPECT_EQ(copied.size(), 3u);
}

}  // namespace setting_plan_test
}  // namespace keld::app::drawing
