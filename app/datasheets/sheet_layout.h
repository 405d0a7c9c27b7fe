#pragma once
// The API sheet's layout (APIVB.TXT in the program folder) and the texts of
// its fields: the caption grid, the field table, the sheet's unit set, the
// conversion of the real-valued field texts into that unit set, the sheet's
// number text and the side file that keeps the free-text cells of a case.
// Qt-free; the window draws from these tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keld::app {

inline constexpr int kSheetCaptionGroups = 58;   // grid rows 0 to 57 in the file
inline constexpr int kSheetCaptionPieces = 10;   // columns 1 to 10
inline constexpr int kSheetMaxFieldEntries = 2000;
inline constexpr int kSheetMaxWidth = 200;       // characters of one field

struct SheetLayoutRecord {
  std::int16_t iRecord = 0;  // 0: a free-text cell
  std::int16_t iItem = 0;
  std::int16_t iQuantity = 0;
  std::int16_t iIndex = 0;
  std::int16_t iShowEnumText = 0;
  std::int16_t iDataType = 0;  // 1 integer, 2 real, 3 enumeration, 4 free text
  std::int32_t lHelpContext = 0;
  std::int16_t iWidth = 0;
  std::string sText;
  std::int16_t iRow = 0;
  float sngX = 0;
  float sngRight = 0;
  std::string sBookmarkName;
};

// The program-wide tables of the sheet, rebuilt at each load of the window.
struct SheetLayout {
  // Out of line: clang 14 crashes trying to evaluate the default
  // construction of the string grid as a constant.
  SheetLayout();
  std::array<std::array<std::string, 11>, 61> gsCaptionText{};
  std::array<std::array<float, 11>, 61> gsngCaptionX{};
  std::vector<SheetLayoutRecord> gtSheetFields;
  std::int16_t giSheetFieldMax = 0;  // positions 0 to giSheetFieldMax - 1 take part
  std::int16_t giSheetUnits = 1;     // 1 SI, 2 British, 3 Metric
};

// The program's sheet tables: rebuilt at each load of the window, kept after
// it closes.
SheetLayout& programSheetLayout();

// What one fetch of an input value gives the sheet (the value's text and the
// item's definition as the input value service leaves them).
struct SheetFieldFetch {
  std::int16_t iDataType = 0;
  std::string sStrVal;
  std::int16_t iUnits = 0;      // the item's quantity
  std::int16_t iInpSize = 0;    // input size in characters
  std::int32_t iHelpIndex = 0;  // help context
  std::string sEnumText;        // display text of an enumeration's current value
};

// The case's input as the sheet reads it; the real one is over the program's
// data set (sheet_input.h), tests give their own.
class SheetInputService {
 public:
  virtual ~SheetInputService() = default;
  virtual SheetFieldFetch fetch(std::int16_t record, std::int16_t item, std::int16_t index,
                                std::int16_t row) = 0;
  // Record 10 item 1, "Units of output", as its integer value.
  virtual std::int16_t sheetUnitSetting() = 0;
  // The unit set (1 SI, 2 British, 3 Metric) of the geometry block (records
  // below 200) and of the process block (200 to 299).
  virtual std::int16_t geometryUnitSet() = 0;
  virtual std::int16_t processUnitSet() = 0;
  // Whether the schema defines the record as a table addressed by tube row
  // (the sheet rows 37 on pick its rows).
  virtual bool isRowTable(std::int16_t record) = 0;
  virtual std::int16_t calcMode() = 0;
  // ConvertUnits: mode 0 from the unit set into SI, 1 from SI into it.
  virtual float convert(std::int16_t mode, std::int16_t unitSet, std::int16_t quantity,
                        float value) = 0;
};

// The sub-index a field is read and stored with: the table row for a
// row-addressed record (sheet row 37 is table row 1), else 0.
std::int16_t sheetFieldRow(const SheetLayoutRecord& field, SheetInputService& input);

// Reads the layout file into sheet, then the side file (empty path: none) and
// converts the real-valued texts into the sheet's unit set. A file that cannot
// be read gives "Can't open file: " and the path; a file that does not read as
// the format says gives the path, the line and what is wrong. On any error
// sheet is left as it was. The caption grid is not cleared first: cells the
// file does not fill keep what an earlier load put there.
std::optional<std::string> sb_ReadSheetLayout(const std::string& layoutPath,
                                              const std::string& sideFilePath,
                                              SheetInputService& input, SheetLayout& sheet);
// The same from the file's bytes (path only names it in messages).
std::optional<std::string> readSheetLayoutText(const std::string& bytes, const std::string& path,
                                               const std::string& sideFilePath,
                                               SheetInputService& input, SheetLayout& sheet);

// Reads the input value of an input field into its text, type, quantity,
// help context and width.
void sb_FetchSheetField(SheetLayoutRecord& field, SheetInputService& input);

// The texts of the field-value pass: every input field fetched anew, the
// real-valued texts converted into giSheetUnits when a block differs, then
// "*" and empty texts cleared and real values written as the sheet's number
// text. Free-text cells keep their texts.
void sb_RefreshFieldTexts(SheetLayout& sheet, SheetInputService& input);

// Converts the texts of the real-valued geometry and process fields from
// their block's unit set into giSheetUnits.
void sb_ConvertSheetValues(SheetLayout& sheet, SheetInputService& input);

// The general text form of a single with "." as the point and a blank before
// a value that is not negative (" 12.5", "-.25", " 3E+07").
std::string sheetGeneralText(float value);
// The number text of the sheet; may round the caller's value to 4 decimals
// (0.00009999 to 20000) and sets it to 0 when it is below 1E-6 in magnitude.
std::string fn_sFormatSheetNumber(float& value);
// The leading numeric part of a text as a number, "." the point; 0 for none.
double sheetTextValue(const std::string& text);

// ---- the side file of the free-text cells ----

// The largest layout file and side file read: a layout has a line for each
// of some hundreds of cells, a side file a short text for each free-text
// cell, a few kilobytes each; one megabyte is the margin.
inline constexpr std::size_t kMaxSheetLayoutBytes = 1024 * 1024;
inline constexpr std::size_t kMaxSheetSideFileBytes = 1024 * 1024;

// Sets the texts of the free-text cells from the side file's pairs; a pair
// whose position is no free-text cell of the layout is passed over. A file
// that does not read is passed over whole (the cells keep their texts).
// Returns the positions set, in file order.
std::vector<int> readSheetSideFile(const std::string& bytes, SheetLayout& sheet);
// The side file's text for the current free-text cells.
std::string sheetSideFileText(const SheetLayout& sheet);
// Writes the side file whole or not at all; nothing for an untitled case
// (a file name holding "Untitled"). Returns the error text, nullopt when
// written or when nothing is to be written.
std::optional<std::string> sb_SaveSheetTexts(const SheetLayout& sheet, const std::string& caseFileName,
                                             const std::string& sideFilePath);

}  // namespace keld::app
