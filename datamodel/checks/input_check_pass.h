#pragma once
// The whole-input check pass, shared by the data-model library
// (fn_iCheckInputData) and the desktop program (CheckInputFile): every value
// of a case through the item checks, block by block in a fixed order, under
// the unit set its control items give, until a box is answered Cancel.
//
// The pass reads the case through a context: the tables, counts and look-ups
// it walks, the item checks it calls and the status it shows. The library's
// context is in library_checks.h; the program builds its own from its data
// set and globals.

#include <cstdint>
#include <functional>
#include <string>

#include "datamodel/model/item_data.h"
#include "datamodel/model/item_tables.h"
#include "datamodel/model/schema.h"
#include "datamodel/model/watched.h"

namespace keld::datamodel {

// An old-style group as the pass walks it.
struct CheckedGroup {
  RecordTypes* records = nullptr;
  ItemTypes* items = nullptr;
  EnumTypes* enums = nullptr;
  DataTypes* values = nullptr;    // the groups of one value per cell
  SingleTypes* floats = nullptr;  // the tables of one float per cell
  std::int16_t recordCount = 0, itemCount = 0;
};

struct InputCheckContext {
  ItemStdDataTypes* option = nullptr;
  ItemStdDataTypes* geometry = nullptr;
  ItemStdDataTypes* process = nullptr;
  NewRecordTypes* records = nullptr;
  NewItemTypes* items = nullptr;
  CheckedGroup stream, mixture, component, componentTable;
  std::int16_t streamCount = 0;
  std::function<std::int16_t(std::int16_t)> pressureLevels;  // of a stream
  bool needPPP = false;
  std::int16_t record180Count = 0;
  std::function<std::int16_t()> currentModeMask;
  std::function<bool()> fatalErrorFound;
  std::function<void(std::int16_t, std::int16_t, std::int16_t, std::int16_t, ItemDataType&)>
      getValue;
  std::function<void(std::int16_t)> setDataUnitSet;
  // The level counter of the property tables (the program's giPressureLevel;
  // the library keeps it local and passes it to the item check).
  std::function<void(std::int16_t)> setPressureLevel;
  std::function<std::int16_t()> reply;
  // The new-style check (value, record label, item index, value set).
  std::function<void(ItemDataType&, const std::string&, std::int16_t, std::int16_t)> newItemCheck;
  // The old-style check (value, record, enumerations, items, offset, stream,
  // component, pressure level).
  std::function<void(ItemDataType&, RecordType&, EnumTypes&, ItemTypes&, std::int16_t, std::int16_t,
                     std::int16_t, std::int16_t)>
      itemCheck;
  // The library rounds the leading number of record 401 item 5 before
  // comparing it with 1; the program compares it as it is.
  bool roundComponentTableSelector = false;
  // Status feedback (the program's caption and pointer); empty: none.
  std::function<void(const std::string&)> statusCaption;
  std::function<void(bool)> busy;
};

// Runs the pass; returns the fatal-error flag as the pass ends.
bool checkInput(const InputCheckContext& context);

// The unit set a unit-set text gives: "S" 1, else "B" 2, else 3.
std::int16_t unitSetOfText(const std::string& text);

}  // namespace keld::datamodel
