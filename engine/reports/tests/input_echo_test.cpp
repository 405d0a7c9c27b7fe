// The input echo, section by section: labels, entry forms, unit conversion
// and option texts on small fixtures of the input blocks, each printed on a
// memory lineprinter unit with the page-header requests recorded.

#include "engine/reports/input_echo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/fouling_blocks.h"
#include "engine/control/messages.h"
#include "engine/reports/echo_lines.h"
#include "report_fixture.h"

namespace keld::engine {
namespace input_echo_test {

// Messages are counted under a record found through messageIndex, so the count covers the whole
// run since the counters were last cleared. FinsStudsAndMaterials expects the same 3 in both of
// its passes, which holds because SetUp runs again between them.
int occurrences(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))].occurrences;
}

class InputEcho : public test::ReportFixture {
 protected:
  // Tests with a table of cases call this again for each case. The unit has to come back empty,
  // since lineWith returns the first match and a line left by an earlier case would win.
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_TRUE(platform::openUnitMemory(kLineprinterUnit, "lineprinter"));
    blocks = InputBlocks{};
    // 1.0e-20 marks a field as not given, so a test sets just the fields it is about. Zero would
    // not do as the filler, because it is an input in its own right, as with the 0 lines per page
    // of the option test.
    blocks.DTOP.fill(1.0e-20f);
    blocks.DTGM.fill(1.0e-20f);
    blocks.DTPR.fill(1.0e-20f);
    blocks.DTDS.fill(1.0e-20f);
    blocks.DTPF.fill(1.0e-20f);
  }

  std::vector<std::string> printed() { return records(kLineprinterUnit); }

  // The printed line that holds `text`; empty when none does.
  std::string lineWith(const std::string& text) {
    // The first match wins, so searches for item texts that could occur twice carry the field
    // label too, as in "   .4  FAN CONFIGURATION".
    for (const std::string& l : printed())
      if (l.find(text) != std::string::npos) return l;
    // ADD_FAILURE records the failure without leaving the test. The caller goes on with an empty
    // string, and a later substr(39) on it throws std::out_of_range, which ends that test.
    ADD_FAILURE() << "no line holds \"" << text << "\"";
    return {};
  }
  // Entry k (0 first, 1 second) of an echo line: columns 9 to 59 or 68 to 118.
  static std::string entry(const std::string& line, int k) {
    // Counted from 0, entry 0 starts at index 8 and entry 1 at index 68, and both are 51
    // characters wide. The value takes the last ten characters of an entry, which is why tests
    // read a first value with substr(49, 10).
    const std::size_t from = 8 + 60 * static_cast<std::size_t>(k);
    // A line whose second entry was not printed ends early. This returns an empty entry for it
    // where substr would throw once the start lies past the end.
    if (line.size() <= from) return {};
    return line.substr(from, 51);
  }
  // 1-based column within an entry at which `text` ends; 0 when absent.
  static int endsAt(const std::string& e, const std::string& text) {
    // The index of the first character counts from 0, so adding the length gives the column of the
    // last character counted from 1. HIGH found at index 45 ends in column 49. A text that is
    // found ends in column 1 or later, which keeps 0 free for "absent".
    const std::size_t p = e.find(text);
    return p == std::string::npos ? 0 : static_cast<int>(p + text.size());
  }

  InputBlocks blocks;
};

// ------------------------------------------------------------- labels

TEST_F(InputEcho, LabelsNameRecordSubRecordFieldAndStatus) {
  struct Case {
    int subRecord;
    const char* record;
    std::array<int, 6> status;
    std::array<const char*, 6> labels;
    const char* why;
  };
  // Read together, the rows fix the letter of each status: 0 and 6 none, 1 D, 2 X, 3 C, 4 F, 5 U,
  // while 7 blanks the whole label. Labels stay seven characters wide in each case, so the item
  // texts behind them keep their column.
  const Case kCases[] = {
      {0,
       "602",
       {0, 6, 1, 0, 0, 0},
       {"602.1  ", "602.2  ", "   .3D ", "   .4  ", "   .5  ", "   .6  "},
       "an input value has no letter, a default D, fields 3 to 6 no record number"},
      {3,
       "603",
       {7, 4, 2, 3, 5, 7},
       {"       ", "603C2F ", "   .3X ", "   .4C ", "   .5U ", "       "},
       "status 7 blanks the label, 4 puts F in column 6; sub-record 3 is C"},
      {27,
       "710",
       {0, 0, 0, 0, 0, 0},
       {"710.1  ", "710.2  ", "   .3  ", "   .4  ", "   .5  ", "   .6  "},
       "a sub-record number beyond Z is a point"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    std::array<std::string, 6> labels;
    const std::array<char, 6> markers{' ', ' ', ' ', ' ', ' ', ' '};
    ECHLAB(c.subRecord, c.status, c.record, markers, labels);
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_EQ(labels[i], c.labels[i]) << "field " << i + 1;
  }
}

TEST_F(InputEcho, CodedEntriesKeepTheirColumns) {
  int code = 2;
  // The item text of 17 characters is filled to 35, the code stands in columns 36 to 38, and the
  // option text is set to the right to end in column 51: 38 + 6 blanks + 7 letters of INDUCED.
  const std::string e = codedEntry(plainEntry("FAN CONFIGURATION"), 29, code, 2);
  EXPECT_EQ(e, std::string("FAN CONFIGURATION").append(18, ' ') + "(2)" + std::string(6, ' ') +
                   "INDUCED");
  // An option text of up to 12 characters in the second form keeps 35
  // characters of the item text and ends two columns early behind a "-".
  int high = 1;
  EXPECT_EQ(endsAt(codedEntry(plainEntry("ENHANCEMENT INTENSITY"), 38, high, 0, CodedForm::kSecond),
                   "HIGH"),
            49);
  // Code 0 counts as no choice and shows as a "-" in the last column, 51.
  EXPECT_EQ(codeEntry(plainEntry("FLUID IDENTIFIER"), 0).substr(50), "-");
}

// ------------------------------------------------------------ options

TEST_F(InputEcho, OptionsShowUnitsCountsTextsAndApplication) {
  blocks.DTOP(1, 1) = 2.0f;  // units of output: British
  blocks.DTOP(2, 1) = 2.0f;  // property output: separate file
  blocks.DTOP(4, 1) = 0.0f;  // lines per page: none
  blocks.DTOP(5, 1) = 1.0f;  // repeat units: S.I.
  blocks.DTOP(1, 7) = 7.0f;  // application beyond the table
  blocks.DTOP(3, 7) = 2.0f;  // tube-side flow distribution
  blocks.DTOP(3, 8) = 0.5f;  // convergence criterion
  ECHOPT(blocks);

  const std::string units = lineWith("010.1");
  // In this form the "=" stands in column 40 and the text is set to the right to end in column 50,
  // one short of the entry's width. BRITISH fills 44 to 50.
  EXPECT_EQ(entry(units, 0).substr(39, 11), "=   BRITISH");
  EXPECT_EQ(entry(units, 1).substr(37), "SEPARATE FILE ") << "from column 38";
  const std::string counts = lineWith("   .4  LINES/PAGE");
  EXPECT_EQ(entry(counts, 1).substr(39), "=         - ") << "count 0 in column 50";
  EXPECT_EQ(entry(lineWith("   .5  UNITS OF REPEAT"), 0).substr(39), "=      S.I. ");

  const std::string application = lineWith("020.1");
  // The code 7 still prints its number and a text although it lies beyond the table. The check
  // shows in the count of message 5502 below and not in the printed line.
  EXPECT_EQ(entry(application, 0), "KELD APPLICATION         (7) AIR COOLED HEAT EXCH. ");
  EXPECT_EQ(entry(lineWith("   .3  TUBESIDE"), 0),
            "TUBESIDE FLOW DISTRIBUTION       (2) NOT ACTIVATED ");
  EXPECT_EQ(entry(lineWith("   .3  MAIN ITER"), 0).substr(39), "=       0.5 ");
  EXPECT_EQ(occurrences(5502), 1) << "the application code 7 only";

  // The assertion stops the test before headers[0] is read from an empty list.
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers[0].lines, 8);
  EXPECT_EQ(headers[0].section, 3);
  EXPECT_EQ(headers.size(), 8u) << "the section and every line but record 012";
}

TEST_F(InputEcho, OptionCodesOutsideTheirTablesAreChecked) {
  blocks.DTOP(2, 1) = 5.0f;  // property output 5: table 16 ends at 3
  blocks.DTOP(1, 2) = 4.0f;  // a yes-or-no option of 4
  blocks.DTOP(1, 1) = 9.0f;  // units of output 9
  // Three codes lie outside their tables, so 5502 is expected three times. The many fields still
  // at the 1.0e-20 marker must add nothing to that count.
  ECHOPT(blocks);
  const std::string units = lineWith("010.1");
  EXPECT_EQ(entry(units, 0).substr(39, 11), "=   UNSET  ");
  EXPECT_EQ(endsAt(entry(units, 1), "UNSET"), 50);
  // A yes-or-no option has room for three characters, so UNSET is cut to UNS here, while the units
  // and property options show it whole.
  EXPECT_EQ(entry(lineWith("011.1"), 0).substr(39, 11), "=       UNS");
  EXPECT_EQ(occurrences(5502), 3);
}

// ----------------------------------------------------------- geometry

class GeometryEcho : public InputEcho {
 protected:
  // The echo runs for its printed lines, which the tests then read through lineWith, and the
  // joined text is handed back as well. Units 1 gives S.I. labels such as MM, units 2 British ones
  // such as IN.
  std::string echo(int units) {
    ECHGEO(blocks, units);
    std::string all;
    for (const std::string& l : printed())
      all += l + "\n";
    return all;
  }
};

TEST_F(GeometryEcho, ArrangementCodesAndLengths) {
  // The input value 2 is expected to print as (3) with NO FANS. For this item the printed number
  // is thus not the number given in the input.
  blocks.DTGM(4, 1) = 2.0f;    // fan configuration 2: no fans
  blocks.DTGM(2, 2) = 0.3f;    // inlet header depth, m
  blocks.DTGM(3, 4) = 3.0f;    // bundle type 3
  blocks.DTGM(4, 4) = 180.0f;  // X-side flow direction, degrees
  blocks.DTGM(6, 4) = 1.0f;    // counter-current
  echo(1);
  const std::string fans = lineWith("   .4  FAN CONFIGURATION");
  EXPECT_NE(entry(fans, 1).find("(3)"), std::string::npos);
  EXPECT_EQ(endsAt(entry(fans, 1), "NO FANS"), 51);
  const std::string header = lineWith("103.2");
  EXPECT_EQ(entry(header, 1).substr(34, 4), "(MM)");
  // The value is held in metres and printed in millimetres: 0.3 * 1000 = 300.00, in the last ten
  // characters of the line.
  EXPECT_EQ(header.substr(header.size() - 10), "    300.00");
  const std::string bundle = lineWith("   .3  TYPE OF BUNDLE");
  EXPECT_NE(entry(bundle, 0).find("(3) STAGGERED"), std::string::npos);
  EXPECT_EQ(endsAt(entry(bundle, 0), "EVEN ROWS TO LEFT"), 50);
  // The X-side flow direction is shown whole: the angle and its direction.
  EXPECT_EQ(entry(bundle, 1), "X-SIDE STREAM FLOW DIR.N( 180) VERTICALLY DOWNWARDS");
  const std::string orientation = lineWith("   .6  TUBESIDE FLOW");
  EXPECT_EQ(entry(orientation, 1).substr(32), "(1) COUNTER-CURRENT") << "a text of 15 characters";
}

TEST_F(GeometryEcho, FinsStudsAndMaterials) {
  struct Case {
    int units;
    const char* stud;
    const char* studUnit;
    const char* crown;
    const char* crownUnit;
  };
  // The British row follows from the inch of 0.0254 m: a stud of 0.002 / 0.0254 = 0.079 prints as
  // 0.08, and 394 crowns per metre * 0.0254 = 10.008 prints as 10.01. A count per length is
  // multiplied where a length is divided.
  const Case kCases[] = {{1, "      2.00", "(MM)", "    394.00", "(/M)"},
                         {2, "      0.08", "(IN)", "     10.01", "(/IN)"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.units);
    // Without a fresh start the second pass would find the MM lines of the first, and the count of
    // message 5502 would reach 6.
    SetUp();
    blocks.DTGM(1, 36) = 9.0f;    // serrated fins
    blocks.DTGM(2, 36) = 394.0f;  // crowns per metre
    blocks.DTGM(2, 37) = 0.002f;  // stud width, m
    blocks.DTGM(1, 39) = 20.0f;   // second fin type beyond the table
    blocks.DTGM(1, 50) = 3.0f;    // tube material
    blocks.DTGM(4, 50) = 60.0f;   // first fin material beyond the table
    blocks.DTGM(1, 56) = 8.0f;    // louvre type beyond the table
    echo(c.units);
    const std::string fin = lineWith("111.1");
    EXPECT_NE(entry(fin, 0).find("(9)"), std::string::npos);
    EXPECT_EQ(endsAt(entry(fin, 0), "SERRATED FINS"), 51);
    EXPECT_EQ(fin.substr(fin.size() - 10), c.crown);
    EXPECT_NE(entry(fin, 1).find(c.crownUnit), std::string::npos);
    const std::string stud = lineWith("112.1");
    EXPECT_EQ(stud.substr(stud.size() - 10), c.stud);
    EXPECT_EQ(endsAt(entry(stud, 1), c.studUnit), 38) << "unit label ending in column 38";
    const std::string second = lineWith("114.1");
    // Codes beyond their tables are not shown alike. Fin type 20 loses its number and reads UNSET,
    // while the louvre type further down keeps its (8) and takes the text NO LOUVRES. Both are
    // counted under 5502.
    EXPECT_NE(entry(second, 0).find(" -  "), std::string::npos);
    EXPECT_EQ(endsAt(entry(second, 0), "UNSET"), 51);
    const std::string tube = lineWith("141.1");
    EXPECT_EQ(endsAt(entry(tube, 0), "(3)"), 31);
    EXPECT_EQ(endsAt(entry(tube, 0), "304 Stainless"), 51);
    EXPECT_EQ(endsAt(entry(lineWith("   .4  FIRST FIN MATERIAL"), 1), "UNSET"), 51);
    const std::string louvre = lineWith("160.1");
    EXPECT_NE(entry(louvre, 0).find("(8)"), std::string::npos) << "the code as given";
    EXPECT_EQ(endsAt(entry(louvre, 0), "NO LOUVRES"), 51);
    EXPECT_EQ(occurrences(5502), 3) << "fin type 20, material 60, louvre 8";
  }
}

TEST_F(GeometryEcho, EveryUsedTubeSetLineIsEchoed) {
  blocks.DTGM(1, 7) = 10.0f;
  blocks.DTGM(2, 7) = 1.0f;
  blocks.DTGM(1, 9) = 20.0f;  // 108B, with 108A empty
  blocks.DTGM(2, 9) = 2.0f;
  blocks.DTGM(5, 9) = 30.0f;  // field 3 zero, field 5 given: three sets
  blocks.DTGM(6, 9) = 3.0f;
  echo(1);
  EXPECT_NE(lineWith(" 108.").find("   10            1"), std::string::npos);
  const std::string b = lineWith(" 108B");
  // Sets are printed up to the last one given. The second set of this line is empty and shows as 0
  // and 0, which keeps the third set, 30 and 3, in its own columns.
  EXPECT_NE(b.find("   20            2            0            0           30            3"),
            std::string::npos);
  for (const std::string& l : printed())
    EXPECT_EQ(l.find(" 108A"), std::string::npos);
  // The tube-set sub-section asks the page header for its heading and both lines.
  ASSERT_GE(headers.size(), 2u);
  EXPECT_EQ(headers[1].lines, 5);
  for (const Header& h : headers)
    EXPECT_EQ(h.section, 3);
}

// ------------------------------------------------------------- process

class ProcessEcho : public InputEcho {};

TEST_F(ProcessEcho, FlowLinesAreRatesUnlessTheBlockSaysFractions) {
  struct Case {
    float first, second;
    float composition;
    const char* shows;
    const char* why;
  };
  // The kind of flow comes from the switch in DTPR(5, 1) and not from the sum of the values. The
  // first and third rows hold the same 0.5 and 0.5 and differ in the switch alone.
  const Case kCases[] = {
      {0.5f, 0.5f, 1.0f, "MASS FLOWRATE", "a sum of exactly 1 kg/s is still a flow rate"},
      {0.5f, 0.5001f, 1.0f, "MASS FLOWRATE", "1.0001 kg/s is a flow rate"},
      {0.5f, 0.5f, 3.0f, "MASS FRACTION", "the block's switch says fractions"},
      {0.5f, 0.5f, 4.0f, "MOLAR FRACTION", "molar fractions"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    blocks.DTPR(5, 1) = c.composition;
    blocks.DTPR(1, 2) = c.first;
    blocks.DTPR(2, 2) = c.second;
    ECHPTS(blocks, 1);
    const std::string flows = lineWith("203.1");
    // Thirteen characters are compared, the full length of MASS FLOWRATE and MASS FRACTION. MOLAR
    // FRACTION is compared without its last letter.
    EXPECT_EQ(entry(flows, 0).substr(0, 13), std::string(c.shows).substr(0, 13));
    if (c.composition < 3.0f) {
      EXPECT_NE(entry(flows, 0).find("(KG/H) = "), std::string::npos);
      // Rates are converted to an hourly basis, 0.5 * 3600 = 1800, whereas a fraction is printed
      // as given, 0.50.
      EXPECT_EQ(flows.substr(49, 10), "     1800.") << "0.5 kg/s in kg/h";
    } else {
      EXPECT_EQ(flows.substr(49, 10), "      0.50");
    }
  }
}

TEST_F(ProcessEcho, EveryFlowLineInUseIsEchoed) {
  blocks.DTPR(1, 2) = 1.0f;
  blocks.DTPR(2, 2) = 1.0f;
  blocks.DTPR(3, 2) = 1.0f;  // count 3: two printed lines
  blocks.DTPR(1, 4) = 2.0f;  // 203B with 203A empty
  ECHPTS(blocks, 1);
  EXPECT_NE(lineWith(" 203.1").find("COMPONENT 1"), std::string::npos);
  const std::string third = lineWith("   .3  MASS FLOWRATE OF COMPONENT 3");
  // Two fields share a printed line, so an odd count leaves the last line with one entry: 8
  // characters of label and 51 of entry make 59.
  EXPECT_EQ(third.size(), 59u) << "field 3 alone";
  EXPECT_NE(lineWith(" 203B1").find("COMPONENT 13"), std::string::npos);
  for (const std::string& l : printed())
    EXPECT_EQ(l.find(" 203A"), std::string::npos);
  // Flows section: three printed lines and the heading.
  EXPECT_EQ(headers[1].lines, 5);
}

TEST_F(ProcessEcho, FoulingParametersFollowTheFoulingOption) {
  // The option is set in the common block as well as in the input block. With option 5 the
  // parameters are temperatures, so 373.15 K prints as 100.000 degrees C and 393.15 K as 120.000.
  qtfoul.JTFSWQ = 5;
  blocks.DTPR(1, 14) = 5.0f;
  blocks.DTPR(1, 16) = 0.00035f;
  blocks.DTPR(2, 16) = 373.15f;
  blocks.DTPR(4, 16) = 393.15f;
  blocks.DTPR(3, 17) = 0.0002f;
  ECHPTS(blocks, 1);
  const std::string first = lineWith("242.1");
  EXPECT_EQ(entry(first, 1).substr(0, 27), "PARAMETER 1   (TEMPERATURE)");
  EXPECT_NE(entry(first, 1).find("(C) ="), std::string::npos);
  EXPECT_EQ(first.substr(first.size() - 10), "   100.000");
  // A fouling resistance too small for its four decimals prints in the
  // exponent form.
  EXPECT_EQ(first.substr(49, 10), "0.3500E-03");
  const std::string second = lineWith("   .4  PARAMETER 2");
  // The second parameter line does not repeat the name of the quantity. A ditto mark stands under
  // the word TEMPERATURE of the line above.
  EXPECT_EQ(entry(second, 1)[20], '"');
  EXPECT_EQ(second.substr(second.size() - 10), "   120.000");
  EXPECT_NE(lineWith("   .3  GAS PHASE").find("0.2000E-03"), std::string::npos);
}

TEST_F(ProcessEcho, AirInletConditionsAndFinFormats) {
  blocks.DTPR(1, 28) = 50.0f;  // 251: 50 K, below -273.15 in degrees F
  blocks.DTPR(3, 28) = 4.0f;   // wet-bulb temperature
  blocks.DTPR(4, 28) = 293.15f;
  // The digits of the format choose its parts in turn: 2 for j, 1 for pd/row, 3 for Re(Dh) and 1
  // for points. The pd/row part gives the third field of record 254 a pressure unit.
  blocks.DTPR(3, 27) = 2131.0f;  // 250: first fin j, pd/row, Re(Dh), points
  blocks.DTPR(5, 27) = 0.0f;
  blocks.DTPR(1, 31) = 5000.0f;  // 254: Reynolds number
  blocks.DTPR(3, 31) = 100.0f;   // pressure drop per row, Pa
  ECHPXS(blocks, 2);
  const std::string format = lineWith("   .3  FORMAT FOR 1ST FIN");
  EXPECT_EQ(entry(format, 0), "FORMAT FOR 1ST FIN (2131)  j,pd/row v.Re(Dh) POINTS");
  const std::string empty = lineWith("   .5  FORMAT FOR 2ND FIN");
  EXPECT_EQ(entry(empty, 0).substr(19, 6), "-     ");
  EXPECT_EQ(entry(empty, 0).substr(46), "UNSET");
  const std::string dry = lineWith("251.1");
  // 50 K is 50 * 1.8 - 459.67 = -369.67 degrees F. A converted temperature below -273.15 is
  // printed as 0.000.
  EXPECT_EQ(dry.substr(49, 10), "     0.000");
  const std::string humidity = lineWith("   .4  X-SIDE STREAM INLET");
  EXPECT_EQ(humidity.substr(humidity.size() - 10), "     68.00") << "293.15 K in degrees F";
  EXPECT_EQ(entry(humidity, 1).substr(0, 41), fixedText("X-SIDE STREAM INLET HUMIDITY", 39) + "= ")
      << "no unit label";
  // Only the pressure-drop column of the first fin type carries a unit;
  // the Reynolds number is printed as given.
  const std::string points = lineWith("254.1");
  EXPECT_EQ(entry(points, 0).find("("), std::string::npos);
  EXPECT_EQ(points.substr(49, 10), "   5000.00");
  const std::string drop = lineWith("   .3  PRESSURE DROP PARAMETER 1");
  EXPECT_NE(entry(drop, 0).find("(INS H2O) ="), std::string::npos);
  // An inch of water is about 249 Pa, so 100 / 249 gives 0.40.
  EXPECT_EQ(drop.substr(49, 10), "      0.40") << "100 Pa in inches of water";
}

TEST_F(ProcessEcho, AFirstFieldNotShownKeepsTheLineLayout) {
  blocks.DTPR(1, 31) = 1.0f;
  // Status 7 blanks the label of the first field, so the line can't be found by "254.1" and is
  // looked up by its item text. The fields after it must stay in their places, with FLOW PARAMETER
  // 2 still beside field 3.
  blocks.IDTPR(1, 31) = 7;
  ECHPXS(blocks, 1);
  const std::string points = lineWith("FLOW PARAMETER 1");
  EXPECT_EQ(points.substr(1, 7), "       ");
  EXPECT_NE(lineWith("   .3  PRESSURE DROP PARAMETER 1").find("FLOW PARAMETER 2"),
            std::string::npos);
}

// --------------------------------------------------------- distribution

TEST_F(InputEcho, DistributionEchoesEveryUsedLine) {
  blocks.DTDS(1, 1) = 2.0f;
  blocks.DTDS(2, 1) = 3.0f;
  for (int line : {2, 4, 5}) {  // 603, 603B, 603C: 603A empty
    // The value is the number of its own line, so a line printed under the wrong letter shows up:
    // 603B must hold 4 and 603C must hold 5.
    blocks.DTDS(1, line) = static_cast<float>(line);
    blocks.DTDS(2, line) = 1.0f;
  }
  blocks.DTDS(1, 26) = 11.0f;
  blocks.DTDS(2, 26) = 300.0f;
  ECHDST(blocks, 2);
  EXPECT_NE(lineWith(" 603C").find("   5"), std::string::npos);
  EXPECT_NE(lineWith(" 603B").find("   4"), std::string::npos);
  // 300 K is 26.85 degrees C, and 26.85 * 1.8 + 32 = 80.33 degrees F.
  EXPECT_NE(lineWith(" 604.").find("    80.33"), std::string::npos);
  EXPECT_NE(lineWith("N1").find("N2"), std::string::npos);
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(headers[0].lines, 6);
  EXPECT_EQ(headers[1].lines, 9);
  EXPECT_EQ(headers[2].lines, 6);
}

TEST_F(InputEcho, PerformanceDataCodesAndPoints) {
  blocks.BLKTXT(8) = fixedText("THIRD OPTION", kBlockTitleWidth);
  blocks.DTPF(2, 21) = 1.0f;
  blocks.DTPF(3, 21) = 2.0f;
  blocks.DTPF(1, 23) = 3000.0f;
  blocks.DTPF(2, 23) = 0.017817f;
  // The second argument is the first line of the sub-block. Sub-blocks are ten lines apart, at 1,
  // 11 and 21, so 21 prints as option 3.
  ECHPRF(blocks, 21);
  EXPECT_NE(lineWith("OPTION  3: THIRD OPTION").find("OPTION"), std::string::npos);
  const std::string type = lineWith("702.2");
  EXPECT_EQ(entry(type, 1).substr(35), "(1)      Re-f-Cj");
  EXPECT_EQ(entry(lineWith("   .3  WHERE"), 0).substr(35), "(2)     TUBESIDE");
  EXPECT_NE(lineWith(" 710.").find("      3000.           0.01782"), std::string::npos);
}

// --------------------------------------------------------------- driver

TEST_F(InputEcho, DriverPrintsTheOptionalSectionsOnlyWhenAsked) {
  FArray<int, Bounds{0, 46}> units;
  units.fill(1);
  // With the blocks as SetUp leaves them, neither optional section may appear, not even as a
  // heading.
  WRTECH(blocks, units);
  for (const std::string& l : printed()) {
    EXPECT_EQ(l.find("X-SIDE INLET DISTRIBUTION"), std::string::npos);
    EXPECT_EQ(l.find("**** PERFORMANCE DATA ****"), std::string::npos);
  }
  SetUp();
  blocks.DTDS(1, 1) = 2.0f;
  blocks.DTDS(2, 1) = 1.0f;
  blocks.DTPR(1, 11) = 4.0f;
  blocks.DTPF(3, 1) = 1.0f;   // the first sub-block is X-side data
  blocks.DTPF(3, 11) = 2.0f;  // the second the tube side's
  // The third sub-block is tube-side data like the second. It is filled to show that the driver
  // stops after the first tube-side one it meets.
  blocks.DTPF(3, 21) = 2.0f;
  WRTECH(blocks, units);
  int options = 0;
  for (const std::string& l : printed()) {
    // The text has to begin at index 8, where the first entry starts, so lines with the word
    // OPTION further along are not counted.
    if (l.find("OPTION ") == 8) ++options;
  }
  EXPECT_NE(lineWith("X-SIDE INLET DISTRIBUTION").size(), 0u);
  EXPECT_NE(lineWith("OPTION  2:").size(), 0u);
  EXPECT_EQ(options, 1) << "only the first tube-side sub-block";
}

}  // namespace input_echo_test
}  // namespace keld::engine
