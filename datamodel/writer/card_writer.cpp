#include "datamodel/writer/card_writer.h"

#include <cmath>

#include "datamodel/model/error.h"
#include "datamodel/model/number_fit.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/record_lookup.h"
#include "datamodel/model/storage_line_stream.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/writer/sibling_card_rules.h"

namespace keld::datamodel {

CardWriterState& cardWriterState(DBDataSet& ds) { return ds.readerContext().writer; }

void sb_WriteCardLine(std::int16_t bStorage, const std::string& sLine, QRIStream* objStream,
                      DBDataSet& ds) {
  if (bStorage) {
    if (!objStream || !qriWriteLine(*objStream, sLine))
      raise(ErrorKind::File, "the storage stream refused a deck line");
    return;
  }
  std::ostream* deck = cardWriterState(ds).deck;
  if (!deck) raise(ErrorKind::File, "no deck file is open for writing");
  *deck << sLine << "\r\n";
  if (!*deck) raise(ErrorKind::File, "a deck line could not be written");
}

std::string recordText(std::int16_t record) {
  if (record == 0) return "START";
  std::string digits = integerText(record);
  if (record >= 1 && record <= 9) return "00" + digits;
  if (record >= 10 && record <= 99) return "0" + digits;
  return digits;
}

std::string realFieldText(std::string text, float value, std::int16_t width, char separator) {
  // The text as stored may carry the locale's decimal separator.
  if (separator != '.') {
    std::size_t at = text.find(separator);
    if (at != std::string::npos) text[at] = '.';
  }
  // The text as it stands when it leaves the field's first column blank;
  // otherwise the value fitted with that blank, so that it does not run into
  // the field before it, unless only the whole field holds its digits.
  const std::size_t columns = width > 0 ? static_cast<std::size_t>(width) : 10;
  if (text.size() > columns) {
    text = fitNumberInField(value, columns);
  } else if (text.size() == columns && columns > 1) {
    const std::string shorter = fitNumberInColumns(value, columns - 1);
    if (asCloseAs(shorter, text, value)) text = shorter;
  }
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

namespace {

constexpr std::size_t kLineWidth = 64;

}  // namespace

namespace {

// One line of the block under construction.
class CardLine {
 public:
  void begin(std::int16_t record) {
    text_.assign(kLineWidth, ' ');
    std::string rec = recordText(record);
    text_.replace(0, rec.size(), rec);
    record_ = record;
    hasData = false;
    lastNumericStart = 0;
  }
  std::int16_t record() const { return record_; }
  // Columns from 1; what lies outside 1 to 64 is dropped.
  bool blank(int first, int last) const {
    for (int c = first; c <= last; ++c)
      if (c >= 1 && c <= static_cast<int>(kLineWidth) && text_[c - 1] != ' ') return false;
    return true;
  }
  void put(int column, char c) {
    if (column >= 1 && column <= static_cast<int>(kLineWidth)) text_[column - 1] = c;
  }
  void put(int column, const std::string& s) {
    for (std::size_t k = 0; k < s.size(); ++k)
      put(column + static_cast<int>(k), s[k]);
  }
  void clear(int first, int width) {
    for (int c = first; c < first + width; ++c)
      put(c, ' ');
  }
  // "*" in the last column of every blank 10-column field up to the last
  // number placed.
  void markNotGiven() {
    long n = std::lrint(lastNumericStart / 10.0);  // ties to even
    for (long k = 1; k <= n; ++k) {
      int first = 5 + 10 * static_cast<int>(k - 1);
      if (blank(first, first + 9)) put(first + 9, '*');
    }
  }
  const std::string& text() const { return text_; }

  bool hasData = false;
  int lastNumericStart = 0;

 private:
  std::string text_;
  std::int16_t record_ = 0;
};

bool noLetterRecord(std::int16_t r) { return r == 110 || r == 111 || r == 112 || r == 710; }

bool writesEveryItem(const std::string& program) {
  return program == "FURN" || program == "GIRD" || program == "VRAN";
}

bool isNotGivenText(const std::string& trimmed) { return trimmed.empty() || trimmed == "*"; }

// Data scan of records 134 and 149 (FURN: also 124): any positive integer or real item of
// the record in the geometry table sets the flag.
void scanGeometryRecord(DBDataSet& ds, CardLine& line) {
  ItemStdDataTypes& geom = *ds.gxtGeomData();
  NewItemTypes& defs = *ds.gxtItems();
  for (std::int16_t item = 1; !line.hasData && item < 1000; ++item) {
    std::int16_t p = geom.RecordIndex(line.record(), item);
    if (p == -1) break;
    ItemDataTypePtr v = geom.Item(0, p);
    std::int16_t type = defs.Item(v->iItemIndex())->iDataType;
    if ((type == 1 && v->iIntVal() > 0) || (type == 2 && v->fFloatVal() > 0)) line.hasData = true;
  }
}

// The run type of a KELD START line. The reader keeps the deck's simulation
// digit plus one, so the digit written is the option less one.
std::string keldRunType(DBDataSet& ds) {
  if (ds.CalculationMode() == 1) return "I";
  if (ds.CalculationMode() == 2) return "C";
  if (ds.KELDSimulationOption == 0) return "U";
  return integerText(ds.KELDSimulationOption - 1);
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Step 5: the text of one value; sets the line's flag or marks the value not
// given as its type says.
std::string valueText(DBDataSet& ds, ItemDataType& v, const NewItemType& d, std::int16_t iIndex,
                      CardLine& line) {
  // A value not given is "*", except on the START line and the block key
  // lines, which the engine reads whole, and for texts.
  const bool keyLine = v.iInpRecNum() == 0 || v.iInpRecNum() % 100 == 1;
  if (v.Source() == idsDefault && !keyLine && d.iDataType != 4) return "*";
  switch (d.iDataType) {
    case 0:
      line.hasData = true;
      return integerText(v.iIntVal());
    case 1: {
      std::string t = trimBlanks(v.sStrVal());
      if (isNotGivenText(t)) {
        v.Source(idsDefault);
        return t;
      }
      line.hasData = true;
      return integerText(v.iIntVal());
    }
    case 2: {
      std::string t = trimBlanks(v.sStrVal());
      if (isNotGivenText(t)) {
        v.Source(idsDefault);
        return t;
      }
      line.hasData = true;
      return realFieldText(t, v.fFloatVal(), d.iInpSize, ds.DecimalSeparator());
    }
    case 3: {
      // A field read as "*" keeps the default's entry: it stays not given.
      if (trimBlanks(v.sStrVal()) == "*" && v.iIntVal() == d.iIntDef) {
        v.Source(idsDefault);
        return "*";
      }
      std::string t = trimBlanks(enumerationText(d, v.iIntVal(), *ds.gxtEnums()));
      if (trimBlanks(d.sLabel) == "Tube Type") {
        double lead = readLeadingNumber(v.sStrVal().substr(0, 5));
        long tube = std::lrint(lead);
        if (tube >= 3) t = integerText(tube);
      }
      if (ds.ProgramName() == "KELD" && v.iInpRecNum() == 0 && v.iItemNumber() == 8)
        t = keldRunType(ds);
      if (isNotGivenText(t))
        v.Source(idsDefault);
      else
        line.hasData = true;
      programEnumerationText(ds, v, iIndex, t, line.hasData);
      return t;
    }
    case 4: {
      std::string t = v.sStrVal();
      if (trimBlanks(t) == "KELD5" && ds.ProgramName().find("KELD") != std::string::npos)
        t = "KELD6";
      t = replaceAll(t, "%", "pc");
      if (!trimBlanks(t).empty())
        line.hasData = true;
      else
        v.Source(idsDefault);
      return t;
    }
    case 5:
    case 6: {
      std::string t;
      if (programHostEnumerationText(ds.ProgramName(), v, t, line.hasData)) return t;
      t = trimBlanks(v.sStrVal());
      if (isNotGivenText(t)) v.Source(idsDefault);
      return t;
    }
    default:
      return trimBlanks(v.sStrVal());
  }
}

std::string rtrim(const std::string& s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace

// Steps: A the block's units, B the first line, C the items (mode selection,
// new-line test, ending a line, value text, required values, repeat letter,
// placement), D the last line.
void sb_WriteNewRecordCards(std::int16_t iBlockRec, ItemDataTypes& items, std::int16_t iFirst,
                            std::int16_t iLast, std::int16_t iIndex, DBDataSet& ds,
                            QRIStream* objStream) {
  if (iBlockRec != 0) {
    ItemDataType units;
    std::int16_t inputType = 0;
    ds.sb_getInputValue(iBlockRec, 2, 0, 0, units, inputType);
    const std::string& u = units.sStrVal();
    ds.readerContext().giUnits = u.find('S') != std::string::npos   ? 1
                                : u.find('B') != std::string::npos ? 2
                                                                   : 3;
  }
  if (iFirst > iLast) return;
  NewItemTypes& defs = *ds.gxtItems();
  const std::string program = ds.ProgramName();
  const std::int16_t modeBits = ds.CalculationModes(ds.CalculationMode());
  const bool everyItem = writesEveryItem(program);

  CardLine line;
  line.begin(items.Item(0, iFirst)->iInpRecNum());
  int continuation = 0;
  int lastL = 0, lastS = 0;

  auto endLine = [&](bool last) {
    if (scansGeometryRecord(program, line.record())) scanGeometryRecord(ds, line);
    if (!line.hasData) return;
    if (continuation > 0 && !noLetterRecord(line.record()))
      line.put(4, static_cast<char>(64 + continuation));
    if (!last || iBlockRec != 0) line.markNotGiven();
    sb_WriteCardLine(ds.StructuredStorage, line.text(), objStream, ds);
  };

  for (std::int16_t i = iFirst; i <= iLast; ++i) {
    ItemDataTypePtr vp = items.Item(iIndex, i);
    ItemDataType& v = *vp;
    const NewItemType& d = *defs.Item(v.iItemIndex());
    if (!everyItem && d.iCalculationMode != 0 && (d.iCalculationMode & modeBits) == 0) continue;
    bool group710 = d.iItemSpecialEdit == 710 && (i - iFirst) % 6 >= 3;
    if (!group710) {
      bool newLine = ((d.iInpOffset == 5 || d.iItemNumber == 1) && line.record() != 0) ||
                     v.iInpRecNum() != line.record();
      programNewLine(program, d, v, line.record(), modeBits, newLine);
      if (newLine) {
        endLine(false);
        if (i == iFirst || v.iInpRecNum() != line.record() || line.record() == iBlockRec)
          continuation = 0;
        else
          ++continuation;
        line.begin(v.iInpRecNum());
      }
    }
    std::string text = valueText(ds, v, d, iIndex, line);
    std::string trimmed = trimBlanks(text);
    if (!isNotGivenText(trimmed) && d.iReqStatus > 0) line.hasData = true;
    if (program == "KELD" && iIndex > 0 &&
        (v.iInpRecNum() == 108 || v.iInpRecNum() == 603 || v.iInpRecNum() == 604))
      line.put(4, static_cast<char>(64 + iIndex));

    // Placement.
    int L = 0, S = 0;
    bool numeric = d.iDataType <= 3;
    if (!numeric) {
      text = rtrim(text);
      L = static_cast<int>(text.size());
      S = d.iInpOffset;
    } else if (trimmed.empty() && d.iInpSize == 10) {
      text = "*", L = 1, S = d.iInpOffset + d.iInpSize - L;
    } else if (text == "skip") {
      text.clear(), L = lastL, S = lastS;
    } else {
      text = trimmed, L = static_cast<int>(text.size()), S = d.iInpOffset + d.iInpSize - L;
    }
    lastL = L, lastS = S;
    if (v.iInpRecNum() == 207 && v.iItemNumber() == 7) {
      if (isNotGivenText(trimmed)) continue;
      float value = ds.CIntlSafeSng(trimmed);
      std::string negative = generalText(-std::fabs(value));
      int len = static_cast<int>(negative.size());
      if (d.iInpOffset > 0 && len > 0) line.put(d.iInpOffset + d.iInpSize - len, negative);
      continue;
    }
    int fieldStart = d.iInpOffset;
    if (group710) {
      S += 3 * d.iInpSize;
      fieldStart += 3 * d.iInpSize;
    }
    if (d.iInpOffset <= 0 || L <= 0) continue;
    bool inMode = (modeBits & d.iCalculationMode) != 0;
    if (!inMode && !line.blank(S, S + L - 1)) continue;
    if (numeric) line.lastNumericStart = S;
    line.clear(fieldStart, d.iInpSize);
    line.put(S, text.substr(0, static_cast<std::size_t>(L)));
  }
  endLine(true);
}

}  // namespace keld::datamodel
