/*
 * Builds small input decks in memory, reads them through the real deck reader and checks what the
 * input checks print, change and flag. A deck is the valid base case plus a few edited lines;
 * readCase takes it through reading, marking, range check, unit conversion and defaults, and check
 * then runs INPCHK and collects the message numbers from the errors file. The engine keeps its
 * state in globals (commons, seams, input blocks, deck reader), so a case depends on the resets of
 * the fixture and on the order SetUp, readCase, check. The large table covers the single checks,
 * one change per row; the tests after it look at message texts, the status word, the air inlet
 * state and the installation of the checks.
 */
#include "engine/input/inpchk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/air_inlet.h"
#include "engine/control/deck_reader.h"
#include "engine/control/deck_rows.h"
#include "engine/control/input_range.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/input/inpdef.h"
#include "engine/input/row_numbers.h"
#include "engine/thermal/humid_air.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace inpchk_test {

namespace io = keld::platform;

// The four unit numbers must differ, because they are open at the same time. All are opened as
// memory units, so what the engine prints can be read back as records.
constexpr int kDeckUnit = 51;
constexpr int kEightyUnit = 52;
constexpr int kPrinterUnit = 53;
constexpr int kErrorsUnit = 54;

// Blocks of the test deck, in the order the deck holds them.
enum class Blk { Opts, Geom, Tube, Xside, Dist };
// The map sorts by the enum value, so walking it gives the deck order. Tubeside and X-side share
// the number 201 and the word PROC. The single letter before the title selects the units of that
// block: S here, B and M where a test wants British or metric input.
const std::map<Blk, std::string> kKeyLines = {
    {Blk::Opts, "001 OPTS S OPTIONS"},      {Blk::Geom, "101 GEOM S GEOMETRY"},
    {Blk::Tube, "201 PROC S TUBESIDE"},     {Blk::Xside, "201 PROC S X-SIDE"},
    {Blk::Dist, "601 DIST S DISTRIBUTION"},
};

// One record line of the deck: the record columns ("110 ", "603A") and up to
// six fields written right-aligned in the fixed format.
struct Line {
  // Needed besides the record columns, because both process blocks have a 202 and a 204 line.
  Blk block;
  // Includes the blank or letter in the fourth column, so that the first field starts right after
  // it.
  std::string head;
  // A "*" leaves the value unset, whereas "0" is a given zero. The checks tell them apart: for
  // item 106.1 the unset value raises 505 and the zero raises 595.
  std::vector<std::string> fields;
};

// Pads each field to ten columns: "106 " with "1" and "50" becomes the head, nine blanks and 1,
// then eight blanks and 50. A field may have at most ten characters, since the padding length is
// an unsigned difference. Fields left out at the end simply make the line shorter.
std::string render(const Line& l) {
  std::string line = l.head;
  for (const std::string& f : l.fields)
    line += std::string(10 - f.size(), ' ') + f;
  return line;
}

// The base case: a small valid forced-draught cooler of a light gas oil with
// no finding at all, in SI units (mm, deg C, bar, kg/h).
const std::vector<Line> kBase = {
    {Blk::Geom, "102 ", {"1", "2", "2", "1"}},
    {Blk::Geom, "103 ", {"1", "300.", "150.", "0", "1"}},
    {Blk::Geom, "104 ", {"1", "1", "100.", "100."}},
    {Blk::Geom, "105 ", {"4", "4", "2", "0", "0", "1"}},
    {Blk::Geom, "106 ", {"1", "50"}},
    {Blk::Geom, "109 ", {"200", "9000.", "9000.", "63.5", "30.", "*"}},
    {Blk::Geom, "110 ", {"21.18", "25.4", "25.4", "1", "0", "2"}},
    {Blk::Geom, "111 ", {"1", "433.", "57.15", "0.4", "25.4", "*"}},
    {Blk::Geom, "161 ", {"1000.", "1500."}},
    {Blk::Geom, "162 ", {"95.", "65.", "3000."}},
    {Blk::Tube, "202 ", {"1", "68040.", "0", "0"}},
    {Blk::Tube, "204 ", {"120.", "60.", "8.0", "0.7"}},
    {Blk::Xside, "202 ", {"2", "720000."}},
    {Blk::Xside, "250 ", {"3"}},
    {Blk::Xside, "251 ", {"35.", "0", "*", "*", "-5.", "0"}},
};

// The deck of the base case with the edits: an edit replaces the line of its
// block with the same record columns, or is added at the end of its block.
std::vector<std::string> deckLines(const std::string& runType, const std::vector<Line>& edits,
                                   const std::map<Blk, std::string>& keys) {
  // Works on a copy, so the edits of one case do not reach the next.
  std::vector<Line> lines = kBase;
  // Edits are applied in order, and an added line can itself be replaced by a later edit with the
  // same columns. The cases built with streamSide rely on this.
  for (const Line& e : edits) {
    // Block and record columns must both agree; by the columns alone, an edit of the X-side 202
    // line would hit the tubeside one, which comes first.
    auto same = std::find_if(lines.begin(), lines.end(),
                             [&](const Line& l) { return l.block == e.block && l.head == e.head; });
    // The whole line is replaced, not single fields, so an edit has to repeat the values it wants
    // to keep. To set item 106.1 to zero, for instance, the row also writes the 50 of item 106.2.
    if (same != lines.end()) {
      *same = e;
    } else {
      // The list is flat over all blocks, and adding at its end is enough: the loop below picks
      // the lines block by block and keeps their relative order.
      lines.push_back(e);
    }
  }
  std::vector<std::string> out{"START KELD6 FIX B " + runType + "  TEST"};
  // A key line is written for every block, also for options and distribution, which have no lines
  // in the base case.
  for (const auto& [block, key] : kKeyLines) {
    // A key line given by the test takes the place of the standard one; this is how a block gets
    // other units.
    const auto other = keys.find(block);
    out.push_back(other != keys.end() ? other->second : key);
    for (const Line& l : lines) {
      if (l.block == block) out.push_back(render(l));
    }
  }
  out.push_back("EXEC");
  out.push_back("FINISH");
  return out;
}

// An item of the blocks, by the deck reader's own record-to-row search.
struct Item {
  Blk block;
  int record;
  int item;
  // Handed to findRow as the sub-record; the cases in this document leave it at 0.
  int sub = 0;
};
// Tubeside and X-side need codes of their own, because record numbers such as 202 occur in both
// and only the code leads findRow to the right row. The final return is reached only by a value
// outside the enum.
int blockCode(Blk b) {
  switch (b) {
  case Blk::Opts: return kBlockOptions;
  case Blk::Geom: return kBlockGeometry;
  case Blk::Tube: return kBlockTubeside;
  case Blk::Xside: return kBlockXside;
  case Blk::Dist: return kBlockDistribution;
  }
  return 0;
}
// Returns a reference into the blocks, found by the record number instead of a fixed row. Both
// process blocks live in DTPR and differ only in the row. The distribution case leaves the switch
// and is served by the last return, which gives the function a value on every path.
float& valueOf(InputBlocks& b, const Item& it) {
  const int row = findRow(blockCode(it.block), it.record, it.sub);
  switch (it.block) {
  case Blk::Opts: return b.DTOP(it.item, row);
  case Blk::Geom: return b.DTGM(it.item, row);
  case Blk::Tube:
  case Blk::Xside: return b.DTPR(it.item, row);
  case Blk::Dist: break;
  }
  return b.DTDS(it.item, row);
}
// Uses the same row search as valueOf on the flag arrays, so that a value and its flag are looked
// up at the same item and row.
int& flagOf(InputBlocks& b, const Item& it) {
  const int row = findRow(blockCode(it.block), it.record, it.sub);
  switch (it.block) {
  case Blk::Opts: return b.IDTOP(it.item, row);
  case Blk::Geom: return b.IDTGM(it.item, row);
  case Blk::Tube:
  case Blk::Xside: return b.IDTPR(it.item, row);
  case Blk::Dist: break;
  }
  return b.IDTDS(it.item, row);
}

// Marks the given values as the input phase does after reading: flag 6 on
// every value above the unset marker.
template <typename V, typename F> void markGiven(const V& values, F& flags) {
  // Runs over both arrays by one flat index, which requires values and flags to have the same
  // shape and storage order.
  for (std::size_t k = 0; k < values.size(); ++k) {
    // Flags of unset values are not touched, so they keep what they held before.
    if (values.flat(k) > kUnset) flags.flat(k) = 6;
  }
}

// The engine works on global state, so this fixture resets it around a case and holds only the
// status word itself. A test calls readCase first and check afterwards; both act on the same
// global blocks and on status_.
class InputChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resets come before the assignments below, which would otherwise be wiped out again.
    // Seams are reset here too, so that each test starts with the default ones.
    resetCommons();
    resetSeams();
    resetInputBlocks();
    qcntrl.INOUTQ = 2;
    qdvice.MREADQ = kDeckUnit;
    qdvice.MVDUSQ = kEightyUnit;
    qdvice.MLNPRQ = kPrinterUnit;
    qdvice.MWARNQ = kErrorsUnit;
    qdvice.MWOUTQ = 1;
    qdvice.MLNMXQ = 60;
    // The deck unit is not among these: readCase opens it when it has the lines to write.
    for (int u : {kEightyUnit, kPrinterUnit, kErrorsUnit})
      ASSERT_TRUE(io::openUnitMemory(u, "out"));
    // The reader's device list counts from 1, hence k + 1 below. Its first two entries name the
    // same printer and eighty-column units as the commons above.
    const int devices[] = {kPrinterUnit, kEightyUnit, 60, 0, 0, 0, 1};
    for (int k = 0; k < kDeviceListSize; ++k)
      deckReader.deviceList(k + 1) = devices[k];
    // Replaces the property data reader by a stub that zeroes the three counters in mode 0 and
    // leaves its other arguments as they are. The cases therefore run without a databank, also the
    // one that names a databank entry for fin 2.
    engineSeams().PPRDIN = [](std::span<int, 7>, int mode, int&, std::span<float, 12>,
                              std::string_view, std::span<int, 3> counters) {
      if (mode == 0) counters[0] = counters[1] = counters[2] = 0;
    };
  }
  void TearDown() override {
    // The deck unit is closed even if no deck was read, which happens in the first pass of the
    // table test, where TearDown runs before readCase.
    for (int u : {kDeckUnit, kEightyUnit, kPrinterUnit, kErrorsUnit})
      io::closeUnit(u);
    // Drops functions that a test installed. One of them captures a local vector by reference and
    // must not be called once that test has ended.
    resetSeams();
  }

  // The input phase up to the checks: reads the case through the deck reader,
  // marks the given values, range-checks them and converts them into internal
  // units, applies the direct change (internal units, for a value that the
  // range check would reject) and fills the defaults. The status word is then 2.
  void readCase(const std::string& runType, const std::vector<Line>& edits,
                const std::function<void(InputBlocks&)>& direct = {},
                const std::map<Blk, std::string>& keys = {}) {
    // The ASSERT macros return from the function they stand in, which is why readCase is void. A
    // failure here ends readCase but not the test body that called it.
    ASSERT_TRUE(io::openUnitMemory(kDeckUnit, "deck"));
    for (const std::string& l : deckLines(runType, edits, keys))
      io::writeRecord(kDeckUnit, l);
    // Writing leaves the unit behind the last record, and the reader has to start at the first.
    io::rewindUnit(kDeckUnit);
    MSGREC(0);
    int jexec = 2;
    int jinput = 2;
    // 2 means that the case may go on, and 1 that it will not be calculated. It is set anew
    // because an earlier case of the same test may have left a 1.
    status_ = 2;
    RDCASE(jexec, jinput, status_);
    ASSERT_EQ(status_, 2) << "the test deck reads without error";
    ASSERT_EQ(deckReader.IERRDT(1), 0);
    InputBlocks& b = inputBlocks;
    // Marking must come before the range check and the defaults: afterwards a value filled in by
    // the engine could no longer be told from one given in the deck.
    markGiven(b.DTOP, b.IDTOP);
    markGiven(b.DTGM, b.IDTGM);
    markGiven(b.DTPR, b.IDTPR);
    markGiven(b.DTDS, b.IDTDS);
    INRNGE(b, 0, status_);
    // Warnings of the range check are allowed. A relative humidity of 120 per cent raises 502
    // here, the status stays 2, and the warning appears later in the list that check returns.
    ASSERT_EQ(status_, 2) << "the test deck is within the permitted ranges";
    // At this point the values are in internal units, so a pitch is in metres. The change also
    // comes after the marking and before the defaults, which therefore work with the changed
    // value. An empty function means no change.
    if (direct) direct(b);
    INPDEF(b);
    // The small addition guards the truncation of a real that lies just below a whole number:
    // 1.999995 becomes 2.000005 and is cut to 2 instead of 1.
    APPDEF(static_cast<int>(b.DTOP(1, kOpt020) + 0.00001f), b);
  }

  // Runs the checks and prints the counted warnings; returns the printed
  // messages in the errors file as "F503" (fatal) and "W556" (warning), sorted.
  std::vector<std::string> check() {
    // Changes the global blocks as well as status_: values are completed and flags are set, so
    // tests read items only after this call. MSGREC(-2) has to run before the messages are
    // collected, since it prints the counted warnings.
    INPCHK(inputBlocks, deckReader.names, status_);
    MSGREC(-2);
    return messages();
  }

  static std::vector<std::string> messages() {
    std::vector<std::string> out;
    const std::vector<std::string>* records = io::memoryRecords(kErrorsUnit);
    // A unit without memory records counts as no messages.
    if (!records) return out;
    for (const std::string& l : *records) {
      int n = 0;
      // A blank in the pattern matches any run of blanks, so "FATAL ERROR  508" with its padded
      // number is read as 508.
      if (std::sscanf(l.c_str(), " ** FATAL ERROR %d **", &n) == 1)
        out.push_back("F" + std::to_string(n));
      if (std::sscanf(l.c_str(), " ** WARNING %d OCCURRED", &n) == 1)
        out.push_back("W" + std::to_string(n));
    }
    // Sorting makes the comparison independent of the order in which the checks run. Repeated
    // numbers are kept: a zero transverse pitch is expected to give F509 four times, once per tube
    // type.
    std::sort(out.begin(), out.end());
    return out;
  }

  // The printed lines of the errors file that follow the heading of message `heading`.
  static std::string messageText(const std::string& heading) {
    // The heading is searched as plain text, so it must have the spacing of the printed line, with
    // two blanks before a three-digit number.
    const std::vector<std::string>* records = io::memoryRecords(kErrorsUnit);
    std::string text;
    bool inside = false;
    for (const std::string& l : records ? *records : std::vector<std::string>{}) {
      // Only a line that begins with " ** " can switch the collection on or off. The lines below
      // it inherit the state, so a message is taken up to the next heading; if the heading occurs
      // more than once, the texts are joined.
      if (l.find(" ** ") == 0) inside = l.find(heading) != std::string::npos;
      if (inside) text += l + "\n";
    }
    return text;
  }

  // Passed by reference through reading, range check and input checks, so it shows the outcome of
  // the whole chain.
  int status_ = 2;
};

// Sorted in the same way as the result of messages(), so both lists can be compared directly. An
// empty text gives an empty list, which stands for a case without findings.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;)
    out.push_back(w);
  std::sort(out.begin(), out.end());
  return out;
}

// Checks the ground on which the table stands: if the unedited case raised a message of its own,
// it would turn up in the rows of the table as well.
TEST_F(InputChecks, BaseCaseHasNoFinding) {
  readCase("SIMU", {});
  EXPECT_TRUE(check().empty());
  EXPECT_EQ(status_, 2);
  readCase("DESI", {});
  // Reopening the errors file discards the records of the simulation run, so the second check sees
  // only those of the design run.
  for (int u : {kErrorsUnit}) {
    io::closeUnit(u);
    ASSERT_TRUE(io::openUnitMemory(u, "out"));
  }
  EXPECT_TRUE(check().empty()) << "nor in the design option";
  EXPECT_EQ(status_, 2);
}

// One row per check: the base case with one change, the messages printed, and
// an item with its completed value and its data flag afterwards. A second
// change, where a row has one, shows that the checks ended: it would raise a
// message of its own if they went on.
struct CheckCase {
  // Shown with a failure, since all rows run inside one test.
  const char* id;
  const char* runType;
  // Applied to the base case in order, each entry replacing a whole line or adding one.
  std::vector<Line> edits;
  const char* messages;  // printed messages, "F" fatal and "W" warning
  Item item;
  // In internal units, not those of the deck: 9000 mm is 9.0 m, 35 deg C is 308.15 K and 0.7 bar
  // is 70000 Pa. A derived example is K2: 18000 + 36000 + 14040 = 68040 kg/h, divided by 3600
  // gives 18.9 kg/s.
  float value;
  // A 6 is the mark set after reading and means that the checks left the item as given. In the
  // table, 4 occurs only in rows that expect a fatal message.
  int flag;
  // For values that cannot come through the deck because the range check would stop them, such as
  // a tube length of zero.
  std::function<void(InputBlocks&)> direct = {};
  // Set where the expected number is itself rounded or a sum of converted flows, for example the
  // humidity ratio taken from a printed table.
  float tolerance = 0.0f;  // absolute; 0 = within 4 ulp
};

// X-side stream described by its own process data (X-side option 2).
std::vector<Line> streamSide(std::vector<Line> more) {
  // The lines passed in come last, so they win over the ones here. The X-side pressure drop case
  // passes its own 204 line and thereby replaces the one with a drop of 0.002 bar.
  std::vector<Line> l = {{Blk::Xside, "250 ", {"2"}},
                         {Blk::Xside, "204 ", {"27.", "47.", "1.01325", "0.002"}}};
  l.insert(l.end(), more.begin(), more.end());
  return l;
}

// Saturation humidity ratio at 35 deg C and 101.325 kPa: 0.03666 kg/kg
// (ASHRAE Handbook of Fundamentals, psychrometric table). The engine's
// exponential fit of the saturation pressure is 0.6 % high there.
constexpr float kSaturated35 = 0.03666f;

using Direct = std::function<void(InputBlocks&)>;

// Some rows come in pairs around a limit. Total length 8998.2 against 9000 mm is 0.02 per cent off
// and is set to 9.0 with warning 561, while 8999.55 is 0.005 per cent off and stays. Other values
// are derived: a missing pressure drop becomes a tenth of the inlet pressure, 80000 Pa for 8 bar,
// and a fin 2.5 mm thick at 400 fins per metre, which fills its whole pitch, is set to 0.333/400
// m. Rows named after one check may list further messages that the same change sets off.
const CheckCase kChecks[] = {
    // Units of output 0, which no result page has: SI is used.
    {"G0", "SIMU", {{Blk::Opts, "010 ", {"0", "1"}}}, "W617", {Blk::Opts, 10, 1}, 1.0f, 3},
    // Headers, nozzles, passes and rows.
    {"G1",
     "SIMU",
     {{Blk::Geom, "103 ", {"1", "0", "150.", "0", "1"}}},
     "",
     {Blk::Geom, 103, 2},
     0.0f,
     3},
    {"G2",
     "SIMU",
     {{Blk::Opts, "020 ", {"0", "*", "1"}}, {Blk::Geom, "103 ", {"1", "300.", "150.", "0", "2"}}},
     "W556",
     {Blk::Opts, 20, 3},
     2.0f,
     3},
    {"G3",
     "SIMU",
     {{Blk::Geom, "104 ", {"1", "1", "0", "100."}}},
     "W564",
     {Blk::Geom, 104, 3},
     0.0f,
     3},
    {"G3 design: no message",
     "DESI",
     {{Blk::Geom, "104 ", {"1", "1", "0", "100."}}},
     "",
     {Blk::Geom, 104, 1},
     1.0f,
     3},
    {"G4",
     "SIMU",
     {{Blk::Geom, "104 ", {"1", "1", "100.", "0"}}},
     "W565",
     {Blk::Geom, 104, 2},
     1.0f,
     3},
    {"G5",
     "SIMU",
     {{Blk::Geom, "105 ", {"0", "4", "2", "0", "0", "1"}}},
     "F503",
     {Blk::Geom, 105, 1},
     0.0f,
     4},
    {"G6, then G36 on the rows per pass",
     "SIMU",
     {{Blk::Geom, "105 ", {"4", "*", "2", "0", "0", "1"}}},
     "F504 F512",
     {Blk::Geom, 105, 2},
     kUnset,
     4},
    {"G7 single row",
     "SIMU",
     {{Blk::Geom, "105 ", {"4", "1", "2", "0", "0", "1"}}},
     "W598 W599",
     {Blk::Geom, 110, 6},
     1.0f,
     3},
    {"G7 single-row plain tubes end the checks",
     "SIMU",
     {{Blk::Geom, "105 ", {"4", "1", "2", "0", "0", "1"}},
      {Blk::Geom, "111 ", {"8", "433.", "57.15", "0.4", "25.4"}},
      {Blk::Tube, "204 ", {"120.", "60.", "0"}}},
     "F576",
     {Blk::Geom, 111, 2},
     433.0f,
     6},
    {"G8",
     "SIMU",
     {{Blk::Geom, "105 ", {"4", "4", "1", "0", "0", "1"}}},
     "W531",
     {Blk::Geom, 110, 6},
     1.0f,
     3},
    {"G9 ends the checks",
     "SIM2",
     {{Blk::Geom, "105 ", {"4", "4", "2", "90.", "0", "1"}},
      {Blk::Tube, "204 ", {"120.", "60.", "0"}}},
     "F577",
     {Blk::Tube, 204, 3},
     0.0f,
     0},
    {"G10",
     "SIMU",
     {{Blk::Geom, "105 ", {"4", "4", "2", "0", "0", "0"}}},
     "",
     {Blk::Geom, 105, 6},
     1.0f,
     0},
    {"G11", "SIMU", {{Blk::Geom, "106 ", {"*", "*"}}}, "F505", {Blk::Geom, 106, 1}, kUnset, 0},
    {"G12", "SIMU", {{Blk::Geom, "106 ", {"0", "50"}}}, "F595", {Blk::Geom, 106, 1}, 0.0f, 0},
    {"G13", "SIMU", {{Blk::Geom, "106 ", {"1", "0"}}}, "F596", {Blk::Geom, 106, 2}, 0.0f, 0},
    {"G14",
     "SIMU",
     {{Blk::Geom, "109 ", {"*", "9000.", "9000.", "63.5", "30."}}},
     "F506",
     {Blk::Geom, 109, 1},
     kUnset,
     4},
    {"G15",
     "SIMU",
     {},
     "F535",
     {Blk::Geom, 109, 2},
     0.0f,
     4,
     [](InputBlocks& b) { b.DTGM(2, kGeo109) = 0.0f; }},
    {"G16",
     "SIMU",
     {{Blk::Geom, "109 ", {"200", "*", "9000.", "63.5", "30."}}},
     "",
     {Blk::Geom, 109, 2},
     9.0f,
     1},
    {"G17",
     "SIMU",
     {{Blk::Geom, "109 ", {"200", "9000.", "*", "63.5", "30."}}},
     "",
     {Blk::Geom, 109, 3},
     9.0f,
     1},
    {"G18",
     "SIMU",
     {{Blk::Geom, "109 ", {"200", "9000.", "8998.2", "63.5", "30."}}},
     "W561",
     {Blk::Geom, 109, 3},
     9.0f,
     3},
    {"G18 within 0.01 %",
     "SIMU",
     {{Blk::Geom, "109 ", {"200", "9000.", "8999.55", "63.5", "30."}}},
     "",
     {Blk::Geom, 109, 3},
     8.99955f,
     6},
    // A zero pitch is below the unset diameters of tube types 2-4 as well: 509
    // is printed once per tube type.
    {"G19, with G34 and the fin tip against the pitch",
     "SIMU",
     {},
     "F509 F509 F509 F509 F514 F536",
     {Blk::Geom, 109, 4},
     0.0f,
     4,
     [](InputBlocks& b) { b.DTGM(4, kGeo109) = 0.0f; }},
    {"G20 right angle on a staggered bundle",
     "SIMU",
     {{Blk::Geom, "109 ", {"200", "9000.", "9000.", "63.5", "90.", "55."}}},
     "W593",
     {Blk::Geom, 109, 5},
     0.0f,
     0},
    {"G20 the angle gives way to the longitudinal pitch",
     "SIMU",
     {{Blk::Geom, "109 ", {"200", "9000.", "9000.", "63.5", "30.", "55."}}},
     "",
     {Blk::Geom, 109, 5},
     0.0f,
     0},
    {"G21",
     "SIMU",
     {{Blk::Geom, "110 ", {"*", "25.4", "25.4", "1", "0", "2"}}},
     "",
     {Blk::Geom, 110, 1},
     0.0254f - 0.0033f,
     3},
    {"G22",
     "SIMU",
     {},
     "F537",
     {Blk::Geom, 110, 1},
     0.0f,
     4,
     [](InputBlocks& b) { b.DTGM(1, kGeo110) = 0.0f; }},
    {"G23",
     "SIMU",
     {},
     "F538",
     {Blk::Geom, 110, 2},
     0.0f,
     4,
     [](InputBlocks& b) { b.DTGM(2, kGeo110) = 0.0f; }},
    {"G24",
     "SIMU",
     {{Blk::Geom, "111 ", {"0", "433.", "57.15", "0.4", "25.4"}}},
     "F539",
     {Blk::Geom, 111, 1},
     0.0f,
     4},
    {"G25 plain tubes, and the ESDU method",
     "SIMU",
     {{Blk::Geom, "111 ", {"8", "433.", "57.15", "0.4", "25.4"}}},
     "W616",
     {Blk::Geom, 111, 2},
     0.0f,
     1},
    {"G26",
     "SIMU",
     {},
     "F541",
     {Blk::Geom, 111, 2},
     0.0f,
     4,
     [](InputBlocks& b) { b.DTGM(2, kGeo111) = 0.0f; }},
    {"G27 studs, and the method for them",
     "SIMU",
     {{Blk::Geom, "111 ", {"7", "433.", "0", "0.4", "25.4"}}},
     "W532",
     {Blk::Geom, 111, 3},
     0.0f,
     3},
    {"G28, with the tip against tube and root",
     "SIMU",
     {{Blk::Geom, "111 ", {"1", "433.", "0", "0.4", "25.4"}}},
     "F513 F542 F548",
     {Blk::Geom, 111, 3},
     0.0f,
     4},
    {"G29",
     "SIMU",
     {},
     "F543",
     {Blk::Geom, 111, 4},
     0.0f,
     4,
     [](InputBlocks& b) { b.DTGM(4, kGeo111) = 0.0f; }},
    {"G30", "SIMU", {{Blk::Geom, "161 ", {"0", "1500."}}}, "", {Blk::Geom, 161, 1}, 0.0f, 3},
    {"G31",
     "SIMU",
     {{Blk::Geom, "162 ", {"0", "65.", "3000."}}},
     "",
     {Blk::Geom, 162, 1},
     95.0f,
     0},
    {"G32 maximum tube length", "DESI", {}, "", {Blk::Geom, 170, 1}, 16.0f, 3},
    {"G32 maximum passes: the number of rows", "DESI", {}, "", {Blk::Geom, 170, 3}, 4.0f, 3},
    {"G33",
     "SIMU",
     {{Blk::Geom, "110 ", {"25.4", "25.4", "25.4", "1", "0", "2"}}},
     "F508",
     {Blk::Geom, 110, 1},
     0.0254f,
     4},
    {"G33 tube type 2",
     "SIMU",
     {{Blk::Geom, "120 ", {"30.", "25."}}},
     "F508",
     {Blk::Geom, 110, 1},
     0.02118f,
     4},
    {"G34, with the fin tip against the pitch",
     "SIMU",
     {{Blk::Geom, "109 ", {"200", "9000.", "9000.", "20.", "30."}}},
     "F509 F514",
     {Blk::Geom, 109, 4},
     0.02f,
     4},
    // The fin types.
    {"fin 1 as thick as its pitch",
     "SIMU",
     {{Blk::Geom, "111 ", {"1", "400.", "57.15", "2.5", "25.4"}}},
     "W515",
     {Blk::Geom, 111, 4},
     0.333f / 400.0f,
     3},
    {"fin 1 root below the tube",
     "SIMU",
     {{Blk::Geom, "111 ", {"1", "433.", "57.15", "0.4", "20."}}},
     "W600",
     {Blk::Geom, 111, 5},
     0.0254f,
     3},
    {"fin 2 defaults", "SIMU", {{Blk::Geom, "114 ", {"1"}}}, "", {Blk::Geom, 114, 3}, 0.0572f, 1},
    {"fin 2 code 5 root from the common root 0",
     "SIMU",
     {{Blk::Geom, "110 ", {"21.18", "25.4", "0", "2", "0", "2"}},
      {Blk::Geom, "114 ", {"5", "433.", "57.15", "0.4", "*"}},
      {Blk::Geom, "120 ", {"21.18", "25.4"}}},
     "W601",
     {Blk::Geom, 114, 5},
     0.0254f + (0.0254f + 0.05715f) * 0.0004f / (2 * 0.0254f),
     3},
    {"fin 2 data from the databank are not checked",
     "SIMU",
     {{Blk::Geom, "114 ", {"1", "433.", "20.", "0.4", "25.4"}},
      {Blk::Geom, "120 ", {"21.18", "25.4"}},
      {Blk::Xside, "250 ", {"3", "*", "*", "*", "*", "FIN2DATA"}}},
     "",
     {Blk::Geom, 114, 3},
     0.02f,
     6},
    {"fin 3 tip against tube and root",
     "SIMU",
     {{Blk::Geom, "116 ", {"1", "433.", "20.", "0.4", "25.4"}},
      {Blk::Geom, "120 ", {"*", "*", "21.18", "25.4"}}},
     "F578 F582",
     {Blk::Geom, 116, 3},
     0.02f,
     4},
    {"fin 4 studs and the method",
     "SIMU",
     {{Blk::Geom, "118 ", {"7"}}},
     "W581",
     {Blk::Geom, 110, 6},
     1.0f,
     3},
    {"fin 4 follows the last row of tube type 3",
     "SIMU",
     {{Blk::Geom, "113 ", {"1", "2", "5"}}},
     "F589",
     {Blk::Geom, 113, 3},
     5.0f,
     4},
    {"G35", "SIM1", {{Blk::Opts, "020 ", {"0", "*", "1"}}}, "W511", {Blk::Opts, 20, 3}, 2.0f, 3},
    {"G36", "SIMU", {{Blk::Geom, "106 ", {"5", "50"}}}, "F512", {Blk::Geom, 106, 1}, 5.0f, 4},

    // Process data.
    {"K1",
     "SIMU",
     {{Blk::Tube, "202 ", {"0", "68040.", "0", "0"}}},
     "F544",
     {Blk::Tube, 202, 1},
     0.0f,
     4},
    {"K2",
     "SIMU",
     {{Blk::Tube, "202 ", {"1", "*", "0", "0"}},
      {Blk::Tube, "203 ", {"18000.", "36000.", "14040."}}},
     "",
     {Blk::Tube, 202, 2},
     18.9f,
     3,
     {},
     1e-4f},
    {"K2 not in SIM3",
     "SIM3",
     {{Blk::Tube, "202 ", {"1", "*", "0", "0"}},
      {Blk::Tube, "203 ", {"18000.", "36000.", "14040."}}},
     "",
     {Blk::Tube, 202, 2},
     kUnset,
     0},
    {"K3, and the outlet against the air",
     "SIMU",
     {{Blk::Tube, "204 ", {"*", "60.", "8.0", "0.7"}}},
     "F545 F569",
     {Blk::Tube, 204, 1},
     kUnset,
     4},
    {"K4, and the outlet against the air",
     "SIMU",
     {{Blk::Tube, "204 ", {"120.", "*", "8.0", "0.7"}}},
     "F546 F569",
     {Blk::Tube, 204, 2},
     kUnset,
     4},
    {"K5",
     "SIMU",
     {{Blk::Tube, "204 ", {"120.", "60.", "8.0", "*"}}},
     "W597",
     {Blk::Tube, 204, 4},
     80000.0f,
     3},
    {"K6",
     "SIMU",
     {{Blk::Tube, "204 ", {"120.", "60.", "8.0", "9.0"}}},
     "F523",
     {Blk::Tube, 204, 4},
     900000.0f,
     4},
    {"K7 skips K5",
     "SIMU",
     {{Blk::Tube, "204 ", {"120.", "60.", "0", "*"}}},
     "F522",
     {Blk::Tube, 204, 4},
     kUnset,
     0},
    {"K8",
     "SIMU",
     {},
     "F544",
     {Blk::Xside, 202, 1},
     0.0f,
     4,
     [](InputBlocks& b) { b.DTPR(1, kXside202) = 0.0f; }},
    {"K9, and a humidity for dry air",
     "SIMU",
     {{Blk::Xside, "251 ", {"35.", "0", "1", "0.01", "-5."}}},
     "W574",
     {Blk::Xside, 250, 1},
     3.0f,
     1,
     [](InputBlocks& b) { b.DTPR(1, kXside250) = 0.0f; }},
    {"K10",
     "SIMU",
     {{Blk::Xside, "256 ", {"*", "*", "*", "*", "0.33"}}},
     "W566",
     {Blk::Xside, 256, 5},
     0.33f,
     6},
    {"K11",
     "SIMU",
     {{Blk::Xside, "257 ", {"*", "*", "*", "*", "*", "1.2"}}},
     "W611",
     {Blk::Xside, 257, 6},
     1.2f,
     6},
    {"K12 elements across",
     "SIMU",
     {{Blk::Dist, "602 ", {"2", "0"}}, {Blk::Dist, "603 ", {"1", "0.9", "2", "1.1"}}},
     "",
     {Blk::Dist, 602, 2},
     1.0f,
     0},
    {"K12 a temperature entry at the air inlet",
     "SIMU",
     {{Blk::Dist, "602 ", {"2", "0"}}, {Blk::Dist, "603 ", {"1", "0.9", "2", "1.1"}}},
     "",
     {Blk::Dist, 604, 2},
     308.15f,
     0},
    {"K12 the temperature entry is the last element",
     "SIMU",
     {{Blk::Dist, "602 ", {"2", "0"}}, {Blk::Dist, "603 ", {"1", "0.9", "2", "1.1"}}},
     "",
     {Blk::Dist, 604, 1},
     21.0f,
     0},
    {"K12 a flux entry",
     "SIMU",
     {{Blk::Dist, "602 ", {"2", "2"}}, {Blk::Dist, "604 ", {"1", "27.", "2", "37."}}},
     "",
     {Blk::Dist, 603, 1},
     22.0f,
     0},
    {"K13 X-side total flow",
     "SIMU",
     streamSide({{Blk::Xside, "202 ", {"2", "*"}}, {Blk::Xside, "203 ", {"360000.", "180000."}}}),
     "",
     {Blk::Xside, 202, 2},
     150.0f,
     3,
     {},
     1e-3f},
    {"K13 X-side total flow not in SIM4",
     "SIM4",
     streamSide({{Blk::Xside, "202 ", {"2", "*"}}, {Blk::Xside, "203 ", {"360000.", "180000."}}}),
     "",
     {Blk::Xside, 202, 2},
     kUnset,
     0},
    {"K13 X-side pressure drop",
     "SIMU",
     streamSide({{Blk::Xside, "204 ", {"27.", "47.", "1.01325", "1.01325"}}}),
     "F529",
     {Blk::Xside, 204, 4},
     101325.0f,
     4},
    {"K13 X-side inlet pressure",
     "SIMU",
     streamSide({{Blk::Xside, "204 ", {"27.", "47.", "*", "0.002"}}}),
     "F528",
     {Blk::Xside, 204, 3},
     kUnset,
     4},
    {"K13 temperatures",
     "SIMU",
     streamSide({{Blk::Xside, "204 ", {"77.", "87.", "1.01325", "0.002"}}}),
     "F569",
     {Blk::Xside, 204, 1},
     350.15f,
     6},
    {"K14 X-side flow",
     "SIMU",
     {{Blk::Xside, "202 ", {"2", "*"}}},
     "F524",
     {Blk::Xside, 202, 2},
     kUnset,
     4},
    {"K14 X-side flow not needed in SIM4",
     "SIM4",
     {{Blk::Xside, "202 ", {"2", "*"}}},
     "",
     {Blk::Xside, 202, 2},
     kUnset,
     0},
    {"K14 X-side flow not needed in SIM2 (natural convection estimates it)",
     "SIM2",
     {{Blk::Xside, "202 ", {"2", "*"}}},
     "",
     {Blk::Xside, 202, 2},
     kUnset,
     0},
    {"K14 air inlet temperature",
     "SIMU",
     {{Blk::Xside, "251 ", {"*", "0", "*", "*", "-5.", "0"}}, {Blk::Dist, "602 ", {"0", "0"}}},
     "F547",
     {Blk::Xside, 251, 1},
     kUnset,
     4},
    {"K14 air inlet temperature, neither given nor in a distribution",
     "SIMU",
     {{Blk::Xside, "251 ", {"*", "0", "*", "*", "-5.", "0"}}},
     "F547",
     {Blk::Xside, 251, 1},
     kUnset,
     4},
    {"K14 air inlet temperature of humid air, not given",
     "SIMU",
     {{Blk::Xside, "250 ", {"4"}}, {Blk::Xside, "251 ", {"*", "0", "2", "50.", "-5.", "0"}}},
     "F547",
     {Blk::Xside, 251, 1},
     kUnset,
     4},
    {"K14 air inlet temperatures from the distribution",
     "SIMU",
     {{Blk::Xside, "251 ", {"*", "0", "*", "*", "-5.", "0"}},
      {Blk::Dist, "602 ", {"2", "1"}},
      {Blk::Dist, "604 ", {"11", "35.", "21", "36."}}},
     "",
     {Blk::Xside, 251, 1},
     kUnset,
     0},
    {"K14 a temperature line made from the missing air inlet temperature",
     "SIMU",
     {{Blk::Xside, "251 ", {"*", "0", "*", "*", "-5.", "0"}},
      {Blk::Dist, "602 ", {"2", "1"}},
      {Blk::Dist, "603 ", {"11", "0.9", "21", "1.1"}}},
     "F547",
     {Blk::Xside, 251, 1},
     kUnset,
     4},
    {"K14 cooled below the air inlet",
     "SIMU",
     {{Blk::Xside, "251 ", {"67.", "0", "*", "*", "-5.", "0"}}},
     "F569",
     {Blk::Xside, 251, 1},
     340.15f,
     6},
    {"K14 heated above the air inlet",
     "SIMU",
     {{Blk::Tube, "204 ", {"27.", "77.", "8.0", "0.7"}},
      {Blk::Xside, "251 ", {"47.", "0", "*", "*", "-5.", "0"}}},
     "F569",
     {Blk::Tube, 204, 2},
     350.15f,
     6},
    {"K15 humidity ratio limited to 0.8",
     "SIMU",
     {{Blk::Tube, "204 ", {"120.", "100.", "8.0", "0.7"}},
      {Blk::Xside, "250 ", {"4"}},
      {Blk::Xside, "251 ", {"90.", "0", "1", "0.9", "-5.", "0"}}},
     "W562",
     {Blk::Xside, 251, 4},
     0.8f,
     3},
    {"K15 relative humidity above boiling ends the checks",
     "DESI",
     {{Blk::Tube, "204 ", {"150.", "120.", "8.0", "0.7"}},
      {Blk::Xside, "250 ", {"4"}},
      {Blk::Xside, "251 ", {"110.", "0", "2", "50.", "-5.", "0"}}},
     "F573",
     {Blk::Xside, 270, 1},
     kUnset,
     0},
    {"K15 supersaturated humidity ratio",
     "SIMU",
     {{Blk::Xside, "250 ", {"4"}}, {Blk::Xside, "251 ", {"35.", "0", "1", "0.05", "-5.", "0"}}},
     "W563",
     {Blk::Xside, 251, 4},
     kSaturated35,
     3,
     {},
     0.0004f},
    // 120 per cent is above the expected range as well (502 of the range check).
    {"K15 relative humidity above 100",
     "SIMU",
     {{Blk::Xside, "250 ", {"4"}}, {Blk::Xside, "251 ", {"35.", "0", "2", "120.", "-5.", "0"}}},
     "W502 W563",
     {Blk::Xside, 251, 4},
     100.0f,
     3},
    {"K16 bundle pressure drop", "DESI", {}, "", {Blk::Xside, 270, 1}, 200.0f, 3},
    {"K16 tubeside pressure drop", "DESI", {}, "", {Blk::Xside, 270, 2}, 70000.0f, 3},
    {"K16 largest rho v2", "DESI", {}, "", {Blk::Xside, 270, 5}, 6000.0f, 3},
    {"K16 smallest rho v2, not with a smallest velocity",
     "DESI",
     {{Blk::Xside, "270 ", {"*", "*", "*", "0.5"}}},
     "",
     {Blk::Xside, 270, 6},
     kUnset,
     0},
};

// Takes each row through reading and checking, then compares messages, status, value and flag.
// EXPECT is used throughout, so one wrong row does not hide the others.
TEST_F(InputChecks, EachCheckOnTheBaseCase) {
  for (const CheckCase& c : kChecks) {
    SCOPED_TRACE(c.id);
    // The framework calls these two once per test, not once per row. Without the repetition,
    // blocks, warning counts and errors file of one row would carry over into the next. The last
    // row is torn down by the framework.
    TearDown();
    SetUp();
    readCase(c.runType, c.edits, c.direct);
    const std::vector<std::string> printed = check();
    const std::vector<std::string> expected = split(c.messages);
    EXPECT_EQ(printed, expected);
    // One fatal message is enough for status 1. Warnings alone, or an empty list, leave it at 2.
    const bool fatal = std::any_of(expected.begin(), expected.end(),
                                   [](const std::string& m) { return m[0] == 'F'; });
    EXPECT_EQ(status_, fatal ? 1 : 2);
    // Looked up after check(), because the checks may complete or replace the value.
    const float v = valueOf(inputBlocks, c.item);
    if (c.tolerance > 0.0f) {
      EXPECT_NEAR(v, c.value, c.tolerance);
    } else {
      // The unset marker is compared here as well, in rows that expect an item to stay unset.
      EXPECT_FLOAT_EQ(v, c.value);
    }
    EXPECT_EQ(flagOf(inputBlocks, c.item), c.flag);
  }
}

// The tubeside values are those of the base case in British units: 248 and 140 deg F are 120 and
// 60 deg C, and 116.03 psi is 8 bar. The missing pressure drop and the humidity of 120 per cent
// are there to raise one message in each block.
TEST_F(InputChecks, MessagesQuoteTheirValuesInTheUnitsOfTheirBlock) {
  // The tubeside block in British units, the X-side block in metric units: the
  // blocks hold internal units, the messages print in the block's own.
  readCase("SIMU",
           {{Blk::Tube, "202 ", {"1", "150000.", "0", "0"}},
            {Blk::Tube, "204 ", {"248.", "140.", "116.0302", "*"}},
            {Blk::Xside, "250 ", {"4"}},
            {Blk::Xside, "251 ", {"35.", "0", "2", "120.", "-5.", "0"}}},
           {}, {{Blk::Tube, "201 PROC B TUBESIDE"}, {Blk::Xside, "201 PROC M X-SIDE"}});
  // 502 comes from the range check inside readCase, the other two from the input checks.
  ASSERT_EQ(check(), split("W502 W563 W597"));
  const std::string drop = messageText("WARNING  597");
  // The drop printed is the assumed one, a tenth of 116.03, hence 11.60.
  EXPECT_NE(drop.find("(   116.0 PSIA   ), THAT IS    11.60 PSI     (ITEM 204.4)"),
            std::string::npos)
      << drop;
  const std::string humid = messageText("WARNING  563");
  // The humidity is quoted as given, although the item itself is cut back to 100. The pressure is
  // the one at sea level, about 1.03 kgf/cm2, which prints as 1.0.
  EXPECT_NE(humid.find("(  35.0 C ,      1.0 KGF/CM2, HUMIDITY  120.000)"), std::string::npos)
      << humid;
  // This is the ratio at saturation, close to the 0.03666 of the psychrometric table, and not the
  // higher one that 120 per cent would give.
  EXPECT_NE(humid.find("(HUMIDITY RATIO  0.03679)"), std::string::npos) << humid;
}

TEST_F(InputChecks, MessagesQuoteTheirValues) {
  // Two independent findings: a total tube length 1.8 mm short of the sum, and an inside diameter
  // equal to the outside one.
  readCase("SIMU", {{Blk::Geom, "109 ", {"200", "9000.", "8998.2", "63.5", "30."}},
                    {Blk::Geom, "110 ", {"25.4", "25.4", "25.4", "1", "0", "2"}}});
  ASSERT_EQ(check(), split("F508 W561"));
  // The message quotes the length from the deck, 8998.2 mm printed without decimals, and not the
  // 9000 mm that replace it.
  EXPECT_NE(messageText("WARNING  561").find("TOTAL TUBE LENGTH ( 8998. MM)"), std::string::npos)
      << messageText("WARNING  561");
  // The 1 in brackets is the tube type; the diameter is held as 0.0254 m and printed in
  // millimetres.
  EXPECT_NE(messageText("FATAL ERROR  508").find("TUBE INSIDE DIAMETER( 1)( 25.40 MM)"),
            std::string::npos)
      << messageText("FATAL ERROR  508");
}

// A fatal finding is not undone by the warnings that later checks raise: the
// case is not calculated.
TEST_F(InputChecks, LaterWarningsLeaveAFatalFindingFatal) {
  // The first edit is fatal, with no tubes in a row. The other two raise only warnings, on the
  // missing pressure drop and on item 257.6.
  readCase("SIMU", {{Blk::Geom, "105 ", {"0", "4", "2", "0", "0", "1"}},
                    {Blk::Tube, "204 ", {"120.", "60.", "8.0", "*"}},
                    {Blk::Xside, "257 ", {"*", "*", "*", "*", "*", "1.2"}}});
  EXPECT_EQ(check(), split("F503 W597 W611"));
  EXPECT_EQ(status_, 1);
}

TEST_F(InputChecks, AirInletAtSeaLevel) {
  readCase("SIMU", {});
  // The state is derived from the blocks as readCase leaves them; the checks need not have run.
  const AirInletState s = airInletState(inputBlocks);
  // The base case leaves item 251.3 unset and gets mode 1. The tests that enter a 2 there get mode
  // 2.
  EXPECT_EQ(s.airMode, 1);
  EXPECT_TRUE(s.temperatureGiven);
  EXPECT_FLOAT_EQ(s.pressure, 101326.2f) << "altitude 0, gauge 0";
  // In deg C, whereas the block holds 308.15 K. Taking 273.15 off a single-precision value leaves
  // a rounding error of some 1e-5, hence the tolerance.
  EXPECT_NEAR(s.temperature, 35.0f, 1e-4f);
}

// Without a dry-bulb temperature nothing is derived from it: the unset value
// would put the saturation pressure beyond the pole of its fit.
TEST_F(InputChecks, AirInletWithoutATemperatureHasNoSaturationState) {
  readCase("SIMU",
           {{Blk::Xside, "250 ", {"4"}}, {Blk::Xside, "251 ", {"*", "0", "2", "50.", "-5.", "0"}}});
  const AirInletState s = airInletState(inputBlocks);
  EXPECT_EQ(s.airMode, 2);
  EXPECT_FALSE(s.temperatureGiven);
  // Compared exactly, because zero is put in place of a result and is not calculated.
  EXPECT_EQ(s.saturation, 0.0f);
  // The pressure does not depend on the temperature, so it is still available.
  EXPECT_FLOAT_EQ(s.pressure, 101326.2f);
}

TEST_F(InputChecks, MoistAirFromRelativeHumidity) {
  // 20 deg C and 50 per cent at 100 kPa (the gauge pressure takes the sea-level
  // pressure to 100 kPa) passes the checks unchanged; its humidity ratio is
  // 0.0073 kg/kg (psychrometric tables: 0.00736 at 100 kPa).
  readCase("SIMU", {{Blk::Xside, "250 ", {"4"}},
                    {Blk::Xside, "251 ", {"20.", "-1326.2", "2", "50.", "-5.", "0"}}});
  EXPECT_TRUE(check().empty());
  EXPECT_EQ(status_, 2);
  const AirInletState s = airInletState(inputBlocks);
  EXPECT_EQ(s.airMode, 2);
  EXPECT_NEAR(s.pressure, 100000.0f, 0.1f);
  EXPECT_NEAR(s.temperature, 20.0f, 1e-4f);
  float w = 0.0f;
  // The ratio comes back through w and the success through the return value. ASSERT stops the test
  // on a failure, since w would then hold no result to compare.
  ASSERT_TRUE(
      humidityRatioFromRelative(inputBlocks.DTPR(4, kXside251), s.saturation, s.pressure, w));
  EXPECT_NEAR(w, 0.0073f, 0.0001f);
  // The item still holds per cent: the checks do not replace an accepted relative humidity by the
  // ratio derived from it. The flag 6 confirms that it counts as given.
  EXPECT_FLOAT_EQ(inputBlocks.DTPR(4, kXside251), 50.0f);
  EXPECT_EQ(inputBlocks.IDTPR(4, kXside251), 6);
}

// Calls the checks through the seam, as opposed to check(), which calls INPCHK directly. The same
// call is made before and after the installation, and then with an error in the data.
TEST_F(InputChecks, SeamReportsTheChecksMissingUntilInstalled) {
  std::vector<std::string> lines;
  // Collects what the default seam reports. The vector is captured by reference and lives as long
  // as this test body.
  engineSeams().MonitorPrintLine = [&](std::string_view l) { lines.emplace_back(l); };
  readCase("SIMU", {});
  int status = 2;
  engineSeams().INPCHK(inputBlocks, deckReader.names, status);
  // The default seam refuses the case by setting the status to 1, even though the data are valid.
  EXPECT_EQ(status, 1) << "no input checks, no calculation";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("INPCHK"), std::string::npos);

  installInputChecks();
  // Set back to 2, because the call before left a 1 and a fatal status is not lifted by later
  // checks.
  status = 2;
  engineSeams().INPCHK(inputBlocks, deckReader.names, status);
  EXPECT_EQ(status, 2);
  // Zero in item 105.1, as in row G5 of the table. It is written straight into the block after a
  // valid case was read, so only the installed checks can notice it.
  inputBlocks.DTGM(1, kGeo105) = 0.0f;
  engineSeams().INPCHK(inputBlocks, deckReader.names, status);
  EXPECT_EQ(status, 1);
  // The flag shows that the real checks ran on the blocks; a status of 1 alone would also fit the
  // default seam.
  EXPECT_EQ(inputBlocks.IDTGM(1, kGeo105), 4);
  // Still the one line from before the installation, so the default seam was not called again.
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace inpchk_test
}  // namespace keld::engine
