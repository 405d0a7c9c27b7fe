// Fuzz target of the sheet layout reader and of the side-file reader: the
// bytes read as a layout over a fake input service, and as a side file over
// a small layout. A refusal is a message; anything read outside a table is a
// sanitizer's finding, and a layout taken must keep its counts in bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/datasheets/sheet_layout.h"

namespace {

class FuzzInput : public keld::app::SheetInputService {
 public:
  keld::app::SheetFieldFetch fetch(std::int16_t, std::int16_t, std::int16_t, std::int16_t) override {
    return {2, "1.5", 10, 10, 0, "text"};
  }
  std::int16_t sheetUnitSetting() override { return 2; }
  std::int16_t geometryUnitSet() override { return 1; }
  std::int16_t processUnitSet() override { return 3; }
  bool isRowTable(std::int16_t) override { return true; }
  std::int16_t calcMode() override { return 1; }
  float convert(std::int16_t, std::int16_t, std::int16_t, float value) override { return value * 2; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  FuzzInput input;
  keld::app::SheetLayout sheet;
  if (!keld::app::readSheetLayoutText(bytes, "APIVB.TXT", "", input, sheet)) {
    if (sheet.giSheetFieldMax + 1 != static_cast<int>(sheet.gtSheetFields.size())) std::abort();
    for (const auto& f : sheet.gtSheetFields) {
      if (f.iRow < 1 || f.iRow > 57) std::abort();
    }
  }
  keld::app::SheetLayout small;
  small.gtSheetFields.resize(4);
  small.giSheetFieldMax = 3;
  for (int p : keld::app::readSheetSideFile(bytes, small)) {
    if (p < 0 || p >= small.giSheetFieldMax) std::abort();
  }
  return 0;
}
