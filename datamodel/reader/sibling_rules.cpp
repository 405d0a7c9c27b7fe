#include "datamodel/reader/sibling_rules.h"

#include <algorithm>
#include <cmath>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/record_lookup.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/ui.h"

namespace keld::datamodel {

namespace {

constexpr std::size_t kCardWidth = 64;
constexpr std::size_t kFieldWidth = 10;

// Ten columns holding the text right-justified (its last ten characters when longer).
std::string rightJustified(const std::string& text) {
  if (text.size() >= kFieldWidth) return text.substr(text.size() - kFieldWidth);
  return std::string(kFieldWidth - text.size(), ' ') + text;
}

// Ten columns holding the text from column `from` of the field (from 1), cut
// to what the field holds.
std::string fromColumn(const std::string& text, std::size_t from) {
  std::string field(kFieldWidth, ' ');
  for (std::size_t k = 0; k < text.size() && from - 1 + k < kFieldWidth; ++k)
    field[from - 1 + k] = text[k];
  return field;
}

// The field of a value rewritten where it stands. A line that ends before
// the field's end is padded to it first.
void inPlace(std::string& line, int off, const std::string& field10) {
  const std::size_t at = static_cast<std::size_t>(off - 1);
  if (line.size() < at + kFieldWidth) line.resize(at + kFieldWidth, ' ');
  line.replace(at, kFieldWidth, field10);
}

// The line made exactly 64 columns long, then the field rewritten in it.
void edit64(std::string& line, int off, const std::string& field10) {
  line.resize(kCardWidth, ' ');
  const std::size_t at = static_cast<std::size_t>(off - 1);
  for (std::size_t k = 0; k < kFieldWidth && at + k < kCardWidth; ++k)
    line[at + k] = field10[k];
}

// One column of the 64-column line set (when the field has a character for it).
void edit64Column(std::string& line, int column, const std::string& text) {
  line.resize(kCardWidth, ' ');
  if (!text.empty() && column >= 1 && column <= static_cast<int>(kCardWidth))
    line[static_cast<std::size_t>(column - 1)] = text[0];
}

// The data set's stores of these rules: user values, messages on, no units
// conversion, no enumeration mapping.
void put(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t k, ItemDataType& v) {
  std::int16_t inputType = 0;
  ds.sb_PutInputValue(r, i, k, 0, v, inputType, idsUser, true, false, false);
}

ItemDataType get(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t k = 0) {
  ItemDataType v;
  std::int16_t inputType = 0;
  ds.sb_getInputValue(r, i, k, 0, v, inputType);
  return v;
}

// A mode code of VRAN record 145 stored at the line's repeat index.
void storeModeCode(DBDataSet& ds, std::int16_t item, const std::string& code, std::int16_t k) {
  ItemDataType scratch;
  scratch.sStrVal(code);
  std::int16_t number = item;
  scratch.iIntVal(fn_iGetEnumerationValue(145, number, code, ds));
  put(ds, 145, item, k, scratch);
}

struct Correction {
  NewItemType& def;
  std::string& line;
  std::int16_t& repeatIndex;
  ItemDataType& value;
  DBDataSet& ds;

  int off() const { return def.iInpOffset; }
  std::string field() const { return trimBlanks(deckField(line, def.iInpOffset, def.iInpSize)); }
  std::int16_t whole(double v) const { return round16(v, lineText(line)); }
  bool is(std::int16_t record, std::int16_t item) const {
    return def.iInpRecNum == record && def.iItemNumber == item;
  }

  // The field becomes the number 1 right-justified.
  void codeOne() {
    value.sStrVal("        1");
    edit64(line, off(), rightJustified("1"));
  }

  bool qort();
  bool furn();
  bool vran();
  void furnPacked();
  void furnFlag();
  void furnMoved(std::int16_t item);
  void furnShieldPitch();
  void vranSide();
  void vranModeCode();
  void vranPort();
  void vranPressureDropSwitch();
  void vranPressureDrop();
};

bool Correction::qort() {
  ReaderContext& c = ds.readerContext();
  if (is(12, 1)) {
    codeOne();
  } else if (is(105, 1)) {
    const std::string t = field();
    c.sQort105Text = t;
    if (deckNumber(t) > 3) {
      value.sStrVal("2");
      inPlace(line, off(), rightJustified("2"));
    }
  } else if (is(105, 7)) {
    const double n = deckNumber(c.sQort105Text);
    value.sStrVal(c.sQort105Text);
    if (n != 2 && !(n > 3)) {
      value.sStrVal("*");
      inPlace(line, off(), rightJustified("*"));
    } else {
      inPlace(line, off(), rightJustified(c.sQort105Text));
    }
  } else {
    return false;
  }
  return true;
}

// Item 1 of records 142, 182 and 810 to 859: number k and flag f packed as
// 2k - 1 (flag "0") or 2k (flag "1"); 0 is number 0 with flag "0".
void Correction::furnPacked() {
  ReaderContext& c = ds.readerContext();
  c.iPackedValue = whole(deckNumber(field()));
  c.sPackedFlag = c.iPackedValue % 2 == 1 ? "0" : "1";
  if (c.iPackedValue != 0)
    c.iPackedValue = static_cast<std::int16_t>(std::floor((c.iPackedValue + 1) / 2.0));
  else
    c.sPackedFlag = "0";
  value.sStrVal(integerText(c.iPackedValue));
  edit64(line, off(), rightJustified(integerText(c.iPackedValue)));
  if (def.iInpRecNum == 142 && ds.CalculationMode() != 1) {
    value.iIntVal(c.iPackedValue);
    put(ds, 810, 1, 0, value);
    edit64(line, off(), rightJustified("*"));
  }
}

// Item 4 of records 142 and 182, item 5 of 810 to 859: the flag of item 1.
void Correction::furnFlag() {
  ReaderContext& c = ds.readerContext();
  value.sStrVal(c.sPackedFlag);
  edit64Column(line, off() + 9, c.sPackedFlag);
  if (def.iInpRecNum == 142 && ds.CalculationMode() != 1) {
    value.iIntVal(whole(deckNumber(c.sPackedFlag)));
    put(ds, 810, 5, 0, value);
    edit64(line, off(), rightJustified("*"));
  }
}

// Items 2 and 3 of record 142 go to the same items of record 810.
void Correction::furnMoved(std::int16_t item) {
  const std::string t = field();
  value.sStrVal(t);
  value.fFloatVal(clampedSingle(deckNumber(t)));
  put(ds, 810, item, 0, value);
  edit64(line, off(), rightJustified("*"));
}

// (141, 2) of an arbor cabin: the pitch times the cabin's passes becomes
// (810, 4); (141, 2) itself is then not given. Its field is marked not given
// too, so that the placer's reading of the line agrees with the value stored.
void Correction::furnShieldPitch() {
  if (trimBlanks(get(ds, 102, 1).sStrVal()) != "4") return;
  const std::string s = field();
  const double f = (s.empty() || s == "*") ? 0.0 : deckNumber(s);
  const std::int16_t n = get(ds, 131, 1).iIntVal();
  value.fFloatVal(clampedSingle(n * f));
  value.sStrVal(s.empty() ? std::string() : generalText(value.fFloatVal()));
  put(ds, 810, 4, 0, value);
  value.sStrVal("*");
  value.fFloatVal(0);
  put(ds, 141, 2, 0, value);
  edit64(line, off(), rightJustified("*"));
}

bool Correction::furn() {
  const std::int16_t r = def.iInpRecNum, i = def.iItemNumber;
  const bool packedRecord = r == 142 || r == 182 || (r >= 810 && r <= 859);
  const bool notDesign = ds.CalculationMode() != 1;
  if (is(170, 2)) {
    ds.NumberOfConvectionSections = whole(deckNumber(field()));
  } else if (is(180, 1)) {
    repeatIndex = whole(deckNumber(field()) - 1);
  } else if (packedRecord && i == 1) {
    furnPacked();
  } else if (((r == 142 || r == 182) && i == 4) || (r >= 810 && r <= 859 && i == 5)) {
    furnFlag();
  } else if (is(142, 2) && notDesign) {
    furnMoved(2);
  } else if (is(142, 3) && notDesign) {
    furnMoved(3);
  } else if (is(141, 2) && notDesign) {
    furnShieldPitch();
  } else if (is(10, 3)) {
    codeOne();
  } else {
    return false;
  }
  return true;
}

// Item 1 of records 141 and 142: the mode code and the number of passes.
void Correction::vranSide() {
  ReaderContext& c = ds.readerContext();
  const double v = deckNumber(field());
  const double magnitude = std::fabs(v);
  std::string code;
  double number;
  if (magnitude == 1 || magnitude == 3) {
    code = "0", number = magnitude;
  } else if (v < 0) {
    code = "-1", number = magnitude;
  } else if (v > 10) {
    code = "10", number = std::fabs(v - 10);
  } else {
    code = "1", number = v;
  }
  c.vVranModeCode = code;
  value.sStrVal(" " + doubleText(number));
  storeModeCode(ds, def.iInpRecNum == 141 ? 1 : 2, code, repeatIndex);
  inPlace(line, off(), rightJustified(doubleText(number)));
}

// Item 7 of records 141, 142 and 144: the code decoded from item 1.
void Correction::vranModeCode() {
  const std::string& code = ds.readerContext().vVranModeCode;
  value.sStrVal(code);
  inPlace(line, off(), fromColumn(code, 9));
}

// (144, 1): the port's mode code and size.
void Correction::vranPort() {
  ReaderContext& c = ds.readerContext();
  const double v = deckNumber(field());
  std::string code, text;
  auto number = [](double n) { return " " + doubleText(n); };
  if (v >= 4 && v <= 7) {
    code = "1", text = number(std::fabs(v));
  } else if (v > 10) {
    code = "10", text = number(std::fabs(v - 10));
  } else if (v >= -7 && v <= -4) {
    code = "-1", text = number(std::fabs(v));
  } else if (v == 10) {
    code = "*", text = number(10);
  } else {
    code = "*", text = "*";
  }
  c.vVranModeCode = code;
  value.sStrVal(text);
  if (ds.CalculationMode() != 1) storeModeCode(ds, 3, code, repeatIndex);
  inPlace(line, off(), fromColumn(trimBlanks(text).substr(0, 2), 9));
}

// (207, 6): a negative value is the allowed pressure drop, which moves to
// item 7; the switch itself is then not given.
void Correction::vranPressureDropSwitch() {
  ReaderContext& c = ds.readerContext();
  if (line.size() < static_cast<std::size_t>(off() + 9)) return;
  c.vVran207Value.reset();
  std::string s = field();
  if (s != "1" && s != "0") {
    const double v = deckNumber(s);
    if (v < 0) c.vVran207Value = std::fabs(v);
    s = "*";
  }
  value.sStrVal(s);
  inPlace(line, off(), fromColumn(s.substr(0, 1), 10));
}

void Correction::vranPressureDrop() {
  ReaderContext& c = ds.readerContext();
  if (line.size() < static_cast<std::size_t>(off() + 9)) return;
  const std::string text = c.vVran207Value ? doubleText(*c.vVran207Value) : std::string();
  value.sStrVal(text);
  inPlace(line, off(), fromColumn(text, 1));
}

bool Correction::vran() {
  const std::int16_t r = def.iInpRecNum, i = def.iItemNumber;
  if ((r == 141 || r == 142) && i == 1)
    vranSide();
  else if ((r == 141 || r == 142 || r == 144) && i == 7)
    vranModeCode();
  else if (is(144, 1))
    vranPort();
  else if (is(207, 6))
    vranPressureDropSwitch();
  else if (is(207, 7))
    vranPressureDrop();
  else
    return false;
  return true;
}

}  // namespace

void sb_CorrectProgramSpecificItem(NewItemType& xtItem, std::string& sLine,
                                   std::int16_t& iRepeatIndex, ItemDataType& xtValue,
                                   DBDataSet& objDataSet) {
  // A field must start on the card; a definition without one is left alone.
  if (xtItem.iInpOffset < 1 || xtItem.iInpOffset > static_cast<int>(kCardWidth)) return;
  Correction c{xtItem, sLine, iRepeatIndex, xtValue, objDataSet};
  const std::string& program = objDataSet.ProgramName();
  if (program == "QORT")
    c.qort();
  else if (program == "FURN")
    c.furn();
  else if (program == "GIRD" && c.is(12, 1))
    c.codeOne();
  else if (program == "VRAN")
    c.vran();
}

void sb_EnableGeometryItems(DBDataSet& objDataSet, bool bEnabled) {
  static const std::int16_t kValues[][2] = {{102, 1}, {102, 2}, {102, 3}, {102, 4},
                                            {102, 5}, {102, 6}, {103, 1}, {103, 2}};
  ItemStdDataTypes& geometry = *objDataSet.gxtGeomData();
  for (const auto& rv : kValues) {
    const std::int16_t p = geometry.RecordIndex(rv[0], rv[1]);
    if (p == -1) continue;
    objDataSet.gxtItems()->Item(geometry.Item(0, p)->iItemIndex())->Enabled = bEnabled;
  }
}

namespace {

// The keyword of a heater from the deck's record 102 item 1 and whether
// record 170 gives the heater tube banks.
const char* heaterKeyword(std::int16_t k102, bool tubeBanks) {
  if (k102 == 0) return "CONVB";
  if (k102 == 1) return tubeBanks ? "CYL+B" : "CYLIN";
  return tubeBanks ? "CAB+B" : "CABIN";
}

}  // namespace

// Steps: the field definitions of (102, 1), (170, 1) and (170, 2); the
// deck's lines up to the end of its first case, each numbered line brought
// into fixed form first for a free-format deck, the later line deciding; the
// keyword into the START item 5's field.
void sb_SetHeaterConfigurationKeyword(DBDataSet& objDataSet, std::vector<std::string>& colLines,
                                      std::string& sStartLine, std::int16_t& iError) {
  iError = 0;
  ItemStdDataTypes& geometry = *objDataSet.gxtGeomData();
  NewItemTypes& items = *objDataSet.gxtItems();
  // A value the schema does not hold counts 0 (no field is read for it).
  const NewItemType* d102 = nullptr;
  const NewItemType* d170a = nullptr;
  const NewItemType* d170b = nullptr;
  for (std::int32_t p = 0; p < geometry.Count(); ++p) {
    ItemDataTypePtr v = geometry.Item(0, static_cast<std::int16_t>(p));
    const NewItemType* d = items.Item(v->iItemIndex()).get();
    if (v->RecordIs(102, 1)) d102 = d;
    if (v->RecordIs(170, 1)) d170a = d;
    if (v->RecordIs(170, 2)) d170b = d;
  }
  std::int16_t k102 = 0, k170a = 0, k170b = 0;
  auto fieldValue = [](const std::string& s, const NewItemType* d) -> std::int16_t {
    if (d == nullptr || d->iInpOffset < 1 || s.size() < static_cast<std::size_t>(d->iInpOffset))
      return 0;
    return round16(deckNumber(trimBlanks(deckField(s, d->iInpOffset, d->iInpSize))), lineText(s));
  };
  for (const std::string& raw : colLines) {
    std::string s = trimBlanks(raw);
    const std::string head = s.substr(0, 4);
    // The reader reads the first case only.
    if (head == "CHAN" || head == "EXEC" || head == "FINI") break;
    const std::int16_t r = round16(deckNumber(deckField(s, 1, 3)), lineText(s));
    if (r == 0) continue;
    if (objDataSet.readerContext().bFreeFormat) {
      std::string fixed;
      sb_ConvertFreeToFixed(s, fixed, objDataSet);
      if (objDataSet.ErrorReadingInputFile) {
        iError = 1;
        return;
      }
      s = fixed;
    }
    if (r == 102) k102 = fieldValue(s, d102);
    if (r == 170) {
      k170a = fieldValue(s, d170a);
      k170b = fieldValue(s, d170b);
    }
  }
  // The START item 5's field, by its own definition; a START table without
  // that item has no field for the keyword, and the line stays as it is.
  ItemStdDataTypes& start = *objDataSet.gxtStartData();
  std::int32_t j = 0;
  while (j < start.Count() && start.Item(0, static_cast<std::int16_t>(j))->iItemNumber() != 5)
    ++j;
  if (j == start.Count()) return;
  const NewItemType& d = *items.Item(start.Item(0, static_cast<std::int16_t>(j))->iItemIndex());
  if (d.iInpOffset < 1) return;
  const std::size_t off = static_cast<std::size_t>(d.iInpOffset);
  const std::size_t width = d.iInpSize > 0 ? static_cast<std::size_t>(d.iInpSize) : 0;
  std::string head = sStartLine.substr(0, std::min(sStartLine.size(), off - 1));
  head.resize(off - 1, ' ');
  const std::string tail =
      sStartLine.size() > off - 1 + width ? sStartLine.substr(off - 1 + width) : std::string();
  sStartLine = head + heaterKeyword(k102, k170a > 0 || k170b > 0) + tail;
}

namespace {

bool hasTubeBanks(std::int16_t mode) { return mode == 1 || mode == 4 || mode == 5; }

void putInt(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t k, std::int16_t n) {
  ItemDataType v;
  v.iIntVal(n);
  v.sStrVal(integerText(n));
  put(ds, r, i, k, v);
}

void tubeBanksChanged(DBDataSet& ds, std::int16_t n) {
  if (n > ds.NumberOfConvectionSections) ds.NumberOfConvectionSections = n;
  if (hasTubeBanks(ds.CalculationMode())) {
    // The sections are numbered 1, 2, ... as far as the geometry table holds them.
    ItemStdDataTypes& geometry = *ds.gxtGeomData();
    const long copies = geometry.hasGrid() ? geometry.gridWidth() + 1L : 1L;
    for (long k = 1; k <= ds.NumberOfConvectionSections && k <= copies; ++k)
      putInt(ds, 180, 1, static_cast<std::int16_t>(k - 1), static_cast<std::int16_t>(k));
    if (n == 0)
      platform::messageBox(
          "You have entered 0 for the Number of Tube Banks but your Heater Configuration "
          "includes tube banks.\r\nPlease alter either your Heater Configuration or your Number "
          "of Tube Banks to give consistent input.",
          "", platform::kMbOk);
  } else if (n != 0) {
    platform::messageBox(
        "You have entered a non-zero value for the Number of Tube Banks but your Heater "
        "Configuration does not include any.\r\nPlease alter either your Heater Configuration "
        "or your Number of Tube Banks to give consistent input.",
        "", platform::kMbOk);
  }
}

void configurationChanged(DBDataSet& ds) {
  const std::int16_t mode = ds.CalculationMode();
  if (hasTubeBanks(mode)) {
    putInt(ds, 170, 1, 0, 1);
    ItemDataType banks = get(ds, 170, 2);
    if (banks.iIntVal() == 0) {
      const NewItemType& d = *ds.gxtItems()->Item(banks.iItemIndex());
      banks.iIntVal(d.iIntDef);
      banks.sStrVal(d.sStrDef);
      put(ds, 170, 2, 0, banks);
    }
  } else if (mode == 2 || mode == 3) {
    putInt(ds, 170, 1, 0, 0);
    putInt(ds, 170, 2, 0, 0);
  }
  if (mode == 1) {
    putInt(ds, 102, 1, 0, 0);
  } else if (mode == 2 || mode == 4) {
    putInt(ds, 102, 1, 0, 1);
  } else if (mode == 3 || mode == 5) {
    ItemDataType code = get(ds, 102, 1);
    std::int16_t item = 1;
    code.iIntVal(ds.GetEnumerationValue(102, item, code.sStrVal()));
    put(ds, 102, 1, 0, code);
  }
}

}  // namespace

bool fn_bCheckTubeBanksConsistent(DBDataSet& objDataSet, std::int16_t iRecordNumber,
                                  ItemDataType& xtValue) {
  if (objDataSet.ProgramName() != "FURN") return false;
  if (iRecordNumber == 10) tubeBanksChanged(objDataSet, xtValue.iIntVal());
  if (iRecordNumber == 11) configurationChanged(objDataSet);
  return false;
}

}  // namespace keld::datamodel
