/*
 * Checks how a layout text becomes the tables of a SheetLayout. The text holds 58 caption groups
 * followed by field entries; an entry with a record number gets its value through a
 * FakeSheetInput, while one with record 0 is a free-text cell that a side file may fill. The last
 * entry taken closes the list, so loops run below giSheetFieldMax. Further tests cover number
 * formats, saving the free texts and refreshing the values.
 */
#include "app/datasheets/sheet_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "app/datasheets/tests/fake_sheet_input.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"
#include "platform/atomic_file.h"

namespace keld::app {
namespace sheet_layout_test {

using sheettest::FakeSheetInput;
using sheettest::layoutWithFields;

// Reads a layout from memory; the name given here is what error messages start with, and an empty
// side stands for no side file.
std::optional<std::string> load(const std::string& text, FakeSheetInput& input, SheetLayout& sheet,
                                const std::string& side = "") {
  return readSheetLayoutText(text, "APIVB.TXT", side, input, sheet);
}

// An entry counts as read only when something follows it in the text. giSheetFieldMax is the index
// of the last entry taken, not their number: 2 entries give 1, and none gives -1.
TEST(SheetLayout, TheFieldSectionEndsAsTheFormatSays) {
  struct Case {
    const char* why;
    const char* fields;
    int taken;
    int fieldMax;
  };
  // In the first two texts the second entry ends where the file ends and is dropped, leaving size
  // 1 and maximum 0. With a further 0 both are taken, and index 1 becomes the closing entry.
  const Case kCases[] = {
      {"the last entry reaches the end of the file: not taken", "0, 5, 3, 10\r\n0, 6, 4, 20", 1, 0},
      {"its line end is the end of the file: not taken either", "0, 5, 3, 10\r\n0, 6, 4, 20\r\n", 1, 0},
      {"one more record number: only the closing entry is not shown",
       "0, 5, 3, 10\r\n0, 6, 4, 20\r\n0\r\n", 2, 1},
      {"an entry cut short by the end of the file", "0, 5, 3, 10\r\n0, 6, 4, 20\r\n0, 7", 2, 1},
      {"no field section at all", "", 0, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeSheetInput input;
    SheetLayout sheet;
    ASSERT_EQ(load(layoutWithFields(c.fields), input, sheet), std::nullopt);
    EXPECT_EQ(static_cast<int>(sheet.gtSheetFields.size()), c.taken);
    EXPECT_EQ(sheet.giSheetFieldMax, c.fieldMax);
  }
}

TEST(SheetLayout, EntriesAndCaptionsAreReadIntoTheirPlaces) {
  FakeSheetInput input;
  FakeSheetInput::Key tag{2, 1, 0, 0};
  input.values[tag] = {4, "  E-101  ", 0, 12, 77, ""};
  FakeSheetInput::Key fans{102, 4, 0, 0};
  input.values[fans] = {3, "1", 0, 1, 88, "Induced draught"};
  SheetLayout sheet;
  std::string text;
  // Group 5 has two pieces, each an x and a quoted text whose comma must not split it. Pieces are
  // stored from index 1, so the 87.5 of the second lands in [5][2].
  for (int i = 0; i < 58; ++i) {
    text += std::to_string(i) + (i == 5 ? ", 2, 4, \"Surface, extended\", 87.5, \"Bare\"\r\n" : ", 0\r\n");
  }
  // A free-text entry has four numbers: width 12, row 20 and x 35.5 follow its 0. An input entry
  // has six: record, item, index, row, x and a flag that asks for the enumeration text.
  text += "0, 12, 20, 35.5\r\n2, 1, 0, 1, 40, 0\r\n102, 4, 0, 35, 40, 1\r\n0, 1, 57, 200\r\n0\r\n";
  ASSERT_EQ(load(text, input, sheet), std::nullopt);
  EXPECT_EQ(sheet.gsCaptionText[5][1], "Surface, extended");
  EXPECT_FLOAT_EQ(sheet.gsngCaptionX[5][2], 87.5f);
  EXPECT_EQ(sheet.gsCaptionText[5][3], "");
  ASSERT_EQ(sheet.giSheetFieldMax, 3);
  const SheetLayoutRecord& free = sheet.gtSheetFields[0];
  EXPECT_EQ(free.iRecord, 0);
  EXPECT_EQ(free.iWidth, 12);
  EXPECT_EQ(free.iRow, 20);
  EXPECT_FLOAT_EQ(free.sngX, 35.5f);
  EXPECT_EQ(free.sText, "");
  EXPECT_EQ(free.iDataType, 4);
  const SheetLayoutRecord& field = sheet.gtSheetFields[1];
  // The blanks around the stored text are cut and a single one is put behind it.
  EXPECT_EQ(field.sText, "E-101 ");
  EXPECT_EQ(field.iWidth, 12);
  EXPECT_EQ(field.lHelpContext, 77);
  EXPECT_EQ(field.iDataType, 4);
  const SheetLayoutRecord& enumField = sheet.gtSheetFields[2];
  EXPECT_EQ(enumField.sText, "Induced draught");
  EXPECT_EQ(enumField.iWidth, 15) << "the width grows to the enumeration text";
}

TEST(SheetLayout, RowTablesAreAddressedByTheSheetRow) {
  for (bool rowTables : {true, false}) {
    SCOPED_TRACE(rowTables);
    FakeSheetInput input;
    input.rowTables = rowTables;
    SheetLayout sheet;
    ASSERT_EQ(load(layoutWithFields("121, 3, 2, 40, 20, 0\r\n0, 1, 1, 1\r\n0\r\n"), input, sheet),
              std::nullopt);
    // The closing entry has record 0 and is not fetched, which leaves one key. Sheet row 40
    // becomes table row 4 when the input has row tables, and 0 otherwise.
    ASSERT_EQ(input.fetched.size(), 1u);
    EXPECT_EQ(input.fetched[0], (FakeSheetInput::Key{121, 3, 2, rowTables ? 4 : 0}));
  }
}

// The fake input turns 1.5 into 15 between different unit sets. An untouched text keeps a trailing
// blank that a converted one lacks, so "1.5 " and "1.5" tell two paths apart.
TEST(SheetLayout, RealFieldsAreConvertedIntoTheSheetUnits) {
  const std::string fields =
      "109, 2, 0, 30, 150, 0\r\n204, 1, 0, 14, 121, 0\r\n300, 1, 0, 40, 20, 0\r\n106, 1, 0, 41, 20, 0\r\n"
      "107, 1, 0, 42, 20, 0\r\n102, 1, 0, 27, 172, 0\r\n0, 1, 57, 200\r\n0\r\n";
  struct Case {
    const char* why;
    std::int16_t setting, geometry, process, mode;
    const char* texts[6];
  };
  // In the last case setting 0 takes geometry set 3 for the sheet: 109 stays at 1.5, while 204
  // comes from process set 2 and becomes 15. Record 300 is left alone throughout.
  const Case kCases[] = {
      {"sheet, geometry and process in SI: nothing converted", 1, 1, 1, 1,
       {"1.5 ", "1.5 ", "1.5 ", "1.5 ", "1.5 ", "3 "}},
      {"a British sheet over SI blocks", 2, 1, 1, 2, {"15", "15", "1.5 ", "15", "1.5 ", "3 "}},
      {"calculation mode 1 keeps record 106 and converts 107", 2, 1, 1, 1,
       {"15", "15", "1.5 ", "1.5 ", "15", "3 "}},
      {"Internal units fall back to the geometry block's set", 0, 3, 2, 2,
       {"1.5", "15", "1.5 ", "1.5", "1.5 ", "3 "}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeSheetInput input;
    input.sheetSetting = c.setting;
    input.geometry = c.geometry;
    input.process = c.process;
    input.mode = c.mode;
    input.values[{102, 1, 0, 0}] = {1, "3", 0, 3, 0, ""};
    SheetLayout sheet;
    ASSERT_EQ(load(layoutWithFields(fields), input, sheet), std::nullopt);
    ASSERT_EQ(sheet.giSheetFieldMax, 6);
    for (int p = 0; p < 6; ++p) {
      EXPECT_EQ(sheet.gtSheetFields[p].sText, c.texts[p]) << p;
    }
    if (c.setting == 1 && c.geometry == 1 && c.process == 1) {
      EXPECT_EQ(input.conversions, 0);
    }
  }
}

// A side file line is a field index and a text, where the index counts input fields as well as
// free-text cells.
TEST(SheetLayout, TheSideFileFillsOnlyFreeTextCells) {
  const std::string fields = "0, 10, 40, 44\r\n2, 1, 0, 1, 40, 0\r\n0, 10, 41, 20\r\n0, 10, 42, 20\r\n"
                             "0, 5, 43, 20\r\n0\r\n";
  FakeSheetInput input;
  SheetLayout sheet;
  std::string side = (std::filesystem::temp_directory_path() / "sheet_layout_test.KDS").string();
  // The line for index 0 comes last, so its cell is filled only if the refused indexes before it,
  // such as -1 and 99999, do not end the reading.
  ASSERT_EQ(platform::writeFileAtomically(
                side, "3,\"text, with a comma\"\r\n1,\"into an input field\"\r\n-1,\"x\"\r\n99999,\"y\"\r\n"
                      "4,\"the closing entry\"\r\n0,\"first\"\r\n"),
            std::nullopt);
  ASSERT_EQ(load(layoutWithFields(fields), input, sheet, side), std::nullopt);
  EXPECT_EQ(sheet.gtSheetFields[3].sText, "text, with a comma");
  EXPECT_EQ(sheet.gtSheetFields[0].sText, "first");
  EXPECT_EQ(sheet.gtSheetFields[1].sText, "1.5 ") << "an input field keeps its value";
  EXPECT_EQ(sheet.gtSheetFields[4].sText, "") << "the closing entry takes no part";
  std::remove(side.c_str());
}

TEST(SheetLayout, SideFilesThatDoNotReadChangeNothing) {
  const std::string fields = "0, 10, 40, 44\r\n0, 10, 41, 20\r\n0\r\n";
  const std::string kSides[] = {"0,\"unterminated\r\n", std::string(2 * 1024 * 1024, 'a'),
                                "0,\"a\"\x01\r\n"};
  for (const std::string& bad : kSides) {
    FakeSheetInput input;
    SheetLayout sheet;
    ASSERT_EQ(load(layoutWithFields(fields), input, sheet), std::nullopt);
    EXPECT_TRUE(readSheetSideFile(bad, sheet).empty());
    EXPECT_EQ(sheet.gtSheetFields[0].sText, "");
  }
}

TEST(SheetLayout, MalformedLayoutsAreRefusedWithTheirLine) {
  std::string elevenPieces = "0, 11";
  for (int j = 0; j < 11; ++j) elevenPieces += ", 1, \"c\"";
  std::string tooMany;
  for (int k = 0; k < 3000; ++k) tooMany += "0, 5, 3, 10\r\n";
  std::string captions57;
  for (int i = 0; i < 57; ++i) captions57 += std::to_string(i) + ", 0\r\n";
  struct Case {
    const char* why;
    std::string text;
    const char* message;
  };
  const Case kCases[] = {
      {"11 pieces in a row", elevenPieces + "\r\n" + layoutWithFields(""),
       "APIVB.TXT, line 1: the number of caption pieces lies outside 0 to 10"},
      {"57 caption groups", captions57, "APIVB.TXT, line 57: the file holds 57 caption groups, not 58"},
      {"a field row of 0", layoutWithFields("0, 5, 0, 10\r\n0\r\n"),
       "APIVB.TXT, line 59: the row lies outside 1 to 57"},
      {"a field row of 99", layoutWithFields("2, 1, 0, 99, 10, 0\r\n0\r\n"),
       "APIVB.TXT, line 59: the row lies outside 1 to 57"},
      {"a width of 32767", layoutWithFields("0, 32767, 3, 10\r\n0\r\n"),
       "APIVB.TXT, line 59: the width lies outside 1 to 200"},
      {"a text where a number stands", layoutWithFields("2, \"one\", 0, 3, 10, 0\r\n0\r\n"),
       "APIVB.TXT, line 59: the item number is not a number"},
      {"an unterminated quote", "0, 1, 4, \"open\r\n",
       "APIVB.TXT, line 1: a text has no closing quote"},
      {"3000 entries", layoutWithFields(tooMany + "0\r\n"),
       "APIVB.TXT, line 2059: the field section holds more than 2000 entries"},
      {"binary bytes", layoutWithFields(std::string("0, 5, 3, \x7f\x01\x02\r\n0\r\n", 16)),
       "APIVB.TXT, line 59: a value holds a quote or a control character"},
      {"above the size cap", std::string(1024 * 1024 + 1, ' '), "APIVB.TXT: the file is larger than 1 MB"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeSheetInput input;
    SheetLayout sheet;
    // Marks in the caller's sheet: a refused layout must leave it untouched, so nothing may be
    // stored there before the whole text has been accepted.
    sheet.gsCaptionText[1][1] = "kept";
    sheet.giSheetFieldMax = 7;
    std::optional<std::string> error = load(c.text, input, sheet);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, c.message);
    EXPECT_EQ(sheet.gsCaptionText[1][1], "kept");
    EXPECT_EQ(sheet.giSheetFieldMax, 7) << "the tables are left as they were";
  }
  FakeSheetInput input;
  SheetLayout sheet;
  EXPECT_EQ(sb_ReadSheetLayout("/nonexistent/APIVB.TXT", "", input, sheet),
            "Can't open file: /nonexistent/APIVB.TXT");
}

// With a comma as the program's separator the texts still use a point. Whole numbers keep a
// closing point, and a zero before the point is left out.
TEST(SheetLayout, TheSheetNumberText) {
  gsDecimalSep = ",";
  struct Case {
    float value;
    const char* text;
    float after;
  };
  const Case kCases[] = {
      {12.5f, "12.5", 12.5f},         {100.0f, "100.", 100.0f},    {0.5f, ".5", 0.5f},
      {1234.5678f, "1235.", 1234.5677f}, {30000000.0f, "3.E07", 30000000.0f},
      {-3.2f, "-3.2", -3.2f},         {0.0000005f, " ", 0.0f},     {25000.4f, "25000.", 25000.4f},
      {-0.123456f, "-.123", -0.123456f}, {0.000123456f, ".0001", 0.0001f}, {0.00001f, "1.E-05", 0.00001f},
      {20000.0f, "20000.", 20000.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    // The formatter takes its argument by reference and may change it, so it gets a copy:
    // 0.000123456 comes back as 0.0001 and 0.0000005 as 0, but 1234.5678 keeps its digits though
    // 1235. is shown.
    float v = c.value;
    EXPECT_EQ(fn_sFormatSheetNumber(v), c.text);
    EXPECT_FLOAT_EQ(v, c.after);
  }
  // Shared program state, put back so that later tests do not run with the comma.
  gsDecimalSep = ".";
  EXPECT_EQ(sheetGeneralText(0.5f), " .5");
  EXPECT_EQ(sheetGeneralText(-0.25f), "-.25");
  EXPECT_DOUBLE_EQ(sheetTextValue(" 12.5 m"), 12.5);
  EXPECT_DOUBLE_EQ(sheetTextValue("1e3x"), 1000.0);
  EXPECT_DOUBLE_EQ(sheetTextValue("abc"), 0.0);
}

}  // namespace sheet_layout_test
}  // namespace keld::app

namespace keld::app {
namespace sheet_layout_test {

// The layout the program ships: it loads, names only real input items of
// the sheet's blocks, and its free-text cells include row 40's entry cell.
TEST(SheetLayout, TheShippedLayoutLoads) {
  FakeSheetInput input;
  SheetLayout sheet;
  ASSERT_EQ(sb_ReadSheetLayout(KELD_SHEET_LAYOUT, "", input, sheet), std::nullopt);
  // 73 is the index of the closing entry, so 73 fields are shown: 38 free texts and 35 input
  // fields.
  EXPECT_EQ(sheet.giSheetFieldMax, 73);
  EXPECT_EQ(sheet.gsCaptionText[0][1], "AIR-COOLED HEAT EXCHANGER DATA SHEET");
  const std::set<int> kRecords = {2, 10, 102, 105, 109, 110, 111, 202, 204, 251};
  int freeTexts = 0;
  bool row40 = false;
  for (int p = 0; p < sheet.giSheetFieldMax; ++p) {
    const SheetLayoutRecord& f = sheet.gtSheetFields[p];
    if (f.iRecord == 0) {
      ++freeTexts;
      row40 = row40 || (f.iRow == 40 && f.sngX > 20 && f.sngX < 150);
    } else {
      EXPECT_TRUE(kRecords.count(f.iRecord)) << f.iRecord;
    }
  }
  // The data sheet template test expects bookmarks cComment01 to cComment38, which take the free
  // texts in order, so both counts must change together.
  EXPECT_EQ(freeTexts, 38);
  EXPECT_TRUE(row40);
}

}  // namespace sheet_layout_test
}  // namespace keld::app

namespace keld::app {
namespace sheet_layout_test {

TEST(SheetLayout, TheSideFileIsWrittenWholeAndReadBack) {
  FakeSheetInput input;
  SheetLayout sheet;
  ASSERT_EQ(load(layoutWithFields("0, 10, 40, 44\r\n2, 1, 0, 1, 40, 0\r\n0, 10, 41, 20\r\n0, 1, 57, 200\r\n0\r\n"), input, sheet),
            std::nullopt);
  // Double quotes delimit a text in the side file, so they are saved as single ones and do not
  // come back as typed.
  sheet.gtSheetFields[0].sText = "say \"when\"";
  sheet.gtSheetFields[2].sText = "last, edit";
  const std::string side = (std::filesystem::temp_directory_path() / "sheet_layout_save.KDS").string();
  std::remove(side.c_str());
  EXPECT_EQ(sb_SaveSheetTexts(sheet, "Untitled.KDI", side), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(side)) << "an untitled case has no side file";
  EXPECT_EQ(sb_SaveSheetTexts(sheet, "case.KDI", side), std::nullopt);
  // The indexes are those of gtSheetFields: the input field at 1 leaves a gap, and the closing
  // entry at 3 is not written.
  EXPECT_EQ(*platform::readWholeFile(side, 1 << 30), "0,\"say 'when'\"\r\n2,\"last, edit\"\r\n");
  SheetLayout again;
  ASSERT_EQ(load(layoutWithFields("0, 10, 40, 44\r\n2, 1, 0, 1, 40, 0\r\n0, 10, 41, 20\r\n0, 1, 57, 200\r\n0\r\n"), input, again,
                 side),
            std::nullopt);
  EXPECT_EQ(again.gtSheetFields[0].sText, "say 'when'");
  EXPECT_EQ(again.gtSheetFields[2].sText, "last, edit");
  std::remove(side.c_str());
}

}  // namespace sheet_layout_test
}  // namespace keld::app

namespace keld::app {
namespace sheet_layout_test {

TEST(SheetLayout, TheFieldValuePassShowsSheetNumbers) {
  FakeSheetInput input;
  input.values[{109, 3, 0, 0}] = {2, "*", 10, 10, 0, ""};
  input.values[{109, 4, 0, 0}] = {2, "12.5", 10, 10, 0, ""};
  SheetLayout sheet;
  ASSERT_EQ(load(layoutWithFields("109, 2, 0, 30, 150, 0\r\n109, 3, 0, 29, 168, 0\r\n109, 4, 0, 32, 110, 0\r\n"
                                  "0, 8, 40, 44\r\n0, 1, 57, 200\r\n0\r\n"),
                 input, sheet),
            std::nullopt);
  sheet.gtSheetFields[3].sText = "remark";
  sheet.giSheetUnits = 2;
  // The stored value changes after the load. 1.25 times the fake's 10 shows 12.5, where a stale
  // 12.5 would show 125.
  input.values[{109, 4, 0, 0}] = {2, "1.25", 10, 10, 0, ""};
  sb_RefreshFieldTexts(sheet, input);
  EXPECT_EQ(sheet.gtSheetFields[0].sText, "15.") << "1.5 SI units shown as 15 of the sheet's";
  EXPECT_EQ(sheet.gtSheetFields[1].sText, "") << "not given";
  EXPECT_EQ(sheet.gtSheetFields[2].sText, "12.5") << "the value is fetched anew";
  EXPECT_EQ(sheet.gtSheetFields[3].sText, "remark");
}

}  // namespace sheet_layout_test
}  // namespace keld::app
