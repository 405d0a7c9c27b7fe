#pragma once
// What the tabbed input forms compute and decide, without a window: the rule
// of the items a tab offers, the walk of a control tab into control slots
// (the build, the store and the focus walk all count through it, so their
// element numbers agree), the placement arithmetic of labels and controls,
// the layouts of the form, the text conversions and key filters of the
// input fields, the item code, the search of Next, and the units record of a
// block. Sizes and positions are in twips.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/model/item_data.h"
#include "datamodel/model/schema.h"

namespace keld::app::tabforms {

// ---- tab kinds ----
bool isControlTab(std::int16_t tabType);  // 1 or less, 4, 6
bool isGridTab(std::int16_t tabType);     // 2, 3, 5, 7, 8

// An item is offered when its iMode is not 0, its iCalculationMode is 0 or
// holds the bit 2^(mode - 1) of the calculation mode (a mode outside 1 to 8
// has no bit: only items of every mode are offered), and the basic switch is
// 0, or 1 with the item's iBasicMode 1.
bool isOffered(const datamodel::NewItemType& item, std::int16_t calcMode, std::int16_t basicInput);

// ---- the walk of a control tab ----
enum class ControlKind { None, Check, Text, Combo };
ControlKind controlKindOf(std::int16_t dataType);  // 0 check, 1 2 4 text, 3 combo

struct Slot {
  std::int16_t item = 0;       // index in the item table
  std::int16_t dataType = -1;  // as the value get gave it; -1: the data set lacks the item
  ControlKind kind = ControlKind::None;
  std::int16_t element = -1;  // element number among the controls of its kind, -1 for none
  std::int16_t label = 0;     // element number of its label
  // The value held when the tab was walked.
  std::string text;
  std::int16_t intVal = 0;
  float floatVal = 0;
};

struct TabWalk {
  // Empty when the tab could be walked; otherwise the reason (a range
  // outside a table), and no slots.
  std::string error;
  std::int16_t tabType = 0;
  std::int16_t recordNumber = 0;
  std::vector<Slot> entries;
};

// Reads the value of an item at index 0, card 0 into the holder and gives its
// data type, -1 when the data set does not hold it.
using ValueReader = std::function<std::int16_t(const datamodel::NewItemType& item,
                                               datamodel::ItemDataType& holder)>;
// The program's reader: sb_getInputValue with the type set to -1 first.
ValueReader programValueReader();

// The offered items of tab `tab` of form `form`, in item order, with their
// values and element numbers. The tab's item range and record number are
// bounded by their tables first.
TabWalk walkControlTab(std::int16_t form, std::int16_t tab, std::int16_t calcMode,
                       std::int16_t basicInput, const ValueReader& read);

// The tab kind of tab `tab` of form `form`; nothing when the tab or its
// record lies outside its table.
std::optional<std::int16_t> tabTypeOf(std::int16_t form, std::int16_t tab);

// ---- placement of labels and controls ----
struct TabStrip {
  double left = 120, top = 120, width = 7815, height = 4215;
  double stripHeight = 0;  // the tab strip's height
};

// The label cells of one tab, with the skip count of empty cells.
class LabelLayout {
 public:
  struct Cell {
    double left = 0, top = 0;
    int row = 0;
  };
  // The cell of label `labelCount` of an item `inpSize` characters wide.
  Cell place(std::int16_t form, std::int16_t labelCount, std::int16_t inpSize,
             double labelHeight, const TabStrip& strip);
  int skip() const { return skip_; }

 private:
  int skip_ = 0;
};

bool isWideItem(std::int16_t inpSize);  // more than 10 characters
inline constexpr double kNarrowTextWidth = 1095, kWideTextWidth = 5475;
inline constexpr double kUnitGap = 90;

// The input control beside its label: centred on it, 5 % of the label's
// width right of its right edge.
double controlTop(double labelTop, double labelHeight, double controlHeight);
double controlLeft(double labelLeft, double labelWidth);

// Whether the item is required in the calculation mode.
bool isRequired(std::int16_t reqStatus, std::int16_t calcMode);

// The text a text box shows for a number's value text: a text of more than
// 10 characters with "E" in the "0.0000E+00" pattern, any other long one
// whose value is not 0 fitted in 10 columns, the rest as it is (trimmed).
std::string displayNumberText(const std::string& valueText);

// ---- the form's layouts ----
inline constexpr double kFormWidthMargin = 300, kFormHeightMargin = 720;

// The container tops of the strip orientation (0 top, 1 bottom); nothing for
// another orientation, which leaves them.
std::optional<double> containerTop(int orientation, const TabStrip& strip, double containerHeight);

struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The layout of a resize, from the form's inner size.
struct FormLayoutInput {
  double formWidth = 0, formHeight = 0;
  Rect tab;  // only left and top are read
  double buttonWidth[5] = {855, 855, 855, 855, 855};  // Next, Apply, OK, Cancel, Help
  double buttonHeight = 375;
  double unitsCaptionWidth = 405;
};
struct FormLayout {
  Rect tab;
  double containerWidth = 0, containerHeight = 0;
  double buttonTop = 0;
  double buttonLeft[5] = {};  // Next, Apply, OK, Cancel, Help
  double unitsTop = 0, unitsCaptionLeft = 240, unitsLeft = 0;
};
FormLayout formLayout(const FormLayoutInput& in);

// The preview picture as the end of a tab leaves it.
struct PreviewPlacement {
  Rect picture;
  bool show = false;      // made visible (only tab 0 shows it)
  bool bringToFront = false;
  bool tabHook = false;   // sb_SpecialTabHook runs
  bool initHook = false;  // sb_SpecialInitHook runs
  bool gridShown = false;
};
// textHeight: the height of "M" in the picture's font (for the strip of kind 8).
PreviewPlacement previewAtEndOfTab(std::int16_t tabType, std::int16_t tab, int orientation,
                                   const TabStrip& strip, Rect picture, double textHeight);

// The limits of sb_SizeTabContainer: the grid's height and width limits and
// the container's size.
struct ContainerSize {
  double heightLimit = 0, widthLimit = 0;
  double containerWidth = 0, containerHeight = 0;
};
ContainerSize sizeTabContainer(const TabStrip& strip, bool pictureVisible, double pictureTop);

// ---- conversions and key filters ----
// The integer the store reads from an integer text: the number that begins
// the text ("." the point, blanks ignored), halves to even; nothing when it
// does not fit 16 bits or there is no number.
std::optional<std::int16_t> leadingInteger(const std::string& text);
// The typed-value conversion of an integer field: the text is wholly one
// number in the user's notation (blanks around, a sign, digits, the
// thousands and decimal separators, an exponent), halves to even; nothing
// for anything else or outside -32768 to 32767.
std::optional<std::int16_t> typedInteger(const std::string& text);
// Whether the typed character is accepted by a box of the data type, and
// whether it marks the form changed (an accepted key of a number box).
struct KeyVerdict {
  bool accept = true;
  bool marksChanged = false;
};
// trimmedLength: characters of the text before the key without trailing
// blanks; decimalSep: the user's decimal separator.
KeyVerdict filterKey(std::int16_t dataType, int keyAscii, std::size_t trimmedLength,
                     std::int16_t inpSize, const std::string& decimalSep);
// "005:12"
std::string itemCode(std::int16_t record, std::int16_t item);
// The form number in a Tag; nothing when the Tag holds no number.
std::optional<std::int16_t> tagNumber(const std::string& tag);

// ---- the units caption ----
// The record whose item 2 holds the unit set of the block of `record`:
// below 100 -> 1, 101, 201, 300 to 599 -> 501, 601, 701, 801; nothing from 900
// (and for a negative record).
std::optional<std::int16_t> unitsRecordFor(std::int16_t record);
// The unit set of a record's block in giUnitsCurrentBlocks (index 0); a
// record from 900 takes unit set 1.
std::int16_t unitSetOfRecord(std::int16_t record);

// ---- the case's shape ----
// A value stored from a form into a geometry record that the deck writer
// writes only in a case that has it gives the case that record, as a deck
// that holds it does: a number of circuits (record 107) the 107 line, a
// tube/pass set (record 108, the form's first line) at least one 108 line.
// So a new case, and a case read without them, keep what is typed there. A
// value not given (blank or "*") changes nothing.
void sb_NoteStoredShape(std::int16_t record, const datamodel::ItemDataType& value);

// ---- Next ----
// The next form after `form` whose Input entry is enabled, searched as Next
// does: nothing from the last form, when the search comes back to form 0 or
// when it has visited every form with an entry once.
std::optional<std::int16_t> nextFormAfter(std::int16_t form, std::int16_t formsMax,
                                          const std::function<bool(std::int16_t)>& enabled);

// ---- key navigation ----
enum class FocusMove { None, Next, Previous };
// kind: Text or Combo; selLength and selStart of a text box, textLength its
// length in characters.
FocusMove moveOnKey(ControlKind kind, int keyCode, int selStart, int selLength, int textLength);

}  // namespace keld::app::tabforms
