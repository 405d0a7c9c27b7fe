// The card-image reader driver, the record dispatcher and the START line's
// version recognition: one case of a deck, from a file or a storage stream,
// into the data set.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/record_lookup.h"
#include "datamodel/model/storage_line_stream.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/reader/reader_seams_out.h"
#include "datamodel/reader/xml_document.h"
#include "platform/atomic_file.h"
#include "platform/ui.h"
#include "platform/utf.h"
#include "platform/xml_form_lines.h"

namespace keld::datamodel {

namespace {

// Caps on what one read takes in.
constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
constexpr std::size_t kMaxLines = 200000;
constexpr std::size_t kMaxLineLength = 4096;
// The longest run of lines of one record a case holds: far beyond the lines
// of any record (repetition letters end at Z), and what the reader's 16-bit
// counts of a run hold.
constexpr long kMaxRecordRun = 32767;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// True when the text begins with the part (upper case), its letters compared
// by their upper case, without a copy.
bool beginsNoCase(std::string_view text, std::string_view upperPart) {
  if (text.size() < upperPart.size()) return false;
  for (std::size_t k = 0; k < upperPart.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(text[k])) != upperPart[k]) return false;
  return true;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The index field 1 - 1 of a line, as a 16-bit number.
std::int16_t fieldIndex(const std::string& line) {
  return round16(deckNumber(deckField(line, 5, 10)) - 1, lineText(line));
}

// A repeat index the table can hold.
bool indexFits(ItemDataTypes& table, long k) {
  return k == 0 || (k > 0 && table.hasGrid() && k <= table.gridWidth());
}

// A repeat line of the KELD records 108, 603 and 604 goes to the repetition
// its letter in column 4 names (blank the first, A the second, ...), as the
// engine places it, whatever lines came before; the count of lines is the
// highest repetition given. A letter beyond the engine's repetitions of the
// record, or beyond the table, refuses the line (the engine ignores it).
bool placeRepeatLine(std::int16_t rec, const std::string& line, ItemDataTypes& table,
                     std::int16_t& count, std::int16_t& index) {
  const char letter = line.size() > 3 ? line[3] : ' ';
  const std::int16_t k = letter >= 'A' && letter <= 'Z' ? static_cast<std::int16_t>(letter - 'A' + 1)
                                                        : std::int16_t{0};
  if (k >= keldRepeatLines(rec) || !indexFits(table, k)) {
    refuseLine("record " + std::to_string(rec) + " has no repetition " + std::string(1, letter),
               line);
    return false;
  }
  // Repetitions the deck skips hold nothing (a new cell would copy the
  // first repetition's values).
  for (std::int16_t g = std::max<std::int16_t>(count, 1); g < k; ++g)
    for (std::int32_t p = 0; p < table.Count(); ++p) {
      const auto pos = static_cast<std::int16_t>(p);
      if (table.Item(0, pos)->iInpRecNum() == rec) table.Item(g, pos)->ClearValue(idsDefault);
    }
  index = k;
  count = std::max(count, static_cast<std::int16_t>(k + 1));
  return true;
}

std::int16_t lastPosition(ItemDataTypes& table) {
  return to16(table.Count() - 1, "table size");
}

// The lines of one read, handed out one at a time: split from the file's
// text at CR LF, LF and CR as they are asked for (so a read that ends at
// its case's EXEC line splits nothing after it, and no copy of the file's
// lines is kept), or the lines a storage stream gave.
class LineSource {
 public:
  // The file's text; with toLatin1 each line goes from UTF-8 to ISO-8859-1
  // ("?" for a character beyond it) as it is handed out.
  void setText(std::string text, bool toLatin1) {
    text_ = std::move(text);
    toLatin1_ = toLatin1;
    at_ = 0;
    count_ = 0;
  }
  void setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    index_ = 0;
    fromText_ = false;
  }
  bool next(std::string& line) {
    if (!fromText_) {
      if (index_ >= lines_.size()) return false;
      line = lines_[index_++];
      return true;
    }
    return lineAt(at_, count_, line);
  }
  // Every line from the first, for the rules that look at the whole deck.
  std::vector<std::string> all() const {
    if (!fromText_) return lines_;
    std::vector<std::string> lines;
    std::size_t at = 0, count = 0;
    std::string line;
    while (lineAt(at, count, line)) lines.push_back(line);
    return lines;
  }

 private:
  bool lineAt(std::size_t& at, std::size_t& count, std::string& line) const {
    if (at >= text_.size()) return false;
    std::size_t end = at;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    if (end == text_.size()) {
      line.assign(text_, at, std::string::npos);
      at = text_.size();
    } else {
      if (count >= kMaxLines) raise(ErrorKind::File, "more than the lines a deck may hold");
      line.assign(text_, at, end - at);
      at = end + 1;
      if (text_[end] == '\r' && at < text_.size() && text_[at] == '\n') ++at;
    }
    ++count;
    if (toLatin1_) {
      std::string bytes;
      utf8ToLatin1(line, bytes);
      line.swap(bytes);
    }
    return true;
  }

  std::string text_;
  bool toLatin1_ = false;
  bool fromText_ = true;
  std::size_t at_ = 0, count_ = 0;
  std::vector<std::string> lines_;
  std::size_t index_ = 0;
};

struct Read {
  DBDataSet& ds;
  std::string fileName;
  bool storage = false;
  LineSource lines;
  std::string current;
  std::int16_t iFirstStreams = 0;
  std::int16_t iPropertyUnits[16][11] = {};
  bool bStartFound = false;
  bool bOldVersion = false;
  bool bOldQortFile = true;
  bool bExchangerData = false;
  bool bFurnFuelLines = false;  // a FURN line 161 or 173 was read
  bool xmlFile = false;
  std::int16_t inputType = 0;
  std::int16_t iLastRecNum = 0;  // the previous 1xx line (VRAN)

  void place(std::int16_t record, const std::string& line, ItemDataTypes& table,
             std::int16_t index, std::int16_t blockRecord) {
    sb_PlaceRecordLine(record, line, lastPosition(table), table, index, blockRecord, ds);
  }
  void get(std::int16_t r, std::int16_t i, std::int16_t k, std::int16_t step, ItemDataType& v) {
    ds.sb_getInputValue(r, i, k, step, v, inputType);
  }
  void put(std::int16_t r, std::int16_t i, std::int16_t k, std::int16_t step, ItemDataType& v) {
    ds.sb_PutInputValue(r, i, k, step, v, inputType, idsUser, true, false, false);
  }
  void putInt(std::int16_t r, std::int16_t i, std::int16_t k, std::int16_t step, std::int16_t n) {
    ItemDataType v;
    v.iIntVal(n);
    v.sStrVal(integerText(n));
    put(r, i, k, step, v);
  }

  void dispatch(std::int16_t rec, std::string& line);
  void geometry(std::int16_t rec, std::string& line);
  void process(std::int16_t rec, std::string& line);
  void streamData(std::int16_t rec, std::string& line);
  void componentData(std::int16_t rec, std::string& line);
  void finData(std::int16_t rec, std::string& line);
  void startLine(std::string& line);
  void afterLines();
};

void refusedBlock(const char* what, const char* noun, long number) {
  platform::messageBox(std::string("Error reading ") + what + "\r\n\r\n" + noun +
                           std::to_string(number) +
                           " will be ignored.\r\nTo correct the data DO NOT SAVE the file, and "
                           "edit using a text editor such as NOTEPAD.EXE",
                       "", platform::kMbOk);
}

// ---- the record dispatcher ----

void Read::dispatch(std::int16_t rec, std::string& line) {
  ReaderContext& c = ds.readerContext();
  const std::string& program = ds.ProgramName();
  if (rec < 100) {
    ds.OutputOptionData = true;
    place(rec, line, *ds.gxtOptionData(), 0, 1);
  } else if (rec < 200) {
    geometry(rec, line);
  } else if (rec < 300) {
    process(rec, line);
  } else if (rec < 400) {
    streamData(rec, line);
  } else if (rec < 500) {
    componentData(rec, line);
  } else if (rec < 550) {
    place(rec, line, *ds.gxt500Data(), 0, 501);
  } else if (rec < 600) {
    // ignored
  } else if (rec < 700) {
    ds.KELDOutputDistributionData = true;
    if (program != "KELD") return;
    std::int16_t index = 0;
    ItemDataTypes& table = *ds.gxt600Data();
    if (rec == 603 || rec == 604) {
      std::int16_t& count = rec == 603 ? ds.KELDNumberOf603Records : ds.KELDNumberOf604Records;
      if (!placeRepeatLine(rec, line, table, count, index)) return;
    }
    place(rec, line, table, index, 601);
  } else if (rec < 800) {
    if (program == "KELD" || program == "VRAN" || program == "QORT") finData(rec, line);
  } else if (rec < 900) {
    if (program == "FURN") c.iIndex = (rec >= 810 && rec <= 859) ? add16(rec, -810) : 0;
    if (!indexFits(*ds.gxt800Data(), c.iIndex)) {
      refuseLine("index outside the 800 block", line);
      return;
    }
    place(rec, line, *ds.gxt800Data(), c.iIndex, 801);
  }
}

void Read::geometry(std::int16_t rec, std::string& line) {
  ReaderContext& c = ds.readerContext();
  const std::string& program = ds.ProgramName();
  auto countEarlier = [&] {
    return to16(std::count(c.colRecordHistory.begin(), c.colRecordHistory.end(), rec), "count");
  };
  std::int16_t index = c.iIndex;
  if (program == "KELD") {
    if (rec == 107) ds.KELDBundleRepeatFeature = true;
    if (rec == 108) {
      if (!placeRepeatLine(rec, line, *ds.gxtGeomData(), ds.KELDNumberOf108Lines, index)) return;
    } else {
      index = 0;
    }
    ds.KELDSymmetricalBundle = ds.KELDNumberOf108Lines == 0;
    if (rec == 110 && !bOldVersion) {
      auto value = [&](int col, std::int16_t blank, bool zeroIsBlank) {
        const std::string t = trimBlanks(deckField(line, col, 10));
        if (t.empty() || t == "*" || (zeroIsBlank && t == "0")) return blank;
        return round16(deckNumber(t), lineText(line));
      };
      ds.NumberOfKELDFinTypes = value(35, 1, false);
      ds.KELDTubeShape = value(45, 0, true);
      ds.KELDXSideMethod = value(55, 2, true);
    }
  } else if (program == "FURN") {
    if (rec == 161 || rec == 173) bFurnFuelLines = true;
    if (rec == 161 || rec == 173 || rec == 177) {
      index = fieldIndex(line);
    } else if (rec == 180) {
      c.iNumberOf180Records = add16(c.iNumberOf180Records, 1);
      index = fieldIndex(line);
    } else if (!((rec >= 162 && rec <= 165) || rec == 174 || rec == 175 || rec == 178 ||
                 (rec >= 181 && rec <= 195))) {
      index = 0;
    }
  } else if (program == "WESK") {
    if (rec == 102) c.iRecord102Value = round16(deckNumber(deckField(line, 5, 10)), lineText(line));
  } else if (program == "TANLO" || program == "QORT") {
    if (rec == 121 || rec == 131 || rec == 150 || rec == 151)
      index = countEarlier();
    else if (!(rec == 122 || rec == 132 || rec == 133))
      index = 0;
    c.colRecordHistory.push_back(rec);
  } else if (program == "TOLM") {
    index = countEarlier();
    c.colRecordHistory.push_back(rec);
  } else if (program == "GIRD") {
    if (rec == 111) index = fieldIndex(line);
  } else if (program == "VRAN") {
    if (rec == 111 || rec == 112)
      index = iLastRecNum == rec ? add16(index, 1) : std::int16_t{0};
    else if (rec == 115)
      index = (iLastRecNum == 115 || iLastRecNum == 116) ? add16(index, 1) : std::int16_t{0};
    else if (rec >= 117 && rec <= 130)
      index = 0;
    else if (rec == 131)
      index = fieldIndex(line);
    iLastRecNum = rec;
  }
  if (!indexFits(*ds.gxtGeomData(), index)) {
    refuseLine("index outside the geometry block", line);
    return;
  }
  c.iIndex = index;
  place(rec, line, *ds.gxtGeomData(), index, 101);
}


void Read::process(std::int16_t rec, std::string& line) {
  ReaderContext& c = ds.readerContext();
  const std::string& program = ds.ProgramName();
  ItemDataTypes& table = *ds.gxtProcessData();
  if (rec == 201) {
    c.sHeaderLine = line;
    c.bProcessOK = true;
    return;
  }
  if (rec == 202) {
    std::int16_t index;
    if (program == "TOLM" && bOldVersion) {
      std::string l = line;
      l.resize(std::max<std::size_t>(l.size(), 44), ' ');
      line = l.substr(0, 4) + "         1" + l.substr(4, 10) + l.substr(34, 10) + l.substr(24, 10) +
             l.substr(14, 10);
      ds.CreateExecutionFile = true;
      index = 0;
    } else if (program == "WESK") {
      index = 0;
    } else {
      index = streamFieldIndex(line, program == "KELD", 'X', false);
    }
    long limit = 0;  // streams allowed; 0 none set
    if (program == "TOLM") limit = 1;
    else if (program == "KELD" || program == "WESK" || program == "QORT" || program == "TANLO")
      limit = 2;
    else if (program == "VRAN" || program == "FURN")
      limit = 15;
    if ((limit > 0 && index + 1 > limit) || index < 0 || !indexFits(table, index))
      c.bProcessOK = false;
    if (!c.bProcessOK) {
      refusedBlock("process data", "Data for stream ", index + 1L);
      return;
    }
    if (iFirstStreams < index + 1) iFirstStreams = static_cast<std::int16_t>(index + 1);
    c.iIndex = index;
    place(201, c.sHeaderLine, table, index, 201);
    place(202, line, table, index, 201);
    return;
  }
  if (!c.bProcessOK) return;
  if (!indexFits(table, c.iIndex)) return;
  place(rec, line, table, c.iIndex, 201);
  if (program == "KELD" && c.iIndex == 1 && rec >= 250) {
    c.bPlacingCopy = true;
    place(rec, line, table, 0, 201);
    c.bPlacingCopy = false;
    if (rec == 250) {
      const std::string f = trimBlanks(deckField(line, 5, 10));
      ds.KELDXSideOption = f == "W" ? 1 : f == "G" ? 2 : 0;
      ds.OutputXSide = ds.KELDXSideOption == 2;
    }
  }
}

void Read::streamData(std::int16_t rec, std::string& line) {
  ReaderContext& c = ds.readerContext();
  const std::string& program = ds.ProgramName();
  if (rec == 301) {
    c.sHeaderLine = line;
    c.bStreamOK = true;
    c.i304Value = 0;
    c.bContinuationKept = false;
    return;
  }
  if (rec == 302) {
    const std::int16_t index = streamFieldIndex(line, program == "KELD", 'G', true);
    if (program == "TOLM") {
      const std::string head = c.sHeaderLine.substr(0, 10);
      if (index + 1 > 1 || contains(head, "COMP") || contains(head, "MIXT")) c.bStreamOK = false;
    } else if (program == "KELD" || program == "WESK" || program == "QORT" || program == "TANLO") {
      if (index + 1 > 2) c.bStreamOK = false;
    } else if ((program == "VRAN" || program == "FURN") && index + 1 > 15) {
      c.bStreamOK = false;
    }
    // The property tables hold streams 0 to 15 and ten pressure levels.
    if (index < 0 || index > 15 ||
        (index <= 15 && ds.NumberOfPressureLevels(index) >= 10))
      c.bStreamOK = false;
    if (!c.bStreamOK) {
      refusedBlock("stream data", "Data for stream ", index + 1L);
      return;
    }
    c.iIndex = index;
    ds.NumberOfPressureLevels(index, add16(ds.NumberOfPressureLevels(index), 1));
    c.iCurrentPressureLevel = ds.NumberOfPressureLevels(index);
    std::string header = c.sHeaderLine;
    sb_ReadPPStreamRecords(301, header, index, iPropertyUnits, ds);
    sb_ReadPPStreamRecords(302, line, index, iPropertyUnits, ds);
    c.bPhase312 = c.bPhase322 = c.bPhase332 = false;
    return;
  }
  if (rec == 300 || (rec >= 303 && rec <= 306)) {
    if (!c.bStreamOK) return;
    sb_ReadPPStreamRecords(rec, line, c.iIndex, iPropertyUnits, ds);
    if (rec == 304) {
      ItemDataType v;
      get(304, 6, c.iIndex, c.iCurrentPressureLevel, v);
      c.i304Value = v.iIntVal();
    }
    return;
  }
  if (rec <= 349) {
    if (!c.bStreamOK) return;
    sb_Read311Data(rec, line, c.iIndex, c.iContinuation, ds, c.iNextSlot);
    if (c.bPropertyFlag && (rec == 312 || rec == 322 || rec == 332)) {
      (rec == 312 ? c.bPhase312 : rec == 322 ? c.bPhase322 : c.bPhase332) = true;
      std::int16_t v = 2;
      if (c.bPhase312 && c.bPhase322 && c.bPhase332) v = 2;
      else if (c.bPhase312 && c.bPhase322) v = 0;
      else if (c.bPhase322 && c.bPhase332) v = 1;
      putInt(302, 6, c.iIndex, c.iCurrentPressureLevel, v);
    }
    return;
  }
  if (!c.bContinuationKept) c.iContinuation = 0;
  if (c.iIndex < 0 || c.iIndex > 15) return;
  sb_Read350Data(c.i304Value, rec, line, c.iIndex, c.iContinuation, ds);
  c.bContinuationKept = c.iContinuation != 0;
}

void Read::componentData(std::int16_t rec, std::string& line) {
  ReaderContext& c = ds.readerContext();
  const std::string& program = ds.ProgramName();
  if (rec == 401) {
    if (c.iComponentCount >= 20) {
      c.bComponentOK = false;
      refuseLine("more than 20 components", line);
      return;
    }
    c.sHeaderLine = line;
    c.iComponentCount = add16(c.iComponentCount, 1);
    ds.NumberOfDefinedComponents = c.iComponentCount;
    ds.NumberOf402Cards(c.iComponentCount, 0);
    c.bComponentOK = true;
    return;
  }
  if (rec == 402) {
    if (c.iComponentCount < 1) {
      c.bComponentOK = false;
      refuseLine("a 402 line without its 401 line", line);
      return;
    }
    // The component table holds line indexes 1 to 15 of a component.
    if (ds.NumberOf402Cards(c.iComponentCount) >= 15) {
      refuseLine("more 402 lines than the table holds", line);
      return;
    }
    ds.NumberOf402Cards(c.iComponentCount, add16(ds.NumberOf402Cards(c.iComponentCount), 1));
    const std::int16_t index = streamFieldIndex(line, program == "KELD", 'G', true);
    // The component tables hold streams 0 to 15.
    if (index < 0 || index > 15 || (program != "KELD" && index + 1 > 20)) c.bComponentOK = false;
    if (!c.bComponentOK) {
      refusedBlock("component data", "Data for component ", index + 1L);
      return;
    }
    c.iIndex = index;
    ds.NumberOfComponents(index, add16(ds.NumberOfComponents(index), 1));
    if (!c.sHeaderLine.empty()) {
      std::string header = c.sHeaderLine;
      sb_ReadPPTableRecords(401, header, 0, c.iComponentCount, ds);
    }
    sb_ReadPPTableRecords(402, line, ds.NumberOf402Cards(c.iComponentCount), c.iComponentCount,
                          ds);
    c.sHeaderLine.clear();
    c.bComp412 = c.bComp433 = false;
    RecordTypes& records = *ds.gxtPropertyRecords();
    const std::int16_t at = fn_iFindCombinedRecordInList(
        records, *ds.gxtPropertyItems(), to16(records.Count(), "count"), 301, ds);
    if (at >= 0)
      ds.gxtPropertyData()->Item(index, add16(records.Item(at)->iItemIndex, 2))->iIntVal(1);
    return;
  }
  if (!c.bComponentOK) return;
  if (rec == 400 || rec == 403 || rec == 404) {
    sb_ReadPPTableRecords(rec, line, 0, c.iComponentCount, ds);
    return;
  }
  // The component tables are kept in row 0 whatever stream the 402 lines
  // name; the writer writes them from there.
  sb_Read411Data(rec, line, 0, c.iComponentCount, c.iContinuation, ds);
  if (c.bPropertyFlag && (rec == 412 || rec == 433)) {
    (rec == 412 ? c.bComp412 : c.bComp433) = true;
    const std::int16_t v = c.bComp412 && c.bComp433 ? 2 : c.bComp412 ? 0 : c.bComp433 ? 1 : 2;
    putInt(402, 4, c.iIndex, c.iComponentCount, v);
  }
}

void Read::finData(std::int16_t rec, std::string& line) {
  ReaderContext& c = ds.readerContext();
  ItemDataTypes& table = *ds.gxt700Data();
  if (rec == 701) {
    if (!indexFits(table, ds.NumberOfFins) || ds.NumberOfFins >= kFinStates) {
      refuseLine("more fins than the table holds", line);
      return;
    }
    ds.NumberOfFins = add16(ds.NumberOfFins, 1);
    c.sHeaderLine = line;
    c.iFinIndex = add16(ds.NumberOfFins, -1);
    place(rec, line, table, c.iFinIndex, 701);
    return;
  }
  if (rec == 702) {
    const std::int16_t fin = ds.ProgramName() == "VRAN"
                                 ? round16(deckNumber(trimBlanks(deckField(line, 5, 10))) - 1,
                                           lineText(line))
                                 : add16(ds.NumberOfFins, -1);
    if (fin < 0 || fin >= kFinStates || !indexFits(table, fin)) {
      refuseLine("fin outside the table", line);
      return;
    }
    c.iFinIndex = fin;
    ds.Record710State[static_cast<std::size_t>(fin)] = -1;
    if (ds.NumberOfFins < fin + 1) ds.NumberOfFins = static_cast<std::int16_t>(fin + 1);
    place(701, c.sHeaderLine, table, fin, 701);
    place(702, line, table, fin, 701);
    return;
  }
  if (c.iFinIndex < 0 || c.iFinIndex >= kFinStates || !indexFits(table, c.iFinIndex)) return;
  if (rec == 710) {
    auto& state = ds.Record710State[static_cast<std::size_t>(c.iFinIndex)];
    state = add16(state, 1);
  }
  place(rec, line, table, c.iFinIndex, 701);
}

// ---- START line ----

void Read::startLine(std::string& line) {
  const std::string& program = ds.ProgramName();
  // The engine's columns are KELD's: a sibling program's START line keeps its own.
  if (program == "KELD") line = startLineInEngineColumns(line);
  NewItemTypes& items = *ds.gxtItems();
  const std::string token =
      trimBlanks(items.Item(ds.gxtStartData()->Item(0, 0)->iItemIndex())->sStrDef);
  auto first = items.Item(0);
  const std::string fileToken = trimBlanks(deckField(line, first->iInpOffset, first->iInpSize));
  bOldVersion = token.empty() || !contains(line, token);
  if (bOldVersion) {
    if (program == "TOLM") {
      if (contains(fileToken, "TOLM4") || contains(fileToken, "TOLM5")) {
        bOldVersion = false;
      } else {
        platform::messageBox(
            "The file was produced for an earlier version of TOLM.\r\n\r\n"
            "TOLM4: Data will be imported and converted to TOLM5 format.\r\n"
            "TOLM3: Geometry and process data will be imported, but you will need to re-enter "
            "physical properties.",
            "", platform::kMbOk);
        std::string l = line;
        l.resize(std::max<std::size_t>(l.size(), 26), ' ');
        line = "START " + token + " " + l.substr(6, 4) + l.substr(24, 2) + l.substr(10, 4) +
               l.substr(20, 4) + (l.size() > 26 ? l.substr(26) : std::string());
        ds.CreateExecutionFile = true;
      }
    } else if (program == "QORT" || program == "TANLO") {
      if (contains(fileToken, "QORT5")) bOldVersion = false;
    } else if (program == "FURN") {
      const float version = fileToken.size() > 4 ? ds.CIntlSafeSng(fileToken.substr(4)) : 0.0f;
      if (version > 1.5f) {
        bOldVersion = false;
      } else {
        std::vector<std::string> all = lines.all();
        if (readerOutSeams().sb_SetHeaterConfigurationKeyword(ds, all, line) == 1)
          raise(ErrorKind::File, "Error reading file");
        platform::messageBox(
            "The file was produced for an earlier version of FURN.\r\n\r\n"
            "FURN1: Data will be imported and converted to FURN2 format.\r\n"
            "       If you save this file it will not be readable by FURN1\r\n"
            "       unless you manually edit the file.\r\n"
            "       See FURN help topic \"Deprecated Input\" (can be jumped to\r\n"
            "       from \"Running FURNv1.5 Input Data Sets\" which is in\r\n"
            "       \"Introduction to FURN\").",
            "", platform::kMbOk);
        line = "START " + token + (line.size() > 11 ? line.substr(11) : std::string());
      }
    }
  }
  if (program == "KELD") {
    if (contains(fileToken, "KELD5")) {
      bOldVersion = true;
      ds.CreateExecutionFile = true;
      platform::messageBox(
          "The file was produced for an earlier version of KELD.\r\n\r\n"
          "Please save the file when requested.",
          "", platform::kMbOk);
    } else {
      bOldVersion = false;
    }
  }
}

// ---- lines ----

// A file in UTF-16 (by its byte-order mark, or a first "<" beside a zero
// byte, as an XML file without one begins) as UTF-8 text; nothing for any
// other text. An odd count of bytes after the mark is refused.
std::optional<std::string> utf8OfUtf16(const std::string& text) {
  bool little;
  std::size_t from = 2;
  if (text.size() >= 2 && text[0] == '\xFF' && text[1] == '\xFE') {
    little = true;
  } else if (text.size() >= 2 && text[0] == '\xFE' && text[1] == '\xFF') {
    little = false;
  } else if (text.size() >= 2 && text[0] == '<' && text[1] == '\0') {
    little = true, from = 0;
  } else if (text.size() >= 2 && text[0] == '\0' && text[1] == '<') {
    little = false, from = 0;
  } else {
    return std::nullopt;
  }
  if ((text.size() - from) % 2 != 0) raise(ErrorKind::File, "the UTF-16 file ends in half a character");
  std::u16string units;
  units.reserve((text.size() - from) / 2);
  for (std::size_t i = from; i + 1 < text.size(); i += 2) {
    const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
    units.push_back(static_cast<char16_t>(little ? a | (b << 8) : (a << 8) | b));
  }
  return platform::utf16ToUtf8(units);
}

// The whole file as its bytes, read at once (a file above the cap is
// refused before it is read).
std::string fileBytes(const std::string& path) {
  std::string error;
  platform::ReadFault fault = platform::ReadFault::None;
  std::optional<std::string> bytes = platform::readWholeFile(path, kMaxFileBytes, &error, &fault);
  if (bytes) return std::move(*bytes);
  if (fault == platform::ReadFault::Missing) raise(ErrorKind::File, "File not found");
  if (fault == platform::ReadFault::TooLarge)
    raise(ErrorKind::File, "the file is larger than a deck may be");
  raise(ErrorKind::File, error);
}

// The lines of a file in the XML form are the deck's 8-bit text: a file
// declared ISO-8859-1 on its first line holds it already; any other is
// UTF-8, whose characters go back to ISO-8859-1 ("?" for one beyond it).
bool xmlLinesInUtf8(const std::string& text) {
  const std::string first = text.substr(0, text.find_first_of("\r\n"));
  return !(first.rfind("<?xml", 0) == 0 && contains(upper(first), "ISO-8859-1"));
}

void readStreamLines(QRIStream& stream, std::vector<std::string>& lines) {
  std::string line;
  while (qriReadLine(stream, line)) {
    if (lines.size() >= kMaxLines) raise(ErrorKind::File, "more than the lines a deck may hold");
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    lines.push_back(line);
    const std::string u = upper(trimBlanks(line));
    if (contains(u, "EXEC") || contains(u, "FINI")) break;
  }
}

// The version of a document in the XML form (the root's VerMajor and
// VerMinor); false, with both 0, when it does not parse.
bool parseVersion(const XmlParseResult& r, std::int16_t& major, std::int16_t& minor,
                  std::string* error = nullptr) {
  major = minor = 0;
  if (!r.root) {
    if (error) *error = r.error;
    return false;
  }
  auto number = [](const std::string* text) -> std::int16_t {
    if (text == nullptr) return 0;
    const double n = deckNumber(*text);
    return (n >= -32768.0 && n <= 32767.0) ? round16(n, "version") : std::int16_t{0};
  };
  major = number(r.root->attribute("VerMajor"));
  minor = number(r.root->attribute("VerMinor"));
  return true;
}

void Read::afterLines() {
  ReaderContext& c = ds.readerContext();
  // 9. Units of the property blocks.
  int k = 0;
  for (std::int16_t s = 0; s <= 15; ++s)
    for (std::int16_t p = 0; p < ds.NumberOfPressureLevels(s) && p <= 10; ++p) {
      ++k;
      if (k < ds.UBound_UnitsCurrentBlocks())
        ds.UnitsCurrentBlocks(static_cast<std::int16_t>(k), 3, iPropertyUnits[s][p]);
    }
  // 10. Conversions of older versions.
  convertAfterReading(ds, {bOldVersion, bOldQortFile, bExchangerData, bFurnFuelLines});
  // 11. Single pressure levels.
  c.iCurrentPressureLevel = 1;
  if (ds.NeedPPP())
    for (std::int16_t s = 0; s < iFirstStreams && s <= 15; ++s) {
      if (ds.NumberOfPressureLevels(s) != 1) continue;
      ItemDataType v;
      get(301, 3, s, 1, v);
      const double n = deckNumber(v.sStrVal());
      if (n != 1 && n != 8 && n != 9) {
        ItemDataType one;
        one.iIntVal(1);
        one.sStrVal("1");
        put(301, 2, s, 1, one);
      }
    }
  // 12.
  if (ds.NumberOfStreams() < iFirstStreams) ds.NumberOfStreams(iFirstStreams);
  // 13.
  sb_ReadReqValues(ds);
  // 14.
  if (ds.ProgramName() != "WESK" && ds.ProgramName() != "TOLM") {
    NewItemTypes& items = *ds.gxtItems();
    for (std::int32_t i = 0; i < items.Count(); ++i) {
      auto def = items.Item(static_cast<std::int16_t>(i));
      if (def->iInpRecNum != 0 || def->iItemNumber != 9) continue;
      ItemDataTypes& start = *ds.gxtStartData();
      if (i < start.Count()) start.Item(0, static_cast<std::int16_t>(i))->RaiseModifiedEvent();
      break;
    }
  }
  // 15. Units of unread streams.
  ItemDataType units;
  get(201, 2, 0, 0, units);
  for (std::int16_t s = iFirstStreams; s <= 14; ++s) {
    ItemDataType copy;
    copy.CopyItem(units);
    put(201, 2, s, 0, copy);
    ds.UnitsCurrentBlocks(s, 2, add16(units.iIntVal(), 1));
  }
}

}  // namespace

void sb_ReadXMLFileVersion(const std::string& sFileName, std::int16_t& iMajor,
                           std::int16_t& iMinor) {
  parseVersion(parseXmlFile(sFileName), iMajor, iMinor);
}

void sb_ReadInputCards(const std::string& sFileName, DBDataSet& ds, QRIStream* qriStream) {
  ReadWriteSession session(ds, "sb_ReadInputCards");
  ReaderContext& c = ds.readerContext();
  Read r{ds, sFileName, false, {}, {}};
  r.storage = ds.StructuredStorage;
  // Every exit puts the pointer and the warning switch back.
  struct Restore {
    DBDataSet& ds;
    std::optional<platform::BusyPointer> busy;
    ~Restore() { ds.SuppressWarningsCurrent = 0; }
  } restore{ds, std::nullopt};

  // 1. Preparation.
  r.iFirstStreams = ds.NumberOfStreams();
  ds.SuppressWarningsCurrent = 1;
  c.resetForRead();
  restore.busy.emplace();
  ds.FatalErrorFound = false;
  ds.ErrorReadingStart = false;
  // A read after a failed one starts clear.
  ds.ErrorReadingInputFile = false;
  ds.ReadRefusal.clear();
  ds.NumberOfFins = 0;
  ds.Record710State.fill(0);
  ds.KELDNumberOf108Lines = 0;
  ds.KELDNumberOf603Records = 0;
  ds.KELDNumberOf604Records = 0;
  ds.NumberOfKELDFinTypes = 0;
  ds.KELDTubeShape = 0;
  ds.KELDXSideMethod = 2;
  for (std::int16_t s = 0; s <= 14; ++s) {
    ds.NumberOfComponents(s, 0);
    ds.NumberOfPressureLevels(s, 0);
  }
  ds.StreamData.reset();
  ds.OutputOptionData = true;

  try {
    // The material entries are in place before any line is placed, so that
    // the material codes of a deck read into a newly loaded data set are
    // kept (the fill after reading finds them there and adds nothing).
    if (ds.hasItemDefinitions()) sb_FillMaterialEnumerations(ds);
    // 2 to 6. The lines.
    if (!r.storage) {
      // The file is read once; only a text that begins as markup is parsed
      // as XML (from its bytes as read, which may be UTF-16). A plain deck
      // has version 0.0.
      std::string text = fileBytes(sFileName);
      std::string utf16;  // the bytes as read, when the file is in UTF-16
      if (auto utf8 = utf8OfUtf16(text)) {
        utf16.swap(text);
        text = std::move(*utf8);
      }
      std::int16_t major = 0, minor = 0;
      if (platform::beginsAsMarkup(text)) {
        std::string xmlError;
        r.xmlFile =
            parseVersion(parseXmlText(utf16.empty() ? text : utf16), major, minor, &xmlError);
        // A file meant as the XML form that does not parse is no plain deck.
        if (!r.xmlFile)
          raise(ErrorKind::File,
                "the input file " + sFileName + " cannot be read as XML: " + xmlError);
      }
      std::string().swap(utf16);
      if (ds.ProgramName() == "QORT" && major >= 5 && !(major == 5 && minor < 10))
        r.bOldQortFile = false;
      const bool toLatin1 = r.xmlFile && xmlLinesInUtf8(text);
      r.lines.setText(std::move(text), toLatin1);
      // The XML form's configuration; its deck lines are read below like any deck.
      if (r.xmlFile) readerOutSeams().sb_ReadXMLInputDocument(sFileName, ds, r.bExchangerData);
    } else {
      if (qriStream == nullptr) raise(ErrorKind::InvalidArgument, "no storage stream");
      std::vector<std::string> streamLines;
      readStreamLines(*qriStream, streamLines);
      r.lines.setLines(std::move(streamLines));
    }

    // 7. The line loop.
    std::string raw, line;
    long lineNumber = 0, run = 0;
    std::int16_t runRecord = -1;
    while (r.lines.next(raw)) {
      ++lineNumber;
      if (raw.size() > kMaxLineLength) {
        r.current = raw.substr(0, 80);
        raise(ErrorKind::File, "line " + std::to_string(lineNumber) + " is longer than " +
                                   std::to_string(kMaxLineLength) +
                                   " characters, more than a deck line can hold:");
      }
      r.current = raw;
      line.assign(trimmedBlanks(raw));
      std::int16_t rec = -1;
      // The markup of the XML form around the deck is no line of it, as for
      // the engine's reader.
      if ((r.xmlFile && platform::isXmlFormMarkupLine(raw)) || line.rfind('*', 0) == 0 ||
          raw.rfind("  ", 0) == 0) {
        rec = -1;
      } else if (!beginsNoCase(line, "START")) {
        const std::string_view head = std::string_view(line).substr(0, 4);
        if (head == "CHAN" || head == "EXEC" || head == "FINI") break;
        const double n = deckNumber(deckField(line, 1, 3));
        rec = n == 0 ? std::int16_t{-1} : round16(n, [&] { return lineText(line); });
      } else {
        rec = 0;
        r.bStartFound = true;
        if (!contains(upper(line), "FIX")) c.bFreeFormat = true;
      }
      r.current = line;
      if (c.bFreeFormat && rec != -1) line = convertFreeToFixedOrRaise(line, ds.ProgramName());
      r.current = line;
      if (rec > 0 && !r.bStartFound) {
        // Fatal and silent: the read ends here with no box; a writer asked
        // to save this data set is refused with this text.
        ds.FatalErrorFound = true;
        ds.ErrorReadingInputFile = true;
        ds.ReadRefusal = sFileName + "  a record line comes before the START line: " + line;
        return;
      }
      if (rec == -1) continue;
      run = rec == runRecord ? run + 1 : 1;
      runRecord = rec;
      if (run > kMaxRecordRun)
        raise(ErrorKind::File, "record " + std::to_string(rec) + " is repeated more than " +
                                   std::to_string(kMaxRecordRun) + " times from line " +
                                   std::to_string(lineNumber - kMaxRecordRun) +
                                   ", more lines than a case can hold:");
      if (rec == 0) {
        r.startLine(line);
        r.current = line;
        sb_PlaceRecordLine(0, line, lastPosition(*ds.gxtStartData()), *ds.gxtStartData(), 0, 1,
                           ds);
        if (ds.FatalErrorFound) {
          ds.ErrorReadingStart = true;
          ds.ReadRefusal = sFileName + "  the START line was refused: " + line;
          return;
        }
      } else {
        r.dispatch(rec, line);
      }
    }
    r.current.clear();
    // A file without a case (empty, only FINISH, no START line) is no input
    // file of a case: it is not read as an empty one.
    if (!r.bStartFound) raise(ErrorKind::File, "the file holds no START line, so no case");
    // 9 to 16.
    r.afterLines();
  } catch (const std::exception& e) {
    ds.ErrorReadingInputFile = true;
    ds.ReadRefusal = sFileName + "  " + e.what() + " " + r.current;
    if (!r.storage) platform::messageBox(ds.ReadRefusal, "", platform::kMbOk);
  }
}

void refuseLine(const std::string& why, const std::string& line) {
  platform::messageBox("Input line refused (" + why + "):\r\n" + line, "", platform::kMbOk);
}

void refuseValue(const std::string& why, const std::string& line) {
  platform::messageBox("Input value refused (" + why + "):\r\n" + line, "", platform::kMbOk);
}

}  // namespace keld::datamodel
