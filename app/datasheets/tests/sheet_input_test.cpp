// The sheet over the program's own data set: the shipped layout loads
// against the program's databank (every field a real item), the fields show
// their values and enumeration texts, and an edit goes into the case.

#include "app/datasheets/sheet_input.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/inputaccess/dataset/tests/program_banks.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace sheet_input_test {

// Loads the program's own banks for a sheet test: the unit tables come first, then
// loadProgramBanks fills bank_ with the help of the folder's path. Members are destroyed in
// reverse order, so bank_ goes before the folder it was loaded with.
class ProgramSheet : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    giCalcMode = 1;
    sb_InitUnitTables();
    testing::loadProgramBanks(folder_.path(), KELD_PROGRAM_BANK, KELD_PROGRAM_PPP, bank_);
  }
  testing::TestFolder folder_;
  datamodel::DBDataSet bank_;
};

TEST_F(ProgramSheet, TheShippedLayoutReadsTheCase) {
  ProgramSheetInput input;
  SheetLayout sheet;
  ASSERT_EQ(sb_ReadSheetLayout(KELD_SHEET_LAYOUT, "", input, sheet), std::nullopt);
  // Both pointers lead into sheet.gtSheetFields, so they are good only until the next load into
  // the same sheet; the loop after the edit looks the field up again for that reason.
  const SheetLayoutRecord* units = nullptr;
  const SheetLayoutRecord* fans = nullptr;
  for (int p = 0; p < sheet.giSheetFieldMax; ++p) {
    const SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    if (f.iRecord == 10 && f.iItem == 1) units = &f;
    if (f.iRecord == 102 && f.iItem == 4) fans = &f;
    if (f.iRecord != 0) {
      EXPECT_GT(f.iWidth, 0) << f.iRecord << "/" << f.iItem;
    }
  }
  ASSERT_NE(units, nullptr);
  ASSERT_NE(fans, nullptr);
  EXPECT_EQ(units->iDataType, 3);
  EXPECT_EQ(units->sText, "Internal units") << "a data set without its defaults holds 0";

  std::optional<std::int16_t> induced = input.enumPosition(102, 4, "Induced draught");
  // Stops here if the text is unknown, because the put below takes *induced, which needs a value.
  ASSERT_EQ(induced, 3);
  EXPECT_EQ(input.enumPosition(102, 4, "3"), 3) << "the stored text names the value too";
  EXPECT_EQ(input.enumPosition(102, 4, "Sideways"), std::nullopt);
  input.put(102, 4, 0, 0, "Induced draught", *induced, 0);
  // The put changes the case and not the sheet, whose texts were fetched during the first load, so
  // the layout is read a second time to show the edit.
  ASSERT_EQ(sb_ReadSheetLayout(KELD_SHEET_LAYOUT, "", input, sheet), std::nullopt);
  for (int p = 0; p < sheet.giSheetFieldMax; ++p) {
    const SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    if (f.iRecord == 102 && f.iItem == 4) {
      EXPECT_EQ(f.sText, "Induced draught");
    }
  }
  EXPECT_THROW(input.fetch(2, 99, 0, 0), std::out_of_range) << "an item the schema does not define";
}

}  // namespace sheet_input_test
}  // namespace keld::app
