/*
 * Fills the property blocks by hand, calls PPWSRC, PPWINT, PPWSET, PPWTAB and PPWCMP, and compares
 * the text they leave in memory units. The fixture resets the global blocks and seams before each
 * test, while its helpers store small component and stream data sets in SI. Tests with several
 * cases call open() to empty the units between them, but the blocks and the page counters in
 * control carry over unless a test resets them. The last tests read a bank copy back through the
 * line reader and reach the printouts through their seams.
 */
#include "engine/propdata/property_printouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/propdata/ppmsgw.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppservices.h"
#include "engine/propdata/ppstrm.h"
#include "engine/propdata/property_seams.h"
#include "engine/propdata/tests/printout_fixture.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace property_printouts_test {

namespace io = keld::platform;
using Lines = std::vector<std::string>;

constexpr int kFirst = 61;
constexpr int kSecond = 62;
constexpr int kBank = 63;

bool contains(const Lines& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
int countWith(const Lines& lines, const std::string& text) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}
// The first line that starts with the text, or "".
std::string lineStarting(const Lines& lines, const std::string& text) {
  // Callers cut pieces out of the result. On the empty string a substr that starts beyond 0 throws
  // std::out_of_range, so a missing line fails the test there and not in a comparison.
  for (const std::string& l : lines)
    if (l.rfind(text, 0) == 0) return l;
  return "";
}
const std::string kSeparator = "  " + std::string(77, '-');

// Base of all the tests here: clean blocks, three empty memory units and a control array for SI
// with 60 lines a page.
class Printouts : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    // ppsets is reset by its own call next to resetCommons; the tests that start afresh inside a
    // loop repeat both calls.
    ppsets.reset();
    resetPropertySeams();
    installPropertyServices();
    open();
    // After the fill, elements 4 and 5, the lines used on the page and the page count, start at 0.
    // Element 6 is the run number shown in the page heading, and element 7 selects the unit
    // system.
    control.fill(0);
    control(1) = kFirst;
    control(2) = kSecond;
    control(3) = 60;
    control(7) = 1;
  }
  void TearDown() override {
    // The units and the seam table are global, so a replaced page control such as countOnly would
    // otherwise outlive its test.
    io::closeAllUnits();
    resetPropertySeams();
  }
  // Opening a unit again starts it with no records, which lets a loop look at the output of one
  // case alone. Control is not touched, so the page position runs on from the case before.
  void open() {
    ASSERT_TRUE(io::openUnitMemory(kFirst, "first"));
    ASSERT_TRUE(io::openUnitMemory(kSecond, "second"));
    ASSERT_TRUE(io::openUnitMemory(kBank, "bank"));
  }
  // Returns a copy, which stays valid after the next open(). The unit must be open as a memory
  // unit, since the pointer is used without a test.
  Lines lines(int unit = kFirst) const { return *io::memoryRecords(unit); }

  // Component data set c with two saturated-liquid and two ideal-gas points.
  void component(int c, int phase, int source = 1) {
    ppindt.CNAMEA(c) = fixedText("TESTCOMP", 20);
    ppindt.CNAMEB(c) = fixedText("BANKNAME", 20);
    // Phase 0 prints the liquid table, 1 the ideal-gas table and 2 both.
    ppsets.compPhase(c) = phase;
    ppcmpd.KCMSRC(c) = source;
    ppcmpd.MOLWT(c) = 50.0f;
    ppcmpd.TCRIT(c) = 500.0f;
    ppcmpd.PCRIT(c) = 5.0e6f;
    ppcmpd.VCRIT(c) = 300.0f;
    ppcmpd.OMEGA(c) = 0.2f;
    ppcmpd.NCTPTS(c) = 2;
    ppcmpd.NCIPTS(c) = 2;
    // The columns of CMPTAB in SI: 1 is the temperature in K, 6 the surface tension, 7 the vapour
    // pressure in Pa and 9 the vapour enthalpy. Columns 1 to 6 appear on a 410 line and 7 to 9 on
    // a 420 line, so 20000 Pa shows as 0.20000 bar.
    const float liquid[2][9] = {
        {300.0f, 800.0f, 2000.0f, 0.001f, 0.15f, 0.02f, 20000.0f, 400000.0f, 500000.0f},
        {350.0f, 750.0f, 2200.0f, 0.0005f, 0.14f, 0.015f, 200000.0f, 350000.0f, 520000.0f},
    };
    const float gas[2][5] = {{300.0f, 1000.0f, 1500.0f, 1.0e-5f, 0.02f},
                             {400.0f, 150000.0f, 1600.0f, 1.3e-5f, 0.03f}};
    for (int k = 1; k <= 2; ++k) {
      for (int q = 1; q <= 9; ++q)
        ppcmpd.CMPTAB(k, q, c) = liquid[k - 1][q - 1];
      for (int q = 1; q <= 5; ++q)
        ppcmpd.CIGTAB(k, q, c) = gas[k - 1][q - 1];
    }
    // Links entry c of stream 1 to component set c. A test that needs a negative entry, as for a
    // databank component, has to store it after this call.
    ppstrd.KCMPOS(c, 1) = c;
  }

  // Stream data set s of stream `stream`, with tables from input.
  void streamSet(int s, int stream, int source, int phase) {
    ppindt.SNAMES(s) = fixedText("TESTSET", 20);
    ppindt.SNAMEL(s) = fixedText("TEST STREAM", 40);
    pplevd.LEVSTR(s) = stream;
    pplevd.KDSRC(s) = source;
    pplevd.KPHASE(s) = phase;
    pplevd.PLEVEL(s) = 100000.0f;
    // A flow of 1.0 counts as not given, so the echo shows specific enthalpies and a flow of 0.00.
    pplevd.FLWHL(s) = 1.0f;
    pplevd.TRANGE(1, s) = 300.0f;
    pplevd.TRANGE(2, s) = 400.0f;
    pplevd.KTHXCD(s) = 1;
    pplevd.IPMODE(s) = 1;
    pplevd.KOUTCD(1, s) = 3;
    pplevd.KOUTCD(2, s) = 3;
    // LEVRNG holds the first and last set of a stream, and 0 means that it has none yet. Sets of
    // one stream must therefore be added in ascending order: sets 2 and 3 of stream 2 give the
    // range 2 to 3.
    if (ppstrd.LEVRNG(1, stream) == 0) ppstrd.LEVRNG(1, stream) = s;
    ppstrd.LEVRNG(2, stream) = s;
  }

  // Passed to every printout, which advances its page counters. Lines picked by a fixed index in
  // the output depend on where the page stood before the call.
  IoControl control;
};

// --- Conventions -------------------------------------------------------------

TEST_F(Printouts, UnitSystemCodesPickTagsTemperaturesAndLabels) {
  struct Case {
    int code;
    const char* line401;
    const char* unitLine;
    const char* critical;  // the 403 line
    const char* why;
  };
  // The critical line starts from 500 K and 5.0e6 Pa. In SI that is 500 - 273.15 = 226.85 and 50
  // bar; in British units 226.85 x 1.8 + 32 = 440.33 and 725.19 psia. Codes 4 to 6 take the
  // pressure factors of codes 1 to 3 but leave out the temperature offset.
  const Case kCases[] = {
      {1, " 401 COMP S TESTCOMP", "                       DEG C        BAR",
       " 403        50.00     226.85      50.00     300.00       0.20", "SI"},
      {2, " 401 COMP B TESTCOMP", "                       DEG F       PSIA",
       " 403        50.00     440.33     725.19      18.73       0.20", "British"},
      {3, " 401 COMP M TESTCOMP", "                       DEG C    KGF/CM2",
       " 403        50.00     226.85      50.99     300.00       0.20", "metric"},
      {4, " 401 COMP 4 TESTCOMP", "                       DEG K        BAR",
       " 403        50.00     500.00      50.00     300.00       0.20",
       "code 4: kelvin with the SI factors"},
      {5, " 401 COMP * TESTCOMP", "                       DEG K       PSIA",
       " 403        50.00     900.00     725.19      18.73       0.20",
       "code 5: kelvin / 0.555556 with the British factors"},
      {6, " 401 COMP 6 TESTCOMP", "                       DEG K    KGF/CM2",
       " 403        50.00     500.00      50.99     300.00       0.20", "code 6"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    open();
    control(7) = c.code;
    component(1, 0);
    PPWSRC(control, 0, kPrintEchoBoth, 1, kRowLayout);
    const Lines out = lines();
    EXPECT_EQ(trimRight(lineStarting(out, " 401")), c.line401);
    // 39 columns cover the 23 leading blanks, the temperature unit and the pressure unit; the rest
    // of the line is not compared.
    EXPECT_EQ(lineStarting(out, "                       DEG").substr(0, 39), c.unitLine);
    EXPECT_EQ(lineStarting(out, " 403"), c.critical);
  }
}

TEST_F(Printouts, NoPrintUnitsMeansNoOutputAndAnUnchangedPageCount) {
  component(1, 2);
  streamSet(1, 1, 1, 2);
  control(1) = 0;
  control(2) = 0;
  // Starting values other than zero, so that both an advance and a reset of the page counters
  // would show.
  control(4) = 17;
  control(5) = 3;
  const std::vector<float> f(20, 0.5f);
  const std::vector<int> numbers(20, 1);
  const std::vector<std::string> names(20, "NAME");
  PPWSRC(control, 3, kPrintResults, 1, kRowLayout);
  PPWSRC(control, 0, kPrintEchoBoth, 1, kCardLayout);
  PPWINT(control, 3, kPrintResults, 1, 3, std::vector<int>(20, 0));
  PPWSET(control, 1);
  PPWTAB(control, 0, kPrintEchoBoth, 1, kRowLayout);
  PPWTAB(control, 0, kPrintResults, 1, kRowLayout);
  PPWCMP(control, 3, 1, 1, 2, numbers, names, 20, f, f, f);
  EXPECT_EQ(control(4), 17);
  EXPECT_EQ(control(5), 3);
  EXPECT_TRUE(lines(kFirst).empty());
  EXPECT_TRUE(lines(kSecond).empty());
}

// Page control that only counts, so that a block can end on the last line.
void countOnly(std::span<int> ioctrl, int n) {
  // The span counts from 0, so index 3 is control(4), the lines used on the page. Requests of 0 or
  // fewer lines leave the count alone.
  if (n > 0) ioctrl[3] += n;
}

TEST_F(Printouts, TheSeparatorIsLeftOffWhenTheBlockEndsOnTheLastLineOfThePage) {
  // With the page control replaced, no new page can start and the count after the block is exactly
  // the start plus the lines reserved.
  propertySeams().PPWLIN = &countOnly;
  const std::vector<float> f(20, 0.5f);
  const std::vector<int> numbers(20, 1);
  const std::vector<std::string> names(20, "NAME");
  ppgrid.NGRID = 1;
  ppgrid.VFGRID(1) = 0.0f;
  // A single-component composition printout reserves 5 lines.
  for (int used : {54, 55}) {
    SCOPED_TRACE(used);
    open();
    control(4) = used;
    PPWCMP(control, 1, 1, 1, 1, numbers, names, 20, f, f, f);
    const bool room = used + 5 < 60;
    EXPECT_EQ(lines().back() == kSeparator, room);
    EXPECT_EQ(control(4), used + 5 + (room ? 1 : 0));
  }
}

// --- Component data --------------------------------------------------------

TEST_F(Printouts, ThePhaseCodeChoosesTheComponentTables) {
  struct Case {
    int phase;
    bool liquid;
    bool gas;
  };
  for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}}) {
    SCOPED_TRACE(c.phase);
    open();
    component(1, c.phase);
    PPWSRC(control, 1, kPrintResults, 1, kRowLayout);
    const Lines out = lines();
    EXPECT_EQ(contains(out, "SATURATED LIQUID PROPERTIES"), c.liquid);
    // The saturation line table needs both phases, so phase 0 prints the liquid table without it
    // and phase 1 prints neither.
    EXPECT_EQ(contains(out, "SATURATION LINE PROPERTIES"), c.liquid && c.gas);
    EXPECT_EQ(contains(out, "IDEAL GAS PROPERTIES"), c.gas);
  }
}

TEST_F(Printouts, ComponentRowsLeaveOffValuesThatAreNotSet) {
  component(1, 2);
  // Each missing value is the last one of its line, so the line just ends earlier: the 410 line of
  // point 1 loses 20.000 and the 420 line of point 2 loses 520.00.
  ppcmpd.CMPTAB(1, 6, 1) = kUnset;  // surface tension of point 1
  ppcmpd.CMPTAB(2, 9, 1) = kUnset;  // vapour enthalpy of point 2
  PPWSRC(control, 0, kPrintEchoBoth, 1, kRowLayout);
  const Lines out = lines();
  std::vector<std::string> rows410;
  std::vector<std::string> rows420;
  for (const std::string& l : out) {
    if (l.rfind(" 410", 0) == 0) rows410.push_back(l);
    if (l.rfind(" 420", 0) == 0) rows420.push_back(l);
  }
  ASSERT_EQ(rows410.size(), 2u);
  EXPECT_EQ(rows410[0], " 410        26.85     800.00      2.000     1.0000     0.1500");
  EXPECT_EQ(rows410[1], " 410        76.85     750.00      2.200     0.5000     0.1400     15.000");
  ASSERT_EQ(rows420.size(), 2u);
  EXPECT_EQ(rows420[0], " 420      0.20000     400.00     500.00");
  EXPECT_EQ(rows420[1], " 420        2.000     350.00");
}

TEST_F(Printouts, TheVapourPressureFieldFollowsTheStoredPressure) {
  struct Case {
    float pa;
    const char* row;
  };
  // Pairs on either side of the two limits where the format changes. Above 100000 Pa (1 bar) the
  // field has three decimals, from there down to just above 100 Pa it has five, and at 100 Pa it
  // turns to exponent form.
  const Case kCases[] = {
      {100001.0f, " 420        1.000     400.00     500.00"},
      {100000.0f, " 420      1.00000     400.00     500.00"},
      {101.0f, " 420      0.00101     400.00     500.00"},
      {100.0f, " 420    0.100E-02     400.00     500.00"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pa);
    open();
    component(1, 2);
    ppcmpd.NCTPTS(1) = 1;
    ppcmpd.CMPTAB(1, 7, 1) = c.pa;
    PPWSRC(control, 0, kPrintEchoBoth, 1, kRowLayout);
    EXPECT_EQ(lineStarting(lines(), " 420"), c.row);
  }
}

TEST_F(Printouts, TrailingCriticalValuesThatAreNotSetAreLeftOff) {
  struct Case {
    bool omega, density, pressure, temperature;
    int values;
  };
  // Only an unbroken run of unset values at the end shortens the line. In the last case the
  // acentric factor is set, so all five fields stay although the three before it are unset.
  const Case kCases[] = {
      {true, true, true, true, 5},     {false, true, true, true, 4},
      {false, false, true, true, 3},   {false, false, false, true, 2},
      {false, false, false, false, 1}, {true, false, false, false, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.values);
    open();
    // Fills in all the critical values again, so a value unset in one case does not stay unset in
    // the next.
    component(1, 0);
    if (!c.omega) ppcmpd.OMEGA(1) = kUnset;
    if (!c.density) ppcmpd.VCRIT(1) = kUnset;
    if (!c.pressure) ppcmpd.PCRIT(1) = kUnset;
    if (!c.temperature) ppcmpd.TCRIT(1) = kUnset;
    PPWSRC(control, 0, kPrintEchoBoth, 1, kRowLayout);
    const std::string row = lineStarting(lines(), " 403");
    // The first value ends in column 17 and each further one adds 11 columns: one value gives 8 +
    // 11 - 2 = 17 characters, five give 61. The molecular weight is never unset here, so one value
    // is the least.
    EXPECT_EQ(row.size(), 8u + 11u * static_cast<std::size_t>(c.values) - 2u) << row;
  }
}

TEST_F(Printouts, AResultsPrintoutHasNoLineNumbers) {
  component(1, 2);
  // The card layout is asked for, yet the lines come out as rows. Their 12 leading blanks are the
  // four label columns, left empty, and the eight blanks that precede the first value in an echo.
  PPWSRC(control, 1, kPrintResults, 1, kCardLayout);
  const Lines out = lines();
  EXPECT_FALSE(contains(out, " CARD NO."));
  EXPECT_FALSE(contains(out, " 401 "));
  EXPECT_EQ(countWith(out, " 402 "), 0);
  EXPECT_EQ(out[4], " ");
  // Mode 2 is always the row layout, with blank card labels.
  EXPECT_EQ(lineStarting(out, std::string(12, ' ') + "50.00"),
            std::string(12, ' ') + "50.00     226.85      50.00     300.00       0.20");
  EXPECT_EQ(countWith(out, std::string(12, ' ') + "26.85     800.00"), 1);
  EXPECT_TRUE(lines(kSecond).empty());
}

TEST_F(Printouts, AStreamsComponentListGoesToTheFirstChosenUnitOnly) {
  component(1, 2);
  component(2, 0);
  // A negative set number asks for the components of a stream: -1 lists those of stream 1, whose
  // entries 1 and 2 component() has just filled.
  PPWSRC(control, 0, kPrintEchoBoth, -1, kRowLayout);
  const Lines out = lines();
  EXPECT_EQ(countWith(out, " 401+2 "), 2);
  EXPECT_NE(out.back(), kSeparator);
  EXPECT_TRUE(lines(kSecond).empty());

  open();
  // With the first unit switched off, the second becomes the first chosen one and receives the
  // whole list.
  control(1) = 0;
  PPWSRC(control, 0, kPrintEchoBoth, -1, kRowLayout);
  EXPECT_EQ(countWith(lines(kSecond), " 401+2 "), 2);
}

TEST_F(Printouts, InteractionParametersAreListedThreeToALine) {
  std::vector<int> codes(20, 0);
  for (int j = 1; j <= 20; ++j)
    codes[static_cast<std::size_t>(j - 1)] = 14 + j;
  // Component 1 of 5 is paired only with the components after it, 2 to 5. Each entry shows the
  // code, the index and the parameter, so j = 2 gives 16, 2 and 0.020. Four pairs fill one line of
  // three and one of one.
  for (int j = 2; j <= 5; ++j)
    ppcmpd.KIJ(1, j) = 0.01f * static_cast<float>(j);
  PPWINT(control, 1, kPrintResults, 1, 5, codes);
  const Lines out = lines();
  ASSERT_GE(out.size(), 8u);
  EXPECT_EQ(out[1], "  *** INTERACTION DATA FOR THIS COMPONENT (I)");
  EXPECT_EQ(out[6], "           16   2     0.020      17   3     0.030      18   4     0.040");
  EXPECT_EQ(out[7], "           19   5     0.050");
  EXPECT_EQ(out.size(), 8u);

  // Nothing for the last component.
  open();
  // Component 5 of 5 has no component after it to pair with, so not even the heading is printed.
  PPWINT(control, 1, kPrintResults, 5, 5, codes);
  EXPECT_TRUE(lines().empty());
}

TEST_F(Printouts, TheEnteredInteractionLinesAreEchoedWithoutTrailingPairs) {
  ppindt.NMIXIN = 3;
  // Each input line holds up to three pairs of component number and parameter. The rows carry
  // three, two and one pair, and each is echoed only up to its last pair that is set.
  const float rows[3][6] = {
      {2.0f, 0.05f, 3.0f, 0.06f, 4.0f, 0.07f},
      {5.0f, 0.08f, 6.0f, 0.09f, kUnset, kUnset},
      {7.0f, 0.1f, kUnset, kUnset, kUnset, kUnset},
  };
  for (int m = 1; m <= 3; ++m) {
    ppindt.MIXCMP(m) = 1;
    for (int k = 1; k <= 6; ++k)
      ppindt.CMIXDT(k, m) = rows[m - 1][k - 1];
  }
  PPWINT(control, 0, kPrintEchoBoth, 1, 7, std::vector<int>(20, 0));
  Lines out = lines();
  ASSERT_EQ(countWith(out, " 441"), 3);
  EXPECT_EQ(lineStarting(out, " 441     "),
            " 441            2.      0.050         3.      0.060         4.      0.070");
  EXPECT_EQ(out[out.size() - 2], " 441            5.      0.080         6.      0.090");
  EXPECT_EQ(out.back(), " 441            7.      0.100");
  EXPECT_EQ(countWith(lines(kSecond), " 441"), 3);

  open();
  // All three lines belong to component 1 through MIXCMP, so component 2 gets the note in place of
  // a table.
  PPWINT(control, 0, kPrintEchoBoth, 2, 7, std::vector<int>(20, 0));
  out = lines();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], "  *** NO INTERACTION DATA INPUT FOR THIS COMPONENT");
}

TEST_F(Printouts, ADatabankComponentOfAVleStreamShowsItsInteractions) {
  // Source 3 is the NEL40 databank. The interactions appear because the component comes from a
  // databank, its stream has both phases and KVLEMT is not 0; the second half changes KVLEMT alone
  // to show that it decides.
  component(1, 2, 3);
  component(2, 2, 3);
  ppcmpd.KCCODE(1) = 15;
  ppcmpd.KCCODE(2) = 16;
  ppcmpd.KIJ(1, 2) = 0.003f;
  ppstrd.ICOMP1(1) = 1;
  ppstrd.ICOMPN(1) = 2;
  streamSet(1, 1, 3, 2);
  pplevd.KVLEMT(1) = 1;
  PPWSRC(control, 1, kPrintResults, 1, kRowLayout);
  EXPECT_TRUE(contains(lines(), "           16   2     0.003"));
  EXPECT_TRUE(contains(lines(), "     OBTAINED FROM NEL40 DATA BANK FOR BANKNAME"));

  // Not with the ideal-solution method.
  open();
  pplevd.KVLEMT(1) = 0;
  PPWSRC(control, 1, kPrintResults, 1, kRowLayout);
  EXPECT_FALSE(contains(lines(), "INTERACTION DATA"));
}

// --- Compositions ----------------------------------------------------------

class Compositions : public Printouts {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because it resets the blocks and would wipe the grid
    // filled in below.
    Printouts::SetUp();
    for (int j = 1; j <= 2; ++j) {
      numbers[static_cast<std::size_t>(j - 1)] = j;
      names[static_cast<std::size_t>(j - 1)] = fixedText(j == 1 ? "LIGHT" : "HEAVY", 20);
    }
    // The assignment shrinks the vector to two entries and the resize fills it up to 20 with
    // zeros. The fractions agree with the weights: 0.5 x 20 = 10 and 0.5 x 60 = 30 give mass
    // fractions 0.25 and 0.75.
    mole = {0.5f, 0.5f};
    mole.resize(20, 0.0f);
    mass = {0.25f, 0.75f};
    mass.resize(20, 0.0f);
    weights = {20.0f, 60.0f};
    weights.resize(20, 0.0f);
    ppgrid.PGRID = 100000.0f;
    ppgrid.NGRID = 3;
    for (int i = 1; i <= 3; ++i) {
      // The grid runs over 310, 320 and 330 K, which print as 36.85, 46.85 and 56.85 C.
      ppgrid.TGRID(i) = 300.0f + 10.0f * static_cast<float>(i);
      ppgrid.XGRID(1, i) = 0.5f;
      ppgrid.XGRID(2, i) = 0.5f;
      ppgrid.YGRID(1, i) = 0.5f;
      ppgrid.YGRID(2, i) = 0.5f;
    }
  }
  // lo and hi are the first and last component; equal values ask for the single-component form.
  // The vectors are read at the call, so a test can change weights or numbers between two prints.
  void print(int lo = 1, int hi = 2, int selection = 3) {
    PPWCMP(control, selection, 1, lo, hi, numbers, names, 20, mass, mole, weights);
  }
  std::vector<int> numbers = std::vector<int>(20, 0);
  std::vector<std::string> names = std::vector<std::string>(20, blankText(20));
  std::vector<float> mole, mass, weights;
};

TEST_F(Compositions, ASinglePhaseLiquidPrintsOneRowAndNoVapourBlock) {
  // A vapour fraction of 0.005 shows as 99.50 percent liquid. Only the first grid row is printed,
  // and the top grid temperature, 56.85, appears in the note below it.
  ppgrid.VFGRID(1) = 0.005f;
  print();
  Lines out = lines();
  EXPECT_TRUE(contains(out, "PERCENTAGES IN LIQUID PHASE"));
  EXPECT_FALSE(contains(out, "PERCENTAGES IN VAPOUR PHASE"));
  EXPECT_EQ(countWith(out, "    36.85   99.50"), 1);
  EXPECT_FALSE(contains(out, "    46.85"));
  EXPECT_EQ(out[out.size() - 2],
            " STREAM 1 IS SINGLE PHASE: COMPOSITION IS UNCHANGED UP TO  56.85 DEGREES.");
  EXPECT_EQ(out.back(), kSeparator);

  // With a bubble point known above the table, its row follows that line.
  open();
  // 340 K lies above the last grid temperature of 330 K. The bubble point is therefore added as a
  // row of its own, with its 66.85 in brackets.
  ppbudw.TBUBL = 340.0f;
  print();
  out = lines();
  EXPECT_EQ(out[out.size() - 2].substr(0, 20), " (  66.85) 100.0    ");
}

TEST_F(Compositions, MassPercentagesComeFromTheMoleFractions) {
  // A dew point in grid row 3 makes this a two-phase table, so the rows at 36.85 and 46.85 are
  // both printed.
  ppgrid.IDEWG = 3;
  ppgrid.XGRID(1, 1) = 0.0f;
  ppgrid.XGRID(2, 1) = 0.0f;
  print();
  // x M = 10 and 30: 25 and 75 mass percent; a row of zero fractions prints zeros.
  Lines out = lines();
  EXPECT_EQ(lineStarting(out, "    36.85"), "    36.85  100.00      0.00  0.00    0.00  0.00");
  EXPECT_EQ(lineStarting(out, "    46.85"), "    46.85  100.00     25.00 50.00   75.00 50.00");

  // A sum of x M up to 1 is not divided out.
  open();
  // Each x M is now 0.5 x 0.5 = 0.25 and their sum 0.5, so the mass column shows 25.00 for both
  // components. Dividing by the sum would give 50.00. The limit also keeps the row of zero
  // fractions from dividing by zero.
  weights[0] = 0.5f;
  weights[1] = 0.5f;
  print();
  out = lines();
  EXPECT_EQ(lineStarting(out, "    46.85"), "    46.85  100.00     25.00 50.00   25.00 50.00");
}

TEST_F(Compositions, ASingleComponentWithoutItsNumberPrintsNothing) {
  numbers[0] = -1;
  print(1, 1);
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(lines(kSecond).empty());

  numbers[0] = 1;
  // Bubble and dew point share grid row 2, whose 320 K is the boiling point of 46.85 C. The call
  // before printed nothing, so index 4 counts from an empty unit.
  ppgrid.IBUBG = 2;
  ppgrid.IDEWG = 2;
  print(1, 1);
  EXPECT_EQ(lines()[4], "  *** SINGLE COMPONENT  -  BOILING POINT   46.85 (C)  ");
}

TEST_F(Compositions, TheBritishLabelWinsForCodeFive) {
  control(7) = 5;
  ppgrid.VFGRID(1) = 0.0f;
  print();
  const Lines out = lines();
  EXPECT_TRUE(contains(out, "PERCENTAGES IN LIQUID PHASE AT GIVEN TEMPERATURES (F)  "));
  EXPECT_NE(lineStarting(out, "   558.00"), "");  // 310 K / 0.555556
}

// A full overall percentage does not fit its field with two decimals and
// keeps one (it once printed as asterisks).
TEST_F(Compositions, TheSecondUnitShowsAFullOverallPercentageWithOneDecimal) {
  ppgrid.VFGRID(1) = 0.0f;
  // Selection 2 writes to the second unit only. There the overall percentage follows the nine
  // temperature columns directly, so 100.0 touches the 36.85.
  print(1, 2, 2);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(lineStarting(lines(kSecond), "    36.85"), "    36.85100.0  25.00 50.00  75.00 50.00");
}

// --- Stream set echo -------------------------------------------------------

TEST_F(Printouts, AFlowrateWithinATenThousandthOfOneIsNotGiven) {
  struct Case {
    float flow;
    const char* line322;
    const char* flowText;
  };
  // 1.00005 is 0.00005 away from 1 and counts as not given. 1.0005 is 0.0005 away, counts as a
  // flow in kg/s and prints as 1.0005 x 3600 = 3601.80, and the enthalpy line turns into a heat
  // load.
  const Case kCases[] = {
      {1.00005f, " 322  SPEC. ENTHALPY        kJ/kg", "=        0.00"},
      {1.0005f, " 322  HEAT LOAD                kW", "=     3601.80"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.flow);
    open();
    streamSet(1, 1, 1, 2);
    pplevd.FLWHL(1) = c.flow;
    pplevd.IBUBDW(3, 1) = 1;
    pptabs.THXTAB(1, 1, 1) = 300.0f;
    pptabs.THXTAB(1, 2, 1) = 1000.0f;
    pptabs.THXTAB(1, 3, 1) = 0.0f;
    PPWSET(control, 1);
    const Lines out = lines();
    EXPECT_EQ(lineStarting(out, " 322").substr(0, 33), c.line322);
    const std::string flowLine = lineStarting(out, "    .2  NUMBER");
    EXPECT_EQ(flowLine.substr(flowLine.size() - 13), c.flowText);
  }
}

TEST_F(Printouts, EchoedViscositiesTakeTheirDecimalsFromTheLargerEndValue) {
  streamSet(1, 1, 1, 0);
  // Nine points print as a line of points 1 to 6 and one of points 7 to 9, and each line picks its
  // own decimals.
  pplevd.NLQPTS(1) = 9;
  for (int k = 1; k <= 9; ++k) {
    pptabs.LIQTAB(k, 1, 1) = 290.0f + static_cast<float>(k);
    pptabs.LIQTAB(k, 4, 1) = 0.5f;
    pptabs.LIQTAB(k, 6, 1) = kUnset;
  }
  pptabs.LIQTAB(6, 4, 1) = 2.0f;
  // The first line compares points 1 and 6. The 2.0 Pa s at point 6 is the larger and shows as
  // 2000.00, so 0.5 Pa s prints as 500.00 with two decimals.
  pptabs.LIQTAB(9, 4, 1) = 1500.0f;
  PPWSET(control, 1);
  const Lines out = lines();
  const std::string line314 = lineStarting(out, " 314");
  // The label takes 33 columns and each value 12, so this piece is the first value of the line.
  EXPECT_EQ(line314.substr(33, 12), "      500.00");
  // The continuation decides on points 7 and 9: 1500 Pa s gives no decimals.
  auto at = std::find(out.begin(), out.end(), line314);
  ASSERT_NE(at + 1, out.end());
  EXPECT_EQ(*(at + 1), std::string(33, ' ') + "        500.        500.    1500000.");
  // Nine points: a line of six and one of three; no surface tension line.
  EXPECT_EQ(countWith(out, " 311  TEMPERATURE"), 1);
  EXPECT_FALSE(contains(out, " 316"));
}

TEST_F(Printouts, AComputedSetWithoutTemperaturesEchoesItsHeaderOnly) {
  // Source 3 takes the properties from a databank. The two temperatures stored below are not
  // echoed, and the pressure dependence line is the last one printed.
  streamSet(1, 1, 3, 2);
  pplevd.IBUBDW(3, 1) = 2;
  pptabs.THXTAB(1, 1, 1) = 300.0f;
  pptabs.THXTAB(2, 1, 1) = 310.0f;
  PPWSET(control, 1);
  const Lines out = lines();
  EXPECT_EQ(out.back().substr(0, 30), "    .2  PRESSURE DEPENDENCE   ");
  EXPECT_TRUE(lines(kSecond).empty());
}

TEST_F(Printouts, TheVleMethodTextFollowsThePpdsOptionAndTheSource) {
  struct Case {
    int ppds;
    int source;  // as stored
    int method;
    const char* text;
  };
  const Case kCases[] = {
      {0, -1, 0, "SEE THERMO"}, {0, 1, 3, " UNDEFINED"}, {0, -2, 3, " UNDEFINED"},
      {0, 3, 0, "    =IDEAL"},  {0, 3, 8, "UNIFAC-LLE"}, {2, -1, 0, "   =UNSPEC"},
      {2, 3, 32, "=LKPUNIFAC"}, {0, 3, 9, "          "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    open();
    packageFiles.ppdsOption = c.ppds;
    streamSet(1, 1, c.source, 2);
    pplevd.KVLEMT(1) = c.method;
    PPWSET(control, 1);
    const std::string line = lineStarting(lines(), "    .6  OUTPUT");
    char code[16];
    std::snprintf(code, sizeof code, "%10d", c.method);
    // The end of the line is a text of 10 columns, the five characters of the equals sign with its
    // blanks, and the method number in 10 columns, 25 in all.
    EXPECT_EQ(line.substr(line.size() - 25), std::string(c.text) + "  =  " + code);
  }
}

// --- Stream tables ---------------------------------------------------------

TEST_F(Printouts, TheResultsOfTheFirstSetStartOnANewPage) {
  streamSet(1, 1, 1, 0);
  streamSet(2, 2, 1, 0);
  // The run number, which the heading shows as RUN  2.
  control(6) = 2;
  PPWTAB(control, 0, kPrintResults, 1, kRowLayout);
  Lines out = lines();
  EXPECT_EQ(out[0],
            "1 NORV PHYSICAL PROPERTY PACKAGE: MOD 13.10   07.09.04     RUN  2    PAGE  P01");
  EXPECT_EQ(control(5), 1);
  // The unit is not reopened, so both sets are in the same output. One heading in all means that
  // the second set went on below the first.
  PPWTAB(control, 0, kPrintResults, 2, kRowLayout);
  EXPECT_EQ(countWith(lines(), "PAGE  P"), 1);
}

TEST_F(Printouts, TheEchoNotesWhereTheDataOfASetComeFrom) {
  struct Case {
    int source;
    int first;  // stream-component entry of the stream's first component
    const char* note;
  };
  // For the same source 7 the sign of the entry decides: a positive one gives the note on PPDS and
  // mixing rules, a negative one names the databank and the component. In the last case the stream
  // has no component at all.
  const Case kCases[] = {
      {7, 1, "     DATA SOURCE =4: Use PPDS VLE + Mixing Rules"},
      {7, -1, "DATA FROM DIPPR FOR BANKNAME"},
      {3, -1, "DATA FROM NEL40 FOR BANKNAME"},
      {-1, 0, " DATA SOURCE =8: Properties from THERMO Databank"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.note);
    open();
    // Without this reset the component and stream entries of the case before would still be there,
    // and the last case needs them empty.
    resetCommons();
    ppsets.reset();
    streamSet(1, 1, c.source, 2);
    if (c.first != 0) {
      component(1, 2, c.source);
      ppstrd.KCMPOS(1, 1) = c.first;
      ppstrd.ICOMP1(1) = 1;
      ppstrd.ICOMPN(1) = 1;
    }
    PPWTAB(control, 0, kPrintEchoBoth, 1, kRowLayout);
    EXPECT_TRUE(contains(lines(), c.note));
    EXPECT_FALSE(contains(lines(kSecond), c.note));
  }
}

TEST_F(Printouts, PressureDependentLevelsOfOneStreamAreInterpolated) {
  streamSet(1, 1, 1, 0);
  streamSet(2, 2, 1, 0);
  streamSet(3, 2, 1, 0);
  // Pressure dependence 2 prints in two ways. Stream 1 has a single level, with nothing to
  // interpolate between, and reads ESTIMATED; sets 2 and 3 are two levels of stream 2 and read
  // INTERPOLATED.
  for (int s = 1; s <= 3; ++s)
    pplevd.IPMODE(s) = 2;
  for (int s = 1; s <= 3; ++s)
    PPWTAB(control, 0, kPrintResults, s, kRowLayout);
  const Lines out = lines();
  EXPECT_EQ(countWith(out, "  Pressure Dependence    2=ESTIMATED"), 1);
  EXPECT_EQ(countWith(out, "  Pressure Dependence 2=INTERPOLATED"), 2);
}

TEST_F(Printouts, ASingleNel40ComponentStreamNamesItsDatabankEntry) {
  struct Case {
    const char* bankName;
    std::string field;
  };
  // A short name is padded to 10 columns. A longer one runs on into the blanks behind the bracket,
  // so the bar and the molecular weight stay in the same columns.
  const Case kCases[] = {
      {"WATER", "          (CODE = 1 WATER     )     " +
                    std::string("   |   Molecular Wt.            ") + "    18.01"},
      {"N-PROPYLBENZENE", "          (CODE = 1 N-PROPYLBENZENE)   |   Molecular Wt.            " +
                              std::string("    18.01")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bankName);
    open();
    resetCommons();
    ppsets.reset();
    streamSet(1, 1, 3, 1);
    pplevd.NCMPLV(1) = 1;
    ppstrd.KNELOK(1) = 1;
    ppstrd.ICOMP1(1) = 1;
    ppstrd.ICOMPN(1) = 1;
    // The nearest single-precision number lies just below 18.015, so two decimals give 18.01 and
    // not 18.02.
    ppstrd.WMSTRM(1) = 18.015f;
    component(1, 1, 3);
    ppcmpd.KCCODE(1) = 1;
    ppindt.CNAMEB(1) = fixedText(c.bankName, 20);
    PPWTAB(control, 0, kPrintResults, 1, kRowLayout);
    const Lines out = lines();
    EXPECT_TRUE(contains(out, "  Data Source        NEL40 COMPONENT"));
    EXPECT_EQ(lineStarting(out, "          ("), c.field);
  }
}

TEST_F(Printouts, LiquidViscosityFieldsWidenAboveOneAndAThousand) {
  struct Case {
    float mu;  // Pa s
    const char* field;
  };
  // The limits are tested on the stored value in Pa s and not on the one shown: above 1000 no
  // decimals, above 1 and up to 1000 two, up to 1 four. A stored 1000.0 is not above the limit and
  // keeps its two decimals.
  const Case kCases[] = {
      // The stored value in Pa s, shown in centipoise (divided by 0.001 in
      // single precision).
      {1000.5f, "   1000500."},
      {1000.0f, "  999999.94"},
      {1.0f, "   999.9999"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mu);
    open();
    streamSet(1, 1, 1, 0);
    pplevd.NLQPTS(1) = 1;
    pptabs.LIQTAB(1, 1, 1) = 300.0f;
    pptabs.LIQTAB(1, 4, 1) = c.mu;
    PPWTAB(control, 0, kPrintResults, 1, kRowLayout);
    const std::string row = lineStarting(lines(), "            26.85");
    EXPECT_EQ(row.substr(39, std::string(c.field).size()), c.field) << row;
  }
}

TEST_F(Printouts, ACardLayoutHoldsTwentyFourPointsOnFourLines) {
  streamSet(1, 1, 1, 2);
  // Two points more than the four lines of six can hold. Point i lies at i degrees C, so the last
  // line ends at 24.00 and points 25 and 26 are left out.
  pplevd.IBUBDW(3, 1) = 26;
  for (int i = 1; i <= 26; ++i) {
    pptabs.THXTAB(i, 1, 1) = 273.15f + static_cast<float>(i);
    pptabs.THXTAB(i, 2, 1) = 1000.0f * static_cast<float>(i);
    pptabs.THXTAB(i, 3, 1) = 0.0f;
  }
  PPWTAB(control, 0, kPrintEchoBoth, 1, kCardLayout);
  const Lines out = lines();
  int lines321 = 0;
  for (const std::string& l : out)
    if (l.rfind(" 321", 0) == 0) ++lines321;
  EXPECT_EQ(lines321, 4);
  const std::string last = lineStarting(out, " 321C");
  EXPECT_EQ(last, " 321C     19.00     20.00     21.00     22.00     23.00     24.00");
}

TEST_F(Printouts, ABankCopyDropsTheEndPointsOfALongCurve) {
  streamSet(1, 1, 1, 2);
  pplevd.IBUBDW(1, 1) = 1;
  // The curve runs from the bubble point at 1 to the dew point at 26. The copy holds 24 points and
  // begins at 2.00, so points 1 and 26 are dropped and 2 to 25 remain.
  pplevd.IBUBDW(2, 1) = 26;
  pplevd.IBUBDW(3, 1) = 26;
  for (int i = 1; i <= 26; ++i)
    pptabs.THXTAB(i, 1, 1) = 273.15f + static_cast<float>(i);
  PPWTAB(control, kBank, kPrintBankCopy, 1, kRowLayout);
  const Lines out = lines(kBank);
  EXPECT_EQ(countWith(out, " 320 "), 24);
  EXPECT_EQ(lineStarting(out, " 320 ").substr(0, 15), " 320       2.00");
  EXPECT_TRUE(lines(kFirst).empty());
}

// A bank copy in the card layout read back through the line reader gives the
// tables it was written from, to the precision of its fields.
TEST_F(Printouts, BankCopiesReadBackIntoTheSameTables) {
  {
    const int layout = kCardLayout;
    test::readPropertyLines(test::fixtureDeck(1), kFixedLineFormat);
    test::transferInput();
    // The second read overwrites the global blocks, so the values of the first are copied before
    // it.
    const auto keptComponents = std::make_unique<PPCMPD>(ppcmpd);
    const auto keptTables = std::make_unique<PPTABS>(pptabs);
    const auto keptLevels = std::make_unique<PPLEVD>(pplevd);
    const PPCMPD& components = *keptComponents;
    const PPTABS& tables = *keptTables;
    const PPLEVD& levels = *keptLevels;
    installPropertyServices();
    open();
    control(7) = 1;
    // Only stream set 2 and component 1 go to the bank unit. Read back, the stream set becomes
    // number 1, which is why index 1 is compared with the kept index 2 below.
    PPWTAB(control, kBank, kPrintBankCopy, 2, layout);
    PPWSRC(control, kBank, kPrintBankCopy, 1, layout);
    const Lines bank = lines(kBank);

    // The fixture deck was read in fixed columns, but the bank copy is read in free format.
    test::readPropertyLines(bank, kFreeLineFormat);
    test::transferInput();
    EXPECT_EQ(pplevd.NLQPTS(1), levels.NLQPTS(2));
    EXPECT_EQ(pplevd.IBUBDW(3, 1), levels.IBUBDW(3, 2));
    EXPECT_EQ(pplevd.NVPPTS(1), levels.NVPPTS(2));
    EXPECT_NEAR(pplevd.PLEVEL(1), levels.PLEVEL(2), 50.0f);
    // Compared with a literal because line305 is not among the blocks copied before the second
    // read.
    EXPECT_FLOAT_EQ(line305.PLXEXP(2, 1), 0.9f);
    for (int k = 1; k <= levels.NLQPTS(2); ++k) {
      // Temperatures are written with two decimals, which can move them by 0.005; the margin adds
      // a little for single precision.
      EXPECT_NEAR(pptabs.LIQTAB(k, 1, 1), tables.LIQTAB(k, 1, 2), 0.006f);
      EXPECT_NEAR(pptabs.LIQTAB(k, 2, 1), tables.LIQTAB(k, 2, 2), 0.06f);
      EXPECT_NEAR(pptabs.LIQTAB(k, 4, 1), tables.LIQTAB(k, 4, 2), 1e-7f);
    }
    for (int k = 1; k <= levels.IBUBDW(3, 2); ++k)
      EXPECT_NEAR(pptabs.THXTAB(k, 1, 1), tables.THXTAB(k, 1, 2), 0.006f);
    for (int k = 1; k <= levels.NVPPTS(2); ++k)
      EXPECT_NEAR(pptabs.VAPTAB(k, 5, 1), tables.VAPTAB(k, 5, 2), 1e-5f);

    EXPECT_EQ(ppcmpd.NCTPTS(1), components.NCTPTS(1));
    EXPECT_EQ(ppcmpd.NCIPTS(1), components.NCIPTS(1));
    EXPECT_NEAR(ppcmpd.TCRIT(1), components.TCRIT(1), 0.006f);
    for (int k = 1; k <= components.NCTPTS(1); ++k) {
      EXPECT_NEAR(ppcmpd.CMPTAB(k, 1, 1), components.CMPTAB(k, 1, 1), 0.006f);
      // The margin has two parts because the decimals change with the pressure. Three decimals of
      // a bar can be off by 50 Pa, which is 0.0005 of 1 bar; for small pressures the fixed 1 Pa
      // covers the rounding.
      EXPECT_NEAR(ppcmpd.CMPTAB(k, 7, 1), components.CMPTAB(k, 7, 1),
                  0.0005f * components.CMPTAB(k, 7, 1) + 1.0f);
    }
    for (int k = 1; k <= components.NCIPTS(1); ++k)
      EXPECT_NEAR(ppcmpd.CIGTAB(k, 3, 1), components.CIGTAB(k, 3, 1), 1.0f);
  }
}

// The data checks reach the printouts through their seams once installed.
TEST_F(Printouts, TheChecksReachThePrintoutsThroughTheirSeams) {
  streamSet(1, 1, 1, 0);
  component(1, 0);
  // installPropertyServices in the set-up does not connect the printouts, so this call through the
  // seam writes nothing. The same call after installPropertyPrintouts does.
  propertySeams().PPWSET(control, 1);
  EXPECT_TRUE(lines().empty());

  installPropertyPrintouts();
  propertySeams().PPWSET(control, 1);
  propertySeams().PPWTAB(control, 0, kPrintEchoBoth, 1, kRowLayout);
  propertySeams().PPWSRC(control, 0, kPrintEchoBoth, 1, kRowLayout);
  const Lines out = lines();
  EXPECT_TRUE(contains(out, "  *** STREAM 1,  PRESSURE LEVEL 1:  INPUT DATA SET 1:  TESTSET"));
  EXPECT_TRUE(contains(out, " 301 STRM S TEST STREAM"));
  EXPECT_TRUE(contains(out, "  *** COMPONENT  DATA - SET 1:         TESTCOMP"));
}

}  // namespace property_printouts_test
}  // namespace keld::engine
