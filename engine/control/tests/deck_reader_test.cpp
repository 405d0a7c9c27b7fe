/*
 * Writes decks to an in-memory unit, has RDCASE read them and checks what each call leaves behind:
 * the input blocks, the control and device commons, the echo, the numbered messages and the calls
 * that reach the seams. All of this is global state, so restart() must come before every further
 * deck within a test. After it the order is deck(), then read() once or more, then the checks. One
 * read() goes on to EXEC, FINISH or a fatal error, and the status it returns is passed into the
 * next call. Expected rows and columns follow from the decks written beside them.
 */
#include "engine/control/deck_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_rows.h"
#include "engine/control/seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace deck_reader_test {

namespace io = keld::platform;

// The four unit numbers must differ, since the tests read each output back by its unit. restart()
// enters them in qdvice, and TearDown() closes them.
constexpr int kDeckUnit = 41;
constexpr int kEightyUnit = 42;
constexpr int kPrinterUnit = 43;
constexpr int kErrorsUnit = 44;

bool unset(float v) { return VALSET(v) == 0; }

// One line of a test deck: a text line written as it stands, or a record line
// whose fields are written in the deck's format.
struct DeckRow {
  std::string head;  // the whole text line, or the record columns ("110 ", "108A")
  std::vector<std::string> fields;
  bool record = false;
};
DeckRow text(std::string t) { return {std::move(t), {}, false}; }
// Fields are passed as text and not as numbers, so a row can also hold an asterisk, a word or a
// number no float can hold.
DeckRow rec(std::string head, std::vector<std::string> fields) {
  return {std::move(head), std::move(fields), true};
}

// Indented is the fixed format with one blank in front of every line; the START line still says
// FIX.
enum class Form { Fixed, Free, Indented };

std::string render(const DeckRow& row, Form form) {
  std::string line = row.head;
  if (row.record) {
    for (std::size_t k = 0; k < row.fields.size(); ++k) {
      const std::string& f = row.fields[k];
      // No blank goes before the first field, because the head already fills columns 1-4: "108A"
      // with the fields 40 and 4 gives "108A40 4", where the field begins in column 5.
      if (form == Form::Free) {
        line += (k == 0 ? "" : " ") + f;
      } else {
        // An indented line ends at column 64 too: its sixth field has nine columns.
        const std::size_t width = form == Form::Indented && k == 5 ? 9 : 10;
        // The field must not be longer than its width, as the subtraction is unsigned. That leaves
        // nine characters for the sixth field of an indented line and ten elsewhere.
        line += std::string(width - f.size(), ' ') + f;
      }
    }
  }
  // Text lines are shifted as well, so START, the key lines and EXEC are also tested in their
  // indented form.
  return form == Form::Indented ? " " + line : line;
}

// A small case with every block: options, item line and comment, geometry
// with tube/pass lines, both process sides, distribution and one curve.
std::vector<DeckRow> smallCase(Form form) {
  // The format word of the START line has to agree with the form the rows are rendered in: FRE for
  // the free form, FIX for the other two. The first item of record 202 tells the two process
  // blocks apart, 1 for the tubeside and 2 for the X side, since both open with the same 201 line.
  // The asterisks leave items not given, which the comparison between the forms then covers too.
  return {
      text(form == Form::Free ? "START KELD6 FRE B SIM3  EX01" : "START KELD6 FIX B SIM3  EX01"),
      text("001 OPTS S OPTIONS"),
      text("002 AC-101   LIGHT GAS OIL COOLER"),
      text("003 FIRST COMMENT LINE OF THE OPTIONS BLOCK"),
      rec("010 ", {"1", "YES", "0", "60", "*"}),
      rec("011 ", {"1", "0", "N", "1", "0", "1"}),
      text("101 GEOM B GEOMETRY"),
      rec("102 ", {"1", "2", "2", "F"}),
      rec("105 ", {"4", "4", "2", "*", "*", "*"}),
      rec("108 ", {"10", "1", "20", "2", "30", "3"}),
      rec("108A", {"40", "4"}),
      rec("109 ", {"204", "9.0", "9.144", "2.5", "30.", "*"}),
      rec("110 ", {"0.8339", "1.0", "*", "1", "*", "*"}),
      rec("111 ", {"1", "11.0", "2.25", "0.016", "1.0", "*"}),
      text("201 PROC S TUBESIDE PROCESS DATA"),
      rec("202 ", {"1", "68000.", "0.", "0."}),
      rec("204 ", {"120.", "60.", "8.0", "0.7", "*", "*"}),
      text("201 PROC M X-SIDE PROCESS DATA"),
      rec("202 ", {"2", "*", "*", "*", "*", "*"}),
      rec("250 ", {"3", "*", "1111", "FINDATA", "1111", "*"}),
      rec("251 ", {"35.", "0.", "*", "*", "-5.", "0."}),
      text("601 DIST S DISTRIBUTION"),
      rec("602 ", {"2", "3"}),
      rec("603 ", {"1", "0.9", "2", "1.1", "3", "1.0"}),
      text("701 PERF S FIRST CURVE"),
      rec("702 ", {"1", "2", "3"}),
      rec("710 ", {"1000.", "0.1", "0.01", "2000.", "0.08", "0.008"}),
      rec("710A", {"3000.", "0.07", "0.007"}),
      text("EXEC"),
      text("FINISH"),
  };
}

// What a case leaves in the engine.
struct CaseState {
  // Copies, not references: the tests hold on to a state from before restart() and compare it with
  // one read afterwards.
  InputBlocks blocks;
  FArray<int, Bounds{0, 46}> junit;
  int option;
  std::string runid, tag, title, comment;
  FArray<std::string, 4> names;
};

class DeckReader : public ::testing::Test {
 protected:
  struct PackageCall {
    int mode;
    int code;
    std::array<float, 12> values;
    std::string line;
  };
  struct Warning {
    int kind;
    int lineNumber;
    int column;
  };

  void SetUp() override { restart(); }
  void TearDown() override {
    for (int u : {kDeckUnit, kEightyUnit, kPrinterUnit, kErrorsUnit})
      io::closeUnit(u);
    // The installed seams capture the address of this fixture. They have to go before it is
    // destroyed, or a later call through the table would write into a dead object.
    resetSeams();
  }

  // A clean engine at the start of a run: output level 2, the print units and
  // the errors file in memory, the reader's device list filled as the input
  // phase fills it, and the property package and input warnings collected.
  void restart() {
    resetCommons();
    // Has to come before the seams are installed below, since it puts every one of them back to
    // its default.
    resetSeams();
    qcntrl.INOUTQ = 2;
    qdvice.MREADQ = kDeckUnit;
    qdvice.MVDUSQ = kEightyUnit;
    qdvice.MLNPRQ = kPrinterUnit;
    qdvice.MWARNQ = kErrorsUnit;
    // The page length that holds until record 010 gives another; the test of the lines per page
    // expects this 60 again when a value is refused.
    qdvice.MLNMXQ = 60;
    for (int u : {kEightyUnit, kPrinterUnit, kErrorsUnit})
      ASSERT_TRUE(io::openUnitMemory(u, "out"));
    qcntrl.inputPath = fixedText("/cases/CASE.KDI", kPathWidth);
    // Seven entries, as the seams PPRDIN and INPWRN take a list of seven, with the lineprinter
    // unit before the 80-column unit. The loop adds 1 because the engine's list counts from 1.
    const int devices[] = {kPrinterUnit, kEightyUnit, 60, 0, 0, 0, 1};
    for (int k = 0; k < kDeviceListSize; ++k)
      deckReader.deviceList(k + 1) = devices[k];
    package_.clear();
    warnings_.clear();
    pageCalls_.clear();
    EngineSeams& s = engineSeams();
    // Notes the call and leaves code and values as they came. The values and the line are copied
    // into the entry, because the span and the string_view refer to the reader's memory and may
    // not outlive the call.
    s.PPRDIN = [this](std::span<int, 7>, int mode, int& code, std::span<float, 12> values,
                      std::string_view line, std::span<int, 3> counters) {
      PackageCall call{mode, code, {}, std::string(line)};
      std::copy(values.begin(), values.end(), call.values.begin());
      package_.push_back(call);
      // Mode 0 is the call made at a START line. Zeroing the counters there does what the seam
      // describes, so the counts that a test reads belong to the case in hand.
      if (mode == 0) counters[0] = counters[1] = counters[2] = 0;
    };
    s.INPWRN = [this](std::span<const int, 7>, int kind, int lineNumber, int column,
                      std::string_view, std::span<int, 3> counters) {
      warnings_.push_back({kind, lineNumber, column});
      // Keeps the seam's contract for IERRDT: item 2 becomes -1 and item 3 counts the warnings.
      // The test of the key lines checks both.
      counters[1] = -1;
      ++counters[2];
    };
    s.WRTHDR = [this](int lines, int section, int newPage) {
      pageCalls_.push_back({lines, section, newPage});
    };
    // 2 is the good value of all three words. A fatal error sets the status to 1, FINISH sets the
    // more-input flag to 1, and a FINISH without data before it also sets the execute flag to 1.
    jexec_ = 2;
    jinput_ = 2;
    status_ = 2;
  }

  void deck(const std::vector<std::string>& lines) {
    // A failed ASSERT in a helper ends the helper, not the test that called it.
    ASSERT_TRUE(io::openUnitMemory(kDeckUnit, "deck"));
    for (const std::string& l : lines)
      io::writeRecord(kDeckUnit, l);
    // Writing leaves the unit behind its last record; without the rewind the reader would find the
    // end of the deck at once.
    io::rewindUnit(kDeckUnit);
  }
  // The rows in the given form; a tail is written from column 65 on.
  void deck(const std::vector<DeckRow>& rows, Form form, const std::string& tail = "") {
    std::vector<std::string> lines;
    for (const DeckRow& r : rows) {
      std::string l = render(r, form);
      if (!tail.empty()) {
        // Padding to 64 puts the first character of the tail in column 65. No row of smallCase is
        // cut by it: a full indented row has 5 + 50 + 9 = 64 columns.
        l.resize(64, ' ');
        l += tail;
      }
      lines.push_back(l);
    }
    deck(lines);
  }

  int read() {
    // The three words are passed by reference and keep their values from call to call. A status of
    // 1 from one call is therefore what the next one starts with, until restart() sets it back to
    // 2.
    RDCASE(jexec_, jinput_, status_);
    return status_;
  }

  CaseState state() const {
    // The values must stand in the order of the members of CaseState, since this is aggregate
    // initialisation; the four texts share one type, so a swap among them would still compile.
    return {inputBlocks,   qcntrl.JUNIT,  qcntrl.JOPTNQ,    qcntrl.RUNID,
            qcntrl.ITMTAG, qcntrl.ITMTTL, qcntrl.OPTCOM[0], deckReader.names};
  }

  static std::vector<std::string> records(int unit) {
    // A null pointer means that the unit has no records in memory; it is turned into an empty
    // list, so callers need no check of their own.
    const std::vector<std::string>* r = io::memoryRecords(unit);
    return r ? *r : std::vector<std::string>{};
  }
  // Headings of the printed messages in the errors file, as "F6" or "W5".
  static std::vector<std::string> messages() {
    // The list keeps the order of printing, and lines that are no heading, such as the text of a
    // message, are passed over. Tests compare it as a whole, so a message too many fails as well
    // as a missing one.
    std::vector<std::string> out;
    for (const std::string& l : records(kErrorsUnit)) {
      int n = 0;
      // sscanf counts the converted numbers alone, so 1 means that the heading matched up to its
      // number; the text after %d has no influence on the result.
      if (std::sscanf(l.c_str(), " ** FATAL ERROR %d **", &n) == 1)
        out.push_back("F" + std::to_string(n));
      if (std::sscanf(l.c_str(), " ** WARNING %d OCCURRED", &n) == 1)
        out.push_back("W" + std::to_string(n));
    }
    return out;
  }

  std::vector<PackageCall> package_;
  std::vector<Warning> warnings_;
  std::vector<std::array<int, 3>> pageCalls_;
  int jexec_ = 2;
  int jinput_ = 2;
  int status_ = 2;
};

// Compares whole arrays, including the items not given, so a value that strays into an unused row
// is found as well. The block titles are trimmed at both ends first, which leaves their position
// within the field out of the comparison.
void expectSameValues(const CaseState& a, const CaseState& b) {
  EXPECT_EQ(a.blocks.DTOP, b.blocks.DTOP);
  EXPECT_EQ(a.blocks.DTGM, b.blocks.DTGM);
  EXPECT_EQ(a.blocks.DTPR, b.blocks.DTPR);
  EXPECT_EQ(a.blocks.DTDS, b.blocks.DTDS);
  EXPECT_EQ(a.blocks.DTPF, b.blocks.DTPF);
  EXPECT_EQ(a.blocks.IDTGM, b.blocks.IDTGM);
  EXPECT_EQ(a.junit, b.junit);
  EXPECT_EQ(a.option, b.option);
  EXPECT_EQ(a.runid, b.runid);
  EXPECT_EQ(a.tag, b.tag);
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.comment, b.comment);
  EXPECT_EQ(a.names, b.names);
  for (int t = 1; t <= kBlockTitleCount; ++t)
    EXPECT_EQ(trimBoth(a.blocks.BLKTXT(t)), trimBoth(b.blocks.BLKTXT(t))) << "title " << t;
}

TEST_F(DeckReader, SmallCaseReadsAlikeInFixedFreeAndIndentedForm) {
  deck(smallCase(Form::Fixed), Form::Fixed);
  // ASSERT, because the state taken below serves as the reference for the two other forms and
  // would be worthless after a failed read.
  ASSERT_EQ(read(), 2);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(deckReader.ICNTRL, 2);
  EXPECT_EQ(jexec_, 2);
  EXPECT_EQ(jinput_, 2);
  const CaseState fixed = state();

  // The values where the rows say.
  const InputBlocks& b = fixed.blocks;
  // The first index is the item and the second the row of the block: item 2 of record 010 is in
  // row 1, item 3 of record 011 in row 2. Keywords arrive as numbers, YES as 1 and N as 2.
  EXPECT_EQ(b.DTOP(2, 1), 1.0f) << "YES";
  EXPECT_EQ(b.DTOP(3, 2), 2.0f) << "N";
  EXPECT_EQ(b.DTGM(4, 1), 1.0f) << "F";
  EXPECT_EQ(b.DTGM(5, 7), 30.0f) << "108";
  EXPECT_EQ(b.DTGM(1, 8), 40.0f) << "108A";
  EXPECT_EQ(b.DTGM(1, 35), 0.8339f);
  EXPECT_EQ(b.DTPR(2, 1), 68000.0f) << "tubeside 202";
  // Both process blocks share DTPR. Record 202 goes to row 1 for the tubeside and to row 18 for
  // the X side.
  EXPECT_EQ(b.DTPR(1, 18), 2.0f) << "X-side 202";
  EXPECT_EQ(b.DTPR(5, 28), -5.0f) << "X-side 251";
  // Item 4 of record 250 holds the text FINDATA. The text goes to the names and the item itself
  // becomes 1, while item 6, an asterisk, stays not given.
  EXPECT_EQ(b.DTPR(4, 27), 1.0f) << "a fin data name sets its item";
  EXPECT_TRUE(unset(b.DTPR(6, 27)));
  EXPECT_EQ(b.DTDS(6, 2), 1.0f);
  EXPECT_EQ(b.DTPF(3, 3), 0.01f) << "710";
  EXPECT_EQ(b.DTPF(1, 4), 3000.0f) << "710A";
  EXPECT_TRUE(unset(b.DTGM(1, 2))) << "103 not given";
  // The unit letters of the key lines in deck order: S gives 1 for the options, B gives 2 for the
  // geometry, S gives 1 for the first process block and M gives 3 for the second.
  EXPECT_EQ(fixed.junit(0), 1);
  EXPECT_EQ(fixed.junit(1), 2);
  EXPECT_EQ(fixed.junit(2), 1);
  EXPECT_EQ(fixed.junit(3), 3);
  EXPECT_EQ(fixed.option, 3);
  EXPECT_EQ(fixed.runid, "EX01 ");
  EXPECT_EQ(fixed.tag, "AC-101  ");
  // Three blanks follow AC-101 on the line. The first ends the tag, and the other two stay at the
  // front of the title.
  EXPECT_EQ(trimRight(fixed.title), "  LIGHT GAS OIL COOLER") << "all that follows the tag";
  EXPECT_EQ(trimRight(fixed.comment), "FIRST COMMENT LINE OF THE OPTIONS BLOCK");
  EXPECT_EQ(fixed.names(1), "FINDATA   ");
  EXPECT_EQ(trimRight(b.BLKTXT(4)), "X-SIDE PROCESS DATA");
  EXPECT_EQ(trimRight(b.BLKTXT(6)), "FIRST CURVE");

  // Each form starts from a clean engine. Without restart() the values of the fixed run would
  // still be there, and the comparison could pass on a form that read nothing.
  for (Form form : {Form::Free, Form::Indented}) {
    SCOPED_TRACE(form == Form::Free ? "free format" : "indented lines");
    restart();
    deck(smallCase(form), form);
    ASSERT_EQ(read(), 2);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(warnings_.empty());
    expectSameValues(state(), fixed);
  }
}

TEST_F(DeckReader, BlankAndCommentLinesChangeNothingAndAreEchoed) {
  deck(smallCase(Form::Fixed), Form::Fixed);
  read();
  const CaseState plain = state();

  restart();
  std::vector<std::string> lines;
  for (const DeckRow& r : smallCase(Form::Fixed)) {
    lines.push_back(render(r, Form::Fixed));
    // True from the second row on, so nothing is inserted directly behind the START line.
    if (lines.size() > 1) {
      lines.push_back("");
      lines.push_back("* 001 OPTS S A COMMENT THAT LOOKS LIKE A KEY LINE");
      lines.push_back(" * 110 1 2 3");
    }
  }
  deck(lines);
  ASSERT_EQ(read(), 2);
  expectSameValues(state(), plain);
  int comments = 0;
  // rfind with position 0 asks whether the record begins with the text, and the result adds 1 or
  // 0. The five blanks are the margin of the echo, so the line itself began in column 1.
  for (const std::string& l : records(kEightyUnit))
    comments += l.rfind("     * 001 OPTS", 0) == 0;
  // A comment follows every row but START, and this one call ends at EXEC, the last row but one.
  // The comments after EXEC and after FINISH are not reached, which leaves the number of rows less
  // 3.
  EXPECT_EQ(comments, static_cast<int>(smallCase(Form::Fixed).size()) - 3)
      << "each comment is echoed up to EXEC";
}

TEST_F(DeckReader, ColumnsBeyond64AreNeverRead) {
  for (Form form : {Form::Fixed, Form::Free, Form::Indented}) {
    restart();
    deck(smallCase(form), form);
    read();
    const CaseState plain = state();
    restart();
    // In a full fixed row the tail touches the sixth field. Record 108 ends with a 3 in column 64,
    // and one column read too many would make it 39.
    deck(smallCase(form), form, "9999999999999999");
    ASSERT_EQ(read(), 2);
    expectSameValues(state(), plain);
  }
}

// `messages` is the complete list expected from one call, in the order of printing; the status is
// 1 where that message is fatal (F) and 2 where it is a warning (W).
struct MalformedCase {
  std::vector<std::string> lines;
  std::vector<std::string> messages;  // headings printed, "F6" fatal 6, "W5" warning 5
  int status;
  const char* why;
};

TEST_F(DeckReader, MalformedDecksGiveTheirMessages) {
  const std::string start = "START KELD6 FIX B SIMU";
  const MalformedCase cases[] = {
      {{start, "001 OPTS S"}, {"F1"}, 1, "end of the deck before FINISH"},
      {{start, "110    0.0078", start, "EXEC"}, {"W2"}, 2, "a second START before EXEC"},
      {{"START KELD4 FIX B SIMU"}, {"F3"}, 1, "a program other than KELD"},
      {{start, "CHAN"}, {"F4"}, 1, "the change mode"},
      {{start, "030         1", "EXEC"}, {"W5"}, 2, "a record between the blocks"},
      {{start, "201 PROC", "202         1", "250         3", "EXEC"},
       {"W5"},
       2,
       "an X-side record in the tubeside block"},
      {{start, "108Z         1", "109A        1", "EXEC"}, {"W5"}, 2, "a letter the record lacks"},
      {{start, "603X        1", "EXEC"}, {"W5"}, 2, "a distribution line beyond 603W"},
      {{start, "710         1", "EXEC"}, {"W5"}, 2, "a curve line before the first 701"},
      {{start, "001 OPTS S", "001 OPTS S"}, {"F6"}, 1, "a second options block"},
      {{start, "101 GEOM S", "101 GEOM S"}, {"F7"}, 1, "a second geometry block"},
      {{start, "201 PROC S", "202         1", "201 PROC S", "202         2", "201 PROC S"},
       {"F8"},
       1,
       "a third process block"},
      {{start, "201 PROC S", "202         1", "201 PROC S", "202         1"},
       {"F9"},
       1,
       "a second tubeside block"},
      {{start, "201 PROC S", "202         2", "202         3"},
       {"F10"},
       1,
       "a second X-side block"},
      {{start, "601 DIST S", "601 DIST S"}, {"F11"}, 1, "a second distribution block"},
      {{"START KELD6 FIX B SIMX"}, {"F12"}, 1, "a run type that is not recognised"},
      {{"START KELD6 FIX B"}, {"F12"}, 1, "no run type at all"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Needed for every deck, because messages() reads the errors unit from its beginning and a
    // status of 1 would carry over from the deck before.
    restart();
    deck(c.lines);
    EXPECT_EQ(read(), c.status);
    EXPECT_EQ(messages(), c.messages);
    // These messages are the reader's own and do not count in the first item of IERRDT, which a
    // property line without its package raises.
    EXPECT_EQ(deckReader.IERRDT(1), 0);
  }
}

TEST_F(DeckReader, AFatalErrorEndsTheCallAndTheStatusStaysOne) {
  deck({"START KELD6 FIX B SIMU", "001 OPTS S", "001 OPTS S", "010         1         1   0   66",
        "EXEC", "START KELD6 FIX B SIM1", "110    0.0078", "EXEC", "FINISH"});
  // Six calls follow. The first ends at the second 001 line, the next ones take the 010 line, then
  // EXEC, then the new START with its 110 line, then EXEC again and at last FINISH. Only the first
  // prints a message.
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(messages(), std::vector<std::string>{"F6"});
  EXPECT_TRUE(unset(inputBlocks.DTOP(4, 1))) << "the call ended at the second 001 line";

  // The next call goes on with the following line; nothing sets the status back.
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(inputBlocks.DTOP(4, 1), 66.0f);
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(deckReader.ICNTRL, 2) << "EXEC";
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(qcntrl.JOPTNQ, 1) << "a new case was started";
  EXPECT_EQ(inputBlocks.DTGM(1, 35), 0.0078f) << "and its first line read";
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(jinput_, 1);
  EXPECT_EQ(deckReader.ICNTRL, 4);
}

TEST_F(DeckReader, UnrecognisedRunTypeIsFatalNamesTheWordAndNeverReusesAnEarlierOption) {
  deck({"START KELD6 FIX B DESI", "110    0.0078", "EXEC", "START KELD6 FIX B SIM9  RUN2",
        "110    0.0033", "EXEC", "FINISH"});
  // The first case leaves option 10 and a value in record 110 behind, which the second case would
  // show if it took over anything from the one before.
  ASSERT_EQ(read(), 2);
  EXPECT_EQ(qcntrl.JOPTNQ, 10);
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(messages(), std::vector<std::string>{"F12"});
  bool named = false;
  for (const std::string& l : records(kErrorsUnit))
    named = named || l == R"( RUN TYPE GIVEN:   "SIM9 ")";
  EXPECT_TRUE(named);
  // The call ended at the START line, so the 0.0033 of the second case has not been read yet
  // either.
  EXPECT_TRUE(unset(inputBlocks.DTGM(1, 35))) << "the earlier case's data are cleared";
  EXPECT_EQ(qcntrl.RUNID, "RUN2 ");
  // The message is also printed on the echo units below the START line.
  const std::vector<std::string> out = records(kEightyUnit);
  // Guards the call of back() below, which is undefined on an empty vector.
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out.back(), R"( RUN TYPE GIVEN:   "SIM9 ")");
}

// The run types are five-character words: "SIMU " and "SIMUL" (of
// "SIMULATION") are the standard simulation, option 9; the keys of the
// options 0 to 7 end at "SIM7 ", so "SIM8" is none.
TEST_F(DeckReader, SimulationKeysAreFiveCharacterWords) {
  deck({"START KELD6 FIX B SIMUL", "EXEC", "START KELD6 FIX B SIMU", "EXEC",
        "START KELD6 FIX B SIM8", "EXEC"});
  ASSERT_EQ(read(), 2);
  EXPECT_EQ(qcntrl.JOPTNQ, 9);
  // Wipes the 9 of the first case, so the 9 expected next has to come from the second START line.
  qcntrl.JOPTNQ = 0;
  ASSERT_EQ(read(), 2);
  EXPECT_EQ(qcntrl.JOPTNQ, 9);
  EXPECT_EQ(read(), 1);
  // This 9 is left over from the case before: the refused word does not set an option, and the
  // fatal status is what stops the case.
  EXPECT_EQ(qcntrl.JOPTNQ, 9) << "no option of its own";
  EXPECT_EQ(messages(), std::vector<std::string>{"F12"});
}

TEST_F(DeckReader, MisspeltStartLineTakesNoTokensOfAnEarlierCase) {
  deck({"START KELD6 FIX B SIM3", "EXEC", "STRAT KELD6 FIX B SIM3", "EXEC"});
  ASSERT_EQ(read(), 2);
  EXPECT_EQ(read(), 1);
  ASSERT_EQ(warnings_.size(), 1u);
  // STRAT differs from START in columns 3 and 4, and the warning names the later of the two. The
  // words behind it are not taken, so the check of the program name fails although KELD6 stands on
  // the line, and message F3 follows.
  EXPECT_EQ(warnings_[0].kind, 2);
  EXPECT_EQ(warnings_[0].column, 4) << "the last column that differs from START";
  EXPECT_EQ(messages(), std::vector<std::string>{"F3"});
}

TEST_F(DeckReader, StartLineSetsFormatDestinationOptionAndIdentifier) {
  struct Case {
    std::string line;
    int width;
    int destination;
    int option;
    int program;
    const char* runid;
  };
  // The words may be shortened, lengthened or moved by extra blanks: FREE and even FRX give the
  // free format, FI the fixed one, and SIMULATION counts as its first five letters. T, L and B
  // give the destinations 1, 2 and 3. In the third row the lone 0 stands in column 61 (22 + 38 +
  // 1) and is not taken as the run identifier, which stays blank.
  const Case cases[] = {
      {"START KELD6 FRE T SIM3", kWidthFree, 1, 3, 2, "     "},
      {"START KELD6 FIX L SIM1  AB12", kWidthFixed, 2, 1, 2, "AB12 "},
      {"START KELD6 FIX B SIMU" + std::string(38, ' ') + "0", kWidthFixed, 3, 9, 2, "     "},
      {"START KELD5 FIX B CHEC", kWidthFixed, 3, 8, 1, "     "},
      {"START KELD6 FREE T SIMULATION RUN7", kWidthFree, 1, 9, 2, "RUN7 "},
      {" START KELD6   FI   B  DESI      R1", kWidthFixed, 3, 10, 2, "R1   "},
      {"START KELD6 FRX L SIM7", kWidthFree, 2, 7, 2, "     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    restart();
    // A value that no START line gives, so that the destination checked below must have been set
    // by the line.
    qdvice.MWOUTQ = 0;
    deck({c.line, "EXEC"});
    ASSERT_EQ(read(), 2);
    EXPECT_EQ(deckReader.readWidth, c.width);
    EXPECT_EQ(qdvice.MWOUTQ, c.destination);
    EXPECT_EQ(qcntrl.JOPTNQ, c.option);
    EXPECT_EQ(qcntrl.JPROGQ, c.program);
    EXPECT_EQ(qcntrl.RUNID, c.runid);
    EXPECT_EQ(deckReader.deviceList(kDeviceStartCount), 1) << "the START line is counted";
  }
}

TEST_F(DeckReader, EndOfTheDeck) {
  // FINISH right after a case's data: the case is calculated and the deck ends.
  deck({"START KELD6 FIX B SIMU", "110    0.0078", "FINISH"});
  ASSERT_EQ(read(), 2);
  EXPECT_EQ(jexec_, 2);
  EXPECT_EQ(jinput_, 1);
  EXPECT_EQ(deckReader.ICNTRL, 4);

  // FINISH after EXEC: nothing to calculate.
  restart();
  deck({"START KELD6 FIX B SIMU", "EXEC", " FINISH"});
  // This call ends at EXEC with the case ready for calculation. The next one meets FINISH with no
  // data before it and clears the execute flag, or the same case would be calculated twice.
  ASSERT_EQ(read(), 2);
  ASSERT_EQ(read(), 2);
  EXPECT_EQ(jexec_, 1);
  EXPECT_EQ(jinput_, 1);
  EXPECT_EQ(deckReader.ICNTRL, 4);
}

TEST_F(DeckReader, LinesPerPageFromTheOptionsBlock) {
  struct Case {
    const char* value;
    int lines;
  };
  // 100 is taken but held to 85, while 25, 121 and 1E30 are refused and leave the 60 of restart().
  // 29.99999 counts as 30; cutting off its fraction would give 29, one line less than was meant.
  for (const Case c : {Case{"100", 85}, Case{"45", 45}, Case{"25", 60}, Case{"121", 60},
                       Case{"1E30", 60}, Case{"29.99999", 30}}) {
    SCOPED_TRACE(c.value);
    restart();
    // The three asterisks fill items 1-3, so the value is item 4 of record 010.
    deck({"START KELD6 FRE B SIMU", std::string("010 * * * ") + c.value, "EXEC"});
    read();
    EXPECT_EQ(qdvice.MLNMXQ, c.lines);
  }
}

TEST_F(DeckReader, TubePassLinesFillTheirRowsAndALaterLineOverwrites) {
  // Record 108 fills row 7 and record 108A row 8. The second 108A line goes to row 8 again and not
  // on to row 9, and as it gives two items, items 3 to 6 of the first one are lost.
  deck({"START KELD6 FRE B SIMU", "108 1 1 2 1 3 2", "108A 4 2 5 2 6 3", "108A 7 3", "EXEC"});
  ASSERT_EQ(read(), 2);
  EXPECT_EQ(inputBlocks.DTGM(5, 7), 3.0f);
  EXPECT_EQ(inputBlocks.DTGM(1, 8), 7.0f);
  EXPECT_EQ(inputBlocks.DTGM(2, 8), 3.0f);
  EXPECT_TRUE(unset(inputBlocks.DTGM(3, 8))) << "the whole row is replaced";
  EXPECT_TRUE(unset(inputBlocks.DTGM(1, 9)));
}

TEST_F(DeckReader, CurveLinesAreNumberedInTheirOrderAndBounded) {
  std::vector<std::string> lines = {"START KELD6 FRE B SIMU", "701 PERF S CURVE ONE", "702 1 2 3"};
  // The letters are out of order and partly repeated on purpose. The row follows from the count of
  // 710 lines within the curve, not from the letter: the nine lines hold 100 to 900, and the first
  // eight go to rows 3 to 10.
  const char letters[] = {' ', 'A', 'X', 'X', ' ', 'Q', 'B', 'G', 'G'};
  for (int k = 0; k < 9; ++k)
    lines.push_back(std::string("710") + letters[k] + " " + std::to_string(100 * (k + 1)));
  lines.push_back("701 PERF S CURVE TWO");
  lines.push_back("710X 5");
  lines.push_back("EXEC");
  deck(lines);
  ASSERT_EQ(read(), 2);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(inputBlocks.DTPF(1, 3 + k), 100.0f * (k + 1)) << "row 710 + " << k;
  }
  EXPECT_EQ(messages(), std::vector<std::string>{"W5"}) << "the ninth 710 line has no row";
  // A curve takes ten rows, with its 702 line in row 10(c - 1) + 1 and its first 710 line two rows
  // further. For curve 2 that is row 13, even though the line carries the letter X.
  EXPECT_EQ(inputBlocks.DTPF(1, 13), 5.0f) << "the first 710 line of the second curve";
  // Row 11 is the 702 row of the second curve, which this deck does not give. The ninth 710 line
  // of the first curve would land here if its count were not bounded.
  EXPECT_TRUE(unset(inputBlocks.DTPF(1, 11)));
  EXPECT_EQ(trimRight(inputBlocks.BLKTXT(7)), "CURVE TWO");
}

TEST_F(DeckReader, ATwentyFirstCurveIsRefused) {
  std::vector<std::string> lines = {"START KELD6 FRE B SIMU"};
  for (int k = 1; k <= 22; ++k) {
    lines.push_back("701 PERF S CURVE " + std::to_string(k));
    lines.push_back("702 " + std::to_string(k));
    lines.push_back("710 " + std::to_string(k));
  }
  lines.push_back("EXEC");
  deck(lines);
  ASSERT_EQ(read(), 2);
  // Curve 20 has its 702 line in row 10 * 19 + 1 = 191 and its first 710 line in row 193; its
  // title is number 5 + 20 = 25. The values must still be 20, not the 21 or 22 of the curves that
  // were refused.
  EXPECT_EQ(inputBlocks.DTPF(1, 191), 20.0f);
  EXPECT_EQ(inputBlocks.DTPF(1, 193), 20.0f);
  EXPECT_EQ(trimRight(inputBlocks.BLKTXT(25)), "CURVE 20");
  // One warning for each of the two 701 lines past the limit. The 702 and 710 lines behind them
  // belong to no curve and give the four W5 messages.
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_EQ(warnings_[0].kind, 3);
  EXPECT_EQ(warnings_[0].lineNumber, 701);
  EXPECT_EQ(messages(), std::vector<std::string>(4, "W5")) << "the lines of curves 21 and 22";
}

TEST_F(DeckReader, KeyLinesWarnOfMisspeltWordsAndUnitLetters) {
  deck({"START KELD6 FIX B SIMU", "001 OPTX S OPTIONS", "101 GEOM Q GEOMETRY",
        "601 DIST 3 DISTRIBUTION", "EXEC"});
  ASSERT_EQ(read(), 2);
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_EQ(warnings_[0].kind, 2);
  EXPECT_EQ(warnings_[0].lineNumber, 1);
  // The X of OPTX is the fourth letter of a word that begins in column 5, hence column 8. The unit
  // letter of the 101 line stands in column 10. The 601 line gives no warning: the digit 3 is
  // accepted in place of a unit letter.
  EXPECT_EQ(warnings_[0].column, 8);
  EXPECT_EQ(warnings_[1].lineNumber, 101);
  EXPECT_EQ(warnings_[1].column, 10);
  EXPECT_EQ(qcntrl.JUNIT(1), 1) << "an unknown unit letter gives SI";
  EXPECT_EQ(qcntrl.JUNIT(46), 3);
  EXPECT_EQ(deckReader.IERRDT(3), 2);
  EXPECT_EQ(deckReader.IERRDT(2), -1);
}

TEST_F(DeckReader, PropertyLinesGoToThePackage) {
  deck({"START KELD6 FRE B SIMU", "301 S   1 STREAM ONE", "302 1 * 1 4", "311 1 2 3 4 5 6 7 8",
        "402 1 2", "EXEC", "START KELD6 FIX B SIMU", "302         1         *         3", "EXEC"});
  ASSERT_EQ(read(), 2);
  // Five calls for the first case: the START line, then records 301, 302, 311 and 402. ASSERT,
  // because the checks below index the list.
  ASSERT_EQ(package_.size(), 5u);
  EXPECT_EQ(package_[0].mode, 0);
  EXPECT_EQ(package_[0].code, 72) << "free format";
  EXPECT_EQ(package_[1].mode, -1);
  EXPECT_EQ(package_[1].code, 301);
  EXPECT_EQ(package_[2].mode, 1);
  EXPECT_EQ(package_[2].code, 302);
  EXPECT_EQ(package_[2].values[3], 4.0f);
  // A deck line has six fields, so the upper six of the twelve values stay not given. The package
  // numbers them from 0 here, which is why item 4 is values[3] above.
  for (int k = 6; k < 12; ++k)
    EXPECT_TRUE(unset(package_[2].values[static_cast<std::size_t>(k)]));
  EXPECT_EQ(package_[3].mode, -1);
  EXPECT_EQ(package_[3].line.size(), 80u);
  EXPECT_EQ(package_[4].mode, 1) << "402";
  // The reader also uses record 302 itself: its item 3 decides item 6 of the tubeside 202 row,
  // where 1 gives 3 and the 3 of the next case gives 2.
  EXPECT_EQ(inputBlocks.DTPR(6, 1), 3.0f) << "302 item 3 = 1";

  ASSERT_EQ(read(), 2);
  // The sixth call is the START line of the second case; the field format is passed anew for every
  // case.
  EXPECT_EQ(package_[5].code, 2) << "fixed format";
  EXPECT_EQ(inputBlocks.DTPR(6, 1), 2.0f) << "302 item 3 above 1";
}

// Input that the reader cannot take as given is read as before (a field
// that holds no number, or a property value above the package's 1E15, is not
// given) and a numbered warning after the line says which item it was.
TEST_F(DeckReader, InputTakenAsNotGivenIsNamedByAWarning) {
  struct Case {
    std::vector<DeckRow> rows;
    std::vector<std::string> messages;
    const char* text;  // a line of the warning
    const char* why;
  };
  const DeckRow start = text("START KELD6 FIX B SIMU");
  const DeckRow geometry = text("101 GEOM S");
  const DeckRow exec = text("EXEC");
  // The character number means two things. W13 points at the character that cannot be read: in
  // "1E38", right-justified in columns 21-24, it is the 8 in column 24. W18 points at the start of
  // the number: "1E-40" begins in column 20. When two fields of a line are bad, the first one is
  // named. The limit of property values is inclusive, so 1E15 passes and 1E16 does not.
  const Case cases[] = {
      {{start, geometry, rec("109 ", {"204", "ABC", "9.144"}), exec},
       {"W13"},
       "NUMBER WHERE A NUMBER IS EXPECTED (CHARACTER 22).",
       "a word in a numeric field"},
      {{start, geometry, rec("109 ", {"204", "1E38"}), exec},
       {"W13"},
       "NUMBER WHERE A NUMBER IS EXPECTED (CHARACTER 24).",
       "a number beyond the largest exponent"},
      {{start, geometry, rec("109 ", {"204", "9.0ZZ", "12X.4"}), exec},
       {"W13"},
       "ITEM 2 OF THE PRECEDING LINE OF DATA (LINE 109) HOLDS NO",
       "two bad fields: the first is named"},
      {{start, text("201 PROC S"), rec("202 ", {"2"}), rec("250 ", {"3", "*", "1111", "FINDATA"}),
        exec},
       {},
       nullptr,
       "the name item of line 250 is no number and needs none"},
      {{start, rec("302 ", {"1", "1E30"}), exec},
       {"W14"},
       "ITEM  2 OF THE PRECEDING PROPERTY LINE (LINE 302) IS",
       "a property value above the package's limit"},
      {{start, rec("311 ", {"1.0", "2.0", "1E16"}), exec},
       {"W14"},
       "ITEM  3 OF THE PRECEDING PROPERTY LINE (LINE 311) IS",
       "a property table value above the package's limit"},
      {{start, rec("311 ", {"1.0", "2.0", "1E15"}), exec}, {}, nullptr, "1E15 itself is taken"},
      {{start, geometry, rec("109 ", {"204", "1E-40"}), exec},
       {"W18"},
       "NUMBER BELOW 1.2E-38 IN SIZE (CHARACTER 20), TOO SMALL",
       "a number too small for a normal single"},
      {{start, rec("302 ", {"1", "*", "-1E-45"}), exec},
       {"W18"},
       "ITEM 3 OF THE PRECEDING LINE OF DATA (LINE 302) HOLDS A",
       "on a property line the reader reads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    restart();
    deck(c.rows, Form::Fixed);
    // The status stays 2: each of these inputs is a warning, and the case can still be calculated.
    EXPECT_EQ(read(), 2);
    EXPECT_EQ(messages(), c.messages);
    if (c.text != nullptr) {
      const std::vector<std::string> errors = records(kErrorsUnit);
      EXPECT_NE(
          std::find_if(errors.begin(), errors.end(),
                       [&](const std::string& l) { return l.find(c.text) != std::string::npos; }),
          errors.end())
          << c.text << "\n"
          << ::testing::PrintToString(errors);
    }
  }
  // The value of the unread field is not given, the fields after it are read.
  restart();
  // Field 2 is lost but not shifted: 9.144 must still be item 3. findRow() looks the row up by
  // block, record number and sub-record.
  deck({start, geometry, rec("109 ", {"204", "ABC", "9.144"}), exec}, Form::Fixed);
  read();
  EXPECT_TRUE(unset(inputBlocks.DTGM(2, findRow(kBlockGeometry, 109, 0))));
  EXPECT_EQ(inputBlocks.DTGM(3, findRow(kBlockGeometry, 109, 0)), 9.144f);
  // A number too small for a normal single reads as 0.
  restart();
  deck({start, geometry, rec("109 ", {"204", "1.17E-38", "9.144"}), exec}, Form::Fixed);
  read();
  EXPECT_EQ(inputBlocks.DTGM(2, findRow(kBlockGeometry, 109, 0)), 0.0f);
  EXPECT_EQ(inputBlocks.DTGM(3, findRow(kBlockGeometry, 109, 0)), 9.144f);
}

// A record given more often in a case than a case holds (32767 lines of one
// record) makes the case fatal at the line past it; the record's later lines
// are neither read nor echoed, other records and the next case read as ever.
TEST_F(DeckReader, ARecordRepeatedBeyondWhatACaseHoldsIsFatal) {
  // Builds `times` equal 109 lines with 204 in item 1 and one more that holds `mark`, so item 1
  // shows whether the last line was read. The 110 line and a second case with its own 109 line
  // follow, to show what goes on after the limit.
  const auto repeated = [](int times, int mark) {
    std::vector<std::string> lines = {"START KELD6 FIX B SIMU", "101 GEOM S"};
    for (int i = 0; i < times; ++i)
      lines.push_back(render(rec("109 ", {"204", "9.0"}), Form::Fixed));
    lines.push_back(render(rec("109 ", {std::to_string(mark)}), Form::Fixed));
    lines.push_back(render(rec("110 ", {"0.5"}), Form::Fixed));
    lines.insert(lines.end(), {"EXEC", "START KELD6 FIX B SIMU", "101 GEOM S",
                               render(rec("109 ", {"7"}), Form::Fixed), "EXEC", "FINISH"});
    return lines;
  };
  // 32766 lines and the marked one: all read, the last one wins.
  restart();
  // 32766 + 1 = 32767 lines of record 109, exactly the limit.
  deck(repeated(32766, 300));
  EXPECT_EQ(read(), 2);
  EXPECT_EQ(messages(), std::vector<std::string>{});
  EXPECT_EQ(inputBlocks.DTGM(1, 34), 300.0f);

  // One more: the marked line is the 32768th, the case is fatal there.
  restart();
  deck(repeated(32767, 300));
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(messages(), std::vector<std::string>{"F16"});
  EXPECT_EQ(inputBlocks.DTGM(1, 34), 204.0f) << "the line past the limit is not read";
  const std::vector<std::string> errors = records(kErrorsUnit);
  EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                         [](const std::string& l) {
                           return l.find(
                                      "RECORD 109 IS GIVEN MORE THAN 32767 TIMES IN THIS CASE,") !=
                                  std::string::npos;
                         }),
            errors.end())
      << ::testing::PrintToString(errors);
  // With the status fatal, each call reads one more record line.
  const std::size_t echoed = records(kPrinterUnit).size();
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(records(kPrinterUnit).size(), echoed + 1) << "the 110 line echoed, no further 109 line";
  EXPECT_EQ(inputBlocks.DTGM(1, 35), 0.5f);
  // Reads on until FINISH (ICNTRL 4). The bound of ten calls makes a reader that does not get
  // there fail the checks below instead of looping for ever.
  for (int call = 0; call < 10 && deckReader.ICNTRL != 4; ++call)
    read();
  EXPECT_EQ(messages(), std::vector<std::string>{"F16"}) << "said once";
  EXPECT_EQ(inputBlocks.DTGM(1, 34), 7.0f) << "the next case counts its own lines";
}

// A line that holds more than blanks beyond column 80 is read as ever (its
// columns past 64 never are) and a warning gives its length and beginning,
// once a case; a deck of a single long line ends with the end-of-file message
// after it.
TEST_F(DeckReader, ALineBeyond80ColumnsIsNamedByAWarning) {
  const std::string start = "START KELD6 FIX B SIMU";
  const std::string line109 = render(rec("109 ", {"204", "9.0"}), Form::Fixed);
  // line109 has 4 + 20 = 24 columns; the blanks fill it up to column 80 and the X stands in column
  // 81.
  const std::string longTail = std::string(80 - line109.size(), ' ') + "X";
  const std::string xmlRoot = "<NORVData App=\"KELD\" VerMajor=\"13\" VerMinor=\"0\" "
                              "xmlns=\"http://keld.invalid/Namespace/KELD/13.00\">";
  const std::string xmlInput =
      "        <ThermalInput Format=\"Block\" xml:space=\"preserve\"><![CDATA[";
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> messages;
    const char* length;  // the length as the warning gives it
    const char* why;
  };
  // The length counts all characters of the line: 28 of the START line, 60 blanks and 1048576
  // letters make 1048664, and the 97 characters of the root element behind two blanks make 99. A
  // carriage return at the end counts as blank. Markup is passed over when the deck begins with
  // it; between the lines of a plain deck it is a long line like any other.
  const Case cases[] = {
      {{start, "101 GEOM S", line109 + longTail, "EXEC"},
       {"W17"},
       "HOLDS         81 CHARACTERS",
       "column 81"},
      {{start, "101 GEOM S", line109 + std::string(200, ' ') + "\r", "EXEC"},
       {},
       nullptr,
       "only blanks beyond"},
      {{start, "101 GEOM S", std::string(80 - 0, ' ').replace(0, line109.size(), line109), "EXEC"},
       {},
       nullptr,
       "exactly 80 columns"},
      {{start, "101 GEOM S", line109 + longTail, line109 + longTail + "YZ", "EXEC"},
       {"W17"},
       "HOLDS         81 CHARACTERS",
       "two long lines: the first is named"},
      {{"START KELD6 FIX B SIMU  EX01" + std::string(60, ' ') + std::string(1 << 20, 'x')},
       {"W17", "F1"},
       "HOLDS    1048664 CHARACTERS",
       "a deck of one long line"},
      {{std::string(1 << 20, '\x01')},
       {"W17", "F1"},
       "HOLDS    1048576 CHARACTERS",
       "one long line of no kind"},
      {{"<?xml version='1.0' encoding='UTF-8'?>", xmlRoot, "    <ThermalData>", xmlInput, start,
        "101 GEOM S", line109, "EXEC", "FINISH", "]]>", "        </ThermalInput>"},
       {},
       nullptr,
       "the markup of the XML form around the deck"},
      {{xmlRoot, "    <ThermalData>", xmlInput, start, "101 GEOM S", line109 + longTail, "EXEC",
        "FINISH", "]]>"},
       {"W17"},
       "HOLDS         81 CHARACTERS",
       "a long data line of the XML form"},
      {{start, "101 GEOM S", line109, "  " + xmlRoot, "EXEC"},
       {"W17"},
       "HOLDS         99 CHARACTERS",
       "markup in a plain deck is no markup of the XML form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    restart();
    deck(c.lines);
    // The status is not checked here, as it differs: the decks of a single line also run into the
    // fatal end-of-file message.
    read();
    EXPECT_EQ(messages(), c.messages);
    if (c.length == nullptr) continue;
    const std::vector<std::string> errors = records(kErrorsUnit);
    const auto has = [&](const std::string& text) {
      return std::find_if(errors.begin(), errors.end(), [&](const std::string& l) {
               return l.find(text) != std::string::npos;
             }) != errors.end();
    };
    EXPECT_TRUE(has(c.length)) << ::testing::PrintToString(errors);
    EXPECT_TRUE(has(" LINE BEGINS:")) << ::testing::PrintToString(errors);
    // A deck of one line has no record 109 whose value could be checked.
    if (c.lines.size() > 1) {
      EXPECT_EQ(inputBlocks.DTGM(1, 34), 204.0f) << "the line is read as ever";
    }
  }
}

TEST_F(DeckReader, WithoutThePropertyPackageAPropertyLineIsAnInputError) {
  // Takes out the routines that restart() installed, so the property line meets the default
  // PPRDIN, which reports that the package is not available. The error must be counted and not
  // pass in silence.
  resetSeams();
  deck({"START KELD6 FRE B SIMU", "301 S   1 STREAM ONE", "EXEC"});
  read();
  EXPECT_EQ(deckReader.IERRDT(1), 1);
}

TEST_F(DeckReader, EchoGoesToTheUnitsOfTheOutputDestination) {
  struct Case {
    char destination;
    bool eighty;
    bool printer;
  };
  for (const Case c : {Case{'T', true, false}, Case{'L', false, true}, Case{'B', true, true}}) {
    SCOPED_TRACE(c.destination);
    restart();
    deck({std::string("START KELD6 FIX ") + c.destination + " SIMU", "* NOTE",
          "110    0.0078" + std::string(67, '9'), "EXEC", "FINISH"});  // to column 80
    read();
    read();
    const std::vector<std::string> eighty = records(kEightyUnit);
    const std::vector<std::string> printer = records(kPrinterUnit);
    // Five blanks of margin, then columns 1-75 of the line as it was read: 13 characters and 51
    // nines reach column 64, and 11 blanks stand for columns 65-75. The record is 80 columns long.
    const std::string echo = "     110    0.0078" + std::string(51, '9') + std::string(11, ' ');
    if (c.eighty) {
      ASSERT_EQ(eighty.size(), 10u);
      EXPECT_EQ(eighty[0], "");
      // The 93 blanks and the 15 characters of the path set by restart() make 108 columns, with
      // the path at their right end.
      EXPECT_EQ(eighty[1], " INPUT FILE: " + std::string(93, ' ') + "/cases/CASE.KDI");
      EXPECT_EQ(eighty[3], "     THE FOLLOWING DATA INPUT LINES WERE SUPPLIED");
      EXPECT_EQ(eighty[5].substr(0, 27),
                "     START KELD6 FIX " + std::string(1, c.destination) + " SIMU");
      EXPECT_EQ(eighty[7], echo) << "columns 1-75, nothing beyond 64";
      EXPECT_EQ(eighty[9].substr(0, 11), "     FINISH");
    } else {
      EXPECT_TRUE(eighty.empty());
    }
    if (c.printer) {
      // Two records fewer than on the 80-column unit, which has the line of the input file in
      // front. The echo of the 110 line is therefore record 5 here and record 7 there.
      ASSERT_EQ(printer.size(), 8u);
      EXPECT_EQ(printer[1], "     THE FOLLOWING DATA INPUT LINES WERE SUPPLIED");
      EXPECT_EQ(printer[5], echo);
      // The heading asks for seven lines on a new page. Then START, the comment, the 110 line and
      // EXEC ask for one line each, on the page in use.
      const std::vector<std::array<int, 3>> pages = {
          {7, 1, 1}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}};
      EXPECT_EQ(pageCalls_, pages) << "a page check before each line but FINISH";
    } else {
      EXPECT_TRUE(printer.empty());
    }
  }
}

// The echo of each line is the line that the layout "5X, A" writes of its
// columns 1-75, the same record in both units: over lines of every byte
// value, blank and short lines, a line beyond 80 columns and the indented
// and free forms.
TEST_F(DeckReader, TheEchoOfALineIsTheLayoutsLineOfItInBothUnits) {
  std::vector<std::string> lines = {"START KELD6 FIX B SIMU", "", " ", "*", " * INDENTED",
                                    "110    0.0078" + std::string(80, '7'), "  110       1.5"};
  // Five comment lines cover the byte values 1 to 255, up to sixty to a line. With the "* " in
  // front the longest has 62 columns, so none of the bytes is lost at column 64.
  for (int from = 1; from < 256; from += 60) {
    std::string l = "* ";
    for (int b = from; b < std::min(from + 60, 256); ++b)
      l.push_back(static_cast<char>(b));
    lines.push_back(l);
  }
  lines.push_back("EXEC");
  lines.push_back("START KELD6 FRE B SIMU");
  lines.push_back("110 1.5, 2.5 / 3 " + std::string(70, 'x'));
  lines.push_back("EXEC");
  lines.push_back("FINISH");
  deck(lines);
  // Three calls: two up to an EXEC and one for FINISH. All of them are needed, since the
  // comparison expects the echo of every line of the deck.
  read();
  read();
  read();
  const std::vector<std::string> eighty = records(kEightyUnit);
  const std::vector<std::string> printer = records(kPrinterUnit);
  const Layout echoLayout("5X, A");
  // Every line is echoed, each as the reader holds it: the columns read (80
  // for a START line, 64 after it), blank to column 80.
  std::vector<std::string> expected;
  for (const std::string& l : lines) {
    const bool start = l.rfind("START", 0) == 0;
    std::string held = l.substr(0, start ? 80 : 64);
    held.resize(80, ' ');
    expected.push_back(formatLines(echoLayout, {held.substr(0, 75)}).front());
  }
  // The echoes among the headings and messages: the records of 80 columns
  // that begin with five blanks.
  const auto echoes = [](const std::vector<std::string>& records) {
    // The filter also keeps the echo of a blank line, a record of 80 blanks. As whole lists are
    // compared, a missing, doubled or misplaced line fails too.
    std::vector<std::string> out;
    for (const std::string& r : records)
      if (r.size() == 80 && r.rfind("     ", 0) == 0) out.push_back(r);
    return out;
  };
  EXPECT_EQ(echoes(eighty), expected);
  EXPECT_EQ(echoes(printer), expected);
}

TEST_F(DeckReader, NoEchoBelowOutputLevelTwo) {
  // Must be set after SetUp(), whose restart() gives level 2. The destination letter B names both
  // units, so it is the level alone that keeps them empty.
  qcntrl.INOUTQ = 1;
  deck({"START KELD6 FIX B SIMU", "EXEC"});
  read();
  EXPECT_TRUE(records(kEightyUnit).empty());
  EXPECT_TRUE(records(kPrinterUnit).empty());
}

TEST_F(DeckReader, ItemLineAndComments) {
  deck({"START KELD6 FIX B SIMU", "002 AC-101   LIGHT GAS OIL COOLER", "003 COMMENT ONE",
        " 004 COMMENT TWO", "005", "EXEC", "START KELD6 FIX B SIMU", "002 LONGTAG123 TITLE",
        "002  LEAD", "EXEC"});
  ASSERT_EQ(read(), 2);
  EXPECT_EQ(qcntrl.ITMTAG, "AC-101  ");
  EXPECT_EQ(qcntrl.ITMTTL, fixedText("  LIGHT GAS OIL COOLER", 52));
  EXPECT_EQ(qcntrl.OPTCOM[0], fixedText("COMMENT ONE", 64));
  EXPECT_EQ(qcntrl.OPTCOM[1], fixedText("COMMENT TWO", 64));
  EXPECT_EQ(qcntrl.OPTCOM[2], blankText(64));
  ASSERT_EQ(read(), 2);
  // A tag is cut after eight characters; a leading blank is part of the tag.
  EXPECT_EQ(qcntrl.ITMTAG, " LEAD   ");
  EXPECT_EQ(qcntrl.ITMTTL, blankText(52));
}

TEST_F(DeckReader, ExampleCaseReadsWithoutMessages) {
  // The numbers checked below are those of the example file, so a change there has to be made here
  // as well.
  std::ifstream in(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
  ASSERT_TRUE(in.good());
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    lines.push_back(l);
  // The lines go through the memory unit like any other deck, so the example is read without the
  // input file being opened by the engine.
  deck(lines);
  ASSERT_EQ(read(), 2);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(qcntrl.JOPTNQ, 9);
  EXPECT_EQ(qcntrl.RUNID, "EX01 ");
  EXPECT_EQ(inputBlocks.DTGM(1, 34), 92.0f) << "number of tubes";
  EXPECT_EQ(inputBlocks.DTGM(4, 1), 1.0f) << "fan configuration";
  EXPECT_EQ(inputBlocks.DTPR(5, 28), -10.0f) << "X-side winter temperature";
  // The call ended at the EXEC of the first case. The flag falls to 1 at the third call, which
  // meets FINISH.
  EXPECT_EQ(jinput_, 2) << "a second case follows";
  // The second case: a condenser whose stream comes from databank components.
  ASSERT_EQ(read(), 2);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(jexec_, 2);
  EXPECT_EQ(qcntrl.RUNID, "EX02 ");
  EXPECT_EQ(inputBlocks.DTPR(2, 1), 12000.0f) << "total tubeside flow";
  // The total is given in record 202 and the parts in record 203, so the check would fail if
  // either line went to a wrong row.
  EXPECT_EQ(inputBlocks.DTPR(1, 2) + inputBlocks.DTPR(2, 2), 12000.0f)
      << "the component flows of record 203 add up to it";
  EXPECT_EQ(inputBlocks.DTPR(5, 1), 1.0f) << "mass composition";
  ASSERT_EQ(read(), 2);
  EXPECT_EQ(jinput_, 1);
}

}  // namespace deck_reader_test
}  // namespace keld::engine
