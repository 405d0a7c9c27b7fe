#pragma once
// The whole-input check (CheckInputFile): every value of the case through
// the item checks, block by block in a fixed order, under the unit set its
// control items give, until the user answers Cancel.
//
// One implementation, checkInput, run with a context: the tables, counts and
// look-ups it walks and the item checks it calls. The program's context
// (programInputCheckContext) uses its data set and globals, shows the status
// caption and the hourglass, and takes giPressureLevel as its level counter.

#include <cstdint>
#include <functional>
#include <string>

#include "datamodel/model/item_data.h"
#include "datamodel/model/item_tables.h"
#include "datamodel/model/schema.h"
#include "datamodel/model/watched.h"

namespace keld::app {

// An old-style group as the pass walks it.
struct CheckedGroup {
  datamodel::RecordTypes* records = nullptr;
  datamodel::ItemTypes* items = nullptr;
  datamodel::EnumTypes* enums = nullptr;
  datamodel::DataTypes* values = nullptr;    // the groups of one value per cell
  datamodel::SingleTypes* floats = nullptr;  // the tables of one float per cell
  std::int16_t recordCount = 0, itemCount = 0;
};

struct InputCheckContext {
  datamodel::ItemStdDataTypes* option = nullptr;
  datamodel::ItemStdDataTypes* geometry = nullptr;
  datamodel::ItemStdDataTypes* process = nullptr;
  datamodel::NewRecordTypes* records = nullptr;
  datamodel::NewItemTypes* items = nullptr;
  CheckedGroup stream, mixture, component, componentTable;
  std::int16_t streamCount = 0;
  std::function<std::int16_t(std::int16_t)> pressureLevels;  // of a stream
  bool needPPP = false;
  std::int16_t record180Count = 0;
  std::function<std::int16_t()> currentModeMask;
  std::function<bool()> fatalErrorFound;
  std::function<void(std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                     datamodel::ItemDataType&)>
      getValue;
  std::function<void(std::int16_t)> setDataUnitSet;
  std::function<void(std::int16_t)> setPressureLevel;
  std::function<std::int16_t()> reply;
  // NewItemErrorCheck(value, record label, item index, value set).
  std::function<void(datamodel::ItemDataType&, const std::string&, std::int16_t, std::int16_t)>
      newItemCheck;
  // ItemErrorCheck(value, record, enumerations, items, offset, stream, component).
  std::function<void(datamodel::ItemDataType&, const datamodel::RecordType&, datamodel::EnumTypes&,
                     datamodel::ItemTypes&, std::int16_t, std::int16_t, std::int16_t)>
      itemCheck;
  // The library rounds the leading number of record 401 item 5 before
  // comparing it with 1; the program compares it as it is.
  bool roundComponentTableSelector = false;
  // Status feedback (the program's caption and pointer); empty: none.
  std::function<void(const std::string&)> statusCaption;
  std::function<void(bool)> busy;
};

InputCheckContext programInputCheckContext();

// Runs the pass; returns the fatal-error flag as the pass ends.
bool checkInput(const InputCheckContext& context);
// The program's pass: 1 when gbFatalErrorFound is set, else 0.
std::int16_t CheckInputFile();

// The unit set a unit-set text gives: "S" 1, else "B" 2, else 3.
std::int16_t unitSetOfText(const std::string& text);

}  // namespace keld::app
