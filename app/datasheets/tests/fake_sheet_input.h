#pragma once
// A sheet input service of the tests: values by (record, item, index, row),
// block unit sets, a calculation mode and a conversion that multiplies by a
// factor per (unit set, quantity), so a test can tell what was converted.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/datasheets/sheet_layout.h"

namespace keld::app::sheettest {

class FakeSheetInput : public SheetInputService {
 public:
  using Key = std::tuple<int, int, int, int>;
  std::map<Key, SheetFieldFetch> values;
  std::vector<Key> fetched;
  std::int16_t sheetSetting = 1;
  std::int16_t geometry = 1;
  std::int16_t process = 1;
  std::int16_t mode = 1;
  bool rowTables = false;
  int conversions = 0;

  SheetFieldFetch fetch(std::int16_t record, std::int16_t item, std::int16_t index,
                        std::int16_t row) override {
    Key key{record, item, index, row};
    fetched.push_back(key);
    auto it = values.find(key);
    if (it != values.end()) return it->second;
    SheetFieldFetch f;
    f.iDataType = 2;
    f.sStrVal = "1.5";
    f.iUnits = 10;
    f.iInpSize = 10;
    return f;
  }
  std::int16_t sheetUnitSetting() override { return sheetSetting; }
  std::int16_t geometryUnitSet() override { return geometry; }
  std::int16_t processUnitSet() override { return process; }
  bool isRowTable(std::int16_t) override { return rowTables; }
  std::int16_t calcMode() override { return mode; }
  // Set 1 is SI; set 2 shows 1 SI unit as 10, set 3 as 100.
  float convert(std::int16_t convertMode, std::int16_t unitSet, std::int16_t, float value) override {
    ++conversions;
    float factor = unitSet == 2 ? 10.0f : unitSet == 3 ? 100.0f : 1.0f;
    return convertMode == 0 ? value / factor : value * factor;
  }
};

// A caption section of 58 empty groups, then the given field section.
inline std::string layoutWithFields(const std::string& fields) {
  std::string text;
  for (int i = 0; i < 58; ++i) text += std::to_string(i) + ", 0\r\n";
  return text + fields;
}

}  // namespace keld::app::sheettest
