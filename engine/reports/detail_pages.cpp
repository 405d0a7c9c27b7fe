/*
 * Writes five result pages: tube wall temperatures, tubeside pressure drops, X-side pressure
 * drops, fan noise with installation data, and the X-side inlet distribution. Each page function
 * picks the output unit, announces its lines through header, and then writes them with
 * fixed-column layouts. Values come partly from the working set passed in and partly from global
 * result blocks, and are read here, not changed. Announcing comes before writing, so the announced
 * counts have to follow the layouts whenever a line is added or removed. The inlet distribution
 * page builds some of its layouts at run time, because its column count varies.
 */
#include "engine/reports/detail_pages.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/seams.h"
#include "engine/reports/description_tables.h"
#include "engine/reports/page_header.h"

namespace keld::engine {

namespace {

// Kept as a float in kelvin because it is compared with stored float temperatures before any unit
// conversion, so the frost marks do not depend on the output units.
constexpr float kFreezing = 273.15f;
// Code 3 of description table 29, "NO FANS".
constexpr int kNoFans = 3;
constexpr int kDraughtTable = 29;
constexpr int kColumnsMax = 6;

// The value 1 selects one unit and any other value the second. Headers need 2 or more, so the
// value 1 writes its pages without any header call.
int outputUnit() { return qdvice.MWOUTQ == 1 ? qdvice.MVDUSQ : qdvice.MLNPRQ; }
bool pagesHeaded() { return qdvice.MWOUTQ >= 2; }
// The line count describes lines about to be written, so the call has to precede them. The pages
// below pass section 1 on their opening call and 0 for the lines that follow.
void header(int lines, int section, int newPage) {
  if (pagesHeaded()) engineSeams().WRTHDR(lines, section, newPage);
}

// The first `width` characters of unit label i within its length, blank-padded.
std::string label(const UnitLabels& units, int i, std::size_t width, int least = 0) {
  const std::string& text = units.CHDTU(i);
  const int length = std::max(least, units.LCHDTU(i));
  // A negative stored length is raised to 0 before the cast, which would otherwise make it a huge
  // count. The result is also held to the text's own size, and then to the field width: a length
  // of 3 in a field of 8 gives three characters and five blanks.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)),
                                              text.size());
  return fixedText(std::string_view(text).substr(0, std::min(n, width)), width);
}

// An absolute temperature (K) in the units of factor F: degrees F for the
// British factor 1.8, degrees C otherwise.
double absoluteTemperature(float kelvin, float F) {
  // The factor is tested against a narrow band, since a float cannot hold 1.8 exactly. With factor
  // 1, 300 K gives 26.85; with 1.8 it gives 26.85 * 1.8 + 32 = 80.33. The subtraction is done in
  // double before scaling, so this suits temperature levels and not temperature differences.
  const double offset = F >= 1.77779f && F <= 1.80001f ? 32.0 : 0.0;
  return (static_cast<double>(kelvin) - 273.15) * F + offset;
}

// The static reference is set on the first call and reused by the pages that end with this line.
const Layout& ruleLine() {
  static const Layout& kRule = layoutOf<"\" \", 120(\"-\")">();
  return kRule;
}

}  // namespace

// Walks the passes and, inside each, the tube groups of that pass, writing a MAX and a MIN line
// per group. Frost is judged in kelvin first, and the values are converted afterwards.
void WRTTWT(const OutputWorkingSet& ws) {
  static const Layout& kTitle =
      layoutOf<"1X, /, 1X, \" TUBE WALL TEMPERATURES\", /, 1X, \" **********************\", /, 1X, "
               "\" * DENOTES DANGER OF FROSTING\"">();
  static const Layout& kHeadings =
      layoutOf<"\" \", T33, 10(\"-\"), \"EXTREME SURFACE TEMPERATURES\", 10(\"-\"), /, \" \", T19, "
               "\"AVERAGE\", T33, \"---TUBESIDE---\", T54, 10(\"-\"), \"X-SIDE\", 11(\"-\"), /, "
               "\" PASS  -BUNDLE--  MEAN METAL\", T33, \"FOULING   TUBE\", T54, "
               "\"BASE TUBE  FIN TIP  FIN TIP\", /, \" \", T8, \"ROW  TUBE  TEMPERATURE\", T35, "
               "\"I.D.\", 4X, \"I.D.\", T58, \"O.D.\", 12X, \"FOULING**\"">();
  static const Layout& kUnits =
      layoutOf<"1X, T13, \"GROUP\", T22, A, T36, A, T44, A, T59, A, T68, A, T77, A">();
  // Takes fifteen values: three numbers, the mean, five maxima and a mark, then five minima and a
  // mark. The argument list below must keep this order.
  static const Layout& kGroup = layoutOf<
      "\" \", I3, I5, I6, 2X, F7.1, \"    MAX\", F7.1, F8.1, T53, 3F9.1, A, /, \" \", T25, "
      "\"    MIN\", F7.1, F8.1, T53, 3F9.1, A">();
  static const Layout& kNote =
      layoutOf<"\" ** FOR PLAIN TUBES FIN TIP FOULING MEANS TUBE O.D. FOULING \"">();
  static const Layout& kBlank = layoutOf<"\" \"">();
  static const Layout& kClosing = layoutOf<"1X, 120(\"-\")">();

  const int u = outputUnit();
  const int NTSPS = ws.counts.NTSPS;
  const float F = ws.units.DTGNV(5);
  const std::string t = label(ws.units, 5, 3);
  const TubeGroups& tg = tubeGroups;

  // Nine lines are the title's four, the headings' four and the units line. The fit test covers
  // the whole page: those nine, two per group, one per pass and the closing rule, so 2 passes with
  // 5 groups ask for 2 + 10 + 10 = 22.
  header(9, 1, pageFitFlag(NTSPS + 2 * ws.counts.NTUGT + 10));
  writeFormatted(u, kTitle);
  writeFormatted(u, kHeadings);
  writeFormatted(u, kUnits, {t, t, t, t, t, t});
  int lastPass = 0;
  for (int p = 1; p <= std::min(NTSPS, NTSPSA); ++p) {
    // The first entry is the number of groups in the pass and the second the list position of its
    // first group. A count of 3 starting at 4 covers positions 4, 5 and 6.
    const int count = tg.NTUST(1, p);
    const int first = tg.NTUST(2, p);
    for (int G = 1; G <= count; ++G) {
      const int n = first + G - 1;
      // Positions outside the group list are skipped before any header call, so no lines are
      // announced for them.
      if (n < 1 || n > tg.NTUGT) continue;
      // The temperatures of a group the marching has not sized stay 0 K.
      const bool stored = p <= wtttux.NTSPS && G <= wtttux.NTUGS;
      std::array<float, 11> k{};
      if (stored) {
        k[0] = wtttux.TTTUWW(p, G);
        // Items 6 to 10 go to places 1 to 5, the MAX line, and items 1 to 5 to places 6 to 10, the
        // MIN line. Place 0 holds the mean metal temperature.
        for (int m = 1; m <= 5; ++m) {
          k[static_cast<std::size_t>(m)] = wtttux.TTTUXW(p, G, m + 5);
          k[static_cast<std::size_t>(m + 5)] = wtttux.TTTUXW(p, G, m);
        }
      }
      // Only the three X-side values of a line are tested, places 3 to 5 and 8 to 10. The tubeside
      // values in places 1, 2, 6 and 7 do not set the mark. Exactly freezing counts as frost.
      const bool frostHigh = k[3] <= kFreezing || k[4] <= kFreezing || k[5] <= kFreezing;
      const bool frostLow = k[8] <= kFreezing || k[9] <= kFreezing || k[10] <= kFreezing;
      std::array<double, 11> c{};
      for (std::size_t m = 0; m < c.size(); ++m) c[m] = absoluteTemperature(k[m], F);
      header(2, 0, 0);
      // Kept beyond the group loop, because the line after each pass depends on it: the note on
      // plain tubes is printed once the last pass is reached, and a blank line before that.
      lastPass = tg.listEntry(1, n);
      writeFormatted(u, kGroup,
                     {lastPass, tg.listEntry(2, n), tg.listEntry(3, n), c[0], c[1], c[2], c[3],
                      c[4], c[5], frostHigh ? "*" : " ", c[6], c[7], c[8], c[9], c[10],
                      frostLow ? "*" : " "});
    }
    header(1, 0, 0);
    writeFormatted(u, lastPass >= NTSPS ? kNote : kBlank);
  }
  header(1, 0, 0);
  writeFormatted(u, kClosing);
}

void WRTPDP(const OutputWorkingSet& ws) {
  static const Layout& kTitle =
      layoutOf<"/, \"  TUBESIDE PRESSURE DROPS - \", A, /, \"  ***********************\"">();
  static const Layout& kHeadings = layoutOf<
      "\" \", T45, \"EXIT\", T53, \"ACROSS\", /, \" \", T12, \"INLET\", T20, \"INLET\", T29, "
      "\"INTO\", T37, \"ALONG\", T45, \"FROM\", T53, \"PASS\", T66, \"OUTLET\", T74, \"OUTLET\", "
      "/, \" \", T12, \"NOZZLES\", T20, \"HEADER\", T29, \"TUBES\", T37, \"TUBES\", T45, "
      "\"TUBES\", T53, \"CONNECTIONS\", T66, \"HEADER\", T74, \"NOZZLES\"">();
  // This layout and the two after it place their values under the shared headings by column: inlet
  // values from column 11, pass values from 28 and outlet values from 64. Moving a heading means
  // moving the matching layout.
  static const Layout& kInlet = layoutOf<"\" \", T11, F7.4, F8.4">();
  static const Layout& kPass = layoutOf<"\"  PASS\", I3, T28, 3F8.4, F8.4">();
  static const Layout& kOutlet = layoutOf<"\" \", T64, F8.4, F8.4">();

  const int u = outputUnit();
  const int NTSPS = std::min(ws.counts.NTSPS, NTSPSA);
  // Index 7 picks both the factor and the label in the title, so the two must change together.
  const double F = ws.units.DTGNV(7);
  header(6, 1, pageFitFlag(NTSPS + 8));
  writeFormatted(u, kTitle, {label(ws.units, 7, 13)});
  writeFormatted(u, kHeadings);
  for (int p = 1; p <= NTSPS; ++p) {
    // The inlet line is written inside the loop, so with no passes it is left out, while the
    // outlet line is still written.
    if (p == 1) {
      header(1, 0, 0);
      writeFormatted(u, kInlet, {wpdtsx.PDTS1W * F, wpdtsx.PDTS2W * F});
    }
    header(1, 0, 0);
    FmtValues row{p, wpdtsx.passDrop(p, 1, NTSPS) * F, wpdtsx.passDrop(p, 2, NTSPS) * F,
                  wpdtsx.passDrop(p, 3, NTSPS) * F};
    // The fourth column is the drop in the connection to the next pass, which the last pass does
    // not have. With three passes, rows 1 and 2 carry four drops and row 3 carries three.
    if (p < NTSPS) row.add(wpdtsx.PDTSCW(p) * F);
    writeFormatted(u, kPass, row);
  }
  header(1, 0, 0);
  writeFormatted(u, kOutlet, {wpdtsx.PDTS3W * F, wpdtsx.PDTS4W * F});
  header(1, 0, 0);
  writeFormatted(u, ruleLine());
}

// The draught code chooses the layout: 1 prints the forced order, 2 the induced order, and any
// other value just the steam coil, bundle and louvre drops. The values are printed as stored, with
// no factor applied here.
void WRTPDX(const OutputWorkingSet& ws) {
  static const Layout& kTitle =
      layoutOf<"/, \"  X-SIDE PRESSURE DROPS - \", A, A, A, /, \"  *********************\"">();
  static const Layout& kTitleNoFans =
      layoutOf<"/, \"  X-SIDE PRESSURE DROPS - \", A, T40, \"NO FANS CASE\", /, "
               "\"  *********************\"">();
  // The value lines with one decimal ([0]) and with three ([1]).
  static const std::array<const Layout*, 2> kForced = {
      &layoutOf<
          "\" \", T6, \"GROUND\", T20, \"FAN\", T31, \"FAN\", T42, \"FAN\", T74, \"PLENUM\", /, "
          "\" \", T3, \"CLEARANCE\", T18, \"GUARD\", T29, \"INLET\", T38, \"SUPPORT\", T53, "
          "\"FAN\", T61, \"PLENUM\", T73, \"PENALTY\", /, \" \", F10.1, 5(3X, F8.1), 5X, F8.1, "
          "/, \" \", T7, \"STEAM\", /, \" \", T8, \"COIL\", T17, \"BUNDLE\", T27, \"LOUVRES\", "
          "T52, \"EXIT\", T59, \"BUOYANCY  ACCELERATION\", /, \" \", F10.1, 2(3X, F8.1), T48, "
          "F8.1, T59, F8.1, T72, F8.1">(),
      &layoutOf<
          "\" \", T6, \"GROUND\", T20, \"FAN\", T31, \"FAN\", T42, \"FAN\", T74, \"PLENUM\", /, "
          "\" \", T3, \"CLEARANCE\", T18, \"GUARD\", T29, \"INLET\", T38, \"SUPPORT\", T53, "
          "\"FAN\", T61, \"PLENUM\", T73, \"PENALTY\", /, \" \", F10.3, 5(3X, F8.3), 5X, F8.3, "
          "/, \" \", T7, \"STEAM\", /, \" \", T8, \"COIL\", T17, \"BUNDLE\", T27, \"LOUVRES\", "
          "T52, \"EXIT\", T59, \"BUOYANCY  ACCELERATION\", /, \" \", F10.3, 2(3X, F8.3), T48, "
          "F8.3, T59, F8.3, T72, F8.3">()};
  static const std::array<const Layout*, 2> kInduced = {
      &layoutOf<
          "\" \", T6, \"GROUND\", T29, \"STEAM\", T61, \"PLENUM\", /, \" \", T3, "
          "\"CLEARANCE\", T16, \"LOUVRES\", T30, \"COIL\", T39, \"BUNDLE\", T50, \"PLENUM\", "
          "T61, \"PENALTY\", /, \" \", F10.1, 5(3X, F8.1), /, \" \", T9, \"FAN\", T20, \"FAN\", "
          "T31, \"FAN\", /, \" \", T7, \"GUARD\", T18, \"INLET\", T27, \"SUPPORT\", T42, "
          "\"FAN\", T52, \"EXIT\", T59, \"BUOYANCY  ACCELERATION\", /, \" \", F10.1, "
          "5(3X, F8.1), 5X, F8.1">(),
      &layoutOf<
          "\" \", T6, \"GROUND\", T29, \"STEAM\", T61, \"PLENUM\", /, \" \", T3, "
          "\"CLEARANCE\", T16, \"LOUVRES\", T30, \"COIL\", T39, \"BUNDLE\", T50, \"PLENUM\", "
          "T61, \"PENALTY\", /, \" \", F10.3, 5(3X, F8.3), /, \" \", T9, \"FAN\", T20, \"FAN\", "
          "T31, \"FAN\", /, \" \", T7, \"GUARD\", T18, \"INLET\", T27, \"SUPPORT\", T42, "
          "\"FAN\", T52, \"EXIT\", T59, \"BUOYANCY  ACCELERATION\", /, \" \", F10.3, "
          "5(3X, F8.3), 5X, F8.3">()};
  static const std::array<const Layout*, 2> kBundleOnly = {
      &layoutOf<
          "\" \", T7, \"STEAM\", /, \" \", T8, \"COIL\", T17, \"BUNDLE\", T27, \"LOUVRES\", /, "
          "\" \", F10.1, 2(3X, F8.1)">(),
      &layoutOf<
          "\" \", T7, \"STEAM\", /, \" \", T8, \"COIL\", T17, \"BUNDLE\", T27, \"LOUVRES\", /, "
          "\" \", F10.3, 2(3X, F8.3)">()};

  const int u = outputUnit();
  const std::string unit = label(ws.units, 20, 13);
  // Looks at characters 2 to 4 of the label, so a label starting "(INS" gets three decimals and
  // others one. The label is padded to 13 characters, which keeps the substring within range even
  // when it is blank.
  const std::size_t decimals = unit.substr(1, 3) == "INS" ? 1 : 0;
  const ResultArray& d = ws.arrays.WDPRES;
  const int JTPFA = ws.counts.JTPFA;
  // Ten lines is the size of a page with fans: three for the title, six for the values and one for
  // the rule.
  header(10, 1, 0);
  if (JTPFA != kNoFans) {
    // OPTTXT may overwrite both numbers, so it gets copies. JTPFA itself stays as it was and still
    // selects the layout below, even if the text has fallen back to code 0.
    int code = JTPFA;
    int table = kDraughtTable;
    std::string text;
    int length = 0;
    OPTTXT(code, table, text, length);
    // The padded text is cut at its length, so code 1 prints "FORCED" followed directly by "
    // DRAUGHT EXCHANGER".
    writeFormatted(u, kTitle,
                   {unit, text.substr(0, static_cast<std::size_t>(std::max(length, 0))),
                    " DRAUGHT EXCHANGER  "});
  } else {
    writeFormatted(u, kTitleNoFans, {unit});
  }
  // The element numbers stay tied to the same component in all the layouts, and only their order
  // changes. Element 13 comes before 12 because the buoyancy column stands left of acceleration.
  if (JTPFA == 1) {
    writeFormatted(
        u, *kForced[decimals],
        {d(1), d(2), d(3), d(4), d(5), d(6), d(7), d(8), d(9), d(10), d(11), d(13), d(12)});
  } else if (JTPFA == 2) {
    // The louvres, coil and bundle, elements 10, 8 and 9, move ahead of the plenum here, and the
    // fan parts, 2 to 5, drop to the second value line.
    writeFormatted(
        u, *kInduced[decimals],
        {d(1), d(10), d(8), d(9), d(6), d(7), d(2), d(3), d(4), d(5), d(11), d(13), d(12)});
  } else {
    writeFormatted(u, *kBundleOnly[decimals], {d(8), d(9), d(10)});
  }
  writeFormatted(u, ruleLine());
}

// Works out the five actual values first, because whether one is absent decides the line count
// that must be announced before writing starts.
void WRTNOI(const OutputWorkingSet& ws) {
  static const Layout& kTitle = layoutOf<"/, \"  X-SIDE INSTALLATION AND FAN NOISE DETAILS\", /, "
                                         "\"  *****************************************\"">();
  static const Layout& kInstallation = layoutOf<
      "/, \" \", T3, \"PLENUM DEPTH\", T37, A, \" = \", F5.2, /, \" \", T3, "
      "\"GROUND CLEARANCE\", T37, A, \" = \", F5.2, /, \" \", T3, "
      "\"DIST.FROM BUNDLE TO EXCH.EXIT\", T37, A, \" = \", F5.2, /, \" \", T3, "
      "\"EXCHANGER FAN DIAMETER\", T37, A, \" = \", F5.2, /, \" \", T3, \"TYPE OF DRAUGHT\", "
      "T40, A">();
  static const Layout& kNoise =
      layoutOf<"/, \" \", T3, \"APPROXIMATE NOISE LEVELS\", /, \" \", T3, 24(\"-\")">();
  static const Layout& kColumns =
      layoutOf<"\" \", T42, \"FAN PERFORMANCE\", T63, \"LOW   HIGH  ACTUAL\"">();
  // The last column is a text field of seven characters and not a number, so that it can hold
  // either a formatted value or a dash.
  static const Layout& kLevels =
      layoutOf<"\" \", T3, \"FAN ROTATIONAL SPEED \", T42, A, T59, 2F7.0, A7, /, \" \", T3, "
               "\"SOUND POWER LEVEL\", T24, \"- PER FAN\", T42, A, T59, 2F7.0, A7, /, \" \", T24, "
               "\"- PER UNIT\", T42, A, T59, 2F7.0, A7, /, \" \", T3, "
               "\"SOUND PRESSURE LEVEL- 1M FROM FAN\", T42, A, T59, 2F7.0, A7, /, \" \", T23, "
               "\"- 0.3M FROM BUNDLE\", T42, A, T59, 2F7.0, A7">();
  static const Layout& kActual = layoutOf<"F7.0">();
  static const Layout& kNotCalculated = layoutOf<"\" \", T59, \"(-: NOT CALCULATED)\"">();
  static const Layout& kClosing = layoutOf<"/, \" \", 120(\"-\")">();
  constexpr const char* kPower = "(DBA RE 1E-12W)";
  constexpr const char* kPressure = "(DBA RE 2E-5N/M2)";

  const int u = outputUnit();
  const ResultArray& f = ws.arrays.WDFANS;
  // The width is the label's own length, at least 1, so the label is followed by " = " without
  // padding.
  const int lengthChars = std::max(1, ws.units.LCHDTU(3));
  const std::string length = label(ws.units, 3, static_cast<std::size_t>(lengthChars), 1);
  const std::string speed = label(ws.units, 19, 9);
  const std::string& draughtText = ws.texts.FPTEXT(13);
  const std::string draught = draughtText.substr(
      0, std::min(draughtText.size(), static_cast<std::size_t>(std::max(ws.texts.LFPTXT(13), 0))));
  // The two estimates of each quantity stand in the LOW and HIGH columns in
  // the order of their values; the second estimate, of the higher power
  // coefficient, is the lower one (an estimate not computed is 0 and stands
  // in LOW).
  auto low = [&f](int i) { return std::min(f(i), f(i + 1)); };
  // Takes neighbouring elements as a pair: index 7 compares elements 7 and 8. The actual value of
  // that quantity is stored right after the pair, in element 9.
  auto high = [&f](int i) { return std::max(f(i), f(i + 1)); };
  // An actual value that no routine gave (0: no fan characteristic and no
  // speed in the deck; the actual sound levels, which the engine does not
  // calculate) prints as a dash, not as 0 rev/min or 0 dBA.
  bool missing = false;
  // Returns exactly seven characters on both paths, six blanks and a dash for a zero, and sets the
  // flag as a side effect.
  auto actual = [&](int i) {
    if (f(i) != 0.0f) return formatInternal(kActual, {f(i)});
    missing = true;
    return std::string("      -");
  };
  // These calls have to stay ahead of the header call, which reads the flag they set. Moving them
  // into the argument list further down would announce one line too few whenever a dash is
  // printed.
  const std::string speedNow = actual(9), fanPower = actual(14), unitPower = actual(18);
  const std::string nearFan = actual(23), nearBundle = actual(27);
  header(missing ? 20 : 19, 1, 0);
  writeFormatted(u, kTitle);
  writeFormatted(u, kInstallation,
                 {length, f(28), length, f(1), length, f(2), length, f(3), draught});
  writeFormatted(u, kNoise);
  writeFormatted(u, kColumns);
  writeFormatted(u, kLevels,
                 {speed, low(7), high(7), speedNow, kPower, low(12), high(12), fanPower, kPower,
                  low(16), high(16), unitPower, kPressure, low(21), high(21), nearFan, kPressure,
                  low(25), high(25), nearBundle});
  if (missing) writeFormatted(u, kNotCalculated);
  writeFormatted(u, kClosing);
}

// Leaves before any header call when the code is 2, so no page is started in that case. Otherwise
// it prints two grids, flows and temperatures, over the same elements.
void WRTDST(const OutputWorkingSet& ws) {
  if (qairdv.JIDARQ == 2) return;
  static const Layout& kTitle =
      layoutOf<"/, \"  X-SIDE INLET DISTRIBUTION\", /, \"  *************************\"">();
  static const Layout& kGrid =
      layoutOf<"/, \"  GRID: \", I2, \" PT(S) ALONG TUBE BY \", I1, \" PT(S) ACROSS BUNDLE\"">();
  static const Layout& kFlowTitle =
      layoutOf<"/, \"  MASS FLOW DISTRIBUTION\", /, \"  ----------------------\", /, "
               "\"    1) % OF TOTAL FLOW THROUGH EACH ELEMENT\", "
               "\"       2) FLOWRATE THROUGH EACH ELEMENT \", A">();
  static const Layout& kHeaderEnds =
      layoutOf<"6X, \"INLET HEADER END\", 30X, \"INLET HEADER END\"">();
  static const Layout& kTemperatureTitle =
      layoutOf<"/, \"  TEMPERATURE DISTRIBUTION \", A, /, \"  ----------------------------\"">();
  static const Layout& kHeaderEnd = layoutOf<"6X, \"INLET HEADER END\"">();

  // The layouts hold six points across; the grid the initial calculations
  // accept never holds more, nor more elements than the work areas.
  const int n = std::clamp(qairdv.NBNDJQ, 1, kColumnsMax);
  // The row limit depends on the clamped column count, so rows times columns cannot exceed the
  // work arrays below.
  const int rows = std::clamp(qairdv.NBNDIQ, 1, kDistributionElements / n);
  const std::string ns = std::to_string(n);
  // The gaps shrink as the left block grows, which keeps the right block at the same column for
  // any grid. With 4 columns they are 22 and 19, and with 6 they are 10 and 7. More than 7 columns
  // would make both negative, so the limit of 6 matters here too.
  const std::string gapNumbers = std::to_string(46 - 6 * n);
  const std::string gapRows = std::to_string(43 - 6 * n);
  const Layout columnNumbers("6X, " + ns + "I6, " + gapNumbers + "X, " + ns + "I9");
  const Layout temperatureNumbers("6X, " + ns + "I6");
  const Layout temperatureRow("5X, I2, 1X, " + ns + "F6.1");

  const int u = outputUnit();
  const std::string massLabel = label(ws.units, 4, 8);
  const std::string temperatureLabel = label(ws.units, 5, 8);
  // Each row appears in both grids, hence twice the row count. The other 17 lines are titles,
  // column numbers, header end lines and the rule, so 5 rows announce 27.
  header(2 * rows + 17, 1, 0);

  std::array<double, kDistributionElements> share{};
  std::array<double, kDistributionElements> flow{};
  std::array<double, kDistributionElements> temperature{};
  double total = 0.0;
  // The whole total is needed before any share can be worked out, so this is a separate pass over
  // the grid.
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= rows; ++i) total += qairdv.GXARI.flat(gridIndex(rows, i, j));
  bool large = false;
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= rows; ++i) {
      const std::size_t k = gridIndex(rows, i, j);
      // A distribution whose flows sum to zero has no shares: they print as 0.
      share[k] = total > 0.0 ? qairdv.GXARI.flat(k) * 100.0 / total : 0.0;
      // The flow follows from the share and not from the stored distribution value: a share of 25
      // % of a total of 8 gives 2, times the unit factor. A distribution without a positive total
      // therefore prints zero flows as well.
      flow[k] = upunit.GFARBU * share[k] * ws.units.DTGNV(4) / 100.0;
      if (flow[k] >= 1000.0) large = true;
      temperature[k] = absoluteTemperature(qairdv.TTARI.flat(k), ws.units.DTGNV(5));
    }
  }
  // Built after the loop because a single flow of 1000 or more switches the whole flow block to no
  // decimals, which keeps its columns uniform.
  const Layout flowRow("5X, I2, 1X, " + ns + "F6.2, " + gapRows + "X, I2, 1X, " + ns +
                       (large ? "F9.0" : "F9.3"));

  FmtValues columns;
  for (int j = 1; j <= n; ++j) columns.add(j);
  // The copy is taken before the second loop adds to it: with three columns this list holds 1 2 3
  // 1 2 3, while the first stays 1 2 3 for the temperature grid.
  FmtValues bothColumns = columns;
  for (int j = 1; j <= n; ++j) bothColumns.add(j);

  writeFormatted(u, kTitle);
  writeFormatted(u, kGrid, {qairdv.NBNDIQ, qairdv.NBNDJQ});
  writeFormatted(u, kFlowTitle, {massLabel});
  writeFormatted(u, columnNumbers, bothColumns);
  // Rows run downwards from the highest number, so row 1 comes last, next to the line that marks
  // the inlet header end.
  for (int i = rows; i >= 1; --i) {
    FmtValues row{i};
    for (int j = 1; j <= n; ++j) row.add(share[gridIndex(rows, i, j)]);
    // The row number is repeated because the layout has a second number field in front of the
    // flows. Without it each flow would land one field too early.
    row.add(i);
    for (int j = 1; j <= n; ++j) row.add(flow[gridIndex(rows, i, j)]);
    writeFormatted(u, flowRow, row);
  }
  writeFormatted(u, kHeaderEnds);
  writeFormatted(u, kTemperatureTitle, {temperatureLabel});
  writeFormatted(u, temperatureNumbers, columns);
  // Uses the same descending order as the flow grid, so an element stands in the same place in
  // both.
  for (int i = rows; i >= 1; --i) {
    FmtValues row{i};
    for (int j = 1; j <= n; ++j) row.add(temperature[gridIndex(rows, i, j)]);
    writeFormatted(u, temperatureRow, row);
  }
  writeFormatted(u, kHeaderEnd);
  writeFormatted(u, ruleLine());
}

}  // namespace keld::engine
