/*
 * Turns the layout file into the caption grid and field table, and keeps the field texts in step
 * with the case's input. A load parses into a fresh SheetLayout, fetches input fields as their
 * entries are read, lays the side file's free texts over the empty cells, converts real values
 * into the sheet's unit set and then replaces the caller's sheet. A refresh fetches and converts
 * again, and also formats the numbers. Values pass between these steps as text, so sheetTextValue
 * has to read what the fetch and the conversion write.
 */
#include "app/datasheets/sheet_layout.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "app/datasheets/list_reader.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "platform/atomic_file.h"

namespace keld::app {

SheetLayout::SheetLayout() = default;

// Built at the first call. A load assigns into this one object, so a reference to the sheet stays
// good, but references to its fields do not outlive the load.
SheetLayout& programSheetLayout() {
  static SheetLayout sheet;
  return sheet;
}

namespace {

constexpr float kSheetRowHeight = 277.0f / 60.0f;

// The values of the layout file, read in order.
class LayoutCursor {
 public:
  // Keeps references, so the values and the path must outlive the cursor.
  LayoutCursor(const std::vector<ListValue>& values, const std::string& path)
      : values_(values), path_(path) {}
  bool atEnd() const { return next_ >= values_.size(); }
  // Needs an earlier successful take. A take at the end does not advance, so this stays on the
  // file's last value.
  const ListValue& last() const { return values_[next_ - 1]; }
  // The next value, nullptr at the end of the file.
  const ListValue* take() { return atEnd() ? nullptr : &values_[next_++]; }
  // At the end of the file this is the last value's line, and 1 for a file without values, so a
  // message has a line to name.
  int lineHere() const {
    if (!atEnd()) return values_[next_].iLine;
    return values_.empty() ? 1 : values_.back().iLine;
  }
  std::string message(int line, const std::string& what) const {
    return path_ + ", line " + std::to_string(line) + ": " + what;
  }

 private:
  const std::vector<ListValue>& values_;
  const std::string& path_;
  std::size_t next_ = 0;
};

// The bounds are inclusive and the name goes into the error messages. The bounds of the
// whole-number rules fit 16 bits, which the casts in readSheetLayoutText rely on.
struct NumberRule {
  const char* name;
  double low;
  double high;
  bool whole;
};

// Reads one number of the rule; the error message on failure.
std::optional<std::string> takeNumber(LayoutCursor& cur, const NumberRule& rule, double& out) {
  // Taken before the take, which at the end of the file returns no value to ask for its line.
  int line = cur.lineHere();
  const ListValue* v = cur.take();
  if (v == nullptr) return cur.message(line, std::string("the file ends before the ") + rule.name);
  std::optional<double> n = listNumber(*v);
  if (!n) return cur.message(v->iLine, std::string("the ") + rule.name + " is not a number");
  // Rounded before the range test, so a row of 57.4 passes as 57 while 57.6 becomes 58 and is
  // refused.
  double value = rule.whole ? std::nearbyint(*n) : *n;
  if (value < rule.low || value > rule.high) {
    return cur.message(v->iLine, std::string("the ") + rule.name + " lies outside " +
                                     datamodel::trimBlanks(datamodel::generalText(static_cast<float>(rule.low))) +
                                     " to " +
                                     datamodel::trimBlanks(datamodel::generalText(static_cast<float>(rule.high))));
  }
  out = value;
  return std::nullopt;
}

constexpr NumberRule kGroupHead{"caption group's first number", -32768, 32767, true};
// The upper bound keeps the column index within the grid's 11 columns, since pieces are stored
// from column 1.
constexpr NumberRule kPieceCount{"number of caption pieces", 0, kSheetCaptionPieces, true};
constexpr NumberRule kCaptionX{"caption position", -210, 210, false};
constexpr NumberRule kRecord{"record number", 0, 999, true};
constexpr NumberRule kItem{"item number", 1, 99, true};
constexpr NumberRule kIndex{"index", 0, 99, true};
constexpr NumberRule kRow{"row", 1, 57, true};
constexpr NumberRule kFieldX{"field position", 0, 210, false};
constexpr NumberRule kEnumFlag{"enumeration-text flag", 0, 1, true};
constexpr NumberRule kWidth{"width", 1, kSheetMaxWidth, true};

std::string trimmed(const std::string& s) { return datamodel::trimBlanks(s); }

// The general text with "." as the point, whatever the user's separator.
std::string withPoint(std::string text) {
  // Replaces the first separator found: with a comma as separator "9,84" becomes "9.84".
  if (gsDecimalSep != "." && !gsDecimalSep.empty()) {
    std::size_t at = text.find(gsDecimalSep);
    if (at != std::string::npos) text.replace(at, gsDecimalSep.size(), ".");
  }
  return text;
}

}  // namespace

std::int16_t sheetFieldRow(const SheetLayoutRecord& field, SheetInputService& input) {
  // Other records get 0 without asking the service. For a table record, sheet row 40 gives table
  // row 4.
  if ((field.iRecord == 121 || field.iRecord == 131) && input.isRowTable(field.iRecord))
    return static_cast<std::int16_t>(field.iRow - 36);
  return 0;
}

void sb_FetchSheetField(SheetLayoutRecord& field, SheetInputService& input) {
  // Cleared before the fetch, so a field whose fetch throws is left with an empty text.
  field.sText.clear();
  SheetFieldFetch f = input.fetch(field.iRecord, field.iItem, field.iIndex, sheetFieldRow(field, input));
  field.iDataType = f.iDataType;
  // F1 on a field opens the item's own help.
  field.lHelpContext = f.iHelpIndex;
  field.iQuantity = f.iUnits;
  // Later steps trim this trailing blank before they compare the text.
  field.sText = trimmed(f.sStrVal) + " ";
  if (field.iShowEnumText == 1) {
    field.sText = trimmed(f.sEnumText);
    // An enumeration field's width only grows: after a text of 9 characters, one of 4 still leaves
    // 9. The other fields take the item's input size anew at each fetch.
    if (static_cast<int>(characterCount(field.sText)) > field.iWidth)
      field.iWidth = static_cast<std::int16_t>(characterCount(field.sText));
  } else {
    field.iWidth = f.iInpSize;
  }
}

std::optional<std::string> sb_ReadSheetLayout(const std::string& layoutPath,
                                              const std::string& sideFilePath,
                                              SheetInputService& input, SheetLayout& sheet) {
  std::optional<std::string> bytes = platform::readWholeFile(layoutPath, kMaxSheetLayoutBytes);
  if (!bytes) return "Can't open file: " + layoutPath;
  return readSheetLayoutText(*bytes, layoutPath, sideFilePath, input, sheet);
}

std::optional<std::string> readSheetLayoutText(const std::string& bytes, const std::string& path,
                                               const std::string& sideFilePath,
                                               SheetInputService& input, SheetLayout& sheet) {
  ListReadError readError;
  std::optional<std::vector<ListValue>> values = readListValues(bytes, readError);
  if (!values) {
    if (readError.iLine == 0) return path + ": " + readError.sWhat;
    return path + ", line " + std::to_string(readError.iLine) + ": " + readError.sWhat;
  }
  // Parsing fills this copy, so the error returns below leave the caller's sheet untouched. The
  // caption grid is carried over because a file need not fill all its cells.
  SheetLayout next;
  next.gsCaptionText = sheet.gsCaptionText;
  next.gsngCaptionX = sheet.gsngCaptionX;

  // 1. The sheet's unit set: "Units of output", else the geometry block's.
  next.giSheetUnits = input.sheetUnitSetting();
  // The setting need not name a unit set; with 0, for example, the sheet follows the geometry
  // block.
  if (next.giSheetUnits < 1 || next.giSheetUnits > 3) next.giSheetUnits = input.geometryUnitSet();

  LayoutCursor cur(*values, path);
  // 3. The caption section: 58 groups.
  for (int i = 0; i < kSheetCaptionGroups; ++i) {
    if (cur.atEnd()) {
      return cur.message(cur.lineHere(), "the file holds " + std::to_string(i) +
                                             " caption groups, not 58");
    }
    double unused = 0;
    double count = 0;
    // Checked and then dropped: the grid row comes from the group's place in the file, not from
    // this number.
    if (auto e = takeNumber(cur, kGroupHead, unused)) return e;
    if (auto e = takeNumber(cur, kPieceCount, count)) return e;
    // A count of 2 fills columns 1 and 2, and columns 3 to 10 keep their earlier captions; a count
    // of 0 leaves the whole row as it was.
    for (int j = 1; j <= static_cast<int>(count); ++j) {
      double x = 0;
      if (auto e = takeNumber(cur, kCaptionX, x)) return e;
      int line = cur.lineHere();
      const ListValue* text = cur.take();
      if (text == nullptr) return cur.message(line, "the file ends before a caption text");
      next.gsngCaptionX[i][j] = static_cast<float>(x);
      next.gsCaptionText[i][j] = text->sText;
    }
  }

  // 4. The field section: an entry is taken only when the file goes on after it.
  int k = 0;
  while (!cur.atEnd()) {
    // An input field takes six values (record, item, index, row, position, flag), a free-text cell
    // four (0, width, row, position). The record number decides which form is read, so one value
    // too many or too few shifts all entries after it.
    SheetLayoutRecord entry;
    double record = 0;
    if (auto e = takeNumber(cur, kRecord, record)) return e;
    if (cur.last().bEndsFile) break;
    entry.iRecord = static_cast<std::int16_t>(record);
    double a = 0, b = 0, c = 0, d = 0, e5 = 0;
    bool complete = true;
    // At the end of the file this clears complete, and the calls after it do nothing. A cut-off
    // last entry thus ends the section quietly, while a bad number is still an error.
    auto need = [&](const NumberRule& rule, double& out) -> std::optional<std::string> {
      if (!complete) return std::nullopt;
      if (cur.atEnd()) {
        complete = false;
        return std::nullopt;
      }
      return takeNumber(cur, rule, out);
    };
    if (entry.iRecord != 0) {
      if (auto e = need(kItem, a)) return e;
      if (auto e = need(kIndex, b)) return e;
      if (auto e = need(kRow, c)) return e;
      if (auto e = need(kFieldX, d)) return e;
      if (auto e = need(kEnumFlag, e5)) return e;
      if (!complete) break;
      entry.iItem = static_cast<std::int16_t>(a);
      entry.iIndex = static_cast<std::int16_t>(b);
      entry.iRow = static_cast<std::int16_t>(c);
      entry.sngX = static_cast<float>(d);
      entry.iShowEnumText = static_cast<std::int16_t>(e5);
    } else {
      if (auto e = need(kWidth, a)) return e;
      if (auto e = need(kRow, c)) return e;
      if (auto e = need(kFieldX, d)) return e;
      if (!complete) break;
      entry.iWidth = static_cast<std::int16_t>(a);
      entry.iRow = static_cast<std::int16_t>(c);
      entry.sngX = static_cast<float>(d);
      // Type 4 keeps free texts out of the conversion and the number formatting, which take type
      // 2.
      entry.iDataType = 4;
    }
    // An entry whose last value is also the file's last is not stored.
    if (cur.last().bEndsFile) break;
    // Tested before the entry is added, so 2000 entries pass and the 2001st is refused.
    if (k >= kSheetMaxFieldEntries) {
      return cur.message(cur.last().iLine, "the field section holds more than 2000 entries");
    }
    if (entry.iRecord != 0) {
      // The fetch throws for an item the schema does not define; the message names the layout
      // line, so a wrong entry can be found in the file.
      try {
        sb_FetchSheetField(entry, input);
      } catch (const std::exception&) {
        return cur.message(cur.last().iLine, "record " + std::to_string(entry.iRecord) + " item " +
                                                 std::to_string(entry.iItem) + " index " +
                                                 std::to_string(entry.iIndex) +
                                                 " is no input value of this program");
      }
    }
    next.gtSheetFields.push_back(std::move(entry));
    ++k;
  }
  // 5.
  next.giSheetFieldMax = static_cast<std::int16_t>(k - 1);

  // 6. The free texts of the case.
  if (!sideFilePath.empty()) {
    // A side file that cannot be read is no error; the free-text cells just stay empty. This has
    // to follow the setting of giSheetFieldMax, which readSheetSideFile checks positions against.
    if (std::optional<std::string> side =
            platform::readWholeFile(sideFilePath, kMaxSheetSideFileBytes))
      readSheetSideFile(*side, next);
  }
  // 7.
  if (next.giSheetUnits != input.geometryUnitSet() || next.giSheetUnits != input.processUnitSet())
    sb_ConvertSheetValues(next, input);
  // The one write to the caller's sheet, after the last error return.
  sheet = std::move(next);
  return std::nullopt;
}

void sb_RefreshFieldTexts(SheetLayout& sheet, SheetInputService& input) {
  // giSheetFieldMax is the entry count less one, so with 300 entries the passes cover positions 0
  // to 298. For an empty table it is -1 and they do nothing.
  for (int p = 0; p < sheet.giSheetFieldMax; ++p) {
    SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    // Fetching puts the texts back into their block's units. Without it the conversion below would
    // be applied a second time to texts already converted.
    if (f.iRecord != 0) sb_FetchSheetField(f, input);
  }
  if (sheet.giSheetUnits != input.geometryUnitSet() || sheet.giSheetUnits != input.processUnitSet())
    sb_ConvertSheetValues(sheet, input);
  // Formatting comes last because it drops digits the conversion still needs.
  for (int p = 0; p < sheet.giSheetFieldMax; ++p) {
    SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    const std::string shown = trimmed(f.sText);
    // Free-text cells take this test too, so one holding just "*" or blanks is emptied.
    if (shown == "*" || shown.empty()) {
      f.sText.clear();
    } else if (f.iDataType == 2) {
      // A local copy, so the rounding fn_sFormatSheetNumber does to its argument reaches the field
      // through the text alone.
      float v = static_cast<float>(sheetTextValue(f.sText));
      f.sText = fn_sFormatSheetNumber(v);
    }
  }
}

void sb_ConvertSheetValues(SheetLayout& sheet, SheetInputService& input) {
  std::int16_t mode = input.calcMode();
  for (int p = 0; p < sheet.giSheetFieldMax; ++p) {
    SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    // Records 106 and 107 take turns: 107 is converted in calculation mode 1, 106 in the other
    // modes. The one passed over keeps its text as fetched.
    if (f.iRecord == 107 && mode != 1) continue;
    if (f.iRecord == 106 && mode == 1) continue;
    if (f.iDataType != 2 || f.iRecord <= 0 || f.iRecord >= 300) continue;
    // A value not given stays not given (it would read as 0).
    const std::string given = trimmed(f.sText);
    if (given.empty() || given == "*") continue;
    // Records 1 to 199 are in the geometry block's units and 200 to 299 in the process block's.
    std::int16_t source = f.iRecord < 200 ? input.geometryUnitSet() : input.processUnitSet();
    float v = static_cast<float>(sheetTextValue(f.sText));
    // Goes through SI even when this field's block already has the sheet's unit set, as happens
    // when just the other block differs.
    float si = input.convert(0, source, f.iQuantity, v);
    float shown = input.convert(1, sheet.giSheetUnits, f.iQuantity, si);
    f.sText = trimmed(sheetGeneralText(shown));
  }
}

std::string sheetGeneralText(float value) {
  std::string text = datamodel::generalText(value);
  // Drops the zero before the point: "0.25" becomes " .25" and "-0.25" becomes "-.25". A plain "0"
  // has no point and stays " 0".
  if (text.rfind("0.", 0) == 0) {
    text.erase(0, 1);
  } else if (text.rfind("-0.", 0) == 0) {
    text.erase(1, 1);
  }
  return text[0] == '-' ? text : " " + text;
}

std::string fn_sFormatSheetNumber(float& value) {
  // Rounds to 4 decimals in the caller's variable: 1.23456 is scaled to 12345.6, rounded to 12346
  // and stored as 1.2346. Negative values fall outside the range and are not rounded here.
  if (value >= 0.00009999f && value <= 20000.0f) {
    float scaled = value * 10000.0f;
    value = static_cast<float>(static_cast<double>(std::nearbyint(scaled)) / 10000.0);
  }
  std::string general = trimmed(sheetGeneralText(value));
  std::size_t dot = general.find('.');
  // The point's place counted from 1, or 0 without a point, picks the pattern: "12.5" gives 3 and
  // "##.##", ".25" gives 1 and ".######". A minus sign counts as a place, so "-.25" gives 2.
  std::size_t p = dot == std::string::npos ? 0 : dot + 1;
  std::string pattern;
  // The test for 9 also keeps p within the nine patterns of the table below.
  if (general.find('E') != std::string::npos || p >= 9) {
    pattern = "#.##E-00;(#.##E-00)";
  } else {
    static const char* const kByPoint[] = {"#######.", ".######", "#.###",   "##.##", "###.#",
                                           "####.",    "#####.",  "######.", "#######."};
    pattern = kByPoint[p];
  }
  // A single is formatted by its 7-digit decimal value, as its general text
  // shows it, so 9.8425 (a float just below) takes the pattern as 9.8425.
  std::string text = trimmed(withPoint(formatNumberPattern(std::strtod(general.c_str(), nullptr), pattern)));
  // Comes after the formatting and overrides it: a value this close to 0 shows as a single blank,
  // and the caller's value becomes 0.
  if (value > -0.000001f && value < 0.000001f) {
    value = 0;
    return " ";
  }
  return text;
}

// Scans by hand to find where the number ends, then converts that part: "12.5 mm" gives 12.5 and
// "1.5D3" gives 1500.
double sheetTextValue(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::size_t start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // A sign or a point alone is no number.
  if (digits == 0) return 0;
  std::size_t mantissaEnd = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    std::size_t expDigits = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++expDigits;
    // An exponent mark without digits is left out, so "2E+" reads as 2.
    if (expDigits > 0) mantissaEnd = j;
  }
  std::string number = text.substr(start, mantissaEnd - start);
  for (char& c : number) {
    // strtod does not take D as an exponent mark.
    if (c == 'd' || c == 'D') c = 'E';
  }
  double v = std::strtod(number.c_str(), nullptr);
  // A number too large for a double, such as 1E999, becomes infinite in strtod and counts as 0.
  return std::isfinite(v) ? v : 0;
}

std::vector<int> readSheetSideFile(const std::string& bytes, SheetLayout& sheet) {
  std::vector<int> set;
  ListReadError error;
  std::optional<std::vector<ListValue>> values = readListValues(bytes, error);
  if (!values) return set;
  // Steps by pairs of position and text; a single value left at the end is ignored.
  for (std::size_t i = 0; i + 1 < values->size(); i += 2) {
    std::optional<double> position = listNumber((*values)[i]);
    // Skipping moves on by a whole pair, so one bad position does not put the later pairs out of
    // step.
    if (!position || *position != std::floor(*position)) continue;
    if (*position < 0 || *position >= sheet.giSheetFieldMax) continue;
    SheetLayoutRecord& field = sheet.gtSheetFields[static_cast<std::size_t>(*position)];
    // Positions of input fields are refused, as their texts come from the case.
    if (field.iRecord != 0) continue;
    // When a position occurs twice the later text stays, and the position is returned twice.
    field.sText = (*values)[i + 1].sText;
    set.push_back(static_cast<int>(*position));
  }
  return set;
}

// Cells are written under their position in the field table, so the file fits a layout only while
// its entries keep their order. Empty cells are written as well.
std::string sheetSideFileText(const SheetLayout& sheet) {
  std::string text;
  for (int p = 0; p < sheet.giSheetFieldMax; ++p) {
    const SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    if (f.iRecord != 0) continue;
    // A quote would end the text early when the file is read back.
    std::string t = f.sText;
    for (char& c : t) {
      // The change is lasting: a text of 2" pipe comes back as 2' pipe after a save and a load.
      if (c == '"') c = '\'';
    }
    text += std::to_string(p) + "," + listQuoted(t) + "\r\n";
  }
  return text;
}

std::optional<std::string> sb_SaveSheetTexts(const SheetLayout& sheet, const std::string& caseFileName,
                                             const std::string& sideFilePath) {
  // The match is case-sensitive and looks anywhere in the name. The caller gets the same nullopt
  // as for a successful write.
  if (caseFileName.find("Untitled") != std::string::npos || sideFilePath.empty()) return std::nullopt;
  return platform::writeFileAtomically(sideFilePath, sheetSideFileText(sheet));
}

}  // namespace keld::app
