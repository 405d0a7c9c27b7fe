// The numbers on the result pages are the result arrays they come from: the
// example case's pages in S.I. units are read back by column, and each
// printed value must be its array element (as WRTFIL converts it) rounded to
// the field's decimals.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/control/seams.h"
#include "engine/reports/final_page_texts.h"
#include "engine/reports/output_phase.h"
#include "engine/reports/report_seams.h"
#include "engine/reports/result_arrays.h"
#include "engine/reports/tests/result_pages_fixture.h"
#include "engine/thermal/calc_seams.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace result_pages_readback_test {

namespace io = keld::platform;
using Lines = std::vector<std::string>;

// These numbers must match the devices set in qdvice below, for the output phase writes by device
// number and the test reads the pages back by the same number.
constexpr int kMonitor = 14;
constexpr int kLineprinter = 16;
constexpr int kEighty = 17;
constexpr int kSummary = 19;

// Returns a copy of what the unit has received. A unit without memory records gives an empty list,
// so a page that was never written shows up in expectFields as "no line" and not as a null access.
Lines records(int unit) {
  const std::vector<std::string>* r = io::memoryRecords(unit);
  return r == nullptr ? Lines{} : *r;
}

// One printed number: the line that starts with `anchor`, the field's first
// column and width, its decimals (-1 for an integer field) and the value it
// must show.
struct Field {
  // Compared from the first character of the line, leading blanks included. It holds the leftmost
  // label of the row, though the field itself may belong to an item further right on the same
  // line.
  const char* anchor;
  // Columns count from 1, as on the printed page. Decimals of 0 and -1 both mean a step of 1, but
  // they round a half differently for negative values, see below.
  int column, width, decimals;
  // Held as a double, so the tables can give an array element times a factor where the page prints
  // it in another scale.
  double expected;
};

// Finds each field's line by its anchor, cuts the field out by column and compares it with the
// expected value rounded to the same decimals. A missing line, a short line, a blank or an
// overflowed field ends the check of this page, because ASSERT returns from this function; the
// caller still goes on to the next page. An unreadable or wrong number is reported and the loop
// continues.
void expectFields(const Lines& lines, const std::vector<Field>& fields, const char* page) {
  for (const Field& f : fields) {
    SCOPED_TRACE(std::string(page) + ": " + f.anchor + " column " + std::to_string(f.column));
    // Stays null when no line matches, which the first assertion below reports.
    const std::string* line = nullptr;
    for (const std::string& l : lines) {
      // rfind with position 0 tests for a prefix and does not search the rest of the line. The
      // first match wins, so an anchor must be long enough to tell its row from earlier rows that
      // begin alike.
      if (l.rfind(f.anchor, 0) == 0) {
        line = &l;
        break;
      }
    }
    ASSERT_NE(line, nullptr) << "no line";
    // The line must reach the last column of the field: column 106 with width 5 needs 110
    // characters. Without this, substr would throw for a start past the end, or quietly return a
    // cut number.
    ASSERT_GE(line->size(), static_cast<std::size_t>(f.column + f.width - 1)) << *line;
    // The shift by one turns the printed column into a string index.
    const std::string text =
        line->substr(static_cast<std::size_t>(f.column - 1), static_cast<std::size_t>(f.width));
    // Tells an empty field from a garbled one, which stod would report in the same way.
    ASSERT_NE(text.find_first_not_of(' '), std::string::npos) << "blank field";
    // Asterisks are the Fortran sign for a number too wide for its field. Testing for them first
    // names that case clearly.
    ASSERT_EQ(text.find('*'), std::string::npos) << text;
    double printed = 0.0;
    try {
      // stod skips leading blanks and stops at the first character that is not part of the number,
      // so text after the digits is not noticed. It throws when there is no number at all.
      printed = std::stod(text);
    } catch (const std::exception&) {
      // The rest of the page is still checked after this failure, and `continue` keeps the
      // meaningless 0.0 out of the comparison.
      ADD_FAILURE() << "not a number: '" << text << "' in " << *line;
      continue;
    }
    // The value of one unit in the last printed place: 2 decimals give 0.01, integer fields and 0
    // decimals give 1.
    const double step = f.decimals < 0 ? 1.0 : std::pow(10.0, -f.decimals);
    // Integer fields add 0.5 and cut, so 2.5 gives 3 but -2.7 gives -2. The others round halves
    // away from zero: 25.33 with 1 decimal is 253.3 steps, rounded to 253 and so to 25.3.
    const double rounded =
        f.decimals < 0 ? std::trunc(f.expected + 0.5) : std::round(f.expected / step) * step;
    // Half a step absorbs the binary error of decimal fractions but still rejects a neighbouring
    // value: against 25.3 the tolerance is about 0.05, so a printed 25.4 fails. The relative term
    // allows for rounding error in large values.
    EXPECT_NEAR(printed, rounded, step * 0.5 + 1e-9 * std::fabs(f.expected)) << text;
  }
}

// Fills the result arrays from the fixture, prints the same case to memory and compares the two.
// The expected values come from WRTFIL itself, so this test covers which element is printed where
// and how it is rounded; a wrong conversion inside WRTFIL would pass here and has to be caught by
// the golden pages.
TEST(ResultPagesReadBack, EveryCheckedNumberIsItsArrayElement) {
  // The commons, seams and units are global to the process, so anything an earlier test left
  // behind would reach these pages. The resets stand before the setup, which they would otherwise
  // undo.
  resetCommons();
  resetSeams();
  resetReportSeams();
  resetCalcSeams();
  io::closeAllUnits();
  installReportRoutines();
  // Replaces the monitor output with a routine that does nothing.
  engineSeams().MonitorPrintLine = [](std::string_view) {};
  // Opened in memory, so the pages can be read back as records without touching the disk.
  for (int unit : {kMonitor, kLineprinter, kEighty, kSummary})
    ASSERT_TRUE(io::openUnitMemory(unit, "unit " + std::to_string(unit)));
  qdvice.MONTRQ = kMonitor;
  // The three lineprinter devices share one unit, so whatever goes to them lands in a single list
  // of records.
  qdvice.MLNPRQ = qdvice.MLNP1Q = qdvice.MLNP2Q = kLineprinter;
  qdvice.MVDUSQ = kEighty;
  qdvice.MSUM1Q = kSummary;
  qdvice.MLNMXQ = 85;
  // Layout choice 3 prints both the lineprinter and the 80-column output, so one run fills the
  // units for the main page and the final page. With 1 or 2 one of them would stay empty.
  qdvice.MWOUTQ = 3;
  runState.reportPhase = 4;
  // Must follow resetCommons, since it writes its data into the commons. Round tubes are chosen,
  // so the fixture sets RETSLW and REARGW and leaves out the oval dimensions.
  test::setUpGlycolCooler(false);
  // S.I. units, the same choice as the 1 passed to WRTPRP below; with different systems the arrays
  // and the pages would not agree.
  qcntrl.JUNOPQ = 1;

  // The arrays of the pass, filled as the output phase fills them.
  UnitLabels units;
  // Comes before WRTFIL, which takes DTGNV from these units.
  WRTPRP(units, 1);
  ResultArrays a;
  WRTFIL(4, units.DTGNV, a);
  // Short names for the members of `a`, to keep the tables readable. `a` is local and is not
  // handed to WOUTPT, so printing cannot change the expected values.
  const ResultArray& g = a.WDGEOM;
  const ResultArray& fl = a.WDFLOW;
  const ResultArray& h = a.WDHEAT;
  const ResultArray& s = a.WDSTRM;
  const ResultArray& dp = a.WDPRES;
  const ResultArray& p = a.WDPROP;
  const ResultArray& t = a.WDTUBE;
  const ResultArray& u = a.WDUNIT;
  const ResultArray& fan = a.WDFANS;
  const ResultArray& w = a.WDWGHT;

  int ncase = 1;
  int status = 2;
  RunControl rc;
  // Writes the pages to the memory units. The tables below are compared with what this call has
  // printed.
  WOUTPT(ncase, status, rc);

  // The anchors carry the printed row number; rows without one on the left are found by their
  // leading blanks. Some values are derived: row 8 shows dp(20) divided by 1000 while row 41 shows
  // it as it stands, so 152.3 would appear as 0.152 and 152.3. Row 45 multiplies the density of
  // row 11 by the square of s(19) or s(20), which row 44 prints.
  const std::vector<Field> main = {
      {"  1  4 PASS", 106, 5, 1, u(3)},
      {"  2 APPROX", 45, 6, 2, u(7)},
      {"  2 APPROX", 52, 6, 2, u(8)},
      {"  2 APPROX", 59, 7, 3, u(6)},
      {"  2 APPROX", 106, 5, 1, g(1)},
      {"  4 TOTAL EXTERNAL", 27, 9, 2, g(4)},
      {"  4 TOTAL EXTERNAL", 59, 6, 2, g(5)},
      {"  4 TOTAL EXTERNAL", 84, 9, 2, g(3)},
      {"  4 TOTAL EXTERNAL", 109, 9, 2, g(2)},
      {"  5 TOTAL FLUID", 35, 10, 0, fl(1)},
      {"  5 TOTAL FLUID", 56, 10, 0, fl(11)},
      {"  5 TOTAL FLUID", 93, 7, 1, s(1)},
      {"  5 TOTAL FLUID", 100, 7, 1, s(2)},
      {"  5 TOTAL FLUID", 107, 7, 1, s(3)},
      {"  5 TOTAL FLUID", 114, 7, 1, s(4)},
      {"  6 TOTAL GAS", 56, 10, 0, fl(12)},
      {"  6 TOTAL GAS", 107, 7, 3, s(5)},
      {"  6 TOTAL GAS", 114, 7, 3, s(6)},
      {"  7 TOTAL VAPOUR", 51, 10, 0, fl(13)},
      {"  7 TOTAL VAPOUR", 61, 10, 0, fl(14)},
      {"  7 TOTAL VAPOUR", 93, 7, 2, s(7)},
      {"  7 TOTAL VAPOUR", 100, 7, 2, s(8)},
      {"  7 TOTAL VAPOUR", 107, 7, 2, s(9)},
      {"  7 TOTAL VAPOUR", 114, 7, 2, s(10)},
      {"  8 TOTAL LIQUID", 31, 10, 0, fl(5)},
      {"  8 TOTAL LIQUID", 41, 10, 0, fl(6)},
      {"  8 TOTAL LIQUID", 98, 9, 4, s(11)},
      {"  8 TOTAL LIQUID", 111, 10, 3, dp(20) / 1000.0},
      {"  9 CONDENSED", 35, 10, 0, fl(7)},
      {"  9 CONDENSED", 93, 7, 2, s(13)},
      {"  9 CONDENSED", 100, 7, 2, s(14)},
      {"  9 CONDENSED", 107, 7, 2, s(15)},
      {"  9 CONDENSED", 114, 7, 2, s(16)},
      {" 10 WATER", 56, 10, 0, fl(18)},
      {" 10 WATER", 97, 7, 2, s(17)},
      {" 10 WATER", 111, 7, 2, s(18)},
      {" 11 DENSITY", 31, 9, 2, p(1)},
      {" 11 DENSITY", 40, 9, 2, p(2)},
      {" 11 DENSITY", 101, 12, 4, dp(14)},
      {" 12 VISCOSITY", 31, 9, 4, p(3)},
      {" 12 VISCOSITY", 40, 9, 4, p(4)},
      {" 12 VISCOSITY", 101, 12, 4, dp(15)},
      {" 13 SPECIFIC", 31, 9, 4, p(5)},
      {" 13 SPECIFIC", 101, 12, 4, dp(17)},
      {" 14 CONDUCTIVITY", 40, 9, 4, p(8)},
      {" 14 CONDUCTIVITY", 101, 12, 4, dp(16)},
      {" 15 SURFACE", 31, 9, 2, p(9)},
      {" 15 SURFACE", 40, 9, 2, p(10)},
      {" 15 SURFACE", 101, 12, 4, dp(18)},
      {"                                                                      12 OUTLET", 101, 12,
       4, dp(19)},
      {" 16 DENSITY", 51, 9, 4, p(13)},
      {" 16 DENSITY", 60, 9, 4, p(14)},
      {" 17 VISCOSITY", 51, 9, 4, p(17)},
      {" 17 VISCOSITY", 110, 11, 0, h(4)},
      {" 18 SPECIFIC", 51, 9, 4, p(21)},
      {" 19 CONDUCTIVITY", 60, 9, 4, p(26)},
      {" 19 CONDUCTIVITY", 97, 11, 0, h(3)},
      {"                                                                      16 TOTAL", 97, 11, 0,
       h(7)},
      {"                                                                      16 TOTAL", 110, 11, 0,
       h(8)},
      {"    **WTD. 2-PHASE", 100, 11, 0, h(18)},
      {"    **WTD. 2-PHASE", 112, 5, 2, h(19)},
      {" 20 LATENT", 51, 9, 2, p(29)},
      {" 21 COEFFICIENT", 31, 9, 1, h(9)},
      {" 21 COEFFICIENT", 41, 8, 6, h(10)},
      {" 21 COEFFICIENT", 51, 9, 1, h(11)},
      {" 21 COEFFICIENT", 61, 8, 6, h(12)},
      {" 21 COEFFICIENT", 103, 8, -1, p(33)},
      {" 21 COEFFICIENT", 112, 8, -1, p(39)},
      {" 22 FOULING", 41, 8, 6, h(13)},
      {" 22 FOULING", 61, 8, 6, h(14)},
      {" 22 FOULING", 103, 8, -1, p(34)},
      {" 22 FOULING", 112, 8, -1, p(40)},
      {" 23 WALL", 41, 8, 6, h(15)},
      {" 23 WALL", 112, 8, -1, p(47)},
      {" 24 OVERALL", 40, 9, 1, h(16)},
      {" 24 OVERALL", 50, 8, 6, h(17)},
      {" 25 CLEAN", 40, 9, 1, h(20)},
      {" 25 CLEAN", 50, 8, 6, h(21)},
      {" 25 CLEAN", 103, 8, 3, p(37)},
      {" 25 CLEAN", 112, 8, 3, p(41)},
      {" 26 EFF", 42, 7, 1, h(22)},
      {" 26 EFF", 103, 8, 3, p(38)},
      {" 29 OD", 18, 7, 2, t(1)},
      {" 29 OD", 65, 10, 2, t(4)},
      {" 30 ID", 18, 7, 2, t(2)},
      {" 30 ID", 65, 10, 2, t(24)},
      {" 31 WALL", 18, 7, 2, g(19)},
      {" 31 WALL", 65, 10, 2, g(15)},
      {" 32 FLOW", 19, 6, 5, fl(19)},
      {" 32 FLOW", 67, 8, 3, fl(23)},
      {" 33 LENGTH", 26, 7, 2, t(6)},
      {" 33 LENGTH", 34, 7, 2, t(18)},
      {" 33 LENGTH", 65, 10, 3, t(7)},
      {" 34 TRANS", 26, 7, 2, t(9)},
      {" 34 TRANS", 34, 7, 2, t(12)},
      {" 34 TRANS", 66, 9, 1, t(10)},
      {" 35 TUBE PITCH", 26, 7, 2, t(44)},
      {" 35 TUBE PITCH", 34, 7, 2, t(45)},
      {" 35 TUBE PITCH", 65, 10, 2, t(3)},
      {" 36 WALL", 34, 7, 2, t(15)},
      {" 36 WALL", 65, 10, 2, t(16)},
      {" 37 TOTAL", 63, 12, 3, t(13)},
      {" 38 TYPE", 74, 8, 1, fan(4)},
      {" 39 NUMBER", 74, 8, 1, fan(5)},
      {" 40 VOLUME", 31, 7, 2, fan(10)},
      {" 40 VOLUME", 39, 6, 2, fan(30)},
      {" 40 VOLUME", 74, 8, 1, dp(9)},
      {" 40 VOLUME", 102, 9, 2, u(4)},
      {" 40 VOLUME", 111, 9, 2, u(5)},
      {" 41 FACE", 31, 7, 2, fan(11)},
      {" 41 FACE", 39, 6, 2, fan(29)},
      {" 41 FACE", 74, 8, 1, dp(20)},
      {" 42 BUNDLE", 33, 9, 3, fl(27)},
      {" 42 BUNDLE", 74, 8, 1, dp(10)},
      {" 43 FAN", 30, 8, 2, fan(3)},
      {" 43 FAN", 39, 5, 1, fan(31)},
      {" 43 FAN", 102, 9, 2, u(9)},
      {" 44 DESIGN", 31, 7, 1, fan(15)},
      {" 44 DESIGN", 39, 5, 1, fan(19)},
      {" 44 DESIGN", 74, 8, 1, dp(8)},
      {" 44 DESIGN", 103, 8, 2, s(19)},
      {" 44 DESIGN", 111, 9, 2, s(20)},
      {" 45 ABS", 32, 6, 1, fan(20)},
      {" 45 ABS", 39, 5, 1, fan(24)},
      {" 45 ABS", 74, 8, 1, dp(21)},
      {" 45 ABS", 102, 9, 1, p(1) * s(19) * s(19)},
      {" 45 ABS", 111, 9, 1, p(2) * s(20) * s(20)},
      {"    STANDARD", 26, 5, 3, fan(32)},
      {" 46 TUBE", 27, 7, 0, s(23)},
      {" 46 TUBE", 69, 8, 0, s(24)},
      {" 47 HEADER", 27, 7, 0, s(28)},
      {" 48 INLET", 26, 8, 1, w(1)},
      {" 48 INLET", 69, 8, 1, w(3)},
      {" 48 INLET", 109, 9, 1, w(5)},
      {" 49 OTHER", 26, 8, 1, w(2)},
      {" 49 OTHER", 69, 8, 1, w(4)},
      {" 49 OTHER", 109, 9, 1, w(6)},
      {" 50 BUNDLE", 26, 8, 1, w(7)},
      {" 50 BUNDLE", 69, 8, 1, w(8)},
      {" 51 UNIT", 69, 8, 1, w(9)},
      {" 51 UNIT", 109, 9, 1, w(10)},
  };
  // A fatal failure inside returns from expectFields alone, so the other two pages are still
  // checked.
  expectFields(records(kLineprinter), main, "main page");

  // This page has no row numbers, so the labels must tell rows apart: "OD " keeps its trailing
  // blank, and the absorbed power rows are spelt out to SUMMER and WINTER. Columns 59 to 68 of the
  // DP CALC row are checked twice, against s(12) times 100 and against dp(20) over 1000. The
  // second uses 3 decimals: a printed 0.1523 lies within 0.0005 of 0.152 and passes, which ties
  // the two array elements together.
  const std::vector<Field> final = {
      {"     APPROX", 51, 7, 2, u(7)},
      {"     APPROX", 59, 7, 2, u(8)},
      {"     APPROX", 67, 7, 3, u(6)},
      {"     TOTAL EXT", 29, 9, 2, g(4)},
      {"     TOTAL EXT", 66, 6, 2, g(5)},
      {"     EXT.SURF", 29, 9, 2, g(3)},
      {"     EXT.SURF", 61, 9, 2, g(2)},
      {"     TOTAL FLUID", 35, 10, 0, fl(1)},
      {"     TOTAL FLUID", 57, 10, 0, fl(11)},
      {"     TOTAL GAS", 57, 10, 0, fl(12)},
      {"     TOTAL VAPOUR", 51, 9, 1, fl(13)},
      {"     TOTAL LIQUID", 31, 9, 1, fl(5)},
      {"     WATER", 56, 9, 1, fl(18)},
      {"     TEMPERATURE", 31, 9, 1, s(1)},
      {"     TEMPERATURE", 40, 9, 1, s(2)},
      {"     TEMPERATURE", 51, 9, 1, s(3)},
      {"     TEMPERATURE", 60, 9, 1, s(4)},
      {"     QUALITY", 51, 9, 3, s(5)},
      {"     PRESSURE", 31, 9, 2, s(7)},
      {"     PRESSURE", 60, 9, 2, s(10)},
      {"     DP CALC", 39, 10, 4, s(11)},
      {"     DP CALC", 59, 10, 4, s(12) * 100.0},
      {"     DP CALC", 59, 10, 3, dp(20) / 1000.0},
      {"     VELOCITY", 51, 9, 2, s(15)},
      {"     MOLECULAR", 35, 10, 2, s(17)},
      {"     MOLECULAR", 57, 10, 2, s(18)},
      {"     VAP/GAS", 56, 11, 0, h(4)},
      {"     LIQUID PHASE", 34, 11, 0, h(3)},
      {"     TOTAL CALCULATED", 34, 11, 0, h(7)},
      {"     TOTAL CALCULATED", 56, 11, 0, h(8)},
      {"     TOTAL INPUT", 40, 11, 0, h(18)},
      {"     TOTAL INPUT", 52, 5, 2, h(19)},
      {"     COEFFICIENT/", 31, 9, 1, h(9)},
      {"     COEFFICIENT/", 41, 8, 6, h(10)},
      {"     COEFFICIENT/", 51, 9, 1, h(11)},
      {"     COEFFICIENT/", 61, 8, 6, h(12)},
      {"     FOULING", 41, 8, 6, h(13)},
      {"     FOULING", 61, 8, 6, h(14)},
      {"     WALL RES", 41, 8, 6, h(15)},
      {"     OVERALL", 42, 9, 1, h(16)},
      {"     OVERALL", 52, 8, 6, h(17)},
      {"     CLEAN", 42, 9, 1, h(20)},
      {"     EFF.MEAN", 44, 7, 1, h(22)},
      {"     OD ", 13, 6, 2, t(1)},
      {"     OD ", 61, 9, 2, u(4)},
      {"     ID ", 13, 6, 2, t(2)},
      {"     THK", 13, 6, 2, g(19)},
      {"     LENGTH", 26, 7, 2, t(6)},
      {"     TRAN/LONG", 34, 7, 2, t(12)},
      {"     TRAN/LONG", 61, 9, 2, u(9)},
      {"     TUBE PITCH", 26, 7, 2, t(44)},
      {"     TUBE PITCH", 64, 6, 2, s(19)},
      {"     TUBE PITCH", 71, 8, 2, s(20)},
      {"     WALL CONDUCT", 34, 7, 2, t(15)},
      {"     WALL CONDUCT", 61, 9, 2, p(1) * s(19) * s(19)},
      {"     TIP DIAMETER", 25, 12, 2, t(4)},
      {"     FIN HEIGHT", 25, 12, 2, t(24)},
      {"     MEAN THICKNESS", 25, 12, 3, t(7)},
      {"     FREQUENCY", 25, 11, 1, t(10)},
      {"     ROOT DIAMETER", 25, 12, 2, t(3)},
      {"     CONDUCT.", 26, 10, 2, t(16)},
      {"     SURFACE", 27, 9, 3, t(13)},
      {"     TYPE OF", 70, 9, 1, fan(4)},
      {"     VOLUME/FAN", 32, 5, 1, fan(10)},
      {"     VOLUME/FAN", 38, 5, 1, fan(30)},
      {"     VOLUME/FAN", 71, 8, 1, dp(9)},
      {"     FACE VEL", 32, 5, 1, fan(11)},
      {"     FACE VEL", 71, 8, 1, dp(20)},
      {"     FAN DIAM", 31, 6, 2, fan(3)},
      {"     FAN DIAM", 38, 5, 1, fan(31)},
      {"     SUMMER", 32, 5, 0, fan(15)},
      {"     SUMMER", 38, 5, 0, fan(19)},
      {"     ABSORBED POWER/FAN-SUMMER", 36, 7, 2, fan(20)},
      {"     ABSORBED POWER/FAN-WINTER", 71, 8, 1, dp(21)},
      {"     TUBE DENSITY", 33, 8, 0, s(23)},
      {"     TUBE DENSITY", 71, 8, 0, s(28)},
      {"     BUNDLE (DRY)", 34, 8, 1, w(7)},
      {"     BUNDLE (DRY)", 72, 8, 1, w(9)},
      {"     BUNDLE (WITH", 72, 8, 1, w(10)},
  };
  expectFields(records(kEighty), final, "final page");

  // The anchors include the frame of the box, and the label often has nothing to do with the
  // value: the Tube Material row also carries s(1) and s(4), which the final page prints as
  // temperatures. Some scales differ from the other pages: t(6) is multiplied by 1000, so a length
  // of 6.096 reads 6096, and dp(20) by 1.0e-5, so 152.3 reads 0.0015 with 4 decimals.
  const std::vector<Field> brief = {
      {"  | Tubes/Passes", 49, 7, 3, s(7)},     {"  | Tubes/Passes", 70, 7, 3, s(10)},
      {"  | Tube Material", 49, 7, 1, s(1)},    {"  | Tube Material", 70, 7, 1, s(4)},
      {"  | Tube OD", 14, 4, 1, t(1)},          {"  | Tube OD", 63, 7, 3, s(5)},
      {"  | Tube ID", 14, 4, 1, t(2)},          {"  | Tube ID", 53, 9, 1, fl(1)},
      {"  | Tube ID", 66, 9, 1, fl(11)},        {"  | Pitch", 24, 5, 2, t(9)},
      {"  | Pitch", 30, 5, 2, t(12)},           {"  | Pitch", 53, 8, 3, s(11)},
      {"  | Pitch", 65, 9, 4, dp(20) * 1.0e-5}, {"  | Tube Len", 22, 6, 0, t(6) * 1000.0},
      {"  | Tube Len", 29, 6, 0, g(7)},         {"  | Tube Len", 53, 9, 1, h(9)},
      {"  | Tube Len", 65, 9, 1, h(11)},        {"  | Fin Type 1", 54, 9, 6, h(13)},
      {"  | Fin Type 1", 66, 9, 6, h(14)},      {"  | Fin Type 3", 59, 6, 1, h(22)},
      {"  | Fin Type 3", 66, 6, 2, h(19)},      {"  | Fin OD", 14, 4, 1, t(4)},
      {"  | Fin OD", 58, 7, 1, h(20)},          {"  | Fin OD", 66, 7, 1, h(16)},
      {"  | Fin Thk", 14, 4, 2, t(7)},          {"  | Fin Thk", 54, 9, 0, h(7)},
      {"  | Fin Thk", 66, 9, 0, h(8)},          {"  | Fin Frq", 14, 4, 0, t(10)},
      {"  | Total Ex", 24, 9, 1, g(4)},         {"  | Ratio", 26, 7, 2, g(5)},
      {"  | Ratio", 62, 7, 1, fan(20)},         {"  | Ratio", 70, 7, 1, fan(24)},
      {"  | Unit Weight", 25, 8, 1, w(9)},      {"  | Unit Weight", 62, 8, 1, w(10)},
  };
  expectFields(records(kSummary), brief, "brief output");

  // Comes after the last call of records, which needs the units open. The resets then keep this
  // case's data and routines from reaching later tests in the same program.
  io::closeAllUnits();
  resetSeams();
  resetReportSeams();
  resetCommons();
}

}  // namespace result_pages_readback_test
}  // namespace keld::engine
