#pragma once
// Input warnings of the deck reader and the range check of a case.
//
// INPWRN prints a warning that the reader raises while it reads a line (a
// character that is not right, too many blocks of one kind) between lines of
// stars; it never stops the case. INRNGE visits every given value of the
// options, geometry, process and distribution blocks, converts it from the
// unit set of its block into internal units and compares it with the item's
// permitted and expected range: outside the permitted range the value is
// rejected (flag 4, kept as given, the case fatal, error 501), outside the
// expected range it is kept with warning 502. INRMSG prints one such finding
// with the item's record, number and name.

#include <span>
#include <string>
#include <string_view>

#include "engine/common/input_blocks.h"
#include "engine/control/deck_rows.h"

namespace keld::engine {

// Width of an item name in the range messages.
inline constexpr std::size_t kItemNameWidth = 39;

// Prints one input warning on the first two units of the reader's device list
// (lineprinter, 80-column output; a unit of 0 or one that is not open is
// left out). Kind 2: the character in `column` of the line is not right
// (lineNumber = its record number, 0 for a control line); kind 3: too many
// blocks (lineNumber = the record number of the key line). IERRDT(2) := -1 and
// IERRDT(3) counts the warning.
void INPWRN(std::span<const int, 7> devices, int kind, int lineNumber, int column,
            std::string_view line, std::span<int, 3> IERRDT);

// Range check and conversion of the case in place. runControl 3 means the
// blocks came from the caller's data image in internal units: they are
// compared as they stand. The status word becomes 1 on a range error.
void INRNGE(InputBlocks& blocks, int runControl, int& status);

// Prints one range finding on the print units and counts message 501 (kinds
// 1 below and 4 above the permitted range) or 502 (kinds 2 below and 3 above
// the expected range). Check level 1 prints the form of a code item ("INPUT
// CHARACTER NOT RECOGNISED"), any other level the value as given. A set
// number other than 0 adds the line naming the side of the process block.
void INRMSG(int record, int item, std::string_view name, float value, int setNumber, int kind,
            int level);

// The 39-character name of item 1-6 of a row, as the range messages and the
// input listings print it ("    *THIS ITEM IS NOT USED AT PRESENT" for an
// item that has no meaning); blanks outside the blocks.
std::string itemName(InputArray array, int row, int item);

// What the range check does with one item: the unit kind of the engine's
// unit-set table (0 or negative: not converted), the check level (0 neither
// checked nor converted, 1 checked as a code, 2 checked as a value) and the
// four limits in internal units, before the exceptions that other items of
// the process block decide.
struct ItemCheck {
  int kind = 0;
  int level = 0;
  float lowPermitted = 0.0f;
  float lowExpected = 0.0f;
  float highExpected = 0.0f;
  float highPermitted = 0.0f;
};
ItemCheck itemCheck(InputArray array, int row, int item);

// The unit kind by which the value of an item is brought from the unit set of
// its block into internal units and back: the kind of the range table, with
// the exceptions that other items of the process block decide (the fouling
// option 240.1 for the parameters of 242, the fin format codes 250.3, 250.5,
// 258.1 and 258.3 for the fin data points 254, 255, 259, 260); 0 for an item
// that is not converted (the options, the performance curves and every item
// that the range check does not check). The range check and the deck writer
// both convert by it, so an item has one unit whichever way it travels.
int itemUnitKind(const InputBlocks& blocks, InputArray array, int row, int item);

// The quantity code of the property package's unit conversion that converts
// a unit kind with the same factors; 0 for kind 0 and for kinds whose factor
// is 1 in every unit set, -1 for a kind that the package does not convert.
int packageQuantity(int unitKind);

}  // namespace keld::engine
