// The final results page WRTFRP on the 80-column output: the heading block
// with the options and the run status, the performance of the unit, the
// tube, header, nozzle and fin details, and the X-side, fan and weight
// details. No page header and no new page: the page starts with an ordinary
// line and is written once per units pass.

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/reports/result_pages.h"

namespace keld::engine {

namespace {

// Wider than the A68 fields that print it, so only the first 68 characters show. With all phrases
// present the tube-side list takes 52 characters and the X-side list 66, which leaves hardly any
// room for another X-side phrase.
constexpr std::size_t kOptionsWidth = 110;

// Appends a phrase to an options text: the first at column 1, each further
// one after a comma.
void addPhrase(std::string& list, std::string_view phrase) {
  if (!list.empty()) list += ',';
  list += phrase;
}

// JDSTSQ gives one phrase at most, for 1 or 3, and nothing for other values. The user-data phrase
// appears once even if both of its switches are set. With no switch set the result is all blanks
// and the label prints alone.
std::string tubesideOptions() {
  std::string list;
  if (qcntrl.JDSTSQ == 1) addPhrase(list, "FLOW DISTRIBUTION");
  if (qcntrl.JDSTSQ == 3) addPhrase(list, "FLOW DIST.AND SEPARATION");
  if (qtheat.JHITSQ == 1 || qtheat.JPITSQ == 1) addPhrase(list, "USER INPUT DATA");
  if (qtheat.JESTSQ > 1) addPhrase(list, "ENHANCEMENT");
  return fixedText(list, kOptionsWidth);
}

// The four array positions are scanned before any phrase is added, because one entry is enough to
// decide for the whole unit. User correlations only suppress the method phrase and add none of
// their own, while user data adds a phrase without affecting the method.
std::string xsideOptions() {
  std::string list;
  bool userCorrelations = false;
  bool userData = false;
  for (int k = 1; k <= 4; ++k) {
    // A negative value counts in this test but not in the next one, which needs a value above
    // zero.
    if (qpbund.JPIXSQ(k) != 0 || qpbund.JHIXSQ(k) != 0) userCorrelations = true;
    if (qpbund.JFIXSQ(k) > 0 || qpbund.JMIXSQ(k) > 0) userData = true;
  }
  // The method phrases are 12 characters, trailing blanks included.
  if (!userCorrelations && qcntrl.JSWXSQ > 0) {
    // Values 2 and 3 have their own names and every other positive value falls through to
    // PFR(1976). Zero and negative values never get here.
    addPhrase(list, qcntrl.JSWXSQ == 2   ? "NORV3 METHOD"
                    : qcntrl.JSWXSQ == 3 ? "E.S.D.U.    "
                                         : "PFR(1976)   ");
  }
  if (qairdv.JIDARQ == 1) addPhrase(list, "INLET DISTRIBUTION");
  if (userData) addPhrase(list, "USER INPUT DATA");
  if (qcntrl.JSWXRQ == 1) addPhrase(list, "RADIATION INCLUDED");
  return fixedText(list, kOptionsWidth);
}

// One printing of the page for the units system held in the working set. The sections take their
// numbers from the result arrays in a_ and their unit labels from f_, and send each block through
// write with a layout. A layout and its value list are matched purely by position, so a field
// added to one needs a value at the same place in the other.
class FinalPage : ResultPage {
 public:
  explicit FinalPage(const OutputWorkingSet& ws)
      : ResultPage(ws, qdvice.MVDUSQ), round_(qgtube.JSHTUQ == 0) {}

  // The order of the calls is the order on the paper, since each section simply continues below
  // the last line written. A fatal status changes only the status line; the three other sections
  // are still printed.
  void print(int status) {
    heading(status);
    performance();
    tubeDetails();
    xsideDetails();
  }

 private:
  void heading(int status);
  void performance();
  void tubeDetails();
  void xsideDetails();

  // True only when JSHTUQ is 0. In tubeDetails it selects both the formats and the values that go
  // into them, so the two choices have to stay in step.
  const bool round_;
};

void FinalPage::heading(int status) {
  const CaseCounts& n = ws_.counts;
  static const Layout& kTitle = layoutOf<
      R"L(1X, " INPUT FILE: ", A108, /, /, 1X, " FINAL RESULTS", /, 1X, " *************")L">();
  // The path is trimmed and then brought to exactly 108 characters, the width of the field, so a
  // longer path loses its end.
  write(kTitle, {fixedText(trimRight(qcntrl.inputPath), 108)});
  static const Layout& kTubeside = layoutOf<R"L(2X, "T-S OPTIONS:", A68, /)L">();
  write(kTubeside, {tubesideOptions()});
  static const Layout& kXside = layoutOf<R"L(2X, "X-S OPTIONS:", A68, /)L">();
  write(kXside, {xsideOptions()});
  static const Layout& kUnit =
      layoutOf<R"L(5X, I3, " PASS  ", I3, " ROW EXCHANGER", 2X, I3, " BUNDLE(S)/BAY", 1X, I3, )L"
               R"L(" BAY(S)/UNIT", 3X, A)L">();
  write(kUnit, {n.NTSPS, n.NTURW, n.NBNBY, n.NBYUN, frameText(n.JSHFA)});
  static const Layout& kSize =
      layoutOf<R"L(5X, "APPROX. OVERALL LENGTH/WIDTH/HEIGHT ", A4, 5X, 2(F7.2, "/"), F7.3)L">();
  write(kSize, {f_.length, a_.WDUNIT(7), a_.WDUNIT(8), a_.WDUNIT(6)});
  static const Layout& kDirections = layoutOf<
      R"L(5X, "TUBE INCL. ", F5.1, " DEG.", 3X, A, 4X, A, /, 5X, "X-SIDE FLOW DIRECTION ", )L"
      R"L(F5.1, " DEG.", 6X, A)L">();
  write(kDirections,
        {a_.WDUNIT(3), text(4), uBendText(ws_.texts), a_.WDGEOM(1), bankText(ws_.texts)});
  static const Layout& kSurface = layoutOf<
      R"L(5X, "TOTAL EXT.SURFACE AREA ", F9.2, 1X, A3, 2X, "RATIO(TOTAL/BARE)", 5X, F6.2, /, )L"
      R"L(5X, "EXT.SURF.AREA/BUNDLE   ", F9.2, 1X, A3, 2X, "BARE AREA/BUNDLE ", F9.2, 1X, A3)L">();
  // The values follow the layout and not the array order: total surface WDGEOM(4), ratio
  // WDGEOM(5), then the external area WDGEOM(3) and bare area WDGEOM(2) of one bundle. One label
  // serves all three areas.
  write(kSurface, {a_.WDGEOM(4), f_.bareArea, a_.WDGEOM(5), a_.WDGEOM(3), f_.bareArea, a_.WDGEOM(2),
                   f_.bareArea});

  static const Layout& kStatus = layoutOf<R"L(5X, 10("*"), A, 12("*"))L">();
  static const Layout& kError = layoutOf<R"L(5X, " -ERROR-", 56("-"))L">();
  // Each verdict writes one line. The iteration limit is looked at only for a suspect run, where
  // it chooses the wording; it has no effect on the other two verdicts here.
  switch (runVerdict(status)) {
  case RunVerdict::kFatal: write(kError, {}); break;
  case RunVerdict::kSuspect:
    write(kStatus, {fixedText(iterationLimitReached()
                                  ? " NOT FINAL RESULT. NO. OF ITERATIONS EXCEEDED"
                                  : " RESULTS HIGHLY SUSPECT",
                              50)});
    break;
  case RunVerdict::kSuccessful: {
    // The count replaces the XX, which stands in columns 31 and 32 after eight blanks and "RUN
    // SUCCESSFUL - WITH ". Changing any text before the XX means changing the 31 passed below.
    std::string message = fixedText("        RUN SUCCESSFUL - WITH XX WARNING(S)", 50);
    putWarningCount(message, 31, caseWarnings());
    write(kStatus, {message});
    break;
  }
  }
}

void FinalPage::performance() {
  const ResultArray& fl = a_.WDFLOW;
  const ResultArray& s = a_.WDSTRM;
  const ResultArray& h = a_.WDHEAT;
  const int system = ws_.KUNOP;

  static const Layout& kHeading = layoutOf<
      R"L(29X, "PERFORMANCE OF THE UNIT", /, 29X, 23("-"), /, T36, "TUBESIDE", T60, "X-SIDE", /, )L"
      R"L(T34, "INLET   OUTLET", T54, "INLET     OUTLET")L">();
  write(kHeading, {});
  static const Layout& kFlows =
      layoutOf<R"L(5X, "**FLOWRATES**", 8X, "UNITS ", A, /, )L"
               R"L(5X, "TOTAL FLUID FLOWING", T25, A, T35, F10.0, 12X, F10.0, /, )L"
               R"L(5X, "TOTAL GAS", T25, A, T35, F10.0, 12X, F10.0, /, )L"
               R"L(5X, "TOTAL VAPOUR     ", T25, A, T31, 2F9.1, 2X, 2F9.1, /, )L"
               R"L(5X, "TOTAL LIQUID     ", T25, A, T31, 2F9.1, 2X, 2F9.1, /, )L"
               R"L(5X, "CONDENSED/EVAPORATED ", T25, A, T35, F9.1, 12X, F9.1, /, )L"
               R"L(5X, "WATER SUBSTANCE ", T25, A, T35, F9.1, 12X, F9.1)L">();
  const std::string& m = f_.massFlow;
  // The X-side value of a flow sits ten places after its tube-side value, as in fl(1) and fl(11).
  // Gas, vapour and liquid rows differ in form: vapour and liquid have an inlet and an outlet on
  // each side and take four values, the other rows take two. The mass flow label is repeated
  // because every row prints it.
  write(kFlows, {fixedText(qcntrl.HEADNG(1), 30),
                 m,
                 fl(1),
                 fl(11),
                 m,
                 fl(2),
                 fl(12),
                 m,
                 fl(3),
                 fl(4),
                 fl(13),
                 fl(14),
                 m,
                 fl(5),
                 fl(6),
                 fl(15),
                 fl(16),
                 m,
                 fl(7),
                 fl(17),
                 m,
                 fl(8),
                 fl(18)});

  // The X-side "DP CALC." is the static pressure drop of the bundle that the
  // main page prints under the same label, in the unit of the second DP
  // label: the pass holds it in pascals (S.I.), inches of water (British) or
  // millimetres of water (Metric). The inlet-less-outlet difference of the
  // absolute pressures, which is 0 for a unit with fans, stays in the
  // interface file only.
  const double xsideChange =
      static_cast<double>(a_.WDPRES(20)) / (system == 1 ? 1000.0 : 1.0);
  // The S.I. and Metric pages name the pressure unit here, in the heading line of the stream
  // block, and print "(SEE ABOVE)" in the pressure row. The British page leaves this blank and
  // puts the unit in the row itself.
  const std::string note =
      british_ ? blankText(35) : " PRESSURE UNITS - " + f_.pressure + blankText(4);
  static const Layout& kStream = layoutOf<R"L(/, 5X, "**STREAM**", 8X, A, /, )L"
                                          R"L(5X, "TEMPERATURE ", A, T31, 2F9.1, 2X, 2F9.1, /, )L"
                                          R"L(5X, A, T31, 2F9.3, 2X, 2F9.3, /, )L"
                                          R"L(5X, "PRESSURE ", A, T31, 2F9.2, 2X, 2F9.2, /, )L"
                                          R"L(5X, "DP CALC.", 2A, T39, F10.4, 10X, F10.4, /, )L"
                                          R"L(5X, "VELOCITY", A, T31, 2F9.2, 2X, 2F9.2, /, )L"
                                          R"L(5X, "MOLECULAR WEIGHT", T35, F10.2, 12X, F10.2)L">();
  // Values run row by row, tube side before X-side. The pressure drop row has two unit labels, the
  // first for the tube side and the second for the X-side. In S.I. an X-side drop held as 125 Pa
  // is divided by 1000 and prints as 0.1250 under KPA.
  write(kStream, {note,
                  f_.temperature,
                  s(1),
                  s(2),
                  s(3),
                  s(4),
                  std::string(qcntrl.JPHARQ < 3 ? "QUALITY/HUM.RATIO " : "QUALITY "),
                  s(21),
                  s(22),
                  s(5),
                  s(6),
                  british_ ? f_.pressure : std::string("(SEE ABOVE)  "),
                  s(7),
                  s(8),
                  s(9),
                  s(10),
                  std::string(system == 1   ? "(BAR,    "
                              : system == 2 ? "(PSI,    "
                                            : "(KGF/CM2,"),
                  std::string(system == 1   ? "KPA)   "
                              : system == 2 ? "IN WG) "
                                            : "MM H2O)"),
                  s(11),
                  xsideChange,
                  f_.velocity,
                  s(13),
                  s(14),
                  s(15),
                  s(16),
                  s(17),
                  s(18)});

  // Heat loads: three decimals while the tube-side total is below 1000.
  const bool small = std::fabs(h(7)) < 1000.0f;
  // Both load layouts take the same values in the same order and differ only in decimals. The
  // tube-side total decides for all rows, X-side included: at 999.5 the page shows 999.500, at
  // 1500.4 it shows 1500. with no decimals.
  static const Layout& kLoads3 = layoutOf<
      R"L(/, 5X, "**HEAT LOADS** ", A8, /, 5X, A, T34, F11.3, 11X, F11.3, /, )L"
      R"L(5X, A, T34, F11.3, 11X, F11.3, /, 5X, A, T34, F11.3, 11X, F11.3, /, )L"
      R"L(5X, "TOTAL CALCULATED ", T34, F11.3, 11X, F11.3, /, 5X, A, T40, F11.3, "/", F5.2)L">();
  static const Layout& kLoads0 = layoutOf<
      R"L(/, 5X, "**HEAT LOADS** ", A8, /, 5X, A, T34, F11.0, 11X, F11.0, /, )L"
      R"L(5X, A, T34, F11.0, 11X, F11.0, /, 5X, A, T34, F11.0, 11X, F11.0, /, )L"
      R"L(5X, "TOTAL CALCULATED ", T34, F11.0, 11X, F11.0, /, 5X, A, T40, F11.0, "/", F5.2)L">();
  // The label and the second number both depend on this flag, h(23) belonging to the area ratio
  // and h(19) to the duty ratio. Testing it once keeps them from disagreeing.
  const bool areaRatio = showsAreaRatio();
  // The array holds the three tube-side regions in h(1) to h(3) and the X-side ones in h(4) to
  // h(6), while the page pairs them by region. Hence the order 1 and 4, 2 and 5, 3 and 6.
  write(small ? kLoads3 : kLoads0,
        {f_.heatLoad, fixedText("VAP/GAS PHASE REGION", 20), h(1), h(4),
         fixedText("TWO-PHASE REGION", 20), h(2), h(5), fixedText("LIQUID PHASE REGION", 20), h(3),
         h(6), h(7), h(8),
         std::string(areaRatio ? "TOTAL INPUT/AREA RATIO" : "TOTAL INPUT/DUTY RATIO"), h(18),
         areaRatio ? h(23) : h(19)});

  // The tab stops put the resistances under each other. The first row starts at column 31 with
  // nine columns and a slash, so its tube-side resistance begins at 41, and the X-side one at 61;
  // the fouling and wall rows use these same columns.
  static const Layout& kCoefficients =
      layoutOf<R"L(/, 5X, A, A, /, )L"
               R"L(5X, "COEFFICIENT/RESISTANCE", T31, F9.1, "/", F8.6, 2X, F9.1, "/", F8.6, /, )L"
               R"L(5X, "FOULING RESISTANCE", T41, F8.6, T61, F8.6, T71, /, )L"
               R"L(5X, "WALL RESISTANCE", T41, F8.6, T71, /, )L"
               R"L(5X, "OVERALL COEF/RESISTANCE", T42, F9.1, "/", F8.6, T71, /, )L"
               R"L(5X, "CLEAN COEF/RESISTANCE", T42, F9.1, "/", F8.6, T71, /, )L"
               R"L(5X, "EFF.MEAN TEMP.DIFF.", A, T44, F7.1, T71)L">();
  // The sequence jumps from h(17) to h(20) because h(18) and h(19) belong to the heat load block
  // above. Overall values are h(16) and h(17), clean values h(20) and h(21).
  write(kCoefficients,
        {std::string(qgtube.JSHTUQ <= 0 ? "**COEFFICIENTS (REFERRED TO BASE TUBE O.D.)** "
                                        : "**COEFFICIENTS (REFERRED TO BARE TUBE AREA)** "),
         f_.coefficient, h(9), h(10), h(11), h(12), h(13), h(14), h(15), h(16), h(17), h(20), h(21),
         f_.temperature, h(22)});
}

void FinalPage::tubeDetails() {
  const ResultArray& g = a_.WDGEOM;
  const ResultArray& t = a_.WDTUBE;
  const ResultArray& u = a_.WDUNIT;
  const ResultArray& s = a_.WDSTRM;
  const ResultArray& p = a_.WDPROP;
  const CaseCounts& n = ws_.counts;
  const std::string& sl = f_.smallLength;
  const int shape = qgtube.JSHTUQ;

  // The gap is 17 columns here and 22 in the plain heading. The five saved make up for the shape
  // word, so "**HEADER DETAILS**" starts in the same column either way.
  static const Layout& kShapeHeading =
      layoutOf<R"L(/, 5X, "**", A5, "TUBE DETAILS**", 17X, "**HEADER DETAILS**")L">();
  static const Layout& kHeading =
      layoutOf<R"L(/, 5X, "**TUBE DETAILS**", 22X, "**HEADER DETAILS**")L">();
  // Only shapes 1 and 2 have a word of their own; any other value takes the plain heading.
  if (shape == 1 || shape == 2) {
    write(kShapeHeading, {std::string(shape == 1 ? "OVAL " : "FLAT ")});
  } else {
    write(kHeading, {});
  }

  // This layout and its British twin read one common value list, so they must keep the same fields
  // in the same order. British units get a third decimal for the small lengths.
  static const Layout& kTubes =
      layoutOf<R"L(5X, "TOTAL NUMBER OF TUBES/BUNDLE", T35, I6, T65, "INLET    OTHER", /, )L"
               R"L(5X, "TUBE MATERIAL    ", A, T43, " HEADER TYPE", 8X, A, 5X, A, /, )L"
               R"L(5X, A, A4, F6.2, 3("/", F6.2), T43, " HEADER DEPTH ", A, 2F9.2, /, )L"
               R"L(5X, A, A4, F6.2, 3("/", F6.2), 4X, "**NOZZLE DETAILS**", /, )L"
               R"L(5X, "THK", A4, F6.2, 3("/", F6.2), T65, "INLET   OUTLET")L">();
  static const Layout& kTubesBritish =
      layoutOf<R"L(5X, "TOTAL NUMBER OF TUBES/BUNDLE", T35, I6, T65, "INLET    OTHER", /, )L"
               R"L(5X, "TUBE MATERIAL    ", A, T43, " HEADER TYPE", 8X, A, 5X, A, /, )L"
               R"L(5X, A, A4, F6.3, 3("/", F6.3), T43, " HEADER DEPTH ", A, 2F9.3, /, )L"
               R"L(5X, A, A4, F6.3, 3("/", F6.3), 4X, "**NOZZLE DETAILS**", /, )L"
               R"L(5X, "THK", A4, F6.3, 3("/", F6.3), T65, "INLET   OUTLET")L">();
  // The list is built in pieces because the diameter rows depend on the tube shape. Each row
  // alternates tube data on the left with header data on the right, so the header depths u(4) and
  // u(5) have to be added between the first and second tube row. Both branches add one label, one
  // unit and four numbers, which lets a single layout serve round and other tubes.
  FmtValues tubes{n.NTUBN, text(8), text(11), text(12)};
  if (round_) {
    tubes.add("OD ").add(sl).add(t(1)).add(g(9)).add(g(11)).add(g(13));
  } else {
    tubes.add("A1 ").add(sl).add(g(27)).add(g(28)).add(g(29)).add(g(30));
  }
  tubes.add(sl).add(u(4)).add(u(5));
  if (round_) {
    tubes.add("ID ").add(sl).add(t(2)).add(g(10)).add(g(12)).add(g(14));
  } else {
    tubes.add("A2 ").add(sl).add(g(39)).add(g(40)).add(g(41)).add(g(42));
  }
  tubes.add(sl).add(g(19)).add(g(20)).add(g(21)).add(g(22));
  write(british_ ? kTubesBritish : kTubes, tubes);

  static const Layout& kLengths = layoutOf<
      R"L(5X, "LENGTH(EFF/TOT) ", A, T26, F7.2, "/", F7.2, T43, " NUMBER OF NOZZLES  ", I7, I9, /, )L"
      R"L(5X, "TRAN/LONG PITCH ", A, T26, F7.2, "/", F7.2, T43, " NOZZLE I.D.  ", A, 2F9.2, /, )L"
      R"L(5X, "TUBE PITCH", A, "/ANGLE", T26, F7.2, "/", F7.2, T43, " HOM.VELOCITY", A, F6.2, 1X, )L"
      R"L(F8.2, /, 5X, "WALL CONDUCT.  ", A, T34, F7.2, T43, " RHO V2", A, 2F9.2)L">();
  // Pitches and nozzle diameters gain a decimal in British units, while the tube length, the angle
  // and the velocities keep two.
  static const Layout& kLengthsBritish = layoutOf<
      R"L(5X, "LENGTH(EFF/TOT) ", A, T26, F7.2, "/", F7.2, T43, " NUMBER OF NOZZLES  ", I7, I9, /, )L"
      R"L(5X, "TRAN/LONG PITCH ", A, T26, F7.3, "/", F7.3, T43, " NOZZLE I.D.  ", A, 2F9.3, /, )L"
      R"L(5X, "TUBE PITCH", A, "/ANGLE", T26, F7.3, "/", F7.2, T43, " HOM.VELOCITY", A, F6.2, 1X, )L"
      R"L(F8.2, /, 5X, "WALL CONDUCT.  ", A, T34, F7.2, T43, " RHO V2", A, 2F9.2)L">();
  // RHO V2 is worked out here and not read from the results. Each call combines the quality
  // printed in the stream block, s(21) or s(22), with the homogeneous velocity of the same nozzle,
  // s(19) or s(20), and two properties of that end. Inlet and outlet indices must not be mixed.
  write(british_ ? kLengthsBritish : kLengths,
        {f_.length,
         t(6),
         t(18),
         n.NNZIN,
         n.NNZOT,
         sl,
         t(9),
         t(12),
         sl,
         u(9),
         u(10),
         sl,
         t(44),
         t(45),
         f_.velocity,
         s(19),
         s(20),
         f_.conductivity,
         t(15),
         std::string(british_ ? " (LB/FT S2)" : " (KG/M S2) "),
         nozzleRhoV2(s(21), s(19), p(1), p(11)),
         nozzleRhoV2(s(22), s(20), p(2), p(12))});

  const std::array<int, 4> rows = finGroupRows(n);
  // The type of the first fin group sets the row label for all four columns. Both labels have 12
  // characters, the width of their field.
  const std::string tipText = qgtube.JTPFNQ(1) == 7 ? "PLATE LENGTH" : "TIP DIAMETER";
  // The fin table: the heading, types and materials, then the tip and
  // height lines of round tubes or the outline and height lines of the
  // others; British units start FOURTH one column earlier.
  const std::string head =
      std::string(R"L(/, 5X, "**FINS(ROWS)**", 7X, "FIRST(", I2, ")", 4X, )L") +
      R"L("SECOND(", I2, ")", 5X, "THIRD(", I2, ")", )L" + (british_ ? "3X" : "4X") +
      R"L(, "FOURTH(", I2, ")", /, 5X, "TYPE", 12X, 4A14, /, )L"
      R"L(5X, "MATERIAL ", 2X, A19, 3A14, /, )L";
  // Types come first and materials second, each for fin groups one to four. The entry numbers jump
  // from 7 to 18 and from 10 to 20 because groups three and four sit further down the translation
  // table. The first column of each row ends at column 35 and the others follow every 14.
  FmtValues fins{rows[0],  rows[1],  rows[2], rows[3],  text(6),  text(7),
                 text(18), text(19), text(9), text(10), text(20), text(21)};
  // The number rows depend on the tube shape, and for round tubes on the units as well. The body
  // is therefore put together here, and each branch adds exactly the values that its own rows
  // read.
  std::string body;
  if (round_) {
    body = british_ ? R"L(5X, A12, 2X, A4, F12.3, 3(F14.3), /, )L"
                      R"L(5X, "FIN HEIGHT", 4X, A4, F12.3, 3(F14.3))L"
                    : R"L(5X, A12, 2X, A4, F12.2, 3(F14.2), /, )L"
                      R"L(5X, "FIN HEIGHT", 4X, A4, F12.2, 3(F14.2))L";
    fins.add(tipText).add(sl).add(t(4)).add(t(5)).add(t(35)).add(t(36));
  } else {
    // These rows have fixed labels, so no label value is added as for round tubes. Two decimals
    // are used in every units system.
    body = R"L(5X, "MAJOR AXIS", 4X, A4, F12.2, 3(F14.2), /, )L"
           R"L(5X, "MINOR AXIS", 4X, A4, F12.2, 3(F14.2), /, )L"
           R"L(5X, "AVE.FIN HGHT", 2X, A4, F12.2, 3(F14.2))L";
    fins.add(sl).add(g(23)).add(g(24)).add(g(25)).add(g(26));
    fins.add(sl).add(g(35)).add(g(36)).add(g(37)).add(g(38));
  }
  // The fin height is the last row of both bodies, so its values are added once, after the branch.
  // Adding them earlier would shift them into the tip or axis rows.
  fins.add(sl).add(t(24)).add(t(25)).add(t(46)).add(t(47));
  // The layout is assembled from run-time text and so is made anew on each call, unlike the static
  // layouts of the other blocks.
  write(Layout(head + body), fins);

  static const Layout& kFinDetails = layoutOf<R"L(5X, "MEAN THICKNESS", A4, F12.3, 3(F14.3), /, )L"
                                              R"L(5X, "FREQUENCY ", 4X, A5, F11.1, 3(F14.1), /, )L"
                                              R"L(5X, A, A4, F12.2, 3(F14.2), /, )L"
                                              R"L(5X, "CONDUCT.", A, T26, F10.2, 3(F14.2), /, )L"
                                              R"L(5X, "SURFACE EFFECTIVENESS", F9.3, 3(F14.3))L">();
  // Differs from the other layout only in the root row, which gets three decimals here.
  static const Layout& kFinDetailsBritish =
      layoutOf<R"L(5X, "MEAN THICKNESS", A4, F12.3, 3(F14.3), /, )L"
               R"L(5X, "FREQUENCY ", 4X, A5, F11.1, 3(F14.1), /, )L"
               R"L(5X, A, A4, F12.3, 3(F14.3), /, )L"
               R"L(5X, "CONDUCT.", A, T26, F10.2, 3(F14.2), /, )L"
               R"L(5X, "SURFACE EFFECTIVENESS", F9.3, 3(F14.3))L">();
  // Columns three and four of each row come from later places in WDTUBE, so the indices are not
  // consecutive: the thickness row reads t(7), t(8), t(37) and t(38). The root row changes its
  // label with the tube shape but reads the same four values.
  write(british_ ? kFinDetailsBritish : kFinDetails,
        {sl,
         t(7),
         t(8),
         t(37),
         t(38),
         f_.finFrequency,
         t(10),
         t(11),
         t(39),
         t(40),
         std::string(round_ ? "ROOT DIAMETER " : "FIN ROOT THK. "),
         sl,
         t(3),
         t(33),
         t(34),
         t(43),
         f_.conductivity,
         t(16),
         t(17),
         t(41),
         t(42),
         t(13),
         t(14),
         t(19),
         t(20)});
}

// Most lines pair a fan or air quantity on the left with a pressure drop or accessory on the
// right. The value lists therefore switch between WDFANS and WDPRES within a line.
void FinalPage::xsideDetails() {
  const ResultArray& fans = a_.WDFANS;
  const ResultArray& dp = a_.WDPRES;
  const ResultArray& s = a_.WDSTRM;
  const ResultArray& w = a_.WDWGHT;
  const CaseCounts& n = ws_.counts;
  const std::string& xdp = f_.xsideDrop;

  static const Layout& kDraught = layoutOf<
      R"L(/, 5X, "**X-SIDE AND FAN DETAILS PLUS ACCESSORIES**", /, 5X, "TYPE OF DRAUGHT", T36, A, )L"
      R"L(T43, " DRIVE EFFICIENCY (0/0)", 4X, F9.1)L">();
  write(kDraught, {text(13), fans(4)});
  static const Layout& kFans = layoutOf<
      R"L(5X, "NUMBER OF FANS/BAY", T41, I2, T43, " FAN EFFICIENCY   (0/0)", 4X, F9.1)L">();
  write(kFans, {n.NFABY, fans(5)});

  static const Layout& kVolume = layoutOf<
      R"L(5X, A, "(ACT/STD) ", A, T32, F5.1, "/", F5.1, " BUNDLE P.D.", 6X, A, T71, F8.1, /, )L"
      R"L(5X, "FACE VEL.(ACT/STD)", 3X, A, T32, F5.1, "/", F5.1, " TOTAL STATIC P.D.", A, T71, )L"
      R"L(F8.1)L">();
  // Volume flows lose their decimal in this layout. Five columns with one decimal hold at most
  // 999.9, and without decimals they hold up to 9999. before the field overflows.
  static const Layout& kVolumeBritish = layoutOf<
      R"L(5X, A, "(ACT/STD)", A, T32, F5.0, "/", F5.0, " BUNDLE P.D.", 6X, A, T71, F8.1, /, )L"
      R"L(5X, "FACE VEL.(ACT/STD)", 2X, A, T32, F5.1, "/", F5.1, " TOTAL STATIC P.D.", A, T71, )L"
      R"L(F8.1)L">();
  // A bay without fans has no volume per fan, so the row is then labelled per bundle; the same two
  // array values are printed in both cases. The total static drop dp(20) is the number that
  // performance prints as the X-side DP CALC., but here it is not divided, so in S.I. 125 on this
  // line is 0.1250 there.
  write(british_ ? kVolumeBritish : kVolume,
        {std::string(n.NFABY != 0 ? "VOLUME/FAN" : "VOL/BUNDLE"), f_.volumeFlow, fans(10), fans(30),
         xdp, dp(9), f_.velocity, fans(11), fans(29), xdp, dp(20)});

  static const Layout& kFan = layoutOf<
      R"L(5X, "FAN DIAM.", A, "/COVERAGE(%)", F6.2, "/", F5.1, " LOUVRE P.D.", 6X, A, T71, F8.1, )L"
      R"L(/, 5X, "SUMMER/WINTER DES.TEMP.", A, F5.0, "/", F5.0, " LOUVRE TYPE ", T70, A, /, )L"
      R"L(5X, "ABSORBED POWER/FAN-SUMMER ", A, T36, F7.2, " STEAM COIL P.D.  ", A, T71, F8.1, /, )L"
      R"L(5X, "ABSORBED POWER/FAN-WINTER ", A, T36, F7.2, " OTHER P.D.", 7X, A, T71, F8.1)L">();
  // Summer and winter values lie apart in the array: temperatures at 15 and 19, powers at 20 and
  // 24. The drops on the right are louvre dp(10), steam coil dp(8) and other dp(21).
  write(kFan, {f_.length, fans(3), fans(31), xdp, dp(10), f_.temperature, fans(15), fans(19),
               text(15), f_.power, fans(20), xdp, dp(8), f_.power, fans(24), xdp, dp(21)});
  static const Layout& kStandard =
      layoutOf<R"L(5X, "STANDARD CONDITIONS: ", F5.3, A, 1X, F4.1, A, 1X, F6.3, A)L">();
  // The page order is density, temperature, pressure, but the array holds pressure at 33 and
  // temperature at 34. The swapped indices are needed to match the unit labels.
  write(kStandard, {fans(32), f_.density, fans(34), f_.temperature, fans(33), f_.pressure});

  static const Layout& kWeightHeading =
      layoutOf<R"L(/, 5X, 18("*"), "WEIGHT ESTIMATION (BUNDLE DETAILS ONLY)", 18("*"))L">();
  write(kWeightHeading, {});
  static const Layout& kDensities = layoutOf<
      R"L(5X, "TUBE DENSITY", T23, A, T33, F8.0, T44, "HEADER DENSITY", T61, A, T71, F8.0, /, )L"
      R"L(5X, "FIN1 DENSITY", T23, A, T33, F8.0, T44, "FIN2 DENSITY", T61, A, T71, F8.0, /, )L"
      R"L(5X, "FIN3 DENSITY", T23, A, T33, F8.0, T44, "FIN4 DENSITY", T61, A, T71, F8.0)L">();
  // The unit labels start one column earlier here, which gives them 11 columns before the number
  // instead of 10. The numbers stay in the same columns in both layouts.
  static const Layout& kDensitiesBritish = layoutOf<
      R"L(5X, "TUBE DENSITY", T22, A, T33, F8.0, T44, "HEADER DENSITY", T60, A, T71, F8.0, /, )L"
      R"L(5X, "FIN1 DENSITY", T22, A, T33, F8.0, T44, "FIN2 DENSITY", T60, A, T71, F8.0, /, )L"
      R"L(5X, "FIN3 DENSITY", T22, A, T33, F8.0, T44, "FIN4 DENSITY", T60, A, T71, F8.0)L">();
  const std::string& d = f_.density;
  // The header density is s(28), after those of the four fins in s(24) to s(27), yet it is printed
  // second, beside the tube density.
  write(british_ ? kDensitiesBritish : kDensities,
        {d, s(23), d, s(28), d, s(24), d, s(25), d, s(26), d, s(27)});
  static const Layout& kWeights = layoutOf<
      R"L(5X, "BUNDLE (DRY)", T26, A, T34, F8.1, T44, "UNIT (DRY)", T64, A, T72, F8.1, /, )L"
      R"L(5X, "BUNDLE (WITH WATER)", T26, A, T34, F8.1, T44, "UNIT (WITH WATER)", T64, A, T72, )L"
      R"L(F8.1)L">();
  const std::string& m = f_.mass;
  // The layout goes across the page, bundle then unit, while the array keeps the two bundle
  // weights together before the two unit weights. The dry line therefore takes w(7) and w(9), and
  // the line with water w(8) and w(10).
  write(kWeights, {m, w(7), m, w(9), m, w(8), m, w(10)});
  static const Layout& kRule = layoutOf<R"L(5X, 76("-"))L">();
  write(kRule, {});
}

}  // namespace

// The page object lives for this one call. The status is handed on by value, so printing leaves
// the caller's status as it was.
void WRTFRP(const OutputWorkingSet& ws, int& status) { FinalPage(ws).print(status); }

}  // namespace keld::engine
