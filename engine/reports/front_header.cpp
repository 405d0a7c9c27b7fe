/*
 * Draws the front header of the tube bundle as text, one printed row per tube row, with either the
 * pass number or the representative tube group number at each tube. WRTSAH builds a short-lived
 * FrontHeader, whose constructor picks the output unit, and print() then writes the title, an
 * optional trace and the drawing in blocks of at most 35 tube positions. Selector 1 may add a
 * table of X-side conditions per group, selector 2 a list of U-bend connections. The input comes
 * from shared global blocks that must be filled beforehand; the code here only reads them.
 */
#include "engine/reports/front_header.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/seams.h"
#include "engine/reports/page_header.h"
#include "engine/thermal/unit_heat_loads.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

// Bounded by the line width: block() puts the right edge in column 3 * 35 + 14 = 119, and a 36th
// tube would move it to 122, past the 120 characters of a line.
constexpr int kBlockTubes = 35;
constexpr std::size_t kLineWidth = 120;
constexpr int kGroupsPerBlock = 8;

bool unitOpen(int unit) { return unit > 0 && platform::isOpen(unit); }
// Unit numbers of zero or below count as closed, so platform::isOpen is not asked about them.
bool lineprinterProduced() {
  return qcntrl.INOUTQ == 2 && qdvice.MWOUTQ >= 2 && unitOpen(qdvice.MLNPRQ);
}

// Cell offset by bundle type 1..5 and the parity of the printed row.
int cellOffset(int JTPBN, int row) {
  // Types 2 and 4 move even rows one column to the right, types 3 and 5 odd rows, which draws the
  // stagger; type 1 keeps the rows aligned, and an unknown type is treated like it.
  static constexpr std::array<int, 5> kOdd = {1, 1, 2, 1, 2};
  static constexpr std::array<int, 5> kEven = {1, 2, 1, 2, 1};
  if (JTPBN < 1 || JTPBN > 5) return 1;
  return row % 2 == 1 ? kOdd[static_cast<std::size_t>(JTPBN - 1)]
                      : kEven[static_cast<std::size_t>(JTPBN - 1)];
}

// Index of the representative group whose pass, row and tube group are
// those given; NTUGT + 1 when none is.
int representativeGroup(int pass, int row, int group) {
  const TubeGroups& tg = tubeGroups;
  for (int n = 1; n <= tg.NTUGT; ++n) {
    if (tg.listEntry(1, n) == pass && tg.listEntry(2, n) == row && tg.listEntry(3, n) == group)
      return n;
  }
  // One past the last valid index, so the result must not be used to read the list without a
  // check; here it is only printed.
  return tg.NTUGT + 1;
}

// Whether position p of row R holds one of the row's representative tubes.
bool representativeTube(int p, int R) {
  const TubeGroups& tg = tubeGroups;
  for (int g = 1; g <= std::min(tg.NTUGM, tg.NTURM); ++g) {
    const int position = tg.group(g, R, 1);
    if (position == p) return true;
    // The search ends early once this group lies left of p and the next one is beyond the table or
    // has no positive third entry. Groups lying right of p do not end it.
    if (position < p && (g + 1 > tg.NTURM || tg.group(g + 1, R, 3) <= 0)) return false;
  }
  return false;
}

// Valid for 0 to 9 only; callers reduce the number with % 10 or pass a row type of 1 to 4.
char digit(int d) { return static_cast<char>('0' + d); }

// The cell of number V with its middle at column M (1-based) of `line`.
void putCell(std::string& line, int M, int V, bool mark) {
  const int NTUGT = tubeGroups.NTUGT;
  const auto at = [&](int column) -> char& { return line[static_cast<std::size_t>(column - 1)]; };
  const int hundreds = (V / 100) % 10;
  const int tens = (V / 10) % 10;
  const int units = V % 10;
  at(M - 1) = V >= 100 ? digit(hundreds) : ' ';
  at(M) = V >= 10 ? digit(tens) : ' ';
  at(M + 1) = digit(units);
  // With 12 groups, the not-found index 13 from representativeGroup() comes out as a lone 0 here.
  // The test uses the last two digits of V.
  if (units != 0 && V % 100 > NTUGT) {
    at(M + 1) = '0';
    at(M) = ' ';
  }
  if (!mark) return;
  // The star takes the blank just left of the number: 7 becomes " *7" and 12 becomes "*12". From
  // 100 on the three columns are full and no star is set.
  if (V < 10) at(M) = '*';
  else if (V < 100) at(M - 1) = '*';
}

// Row type K of row R: NFNLRQ(K - 1) < R <= NFNLRQ(K); 0 when none.
int rowType(int R) {
  for (int K = 1; K <= 4; ++K) {
    if (qgtube.NFNLRQ(K - 1) < R && R <= qgtube.NFNLRQ(K)) return K;
  }
  return 0;
}

class FrontHeader {
 public:
  // Selector 1 goes to the line printer, and so does selector 2 for a U-bend bundle; otherwise
  // selector 2 goes to the monitor unit. If both units have the same number, the output is treated
  // as line printer output and is paged.
  explicit FrontHeader(int selector)
      : selector_(selector),
        uBendBundle_(qgbund.JLYBNQ == 2 && qgunit.JBNUBQ == 3),
        unit_(selector == 1 || uBendBundle_ ? qdvice.MLNPRQ : qdvice.MONTRQ),
        onLineprinter_(unit_ == qdvice.MLNPRQ) {}

  void print() {
    // The line printer needs the output settings as well as an open unit, the monitor unit only
    // needs to be open. Nothing is written if the test fails.
    if (onLineprinter_ ? !lineprinterProduced() : !unitOpen(unit_)) return;
    const TubeGroups& tg = tubeGroups;
    title();
    trace();
    const int NTURM = tg.NTURM;
    // Rounds up: 35 positions give 1 block, 36 give 1 + 35 / 35 = 2, and 71 give 1 + 70 / 35 = 3.
    const int blocks = NTURM > kBlockTubes ? 1 + (NTURM - 1) / kBlockTubes : 1;
    for (int b = 1; b <= blocks; ++b) block(b);
    if (selector_ == 2 && uBendBundle_) uBends();
    // What follows writes straight to MLNPRQ. That is also unit_ for selector 1, so the check at
    // the top of print() covers it.
    if (selector_ != 1) return;
    if (qcntrl.JCNVGQ != 2 && (qcntrl.JPHARQ == 2 || tg.NTUGM > 1)) groupConditions();
    static const Layout& kRule = layoutOf<"\" \", 120(\"-\")">();
    writeFormatted(qdvice.MLNPRQ, kRule);
  }

 private:
  // Announces the coming lines to the page header routine, and must be called before they are
  // written. Output to another unit is not paged, so the call is skipped there.
  void header(int lines, int section, int newPage) {
    if (onLineprinter_) engineSeams().WRTHDR(lines, section, newPage);
  }
  void line(const std::string& text) {
    static const Layout& kLine = layoutOf<"1X, A120">();
    header(1, 0, 0);
    writeFormatted(unit_, kLine, {text});
  }

  void title() {
    static const Layout& kTitle1 =
        layoutOf<"1X, /, 1X, \" GEOMETRY OF THE FRONT HEADER - PASS NUMBERS\", /, 1X, "
                 "\" *******************************************\"">();
    static const Layout& kRule1 = layoutOf<
        "/, 10X, \"TUBES SELECTED FOR A GROUP ARE:\", /, 10X, \"1) ALL IN THE SAME PASS\", /, "
        "10X, \"2) ALL IN THE SAME ROW\", /, 10X, \"3) ALL RECEIVE AIR FROM SAME SOURCE\", "
        "\" (I.E. THE FANS OR ANOTHER GROUP OF TUBES)\"">();
    static const Layout& kTitle2 = layoutOf<
        "1X, /, 1X, \" GEOMETRY OF THE FRONT HEADER -\", \" REPRESENTATIVE TUBE GROUP NUMBERS\", "
        "/, 1X, \" *****************\", \"***********************************************\"">();
    static const Layout& kRepeated =
        layoutOf<"2X, \"NOTE: ONLY FIRST SECTION OF REPEATED BUNDLE SHOWN\"">();
    static const Layout& kSpace = layoutOf<"/">();
    static const Layout& kWide1 = layoutOf<
        "/, 25X, \"NOTE:- EACH ROW IS SHOWN IN GROUPS OF 35 TUBES\", /, 3X, \"TUBE\", 5X, "
        "\"* INDICATES THE TUBES USED IN THE HEAT TRANSFER CALCULATION\", /, 1X, \"ROW/TYPE\"">();
    static const Layout& kWide2 = layoutOf<
        "/, 25X, \"NOTE:- EACH ROW IS SHOWN IN GROUPS OF 35 TUBES\", /, 3X, \"TUBE\", 18X, "
        "\"FOR DEBUGGING PURPOSES ONLY - SHOWS ORDER OF CALCULATION\", /, 1X, \"ROW/TYPE\"">();
    static const Layout& kNarrow1 = layoutOf<
        "3X, \"TUBE\", 5X, \"* INDICATES THE TUBES USED IN\", \" THE HEAT TRANSFER CALCULATION\", "
        "/, 1X, \"ROW/TYPE\"">();
    static const Layout& kNarrow2 = layoutOf<
        "3X, \"TUBE\", 5X, \"FOR DEBUGGING PURPOSES ONLY\", \" - SHOWS ORDER OF CALCULATION\", /, "
        "1X, \"ROW/TYPE\"">();

    const TubeGroups& tg = tubeGroups;
    const bool wide = tg.NTURM >= kBlockTubes;
    // Estimate of the height of the whole drawing, used only to get the page flag. The trace adds
    // 7 lines, or 8 for bundle types 4 and up, where the transformation type is printed too.
    int lines = wide ? 2 * tg.NTURW + 16 : tg.NTURW + 13;
    if (qmontr.JMNTRQ(2) == 1) lines += qgbund.JTPBNQ >= 4 ? 8 : 7;
    const int flag = onLineprinter_ ? pageFitFlag(lines) : 0;
    if (selector_ == 1) {
      // Three lines of title and five of selection rules make up the 8 announced here.
      header(8, 1, flag);
      writeFormatted(unit_, kTitle1);
      writeFormatted(unit_, kRule1);
    } else {
      header(4, 1, flag);
      writeFormatted(unit_, kTitle2);
      writeFormatted(unit_, qgbund.JRPBNQ == 1 ? kRepeated : kSpace);
    }
    header(wide ? 4 : 3, 0, 0);
    if (wide) writeFormatted(unit_, selector_ == 1 ? kWide1 : kWide2);
    else writeFormatted(unit_, selector_ == 1 ? kNarrow1 : kNarrow2);
  }

  // Writes to the monitor unit whichever unit the drawing goes to, and only at monitor level 1
  // with that unit open.
  void trace() {
    if (qmontr.JMNTRQ(2) != 1 || !unitOpen(qdvice.MONTRQ)) return;
    static const Layout& kHead = layoutOf<"1X, \"SUBROUTINE WRTSAH - MONITOR LEVEL\", I2">();
    static const Layout& kValues =
        layoutOf<"/, 25X, \"NUMBER OF ROWS                       = \", I3, /, 25X, "
                 "\"MAXIMUM NUMBER OF TUBES PER ROW      = \", I3, /, 25X, "
                 "\"NUMBER OF PASSES                     = \", I3, /, 25X, "
                 "\"NUMBER OF REPRESENTATIVE TUBE GROUPS = \", I3, /, 25X, "
                 "\"BUNDLE TYPE                          = \", I3">();
    static const Layout& kTransformation =
        layoutOf<"25X, \"BUNDLE TRANSFORMATION TYPE           = \", I3">();
    const TubeGroups& tg = tubeGroups;
    const int m = qdvice.MONTRQ;
    writeFormatted(m, kHead, {qmontr.JMNTRQ(2)});
    writeFormatted(m, kValues, {tg.NTURW, tg.NTURM, qgbund.NTSPSQ, tg.NTUGT, qgbund.JTPBNQ});
    if (qgbund.JTPBNQ >= 4) writeFormatted(m, kTransformation, {qgbund.JTPBTQ});
  }

  void block(int b) {
    const TubeGroups& tg = tubeGroups;
    const int JTPBN = qgbund.JTPBNQ;
    // Block b covers positions F to E, the last one possibly fewer than 35. With 80 positions,
    // block 3 runs from 71 to 80, so n = 10 and the right edge C is column 44.
    const int F = kBlockTubes * (b - 1) + 1;
    const int E = tg.NTURM - F + 1 > kBlockTubes ? F + kBlockTubes - 1 : tg.NTURM;
    const int n = E - F + 1;
    const int C = 3 * n + 14;
    std::string frame(kLineWidth, ' ');
    std::string row(kLineWidth, ' ');
    const auto col = [](std::string& s, int c) -> char& { return s[static_cast<std::size_t>(c - 1)]; };
    col(frame, 8) = '+';
    col(frame, C) = '+';
    for (int c = 9; c < C; ++c) col(frame, c) = '-';
    // The slanted edges appear only at the true ends of the row: the left one in the first block,
    // the right one in the last. Blocks in between stay open on both sides.
    col(row, 8) = F == 1 ? '/' : ' ';
    col(row, C) = E == tg.NTURM ? '/' : ' ';

    line(frame);
    // Rows run from the highest number down, so row 1 is at the bottom. The same string is reused,
    // which is why the inner columns are blanked first.
    for (int R = tg.NTURW; R >= 1; --R) {
      for (int c = 9; c < C; ++c) col(row, c) = ' ';
      int cells = 0;
      for (int p = F; p <= E; ++p) {
        int V = tg.tubeMap(p, R, 1);
        // A position without a tube is skipped before cells is raised, so the tubes are packed to
        // the left and a column does not give the position number.
        if (V <= 0) continue;
        // V holds the pass up to here; together with the row and the tube group it identifies the
        // representative group that selector 2 prints.
        if (selector_ == 2) V = representativeGroup(V, R, tg.tubeMap(p, R, 2));
        ++cells;
        // The first tube with offset 1 has its middle in column 3 + 1 + 7 = 11 and fills 10 to 12.
        // The 35th with offset 2 has it in 114, still left of the edge at 119.
        int M = 3 * cells + cellOffset(JTPBN, R) + 7;
        // In blocks after the first, the staggered rows of types 4 and 5 start one whole cell
        // further left when the transformation type is 2.
        if (b > 1 && qgbund.JTPBTQ == 2 &&
            ((R % 2 == 0 && JTPBN == 4) || (R % 2 == 1 && JTPBN == 5)))
          M -= 3;
        putCell(row, M, V, selector_ == 1 && representativeTube(p, R));
      }
      static const Layout& kRowNumber = layoutOf<"I3">();
      // I3 yields three characters for three replaced, so the line keeps its length and the
      // columns set afterwards do not shift.
      row.replace(0, 3, formatInternal(kRowNumber, {R}));
      col(row, 4) = '/';
      const int K = rowType(R);
      col(row, 5) = K >= 1 ? digit(K) : ' ';
      line(row);
    }
    line(frame);
  }

  void uBends() {
    static const Layout& kHead = layoutOf<"2X, \"U-BEND CONNECTIONS:\"">();
    static const Layout& kSequenceLine = layoutOf<"2X, A">();
    static const Layout& kFromFile =
        layoutOf<"2X, \"NOTE: U-BEND CONNECTIONS FROM FILE: \", A, /, 2X, "
                 "\"IF YOU WISH TO IMPOSE DIFFERENT CONNECTION SEQUENCES,\", /, 2X, "
                 "\"PLEASE EDIT THE FILE WITH YOUR INTENDED SEQUENCES.\"">();
    static const Layout& kDetermined = layoutOf<
        "2X, \"NOTE: KELD HAS DETERMINED THE U-BEND CONNECTIONS AS ABOVE.\", /, 2X, "
        "\"IF YOU WISH TO IMPOSE DIFFERENT CONNECTION SEQUENCES,\", /, 2X, "
        "\"PLEASE CREATE THE FILE: \", A, /, 2X, \"AND ADD YOUR INTENDED DATA IN \", I2, 2X, "
        "\"LINES, EACH WITH A MAXIMUM OF \", I2, \" SEQUENCES.\"">();
    const std::vector<std::vector<int>> sequences = uBendSequences();
    std::size_t longest = 0;
    for (const std::vector<int>& s : sequences) longest = std::max(longest, s.size());
    const int L = static_cast<int>(longest);
    const int W = 4 * L + 1;
    // A sequence wider than a line takes a line of its own.
    const int P = std::max(1, static_cast<int>(kLineWidth) / W);
    const std::vector<std::string> lines = uBendLines(sequences, L, P);
    const int LN = static_cast<int>(lines.size());
    writeFormatted(unit_, kHead);
    // The count is one heading line, the LN sequence lines, and a note of three lines when the
    // connections come from a file or four when they do not.
    engineSeams().WRTHDR(qcntrl.JUCONQ == 1 ? LN + 4 : LN + 5, 0, 0);
    for (const std::string& l : lines) writeFormatted(unit_, kSequenceLine, {l});

    // The connection file is named after the input path: trailing blanks are cut, then U is
    // appended. An entirely blank path gives just "U".
    std::string file(qcntrl.inputPath);
    const std::size_t last = file.find_last_not_of(' ');
    file = last == std::string::npos ? std::string("U") : file.substr(0, last) + "U";
    if (qcntrl.JUCONQ == 1) writeFormatted(unit_, kFromFile, {file});
    else writeFormatted(unit_, kDetermined, {file, LN, P});
  }

  void groupConditions();

  // Members are initialized in this order, and unit_ reads uBendBundle_ while onLineprinter_ reads
  // unit_, so the declarations must not be rearranged.
  int selector_;
  bool uBendBundle_;
  int unit_;
  bool onLineprinter_;
};

// The X-side conditions of every X-side group of the last row: means over the
// tube steps of the humidity ratio and temperature leaving the bundle, sums
// of the element loads.
void FrontHeader::groupConditions() {
  static const Layout& kTitle = layoutOf<"/, 2X, \"X-SIDE CONDITIONS FOR EACH TUBE GROUP\", /, 2X, "
                                         "\"*************************************\"">();
  static const Layout& kSeparator = layoutOf<"1X">();
  static const Layout& kGroupRow = layoutOf<"2X, \"GROUP        \", T25, 10I11">();
  static const Layout& kTubesRow = layoutOf<"2X, \"NO.OF TUBES  \", T25, 10I11">();
  static const Layout& kInletT = layoutOf<"2X, \"INLET TEMP.  \", T17, A, T25, 10F11.2">();
  static const Layout& kOutletT = layoutOf<"2X, \"OUTLET TEMP. \", T17, A, T25, 10F11.2">();
  static const Layout& kInletH = layoutOf<"2X, \"INLET HUMIDITY RATIO\", T25, 10F11.3">();
  static const Layout& kOutletH = layoutOf<"2X, \"OUTLET HUMIDITY RATIO\", T25, 10F11.3">();
  // The first index is the decimals choice (0 for whole numbers, 1 for three decimals), the second
  // the duty: gas, two-phase, liquid, total.
  static const std::array<std::array<const Layout*, 4>, 2> kDuties = {{
      {&layoutOf<"2X, \"GAS PHASE DUTY\", T17, A, T25, 10F11.0">(),
       &layoutOf<"2X, \"TWO-PHASE DUTY\", T17, A, T25, 10F11.0">(),
       &layoutOf<"2X, \"LIQ.PHASE DUTY\", T17, A, T25, 10F11.0">(),
       &layoutOf<"2X, \"TOTAL DUTY   \", T17, A, T25, 10F11.0">()},
      {&layoutOf<"2X, \"GAS PHASE DUTY\", T17, A, T25, 10F11.3">(),
       &layoutOf<"2X, \"TWO-PHASE DUTY\", T17, A, T25, 10F11.3">(),
       &layoutOf<"2X, \"LIQ.PHASE DUTY\", T17, A, T25, 10F11.3">(),
       &layoutOf<"2X, \"TOTAL DUTY   \", T17, A, T25, 10F11.3">()},
  }};
  static const Layout& kDutyShare = layoutOf<"2X, \"% OF TOTAL DUTY\", T25, 10F11.1">();
  static const Layout& kAreaShare = layoutOf<"2X, \"% OF TOTAL H.T.AREA\", T25, 10F11.1">();

  // Temperatures are divided and then offset, duties only divided. The labels are eight characters
  // long and fill columns 17 to 24, just before the numbers start at T25.
  struct UnitsRow {
    double divisor, offset;
    const char* label;
    double dutyDivisor;
    const char* dutyLabel;
  };
  // The duty divisors turn watts into the labelled unit. For the second row, 300 K gives 26.85 /
  // 0.55556 + 32 = 80.33 F.
  static constexpr std::array<UnitsRow, 3> kUnits = {{
      {1.0, 0.0, "(C)     ", 1000.0, "(KW)    "},
      {0.55556, 32.0, "(F)     ", 0.293071, "(BTU/H) "},
      {1.0, 0.0, "(C)     ", 1.163, "(KCAL/H)"},
  }};
  // A unit option outside 1 to 3 falls back to the nearest valid row, which keeps the index within
  // the table.
  const UnitsRow& u = kUnits[static_cast<std::size_t>(std::clamp(qcntrl.JUNOPQ, 1, 3) - 1)];
  const auto temperature = [&](double kelvin) { return (kelvin - 273.15) / u.divisor + u.offset; };

  const TubeGroups& tg = tubeGroups;
  const int groups = std::min(tg.NTUGM, kLeavingGroups);
  const int steps = qgtube.NTUSPQ;
  // The leaving state and the loads exist once the final sweep has stored them.
  const bool leaving = steps >= 1 && xsideLeaving.NTUSP == steps;
  const bool loads = steps >= 1 && xsideElementLoads.NTUSP == steps;
  struct Group {
    double outletH = 0, outletT = 0, gas = 0, twoPhase = 0, liquid = 0, total = 0;
    int tubes = 0;
  };
  std::vector<Group> g(static_cast<std::size_t>(std::max(groups, 0)));
  double sum = 0.0;
  for (int j = 1; j <= groups; ++j) {
    Group& v = g[static_cast<std::size_t>(j - 1)];
    for (int s = 1; s <= steps; ++s) {
      if (leaving) {
        v.outletH += xsideLeaving.ghar(s, j);
        v.outletT += temperature(xsideLeaving.ttar(s, j));
      } else {
        // Without a stored leaving state the outlet temperature is that of 0 K, so -273.15 is
        // printed in Celsius, and the humidity ratio stays 0.
        v.outletT += temperature(0.0);
      }
      if (loads) {
        const std::size_t k = xsideElementLoads.index(s, j);
        v.gas += xsideElementLoads.QDXGDU.flat(k) / u.dutyDivisor;
        v.twoPhase += xsideElementLoads.QDXCDU.flat(k) / u.dutyDivisor;
        v.liquid += xsideElementLoads.QDXLDU.flat(k) / u.dutyDivisor;
        v.total += xsideElementLoads.QDXTDU.flat(k) / u.dutyDivisor;
      }
    }
    // Only humidity and temperature become means; the loads stay sums over the steps. With no
    // steps the division is skipped and the values remain 0.
    if (steps >= 1) {
      v.outletH /= steps;
      v.outletT /= steps;
    }
    v.tubes = tg.NTUGR(j) * qgbund.NRPBNQ;
    // Covers the groups of all blocks, so the duty shares relate to the whole table and not to one
    // block of columns.
    sum += v.total;
  }
  const double inletT = temperature(uarinl.TTARIU);
  // The gas duty of the first group alone decides the format of all duties in all blocks: below
  // 1000 in size they get three decimals, otherwise none.
  const std::size_t decimals = !g.empty() && std::fabs(g[0].gas) < 1000.0 ? 1 : 0;
  // Rounds up: 10 groups give (10 + 7) / 8 = 2 blocks, holding groups 1 to 8 and 9 to 10. No
  // groups means no blocks and no output.
  const int blocks = (groups + kGroupsPerBlock - 1) / kGroupsPerBlock;
  const int lp = qdvice.MLNPRQ;
  for (int b = 1; b <= blocks; ++b) {
    const int first = kGroupsPerBlock * (b - 1) + 1;
    const int last = std::min(groups, first + kGroupsPerBlock - 1);
    // A title of three lines plus twelve rows makes 15. Later blocks replace the title with a
    // single separator line but announce the same count.
    engineSeams().WRTHDR(15, 0, 0);
    writeFormatted(lp, b == 1 ? kTitle : kSeparator);
    FmtValues number, tubes, inT, outT, inH, outH, gas, two, liq, tot, share, area;
    // The unit label must be the first value, because these layouts place the A field ahead of the
    // numbers.
    inT.add(u.label);
    outT.add(u.label);
    for (FmtValues* d : {&gas, &two, &liq, &tot}) d->add(u.dutyLabel);
    for (int j = first; j <= last; ++j) {
      const Group& v = g[static_cast<std::size_t>(j - 1)];
      number.add(j);
      tubes.add(v.tubes);
      inT.add(inletT);
      outT.add(v.outletT);
      inH.add(uarinl.GHARIU);
      outH.add(v.outletH);
      gas.add(v.gas);
      two.add(v.twoPhase);
      liq.add(v.liquid);
      tot.add(v.total);
      // A bundle without duty, or without tubes, has no shares: they print as 0.
      share.add(sum != 0.0 ? 100.0 * v.total / sum : 0.0);
      area.add(qgbund.NTUBNQ > 0 ? 100.0 * v.tubes / qgbund.NTUBNQ : 0.0);
    }
    writeFormatted(lp, kGroupRow, number);
    writeFormatted(lp, kTubesRow, tubes);
    writeFormatted(lp, kInletT, inT);
    writeFormatted(lp, kOutletT, outT);
    writeFormatted(lp, kInletH, inH);
    writeFormatted(lp, kOutletH, outH);
    writeFormatted(lp, *kDuties[decimals][0], gas);
    writeFormatted(lp, *kDuties[decimals][1], two);
    writeFormatted(lp, *kDuties[decimals][2], liq);
    writeFormatted(lp, *kDuties[decimals][3], tot);
    writeFormatted(lp, kDutyShare, share);
    writeFormatted(lp, kAreaShare, area);
  }
}

}  // namespace

// Starts one sequence at each group of pass 1 and extends it with groups whose NTUPCQ entry names
// its current last member. With NTUPCQ(4) = 1 and NTUPCQ(9) = 4, group 1 gives 1, 4, 9.
std::vector<std::vector<int>> uBendSequences() {
  const TubeGroups& tg = tubeGroups;
  std::vector<std::vector<int>> sequences;
  for (int n = 1; n <= tg.NTUGT; ++n) {
    if (tg.listEntry(1, n) == 1) sequences.push_back({n});
  }
  for (std::vector<int>& s : sequences) {
    // A single upward scan, so a successor is found only if its number is higher than that of the
    // group it follows. If two groups name the same predecessor, the lower one is taken, since
    // s.back() has changed by the time the other is reached.
    for (int n = 1; n <= std::min(tg.NTUGT, kTubeGroupsMax); ++n) {
      if (qgunit.NTUPCQ(n) == s.back()) s.push_back(n);
    }
  }
  return sequences;
}

// Lays out perLine sequences side by side, each in a field of 4 * length + 1 columns. Members
// beyond length are dropped, and a perLine or length below 1 gives an empty result, which is also
// what happens when there are no sequences.
std::vector<std::string> uBendLines(const std::vector<std::vector<int>>& sequences, int length,
                                    int perLine) {
  std::vector<std::string> lines;
  if (perLine < 1 || length < 1) return lines;
  const int W = 4 * length + 1;
  // Wide enough for a full line of fields even beyond 120 characters, so the writes below stay
  // inside the string.
  const std::size_t width = std::max<std::size_t>(kLineWidth, static_cast<std::size_t>(perLine * W));
  const int count = static_cast<int>(sequences.size());
  for (int first = 0; first < count; first += perLine) {
    std::string text(width, ' ');
    for (int s = 1; s <= perLine && first + s <= count; ++s) {
      const std::vector<int>& seq = sequences[static_cast<std::size_t>(first + s - 1)];
      for (int j = 1; j <= length && j <= static_cast<int>(seq.size()); ++j) {
        const int value = seq[static_cast<std::size_t>(j - 1)];
        // Zero-based start of the element. With length 6, W is 25, and element 3 of the second
        // sequence starts at 25 + 12 - 4 = 33.
        const std::size_t at = static_cast<std::size_t>((s - 1) * W + 4 * j - 4);
        static const Layout& kElement = layoutOf<"I3.3">();
        // Numbers are zero-padded, 7 becoming "007". One that does not fit in three digits is
        // shown as stars, so the replaced text is three characters either way.
        const std::string digits = value >= 0 && value <= 999
                                       ? formatInternal(kElement, {value})
                                       : std::string("***");
        text.replace(at, 3, digits);
        // The dash joins two printed members, so none follows the last one, whether the sequence
        // ends there or is cut at length.
        if (j < length && j < static_cast<int>(seq.size())) text[at + 3] = '-';
      }
    }
    lines.push_back(text);
  }
  return lines;
}

// Selector 1 prints pass numbers, 2 representative group numbers; other values do nothing. A new
// FrontHeader per call picks up the current unit and bundle settings.
void WRTSAH(int selector) {
  if (selector != 1 && selector != 2) return;
  FrontHeader(selector).print();
}

}  // namespace keld::engine
