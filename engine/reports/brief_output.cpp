// The brief output WRTBRF: a 78-column box on the summary output with the
// exchanger, its performance and the run status, and three footnote lines
// that give the units of the whole box.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/reports/result_pages.h"

namespace keld::engine {

namespace {

// Fin-type abbreviations by fin type 0 to 15.
constexpr std::array<std::string_view, 16> kFinTypes = {
    "UNSET",   "INTEGRAL", "G-FIN",   "MD.G-FIN", "L.FIN",    "BI-METAL", "SH.GRVED", "T-I-P",
    "PL.TUBE", "NOT USED", "LOW FIN", "CIR.STUD", "RECT.STD", "ELL.STUD", "LEN.STUD", "CHAM.STD"};

// Calculation mode texts by JOPTNQ 0 to 9.
constexpr std::array<std::string_view, 10> kModes = {"TUBESIDE OUTLET TEMPERATURE",
                                                     "TUBESIDE INLET TEMPERATURE",
                                                     "NATURAL CONVECTION",
                                                     "TUBESIDE FLOWRATE",
                                                     "X-SIDE FLOWRATE",
                                                     "TUBESIDE FOULING RESISTANCE",
                                                     "X-SIDE FACE VELOCITY",
                                                     "X-SIDE BUNDLE PRESSURE DROP",
                                                     "CHECKING OPTION",
                                                     "STANDARD SIMULATION"};

// Unit footnotes of the S.I., British and Metric boxes.
constexpr std::array<std::array<std::string_view, 3>, 3> kFootnotes = {{
    {"Length,mm  Frequency,/m  Area,m2  Pressure,bar(abs)  Temperature,C",
     "Mass Flow,kg/h  Pressure Loss,bar  Coefficient,W/m2 K",
     "Resistance,K m2/W  EMTD,C  Heat Load,kW  Power,kW  Weight,kg"},
    {"Length,in  Frequency,/in  Area,ft2  Pressure,psia  Temperature,F",
     "Mass Flow,lb/h  Pressure Loss,psi  Coefficient,Btu/h ft R",
     "Resistance,h ft R/Btu  EMTD,F  Heat Load,Btu/hr  Power,HP  Weight,lb"},
    {"Length,mm  Frequency,/m  Area,m2  Pressure,kgf/cm2(abs)  Temperature,C",
     "Mass Flow,kg/h  Pressure Loss,kgf/cm2  Coefficient,kcal/h m2 C",
     "Resistance,h m2 C/kcal  EMTD,C  Heat Load,kcal/hr  Power,W  Weight,kg"},
}};

// Factors from the pass's X-side pressure-drop unit (Pa, inches of water,
// millimetres of water) to the box's pressure-loss unit (bar, psi, kgf/cm2).
constexpr double kPascalToBar = 1.0e-5;
// Half an inch of water becomes 0.5 x 0.036127 = 0.0181 psi.
constexpr double kInchWaterToPsi = 0.036127;
// One millimetre of water is 1 kgf/m2, and a square metre has 10000 cm2.
constexpr double kMillimetreWaterToKgfCm2 = 1.0e-4;

// The label starts at column 5 and its 17 characters reach column 21. Many layouts then tab back
// to column 13 or 14 and write over the padding, so on those lines only the first eight or nine
// characters of a label survive.
std::string rowLabel(std::string_view text) { return fixedText(text, 17); }
// From column 36 these 18 characters reach column 53; layouts that tab to 44, 46, 49, 51 or 52
// overwrite the tail, so a longer label text can lose its end.
std::string valueLabel(std::string_view text) { return fixedText(text, 18); }

// The range is tested before the cast to an unsigned index, so -1 or 16 prints entry 0, "UNSET",
// instead of reading outside the table.
std::string finType(int code) {
  const bool known = code >= 0 && code < static_cast<int>(kFinTypes.size());
  return fixedText(kFinTypes[known ? static_cast<std::size_t>(code) : 0], 8);
}

// A layout with the decimals `d` written over each "#" of `text`.
Layout withDecimals(std::string text, int d) {
  // Adding d to '0' gives a single digit, so d must be 0 to 9. With d = 2, "4F7.#" becomes
  // "4F7.2"; a "#" meant as literal text would be replaced too.
  std::replace(text.begin(), text.end(), '#', static_cast<char>('0' + d));
  return Layout(text);
}

// The comparison is signed: -500 does not count as at least 100, and a NaN never does.
bool anyAtLeast(std::initializer_list<float> values, float limit) {
  return std::any_of(values.begin(), values.end(), [limit](float v) { return v >= limit; });
}

}  // namespace

// Prints the box from top to bottom, one write per line, so the order of the calls is the order on
// the page. Most lines pair an item of the geometry on the left with a process or performance
// value on the right. The results are printed as the pass holds them, apart from the X-side loss,
// tube length and fan powers, which are converted here. The call also changes ws: tiny region
// loads in WDHEAT are set to zero.
void WRTBRF(OutputWorkingSet& ws, int& status) {
  const int unit = qdvice.MSUM1Q;
  auto write = [unit](const Layout& layout, const FmtValues& values) {
    writeFormatted(unit, layout, values);
  };
  ResultArrays& a = ws.arrays;
  const ResultArray& g = a.WDGEOM;
  const ResultArray& s = a.WDSTRM;
  const ResultArray& t = a.WDTUBE;
  const ResultArray& fl = a.WDFLOW;
  // Not const like its neighbours, because the loop below writes to it.
  ResultArray& h = a.WDHEAT;
  const CaseCounts& n = ws.counts;
  const int system = ws.KUNOP;
  // Round tubes and the others keep their dimensions in different result slots; this flag picks
  // the slots and the matching labels, and adds one line to the box for tubes that are not round.
  const bool round = qgtube.JSHTUQ <= 0;
  // The first fin group alone decides; code 7 is the "T-I-P" entry of kFinTypes.
  const bool plateFins = qgtube.JTPFNQ(1) == 7;
  const QCNTRL& c = qcntrl;

  // Region heat loads too small to show are zero here and on the later
  // pages of the pass.
  for (int i = 1; i <= 6; ++i) {
    // This has to come before the region lines are printed: a load of -1e-6 would otherwise count
    // as negative in regionDecimals and cost its line a decimal.
    if (std::fabs(h(i)) < 1.0e-5f) h(i) = 0.0f;
  }
  // Derived values in double precision: no product of a result can overflow.
  const double xsideDrop = a.WDPRES(20);
  // Any system other than 1 or 2 is taken as Metric, here and in the choice of power factor and
  // footnotes, so that values and printed units agree. In system 1 a drop of 150 Pa becomes 0.0015
  // bar.
  double xsideLoss = xsideDrop * kMillimetreWaterToKgfCm2;
  if (system == 1) xsideLoss = xsideDrop * kPascalToBar;
  if (system == 2) xsideLoss = xsideDrop * kInchWaterToPsi;
  // Feet become inches in the British box, metres become millimetres in the other two: 30 gives
  // 360 in, 9.144 gives 9144 mm.
  const double tubeLength = static_cast<double>(t(6)) * (system == 2 ? 12.0 : 1000.0);
  // The Metric box declares its powers in watts; the pass holds kilowatts.
  const double powerFactor = system == 1 || system == 2 ? 1.0 : 1000.0;

  static const Layout& kTitle =
      layoutOf<R"L(1X, "VELRA KELD ", A4, "  Brief Output", /, 1X, "INPUT FILE: ", A108)L">();
  write(kTitle, {fixedText(c.releaseYear(), 4), fixedText(trimRight(c.inputPath), 108)});
  // The corners stand in columns 3 and 78, in line with the "|" that the other layouts place
  // there.
  static const Layout& kRule = layoutOf<R"L(2X, "+", 74("-"), "+")L">();
  write(kRule, {});
  static const Layout& kRun =
      layoutOf<R"L(2X, "|", T6, "Title: ", A, T50, "Run: ", A, T63, "Item: ", A, T78, "|")L">();
  write(kRun, {fixedText(c.ITMTTL, 52), fixedText(c.RUNID, 5), fixedText(c.ITMTAG, 8)});
  write(kRule, {});

  // An option outside 0 to 9 prints a blank mode. The width of 27 is that of the longest text in
  // kModes, so none is cut.
  const int option = c.JOPTNQ;
  const std::string mode = fixedText(option >= 0 && option < static_cast<int>(kModes.size())
                                         ? kModes[static_cast<std::size_t>(option)]
                                         : std::string_view{},
                                     27);
  static const Layout& kMode =
      layoutOf<R"L(2X, "|", T5, "CALCULATION MODE:", 1X, A, T54, "RUN DATE: ", A, T78, "|")L">();
  write(kMode, {mode, fixedText(c.runDate, 11)});
  static const Layout& kBundles =
      layoutOf<R"L(2X, "|", T5, A, 4X, I2, "/", I2, T58, "TIME: ", A, T69, "HRS", T78, "|")L">();
  write(kBundles, {rowLabel("Bundles/Bays"), n.NBNBY, n.NBYUN, fixedText(c.runTime, 4)});
  static const Layout& kFans =
      layoutOf<R"L(2X, "|", T5, A, 4X, I2, "/", A, T54, "TUBESIDE       X-SIDE", T78, "|")L">();
  write(kFans, {rowLabel("Fans/Draught"), n.NFABY, optionText(ws.texts, 13)});
  // The four numbers in brackets are the rows of each fin group, printed after the bundle's row
  // count NTURW.
  const std::array<int, 4> rows = finGroupRows(n);
  static const Layout& kRows = layoutOf<
      R"L(2X, "|", T5, A, T23, I2, "(", I2, 3("/", I2), ")", T54, "IN    OUT     IN    OUT", )L"
      R"L(T78, "|")L">();
  write(kRows, {rowLabel("Rows(Fin 1/2/3/4)"), n.NTURW, rows[0], rows[1], rows[2], rows[3]});

  // The largest of the four pressures sets the decimals for all of them, so that each keeps a
  // blank before it in its seven columns: 1234.5, 123.45 and 12.345 all take six characters.
  const int pressureDecimals = anyAtLeast({s(7), s(8), s(9), s(10)}, 1000.0f)  ? 1
                               : anyAtLeast({s(7), s(8), s(9), s(10)}, 100.0f) ? 2
                                                                               : 3;
  write(withDecimals(R"L(2X, "|", T5, A, 2X, I4, "/", I2, T36, A, T49, 4F7.#, T78, "|")L",
                     pressureDecimals),
        {rowLabel("Tubes/Passes"), n.NTUBN, n.NTSPS, valueLabel("Pressure"), s(7), s(8), s(9),
         s(10)});
  static const Layout& kMaterial =
      layoutOf<R"L(2X, "|", T5, A, T20, A, T36, A, T49, 4F7.1, T78, "|")L">();
  write(kMaterial, {rowLabel("Tube Material"), optionText(ws.texts, 8), valueLabel("Temperature"),
                    s(1), s(2), s(3), s(4)});

  // For tubes that are not round these are the major axes, under the label "Maj.Axis".
  const std::array<float, 4> outside = round ? std::array<float, 4>{t(1), g(9), g(11), g(13)}
                                             : std::array<float, 4>{g(27), g(28), g(29), g(30)};
  // For tubes that are not round this holds no inner diameter but the values printed as
  // "Min.Axis".
  const std::array<float, 4> inside = round ? std::array<float, 4>{t(2), g(10), g(12), g(14)}
                                            : std::array<float, 4>{g(39), g(40), g(41), g(42)};
  // Four columns hold 25.4, but 114.3 needs five, so one value of 100 or more turns the whole line
  // to no decimals and prints 114. with its point.
  auto diameterDecimals = [](const std::array<float, 4>& v) {
    return anyAtLeast({v[0], v[1], v[2], v[3]}, 100.0f) ? 0 : 1;
  };
  write(withDecimals(R"L(2X, "|", T5, A, T14, F4.#, 3("/", F4.#), T36, A, T51, F5.2, F7.2, )L"
                     R"L(2F7.3, T78, "|")L",
                     diameterDecimals(outside)),
        {rowLabel(round ? "Tube OD" : "Maj.Axis"), outside[0], outside[1], outside[2], outside[3],
         valueLabel(c.JPHARQ == 3 ? "Quality" : "Qual./Humidity"), s(21), s(22), s(5), s(6)});
  write(withDecimals(R"L(2X, "|", T5, A, T14, F4.#, 3("/", F4.#), T36, A, T53, F9.1, 4X, F9.1, )L"
                     R"L(T78, "|")L",
                     diameterDecimals(inside)),
        {rowLabel(round ? "Tube ID" : "Min.Axis"), inside[0], inside[1], inside[2], inside[3],
         valueLabel("Mass Flow"), fl(1), fl(11)});

  static const Layout& kPitch =
      layoutOf<R"L(2X, "|", T5, A, 2X, F5.2, "/", F5.2, T36, A, T53, F8.3, 4X, F9.4, T78, "|")L">();
  static const Layout& kWidePitch =
      layoutOf<R"L(2X, "|", T5, A, 2X, F5.1, "/", F5.1, T36, A, T53, F9.3, 4X, F9.4, T78, "|")L">();
  // F5.2 ends at 99.99, so if either pitch reaches 100 both lose a decimal: 127.0 fits five
  // columns, 127.00 does not. The wide layout also gives the tubeside loss one more column, which
  // moves the X-side figure one to the right.
  write(anyAtLeast({t(9), t(12)}, 100.0f) ? kWidePitch : kPitch,
        {rowLabel("Pitch Trans/Long"), t(9), t(12), valueLabel("Pressure Loss"), s(11), xsideLoss});
  static const Layout& kLength =
      layoutOf<R"L(2X, "|", T5, A, F6.0, "/", F6.0, T36, A, T53, F9.1, 3X, F9.1, T78, "|")L">();
  write(kLength,
        {rowLabel("Tube Len/Bund.Wid"), tubeLength, g(7), valueLabel("Coefficient"), h(9), h(11)});
  static const Layout& kFinTypes12 = layoutOf<
      R"L(2X, "|", T5, A, T13, " 1 ", A, " 2 ", A, T36, A, T54, F9.6, 3X, F9.6, T78, "|")L">();
  write(kFinTypes12, {rowLabel("Fin Type"), finType(qgtube.JTPFNQ(1)), finType(qgtube.JTPFNQ(2)),
                      valueLabel("Fouling Resistance"), h(13), h(14)});
  // Asked once and used for both the label and the second number, so the two cannot disagree.
  const bool areaRatio = showsAreaRatio();
  static const Layout& kFinTypes34 = layoutOf<
      R"L(2X, "|", T5, A, T13, " 3 ", A, " 4 ", A, T36, A, 5X, F6.1, A, F6.2, T78, "|")L">();
  write(kFinTypes34, {rowLabel("Fin Type"), finType(qgtube.JTPFNQ(3)), finType(qgtube.JTPFNQ(4)),
                      valueLabel(areaRatio ? "EMTD/Area Ratio" : "EMTD/Duty Ratio"), h(22), "/",
                      areaRatio ? h(23) : h(19)});

  // The second pair of axes takes the place of the round tube's "Fin OD" line: the major axes
  // here, the minor axes on the next line.
  if (!round) {
    write(withDecimals(R"L(2X, "|", T5, A, T14, F4.#, 3("/", F4.#), T78, "|")L",
                       anyAtLeast({g(23), g(24), g(25), g(26)}, 100.0f) ? 0 : 1),
          {fixedText("Maj.Axis", 10), g(23), g(24), g(25), g(26)});
  }
  const std::array<float, 4> fin = round ? std::array<float, 4>{t(4), t(5), t(35), t(36)}
                                         : std::array<float, 4>{g(35), g(36), g(37), g(38)};
  const std::array<float, 4> tips{t(4), t(5), t(35), t(36)};
  const bool smallTip =
      !plateFins && std::any_of(tips.begin(), tips.end(), [](float v) { return v < 100.0f; });
  // One line serves three cases. The label follows the same two flags as the values and decimals
  // chosen above, so a new case has to be added in each of those places.
  write(withDecimals(R"L(2X, "|", T5, A, T14, F4.#, 3("/", F4.#), T36, A, T44, A, T58, F7.1, )L"
                     R"L("/", F7.1, T78, "|")L",
                     smallTip ? 1 : 0),
        {rowLabel(!round      ? "Min.Axis"
                  : plateFins ? "Pl.Length"
                              : "Fin OD"),
         fin[0], fin[1], fin[2], fin[3], valueLabel("O/A HTC"), valueLabel("(Clean/Dirty)"), h(20),
         h(16)});
  // The size of h(7) alone sets the decimals for both loads, whatever its sign: 950.5 prints as
  // 950.500, 1250.4 as 1250. and leaves the nine columns free for large Btu/hr figures.
  write(withDecimals(R"L(2X, "|", T5, A, T14, F4.2, 3("/", F4.2), T36, A, F9.#, 3X, F9.#, )L"
                     R"L(T78, "|")L",
                     std::fabs(h(7)) < 1000.0f ? 3 : 0),
        {rowLabel("Fin Thk."), t(7), t(8), t(37), t(38), valueLabel("Heat Load"), h(7), h(8)});
  // The region loads keep their sign: a side that takes heat has negative
  // loads, and an E8.2 field has no column for the sign, so a line with a
  // negative load prints its three loads with one decimal less.
  auto regionDecimals = [&h](int first) {
    // At two decimals 1250 fills the eight columns as 1.25E+03; -1200 needs the sign, so it prints
    // as -1.2E+03. The argument is the first of three neighbouring slots, 1 for the TS line and 4
    // for the XS line.
    return h(first) < 0.0f || h(first + 1) < 0.0f || h(first + 2) < 0.0f ? 1 : 2;
  };
  // In Fortran formats a 1P scale stays in force for the fields after it and would multiply F
  // values by ten, so it stands behind the fin frequencies. Three E8 fields and two slashes from
  // column 52 end at column 77, which puts the closing "|" in 78 without a tab.
  write(withDecimals(R"L(2X, "|", T5, A, T14, F4.0, 3("/", F4.0), T36, "TS ", A, T52, 1P, )L"
                     R"L(E8.#, "/", E8.#, "/", E8.#, "|")L",
                     regionDecimals(1)),
        {rowLabel("Fin Frq."), t(10), t(11), t(39), t(40), valueLabel("Vap/2-Ph/Liq"), h(1), h(2),
         h(3)});
  write(withDecimals(R"L(2X, "|", T5, A, 2X, F9.1, T36, "XS ", A, T52, 1P, E8.#, "/", E8.#, "/", )L"
                     R"L(E8.#, "|")L",
                     regionDecimals(4)),
        {rowLabel("Total Ex.Area"), g(4), valueLabel("Gas/2-Ph/Liq"), h(4), h(5), h(6)});
  // F7.1 just holds five digits before the point: a fan power of 22.5 kW prints as 22500.0 in the
  // Metric box.
  static const Layout& kRatio = layoutOf<
      R"L(2X, "|", T5, A, 4X, F7.2, T36, A, T46, "(Summer/Winter)", T62, F7.1, "/", F7.1, )L"
      R"L(T78, "|")L">();
  write(kRatio, {rowLabel("Ratio(Total/Bare)"), g(5), valueLabel("Fan Power"),
                 static_cast<double>(a.WDFANS(20)) * powerFactor,
                 static_cast<double>(a.WDFANS(24)) * powerFactor});
  static const Layout& kWeight = layoutOf<
      R"L(2X, "|", T5, "Unit Weight (Dry)", T25, F8.1, T36, "Unit Weight (With Water)", T62, )L"
      R"L(F8.1, T78, "|")L">();
  write(kWeight, {a.WDWGHT(9), a.WDWGHT(10)});
  write(kRule, {});

  // Each of the three texts is 40 characters long; the error text gets there with 7 characters and
  // 33 dashes.
  std::string verdict;
  switch (runVerdict(status)) {
  case RunVerdict::kFatal: verdict = "-ERROR-" + std::string(33, '-'); break;
  case RunVerdict::kSuspect:
    verdict = fixedText("RESULTS SUSPECT - SEE WARNING MESSAGES", 40);
    break;
  case RunVerdict::kSuccessful:
    verdict = fixedText("RUN SUCCESSFUL - WITH XX WARNING(S)", 40);
    // Counted from 1, position 23 is the first X of "XX", so rewording the text in front of it
    // means changing this number.
    putWarningCount(verdict, 23, caseWarnings());
    break;
  }
  // The text starts in column 6, so 72 characters fill the box up to column 77, just before the
  // border.
  static const Layout& kBoxText = layoutOf<R"L(2X, "|", T6, A, T78, "|")L">();
  write(kBoxText, {verdict});
  write(kRule, {});
  const auto& notes = kFootnotes[static_cast<std::size_t>(system == 1 ? 0 : system == 2 ? 1 : 2)];
  for (std::string_view note : notes)
    write(kBoxText, {fixedText(note, 72)});
  write(kBoxText,
        {fixedText(round ? "NOTE: COEFFICIENTS AND RESISTANCES REFERRED TO BASE TUBE O.D."
                         : "NOTE: COEFFICIENTS AND RESISTANCES REFERRED TO BARE TUBE AREA",
                   72)});
  write(kRule, {});
}

}  // namespace keld::engine
