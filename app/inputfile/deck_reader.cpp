#include "app/inputfile/deck_reader.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/lookup/record_lookup.h"
#include "app/inputfile/deck_extras.h"
#include "app/inputfile/deck_text_file.h"
#include "app/inputfile/fix_input_line.h"
#include "app/inputfile/program_tables.h"
#include "app/inputfile/record_decoder.h"
#include "app/shell/special_code.h"
#include "app/streaminput/component_count_check.h"
#include "app/streaminput/header_panel.h"
#include "app/streaminput/property_cards.h"
#include "app/streaminput/readpp.h"
#include "app/streaminput/stream_data_sets.h"
#include "app/streaminput/stream_data_window.h"
#include "app/streaminput/stream_level_units.h"
#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/file_helpers.h"
#include "app/util/services/xml_input_file.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/ui.h"

namespace keld::app {
namespace {

using datamodel::add16;
using datamodel::deckField;
using datamodel::deckNumber;
using datamodel::ErrorKind;
using datamodel::ItemDataType;
using datamodel::trimBlanks;

// A free-format line that could not be brought to card form.
struct NormalisationFailed {};
// A file in markup that is no XML form of a case file (already reported).
struct NotADeck {};

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string lineContext(const std::string& line) { return "line \"" + line + "\""; }

void box(const std::string& text) { platform::messageBox(text, gsProgramName, platform::kMbOk); }

// A block line whose header has not come, or whose stream the tables cannot
// hold: the line is skipped.
void blockMessage(const std::string& what, const std::string& noun, long number) {
  box("Error reading " + what + kCrLf + kCrLf + noun + std::to_string(number) +
      " will be ignored." + kCrLf +
      "To correct the data DO NOT SAVE the file, and edit using a text editor");
}

// A property-table line the tables cannot place: the line is skipped.
void refuseLine(const std::string& why, const std::string& line) {
  box("Input line refused (" + why + "):" + kCrLf + line);
}

// The line of a repeated record (108, 603, 604) that a deck line fills goes
// where the engine puts it, by its letter: the record alone is line 0, A line
// 1, B line 2 and so on, whatever their order in the deck; a second line of
// one letter is read over the first. The count of lines reaches the last line
// read, so that a line the deck leaves out stays empty and is not written,
// as the engine has none.
std::int16_t lineOfLetter(const std::string& line, std::int16_t& count) {
  const std::int16_t at = deckLineLetter(line);
  if (count <= at) count = static_cast<std::int16_t>(at + 1);
  return at;
}

// The table-choice code the present tables give: 2 with all of them, 0 with
// the first two (three-table records) or the first alone (two-table records),
// 1 with the last ones without the first, 2 otherwise.
std::int16_t streamTableCode(bool t312, bool t322, bool t332) {
  if (t312 && t322 && t332) return 2;
  if (t312 && t322) return 0;
  if (t322 && t332) return 1;
  return 2;
}
std::int16_t componentTableCode(bool t412, bool t433) {
  if (t412 && t433) return 2;
  if (t412) return 0;
  if (t433) return 1;
  return 2;
}

// The screen and the main window while a read runs; every exit restores them.
struct ReadingScope {
  ReadingScope() {
    giSuppressWarningsCurrent = 1;  // giFileActivity
    MainForm().BusyPointer(true);
    MainForm().StatusCaption("Reading Input File");
  }
  ~ReadingScope() {
    giSuppressWarningsCurrent = 0;
    MainForm().StatusCaption("");
    MainForm().BusyPointer(false);
  }
};

class DeckRead {
 public:
  explicit DeckRead(const std::string& path) : path_(path) {}
  std::int16_t run();

 private:
  void prepare();
  void openLines();
  void dispatch(std::int16_t rec);
  void decode(std::int16_t rec, const std::string& line, datamodel::ItemDataTypes& block,
              std::int16_t max, std::int16_t index, std::int16_t base) {
    sb_DecodeRecordLine(rec, line, max, block, index, base);
  }
  void startLine();
  void geometry(std::int16_t rec);
  void process(std::int16_t rec);
  void distribution(std::int16_t rec);
  void performance(std::int16_t rec);
  void streamRecords(std::int16_t rec);
  void componentRecords(std::int16_t rec);
  void complete();
  void convertVersion5();
  void putCode(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
               std::int16_t code);
  std::int16_t finSet(std::int16_t index) const {
    if (index < 0 || index > 20)
      datamodel::raise(ErrorKind::OutOfRange,
                       "fin set " + std::to_string(index + 1) + " beyond the 21 sets");
    return index;
  }

  const std::string& path_;
  DeckTextFile file_;
  std::string current_;  // the line being read, trimmed and in card form
  bool startSeen_ = false;
  bool olderFile_ = false;  // bOlderFile
  std::int16_t repetition_ = 0;
  std::string header_;  // the saved 201, 301, 401 or 701 line
  bool processHeaderSeen_ = false;
  std::int16_t finIndex_ = 0;  // the 700-set index
  bool finSetPending_ = false;  // a 701 line read, its set not started yet
  // A 202 or 302 line of a stream the tables cannot hold: the lines of its
  // block are skipped until the next header.
  bool processBlockRefused_ = false;
  bool streamBlockRefused_ = false;
  // The property records (300 to 499).
  bool streamHeaderSeen_ = false;
  bool componentHeaderSeen_ = false;
  std::int16_t component_ = 0;
  std::int16_t record304_ = 0;  // item 6 of 304; the parsers place 35x lines without it
  std::int16_t tableCounter_ = 0;
  std::int16_t tableCounterCopy_ = 0;
  bool t312_ = false, t322_ = false, t332_ = false, t412_ = false, t433_ = false;
  ItemDataType holder_;
  StreamUnitSets unitSets_{};  // aUnitSets
  std::int16_t status_ = 0;
  PropertyLineTables tables_;
};

void DeckRead::prepare() {
  giMsgBoxReply = 1;  // giLastMessageAnswer
  gbFreeFormat = false;
  gbRecordBeforeStart = false;
  gbWriteOptionData = true;
  giNumberOf108Records = 0;
  giRec110Field4 = 0;
  giRec110Field5 = 0;
  giRec110Field6 = 2;
  giNumberOf603Records = 0;
  giNumberOf604Records = 0;
  giNumberOfFins = 0;  // a count left over from another case would shift the fin sets
  for (std::size_t s = 0; s <= 14; ++s) {
    giPressureLevelCounts[s] = 0;
    gvComponentLines[s] = 0;
  }
  // The thermodynamics window goes without its close check (its edits belong
  // to the case left), then the case's saved streams (myStreamData).
  sb_UnloadStreamDataInput();
  MainForm().ThermoStreams(nullptr);
  tables_ = programPropertyLineTables();
}

void DeckRead::openLines() {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  if (!error && size > kMaxDeckFileBytes)
    datamodel::raise(ErrorKind::File, "the file is larger than a deck may be");
  if (!file_.open(path_)) datamodel::raise(ErrorKind::File, "File not found");
  // The thermodynamics configuration of the XML form. The form's deck is
  // UTF-8 (unless the file declares ISO-8859-1); its markup lines give no
  // record number and the walk passes over them. A file that begins as
  // markup but is no XML form was reported by the load and is no deck.
  std::string first;  // the first line that holds more than blanks and tabs
  for (const std::string& line : file_.lines())
    if (line.find_first_not_of(" \t") != std::string::npos) {
      first = line.substr(line.find_first_not_of(" \t"));
      break;
    }
  if (sb_LoadXMLInputFile(path_)) {
    if (!(first.rfind("<?xml", 0) == 0 && upper(first).find("ISO-8859-1") != std::string::npos))
      file_.open(path_, DeckTextFile::Coding::Utf8);
  } else if (!first.empty() && first[0] == '<') {
    throw NotADeck{};
  }
}

std::int16_t DeckRead::run() {
  ReadingScope scope;
  try {
    prepare();
    openLines();
    const std::vector<std::string>& lines = file_.lines();
    long lineNumber = 0, run = 0;
    std::int16_t runRecord = -1;
    for (const std::string& raw : lines) {
      ++lineNumber;
      if (raw.size() > DeckTextFile::kMaxLineLength) {
        current_ = raw.substr(0, 80);
        datamodel::raise(ErrorKind::File,
                         "line " + std::to_string(lineNumber) + " is longer than " +
                             std::to_string(DeckTextFile::kMaxLineLength) +
                             " characters, more than a deck line can hold:");
      }
      current_ = trimBlanks(raw);
      std::int16_t rec;
      if ((!current_.empty() && current_[0] == '*') || raw.rfind("  ", 0) == 0) {
        rec = -1;
      } else if (current_.compare(0, 5, "START") == 0) {
        rec = 0;
        startSeen_ = true;
        if (upper(current_).find("FIX") == std::string::npos) gbFreeFormat = true;
      } else {
        const std::string head = current_.substr(0, 4);
        if (head == "FINI" || head == "CHAN" || head == "EXEC") break;
        rec = datamodel::round16(deckNumber(current_.substr(0, 3)), lineContext(current_));
        if (rec == 0) rec = -1;
      }
      if (gbFreeFormat && rec != -1) {
        const bool before = gbReadError;
        gbReadError = false;
        std::string fixed = fn_sFixInputLine(current_);
        const bool failed = gbReadError;
        gbReadError = before || failed;
        if (failed) throw NormalisationFailed{};
        current_ = fixed;
      }
      if (rec > 0 && !startSeen_) {
        // Not an input deck: no message, no completion.
        gbRecordBeforeStart = true;
        gbReadError = true;
        return 0;
      }
      if (rec == -1) continue;
      run = rec == runRecord ? run + 1 : 1;
      runRecord = rec;
      if (run > kMaxRecordRun)
        datamodel::raise(ErrorKind::File,
                         "record " + std::to_string(rec) + " is repeated more than " +
                             std::to_string(kMaxRecordRun) + " times from line " +
                             std::to_string(lineNumber - kMaxRecordRun) +
                             ", more lines than a case can hold:");
      dispatch(rec);
    }
    current_.clear();
    complete();
    return 0;
  } catch (const NormalisationFailed&) {
    box(path_ + " Error reading file");
  } catch (const NotADeck&) {
    // The load of the XML form named the file and the error.
  } catch (const std::exception& e) {
    // The path, the error and the line it met; an error that already
    // quotes the line is not followed by it a second time.
    const std::string what = e.what();
    const bool namesLine = !current_.empty() && what.find(current_) != std::string::npos;
    box(path_ + "  " + what + (namesLine ? std::string() : " " + current_));
  }
  gbReadError = true;
  return kReadFailed;
}

void DeckRead::dispatch(std::int16_t rec) {
  if (rec == 0) {
    startLine();
  } else if (rec < 100) {
    decode(rec, current_, *fn_objOptionData(), fn_iOptionDataMax(), 0, 1);
  } else if (rec < 200) {
    geometry(rec);
  } else if (rec < 300) {
    process(rec);
  } else if (rec < 400) {
    streamRecords(rec);
  } else if (rec < 500) {
    componentRecords(rec);
  } else if (rec < 550) {
    decode(rec, current_, *fn_obj500Data(), fn_i500DataMax(), 0, 501);
  } else if (rec >= 600 && rec < 700) {
    distribution(rec);
  } else if (rec >= 700 && rec < 800) {
    performance(rec);
  } else if (rec >= 800 && rec < 900) {
    decode(rec, current_, *fn_obj800Data(), fn_i800DataMax(), repetition_, 801);
  }
  // 550 to 599 and 900 and above are not read.
}

void DeckRead::startLine() {
  // The tokens in the engine's columns, so that each item's field holds its token.
  current_ = datamodel::startLineInEngineColumns(current_);
  const auto first = fn_objItems()->Item(0);
  const std::string token = trimBlanks(deckField(current_, first->iInpOffset, first->iInpSize));
  olderFile_ = token.find("KELD5") != std::string::npos;
  if (olderFile_) {
    SetInputChanged(true);
    box("The file was produced for an earlier version of KELD." + kCrLf + kCrLf +
        "Please save the file when requested.");
  }
  decode(0, current_, *fn_objStartData(), fn_iStartDataMax(), 0, 1);
}

void DeckRead::geometry(std::int16_t rec) {
  if (rec == 107) gbHas107Record = true;
  repetition_ = 0;
  if (rec == 108) repetition_ = lineOfLetter(current_, giNumberOf108Records);
  gbNo108Records = giNumberOf108Records == 0;
  if (rec == 110 && !olderFile_) {
    auto field = [&](int column, std::int16_t blank, bool zeroIsBlank) {
      const std::string t = trimBlanks(deckField(current_, column, 10));
      if (t.empty() || t == "*" || (zeroIsBlank && t == "0")) return blank;
      if (!datamodel::isNumericText(t))
        datamodel::raise(ErrorKind::Conversion, "Type mismatch: field \"" + t + "\"");
      return datamodel::round16(datamodel::readLeadingNumber(t), lineContext(current_));
    };
    giRec110Field4 = field(35, 1, false);
    giRec110Field5 = field(45, 0, true);
    giRec110Field6 = field(55, 2, true);
  }
  decode(rec, current_, *fn_objGeomData(), fn_iGeomDataMax(), repetition_, 101);
}

void DeckRead::process(std::int16_t rec) {
  datamodel::ItemDataTypes& block = *fn_objProcessData();
  const std::int16_t max = fn_iProcessDataMax();
  if (rec == 201) {
    header_ = current_;
    processHeaderSeen_ = true;
    processBlockRefused_ = false;
    return;
  }
  if (rec == 202) {
    const std::int16_t index = datamodel::streamFieldIndex(current_, true, 'X', false);
    // The process block holds 15 streams.
    if (index < 0 || index > 14) {
      blockMessage("process data", "Data for stream ", index + 1L);
      processBlockRefused_ = true;
      return;
    }
    processBlockRefused_ = false;
    repetition_ = index;
    if (!processHeaderSeen_) {
      blockMessage("process data", "Data for stream ", index + 1L);
      return;
    }
    if (giStreamCount < index + 1) giStreamCount = static_cast<std::int16_t>(index + 1);
    const std::string header = header_;
    decode(201, header, block, max, index, 201);
    decode(202, current_, block, max, index, 201);
    return;
  }
  if (processBlockRefused_) return;
  if (processHeaderSeen_) decode(rec, current_, block, max, repetition_, 201);
  if (repetition_ == 1 && rec >= 250) {
    // The second stream's X-side records hold for the first stream as well.
    if (processHeaderSeen_) decode(rec, current_, block, max, 0, 201);
    if (rec == 250) {
      const std::string letter = trimBlanks(deckField(current_, 5, 10));
      giRec250Letter = letter == "W" ? 1 : letter == "G" ? 2 : 0;
    }
  }
}

void DeckRead::distribution(std::int16_t rec) {
  gbHas600Records = true;
  repetition_ = 0;
  if (rec == 603 || rec == 604)
    repetition_ = lineOfLetter(current_, rec == 603 ? giNumberOf603Records : giNumberOf604Records);
  decode(rec, current_, *fn_obj600Data(), fn_i600DataMax(), repetition_, 601);
}

void DeckRead::performance(std::int16_t rec) {
  datamodel::ItemDataTypes& block = *fn_obj700Data();
  const std::int16_t max = fn_i700DataMax();
  // A set starts at its 702 line, which decodes the 701 line before it. The
  // engine starts a set at its 701 line, so a set whose 702 line is not
  // given (the writer leaves out a line without data) starts at its next
  // line, or at the next 701, as the engine places it.
  auto startSet = [&] {
    finSetPending_ = false;
    finIndex_ = finSet(static_cast<std::int16_t>(giNumberOfFins - 1));
    giFin710Lines[static_cast<std::size_t>(finIndex_)] = -1;
    const std::string header = header_;
    decode(701, header, block, max, finIndex_, 701);
  };
  if (rec == 701) {
    if (finSetPending_) startSet();
    giNumberOfFins = add16(giNumberOfFins, 1);
    header_ = current_;
    finSetPending_ = true;
    return;
  }
  if (rec == 702) {
    startSet();
    decode(702, current_, block, max, finIndex_, 701);
    return;
  }
  if (finSetPending_) startSet();
  if (rec == 710) {
    std::int16_t& lines = giFin710Lines[static_cast<std::size_t>(finSet(finIndex_))];
    lines = add16(lines, 1);
  }
  decode(rec, current_, block, max, finIndex_, 701);
}

void DeckRead::putCode(std::int16_t record, std::int16_t item, std::int16_t index,
                       std::int16_t step, std::int16_t code) {
  holder_.iIntVal(code);
  holder_.sStrVal(datamodel::signedNumberText(code));
  sb_PutInputValue(record, item, index, step, holder_, status_);
}

void DeckRead::streamRecords(std::int16_t rec) {
  if (rec == 301) {
    header_ = current_;
    streamHeaderSeen_ = true;
    streamBlockRefused_ = false;
    record304_ = 0;
    tableCounterCopy_ = 0;
    return;
  }
  if (streamBlockRefused_) return;
  if (rec == 302) {
    const std::int16_t index = datamodel::streamFieldIndex(current_, true, 'G', true);
    // The reader takes two streams of property data.
    if (index < 0 || index > 1) {
      blockMessage("stream data", "Data for stream ", index + 1L);
      streamBlockRefused_ = true;
      return;
    }
    repetition_ = index;
    if (!streamHeaderSeen_) {
      blockMessage("stream data", "Data for stream ", index + 1L);
      return;
    }
    std::int16_t& levels = giPressureLevelCounts[static_cast<std::size_t>(index)];
    if (levels >= 10)
      datamodel::raise(ErrorKind::OutOfRange,
                       "stream " + std::to_string(index + 1) + " has more than 10 pressure levels");
    levels = add16(levels, 1);
    giPressureLevel = levels;
    std::string header = header_;
    sb_ReadPPStreamRecords(301, header, index, unitSets_);
    sb_ReadPPStreamRecords(302, current_, index, unitSets_);
    t312_ = t322_ = t332_ = false;
    return;
  }
  if (rec == 300 || (rec >= 303 && rec <= 306)) {
    if (streamHeaderSeen_) sb_ReadPPStreamRecords(rec, current_, repetition_, unitSets_);
    if (rec == 304) {
      sb_getInputValue(304, 6, repetition_, giPressureLevel, holder_, status_);
      record304_ = holder_.iIntVal();
    }
    return;
  }
  if (rec <= 349) {
    if (!streamHeaderSeen_) return;
    if (sb_Read311Data(tables_, rec, current_, repetition_, tableCounter_) ==
        PropertyLineResult::Refused) {
      refuseLine("its letter names no line of the table", current_);
      return;
    }
    if (gbPhaseNotGiven && (rec == 312 || rec == 322 || rec == 332)) {
      (rec == 312 ? t312_ : rec == 322 ? t322_ : t332_) = true;
      putCode(302, 6, repetition_, giPressureLevel, streamTableCode(t312_, t322_, t332_));
    }
    return;
  }
  // 350 to 399, with or without a stream header.
  if (tableCounterCopy_ == 0) tableCounter_ = 0;
  if (sb_Read350Data(tables_, rec, current_, repetition_, tableCounter_) ==
      PropertyLineResult::Refused)
    refuseLine(rec == 350 ? "more than 20 phase components at one pressure level"
                          : "its letter names no line of the table",
               current_);
  tableCounterCopy_ = tableCounter_;
}

void DeckRead::componentRecords(std::int16_t rec) {
  if (rec == 401) {
    if (component_ >= 20) datamodel::raise(ErrorKind::OutOfRange, "a 21st component");
    header_ = current_;
    component_ = add16(component_, 1);
    giComponentCount = component_;
    giCompStreamRows[static_cast<std::size_t>(component_ - 1)] = 0;
    componentHeaderSeen_ = true;
    return;
  }
  if (rec == 402) {
    const std::int16_t index = datamodel::streamFieldIndex(current_, true, 'G', true);
    // Without a header, or for a stream beyond the two the reader takes.
    if (!componentHeaderSeen_ || index < 0 || index > 1) {
      blockMessage("component data", "Data for component ", index + 1L);
      return;
    }
    std::int16_t& rows = giCompStreamRows[static_cast<std::size_t>(component_ - 1)];
    rows = add16(rows, 1);
    repetition_ = index;
    gvComponentLines[static_cast<std::size_t>(index)] =
        add16(gvComponentLines[static_cast<std::size_t>(index)], 1);
    if (!header_.empty()) {
      // A component's 401 line is read once, with its first 402 line.
      std::string header = header_;
      sb_ReadPPTableRecords(401, header, 0, component_);
      header_.clear();
    }
    sb_ReadPPTableRecords(402, current_, rows, component_);
    t412_ = t433_ = false;
    // The stream is built from its components.
    const std::int16_t r = fn_iFindCombinedRecord(*gxtProperty.records, *gxtProperty.items,
                                                  giPropertyRecordCount, 301);
    if (r >= 0)
      gxtProperty.data->Item(index, add16(gxtProperty.records->Item(r)->iItemIndex, 2))->iIntVal(1);
    return;
  }
  if (!componentHeaderSeen_) return;
  if (rec == 400 || rec == 403 || rec == 404) {
    sb_ReadPPTableRecords(rec, current_, 0, component_);
    return;
  }
  sb_Read411Data(tables_, rec, current_, 0, component_, tableCounter_);
  if (gbPhaseNotGiven && (rec == 412 || rec == 433)) {
    (rec == 412 ? t412_ : t433_) = true;
    // The row of the component's last 402 line, which left the item blank.
    putCode(402, 4, giCompStreamRows[static_cast<std::size_t>(component_ - 1)], component_,
            componentTableCode(t412_, t433_));
  }
}

// ---- after the walk ----

void DeckRead::complete() {
  // Unit sets of the stream property tables, numbered over the streams.
  // A level whose numbers are in a kelvin set the property databank offers
  // no entry for is converted into the set of the entry it holds (SI or
  // Metric), so the numbers mean what the engine read from the deck.
  int table = 0;
  for (std::size_t s = 0; s <= 15; ++s)
    for (std::int16_t j = 0; j < giPressureLevelCounts[s] && j < 10; ++j) {
      ++table;
      std::int16_t& set = unitSets_[static_cast<std::size_t>(j)][s];
      if (set == 4 || set == 6) {
        const auto stream = static_cast<std::int16_t>(s);
        const auto level = static_cast<std::int16_t>(j + 1);
        const std::int16_t held = unitSetOfPosition(streamInputValue(301, 9, stream, level).iIntVal());
        if (held != set) {
          sb_ConvertStreamLevelUnits(tables_, stream, level, set, held, true);
          set = held;
        }
      }
      if (table < 70) giUnitsCurrentBlocks[static_cast<std::size_t>(table)][3] = set;
    }

  if (olderFile_) convertVersion5();

  // A stream with one property table takes it for every pressure.
  giPressureLevel = 1;
  for (std::int16_t s = 0; s < giStreamCount && s <= 15; ++s) {
    if (giPressureLevelCounts[static_cast<std::size_t>(s)] != 1) continue;
    sb_getInputValue(301, 3, s, 1, holder_, status_);
    const double source = deckNumber(holder_.sStrVal());
    if (source == 1 || source == 8 || source == 9) continue;
    holder_.iIntVal(1);
    holder_.sStrVal(" 1");
    sb_PutInputValue(301, 2, s, 1, holder_, status_);
  }

  // The case names, the counts into the START record, and the rules of the
  // basic mode and the fins.
  sb_ReadReqValues();
  // The second stream's property data, read from any deck, is written again.
  gbWriteXSideProperties = true;
  auto items = fn_objItems();
  auto startItem = [&](std::int16_t number) -> std::shared_ptr<datamodel::NewItemType> {
    for (std::int32_t k = 0; k < items->Count(); ++k) {
      auto d = items->Item(static_cast<std::int16_t>(k));
      if (d->iInpRecNum == 0 && d->iItemNumber == number) return d;
    }
    return nullptr;
  };
  // The copies of the governing values follow the case read.
  if (auto& copies = specialEditServices().takeCaseCopies) copies();
  auto& rules = specialEditServices().ApplyInputRules;
  holder_.iIntVal(giBasicMode);
  if (auto d = startItem(9); d && rules) rules(*d, holder_);
  holder_.iIntVal(giNumberOfFins);
  if (auto d = startItem(8); d && rules) {
    std::string label = d->sLabel;
    for (char& c : label)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (label.find("fins") != std::string::npos) rules(*d, holder_);
  }

  // The process units of the slots beyond the last stream.
  sb_getInputValue(201, 2, 0, 0, holder_, status_);
  for (std::int16_t k = giStreamCount; k <= 14; ++k) {
    sb_PutInputValue(201, 2, k, 0, holder_, status_);
    giUnitsCurrentBlocks[static_cast<std::size_t>(k)][2] = add16(holder_.iIntVal(), 1);
  }
}

// Version-5 geometry into the current layout: the fin and tube codes of
// records 110, 111 and 114 move to records 141 and 142.
void DeckRead::convertVersion5() {
  datamodel::ItemDataTypes& geom = *fn_objGeomData();
  const std::int16_t max = fn_iGeomDataMax();
  auto find = [&](std::int16_t record, std::int16_t from) {
    std::int16_t q = from;
    while (q <= max && geom.Item(0, q)->iInpRecNum() != record)
      ++q;
    return q;  // past the last position when not found
  };
  auto item = [&](std::int16_t first, std::int16_t k) { return geom.Item(0, add16(first, k - 1)); };
  auto newCode = [](int old) -> int {
    static constexpr int kCodes[] = {6, 8, 8, 2, 5, 2, 3, 32};
    return old >= 1 && old <= 8 ? kCodes[old - 1] : -1;
  };
  auto syncInt = [](const datamodel::ItemDataTypePtr& v) {
    v->sStrVal(datamodel::integerText(v->iIntVal()));
  };
  auto syncFloat = [](const datamodel::ItemDataTypePtr& v) {
    v->sStrVal(datamodel::generalText(v->fFloatVal()));
  };
  auto clearInt = [](const datamodel::ItemDataTypePtr& v) { v->iIntVal(0), v->sStrVal(""); };
  auto clearFloat = [](const datamodel::ItemDataTypePtr& v) { v->fFloatVal(0), v->sStrVal(""); };
  // The code of a float compared exactly with 1.0 to 8.0 (tested before the
  // conversion, which a float beyond int's range cannot take).
  auto floatCode = [&](float f) {
    if (!(f >= 1.0F && f <= 8.0F) || f != std::floor(f)) return -1;
    return newCode(static_cast<int>(f));
  };
  // Moves a code and a value from one record into another.
  auto move = [&](std::int16_t from, std::int16_t codeItem, int code, std::int16_t valueItem,
                  std::int16_t to, std::int16_t toCode, bool codeIsFloat) {
    auto target = item(to, toCode);
    if (code >= 0) target->iIntVal(static_cast<std::int16_t>(code));
    syncInt(target);
    codeIsFloat ? clearFloat(item(from, codeItem)) : clearInt(item(from, codeItem));
    auto value = item(to, static_cast<std::int16_t>(toCode + 1));
    value->fFloatVal(item(from, valueItem)->fFloatVal());
    syncFloat(value);
    clearFloat(item(from, valueItem));
  };

  const std::int16_t p105 = find(105, 1);
  const std::int16_t rows = p105 <= max ? item(p105, 2)->iIntVal() : std::int16_t{0};
  const std::int16_t i110 = find(110, 1);
  if (i110 <= max) {
    const std::int16_t j = find(141, i110);
    if (j <= max) move(i110, 4, newCode(item(i110, 4)->iIntVal()), 5, j, 1, false);
  }
  const std::int16_t i111 = find(111, i110);
  if (i111 <= max) {
    const std::int16_t j = find(141, i111);
    if (j <= max) move(i111, 5, floatCode(item(i111, 5)->fFloatVal()), 6, j, 4, true);
  }
  const std::int16_t i113 = find(113, i111);
  if (i113 <= max) {
    const std::int16_t v = item(i113, 1)->iIntVal();
    if (v > 0 && v < rows) {
      auto fins = item(find(110, 1), 4);
      fins->iIntVal(2);
      fins->sStrVal("2");
    }
  }
  const std::int16_t i114 = find(114, i113);
  if (i114 <= max) {
    const std::int16_t j = find(142, i114);
    if (j <= max) move(i114, 5, floatCode(item(i114, 5)->fFloatVal()), 6, j, 1, true);
  }
}

}  // namespace

std::int16_t sb_ReadInputCards(const std::string& sFileName) {
  // A read starts without fatal input; this reader reports none of its own.
  gbInputFatal = false;
  caseDeckExtras() = {};
  const std::int16_t result = DeckRead(sFileName).run();
  // What the case file holds besides the case read, for its saves.
  if (!gbReadError && !gbRecordBeforeStart) caseDeckExtras() = fn_objDeckExtrasOfFile(sFileName);
  return result;
}

}  // namespace keld::app
