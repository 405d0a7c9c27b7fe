/*
 * Turns the values of a data set into the case's card deck and saves it as an XML file or sends it
 * to a storage stream. sb_WriteInputCards runs the check pass, opens the session and calls
 * writeDeck, which walks the blocks in deck order. Each block is cut into position ranges by
 * searching for record numbers, and sb_WriteCardBlock passes a range on with the index it is
 * written for. The geometry ranges depend on the program name. Failures collect in the Steps
 * object, and its failed flag decides whether the file is replaced.
 */
#include "datamodel/writer/deck_writer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <sstream>

#include "datamodel/model/error.h"
#include "datamodel/model/messages.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "platform/ui.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/writer/card_writer.h"
#include "datamodel/writer/property_writer.h"
#include "datamodel/writer/write_steps.h"
#include "datamodel/writer/xml_form.h"
#include "platform/atomic_file.h"

namespace keld::datamodel {

// Record numbers are read at index 0 only, so a position found here serves for every index. Giving
// the item count when nothing matches lets callers use the result minus 1 as the last position
// before the record. With items of records 101, 101, 103, 103, a search for 103 gives 2, and the
// range 0 to 1 holds all of 101.
std::int16_t fn_iFindRecordPosition(ItemDataTypes& block, std::int16_t start, RecordTest test,
                                    std::int16_t r) {
  std::int32_t count = block.Count();
  // Keeps chained searches from going backwards: once one search has run to the end, those started
  // from its result stay there and their ranges come out empty.
  if (start >= count) return start;
  for (std::int32_t p = start; p < count; ++p) {
    std::int16_t rec = block.Item(0, static_cast<std::int16_t>(p))->iInpRecNum();
    bool pass = test == RecordTest::Equal      ? rec == r
                : test == RecordTest::NotEqual ? rec != r
                                               : rec >= r;
    if (pass) return static_cast<std::int16_t>(p);
  }
  return to16(count);
}

void sb_WriteCardBlock(std::int16_t unitsRecord, ItemDataTypes& block, std::int16_t first,
                       std::int16_t last, std::int16_t index, DBDataSet& ds, QRIStream* stream) {
  // An empty range is normal and must be tested before the bounds. In a block of 40 items where
  // the record is absent, the range is 40 to 39: it writes nothing, although 40 lies past the end.
  if (last < first) return;
  if (first < 0 || last >= block.Count())
    raise(ErrorKind::OutOfRange, "positions " + std::to_string(first) + " to " +
                                     std::to_string(last) + " lie past the block's end");
  sb_WriteNewRecordCards(unitsRecord, block, first, last, index, ds, stream);
}

namespace {

// More lines of a repeat record than the engine holds cannot be written: a
// letter beyond the engine's last would be no record of the deck.
void checkRepeatLines(int record, int lines) {
  if (lines > keldRepeatLines(record))
    raise(ErrorKind::OutOfRange, std::to_string(lines) + " lines of record " +
                                     std::to_string(record) + ", more than the engine's " +
                                     std::to_string(keldRepeatLines(record)));
}

// The whole number at the start of a value's text, halves to even.
std::int16_t wholeNumber(const std::string& text) {
  return round16(readLeadingNumber(text), "whole number of a text");
}

// Every get fills the same value, so a returned reference shows the latest item only. Take the
// number or text out of it before calling get again.
struct Values {
  DBDataSet& ds;
  ItemDataType value{};
  std::int16_t inputType = 0;
  ItemDataType& get(std::int16_t r, std::int16_t i, std::int16_t index, std::int16_t step) {
    ds.sb_getInputValue(r, i, index, step, value, inputType);
    return value;
  }
};

}  // namespace

// Finds the borders between records first, then writes the ranges in deck order, some of them once
// per index. Each range runs as its own step, and the failed flag becomes a single File error
// after the last one.
void sb_WriteGeometryCards(DBDataSet& ds, QRIStream* stream) {
  ItemStdDataTypes& g = *ds.gxtGeomData();
  Steps steps;
  auto P = [&](std::int16_t r, std::int16_t from = 0) {
    return fn_iFindRecordPosition(g, from, RecordTest::Equal, r);
  };
  auto Pne = [&](std::int16_t r, std::int16_t from) {
    return fn_iFindRecordPosition(g, from, RecordTest::NotEqual, r);
  };
  auto Pge = [&](std::int16_t r, std::int16_t from) {
    return fn_iFindRecordPosition(g, from, RecordTest::AtLeast, r);
  };
  auto W = [&](long a, long b, long k, std::int16_t units = 101) {
    steps.run([&] {
      sb_WriteCardBlock(units, g, to16(a), to16(b), to16(k), ds, stream);
    });
  };
  const std::string& program = ds.ProgramName();
  long count = g.Count();
  if (program == "VRAN") {
    // Each search starts at the previous result, so the borders never decrease and the seven
    // ranges join without gap or overlap. A missing record moves its border to the block's end and
    // leaves the later ranges empty.
    long a = P(111), b = P(112, to16(a)), c = Pne(112, to16(b)), d = P(115, to16(c)),
         e = Pge(117, to16(d)), f = P(131, to16(e));
    W(0, a - 1, 0);
    // The whole range is written for one index before the next, which keeps the lines of one index
    // together. Indexes 0 to 70 are the 71 that the geometry block is also walked with when
    // defaults are restored.
    for (int k = 0; k <= 70; ++k) W(a, b - 1, k);
    for (int k = 0; k <= 70; ++k) W(b, c - 1, k);
    W(c, d - 1, 0);
    for (int k = 0; k <= 70; ++k) W(d, e - 1, k);
    W(e, f - 1, 0);
    for (int s = 0; s < ds.NumberOfStreams(); ++s) W(f, count - 1, s);
  } else if (program == "FURN") {
    // The at-least searches stop at the next higher record even if the named one is absent. With
    // records 161, 162 and 167, the search for 166 stops at 167, so the fuel loop repeats 161 and
    // 162 only.
    long a = P(161), b = Pge(166, to16(a)), c = P(173, to16(b)), d = Pge(176, to16(c)),
         e = P(177, to16(d)), f = Pge(179, to16(e)), gg = P(180, to16(f)), h = P(196, to16(gg));
    W(0, a - 1, 0);
    for (int u = 0; u < ds.NumberOfFuels(); ++u) W(a, b - 1, u);
    W(b, c - 1, 0);
    for (int u = 0; u < ds.NumberOfFuels(); ++u) W(c, d - 1, u);
    for (int o = 0; o < ds.NumberOfOxidants(); ++o) W(e, f - 1, o);
    W(f, gg - 1, 0);
    for (int v = 0; v < ds.NumberOfConvectionSections; ++v) W(gg, h - 1, v);
    W(h, count - 1, 0);
  } else if (program == "QORT" || program == "TANLO") {
    Values values{ds};
    // The ranges here have fixed lengths, so their records must exist. If 120 were missing, a
    // would be the item count and a + 4 would lie past the end, which raises an error instead of
    // writing nothing.
    long a = P(120);
    W(0, a - 1, 0);
    long b = P(130);
    W(a, a + 4, 0);
    long c = P(121);
    // Item 1 of record 121 decides for each of the five indexes whether its nine items are
    // written; zero or a negative number leaves the set out. Record 131 works the same way with
    // twelve items.
    for (int k = 0; k <= 4; ++k)
      if (values.get(121, 1, static_cast<std::int16_t>(k), 0).iIntVal() > 0) W(c, c + 8, k);
    W(b, b + 4, 0);
    long d = P(131);
    for (int k = 0; k <= 4; ++k)
      if (values.get(131, 1, static_cast<std::int16_t>(k), 0).iIntVal() > 0) W(d, d + 11, k);
    // m is the first position of 141 and e the last one before the first 150. With 141 at 60 and
    // 150 at 72, positions 60 to 71 go out once, 72 to 77 and then 78 to 83 ten times each, and
    // the rest from 84 once.
    long m = 0, e = 0;
    bool seen141 = false;
    for (long p = 0; p < count; ++p) {
      std::int16_t r = g.Item(0, to16(p))->iInpRecNum();
      if (r == 141 && !seen141) m = p, seen141 = true;
      if (r == 150) {
        e = p - 1;
        break;
      }
    }
    W(m, e, 0);
    for (int k = 0; k <= 9; ++k) W(e + 1, e + 6, k);
    for (int k = 0; k <= 9; ++k) W(e + 7, e + 12, k);
    W(e + 13, count - 1, 0);
  } else if (program == "TOLM") {
    long a = P(103);
    W(0, a - 1, 0);
    // Counts the fittings written so far for each type, because the index runs within a type and
    // not over the list. Types 4, 2, 4 give record 106 at index 0, record 104 at index 0, then
    // record 106 at index 1. The first type 0 ends the list; a type outside 1 to 9 is passed over
    // without being counted.
    int counters[10] = {};
    for (std::int16_t f = 1; f <= 100; ++f) {
      std::int16_t t = ds.TOLMFittingType(f);
      if (t == 0) break;
      if (t < 1 || t > 9) continue;
      std::int16_t r = static_cast<std::int16_t>(102 + t);
      long p = P(r);
      W(p, t == 9 ? p + 1 : p + 5, counters[t], r);
      ++counters[t];
    }
  } else if (program == "KELD") {
    // The engine reads the rows per pass and tubes per row of 106 beside
    // the tube/pass sets of 108, and the last rows of 113 and the tube
    // diameters of 120 whatever the number of fin types: every value given
    // there is written (a record with none given writes no line).
    long a = P(106);
    W(0, a - 1, 0);
    long b = P(107, to16(a));
    // At most the first two items of 106 are written. The minimum keeps the range inside the
    // record when it has fewer, and makes it empty when 106 is absent.
    W(a, std::min(a + 1, b - 1), 0);
    if (ds.KELDBundleRepeatFeature) W(b, b, 0);
    long c = P(109);
    steps.run([&] { checkRepeatLines(108, ds.KELDNumberOf108Lines); });
    if (!ds.KELDSymmetricalBundle)
      for (int k = 0; k < ds.KELDNumberOf108Lines; ++k) W(b + 1, c - 1, k);
    long d = P(113);
    W(c, d - 1, 0);
    long e = P(114, to16(d)), i = P(121);
    W(d, std::min(d + 3, e - 1), 0);
    W(e, i - 1, 0);
    W(i, count - 1, 0);
  } else if (program == "WESK") {
    long a = P(121);
    W(0, a - 1, 0);
    long b = P(131, to16(a));
    // The code comes from the reader context, not from the block. 2 writes the records from 121 up
    // to 131, 3 those from 131 on, 4 both, and any other value neither.
    std::int16_t code = ds.readerContext().iRecord102Value;
    if (code == 2 || code == 4) W(a, b - 1, 0);
    if (code == 3 || code == 4) W(b, count - 1, 0);
  } else if (program == "GIRD") {
    long a = P(111);
    W(0, a - 1, 0);
    for (int k = 0; k <= 1; ++k) W(a, count - 1, k);
  } else {
    W(0, count - 1, 0);
  }
  if (steps.failed) raise(ErrorKind::File, "a range of the geometry block could not be written");
}

namespace {

// The deck's blocks in their order (steps 5 to 15 of the deck writer).
void writeDeck(DBDataSet& ds, QRIStream* stream, Steps& steps) {
  auto W = [&](std::int16_t units, ItemDataTypes& block, long a, long b, long k) {
    steps.run([&] { sb_WriteCardBlock(units, block, to16(a), to16(b), to16(k), ds, stream); });
  };
  ItemStdDataTypes& start = *ds.gxtStartData();
  W(0, start, 0, start.Count() - 1, 0);
  if (ds.OutputOptionData) {
    ItemStdDataTypes& options = *ds.gxtOptionData();
    W(1, options, 0, options.Count() - 1, 0);
  }
  steps.run([&] { sb_WriteGeometryCards(ds, stream); });

  // Process block. KELD writes records from 250 once, from the base values,
  // after the last stream; the X side writes only records 201 to 210, the
  // records the engine has X-side rows for.
  ItemStdDataTypes& process = *ds.gxtProcessData();
  const bool keld = ds.ProgramName() == "KELD";
  const std::int16_t streams = ds.NumberOfStreams();
  for (std::int16_t s = 0; s < streams; ++s) {
    if (!keld) {
      W(201, process, 0, process.Count() - 1, s);
      continue;
    }
    // With two streams, index 0 writes everything before 250, index 1 everything before 211, and
    // then the records from 250 follow once from index 0. Without a record 250 the position is the
    // item count, so index 0 covers the whole block and the closing range is empty.
    std::int16_t p250 = fn_iFindRecordPosition(process, 0, RecordTest::Equal, 250);
    if (s == 0) {
      W(201, process, 0, p250 - 1, s);
    } else {
      std::int16_t p211 = fn_iFindRecordPosition(process, 0, RecordTest::Equal, 211);
      W(201, process, 0, p211 - 1, s);
    }
    if (s == streams - 1) W(201, process, p250, process.Count() - 1, 0);
  }

  if (ds.NeedPPP()) {
    Values values{ds};
    for (std::int16_t s = 0; s < streams; ++s) {
      std::int16_t levels = ds.NumberOfPressureLevels(s);
      for (std::int16_t L = 1; L <= levels; ++L) {
        // Leaves only the level loop: index 1 is skipped when the X side is not wanted, and later
        // streams are still written.
        if (!ds.OutputXSide && s == 1) break;
        steps.run([&] {
          std::int16_t a = wholeNumber(values.get(301, 2, s, L).sStrVal());
          std::int16_t b = values.get(301, 19, s, L).iIntVal();
          sb_WritePPStreamRecords(s, a, b, L, ds, stream);
          // The tables go with a stream given by them (data source 1, 8 or
          // 9, whatever record 301 item 2 holds: the reader marks only
          // streams of other sources there) or with a chosen T-h-x table.
          std::int16_t c = wholeNumber(values.get(304, 18, s, L).sStrVal());
          // The sign of the data source is dropped before the comparison, so a leading number of
          // -8 counts as 8 and brings the 311 table with it.
          std::int16_t d =
              to16(std::llrint(std::fabs(readLeadingNumber(values.get(301, 3, s, L).sStrVal()))),
                   "data source");
          bool table = c > 1 || d == 1 || d == 8 || d == 9;
          if (table) {
            std::int16_t e = wholeNumber(values.get(301, 6, s, L).sStrVal());
            sb_Write311Data(s, e, L, ds, stream);
          }
          std::int16_t n = values.get(304, 27, s, L).iIntVal();
          if (n > 0) {
            sb_Write350Data(n, s, L, ds, stream);
            sb_Write351Data(n, s, L, ds, stream);
          }
        });
      }
    }
    // Components are addressed through the step argument, counted from 1, with the index fixed at
    // 1. The 411 table is added only when item 5 of record 401 reads as 1.
    for (std::int16_t c = 1; c <= ds.NumberOfDefinedComponents; ++c) {
      steps.run([&] {
        std::int16_t k = values.get(401, 18, 1, c).iIntVal();
        for (std::int16_t j = 1; j <= ds.NumberOf402Cards(c); ++j)
          sb_WritePPTableRecords(j, c, k, ds, stream);
        if (wholeNumber(values.get(401, 5, 1, c).sStrVal()) == 1)
          sb_Write411Data(0, c, wholeNumber(values.get(401, 4, 1, c).sStrVal()), ds, stream);
      });
    }
  }

  ItemStdDataTypes& d600 = *ds.gxt600Data();
  if (ds.KELDOutputDistributionData && d600.Count() >= 2) {
    std::int16_t p = fn_iFindRecordPosition(d600, 0, RecordTest::Equal, 603);
    W(601, d600, 0, p - 1, 0);
    steps.run([&] {
      checkRepeatLines(603, ds.KELDNumberOf603Records);
      checkRepeatLines(604, ds.KELDNumberOf604Records);
    });
    // Relies on 603 having six items with the six of 604 directly behind them. With 603 at
    // position 12, its lines take 12 to 17 and those of 604 take 18 to 23.
    for (std::int16_t k = 0; k < ds.KELDNumberOf603Records; ++k) W(603, d600, p, p + 5, k);
    for (std::int16_t k = 0; k < ds.KELDNumberOf604Records; ++k) W(604, d600, p + 6, p + 11, k);
  }

  Item700DataTypes& fins = *ds.gxt700Data();
  if (fins.Count() >= 1 && ds.NumberOfFins != 0) {
    std::int16_t p = fn_iFindRecordPosition(fins, 0, RecordTest::Equal, 710);
    for (std::int16_t f = 0; f < ds.NumberOfFins; ++f) {
      // The fin line table holds fins 0 to 20: a fin beyond it is refused
      // before anything of it is written.
      if (f >= kFinStates) {
        // No error is thrown here, so the flag is set by hand; it keeps the incomplete deck from
        // replacing the file. The test also guards the lookup in Record710State below.
        steps.failed = true;
        break;
      }
      W(701, fins, 0, p - 1, f);
      // A state of -1 leaves out the fin's records from 710 on, while its earlier records are
      // still written.
      if (ds.Record710State[static_cast<std::size_t>(f)] != -1)
        W(701, fins, p, fins.Count() - 1, f);
    }
  }

  Item800DataTypes& d800 = *ds.gxt800Data();
  if (d800.Count() >= 1) {
    std::int16_t p = fn_iFindRecordPosition(d800, 0, RecordTest::Equal, 810);
    W(801, d800, 0, p - 1, 0);
    for (std::int16_t k = 0; k <= 49; ++k) W(801, d800, p, d800.Count() - 1, k);
  }

  steps.run([&] { sb_WriteCardLine(ds.StructuredStorage, "EXEC", stream, ds); });
  steps.run([&] { sb_WriteCardLine(ds.StructuredStorage, "FINISH", stream, ds); });
}

// Restores the data set's deck sink whatever happens.
struct DeckSinkScope {
  DeckSinkScope(DBDataSet& ds, std::ostream* deck) : state(cardWriterState(ds)) {
    state.deck = deck;
  }
  // The sink points at a stream local to the caller, so the data set must let go of it before that
  // stream is destroyed, also when an exception passes through.
  ~DeckSinkScope() { state.deck = nullptr; }
  CardWriterState& state;
};

}  // namespace

std::int32_t sb_WriteInputCards(const std::string& fileName, DBDataSet& ds, QRIStream* stream) {
  // A data set whose read was refused holds no case (or a part of one):
  // writing it would replace the input file with an empty case. Nothing is
  // written; the box gives the reader's message.
  if (!ds.ReadRefusal.empty()) {
    platform::messageBox("The input data were not saved to " + fileName +
                             ": their input file was refused when it was read:\r\n" +
                             ds.ReadRefusal,
                         "", platform::kMbOk | platform::kMbIconStop);
    return 1;
  }
  ds.FatalErrorFound = false;
  ds.SuppressWarningsCurrent = 4;
  // The check pass runs first; its result does not stop the save.
  readerWriterSeams().fn_iCheckInputData(ds);

  ReadWriteSession session(ds, "sb_WriteInputCards");
  Steps steps;
  std::ostringstream deck;
  {
    // With structured storage the sink is null and the text stream stays empty. The inner block
    // ends the scope before the collected text is read.
    DeckSinkScope sink(ds, ds.StructuredStorage ? nullptr : &deck);
    writeDeck(ds, stream, steps);
  }
  // The XML is built only from a deck without a failed step. A failed save is raised inside a step
  // too, so it ends in the same message and result as a failed range.
  if (!ds.StructuredStorage && !steps.failed) {
    steps.run([&] {
      std::string xml = fn_sBuildXMLInputDocument(deck.str(), ds);
      if (auto error = platform::writeFileAtomically(fileName, xml))
        raise(ErrorKind::File, "the input file could not be saved: " + *error);
    });
  }
  ds.SuppressWarningsCurrent = 0;
  if (!steps.failed) return 0;
  ShowMessage(79, 16);
  return 1;
}

}  // namespace keld::datamodel
