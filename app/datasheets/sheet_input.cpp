/*
 * Answers the sheet's questions about the case from the program's global data set and hands its
 * edits back. sb_getInputValue returns the value and type through its arguments, while the
 * definition index, quantity, size and help index are picked up from globals after the call, so
 * they must be read before another get runs. fetch and enumPosition check the schema first and
 * then find the item's definition through giItemIndex. The block unit sets come straight from the
 * geometry and process blocks.
 */
#include "app/datasheets/sheet_input.h"

#include <stdexcept>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

namespace {

// The definition the last value get read (giItemIndex), or nullptr.
std::shared_ptr<datamodel::NewItemType> lastDefinition() {
  auto items = fn_objItems();
  // A get that sets no index leaves the -1 its caller put in giItemIndex, which ends here as
  // nullptr.
  if (!items || giItemIndex < 0 || giItemIndex >= items->Count()) return nullptr;
  return items->Item(giItemIndex);
}

// Compares record and item number only; index and row are not checked here. With no definitions
// loaded the answer is false, and fetch then throws.
bool schemaDefines(std::int16_t record, std::int16_t item) {
  auto items = fn_objItems();
  if (!items) return false;
  for (std::int32_t i = 0; i < items->Count(); ++i) {
    auto d = items->Item(static_cast<std::int16_t>(i));
    if (d && d->iInpRecNum == record && d->iItemNumber == item) return true;
  }
  return false;
}

// The block stores its unit set counted from 0, so a stored 0 gives 1 (SI) and 2 gives 3 (Metric).
// A missing block or value, or fewer than two entries, gives 1.
std::int16_t blockUnitSet(const std::shared_ptr<datamodel::ItemStdDataTypes>& block) {
  if (!block || block->Count() < 2) return 1;
  auto v = block->Item(0, 1);
  return v ? static_cast<std::int16_t>(v->iIntVal() + 1) : 1;
}

}  // namespace

SheetFieldFetch ProgramSheetInput::fetch(std::int16_t record, std::int16_t item, std::int16_t index,
                                         std::int16_t row) {
  // readSheetLayoutText catches this and turns it into a message with the layout file's line.
  if (!schemaDefines(record, item)) throw std::out_of_range("no such input item");
  datamodel::ItemDataType value;
  std::int16_t type = 0;
  // Cleared so that a get which sets no index cannot leave an earlier item's definition to be used
  // below.
  giItemIndex = -1;
  sb_getInputValue(record, item, index, row, value, type);
  SheetFieldFetch f;
  f.iDataType = type;
  f.sStrVal = value.sStrVal();
  f.iUnits = giPositionInTable;
  f.iInpSize = giInputSize;
  f.iHelpIndex = glHelpIndex;
  if (auto d = lastDefinition()) {
    auto enums = fn_objEnums();
    // An enumeration value counts from its item's first entry in the shared table: iEnumIndex 40
    // and value 2 give entry 42. A value outside 0 to iEnumCount - 1 leaves sEnumText empty.
    const int position = d->iEnumIndex + value.iIntVal();
    if (enums && type == 3 && value.iIntVal() >= 0 && value.iIntVal() < d->iEnumCount &&
        position < enums->Count()) {
      if (auto e = enums->Item(static_cast<std::int16_t>(position))) f.sEnumText = datamodel::trimBlanks(e->sDisplayVal);
    }
  }
  return f;
}

std::int16_t ProgramSheetInput::sheetUnitSetting() {
  datamodel::ItemDataType value;
  std::int16_t type = 0;
  // Returned without a range check; readSheetLayoutText falls back to the geometry block's set for
  // a value outside 1 to 3.
  sb_getInputValue(10, 1, 0, 0, value, type);
  return value.iIntVal();
}

std::int16_t ProgramSheetInput::geometryUnitSet() { return blockUnitSet(fn_objGeomData()); }
std::int16_t ProgramSheetInput::processUnitSet() { return blockUnitSet(fn_objProcessData()); }
std::int16_t ProgramSheetInput::calcMode() { return giCalcMode; }

float ProgramSheetInput::convert(std::int16_t mode, std::int16_t unitSet, std::int16_t quantity, float value) {
  // Starting from the input, the value comes back unchanged if ConvertUnits does not write out.
  float out = value;
  std::string label, name;
  ConvertUnits(mode, unitSet, quantity, value, out, label, name);
  return out;
}

void ProgramSheetInput::put(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t row,
                            const std::string& text, std::int16_t intValue, float floatValue) {
  datamodel::ItemDataType value;
  value.sStrVal(text);
  value.iIntVal(intValue);
  value.fFloatVal(floatValue);
  std::int16_t type = 0;
  sb_PutInputValue(record, item, index, row, value, type);
}

std::optional<std::int16_t> ProgramSheetInput::enumPosition(std::int16_t record, std::int16_t item,
                                                            const std::string& text) {
  if (!schemaDefines(record, item)) return std::nullopt;
  datamodel::ItemDataType value;
  std::int16_t type = 0;
  giItemIndex = -1;
  // Made for its effect on giItemIndex; the value itself is not used.
  sb_getInputValue(record, item, 0, 0, value, type);
  auto d = lastDefinition();
  auto enums = fn_objEnums();
  if (!d || !enums) return std::nullopt;
  const std::string wanted = datamodel::trimBlanks(text);
  // Counts from the item's first entry, as the value in fetch does: a match at entry 42 with
  // iEnumIndex 40 gives 2. The loop runs on after a match, so the last of several equal texts
  // wins.
  std::optional<std::int16_t> found;
  for (std::int16_t j = 0; j < d->iEnumCount; ++j) {
    const int position = d->iEnumIndex + j;
    if (position >= enums->Count()) break;
    auto e = enums->Item(static_cast<std::int16_t>(position));
    if (e && (datamodel::trimBlanks(e->sDisplayVal) == wanted || datamodel::trimBlanks(e->sStoredVal) == wanted))
      found = j;
  }
  return found;
}

void ProgramSheetInput::setInputChanged() { SetInputChanged(true); }

}  // namespace keld::app
