/*
 * Draws the data sheet on a SheetDevice, either as a screen form or as a printed page. On screen
 * the form, the field values, the unit labels and the results are separate calls, so that values
 * can be redrawn over a standing form by wiping their boxes first. sb_PrintSheet draws the whole
 * page in one pass and wipes nothing. Line width and weight are state of the device that carries
 * over from one call to the next, so the order of the calls matters.
 */
#include "app/datasheets/sheet_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace keld::app {

namespace {

// A vertical rule: x, and the sheet rows whose top and bottom it joins.
struct SheetRule {
  float x;
  int first;
  int last;
};

// The screen's fixed vertical rules, from the top of the first row to the
// bottom of the last.
constexpr std::array<SheetRule, 31> kScreenRules = {{
    {50, 11, 18},  {65, 12, 12},  {68, 14, 15},  {75, 10, 15},  {75, 18, 18},  {75, 20, 20},
    {91, 12, 12},  {93, 14, 15},  {100, 9, 18},  {150, 9, 18},  {73, 23, 23},  {135, 39, 44},
    {100, 20, 22}, {143, 23, 23}, {70, 25, 37},  {70, 39, 44},  {135, 25, 37}, {162, 10, 13},
    {174, 9, 13},  {186, 10, 13}, {174, 16, 17}, {168, 28, 29}, {168, 33, 33}, {161, 34, 34},
    {174, 35, 35}, {42, 40, 41},  {102, 41, 41}, {50, 42, 42},  {172, 42, 42}, {122, 45, 45},
    {122, 47, 47},
}};

// The printed page's: rules 1 to 17 thick, 18 to 31 thin; rule 27 of the
// page stands at x = 161 where the screen has 174.
constexpr std::array<SheetRule, 31> kPrintedRules = {{
    {50, 11, 18},  {75, 10, 15},  {75, 18, 18},  {75, 20, 20},  {100, 9, 18},  {150, 9, 18},
    {174, 9, 13},  {174, 16, 17}, {70, 25, 37},  {135, 25, 37}, {100, 20, 22}, {73, 23, 23},
    {143, 23, 23}, {135, 39, 44}, {70, 39, 44},  {122, 45, 45}, {122, 47, 47}, {65, 12, 12},
    {68, 14, 15},  {91, 12, 12},  {93, 14, 15},  {162, 10, 13}, {186, 10, 13}, {168, 28, 29},
    {168, 33, 33}, {161, 34, 34}, {161, 35, 35}, {42, 40, 41},  {102, 41, 41}, {50, 42, 42},
    {172, 42, 42},
}};
// The order of kPrintedRules carries the line width: indexes 0 to 16 are drawn at width 3 and the
// rest at 1, so a rule moved across this boundary changes its width.
constexpr int kThickPrintedRules = 17;
// Rows whose bottom line is printed at width 3; the other rows get 1.
constexpr std::array<int, 11> kThickRowRules = {3, 7, 8, 18, 19, 23, 24, 37, 38, 47, 56};

// The rows start 10 below the page origin, where the frame's top edge stands, so row 0 ends at 10.
float rowBottom(int row) { return static_cast<float>(row) * kSheetRowHeight + 10.0f; }

void drawRule(SheetDevice& device, const SheetRule& rule) {
  device.line(rule.x, sheetRowTop(static_cast<std::int16_t>(rule.first)), rule.x,
              rowBottom(rule.last));
}

// Measures an H and not the text itself, so that texts in one row share the same top whatever
// letters they hold.
float centredTop(SheetDevice& device, float y, float h) {
  return y + (h - device.textHeight("H")) / 2.0f;
}

// Printed captions and field texts: the weight set, the text half a "W" in.
void printCaption(SheetDevice& device, const std::string& text, float x, float y, float h,
                  bool bold) {
  // Set before the test for empty text, so an empty caption still changes the device's weight.
  device.bold(bold);
  if (text.empty()) return;
  device.text(x + device.textWidth("W") / 2.0f, centredTop(device, y, h), text);
}

void printRightText(SheetDevice& device, const std::string& text, float x, float y, float h) {
  device.bold(false);
  const float t = device.textWidth(text);
  device.text(x - t - 0.5f, centredTop(device, y, h), text);
}

}  // namespace

float sheetFontPoints(double heightTwips) {
  // 1440 twips and 72 points make an inch, so this equals heightTwips / 1900: 19000 gives 10
  // points.
  return static_cast<float>(heightTwips / 95.0 / 1440.0 * 72.0);
}

void sb_PutCaption(SheetDevice& device, const std::string& text, float x, float y, float h) {
  if (text.empty()) return;
  device.text(x + device.textWidth("W") / 2.0f, centredTop(device, y, h), text);
}

void sb_PutRightText(SheetDevice& device, const std::string& text, float x, float y, float h,
                     bool blankOnly) {
  const float t = device.textWidth(text);
  // The box is as wide as the text given, so wiping an old text needs that old text, in the font
  // it was drawn in. With x = 100 and a width of 12 it runs from 87.5 to 99.5. The 0.8 at top and
  // bottom keeps the fill off the row lines.
  if (t > 0) device.fill(x - t - 0.5f, y + 0.8f, x - 0.5f, y + h - 0.8f, kSheetWhite);
  if (!blankOnly && !text.empty()) device.text(x - t - 0.5f, centredTop(device, y, h), text);
}

void sb_DrawSheetForm(const SheetLayout& sheet, SheetDevice& device) {
  // The row numbers come before bold is switched on, so they take the weight the device had on
  // entry. The captions after them are bold, and bold stays on when the function returns.
  for (int r = 1; r <= 57; ++r)
    sb_PutCaption(device, std::to_string(r), 3, sheetRowTop(static_cast<std::int16_t>(r)),
                  kSheetRowHeight);
  device.bold(true);
  device.lineWidth(5);
  device.rectangle(3, 10, 200, 273);
  device.lineWidth(1);
  device.line(13, 10, 13, 273);
  // Captions start at row 0, one above the first numbered row, while their pieces count from 1.
  for (int i = 0; i <= 57; ++i) {
    for (int j = 1; j <= kSheetCaptionPieces; ++j) {
      const auto row = static_cast<std::size_t>(i);
      const auto col = static_cast<std::size_t>(j);
      sb_PutCaption(device, sheet.gsCaptionText[row][col], sheet.gsngCaptionX[row][col] + 10.0f,
                    sheetRowTop(static_cast<std::int16_t>(i)), kSheetRowHeight);
    }
  }
  for (int r = 1; r <= 57; ++r) {
    const float y = rowBottom(r);
    device.line(13, y, 200, y);
    if (r <= 3) device.line(150, sheetRowTop(static_cast<std::int16_t>(r)), 150, y);
  }
  for (const SheetRule& rule : kScreenRules)
    drawRule(device, rule);
}

void sb_PutFieldValue(SheetLayout& sheet, std::int16_t position, const std::string& text, float x,
                      float y, float h, SheetDevice& device, SheetBoxMode mode) {
  if (position < 0 || static_cast<std::size_t>(position) >= sheet.gtSheetFields.size()) return;
  SheetLayoutRecord& field = sheet.gtSheetFields[static_cast<std::size_t>(position)];
  // A field of width 10 with a text under five characters gets a box of four N; other fields use
  // their own width, with a negative one taken as 0. A text wider than that widens the box.
  const int n = text.size() < 5 && field.iWidth == 10 ? 4 : std::max<int>(0, field.iWidth);
  float w = std::max(device.textWidth(std::string(static_cast<std::size_t>(n), 'N')),
                     device.textWidth(text));
  // Stored before the scaling and rounding below, so it holds the full extent and not the edge of
  // the painted box.
  field.sngRight = x + w;
  if (mode.pageWidth) w *= 0.8f;
  // A width of 23.7 gives 23 + 1.5 = 24.5. With pageWidth it is first scaled to 18.96 and gives
  // 19.5, and at position 7 or 8 a text of five or more characters then leaves 14.5.
  w = std::trunc(w) + 1.5f;
  if ((position == 7 || position == 8) && text.size() >= 5) w -= 5.0f;
  const std::uint32_t colour =
      !mode.inputSheet ? kSheetWhite : (field.iRecord != 0 ? kSheetInputBox : kSheetFreeTextBox);
  device.fill(x, y + 0.8f, x + w, y + h - 0.8f, colour);
  if (!text.empty()) device.text(x, centredTop(device, y, h), text);
}

void sb_DrawFieldValues(SheetLayout& sheet, SheetDevice& device, SheetBoxMode mode) {
  // Needed after sb_DrawSheetForm, which leaves the device bold.
  device.bold(false);
  for (std::int16_t p = 0; p < sheet.giSheetFieldMax; ++p) {
    const SheetLayoutRecord& field = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    const std::string text = field.sText;
    sb_PutFieldValue(sheet, p, text, field.sngX, sheetRowTop(field.iRow), kSheetRowHeight, device,
                     mode);
  }
}

namespace {

// The index of a place's text: the quantity of a label, the entry of a value.
std::size_t textIndex(const SheetLabelPlace& place) {
  return static_cast<std::size_t>(place.iQuantity);
}
std::size_t textIndex(const SheetValuePlace& place) {
  return static_cast<std::size_t>(place.iEntry);
}

// Wipes the texts at their screen places, recomputes them, draws them.
template <class Places, class Texts, class Compute>
void redrawAtPlaces(SheetDevice& device, const Places& places, Texts& texts, Compute compute) {
  // The first pass wipes while texts still holds the old values, whose widths set the boxes; only
  // then does compute overwrite them. Computing first would leave the ends of a longer old text
  // standing, as when 1000 gives way to 5. The second pass draws the new texts.
  for (bool blankOnly : {true, false}) {
    if (!blankOnly) compute();
    for (const auto& place : places)
      sb_PutRightText(device, texts[textIndex(place)], place.sngScreenX, sheetRowTop(place.iRow),
                      kSheetRowHeight, blankOnly);
  }
}

}  // namespace

void sb_ShowUnitLabels(SheetDevice& device, std::int16_t unitSet, SheetUnitTexts& texts) {
  redrawAtPlaces(device, kSheetLabelPlaces, texts, [&] { sb_ComputeUnitLabels(unitSet, texts); });
}

void sb_ShowResultValues(SheetDevice& device, std::int16_t unitSet, SheetValueTexts& texts) {
  redrawAtPlaces(device, kSheetValuePlaces, texts, [&] { sb_ComputeResultValues(unitSet, texts); });
}

void sb_PrintSheet(const SheetLayout& sheet, SheetDevice& device, const SheetValueTexts& values,
                   const SheetUnitTexts& units, bool withResults) {
  device.lineWidth(5);
  device.rectangle(3, 10, 200, 273);
  // Drawn at the frame's width of 5, whereas the screen form draws this line at 1.
  device.line(13, 10, 13, 273);
  device.lineWidth(1);
  for (int i = 0; i <= 57; ++i) {
    for (int j = 1; j <= kSheetCaptionPieces; ++j) {
      const auto row = static_cast<std::size_t>(i);
      const auto col = static_cast<std::size_t>(j);
      printCaption(device, sheet.gsCaptionText[row][col], sheet.gsngCaptionX[row][col] + 10.0f,
                   sheetRowTop(static_cast<std::int16_t>(i)), kSheetRowHeight, true);
    }
  }
  for (int r = 1; r <= 57; ++r)
    printCaption(device, " " + std::to_string(r), 3, sheetRowTop(static_cast<std::int16_t>(r)),
                 kSheetRowHeight, true);
  for (int r = 1; r <= 57; ++r) {
    const bool thick =
        std::find(kThickRowRules.begin(), kThickRowRules.end(), r) != kThickRowRules.end();
    device.lineWidth(thick ? 3 : 1);
    const float y = rowBottom(r);
    device.line(13, y, 200, y);
    // Back to 1 so that the divider at x = 150 in rows 1 to 3 stays thin beside a thick row line
    // such as that of row 3.
    device.lineWidth(1);
    if (r <= 3) device.line(150, y, 150, sheetRowTop(static_cast<std::int16_t>(r)));
  }
  device.lineWidth(3);
  for (std::size_t i = 0; i < kPrintedRules.size(); ++i) {
    if (i == kThickPrintedRules) device.lineWidth(1);
    drawRule(device, kPrintedRules[i]);
  }
  for (std::int16_t p = 0; p < sheet.giSheetFieldMax; ++p) {
    const SheetLayoutRecord& field = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    // Field texts are printed without a box and start half a W to the right of sngX, where the
    // screen starts them at sngX itself.
    printCaption(device, field.sText, field.sngX, sheetRowTop(field.iRow), kSheetRowHeight, false);
  }
  auto printAll = [&device](const auto& places, const auto& texts) {
    for (const auto& place : places)
      printRightText(device, texts[textIndex(place)], place.sngPrintX, sheetRowTop(place.iRow),
                     kSheetRowHeight);
  };
  // Without results the unit labels are still printed, so the sheet can be filled in by hand.
  if (withResults) printAll(kSheetValuePlaces, values);
  printAll(kSheetLabelPlaces, units);
}

}  // namespace keld::app
