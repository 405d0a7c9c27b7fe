#include "engine/control/deck_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_line.h"
#include "engine/control/deck_rows.h"
#include "engine/control/input_range.h"
#include "engine/control/seams.h"
#include "engine/control/tests/deck_test_support.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

namespace io = keld::platform;
using A = InputArray;
using Lines = std::vector<std::string>;
using testing::DeckHarness;
using testing::fileLines;
using testing::installPackage;
using testing::packageConversion;

// A record line of a test deck in fixed format.
std::string rec(std::string head, const std::vector<std::string>& fields) {
  // The record number takes columns 1 to 4, so "109" gains a blank while "108C" fills them and
  // runs straight into the first field.
  head.resize(4, ' ');
  // Right-justifies each field in ten columns: "204" gets seven blanks in front. A field longer
  // than ten characters is not cut and would push the later fields out of their columns, so keep
  // the test values short.
  for (const std::string& f : fields)
    head += std::string(10 - std::min<std::size_t>(f.size(), 10), ' ') + f;
  return head;
}

// A case with every block in SI units: options, geometry with tube/pass
// sets, fins, materials and fans, both process sides with fouling by
// velocity, the X-side fin data, a distribution and one performance curve.
Lines everyBlockCase() {
  // Tests depend on the order here: some replace element 6, the 101 line, by index, and others
  // look for the first 202, 203 or 205 line and expect the tubeside one. Records 108A and 108B are
  // absent on purpose between 108 and 108C, and 021 is present although the writer leaves it out.
  return {
      "START KELD6 FIX B SIMU  RT01",
      "001 OPTS S OPTIONS",
      rec("010", {"1", "1", "2", "60", "1", "*"}),
      rec("011", {"1", "0", "0", "1", "0", "1"}),
      rec("020", {"0", "10", "2", "2"}),
      rec("021", {"300", "20", "0.2", "4"}),
      "101 GEOM S GEOMETRY",
      rec("102", {"1", "2", "2", "1", "2"}),
      rec("103", {"1", "150.", "120.", "0.5", "1"}),
      rec("104", {"1", "1", "100.", "80."}),
      rec("105", {"4", "4", "2", "0.", "0.", "1"}),
      rec("106", {"1", "51"}),
      rec("108", {"51", "1", "102", "2", "153", "3"}),
      rec("108C", {"204", "4"}),
      rec("109", {"204", "9000.", "9144.", "63.5", "30.", "55."}),
      rec("110", {"21.18", "25.4", "25.4", "2", "0", "2"}),
      rec("111", {"1", "433.", "57.15", "0.4", "25.4", "1.0"}),
      rec("112", {"0", "3.0"}),
      rec("113", {"2", "4"}),
      rec("114", {"1", "400.", "57.15", "0.4", "25.4", "1.0"}),
      rec("120", {"21.18", "25.4"}),
      rec("141", {"2", "45.", "7850.", "5", "200.", "2700."}),
      rec("142", {"5", "200.", "2700.", "2", "7850."}),
      rec("160", {"1", "30.", "2"}),
      rec("161", {"1500.", "2000.", "0.5", "3000.", "0.2", "0.3"}),
      rec("162", {"95.", "65.", "3658.", "250.", "2", "4"}),
      rec("170", {"12000.", "4000.", "8", "1"}),
      "201 PROC S TUBESIDE",
      rec("202", {"1", "68000.", "0.", "0.", "1"}),
      rec("203", {"100.", "200.", "300."}),
      rec("204", {"120.", "60.", "8.0", "0.7"}),
      rec("205", {"3500."}),
      rec("206", {"1500.", "2000.", "3000."}),
      rec("210", {"1", "1"}),
      rec("220", {"1", "0", "1.2", "1.1", "1", "4"}),
      rec("221", {"0.5", "50."}),
      rec("230", {"1000.", "0.005", "0.02", "10000.", "0.004", "0.01"}),
      rec("240", {"4", "0.0002", "1.5", "0.5", "1"}),
      rec("241", {"1", "2"}),
      rec("242", {"0.0001", "1.0", "0.0002", "2.0", "0.0003", "3.0"}),
      rec("243", {"0.0001", "0.0002", "0.0003"}),
      "201 PROC S X-SIDE",
      rec("202", {"2", "500000."}),
      rec("250", {"3", "1", "1011", "*", "1011", "*"}),
      rec("251", {"35.", "50.", "2", "50.", "-5.", "100."}),
      rec("253", {"0.1", "2", "0.2", "3", "1.0", "0.0001"}),
      rec("254", {"3.0", "40.", "100.", "5.0", "60.", "200."}),
      rec("256", {"0.5", "0.6", "1.2", "1.8", "*", "1.0"}),
      rec("265", {"3.0", "150."}),
      rec("270", {"200.", "0.5", "3.0", "0.5", "6000.", "1000."}),
      "601 DIST S DISTRIBUTION",
      rec("602", {"2", "3"}),
      rec("603", {"11", "0.9", "12", "1.1", "13", "1.0"}),
      rec("604", {"11", "30.", "12", "35.", "13", "40."}),
      "701 PERF S FIRST CURVE",
      rec("702", {"1", "2", "3"}),
      rec("710", {"1000.", "0.1", "0.01", "2000.", "0.08", "0.008"}),
      rec("710A", {"3000.", "0.07", "0.007"}),
      "EXEC",
      "FINISH",
  };
}

// Rows that the writer never writes (012-015, 021; 144-146, 163-166; 211,
// 252; 703).
bool neverWritten(A array, int row) {
  // The row number alone does not tell the record, so the decision goes through rowKey; a rule for
  // record 252, say, then needs no knowledge of where its row lies.
  const int record = rowKey(array, row).record;
  switch (array) {
  case A::DTOP: return record != 10 && record != 11 && record != 20;
  case A::DTGM: return (record >= 144 && record <= 146) || (record >= 163 && record <= 166);
  case A::DTPR: return record == 211 || record == 252;
  case A::DTDS: return false;
  case A::DTPF: break;
  }
  return record == 703;
}

// The blocks are indexed item first, then row. The last case leaves the switch so that the
// function ends in a return, while the switch still names each array without a default.
float at(const InputBlocks& b, A array, int item, int row) {
  switch (array) {
  case A::DTOP: return b.DTOP(item, row);
  case A::DTGM: return b.DTGM(item, row);
  case A::DTPR: return b.DTPR(item, row);
  case A::DTDS: return b.DTDS(item, row);
  case A::DTPF: break;
  }
  return b.DTPF(item, row);
}

// Upper limit, inclusive, for loops over the rows of an array; rows count from 1.
int rowsOf(A array) {
  switch (array) {
  case A::DTOP: return NDTOP;
  case A::DTGM: return NDTGM;
  case A::DTPR: return NDTPR;
  case A::DTDS: return NDTDS;
  case A::DTPF: break;
  }
  return NDTPF;
}

// Order in which the round-trip test walks the blocks.
constexpr A kArrays[] = {A::DTOP, A::DTGM, A::DTPR, A::DTDS, A::DTPF};

// Names an item in failure messages as the deck shows it: sub-record 3 of record 108 becomes 'A' +
// 2, so its item 2 reads "108C.2" followed by the row number.
std::string itemLabel(A array, int row, int item) {
  const RowKey k = rowKey(array, row);
  std::string s = std::to_string(k.record);
  if (k.subRecord > 0) s += static_cast<char>('A' + k.subRecord - 1);
  return s + "." + std::to_string(item) + " (row " + std::to_string(row) + ")";
}

// The tolerance scales with the first argument, and 1e-7 is added so that values at or near zero
// can match. For tiny values that slack dominates: 1e-8 and an unset item count as near, so a test
// that cares must compare VALSET as well.
bool near(float a, float b, double relative) {
  return std::fabs(static_cast<double>(a) - b) <=
         relative * std::fabs(static_cast<double>(a)) + 1e-7;
}

using Junit = FArray<int, Bounds{0, 46}>;

class DeckWriter : public ::testing::Test {
 protected:
  // The order matters: start() resets the seams, so a package installed before it would be lost
  // again.
  void SetUp() override {
    harness.start();
    installPackage();
    dir = ::testing::TempDir();
    if (dir.empty() || dir.back() != '/') dir += '/';
  }
  // A path may be listed more than once, or name a file that a refused write did not create; the
  // failed remove is simply ignored.
  void TearDown() override {
    for (const std::string& p : written)
      std::remove(p.c_str());
    harness.stop();
  }

  // Registers the name for removal at once, before anything is written, so a test that stops at a
  // failed assertion still cleans up.
  std::string path(const std::string& name) {
    // The process number keeps runs that share the temporary folder apart.
    std::string p = dir + "keld_writer_" + std::to_string(getpid()) + "_" + name + ".KDI";
    written.push_back(p);
    return p;
  }

  // Reads a case; returns its blocks and leaves its unit sets in `junit`.
  InputBlocks readCase(const Lines& lines, Junit& junit) {
    // The harness starts the status at 2, so 2 here means that the reader did not change it. The
    // unit sets are copied out together with the global blocks, because the next read or
    // conversion overwrites both.
    EXPECT_EQ(harness.readLines(lines), 2);
    junit = qcntrl.JUNIT;
    return inputBlocks;
  }
  // As readCase, but from a file the writer produced.
  InputBlocks readDeck(const std::string& file, Junit& junit) {
    EXPECT_EQ(harness.readFile(file), 2) << file;
    junit = qcntrl.JUNIT;
    return inputBlocks;
  }

  // The blocks in internal units by the writer's own conversion.
  static InputBlocks toInternal(InputBlocks b, const Junit& junit) {
    // The writer takes the source units from the global, not from an argument. Target 0 stands for
    // internal units, and the one-character path makes it convert the blocks in place instead of
    // writing a file.
    qcntrl.JUNIT = junit;
    EXPECT_TRUE(WRTDCK(1, 0, " ", b));
    return b;
  }

  // The blocks in internal units by the range check; the status word in `status`.
  static InputBlocks rangeChecked(InputBlocks b, const Junit& junit, int& status) {
    // INRNGE also finds the source units in the global. The status has to start at 2, the value
    // that callers compare with afterwards.
    qcntrl.JUNIT = junit;
    status = 2;
    INRNGE(b, 0, status);
    return b;
  }
  // For cases that are expected to pass; use the overload with a status where the caller wants to
  // compare items first.
  static InputBlocks rangeChecked(InputBlocks b, const Junit& junit) {
    int status = 2;
    b = rangeChecked(b, junit, status);
    EXPECT_EQ(status, 2) << "the case passes its range check";
    return b;
  }

  // Declared per fixture object, so the property lines kept by one test do not reach the next.
  DeckHarness harness;
  std::string dir;
  std::vector<std::string> written;
};

// ---------------------------------------------------------------------------
// Fields

TEST(DeckField, ValuesAreWrittenAsTheDeckDefines) {
  // The code selects the style of the field: 1 is a temperature, -2 an integer item and 0 a plain
  // number. The last member becomes the failure message.
  struct FieldCase {
    int code;
    float value;
    const char* field;
    const char* why;
  };
  // The boundary cases follow from the ten columns. 123456784 with its point takes exactly ten,
  // while 1500000000. would take eleven and becomes 1.5E9. A minus sign costs a column as well, so
  // -100000000. already needs the exponent one decade earlier than a positive value.
  const FieldCase cases[] = {
      {0, 120.0f, "      120.", "a whole number keeps its point"},
      {0, 0.5f, "       0.5", "trailing zeros of the fraction dropped"},
      {0, 123.456f, "   123.456", "as many decimals as the size leaves"},
      {0, -2.5f, "      -2.5", "a negative value"},
      {0, 0.0f, "        0.", "zero"},
      {-2, 3.0f, "        3.", "an integer item"},
      {1, 20.0f, "       20.", "a temperature with four decimals, zeros dropped"},
      {1, -273.15f, "   -273.15", "a negative temperature"},
      {0, 0.00028f, "   0.00028", "a small value that fixed notation keeps"},
      {0, 123456784.0f, "123456784.", "nine digits still fit"},
      {0, 1.0e9f, "      1.E9", "1E9 no longer fits: exponent notation"},
      {0, 1.5e9f, "     1.5E9", "1.5E9"},
      {0, 1.234567e12f, "1.23457E12", "as many digits as the field holds"},
      {0, -1.0e8f, "     -1.E8", "-1E8 does not fit either"},
      {0, 1.0e15f, "     1.E15", "the largest set value"},
      {0, 2.0e15f, "         *", "above 1E15 a value counts as not given"},
      {0, 1.0e-20f, "         *", "the unset marker"},
      {0, -1.0e-20f, "   -1.E-20", "its negative is a value"},
      {0, 2.3e-9f, "    2.3E-9", "a liquid diffusivity is not written as 0"},
      {0, 0.000123456f, "1.23456E-4", "fixed notation would keep four digits"},
      {1, 1.0e6f, "      1.E6", "a temperature too wide for four decimals"},
      {0, -1.0e36f, "    -9.E33", "beyond the reader's exponents: the nearest it takes"},
      {0, std::numeric_limits<float>::quiet_NaN(), "         *", "not a number"},
  };
  // Compares the whole field, leading blanks included, so a wrong width fails as well as a wrong
  // number.
  for (const FieldCase& c : cases)
    EXPECT_EQ(deckField(c.value, c.code), c.field) << c.why;
}

// Half a unit of the last digit that a field writes.
double lastDigitHalf(const std::string& field) {
  // Half a unit is the largest error correct rounding can leave. For "1.23457E12" the exponent is
  // 12 and there are 5 decimals, so the result is 0.5 x 10^7 = 5E6; the value 1.234567E12 is off
  // by 3E6 and passes. For "120." there are no decimals and the result is 0.5.
  const std::string text(trimBoth(field));
  const std::size_t e = text.find('E');
  const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  const std::string mantissa = text.substr(0, e);
  const std::size_t dot = mantissa.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  return 0.5 * std::pow(10.0, exponent - decimals);
}

// Sweeps magnitude, sign and style and sends each field through RDNUMB, the reader's own number
// routine, so that writer and reader are held to the same format.
TEST(DeckField, EveryFieldReadsBackToTheValue) {
  const float mantissas[] = {1.0f, 1.234567f, 3.3333333f, 9.999999f};
  int checked = 0;
  for (int e = -33; e <= 15; ++e) {
    for (float m : mantissas) {
      for (float sign : {1.0f, -1.0f}) {
        const float v = sign * m * std::pow(10.0f, static_cast<float>(e));
        // Values that count as not given, such as 1.234567E15, are written as an asterisk and have
        // no number to read back. Negative values of that size do count as given and stay in the
        // sweep.
        if (VALSET(v) == 0) continue;
        for (int code : {0, 1, -2}) {
          const std::string field = deckField(v, code);
          SCOPED_TRACE(std::to_string(v) + " code " + std::to_string(code) + ": '" + field + "'");
          ASSERT_EQ(field.size(), 10u);
          int last = 0;
          int error = 0;
          float back = 0.0f;
          RDNUMB(kWidthFixed, field, 1, last, back, error);
          ASSERT_EQ(error, 0) << "the reader takes every field";
          // The error is formed in double so that the subtraction adds no rounding of its own to
          // the float values compared.
          const double magnitude = std::fabs(static_cast<double>(v));
          const double err = std::fabs(static_cast<double>(back) - v);
          // The value rounded to the last digit written.
          EXPECT_LE(err, lastDigitHalf(field) + 1.2e-7 * magnitude);
          // Temperatures keep four decimals, integers their units, and any
          // value from 1E-9 to 1E15 five significant digits.
          if (code != 0 || magnitude >= 1.0e-9) {
            // The floor is half of the last place that the style keeps: 0.00005 for four decimals,
            // 0.5 for whole numbers. It lets a small temperature or integer round away, while
            // large ones must still hold five digits. Plain numbers get no floor, which is why
            // those below 1E-9 are held to the last-digit limit alone.
            const double floor = code == 1 ? 5.0e-5 : code == -2 ? 0.5 : 0.0;
            EXPECT_LE(err, std::max(floor, 5.0e-5 * magnitude));
          }
          ++checked;
        }
      }
    }
  }
  // 49 exponents, 4 mantissas, 2 signs and 3 codes make 1176 combinations. The count guards
  // against a VALSET that rejects nearly everything and lets the loop pass without testing.
  EXPECT_GT(checked, 1000);
}

TEST_F(DeckWriter, RecordLinesHoldOnlyWhatIsSet) {
  const std::array<int, 6> codes{0, 12, 12, 12, 0, 12};
  constexpr int kUnit = 58;
  ASSERT_TRUE(io::openUnitMemory(kUnit, "lines"));
  std::array<float, 6> none{};
  none.fill(kUnset);
  EXPECT_TRUE(WRTFLD("109 ", kUnit, 1, 2, none, codes));
  std::array<float, 6> one = none;
  one[3] = 63.5f;  // mm
  EXPECT_TRUE(WRTFLD("109 ", kUnit, 1, 2, one, codes));
  const Lines lines = DeckHarness::records(kUnit);
  // Both WRTFLD calls went to the same memory unit, so one line proves that the empty record left
  // nothing behind, not even a line of asterisks.
  ASSERT_EQ(lines.size(), 1u) << "a record without a set value leaves no line";
  // 63.5 mm x 0.001 / 0.0254 = 2.5 in. Unset items still get their asterisk, because the reader
  // finds the value by its column.
  EXPECT_EQ(lines[0], "109          *         *         *       2.5         *         *");
  EXPECT_EQ(one[3], 63.5f) << "a written record keeps its values";

  // Without a file the values are converted in place.
  EXPECT_TRUE(WRTFLD("109 ", -1, 1, 2, one, codes));
  // With unit -1 the caller's array is the result, in contrast to the file case just above, where
  // it had to stay at 63.5.
  EXPECT_FLOAT_EQ(one[3], 2.5f);
  EXPECT_EQ(one[0], kUnset);

  // Without the package's conversion nothing is converted.
  resetSeams();
  // The call before left 2.5 here. Setting the value anew makes sure the check below sees an
  // untouched input and not an old result.
  one[3] = 63.5f;
  EXPECT_FALSE(WRTFLD("109 ", -1, 1, 2, one, codes));
  EXPECT_EQ(one[3], 63.5f);
}

// ---------------------------------------------------------------------------
// The deck

TEST_F(DeckWriter, TheDeckHasItsControlAndKeyLines) {
  Junit junit;
  InputBlocks b = readCase(everyBlockCase(), junit);
  const std::string file = path("layout");
  ASSERT_TRUE(WRTDCK(1, 2, file, b));
  const Lines lines = fileLines(file);
  ASSERT_GE(lines.size(), 3u);
  // The START text takes 22 columns, 38 blanks follow, and the 0 stands in column 61.
  EXPECT_EQ(lines.front(), "START KELD6 FIX B SIMU" + std::string(38, ' ') + "0");
  EXPECT_EQ(lines[lines.size() - 2], "EXEC");
  EXPECT_EQ(lines.back(), "FINISH");
  Lines keys;
  for (const std::string& l : lines) {
    // Picks out the key lines by shape: ten characters with a blank in column 4 and text in column
    // 5. Record lines are longer, and EXEC and FINISH are shorter.
    if (l.size() == 10 && l[3] == ' ' && l[4] != ' ') keys.push_back(l);
  }
  // The source deck was in SI, so the B on each line shows that the key lines carry the target
  // units. The two 201 lines are the two process sides.
  EXPECT_EQ(keys, (Lines{"001 OPTS B", "101 GEOM B", "201 PROC B", "201 PROC B", "601 DIST B",
                         "701 PERF B"}));
  for (const std::string& l : lines) {
    if (l.size() > 10) {
      // 64 is the record number in 4 columns plus six fields of 10; a line is padded to full width
      // even where its last items are unset.
      EXPECT_EQ(l.size(), l.rfind("START", 0) == 0 ? 61u : 64u) << l;
    }
  }

  const auto startOf = [&](int runType) {
    // Works on a copy and restores the unit sets, so the run types can be tried one after the
    // other from the same state.
    InputBlocks copy = b;
    qcntrl.JUNIT = junit;
    const std::string f = path("start" + std::to_string(runType));
    EXPECT_TRUE(WRTDCK(runType, 1, f, copy));
    return fileLines(f).front();
  };
  // Run type 1 gives SIMU, while types 2 and 6 give a digit that is 2 less than the type.
  EXPECT_EQ(startOf(2).substr(0, 22), "START KELD6 FIX B SIM0");
  EXPECT_EQ(startOf(6).substr(0, 22), "START KELD6 FIX B SIM4");
  EXPECT_EQ(startOf(7), "001 OPTS S") << "a run type outside 1-6 writes no START line";
}

TEST_F(DeckWriter, RecordsAreLeftOutAsTheCaseSays) {
  Junit junit;
  // Kept constant; each variant below starts from it, so changes do not add up.
  const InputBlocks original = readCase(everyBlockCase(), junit);
  const auto deckOf = [&](const std::function<void(InputBlocks&)>& change) {
    InputBlocks b = original;
    change(b);
    // Needed for each deck, since the blocks are always the SI original and the global may have
    // been changed by the write before.
    qcntrl.JUNIT = junit;
    const std::string f = path("records");
    EXPECT_TRUE(WRTDCK(1, 1, f, b));
    Lines heads;
    for (const std::string& l : fileLines(f))
      heads.push_back(l.substr(0, 4));
    // The four leading columns are enough to tell 108 from 108C. The file is read before the next
    // variant overwrites it under the same name.
    return heads;
  };
  const auto has = [](const Lines& heads, const char* head) {
    return std::find(heads.begin(), heads.end(), head) != heads.end();
  };
  // The loop sets the fouling option in row 14 and expects record 242 for 4 to 7, with 3 and 8 as
  // the neighbours on either side.
  for (float option : {1.0f, 2.0f, 3.0f, 8.0f, 4.0f, 5.0f, 6.0f, 7.0f}) {
    const Lines heads = deckOf([option](InputBlocks& b) { b.DTPR(1, 14) = option; });
    EXPECT_EQ(has(heads, "242 "), option >= 4 && option <= 7) << "fouling option " << option;
  }
  const Lines heads = deckOf([](InputBlocks&) {});
  EXPECT_TRUE(has(heads, "108 ") && has(heads, "108C"));
  EXPECT_FALSE(has(heads, "108A") || has(heads, "108B")) << "only the tube/pass lines given";
  // Record 021 is in the source deck, so its absence shows that the writer drops it; the others
  // have no line there to begin with.
  for (const char* never : {"021 ", "211 ", "252 ", "703 "})
    EXPECT_FALSE(has(heads, never)) << never;
  // The source deck has 2 and 3 in these two items. With 1 or 0 in the first and 1 in the second
  // the block must vanish together with its key line, although its values in 603 are still set.
  for (float elements : {1.0f, 0.0f}) {
    const Lines none = deckOf([elements](InputBlocks& b) {
      b.DTDS(1, 1) = elements;
      b.DTDS(2, 1) = 1.0f;
    });
    EXPECT_FALSE(has(none, "601 ") || has(none, "602 ") || has(none, "603 "));
  }
}

// Written in SI, British and metric units and read again, a case gives the
// same blocks: compared in internal units by the writer's own conversion,
// and by the range check.
TEST_F(DeckWriter, ACaseWrittenInEveryUnitSetReadsBackTheSame) {
  Junit junit;
  // The internal and range-checked versions are made once from the SI source and serve as the
  // reference for all three targets.
  const InputBlocks original = readCase(everyBlockCase(), junit);
  const InputBlocks internal = toInternal(original, junit);
  const InputBlocks checked = rangeChecked(original, junit);

  for (int target : {1, 2, 3}) {
    SCOPED_TRACE("unit set " + std::to_string(target));
    InputBlocks source = original;
    // The helpers above and the read in the previous round changed the global, so the writer would
    // otherwise take the SI source for something else.
    qcntrl.JUNIT = junit;
    const std::string file = path("roundtrip" + std::to_string(target));
    ASSERT_TRUE(WRTDCK(1, target, file, source));
    Junit readJunit;
    const InputBlocks back = readDeck(file, readJunit);
    // Entry 46 is the unit set of the distribution block. The reader must have taken each set from
    // the key lines, not from a leftover.
    for (int block : {0, 1, 2, 3, 46})
      EXPECT_EQ(readJunit(block), target);

    // The blocks read back are in the target units, so they can be compared with the source only
    // after both are in internal units.
    const InputBlocks backInternal = toInternal(back, readJunit);
    int status = 2;
    // The status is tested after the item comparison, so that a wrong item is named before the
    // general failure.
    const InputBlocks backChecked = rangeChecked(back, readJunit, status);
    for (A array : kArrays) {
      for (int r = 1; r <= rowsOf(array); ++r) {
        for (int i = 1; i <= 6; ++i) {
          SCOPED_TRACE(itemLabel(array, r, i));
          const float got = at(backInternal, array, i, r);
          if (neverWritten(array, r)) {
            EXPECT_EQ(VALSET(got), 0) << "a record never written comes back unset";
            continue;
          }
          const float want = at(internal, array, i, r);
          // Checked apart from the value because near() would accept an unset item in place of a
          // very small one.
          ASSERT_EQ(VALSET(got), VALSET(want));
          // Five written digits can be off by up to 5e-5 of the value, as with a mantissa close to
          // 1; the limit leaves room for that and for float rounding.
          EXPECT_TRUE(near(got, want, 1e-4)) << want << " came back as " << got;
        }
      }
    }
    // The range check converts every item by the unit the writer wrote it
    // in, so the case passes its range check in every unit set.
    EXPECT_EQ(status, 2);
    for (A array : {A::DTOP, A::DTGM, A::DTPR, A::DTDS}) {
      for (int r = 1; r <= rowsOf(array); ++r) {
        for (int i = 1; i <= 6; ++i) {
          if (neverWritten(array, r)) continue;
          SCOPED_TRACE("range check " + itemLabel(array, r, i));
          // The range check leaves a flag per item for geometry and process data, and 4 must not
          // turn up in either. The other arrays pass a 0 to the comparison.
          EXPECT_NE(array == A::DTGM ? backChecked.IDTGM(i, r) : 0, 4);
          EXPECT_NE(array == A::DTPR ? backChecked.IDTPR(i, r) : 0, 4);
          const float want = at(checked, array, i, r);
          const float got = at(backChecked, array, i, r);
          EXPECT_TRUE(near(got, want, 2e-4)) << want << " came back as " << got;
        }
      }
    }
  }
}

TEST_F(DeckWriter, ValuesOf1E9AndAboveSurvive) {
  Lines deck = everyBlockCase();
  // Replaces the first line that starts with the given head and leaves the second, so a 202 or 203
  // replacement reaches the tubeside. The blank in the head matters: "710 " does not match 710A.
  const auto replace = [&](const std::string& head, const std::string& line) {
    for (std::string& l : deck) {
      if (l.rfind(head, 0) == 0) {
        l = line;
        return;
      }
    }
  };
  replace("202 ", rec("202", {"1", "2.5E9", "0.", "0.", "1"}));
  replace("203 ", rec("203", {"1.2E9", "3.456789E12", "-3.5E8"}));
  replace("205 ", rec("205", {"1.5E9"}));
  replace("230 ", rec("230", {"3.E9", "0.005", "0.02", "1.E15", "0.004", "0.01"}));
  replace("710 ", rec("710", {"2.E9", "0.1", "0.01", "9.87654E10", "0.08", "0.008"}));
  Junit junit;
  const InputBlocks original = readCase(deck, junit);
  // Stops here if the deck itself was misread, since the comparisons below would then prove
  // nothing about the writer.
  ASSERT_FLOAT_EQ(original.DTPR(2, 1), 2.5e9f) << "the reader takes the exponent";
  const InputBlocks internal = toInternal(original, junit);

  struct Item {
    A array;
    int row;
    int item;
  };
  // The places where the replaced lines land: rows 1, 2, 7 and 13 of the process block hold 202,
  // 203, 205 and 230, and row 3 of the curve block is the first 710 line.
  const Item big[] = {{A::DTPR, 1, 2},  {A::DTPR, 2, 1}, {A::DTPR, 2, 2},
                      {A::DTPR, 2, 3},  {A::DTPR, 7, 1}, {A::DTPR, 13, 1},
                      {A::DTPR, 13, 4}, {A::DTPF, 3, 1}, {A::DTPF, 3, 4}};
  for (int target : {1, 2, 3}) {
    SCOPED_TRACE("unit set " + std::to_string(target));
    InputBlocks source = original;
    qcntrl.JUNIT = junit;
    const std::string file = path("large" + std::to_string(target));
    ASSERT_TRUE(WRTDCK(1, target, file, source));
    for (const std::string& l : fileLines(file))
      EXPECT_EQ(l.find("**"), std::string::npos) << "no field overflows: " << l;
    Junit readJunit;
    InputBlocks back = toInternal(readDeck(file, readJunit), readJunit);
    for (const Item& it : big) {
      SCOPED_TRACE(itemLabel(it.array, it.row, it.item));
      const float want = at(internal, it.array, it.item, it.row);
      // Tighter than in the general round trip, because six digits fit with a two-digit exponent:
      // 3.456789E12 is written in SI as 3.45679E12, off by about 3e-7 of the value.
      EXPECT_TRUE(near(at(back, it.array, it.item, it.row), want, 1e-5))
          << want << " came back as " << at(back, it.array, it.item, it.row);
    }
  }
}

TEST_F(DeckWriter, PerformanceCurvesKeepTheirPlaceAndKeyLines) {
  Lines deck = everyBlockCase();
  deck.erase(std::find(deck.begin(), deck.end(), "EXEC"), deck.end());
  // Curve 1 without a 702 line; curve 2 without points; curve 3 with a
  // point in its first and third 710 line only.
  const auto curve = std::find(deck.begin(), deck.end(), "701 PERF S FIRST CURVE");
  // Removes the one curve of the sample so that the three built below are curves 1 to 3.
  deck.erase(curve, deck.end());
  for (const std::string& l : Lines{"701 PERF S", rec("710", {"1000.", "0.1", "0.01"}),
                                    "701 PERF S", rec("702", {"4", "1"}), "701 PERF S",
                                    rec("702", {"5", "2", "1"}), rec("710", {"10.", "1.", "0.5"}),
                                    rec("710", {"*"}), rec("710", {"30.", "0.3", "0.2"}), "EXEC"})
    deck.push_back(l);
  Junit junit;
  const InputBlocks original = readCase(deck, junit);
  ASSERT_EQ(original.DTPF(1, 1), kUnset) << "curve 1 has no code";
  // Rows 1 to 5 of a curve are 702, 703, 710, 710A and 710B, and row 25 is the fifth row after two
  // curves of ten rows each.
  ASSERT_EQ(original.DTPF(1, 25), 30.0f) << "the third 710 line of curve 3 fills 710B";

  InputBlocks source = original;
  const std::string file = path("curves");
  ASSERT_TRUE(WRTDCK(1, 1, file, source));
  const Lines lines = fileLines(file);
  Lines heads;
  for (auto it = std::find(lines.begin(), lines.end(), "701 PERF S"); it != lines.end(); ++it)
    heads.push_back(it->substr(0, 4));
  // The point lines all carry the plain number 710, so a reader can place them by their order
  // alone; that is why gaps have to be written out.
  EXPECT_EQ(heads, (Lines{"701 ", "710 ", "701 ", "702 ", "701 ", "702 ", "710 ", "710 ", "710 ",
                          "EXEC", "FINI"}))
      << "every curve with its key line; the empty curve 2 keeps its place";
  // Without this line of asterisks the point at 30. would be read into the second row of curve 3
  // instead of the third.
  std::string emptyRow = "710 ";
  for (int k = 0; k < 6; ++k)
    emptyRow += "         *";
  EXPECT_NE(std::find(lines.begin(), lines.end(), emptyRow), lines.end())
      << "the empty 710 row before a later point";
  Junit readJunit;
  const InputBlocks back = readDeck(file, readJunit);
  // Exact equality is possible because source and target are both SI and the values are short
  // enough to be written in full.
  EXPECT_EQ(back.DTPF, original.DTPF) << "every curve point back in its row";
}

TEST_F(DeckWriter, ProcessLinesStayOnTheirSide) {
  Junit junit;
  InputBlocks b = readCase(everyBlockCase(), junit);
  // Blocks from a data image may lack the 202 lines that tell the sides apart.
  for (int i = 1; i <= 6; ++i) {
    // Rows 1 and 18 are the 202 lines of the tubeside and the X-side. Clearing both removes the
    // side number from the blocks.
    b.DTPR(i, 1) = kUnset;
    b.DTPR(i, 18) = kUnset;
  }
  const InputBlocks original = b;
  const std::string file = path("sides");
  ASSERT_TRUE(WRTDCK(1, 1, file, b));
  Junit readJunit;
  const InputBlocks back = readDeck(file, readJunit);
  for (int r = 2; r <= NDTPR; ++r) {
    // Row 18 is left out because the writer adds the side number there, so it cannot equal the
    // cleared original; it is checked on its own below.
    if (r == 18 || neverWritten(A::DTPR, r)) continue;
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(back.DTPR(i, r), original.DTPR(i, r)) << itemLabel(A::DTPR, r, i);
  }
  EXPECT_EQ(VALSET(back.DTPR(1, 1)), 0) << "an unset tubeside identification stays unset";
  // The 2 was not in the blocks given to the writer. Without it the X-side data could not be told
  // from tubeside data on reading.
  EXPECT_EQ(back.DTPR(1, 18), 2.0f) << "the X-side line names its side";
}

// A British block brought into internal units by the range check, and by
// the writer as a deck import does, and written back.
TEST_F(DeckWriter, ABritishBlockIntoInternalUnitsAndBack) {
  const Lines deck{
      "START KELD6 FIX B SIMU",
      "001 OPTS B",
      "101 GEOM B",
      rec("109", {"204", "354.33", "360.", "2.5", "30."}),
      rec("110", {"0.834", "1.", "1.", "1", "0", "2"}),
      "201 PROC B",
      rec("202", {"1", "150000."}),
      rec("204", {"212.", "140.", "116.", "10."}),
      "201 PROC B",
      rec("202", {"2", "1.1E6"}),
      rec("251", {"95.", "0.2", "*", "*", "23.", "328."}),
      "EXEC",
  };
  Junit junit;
  const InputBlocks original = readCase(deck, junit);
  ASSERT_EQ(junit(1), 2);
  ASSERT_EQ(junit(2), 2);

  const InputBlocks checked = rangeChecked(original, junit);
  EXPECT_NEAR(checked.DTGM(2, 35), 0.0254f, 1e-7f) << "1 in";
  // 212 x 0.5555555 + 255.3722 = 373.14997, which is why the tolerance is wider than float
  // rounding needs.
  EXPECT_NEAR(checked.DTPR(1, 6), 373.15f, 2e-3f) << "212 F";
  EXPECT_NEAR(checked.DTPR(3, 6), 116.0f * 6894.76f, 1.0f) << "116 psia";

  // The import: converted in place into internal units, unit sets 0.
  InputBlocks imported = original;
  qcntrl.JUNIT = junit;
  ASSERT_TRUE(WRTDCK(1, 0, " ", imported));
  EXPECT_NEAR(imported.DTGM(2, 35), 0.0254f, 1e-7f);
  EXPECT_NEAR(imported.DTPR(1, 6), 373.15f, 2e-3f);
  for (int block : {0, 1, 2, 3})
    EXPECT_EQ(qcntrl.JUNIT(block), 0);
  // This deck has no 601 line, so there was nothing to convert and no set to change to 0.
  EXPECT_EQ(qcntrl.JUNIT(46), 1) << "a case without distribution keeps its unit set";

  // And back out: in SI from the import, in British from the range check.
  const auto written = [&](InputBlocks b, int target, const std::string& name) {
    // Inside this lambda path() still adds the file to the fixture's list, although the lambda
    // itself hides that list's name.
    const std::string f = path(name);
    EXPECT_TRUE(WRTDCK(2, target, f, b));
    return fileLines(f);
  };
  const auto line = [](const Lines& lines, const std::string& head) {
    for (const std::string& l : lines) {
      if (l.rfind(head, 0) == 0) return l;
    }
    // An empty result makes the later substr(4, 10) throw, so a missing record fails the test
    // instead of passing unnoticed.
    return std::string();
  };
  // Relies on the import above having left the unit sets at 0, which is what the imported blocks
  // hold; a read or range check placed in between would break it.
  const Lines si = written(imported, 1, "export");
  // 0.834 in x 25.4 = 21.1836 mm. Column offset 4 is the first field, and offset 14 with 20
  // characters covers the second and third.
  EXPECT_NEAR(std::stof(line(si, "110 ").substr(4, 10)), 21.1836f, 1e-4f);
  EXPECT_EQ(line(si, "110 ").substr(14, 20), "      25.4      25.4") << "1 in";
  EXPECT_EQ(line(si, "204 ").substr(0, 24), "204       100.       60.") << "degrees C";
  qcntrl.JUNIT.fill(0);  // the range-checked blocks hold internal units
  const Lines british = written(checked, 2, "british");
  EXPECT_NEAR(std::stof(line(british, "110 ").substr(4, 10)), 0.834f, 1e-6f);
  EXPECT_EQ(line(british, "110 ").substr(14, 20), "        1.        1.") << "0.0254 m";
  EXPECT_NEAR(std::stof(line(british, "204 ").substr(4, 10)), 212.0f, 2e-3f);
}

// A British deck brought into internal units by the import conversion gives
// every item the value the range check gives it: the two convert by one unit
// kind per item. The items named are those whose units once differed.
TEST_F(DeckWriter, AnImportConvertsEveryItemAsTheRangeCheckDoes) {
  const Lines deck{
      "START KELD6 FIX B SIMU",
      "001 OPTS B",
      "101 GEOM B",
      rec("109", {"92", "234.", "240.", "2.5", "30."}),
      rec("110", {"0.834", "1.", "1.", "4", "0", "2"}),
      rec("111", {"7", "11.", "2.25", "0.016", "1.", "1."}),
      rec("112", {"12", "0.125"}),
      rec("114", {"7", "11.", "2.25", "0.016", "1.", "1."}),
      rec("115", {"12", "0.75"}),
      rec("116", {"7", "11.", "2.25", "0.016", "1.", "1."}),
      rec("117", {"12", "0.25"}),
      rec("118", {"7", "11.", "2.25", "0.016", "1.", "1."}),
      rec("119", {"12", "0.5"}),
      "201 PROC B",
      rec("202", {"1", "150000."}),
      rec("203", {"10000.", "20000.", "30000.", "40000.", "25000.", "25000."}),
      rec("203C", {"1000.", "2000."}),
      rec("204", {"212.", "140.", "116.", "10."}),
      "201 PROC B",
      rec("202", {"2", "1.1E6"}),
      rec("203", {"500000.", "600000."}),
      rec("250", {"3", "0", "1111", "*", "2221", "*"}),
      rec("251", {"95.", "0.2", "*", "*", "23.", "328."}),
      rec("254", {"500.", "10.", "0.5", "1500.", "15.", "1.2"}),
      rec("255", {"500.", "10.", "0.5", "1500.", "15.", "1.2"}),
      rec("258", {"1121", "*", "1211"}),
      rec("259", {"500.", "10.", "0.5", "1500.", "15.", "1.2"}),
      rec("260", {"500.", "10.", "0.5", "1500.", "15.", "1.2"}),
      rec("265", {"10.", "0.5"}),
      rec("270", {"0.8", "10.", "10.", "3.", "4000.", "700."}),
      "EXEC",
  };
  Junit junit;
  const InputBlocks original = readCase(deck, junit);
  InputBlocks imported = original;
  qcntrl.JUNIT = junit;
  ASSERT_TRUE(WRTDCK(1, 0, " ", imported));
  // Starts again from the British original, not from the imported blocks, so that the two
  // conversions are independent of each other.
  const InputBlocks checked = rangeChecked(original, junit);

  for (A array : {A::DTGM, A::DTPR, A::DTDS}) {
    for (int r = 1; r <= rowsOf(array); ++r) {
      for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(itemLabel(array, r, i));
        // The two results are compared item by item over whole blocks, so an item given a
        // different unit in one of them shows up even if the list below does not name it.
        EXPECT_TRUE(near(at(imported, array, i, r), at(checked, array, i, r), 2e-5))
            << "import " << at(imported, array, i, r) << ", range check "
            << at(checked, array, i, r);
      }
    }
  }

  struct Item {
    A array;
    int row;
    int item;
    float internal;
    const char* what;
  };
  constexpr float kLbPerHour = 0.000126f;  // kg/s
  // Values worked out by hand, since the comparison above would pass if both conversions were
  // wrong in the same way. The first three digits of a fin format are H, P and F: in 1121 F is 2,
  // so the flow parameter stays 1500, while the heat transfer parameter becomes 15 x 5.67826 =
  // 85.17.
  const Item items[] = {
      {A::DTGM, 37, 2, 0.125f * 0.0254f, "stud width of fin type 1, 0.125 in"},
      {A::DTGM, 40, 2, 0.75f * 0.0254f, "stud width of fin type 2, 0.75 in"},
      {A::DTGM, 42, 2, 0.25f * 0.0254f, "stud width of fin type 3"},
      {A::DTGM, 44, 2, 0.5f * 0.0254f, "stud width of fin type 4"},
      {A::DTPR, 2, 1, 10000.0f * kLbPerHour, "tubeside component flow 1, lb/h"},
      {A::DTPR, 2, 6, 25000.0f * kLbPerHour, "tubeside component flow 6"},
      {A::DTPR, 5, 2, 2000.0f * kLbPerHour, "tubeside component flow 20"},
      {A::DTPR, 19, 2, 600000.0f * kLbPerHour, "X-side component flow 2"},
      {A::DTPR, 40, 1, 10.0f * 0.3048f, "required face velocity, ft/s"},
      {A::DTPR, 40, 2, 0.5f * 249.089f, "required bundle pressure drop, in H2O"},
      {A::DTPR, 41, 1, 0.8f * 249.089f, "X-side bundle pressure drop, in H2O"},
      // Fin format 1111: every parameter a quantity with units.
      {A::DTPR, 31, 1, 500.0f * 0.00135623f, "254 flow parameter, lb/h ft2"},
      {A::DTPR, 31, 2, 10.0f * 5.67826f, "254 heat transfer parameter, Btu/h ft2 F"},
      {A::DTPR, 31, 3, 0.5f * 249.089f, "254 pressure drop parameter, in H2O"},
      // 2221: H, P and F above 1 make every parameter a number.
      {A::DTPR, 32, 1, 500.0f, "255 flow parameter, a number"},
      {A::DTPR, 32, 5, 15.0f, "255 heat transfer parameter, a number"},
      {A::DTPR, 32, 6, 1.2f, "255 pressure drop parameter, a number"},
      // 1121: only F above 1.
      {A::DTPR, 36, 4, 1500.0f, "259 flow parameter, a number"},
      {A::DTPR, 36, 5, 15.0f * 5.67826f, "259 heat transfer parameter"},
      {A::DTPR, 36, 6, 1.2f * 249.089f, "259 pressure drop parameter"},
      // 1211: only P above 1.
      {A::DTPR, 37, 1, 500.0f * 0.00135623f, "260 flow parameter"},
      {A::DTPR, 37, 3, 0.5f, "260 pressure drop parameter, a number"},
  };
  for (const Item& it : items) {
    SCOPED_TRACE(it.what);
    EXPECT_TRUE(near(at(imported, it.array, it.item, it.row), it.internal, 1e-4))
        << at(imported, it.array, it.item, it.row) << " for " << it.internal;
  }
}

TEST_F(DeckWriter, NothingIsWrittenOrConvertedWithoutThePackage) {
  Junit junit;
  Lines deck = everyBlockCase();
  // Makes geometry British while the other blocks stay SI, so the case mixes unit sets.
  deck[6] = "101 GEOM B GEOMETRY";
  const InputBlocks original = readCase(deck, junit);
  // Has to follow the read, because the harness's own reader hooks are seams too and go with this
  // call.
  resetSeams();  // no unit conversion, no stream data

  InputBlocks b = original;
  qcntrl.JUNIT = junit;
  EXPECT_FALSE(WRTDCK(1, 0, " ", b)) << "a British block cannot be converted";
  // A refused conversion must leave the blocks whole: values half converted under the old unit set
  // could not be recovered.
  EXPECT_EQ(b.DTGM, original.DTGM);
  EXPECT_EQ(qcntrl.JUNIT, junit) << "and its unit set stays";

  const std::string file = path("nopackage");
  EXPECT_FALSE(WRTDCK(1, 2, file, b));
  // The refusal has to come before the file is opened, so that no empty or partial deck stays
  // behind.
  EXPECT_FALSE(io::fileExists(file));

  // A deck in the units the blocks hold needs no conversion; the stream data
  // are still needed.
  EXPECT_FALSE(WRTDCK(1, 1, file, b));
  engineSeams().streamSets = [](std::vector<StreamSetData>& sets) {
    sets.clear();
    return true;
  };
  // Declares each block as SI, the target set, so the write succeeds without any conversion
  // function. An empty list of stream sets is enough as long as the call reports success.
  qcntrl.JUNIT.fill(1);
  EXPECT_TRUE(WRTDCK(1, 1, file, b));
  EXPECT_TRUE(io::fileExists(file));
}

TEST_F(DeckWriter, StreamLinesAreWrittenInTheTargetUnits) {
  StreamSetData set;
  set.unitSet = 2;  // British
  set.values.fill(kUnset);
  set.table.fill(kUnset);
  // Maps a row and item, both counted from 1, to the flat array of six items per row: row 7, item
  // 6 is element 41.
  const auto value = [&](int row, int item) -> float& {
    return set.values[static_cast<std::size_t>(6 * (row - 1) + item - 1)];
  };
  value(1, 1) = 1.0f;                        // 302
  value(2, 1) = 100.0f;                      // 303: pressure, psia
  value(2, 2) = 1000.0f;                     //       mass flow, lb/h
  value(4, 1) = 212.0f;                      // 311: temperature, F
  value(7, 6) = 32.0f;                       // 311C
  value(32, 1) = 500.0f;                     // 322: enthalpy, Btu/lb (302.2 not given)
  value(52, 3) = 50.0f;                      // 331: temperature
  set.table[0] = 0.3875f;                    // 306: diffusivity, ft2/h
  // Element 24 is 6 x (5 - 1), the first item of table row 5.
  set.table[24] = 5.0f;                      // 324 (table row 5)
  std::vector<StreamSetData> sets(30, set);  // more than the package holds
  // Replaces the empty stream list from SetUp; the reader hooks of the harness stay as they are.
  installPackage(sets);

  Junit junit;
  InputBlocks b = readCase(everyBlockCase(), junit);
  const std::string file = path("streams");
  ASSERT_TRUE(WRTDCK(1, 1, file, b));
  const Lines lines = fileLines(file);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "301 STRE S"), 25) << "25 stream sets at most";

  // Reading the file back fills harness.propertyLines, which the checks below use in place of the
  // text.
  ASSERT_EQ(harness.readFile(file), 2);
  std::vector<testing::PropertyLine> first;
  // Collects the first stream set: it runs from the first 301 line up to the next one. The sets
  // are all equal, so one is enough.
  for (const testing::PropertyLine& l : harness.propertyLines) {
    if (l.record == 301 && !first.empty()) break;
    first.push_back(l);
  }
  // Returns the first line of a record, so 311 gives the plain line and not 311C. A missing record
  // gives zeros, which fail the comparisons below.
  const auto find = [&](int record) {
    for (const testing::PropertyLine& l : first) {
      if (l.record == record) return l.values;
    }
    return std::array<float, 6>{};
  };
  // 100 x 6894.76 / 100000 = 6.89476 bar.
  EXPECT_NEAR(find(303)[0], packageConversion(8, 2, 1, 100.0f), 1e-4f) << "bar";
  EXPECT_NEAR(find(303)[1], packageConversion(11, 2, 1, 1000.0f), 1e-2f) << "kg/h";
  EXPECT_NEAR(find(311)[0], 100.0f, 1e-3f) << "212 F in degrees C";
  // 500 x 2326 / 1000 = 1163 kJ/kg.
  EXPECT_NEAR(find(322)[0], packageConversion(9, 2, 1, 500.0f), 1e-3f) << "kJ/kg";
  EXPECT_NEAR(find(306)[0], packageConversion(24, 2, 1, 0.3875f), 1e-9f) << "m2/s";
  EXPECT_NEAR(find(324)[0], 5.0f, 1e-6f);
  EXPECT_NEAR(find(331)[2], packageConversion(1, 2, 1, 50.0f), 1e-3f);
  int lines311 = 0;
  for (const testing::PropertyLine& l : first)
    lines311 += l.record == 311;
  // Lines with a letter are kept under the same record number, so both count here.
  EXPECT_EQ(lines311, 2) << "311 and 311C; the unset 311A and 311B leave no line";
}

TEST_F(DeckWriter, AShortPathConvertsInPlace) {
  Junit junit;
  Lines deck = everyBlockCase();
  // Metric geometry gives the conversion a block whose unit set differs from the target while the
  // rest of the case is SI already.
  deck[6] = "101 GEOM M GEOMETRY";
  InputBlocks b = readCase(deck, junit);
  ASSERT_TRUE(WRTDCK(1, 1, "A.KDI", b)) << "five characters name no file";
  EXPECT_FALSE(io::fileExists("A.KDI"));
  // The unit set follows the values, so a second call would not convert the block twice.
  EXPECT_EQ(qcntrl.JUNIT(1), 1);
  EXPECT_FLOAT_EQ(b.DTGM(2, 35), 25.4f) << "metric millimetres are SI millimetres";
  EXPECT_FALSE(WRTDCK(1, 5, " ", b)) << "no such unit set";
  // Target 0 is accepted for a conversion in place, as in toInternal, but refused as soon as the
  // path names a file.
  EXPECT_FALSE(WRTDCK(1, 0, path("internal"), b)) << "a deck is never written in internal units";
}

}  // namespace
}  // namespace keld::engine
