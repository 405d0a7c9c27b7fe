#include "app/inputfile/deck_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/input_check.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/block_card_writer.h"
#include "app/inputfile/card_line.h"
#include "app/inputfile/program_tables.h"
#include "app/inputfile/property_record_writer.h"
#include "app/inputfile/property_table_writer.h"
#include "app/streaminput/component_count_check.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/case_shape.h"
#include "app/util/language.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "app/util/services/xml_input_file.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/writer/write_steps.h"
#include "platform/atomic_file.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using datamodel::ItemDataType;
using datamodel::ItemDataTypes;

using datamodel::Steps;

// The first index from `start` whose value in column 0 belongs to record r;
// one past the block's highest index when there is none.
std::int16_t first(ItemDataTypes& block, std::int16_t r, std::int16_t start = 0) {
  const std::int32_t count = block.Count();
  for (std::int32_t i = start < 0 ? 0 : start; i < count; ++i)
    if (block.Item(0, static_cast<std::int16_t>(i))->iInpRecNum() == r)
      return static_cast<std::int16_t>(i);
  return datamodel::to16(count, "block size");
}

// The first index whose value in column 0 belongs to a record above r; one
// past the block's highest index when there is none.
std::int16_t firstAbove(ItemDataTypes& block, std::int16_t r) {
  const std::int32_t count = block.Count();
  for (std::int32_t i = 0; i < count; ++i)
    if (block.Item(0, static_cast<std::int16_t>(i))->iInpRecNum() > r)
      return static_cast<std::int16_t>(i);
  return datamodel::to16(count, "block size");
}

ItemDataType value(std::int16_t r, std::int16_t i, std::int16_t step, std::int16_t index) {
  ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(r, i, step, index, v, type);
  return v;
}

class DeckLines {
 public:
  DeckLines(DeckOutput& deck, const DeckWriteContext& context)
      : deck_(deck), shape_(context.shape), tables_(context.tables) {}

  bool write() {
    writeBlocks();
    writeStreams();
    writeComponents();
    writeLaterBlocks();
    steps_.run([&] { deck_.sb_PutDeckLine("EXEC"); });
    steps_.run([&] { deck_.sb_PutDeckLine("FINISH"); });
    return !steps_.failed;
  }

 private:
  void W(std::int16_t base, ItemDataTypes& block, long a, long b, long column) {
    steps_.run([&] {
      sb_WriteBlockCards(deck_, base, block, datamodel::to16(a), datamodel::to16(b),
                         datamodel::to16(column), shape_.iSimulationOption);
    });
  }

  // A1 to C3: start, options, geometry and process data.
  void writeBlocks() {
    datamodel::ItemStdDataTypes& start = *fn_objStartData();
    W(0, start, 0, fn_iStartDataMax(), 0);
    if (shape_.bWriteOptionData) W(1, *fn_objOptionData(), 0, fn_iOptionDataMax(), 0);

    // The engine reads the rows per pass and tubes per row of 106 beside
    // the tube/pass sets of 108, and the last rows of 113 and the tube
    // diameters of 114 to 120 whatever the number of fin types: every value
    // given there is written (a record with none given writes no line).
    datamodel::ItemStdDataTypes& g = *fn_objGeomData();
    const long last = fn_iGeomDataMax();
    const long f106 = first(g, 106);
    const long f107 = first(g, 107, datamodel::to16(f106));
    W(101, g, 0, f106 - 1, 0);
    W(101, g, f106, std::min(f106 + 1, f107 - 1), 0);
    if (shape_.bHas107Record) W(101, g, f107, f107, 0);
    const long f109 = first(g, 109);
    if (!shape_.bNo108Records)
      for (long c = 0; c < shape_.iNumberOf108Records; ++c)
        W(101, g, f107 + 1, f109 - 1, c);
    const long f113 = first(g, 113);
    const long f114 = first(g, 114, datamodel::to16(f113)), f121 = first(g, 121);
    W(101, g, f109, f113 - 1, 0);
    W(101, g, f113, std::min(f113 + 3, f114 - 1), 0);
    W(101, g, f114, f121 - 1, 0);
    W(101, g, f121, last, 0);

    // Each further stream writes its records 201 to 210, the records the
    // engine has X-side rows for; the records from 250 on follow once, from
    // the main column, after the last stream.
    datamodel::ItemStdDataTypes& p = *fn_objProcessData();
    const long f250 = first(p, 250), f211 = firstAbove(p, 210);
    for (long k = 0; k < shape_.iNumberOfStreams; ++k) {
      if (k == 0)
        W(201, p, 0, f250 - 1, 0);
      else
        W(201, p, 0, std::min(f211, f250) - 1, k);
      if (k == shape_.iNumberOfStreams - 1) W(201, p, f250, fn_iProcessDataMax(), 0);
    }
  }

  // The stream property records of each stream and pressure level; the
  // second stream's only when the shape says so (after every read).
  void writeStreams() {
    if (shape_.iNumberOfStreams > 16) {
      steps_.failed = true;
      return;
    }
    for (std::int16_t k = 0; k < shape_.iNumberOfStreams; ++k) {
      const std::int16_t levels = shape_.iNumberOfPressureLevels[static_cast<std::size_t>(k)];
      for (std::int16_t level = 1; level <= levels; ++level) {
        giPressureLevel = level;
        if (k == 1 && !shape_.bWriteXSideProperties) break;
        steps_.run([&] { writeStreamLevel(k, level); });
      }
    }
  }

  void writeStreamLevel(std::int16_t k, std::int16_t level) {
    const std::int16_t a = wholeNumber(value(301, 2, k, level).sStrVal());
    const std::int16_t b = value(301, 19, k, level).iIntVal();
    sb_WriteStreamRecords(deck_, k, a, b);
    // The tables go with a stream given by them (data source 1, 8 or 9,
    // whatever record 301 item 2 holds: the reader marks only streams of
    // other sources there) or with a chosen T-h-x table, as the library's
    // writer has it.
    const std::int16_t t = wholeNumber(value(304, 18, k, level).sStrVal());
    const std::int16_t m =
        wholeNumberOf(std::fabs(datamodel::readLeadingNumber(value(301, 3, k, level).sStrVal())));
    if (m == 1 || m == 8 || m == 9 || t >= 2)
      sb_WriteStreamPropertyTables(deck_, tables_, k,
                                   wholeNumber(value(301, 6, k, level).sStrVal()));
    const std::int16_t q = value(304, 27, k, level).iIntVal();
    if (q <= 0) return;
    // Ten or more phase components have no labels of their own.
    if (!sb_WriteRecord350(deck_, tables_, q, k, level) ||
        !sb_WriteRecords35x(deck_, tables_, q, k, level))
      datamodel::raise(datamodel::ErrorKind::OutOfRange,
                       std::to_string(q) + " phase components cannot be written");
  }

  // The component records of each 402 line, then the component's tables.
  // Positions 4 (phase), 5 (data source) and 18 (output to the user
  // databank) are read from the first 402 line's column.
  void writeComponents() {
    if (shape_.iNumberOfComponents > 20) {
      steps_.failed = true;
      return;
    }
    for (std::int16_t c = 1; c <= shape_.iNumberOfComponents; ++c) {
      steps_.run([&] {
        const std::int16_t flag = value(401, 18, 1, c).iIntVal();
        const std::int16_t lines = shape_.iComponentTableLines[static_cast<std::size_t>(c - 1)];
        for (std::int16_t j = 1; j <= lines; ++j)
          sb_WriteComponentRecords(deck_, j, c, flag, lines);
        if (wholeNumber(value(401, 5, 1, c).sStrVal()) == 1)
          sb_WriteComponentPropertyTables(deck_, tables_, 0, c,
                                          wholeNumber(value(401, 4, 1, c).sStrVal()));
      });
    }
  }

  // E1 to G2: distribution, fin performance and the 800 block.
  void writeLaterBlocks() {
    datamodel::ItemStdDataTypes& d600 = *fn_obj600Data();
    if (fn_i600DataMax() >= 1 && shape_.bHas600Records) {
      const long f603 = first(d600, 603);
      W(601, d600, 0, f603 - 1, 0);
      for (long c = 0; c < shape_.iNumberOf603Records; ++c)
        W(603, d600, f603, f603 + 5, c);
      for (long c = 0; c < shape_.iNumberOf604Records; ++c)
        W(604, d600, f603 + 6, f603 + 11, c);
    }
    datamodel::Item700DataTypes& fins = *fn_obj700Data();
    if (fn_i700DataMax() >= 0 && shape_.iNumberOfFins != 0) {
      const long f710 = first(fins, 710);
      for (long f = 0; f < shape_.iNumberOfFins; ++f) {
        if (f >= static_cast<long>(shape_.iFinSetState.size())) {
          steps_.failed = true;
          break;
        }
        W(701, fins, 0, f710 - 1, f);
        if (shape_.iFinSetState[static_cast<std::size_t>(f)] != -1)
          W(701, fins, f710, fn_i700DataMax(), f);
      }
    }
    datamodel::Item800DataTypes& d800 = *fn_obj800Data();
    if (fn_i800DataMax() >= 0) {
      const long f810 = first(d800, 810);
      W(801, d800, 0, f810 - 1, 0);
      for (long c = 0; c <= 49; ++c)
        W(801, d800, f810, fn_i800DataMax(), c);
    }
  }

  DeckOutput& deck_;
  const DeckShape& shape_;
  const PropertyLineTables& tables_;
  Steps steps_;
};

std::string joinedDeck(const DeckOutput& deck, const DeckExtras* extras) {
  const std::vector<std::string> lines =
      extras ? fn_vDeckWithExtras(deck.lines(), *extras) : deck.lines();
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// The program's file activity for the length of a write (giFileActivity).
struct WritingScope {
  WritingScope() { giSuppressWarningsCurrent = 4; }
  ~WritingScope() {
    giSuppressWarningsCurrent = 0;
    MainForm().StatusCaption("");
  }
};

// Writes the case file; the reason on failure.
std::optional<std::string> saveCaseFile(const std::string& path, const std::string& xml) {
  // A file that may not be written is not replaced behind its owner's back.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
    return path + " may not be written";
  return platform::writeFileAtomically(path, xml, 0644, false);
}

}  // namespace

bool fn_bXSideIsProcessStream() {
  return datamodel::trimBlanks(value(250, 1, 0, 0).sStrVal()) == "2";
}

DeckShape caseDeckShape() {
  DeckShape s;
  s.bWriteOptionData = gbWriteOptionData;
  s.bNo108Records = gbNo108Records;
  s.iNumberOf108Records = giNumberOf108Records;
  s.bHas107Record = gbHas107Record;
  s.iRec110Field4 = giRec110Field4;
  s.iNumberOfStreams = giStreamCount;
  s.iNumberOfPressureLevels = giPressureLevelCounts;
  // A case whose X side is a process stream writes the X side's property
  // records as a read case does: a new case has had no read to set the flag.
  s.bWriteXSideProperties = gbWriteXSideProperties || fn_bXSideIsProcessStream();
  s.iNumberOfComponents = giComponentCount;
  s.iComponentTableLines = giCompStreamRows;
  s.bHas600Records = gbHas600Records;
  s.iNumberOf603Records = giNumberOf603Records;
  s.iNumberOf604Records = giNumberOf604Records;
  s.iNumberOfFins = giNumberOfFins;
  s.iFinSetState = giFin710Lines;
  s.iSimulationOption = giSimulationOption;
  return s;
}

DeckWriteContext caseWriteContext() {
  DeckWriteContext context;
  context.shape = caseDeckShape();
  context.tables = programPropertyLineTables();
  return context;
}

bool fn_bWriteDeckLines(DeckOutput& deck, const DeckWriteContext& context) {
  return DeckLines(deck, context).write();
}

// Steps: the property-data check, the own-case test, the read flag and the
// file activity, the whole-input check, the status text, the deck's lines,
// its XML form saved over the target, the status cleared, message 79 or the
// input marked unchanged.
DeckWriteResult sb_WriteInputCards(const std::string& sPath, const DeckWriteContext& context) {
  gbInputFatal = false;
  if (StreamDataInputWindow* window = frmStreamDataInput().get();
      window && window->Initialized() && !window->DataStored() && !window->StoreData()) {
    const int reply =
        platform::messageBox("Physical Property data has not been properly stored - save anyway",
                             gsProgramName, platform::kMbYesNo | platform::kMbIconQuestion);
    if (reply == platform::kIdNo) return DeckWriteResult::Declined;
  }
  const std::string ownCase = gsCaseFolder + gsCaseName + "." + gsProgPrefix + "I";
  const bool ownCaseFile = datamodel::trimBlanks(sPath) == datamodel::trimBlanks(ownCase);
  gbRecordBeforeStart = false;
  bool failed = false;
  {
    WritingScope writing;
    try {
      CheckInputFile();
    } catch (const std::exception&) {
      failed = true;
    }
    MainForm().StatusCaption("Writing Input..");
    DeckOutput deck;
    if (!fn_bWriteDeckLines(deck, context)) failed = true;
    if (!failed) {
      try {
        if (saveCaseFile(sPath, fn_sXMLInputFileText(joinedDeck(deck, context.extras)))) failed = true;
      } catch (const std::exception&) {
        failed = true;
      }
    }
  }
  if (failed) {
    ShowMessage(79, 16);
    return DeckWriteResult::Failed;
  }
  if (ownCaseFile) SetInputChanged(false);
  return DeckWriteResult::Written;
}

}  // namespace keld::app
