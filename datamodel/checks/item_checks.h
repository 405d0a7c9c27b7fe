#pragma once
// The range checks of one input value, shared by the data-model library and
// the desktop program: the old-style check of a property-table value
// (itemRangeCheck) and the new-style check of a block value
// (newItemRangeCheck). Each warns in an OK box titled "Warning", repairs the
// value where its definition says how, and reads everything that differs
// between its hosts from a context: where the unit set, the pressure level,
// the file-read flag and the user databanks come from, how limits are
// converted and numbers written, and where the box's reply and the repair
// mark go. The library's contexts are in library_checks.h; the program builds
// its own from its globals.

#include <cstdint>
#include <functional>
#include <string>

#include "datamodel/model/item_data.h"
#include "datamodel/model/schema.h"

namespace keld::datamodel {

// What both checks take from their host.
struct CheckServices {
  // Converts a value (mode, unit set, quantity, in, out); an output it
  // cannot make stays as it was.
  std::function<void(std::int16_t, std::int16_t, std::int16_t, float, float&)> convert;
  // Takes the reply of a warning box (and 1 when a check starts).
  std::function<void(std::int16_t)> storeReply;
  // The general text of a single as the host writes it (its decimal separator).
  std::function<std::string(float)> numberText;
  bool readQRI = false;  // yes/no and enumerations are tested only when set
};

struct ItemCheckContext : CheckServices {
  std::int16_t dataUnitSet = 1;    // the unit set of the data under test
  std::int16_t pressureLevel = 1;  // for the record-301 look-ups
  // The file of the stream (true) or component (false) user databank.
  std::function<std::string(bool)> userDatabankFile;
  // Reads one input value (record, item, index, step) into the value.
  std::function<void(std::int16_t, std::int16_t, std::int16_t, std::int16_t, ItemDataType&)>
      getValue;
  // Marks that a real was reset (the program's input-changed flag, the
  // library's CreateExecutionFile).
  std::function<void()> markRealReset;
  // Shows a numbered message of the host's catalogue (number, style).
  std::function<void(std::int16_t, std::int16_t)> showMessage;
};

// The four limits of a range check, in internal units.
struct ItemLimits {
  float minExpected = 0, maxExpected = 0, minPermitted = 0, maxPermitted = 0;
};

struct NewItemCheckContext : CheckServices {
  // The unit set of a record group (the record number divided by 100).
  std::function<std::int16_t(std::int16_t)> unitSetOfGroup;
  // Where the value under check belongs to a side of its block with a unit
  // set and limits of its own (the X side of a KELD process block), puts
  // that side's in place of the group's unit set and the definition's
  // limits. Empty: the group's and the definition's hold.
  std::function<void(const NewItemType&, std::int16_t& unitSet, ItemLimits& limits)> valueSide;
  std::int16_t suppressWarningMessages = 0;  // 1 file read, 2 viewing a tab, 4 file save
  std::int16_t suppressWarningsCurrent = 0;  // the context of this check
  // The short text of a range limit (fn_sFormatCheckValue).
  std::function<std::string(float)> limitText;
};

// Always 0: callers learn of a repair from the value.
std::int16_t itemRangeCheck(ItemDataType& xtInputValue, const RecordType& xtRecord,
                            EnumTypes& xtEnums, ItemTypes& xtItems, std::int16_t iItemOffset,
                            std::int16_t iStreamIndex, std::int16_t iCompNumber,
                            const ItemCheckContext& context);

// 1 when the value was outside its permitted range and has been reset, else 0.
std::int16_t newItemRangeCheck(ItemDataType& xtInputValue, const std::string& sRecordLabel,
                               NewEnumTypes& xtEnums, NewItemTypes& xtItems,
                               std::int16_t iItemIndex, const NewItemCheckContext& context);

}  // namespace keld::datamodel
