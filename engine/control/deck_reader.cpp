#include "engine/control/deck_reader.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_control.h"
#include "engine/control/deck_rows.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "platform/fileio.h"
#include "platform/xml_form_lines.h"

namespace keld::engine {

namespace {

// Highest record number of a deck line.
constexpr int kLastRecord = 710;
// Message of a run type that the START line does not name.
constexpr int kRunTypeMessage = 12;
// Warnings of the reader for input it cannot take as given.
constexpr int kNoNumberMessage = 13;
constexpr int kPropertyLimitMessage = 14;
// A record given more often in a case than a case holds (the lines of one
// record are counted in 16 bits), and a line beyond the 80 columns of a line.
constexpr int kRepeatedRecordMessage = 16;
constexpr int kMostLinesOfARecord = 32767;
constexpr int kLongLineMessage = 17;
// A number too small in size for a normal single, read as 0.
constexpr int kTinyNumberMessage = 18;
// Largest value the property package takes; a larger one reads as not given.
constexpr float kPropertyLimit = 1.0e15f;
constexpr int kFirstPropertyRecord = 301;
constexpr int kLastPropertyRecord = 441;
// The 710 line index stops here: no sub-record letter lies beyond Z.
constexpr int kLastCurveLine = 27;
// Forms of the deck file (deckReader.deckForm).
constexpr int kDeckFormUnknown = 0;
constexpr int kDeckFormPlain = 1;
constexpr int kDeckFormXml = 2;
// The echo of a line: its first columns after an indent.
constexpr std::size_t kEchoIndent = 5;
constexpr std::size_t kEchoColumns = 75;

// Calculation option of a run type of the START line, or -1 when the word is
// no run type.
int runTypeOption(std::string_view runType) {
  struct RunType {
    const char* word;
    int option;
  };
  static constexpr RunType kRunTypes[] = {
      {"SIM0 ", 0}, {"SIM1 ", 1}, {"SIM2 ", 2}, {"SIM3 ", 3}, {"SIM4 ", 4}, {"SIM5 ", 5},
      {"SIM6 ", 6}, {"SIM7 ", 7}, {"CHEC ", 8}, {"SIMU ", 9}, {"SIMUL", 9}, {"DESI ", 10},
  };
  for (const RunType& t : kRunTypes) {
    if (runType == t.word) return t.option;
  }
  return -1;
}

bool toLineprinter() { return qcntrl.INOUTQ == 2 && qdvice.MWOUTQ >= 2; }
bool toEightyColumn() { return qcntrl.INOUTQ == 2 && qdvice.MWOUTQ != 2; }

// The heading of the input lines of a case, at its START line.
void printInputHeading() {
  static const Layout kInputFile(R"L(/, " INPUT FILE: ", A108)L");
  static const Layout kSupplied(R"L(/, "     THE FOLLOWING DATA INPUT LINES WERE SUPPLIED", /)L");
  if (toLineprinter()) {
    engineSeams().WRTHDR(7, 1, 1);
    writeFormatted(qdvice.MLNPRQ, kSupplied);
  }
  if (toEightyColumn()) {
    const std::string_view path(qcntrl.inputPath);
    const std::size_t length = static_cast<std::size_t>(LENNAM(path) - 1);
    writeFormatted(qdvice.MVDUSQ, kInputFile, {path.substr(0, length)});
    writeFormatted(qdvice.MVDUSQ, kSupplied);
  }
}

// Echo of a line read: five blanks and columns 1-75, as the layout "5X, A"
// writes them. The line is formed once and the same record goes to both
// units.
void echoLine(const DeckLine& line, bool finish) {
  if (qcntrl.INOUTQ != 2) return;  // neither unit takes the echo
  std::array<char, kEchoIndent + kEchoColumns> echo;
  const std::size_t columns = std::min(line.text.size(), kEchoColumns);
  std::fill_n(echo.begin(), kEchoIndent, ' ');
  std::copy_n(line.text.begin(), columns, echo.begin() + kEchoIndent);
  const std::string_view record(echo.data(), kEchoIndent + columns);
  if (toLineprinter()) {
    if (!finish) engineSeams().WRTHDR(1, 1, 0);
    platform::writeRecord(qdvice.MLNPRQ, record);
  }
  if (toEightyColumn()) platform::writeRecord(qdvice.MVDUSQ, record);
}

// The run type that could not be recognised, printed below its message to the
// message's destinations.
void printRunTypeMessage(std::string_view runType) {
  static const Layout kWord("A19, A");
  MSGPRT(kRunTypeMessage, 0, 1);
  const FmtValues values{fixedText(" RUN TYPE GIVEN:", 19), "\"" + std::string(runType) + "\""};
  if (toEightyColumn()) writeFormatted(qdvice.MVDUSQ, kWord, values);
  if (toLineprinter()) writeFormatted(qdvice.MLNPRQ, kWord, values);
  writeFormatted(qdvice.MWARNQ, kWord, values);
}

// A warning of the reader about the line just echoed, with its values.
void warnAboutLine(int number, std::initializer_list<int> values) {
  storeMessage(number, {}, values);
  MSGPRT(number, 0, 2);
}

// Hands a line to the property package's line reader. The package may split
// the line again into up to twelve values, which it hands back; a value above
// the package's limit reads there as not given, and the user is told so.
void passToPackage(int mode, int code, const FArray<float, kFieldCount>& values,
                   std::string_view line) {
  DeckReaderData& r = deckReader;
  std::array<float, 12> twelve;
  twelve.fill(kUnset);
  std::copy(values.begin(), values.end(), twelve.begin());
  engineSeams().PPRDIN(std::span<int, 7>(r.deviceList.data(), kDeviceListSize), mode, code,
                       std::span<float, 12>(twelve), line, std::span<int, 3>(r.IERRDT.data(), 3));
  if (code < kFirstPropertyRecord || code > kLastPropertyRecord) return;
  for (std::size_t k = 0; k < twelve.size(); ++k) {
    if (twelve[k] > kPropertyLimit) {
      warnAboutLine(kPropertyLimitMessage, {static_cast<int>(k) + 1, code});
    }
  }
}

// A record line that fills a row of the input blocks: its fields are numbers
// (or keywords), apart from the name items of lines 250 and 258. The key,
// item-title and comment lines and the property lines (which the property
// package reads by its own rules) are not.
bool numericRecord(int record) {
  return (record >= 6 && record <= 21) || (record >= 102 && record <= 170) ||
         (record >= 202 && record <= 270) || (record >= 602 && record <= 700) ||
         (record >= 702 && record <= 710);
}

// A field of a row line that held no number and no keyword reads as not
// given; the user is told which.
void warnAboutUnreadField(const DeckLine& line) {
  if (line.unreadField == 0 || !numericRecord(line.record)) return;
  warnAboutLine(kNoNumberMessage, {line.unreadField, line.record, line.unreadColumn});
}

// A field of a line whose values the reader stores that held a number too
// small for a normal single reads as 0; the user is told which. The property
// package reads its other lines by its own number rule.
void warnAboutTinyField(const DeckLine& line) {
  if (line.tinyField == 0) return;
  if (!numericRecord(line.record) && line.record != 302 && line.record != 402) return;
  warnAboutLine(kTinyNumberMessage, {line.tinyField, line.record, line.tinyColumn});
}

void storeRow(InputArray array, int row, const FArray<float, kFieldCount>& values) {
  InputBlocks& b = inputBlocks;
  for (int k = 1; k <= kFieldCount; ++k) {
    const float v = values(k);
    switch (array) {
    case InputArray::DTOP: b.DTOP(k, row) = v; break;
    case InputArray::DTGM: b.DTGM(k, row) = v; break;
    case InputArray::DTPR: b.DTPR(k, row) = v; break;
    case InputArray::DTDS: b.DTDS(k, row) = v; break;
    case InputArray::DTPF: b.DTPF(k, row) = v; break;
    }
  }
}

// Copies the six values into the row of the block that the line fills.
void copyRow(int blockCode, const DeckLine& line, int subRecord) {
  const int row = RECROW(blockCode, line.record, subRecord);
  if (row > 0) storeRow(blockArray(blockCode), row, line.values);
}

// A fin data name of record 250 or 258: a lone "*" counts as blank; a name
// sets its item to 1.
void applyName(int name, float& item) {
  std::string& text = deckReader.names(name);
  if (text == "*" + blankText(9)) text = blankText(10);
  if (text != blankText(10)) item = 1.0f;
}

// A second block of a kind that a case holds once.
void secondBlock(int message, int& status) {
  status = 1;
  MSGPRT(message, 0, 1);
}

void zeroBlockCounters() {
  DeckReaderData& r = deckReader;
  r.optionsBlocks = 0;
  r.geometryBlocks = 0;
  r.processBlocks = 0;
  r.performanceBlocks = 0;
  r.distributionBlocks = 0;
  r.processSide = 0;
  r.tubesideRead = false;
  r.xsideRead = false;
  r.processUnitSet = 1;
  r.processTitle = blankText(kBlockTitleWidth);
  r.curveLine = 0;
  r.recordLines.fill(0);
  r.longLineReported = false;
}

// A line beyond 80 columns: its length, and its first columns below the
// warning, once a case (the reading takes the columns it always takes).
void warnAboutLongLine(const DeckLine& line) {
  DeckReaderData& r = deckReader;
  if (line.longLength == 0 || r.longLineReported) return;
  r.longLineReported = true;
  const int length = static_cast<int>(std::min<std::size_t>(line.longLength, 999999999));
  storeMessage(kLongLineMessage, {}, {length});
  MSGPRT(kLongLineMessage, 0, 2);
  std::string start = line.text.substr(0, 40);
  for (char& c : start) {
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') c = '?';
  }
  static const Layout kStart("A19, A");
  const FmtValues values{fixedText(" LINE BEGINS:", 19),
                         "\"" + std::string(trimRight(start)) + "\""};
  if (toEightyColumn()) writeFormatted(qdvice.MVDUSQ, kStart, values);
  if (toLineprinter()) writeFormatted(qdvice.MLNPRQ, kStart, values);
  writeFormatted(qdvice.MWARNQ, kStart, values);
}

// Counts a record line of the case. The line past the most that a case holds
// of one record makes the case fatal; the record's lines after it are not
// read (false), nor echoed.
bool countRecordLine(const DeckLine& line, int& status, bool& stop) {
  int& count = deckReader.recordLines[static_cast<std::size_t>(line.record)];
  if (count > kMostLinesOfARecord) return false;
  if (++count <= kMostLinesOfARecord) return true;
  echoLine(line, false);
  status = 1;
  storeMessage(kRepeatedRecordMessage, {}, {line.record});
  MSGPRT(kRepeatedRecordMessage, 0, 1);
  stop = true;
  return false;
}

// The START line of a case. Returns false when the case cannot be read.
bool startCase(const DeckLine& line, int& jexec, int& status) {
  DeckReaderData& r = deckReader;
  if (r.ICNTRL == 1) MSGPRT(2, 0, status);
  // The tokens come from this line alone: a START line that cannot be read
  // leaves them blank rather than those of an earlier case.
  r.programTag = blankText(5);
  r.runType = blankText(5);
  r.runIdent = blankText(5);
  RDCTRL(line.text);

  if (r.programTag == "KELD5") {
    qcntrl.JPROGQ = 1;
  } else if (r.programTag == "KELD6") {
    qcntrl.JPROGQ = 2;
  } else {
    status = 1;
    MSGPRT(3, 0, 1);
    return false;
  }
  const int option = runTypeOption(r.runType);
  if (option >= 0) qcntrl.JOPTNQ = option;

  zeroBlockCounters();
  CLRINP(jexec);
  qcntrl.RUNID = r.runIdent;
  printInputHeading();
  FArray<float, kFieldCount> unset;
  unset.fill(kUnset);
  passToPackage(0, fixedFormat(r.readWidth) ? 2 : 72, unset, line.text);
  echoLine(line, false);

  // A run type that is not recognised makes the case fatal; the calculation
  // option of an earlier case is never taken for it.
  if (option < 0) {
    status = 1;
    printRunTypeMessage(r.runType);
    return false;
  }
  return true;
}

// A line of the markup of a deck file in the XML form: the file's first
// line that is not blank decides its form, as the data model's reader
// decides it.
bool isMarkup(std::string_view record) {
  int& form = deckReader.deckForm;
  if (form == kDeckFormUnknown) {
    if (record.find_first_not_of(" \t\r") == std::string_view::npos) return false;
    form = platform::beginsAsMarkup(record) ? kDeckFormXml : kDeckFormPlain;
  }
  return form == kDeckFormXml && platform::isXmlFormMarkupLine(record);
}

}  // namespace

void RDLINE(int unit, int readWidth, DeckLine& line) {
  // The record's storage is kept from one line to the next.
  thread_local std::string record;
  if (!platform::readRecordInto(unit, record)) {
    line.status = kEndOfDeck;
    line.record = 0;
    line.longLength = 0;
    line.markup = false;
    return;
  }
  splitDeckLine(record, readWidth, deckReader.names, line);
  line.markup = isMarkup(record);
  const bool blankBeyond =
      record.size() <= static_cast<std::size_t>(kLineWidth) ||
      record.find_first_not_of(" \r", static_cast<std::size_t>(kLineWidth)) == std::string::npos;
  line.longLength = blankBeyond ? 0 : record.size();
}

int RECROW(int blockCode, int record, int subRecord) {
  const int row = findRow(blockCode, record, subRecord);
  if (row == 0) MSGPRT(5, 0, 2);
  return row;
}

void RDRECD(const DeckLine& line, int& status) {
  DeckReaderData& r = deckReader;
  InputBlocks& b = inputBlocks;
  const int record = line.record;
  int unitSet = 1;
  std::string title;

  if (record == 1) {
    if (r.optionsBlocks > 0) return secondBlock(6, status);
    if (RDBKEY(record, "OPTS", r.optionsBlocks, 1, line.text, unitSet, title)) {
      qcntrl.JUNIT(0) = unitSet;
      b.BLKTXT(1) = title;
    }
  } else if (record == 2) {
    RDITEM(line.text);
  } else if (record >= 3 && record <= 5) {
    const std::size_t from = column(line.text, 1) == ' ' ? 5 : 4;
    qcntrl.OPTCOM[static_cast<std::size_t>(record - 3)] = line.text.substr(from, 64);
  } else if (record >= 6 && record <= 21) {
    copyRow(kBlockOptions, line, line.subRecord);
    const int lines = integerPart(b.DTOP(4, 1) + 0.00001f);
    if (lines >= 30 && lines <= 120) qdvice.MLNMXQ = std::min(lines, 85);
  } else if (record == 101) {
    if (r.geometryBlocks > 0) return secondBlock(7, status);
    if (RDBKEY(record, "GEOM", r.geometryBlocks, 1, line.text, unitSet, title)) {
      qcntrl.JUNIT(1) = unitSet;
      b.BLKTXT(2) = title;
    }
  } else if (record >= 102 && record <= 170) {
    copyRow(kBlockGeometry, line, line.subRecord);
  } else if (record == 201) {
    if (r.processBlocks >= 2) return secondBlock(8, status);
    RDBKEY(record, "PROC", r.processBlocks, 2, line.text, r.processUnitSet, r.processTitle);
  } else if (record == 202) {
    const bool tubeside = integerPart(line.values(1)) < 2;
    bool& sideRead = tubeside ? r.tubesideRead : r.xsideRead;
    if (sideRead) return secondBlock(tubeside ? 9 : 10, status);
    sideRead = true;
    r.processSide = tubeside ? 1 : 2;
    qcntrl.JUNIT(tubeside ? 2 : 3) = r.processUnitSet;
    b.BLKTXT(tubeside ? 3 : 4) = r.processTitle;
    copyRow(kBlockGeometry + r.processSide, line, line.subRecord);
  } else if (record >= 203 && record <= 270) {
    // Before the first 202 line the search runs over the geometry rows and
    // finds none.
    copyRow(kBlockGeometry + r.processSide, line, line.subRecord);
  } else if (record >= 301 && record <= 441) {
    if (record == 302 && integerPart(line.values(1) + 0.00001f) == 1) {
      const int table = integerPart(line.values(3) + 0.00001f);
      b.DTPR(6, 1) = table <= 0 ? 1.0f : table == 1 ? 3.0f : 2.0f;
    }
    passToPackage(record == 302 || record == 402 ? 1 : -1, record, line.values, line.text);
  } else if (record == 601) {
    if (r.distributionBlocks > 0) return secondBlock(11, status);
    if (RDBKEY(record, "DIST", r.distributionBlocks, 1, line.text, unitSet, title)) {
      qcntrl.JUNIT(46) = unitSet;
      b.BLKTXT(5) = title;
    }
  } else if (record >= 602 && record <= 700) {
    copyRow(kBlockDistribution, line, line.subRecord);
  } else if (record == 701) {
    if (RDBKEY(record, "PERF", r.performanceBlocks, kPerformanceCurves, line.text, unitSet,
               title)) {
      b.BLKTXT(kBlockDistribution + r.performanceBlocks) = title;
    }
    r.curveLine = -1;
  } else if (record >= 702 && record <= 709) {
    copyRow(kBlockDistribution + r.performanceBlocks, line, line.subRecord);
  } else if (record == 710) {
    // The 710 lines of a curve fill its 710, 710A, ... rows in the order read,
    // whatever letter they carry.
    r.curveLine = std::min(r.curveLine + 1, kLastCurveLine);
    copyRow(kBlockDistribution + r.performanceBlocks, line, r.curveLine);
  } else {
    MSGPRT(5, 0, status);
  }
}

void RDCASE(int& jexec, int& jinput, int& status) {
  DeckReaderData& r = deckReader;
  r.ICNTRL = 0;
  r.readWidth = kWidthBeforeStart;
  DeckLine line;

  while (jinput == 2 && r.ICNTRL < 2) {
    RDLINE(qdvice.MREADQ, r.readWidth, line);
    if (line.status == kEndOfDeck) {
      status = 1;
      MSGPRT(1, 0, 1);
      return;
    }
    if (line.markup) continue;
    const int kind = line.code1;
    const bool recordLine = kind >= 0 && kind <= 9;
    if (kind != kCodeStart) warnAboutLongLine(line);
    if (recordLine ? (line.record < 1 || line.record > kLastRecord)
                   : (kind < kCodeStart || kind > kCodeComment)) {
      continue;
    }

    if (kind == kCodeStart) {
      const bool started = startCase(line, jexec, status);
      warnAboutLongLine(line);  // after the START line's echo, in its case
      if (!started) return;
      continue;
    }
    if (recordLine) {
      bool stop = false;
      if (!countRecordLine(line, status, stop)) {
        if (stop) return;
        continue;
      }
    }
    echoLine(line, kind == kCodeFinish);

    if (recordLine) {
      warnAboutUnreadField(line);
      warnAboutTinyField(line);
      RDRECD(line, status);
      if (line.record == 250) {
        applyName(1, inputBlocks.DTPR(4, 27));
        applyName(2, inputBlocks.DTPR(6, 27));
      } else if (line.record == 258) {
        applyName(3, inputBlocks.DTPR(2, 35));
        applyName(4, inputBlocks.DTPR(4, 35));
      }
      if (status != 2) return;
      continue;
    }
    switch (kind) {
    case kCodeExec:
      RDCTRL(line.text);
      jexec = 2;
      jinput = 2;
      break;
    case kCodeChan:
      RDCTRL(line.text);
      status = 1;
      MSGPRT(4, 0, 1);
      return;
    case kCodeFinish: {
      const bool caseOpen = r.ICNTRL == 1;
      RDCTRL(line.text);
      jexec = caseOpen ? 2 : 1;
      jinput = 1;
      break;
    }
    default:  // blank and comment lines: echo only
      break;
    }
  }
}

}  // namespace keld::engine
