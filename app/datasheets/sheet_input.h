#pragma once
// The sheet's view of the case over the program's data set: the input value
// get and put, the block unit sets, the enumeration texts and ConvertUnits.

#include "app/datasheets/sheet_layout.h"
#include "app/datasheets/sheet_model.h"

namespace keld::app {

class ProgramSheetInput : public SheetInputService, public SheetInputStore {
 public:
  // Throws std::out_of_range for an item the schema does not define.
  SheetFieldFetch fetch(std::int16_t record, std::int16_t item, std::int16_t index,
                        std::int16_t row) override;
  std::int16_t sheetUnitSetting() override;
  std::int16_t geometryUnitSet() override;
  std::int16_t processUnitSet() override;
  // This databank has no row-addressed tube records.
  bool isRowTable(std::int16_t) override { return false; }
  std::int16_t calcMode() override;
  float convert(std::int16_t mode, std::int16_t unitSet, std::int16_t quantity, float value) override;

  void put(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t row,
           const std::string& text, std::int16_t intValue, float floatValue) override;
  std::optional<std::int16_t> enumPosition(std::int16_t record, std::int16_t item,
                                           const std::string& text) override;
  void setInputChanged() override;
};

}  // namespace keld::app
