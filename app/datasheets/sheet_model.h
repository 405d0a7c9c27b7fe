#pragma once
// The API sheet's model for its window: the row grid, the hit tests of the
// mouse and the keyboard navigation between fields, the status line, the
// result values and unit labels with their fixed places, the key filter of
// the in-place editor and the store of an edited value into the case (in
// the unit set its block holds). The window only draws and forwards events.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/datasheets/sheet_layout.h"

namespace keld::app {

inline constexpr float kSheetRowHeight = 277.0f / 60.0f;  // SheetRowHeight, mm

// The sheet row of a y in page millimetres (row 1 begins at 10 mm).
std::int16_t sheetRowOf(float y);
// The top of a sheet row in page millimetres.
float sheetRowTop(std::int16_t row);

// The window's pointer state that the hit tests keep.
struct SheetPointer {
  std::int16_t iMouseRow = 0;
  std::int16_t iMouseEntry = 0;
  float sngMouseX = 0;
  float sngMouseY = 0;
  std::int16_t iCurField = 0;
};

// The entry cell of (x, y), 0 for none; bounds are exclusive. Keeps x and y.
void sb_LocateSheetEntry(float x, float y, std::int16_t& row, std::int16_t& entry,
                         SheetPointer& pointer);
// The field a click opens: the first field on the pointer's row with
// sngX <= x <= sngRight; nullopt for none.
std::optional<std::int16_t> sheetClickedField(const SheetLayout& sheet, const SheetPointer& pointer);
// The status line for a pointer at (x, y): " Line= 12 " and, over an input
// field, " Record  109  Item 3 ". over tells whether a field is under it.
std::string sheetStatusLine(const SheetLayout& sheet, float x, float y, bool& over);

enum class SheetKey { Up, Down, Left, Right };
// Moves the current field by an arrow key; returns whether the key acted
// (then the window stores a pending edit first and reopens the editor).
bool sheetArrowKeyActs(SheetKey key, const SheetPointer& pointer);
void sheetMoveByKey(SheetKey key, const SheetLayout& sheet, SheetPointer& pointer);

// ---- result values and unit labels ----

struct SheetValuePlace {
  std::int16_t iEntry;
  std::int16_t iRow;
  float sngScreenX;  // right edge
  float sngPrintX;
};
inline constexpr int kSheetValuePlaceCount = 53;
extern const std::array<SheetValuePlace, kSheetValuePlaceCount> kSheetValuePlaces;

struct SheetLabelPlace {
  std::int16_t iRow;
  float sngScreenX;
  float sngPrintX;
  std::int16_t iQuantity;
};
extern const std::array<SheetLabelPlace, 48> kSheetLabelPlaces;

using SheetValueTexts = std::array<std::string, 101>;
using SheetUnitTexts = std::array<std::string, 41>;

// F(q): the displayed value of one SI unit of quantity q in the unit set.
float sheetUnitFactor(std::int16_t unitSet, std::int16_t quantity);
// Computes the entries of sValueTexts from the results store in the unit
// set; an entry whose condition fails keeps its text.
void sb_ComputeResultValues(std::int16_t unitSet, SheetValueTexts& sValueTexts);
// Refreshes sUnitTexts for the unit set (the quantities the labels use).
void sb_ComputeUnitLabels(std::int16_t unitSet, SheetUnitTexts& sUnitTexts);

// ---- in-place editing ----

struct SheetEditor {
  std::string sText;       // the editor's text
  bool bTypeOver = false;  // the next key empties the editor first
  bool bTextEdited = false;
};

// The key filter: true when the key is accepted (the window then inserts it
// and sets the property-input edit flag); a refused key beeps.
bool sheetKeyAccepted(const SheetLayoutRecord& field, char key, SheetEditor& editor);

// What storing an edit does to the case; the real one is over the program's
// data set (sheet_input.h).
class SheetInputStore {
 public:
  virtual ~SheetInputStore() = default;
  // sb_PutInputValue with the value's text, integer and real members.
  virtual void put(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t row,
                   const std::string& text, std::int16_t intValue, float floatValue) = 0;
  // The position of the text among the item's enumeration values (display or
  // stored text; the last match), looked up in the block that holds the
  // record; nullopt when none matches.
  virtual std::optional<std::int16_t> enumPosition(std::int16_t record, std::int16_t item,
                                                   const std::string& text) = 0;
  virtual void setInputChanged() = 0;
};

enum class SheetStoreResult { Nothing, Stored, FreeText, Refused };
// Stores the editor's text into the field and the case (sb_StoreEditedValue).
// An integer outside the 16-bit range is refused: the editor keeps its text,
// the input keeps its value. A free-text cell only takes the text.
SheetStoreResult sb_StoreEditedValue(SheetLayoutRecord& field, SheetEditor& editor,
                                     std::int16_t sheetUnits, SheetInputService& input,
                                     SheetInputStore& store);
// Stores a combo choice (its text) into an enumerated field; nothing when the
// choice equals the current one.
bool sheetStoreEnumChoice(SheetLayoutRecord& field, const std::string& choice, bool changed,
                          SheetInputStore& store);

}  // namespace keld::app
