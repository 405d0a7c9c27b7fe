// The sheet's drawing on a recording device: the fixed form's frame and
// rules, the field boxes and their sizing, the box colours, the wiping of a
// right-aligned text, and the printed page's line widths and its rule 27.
#include "app/datasheets/sheet_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace keld::app {
namespace sheet_drawing_test {

// Records every command; every character is 2 mm wide and 3 mm high.
class RecordingDevice : public SheetDevice {
 public:
  // Both lines and rectangles are kept in this type, for a rectangle as two opposite corners;
  // width is the pen width in force when the command came, not one the command carried.
  struct Line {
    float x1, y1, x2, y2;
    int width;
  };
  struct Fill {
    float x1, y1, x2, y2;
    std::uint32_t colour;
  };
  // bold is the weight at the moment of drawing, so a later bold() call does not change texts
  // already recorded.
  struct Text {
    float x, y;
    std::string text;
    bool bold;
  };
  // Draws nothing and records nothing by itself; the value is copied into each line or rectangle
  // that follows until the next call.
  void lineWidth(int dots) override { width_ = dots; }
  void line(float x1, float y1, float x2, float y2) override {
    lines.push_back({x1, y1, x2, y2, width_});
  }
  void rectangle(float x1, float y1, float x2, float y2) override {
    rectangles.push_back({x1, y1, x2, y2, width_});
  }
  void fill(float x1, float y1, float x2, float y2, std::uint32_t colour) override {
    fills.push_back({x1, y1, x2, y2, colour});
  }
  void text(float x, float y, const std::string& t) override { texts.push_back({x, y, t, bold_}); }
  // Counts bytes, which equals characters only for plain ASCII texts such as the ones used here;
  // "kg/h" measures 8 mm.
  float textWidth(const std::string& t) override { return 2.0f * static_cast<float>(t.size()); }
  float textHeight(const std::string&) override { return 3.0f; }
  bool bold() const override { return bold_; }
  void bold(bool on) override { bold_ = on; }

  // The vertical lines at x, as (top, bottom, width).
  std::vector<Line> verticalsAt(float x) const {
    // The x values are compared exactly, without a tolerance, and the result keeps the drawing
    // order, so element 0 is the piece drawn first.
    std::vector<Line> out;
    for (const Line& l : lines)
      if (l.x1 == x && l.x2 == x) out.push_back(l);
    return out;
  }
  std::vector<Line> lines, rectangles;
  std::vector<Fill> fills;
  std::vector<Text> texts;

 private:
  int width_ = 1;
  // Starts off, which lets a test tell a text drawn in the device's own weight from one the
  // drawing code made bold.
  bool bold_ = false;
};

SheetLayout layoutWith(std::vector<SheetLayoutRecord> fields) {
  SheetLayout s;
  s.gtSheetFields = std::move(fields);
  // The count is taken from the layout's own vector, because the parameter has already been moved
  // from.
  s.giSheetFieldMax = static_cast<std::int16_t>(s.gtSheetFields.size());
  return s;
}

// Sets only what the drawing tests vary; the defaults put the field in row 5 at x = 20, and other
// members keep the record's own defaults.
SheetLayoutRecord field(std::int16_t record, std::int16_t width, std::string text,
                        std::int16_t row = 5, float x = 20) {
  SheetLayoutRecord f;
  f.iRecord = record;
  f.iWidth = width;
  f.sText = std::move(text);
  f.iRow = row;
  f.sngX = x;
  return f;
}

bool crossesRow(const RecordingDevice::Line& l, int row) {
  const float top = sheetRowTop(static_cast<std::int16_t>(row));
  return std::min(l.y1, l.y2) <= top + 0.01f &&
         std::max(l.y1, l.y2) >= top + kSheetRowHeight - 0.01f;
}

TEST(SheetDrawing, TheFixedFormHasItsFrameRulesAndCaptions) {
  SheetLayout s = layoutWith({});
  s.gsCaptionText[0][1] = "ABOVE";
  s.gsngCaptionX[0][1] = 5;
  s.gsCaptionText[12][2] = "Temp.";
  RecordingDevice d;
  sb_DrawSheetForm(s, d);
  ASSERT_EQ(d.rectangles.size(), 1u);
  EXPECT_EQ(d.rectangles[0].x1, 3);
  EXPECT_EQ(d.rectangles[0].y1, 10);
  EXPECT_EQ(d.rectangles[0].x2, 200);
  EXPECT_EQ(d.rectangles[0].y2, 273);
  EXPECT_EQ(d.rectangles[0].width, 5);
  // Row 57's bottom rule lies at 273.15, just below the frame.
  bool row57 = false;
  // Each match overwrites the flag, so the last rule drawn at that height decides the result.
  for (const auto& l : d.lines)
    if (l.x1 == 13 && l.x2 == 200 && std::fabs(l.y1 - 273.15f) < 0.01f) row57 = l.width == 1;
  EXPECT_TRUE(row57);
  // Row 12's vertical rules besides the frame.
  std::set<float> at12;
  // The frame is recorded as a rectangle and so adds no x here. The set merges pieces at the same
  // x, and comparing it whole makes an extra rule fail as well as a lacking one.
  for (const auto& l : d.lines)
    if (l.x1 == l.x2 && crossesRow(l, 12)) at12.insert(l.x1);
  EXPECT_EQ(at12, (std::set<float>{13, 50, 65, 75, 91, 100, 150, 162, 174, 186}));
  // Rows 1 to 3 have the rule at 150; the row-0 caption stands above the
  // frame, half a "W" in, centred in its row; captions are bold, the row
  // numbers in the weight the device had.
  EXPECT_EQ(d.verticalsAt(150).size(), 4u);
  const auto above =
      std::find_if(d.texts.begin(), d.texts.end(), [](const auto& t) { return t.text == "ABOVE"; });
  ASSERT_NE(above, d.texts.end());
  // Caption x 5, the offset of 10 and half of the 2 mm "W" put the text at 16.
  EXPECT_FLOAT_EQ(above->x, 5 + 10 + 1);
  // Row 0 begins one row height above the frame's top at 10, and the height left over by the 3 mm
  // text is split evenly above and below it.
  EXPECT_FLOAT_EQ(above->y, 10 - kSheetRowHeight + (kSheetRowHeight - 3) / 2);
  EXPECT_TRUE(above->bold);
  const auto one =
      std::find_if(d.texts.begin(), d.texts.end(), [](const auto& t) { return t.text == "1"; });
  ASSERT_NE(one, d.texts.end());
  EXPECT_FALSE(one->bold);
  EXPECT_EQ(
      std::count_if(d.texts.begin(), d.texts.end(), [](const auto& t) { return t.text.empty(); }),
      0)
      << "an empty caption cell prints nothing";
}

TEST(SheetDrawing, FieldBoxesAreSizedAndColouredByTheirField) {
  // position is the entry's index in the layout. right is x = 20 plus the wider of sizing string
  // and text, and boxWidth is normally 1.5 more than that width: six "N" give 12 mm, hence 32 and
  // 13.5. The narrowed cases change boxWidth but leave right at 32.
  struct Case {
    const char* what;
    std::int16_t record, width, position;
    std::string text;
    bool input, pageWidth;
    float boxWidth, right;
    std::uint32_t colour;
  };
  // With 2 mm characters: four "N" are 8 mm, ten 20 mm.
  const std::vector<Case> cases = {
      {"width 10, 4 characters: four N", 109, 10, 0, "12.5", true, false, 9.5f, 28, kSheetInputBox},
      {"width 10, 5 characters: ten N", 109, 10, 0, "12.55", true, false, 21.5f, 40,
       kSheetInputBox},
      {"a not-given value: the sizing string alone", 109, 6, 0, "", true, false, 13.5f, 32,
       kSheetInputBox},
      {"a text wider than the sizing string", 2, 3, 0, "LONGER", true, false, 13.5f, 32,
       kSheetInputBox},
      {"page width: 0.8 wide, the right edge not", 109, 6, 0, "", true, true, 10.5f, 32,
       kSheetInputBox},
      {"entry 7 with 5 characters: 5 mm narrower", 109, 6, 7, "12345", true, false, 8.5f, 32,
       kSheetInputBox},
      {"entry 8 with 4 characters keeps its width", 109, 6, 8, "1234", true, false, 13.5f, 32,
       kSheetInputBox},
      {"a free-text cell of the input sheet", 0, 6, 0, "", true, false, 13.5f, 32,
       kSheetFreeTextBox},
      {"the output sheet: white", 109, 6, 0, "", false, false, 13.5f, 32, kSheetWhite},
      {"the output sheet's free text: white", 0, 6, 0, "", false, false, 13.5f, 32, kSheetWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ten entries make positions 7 and 8 valid; the fillers around the tested one are never drawn,
    // since the call handles a single position.
    std::vector<SheetLayoutRecord> fields(10, field(1, 1, ""));
    fields[static_cast<std::size_t>(c.position)] = field(c.record, c.width, c.text);
    SheetLayout s = layoutWith(fields);
    RecordingDevice d;
    sb_PutFieldValue(s, c.position, c.text, 20, sheetRowTop(5), kSheetRowHeight, d,
                     {c.input, c.pageWidth});
    ASSERT_EQ(d.fills.size(), 1u);
    EXPECT_FLOAT_EQ(d.fills[0].x2 - d.fills[0].x1, c.boxWidth);
    EXPECT_FLOAT_EQ(d.fills[0].y1, sheetRowTop(5) + 0.8f);
    EXPECT_EQ(d.fills[0].colour, c.colour);
    // The call writes the right edge back into the layout, which is why each case builds a fresh
    // one.
    EXPECT_FLOAT_EQ(s.gtSheetFields[static_cast<std::size_t>(c.position)].sngRight, c.right);
    // An empty value still gets its box but sends no text command.
    EXPECT_EQ(d.texts.size(), c.text.empty() ? 0u : 1u);
  }
}

TEST(SheetDrawing, ARightTextWipedWithBlankOnlyClearsExactlyItsBox) {
  RecordingDevice d;
  sb_PutRightText(d, "kg/h", 100, sheetRowTop(10), kSheetRowHeight, true);
  ASSERT_EQ(d.fills.size(), 1u);
  // The 8 mm text ends 0.5 mm before x = 100, so it covers 91.5 to 99.5, the same left edge at
  // which the second call below prints it.
  EXPECT_FLOAT_EQ(d.fills[0].x1, 100 - 8 - 0.5f);
  EXPECT_FLOAT_EQ(d.fills[0].x2, 99.5f);
  EXPECT_EQ(d.fills[0].colour, kSheetWhite);
  EXPECT_TRUE(d.texts.empty());
  sb_PutRightText(d, "kg/h", 100, sheetRowTop(10), kSheetRowHeight, false);
  // The device is reused, so a count of one also shows that the wiping call left no text.
  ASSERT_EQ(d.texts.size(), 1u);
  EXPECT_FLOAT_EQ(d.texts[0].x, 91.5f);
}

TEST(SheetDrawing, ThePrintedPageHasItsOwnLineWidthsAndRule27) {
  SheetLayout s = layoutWith({field(109, 6, "12.5", 20, 30)});
  SheetValueTexts values{};
  SheetUnitTexts units{};
  values[0] = "6.546";
  units[28] = "m";
  RecordingDevice d;
  sb_PrintSheet(s, d, values, units, true);
  ASSERT_EQ(d.rectangles.size(), 1u);
  EXPECT_EQ(d.rectangles[0].width, 5);
  const auto margin = d.verticalsAt(13);
  ASSERT_EQ(margin.size(), 1u);
  EXPECT_EQ(margin[0].width, 5);
  // The thick row rules.
  std::set<int> thick;
  // Turns a height back into a rule number, the count of row heights below the frame's top at 10,
  // so 3 is the rule under row 3. Rounding to the nearest integer absorbs float error.
  for (const auto& l : d.lines)
    if (l.x1 == 13 && l.x2 == 200 && l.width == 3)
      thick.insert(static_cast<int>(std::lround((l.y1 - 10) / kSheetRowHeight)));
  EXPECT_EQ(thick, (std::set<int>{3, 7, 8, 18, 19, 23, 24, 37, 38, 47, 56}));
  // Rule 27 of the page at x = 161 in row 35 (the screen has 174 there).
  bool at161 = false, at174 = false;
  for (const auto& l : d.verticalsAt(161))
    at161 = at161 || crossesRow(l, 35);
  for (const auto& l : d.verticalsAt(174))
    at174 = at174 || crossesRow(l, 35);
  EXPECT_TRUE(at161);
  EXPECT_FALSE(at174);
  const auto v50 = d.verticalsAt(50);
  ASSERT_FALSE(v50.empty());
  EXPECT_EQ(v50[0].width, 3) << "rule 1 is thick";
  // Row numbers with their leading blank, the field text half a "W" in and
  // in the normal weight, the value and the label right-aligned.
  auto find = [&](const std::string& t) {
    // Matches the whole text and yields the first one drawn, or end() when there is none.
    return std::find_if(d.texts.begin(), d.texts.end(), [&](const auto& x) { return x.text == t; });
  };
  EXPECT_NE(find(" 1"), d.texts.end());
  EXPECT_TRUE(find(" 1")->bold);
  ASSERT_NE(find("12.5"), d.texts.end());
  EXPECT_FLOAT_EQ(find("12.5")->x, 31);
  EXPECT_FALSE(find("12.5")->bold);
  ASSERT_NE(find("6.546"), d.texts.end());
  // Five characters are 10 mm wide and end 0.5 mm before the right edge at 48, so the text starts
  // at 37.5.
  EXPECT_FLOAT_EQ(find("6.546")->x, 48 - 10 - 0.5f);
  EXPECT_NE(find("m"), d.texts.end());

  // Without results: the labels, no values.
  RecordingDevice bare;
  // A second device keeps the first page's texts out of the checks; the same values are passed
  // again, so only the last argument can suppress them.
  sb_PrintSheet(s, bare, values, units, false);
  EXPECT_TRUE(std::none_of(bare.texts.begin(), bare.texts.end(),
                           [](const auto& t) { return t.text == "6.546"; }));
  EXPECT_TRUE(std::any_of(bare.texts.begin(), bare.texts.end(),
                          [](const auto& t) { return t.text == "m"; }));
}

TEST(SheetDrawing, TheFontDoublesWithTheHeight) {
  // The divisors come to 1900 in all, so 16838 gives about 8.86 points and twice the height about
  // 17.72, with no rounding to whole points.
  EXPECT_FLOAT_EQ(sheetFontPoints(16838), 16838.0f / 95 / 1440 * 72);
  EXPECT_FLOAT_EQ(sheetFontPoints(2 * 16838), 2 * sheetFontPoints(16838));
}

}  // namespace sheet_drawing_test
}  // namespace keld::app
