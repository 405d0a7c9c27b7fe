#pragma once
// The API sheet as drawing commands on an abstract device in page
// millimetres (0, 0)-(210, 297), one description for the screen surface and
// the printed page: the fixed form (frame, row numbers, captions, rules), the
// field boxes and their texts, the right-aligned result values and unit
// labels, and the printed page with its own line widths. The window gives a
// device over its picture box; printing gives one over the printer.

#include <cstdint>
#include <string>

#include "app/datasheets/sheet_layout.h"
#include "app/datasheets/sheet_model.h"

namespace keld::app {

// Colours as 0xBBGGRR.
inline constexpr std::uint32_t kSheetWhite = 0xFFFFFF;
inline constexpr std::uint32_t kSheetInputBox = 0xFFFF00;     // light cyan, RGB (0, 255, 255)
inline constexpr std::uint32_t kSheetFreeTextBox = 0xC0C0C0;  // light grey

class SheetDevice {
 public:
  virtual ~SheetDevice() = default;
  // Lines in the foreground colour, width in the device's dots (pixels on
  // the screen).
  virtual void lineWidth(int dots) = 0;
  virtual void line(float x1, float y1, float x2, float y2) = 0;
  virtual void rectangle(float x1, float y1, float x2, float y2) = 0;
  // A box filled in the colour, no outline.
  virtual void fill(float x1, float y1, float x2, float y2, std::uint32_t colour) = 0;
  // The text with its left end at x and its top at y, in the current font.
  virtual void text(float x, float y, const std::string& text) = 0;
  virtual float textWidth(const std::string& text) = 0;
  virtual float textHeight(const std::string& text) = 0;
  virtual bool bold() const = 0;
  virtual void bold(bool on) = 0;
};

// The font size in points of a sheet drawn on a surface or page of that
// height in twips: the em is 1/95 of the page height.
float sheetFontPoints(double heightTwips);

// The text primitives; y is the row's top, h its height.
void sb_PutCaption(SheetDevice& device, const std::string& text, float x, float y, float h);
void sb_PutRightText(SheetDevice& device, const std::string& text, float x, float y, float h,
                     bool blankOnly);

// The fixed form of the screen sheet (the row numbers in the device's
// current weight, then bold: frame, row-number rule, captions, rules).
void sb_DrawSheetForm(const SheetLayout& sheet, SheetDevice& device);

// How a field box is drawn.
struct SheetBoxMode {
  bool inputSheet = false;  // coloured boxes
  bool pageWidth = false;   // boxes 0.8 wide (the right edge is not scaled)
};
// The box and text of the field at position; stores its sngRight.
void sb_PutFieldValue(SheetLayout& sheet, std::int16_t position, const std::string& text, float x,
                      float y, float h, SheetDevice& device, SheetBoxMode mode);
// Draws every field with the texts sb_RefreshFieldTexts left, normal weight.
void sb_DrawFieldValues(SheetLayout& sheet, SheetDevice& device, SheetBoxMode mode);

// The unit labels and the result values on the screen: the old texts wiped,
// the texts recomputed in the unit set, drawn.
void sb_ShowUnitLabels(SheetDevice& device, std::int16_t unitSet, SheetUnitTexts& texts);
void sb_ShowResultValues(SheetDevice& device, std::int16_t unitSet, SheetValueTexts& texts);

// The printed page on a device in sheet millimetres (the printed page scale
// is the device's): the ruling with its line widths, the captions and row
// numbers bold, the field texts, the result values (when withResults) and
// the unit labels the last screen drawing stored.
void sb_PrintSheet(const SheetLayout& sheet, SheetDevice& device, const SheetValueTexts& values,
                   const SheetUnitTexts& units, bool withResults);

// The printed page scale: the printable area runs from these sheet
// millimetres at its top left to these at its bottom right.
inline constexpr float kPrintedLeft = -25.4f / 4.0f;
inline constexpr float kPrintedTop = -25.4f / 2.0f;
inline constexpr float kPrintedRight = 210.0f + 25.4f / 3.0f;
inline constexpr float kPrintedBottom = 300.0f + 25.4f;

}  // namespace keld::app
