// The main result page WRTRES on the lineprinter output: the exchanger
// summary and run status, the performance of the unit, the tube and fin
// details, the X-side, fan, header and nozzle details, the standard
// conditions and the weight estimation. Every value arrives in the pass's
// units; the page converts only the SI X-side pressure drop of its DP line
// (pascals to kilopascals).

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/control/seams.h"
#include "engine/reports/result_pages.h"

namespace keld::engine {

namespace {

// Length asked of the header when the page is printed in one part, and also the longest page that
// print() splits in two.
constexpr int kPageLines = 60;
// Counting a new line at every slash, the summary writes 5 lines and the performance section 35,
// which fills the first part exactly. The tube, X-side and weight sections write 34 lines, or 35
// for tubes that are not round. A line added to the first two sections therefore overruns this
// count.
constexpr int kPartLines = 40;
// The JOPTNQ value that switches the page to required duty and actual coefficient labels, and that
// drops the decimals of the duty.
constexpr int kCheckingOption = 8;

// The lines of one page, numbered on the left (1 from the first summary
// line) and on the right (1 from the first performance line).
class MainPage : ResultPage {
 public:
  // A JSHTUQ of zero or less means round tubes; 1 and 2 are headed oval and flat. The flag is
  // fixed here for the whole page and selects diameters or axes, the coefficient heading, the fin
  // root label and the extra hydraulic diameter line.
  MainPage(const OutputWorkingSet& ws)
      : ResultPage(ws, qdvice.MLNPRQ), round_(qgtube.JSHTUQ <= 0) {}

  void print(int status);

 private:
  // Numbers are drawn by the call itself, starting at 1, so call this exactly once for a line that
  // is really printed. A call for a skipped line would leave a gap. The count runs on through the
  // later sections and over a second header: 1 to 4 in the summary, 5 to 26 in the performance, 27
  // onwards in the tube details.
  int left() { return ++left_; }
  // Independent of the left count, so the order of the two calls within one value list does not
  // matter. Only the performance section draws from it.
  int right() { return ++right_; }

  void summary(int status);
  void performance();
  void tubeDetails();
  void xsideDetails();
  void weights();

  const bool round_;
  int left_ = 0;
  int right_ = 0;
};

// Writes four numbered lines and one unnumbered status line. The status line does not end the
// page: after a fatal verdict the remaining sections are still printed.
void MainPage::summary(int status) {
  const CaseCounts& n = ws_.counts;
  const int frame = n.JSHFA;
  // The adjacent raw strings join into one format before the layout is made, so a comma at the end
  // of a piece belongs to the format. The reference is a function static and is set up once, on
  // the first pass through this line.
  static const Layout& kUnit = layoutOf<
      R"L(1X, I2, I3, " PASS", I3, " ROW EXCHANGER     ", I3, " BUNDLE(S)/BAY     ", I3, )L"
      R"L(" BAY(S)/UNIT     ", T88, " TUBE INCLINATION ", F5.1, " DEGREES")L">();
  static const Layout& kFramedUnit = layoutOf<
      R"L(1X, I2, I3, " PASS", I3, " ROW EXCHANGER     ", I3, " BUNDLE(S)/BAY     ", I3, )L"
      R"L(" BAY(S)/UNIT      ", A, T88, " TUBE INCLINATION ", F5.1, " DEGREES")L">();
  // The values are matched to the layout by position. The framed layout has one more text field,
  // just before the inclination, so the frame text has to be added between the bay count and
  // WDUNIT(3), under the same test that selects the layout.
  FmtValues unitLine{left(), n.NTSPS, n.NTURW, n.NBNBY, n.NBYUN};
  if (frame > 0) unitLine.add(frameText(frame));
  unitLine.add(a_.WDUNIT(3));
  write(frame > 0 ? kFramedUnit : kUnit, unitLine);

  static const Layout& kSize =
      layoutOf<R"L(1X, I2, " APPROX. OVERALL LENGTH/WIDTH/HEIGHT ", A4, 2(F6.2, "/"), F7.3, T77, )L"
               R"L("X-SIDE STREAM FLOW DIRECTION ", F5.1, " DEGREES")L">();
  write(kSize, {left(), f_.length, a_.WDUNIT(7), a_.WDUNIT(8), a_.WDUNIT(6), a_.WDGEOM(1)});

  static const Layout& kFlow =
      layoutOf<R"L(1X, I2, " TUBESIDE FLOW ORIENTATION ", A, T54, A, T86, A)L">();
  // Both branches come out at 27 characters: the prefix IS and its blank take three and the
  // orientation text 24. A JLYBNQ of 2 replaces the orientation with a pointer to the header
  // layout.
  const std::string flow = qgbund.JLYBNQ == 2 ? fixedText("- SEE HEADER LAYOUT", 27)
                                              : fixedText("IS " + fixedText(text(4), 24), 27);
  write(kFlow, {left(), flow, uBendText(ws_.texts), bankText(ws_.texts)});

  static const Layout& kSurface =
      layoutOf<R"L(1X, I2, " TOTAL EXTERNAL SURFACE", F9.2, A3, "  RATIO(TOTAL/BARE) ", F6.2, )L"
               R"L("   EXT.SURF./BUNDLE", F9.2, A3, "  BARE/BUNDLE", F9.2, A3)L">();
  write(kSurface, {left(), a_.WDGEOM(4), f_.bareArea, a_.WDGEOM(5), a_.WDGEOM(3), f_.bareArea,
                   a_.WDGEOM(2), f_.bareArea});

  static const Layout& kStatus = layoutOf<R"L(4X, 34("*"), T43, A, T86, 34("*"))L">();
  static const Layout& kError = layoutOf<R"L(" -ERROR-", 112("-"))L">();
  // One of three lines is printed according to the verdict. The warning count appears only on the
  // successful one, so a suspect run refers to the messages without giving their number.
  switch (runVerdict(status)) {
  case RunVerdict::kFatal: write(kError, {}); break;
  case RunVerdict::kSuspect:
    write(kStatus, {std::string(" RESULTS SUSPECT - SEE WARNING MESSAGES ")});
    break;
  case RunVerdict::kSuccessful: {
    // The XX is a placeholder to be overwritten in place. Counted from 1 it stands at columns 25
    // and 26, which is the 25 passed below; rewording the text in front of it means changing that
    // number too.
    std::string message = "  RUN SUCCESSFUL - WITH XX WARNING(S)   ";
    putWarningCount(message, 25, caseWarnings());
    write(kStatus, {message});
    break;
  }
  }
}

// One write usually fills both halves of a printed line, so its value list carries a left item and
// then the unrelated right item. To move or remove an item on one side, the layout and the list
// must change together, and the other half must stay in place.
void MainPage::performance() {
  const ResultArray& flow = a_.WDFLOW;
  const ResultArray& s = a_.WDSTRM;
  const ResultArray& p = a_.WDPROP;
  const ResultArray& h = a_.WDHEAT;
  const ResultArray& dp = a_.WDPRES;
  const int system = ws_.KUNOP;
  const bool checking = qcntrl.JOPTNQ == kCheckingOption;

  static const Layout& kHeading = layoutOf<
      R"L(50X, "PERFORMANCE OF THE UNIT", /, 50X, "-----------------------", /, )L"
      R"L(36X, "TUBESIDE", 14X, "X-SIDE", /, T31, A20, 1X, A20, T97, "TUBESIDE", T112, "X-SIDE")L">();
  // The titles are cut to 20 characters because the two fields stand side by side, at columns 31
  // to 50 and 52 to 71, ahead of the fixed text at column 97.
  write(kHeading, {qcntrl.HEADNG(1).substr(0, 20), qcntrl.HEADNG(2).substr(0, 20)});
  static const Layout& kColumns = layoutOf<
      R"L(4X, "**FLOWRATES**", 8X, "UNITS", 4X, "INLET   OUTLET", 6X, "INLET   OUTLET", 5X, )L"
      R"L("**STREAM**", T95, "INLET OUTLET", 2X, "INLET OUTLET")L">();
  write(kColumns, {});

  static const Layout& kFluid =
      layoutOf<R"L(1X, I2, " TOTAL FLUID FLOWING", T25, A, T35, F10.0, 11X, F10.0, T70, 1X, I2, )L"
               R"L(" TEMPERATURE ", A, T93, 4F7.1)L">();
  write(kFluid,
        {left(), f_.massFlow, flow(1), flow(11), right(), f_.temperature, s(1), s(2), s(3), s(4)});
  static const Layout& kGas = layoutOf<
      R"L(1X, I2, " TOTAL GAS", T25, A, T35, F10.0, 11X, F10.0, T70, 1X, I2, A, T93, 4F7.3)L">();
  // The tube-side pair is s(21) and s(22), not neighbours of the X-side pair s(5) and s(6). The
  // same two qualities go into the nozzle calculation of the X-side section.
  write(kGas, {left(), f_.massFlow, flow(2), flow(12), right(),
               std::string(qcntrl.JPHARQ < 3 ? " QUALITY/HUM.RATIO" : " QUALITY"), s(21), s(22),
               s(5), s(6)});
  static const Layout& kVapour = layoutOf<
      R"L(1X, I2, " TOTAL VAPOUR", T25, A, T31, 2F10.0, 2F10.0, T70, 1X, I2, " PRESS.", A, )L"
      R"L(T93, 4F7.2)L">();
  write(kVapour, {left(), f_.massFlow, flow(3), flow(4), flow(13), flow(14), right(), f_.pressure,
                  s(7), s(8), s(9), s(10)});

  // The DP labels: tube side in the pressure unit, X side in kPa, inches or
  // millimetres of water.
  const char* dpLabel1 = system == 1 ? "(BAR,    " : system == 2 ? "(PSI,    " : "(KGF/CM2,";
  // The label is built from two pieces, the tube-side unit and then the X-side unit, which must be
  // chosen by the same system number. System 1 gives BAR with KPA, 2 gives PSI with IN WG, and
  // other values give KGF/CM2 with MM H2O.
  const char* dpLabel2 = system == 1 ? "KPA)   " : system == 2 ? "IN WG) " : "MM H2O)";
  // Only system 1 is scaled: a dp(20) of 150 Pa prints here as 0.150. The scaled value stays
  // local, and the X-side section prints dp(20) again undivided, with its own unit text.
  const float xsideDrop = system == 1 ? dp(20) / 1000.0f : dp(20);
  static const Layout& kLiquid = layoutOf<
      R"L(1X, I2, " TOTAL LIQUID", T25, A, T31, 2F10.0, 2F10.0, T70, 1X, I2, " DP CALC.", 2A, )L"
      R"L(T98, F9.4, T111, F10.3)L">();
  write(kLiquid, {left(), f_.massFlow, flow(5), flow(6), flow(15), flow(16), right(), dpLabel1,
                  dpLabel2, s(11), xsideDrop});
  static const Layout& kCondensed =
      layoutOf<R"L(1X, I2, " CONDENSED/EVAPORATED", T25, A, T35, F10.0, 11X, F10.0, T70, 1X, I2, )L"
               R"L(" VELOCITY", T83, A, T93, 4F7.2)L">();
  write(kCondensed,
        {left(), f_.massFlow, flow(7), flow(17), right(), f_.velocity, s(13), s(14), s(15), s(16)});
  static const Layout& kWater =
      layoutOf<R"L(1X, I2, " WATER SUBSTANCE ", T25, A, T35, F10.0, 11X, F10.0, T70, 1X, I2, )L"
               R"L(" MOLECULAR WEIGHT", T97, F7.2, T111, F7.2)L">();
  write(kWater, {left(), f_.massFlow, flow(8), flow(18), right(), s(17), s(18)});

  static const Layout& kLiquidHeading = layoutOf<
      R"L(/, 4X, "**WTD. LIQUID PROPS**", T74, "**TOTAL TUBESIDE PRESSURE DROPS** ", A)L">();
  write(kLiquidHeading, {f_.difference});
  static const Layout& kLiquidLine2 =
      layoutOf<R"L(1X, I2, A, T19, A, T31, 2F9.2, T70, 1X, I2, A, T101, F12.4)L">();
  static const Layout& kLiquidLine4 =
      layoutOf<R"L(1X, I2, A, T19, A, T31, 2F9.4, T70, 1X, I2, A, T101, F12.4)L">();
  static const Layout& kTensionLine =
      layoutOf<R"L(1X, I2, A, T21, A, T31, F9.2, F9.2, T70, 1X, I2, A, T101, F12.4)L">();
  write(kLiquidLine2,
        {left(), " DENSITY", f_.density, p(1), p(2), right(), " INLET NOZZLES", dp(14)});
  write(kLiquidLine4,
        {left(), " VISCOSITY", f_.viscosity, p(3), p(4), right(), " INLET HEADER", dp(15)});
  // The drops are listed in the order of flow, not of index: dp(17) across the tubes comes before
  // dp(16) across the pass connections.
  write(kLiquidLine4,
        {left(), " SPECIFIC HEAT", f_.specificHeat, p(5), p(6), right(), " ACROSS TUBES", dp(17)});
  write(kLiquidLine4, {left(), " CONDUCTIVITY", f_.conductivity, p(7), p(8), right(),
                       " ACROSS PASS CONNECTIONS", dp(16)});
  write(kTensionLine, {left(), " SURFACE TENSION", f_.surfaceTension, p(9), p(10), right(),
                       " OUTLET HEADER", dp(18)});
  // This line has no left half. Skipping 70 columns puts the number at column 71, the same place
  // that T70 followed by 1X gives on the lines above.
  static const Layout& kOutletNozzles = layoutOf<R"L(70X, I2, " OUTLET NOZZLES", T101, F12.4)L">();
  write(kOutletNozzles, {right(), dp(19)});

  static const Layout& kVapourHeading =
      layoutOf<R"L(4X, "**WTD. VAPOUR PROPS**", T54, "**GAS PROPS**")L">();
  write(kVapourHeading, {});
  static const Layout& kDensity = layoutOf<
      R"L(1X, I2, " DENSITY", T19, A, T31, 2F9.3, 2X, 2F9.4, T74, "**HEAT LOADS** ", A8, )L"
      R"L(T100, "TUBESIDE", T115, "X-SIDE")L">();
  write(kDensity, {left(), f_.density, p(11), p(12), p(13), p(14), f_.heatLoad});

  // The heat loads keep three decimals while the tube-side total is below
  // 1000 in the pass's unit.
  const bool small = std::fabs(h(7)) < 1000.0f;
  static const Layout& kRegion3 = layoutOf<
      R"L(1X, I2, A, T19, A, T31, 2F9.4, 2X, 2F9.4, T70, 1X, I2, 1X, A, 3X, F11.3, 2X, F11.3)L">();
  static const Layout& kRegion0 = layoutOf<
      R"L(1X, I2, A, T19, A, T31, 2F9.4, 2X, 2F9.4, T70, 1X, I2, 1X, A, 3X, F11.0, 2X, F11.0)L">();
  // One choice, made from h(7), serves the three region lines and the total below, so decimals do
  // not change within the table. A tube-side total of -850 gives three decimals because the sign
  // is ignored, while exactly 1000 gives none. The X-side loads follow the tube side whatever
  // their own size.
  const Layout& region = small ? kRegion3 : kRegion0;
  write(region, {left(), " VISCOSITY", f_.viscosity, p(15), p(16), p(17), p(18), right(),
                 fixedText("VAP/GAS PHASE REGION", 20), h(1), h(4)});
  write(region, {left(), " SPECIFIC HEAT", f_.specificHeat, p(19), p(20), p(21), p(22), right(),
                 fixedText("TWO-PHASE REGION", 20), h(2), h(5)});
  write(region, {left(), " CONDUCTIVITY", f_.conductivity, p(23), p(24), p(25), p(26), right(),
                 fixedText("LIQUID PHASE REGION", 20), h(3), h(6)});
  static const Layout& kTotal3 =
      layoutOf<R"L(T70, 1X, I2, " TOTAL CALCULATED ", 6X, F11.3, 2X, F11.3)L">();
  static const Layout& kTotal0 =
      layoutOf<R"L(T70, 1X, I2, " TOTAL CALCULATED ", 6X, F11.0, 2X, F11.0)L">();
  write(small ? kTotal3 : kTotal0, {right(), h(7), h(8)});

  static const Layout& kDuty3 =
      layoutOf<R"L(4X, "**WTD. 2-PHASE PROPS**", T70, 1X, I2, A, F11.3, "/", F5.2)L">();
  static const Layout& kDuty0 =
      layoutOf<R"L(4X, "**WTD. 2-PHASE PROPS**", T70, 1X, I2, A, F11.0, "/", F5.2)L">();
  // The duty is judged by its own size, apart from the heat loads above. In checking mode it has
  // no decimals even when small: 850.25 prints to whole units there and as 850.250 otherwise.
  const bool dutyDecimals = !checking && std::fabs(h(18)) < 1000.0f;
  write(dutyDecimals ? kDuty3 : kDuty0,
        {right(),
         std::string(checking ? " REQUIRED DUTY/DUTY RATIO  " : " TOTAL INPUT/DUTY RATIO    "),
         h(18), h(19)});

  static const Layout& kLatent =
      layoutOf<R"L(1X, I2, " LATENT HEAT", T19, A, T31, 2F9.2, 2X, 2F9.2)L">();
  static const Layout& kLatentArea =
      layoutOf<R"L(1X, I2, " LATENT HEAT", T19, A, T31, 2F9.2, 2X, 2F9.2, T70, 1X, I2, )L"
               R"L(" AREA RATIO (ACTUAL/REQUIRED)", 6X, F5.2)L">();
  FmtValues latent{left(), f_.latentHeat, p(27), p(28), p(29), p(30)};
  if (showsAreaRatio()) latent.add(right()).add(h(23));
  write(showsAreaRatio() ? kLatentArea : kLatent, latent);

  static const Layout& kCoefficients =
      layoutOf<R"L(/, 4X, A, A, T74, "**NON-DIMENSIONAL**", 7X, "TUBESIDE", 7X, "X-SIDE")L">();
  write(kCoefficients, {std::string(round_ ? "**COEFFICIENTS (REFERRED TO BASE TUBE O.D.)** "
                                           : "**COEFFICIENTS (REFERRED TO BARE TUBE AREA)** "),
                        f_.coefficient});

  // The two blanks before the right number end at column 70, so it lines up with the lines that
  // use T70. F8.6 has room for a single digit before the point, enough for a resistance below 10.
  static const Layout& kFilm =
      layoutOf<R"L(1X, I2, " COEFFICIENT/RESISTANCE", T31, F9.1, "/", F8.6, 2X, F9.1, "/", F8.6, )L"
               R"L(2X, I2, " RE(DIA) IN  GAS/LIQ", T94, I8, "/", I8, 1X, I8, "/0")L">();
  // The Reynolds numbers go through roundedReynolds because the fields are integers. The first two
  // values are the tube-side gas and liquid; the third is the X side, whose liquid part is the
  // fixed text /0 in the layout.
  write(kFilm, {left(), h(9), h(10), h(11), h(12), right(), roundedReynolds(p(31)),
                roundedReynolds(p(33)), roundedReynolds(p(39))});
  static const Layout& kFouling =
      layoutOf<R"L(1X, I2, " FOULING RESISTANCE", T41, F8.6, T61, F8.6, T70, 1X, I2, )L"
               R"L(" RE(DIA) OUT GAS/LIQ", T94, I8, "/", I8, 1X, I8, "/0")L">();
  // Inlet and outlet values sit next to each other in WDPROP, the inlet on the odd index: 31, 33
  // and 39 above, 32, 34 and 40 here. The hydraulic Reynolds numbers and the Prandtl numbers below
  // follow the same pattern.
  write(kFouling, {left(), h(13), h(14), right(), roundedReynolds(p(32)), roundedReynolds(p(34)),
                   roundedReynolds(p(40))});
  static const Layout& kWall = layoutOf<
      R"L(1X, I2, " WALL RESISTANCE", T41, F8.6, T70, 1X, I2, " RE(HYD) IN  GAS/LIQ", T94, )L"
      R"L(I8, "/", I8, 1X, I8, "/0")L">();
  write(kWall, {left(), h(15), right(), roundedReynolds(p(43)), roundedReynolds(p(45)),
                roundedReynolds(p(47))});
  static const Layout& kOverall = layoutOf<
      R"L(1X, I2, A, T40, F9.1, "/", F8.6, T70, 1X, I2, " RE(HYD) OUT GAS/LIQ", T94, I8, "/", )L"
      R"L(I8, 1X, I8, "/0")L">();
  write(kOverall,
        {left(),
         std::string(checking ? " ACTUAL OVERALL COEF/RESISTANCE" : " OVERALL COEF/RESISTANCE"),
         h(16), h(17), right(), roundedReynolds(p(44)), roundedReynolds(p(46)),
         roundedReynolds(p(48))});
  static const Layout& kClean =
      layoutOf<R"L(1X, I2, " CLEAN COEF/RESISTANCE", T40, F9.1, "/", F8.6, T70, 1X, I2, )L"
               R"L(" PRAN.NO.IN  GAS/LIQ", T94, F8.3, "/", F8.3, 1X, F8.3, "/0")L">();
  write(kClean, {left(), h(20), h(21), right(), p(35), p(37), p(41)});
  static const Layout& kMtd = layoutOf<
      R"L(1X, I2, " EFF.MEAN TEMP.DIFF.", A, T42, F7.1, T70, 1X, I2, " PRAN.NO.OUT GAS/LIQ", )L"
      R"L(T94, F8.3, "/", F8.3, 1X, F8.3, "/0")L">();
  write(kMtd, {left(), f_.temperature, h(22), right(), p(36), p(38), p(42)});
}

void MainPage::tubeDetails() {
  const ResultArray& g = a_.WDGEOM;
  const ResultArray& t = a_.WDTUBE;
  const ResultArray& u = a_.WDUNIT;
  const ResultArray& fl = a_.WDFLOW;
  // The row counts of the four fin groups serve twice: in the heading, and at the end of this
  // method as weights for the mean surface effectiveness.
  const std::array<int, 4> rows = finGroupRows(ws_.counts);
  const int shape = qgtube.JSHTUQ;

  static const Layout& kShapeHeading = layoutOf<
      R"L(/, "    **", A, "TUBE DETAILS**", T48, "**FINS(ROWS)**", 4X, "FIRST(", I2, ")", 5X, )L"
      R"L("SECOND(", I2, ")", 6X, "THIRD(", I2, ")", 5X, "FOURTH(", I2, ")")L">();
  static const Layout& kHeading =
      layoutOf<R"L(/, "    **TUBE DETAILS**", T48, "**FINS(ROWS)**", 4X, "FIRST(", I2, ")", 5X, )L"
               R"L("SECOND(", I2, ")", 6X, "THIRD(", I2, ")", 5X, "FOURTH(", I2, ")")L">();
  if (shape == 1 || shape == 2) {
    write(kShapeHeading,
          {std::string(shape == 1 ? "OVAL " : "FLAT "), rows[0], rows[1], rows[2], rows[3]});
  } else {
    write(kHeading, {rows[0], rows[1], rows[2], rows[3]});
  }

  // The fin values of the four groups end at columns 74, 89, 104 and 119 on the lines of this
  // section. A new line should keep to that, for example a field ending at 74 followed by three
  // fields 15 wide.
  static const Layout& kTubes =
      layoutOf<R"L(1X, I2, " TOTAL NUMBER OF TUBES/BUNDLE", T35, I6, T48, "TYPE", 8X, 4A15)L">();
  // The third and fourth fin groups were given indices away from the first two, here 18 and 19
  // after 6 and 7. The tube values below do the same, as with t(4), t(5), t(35) and t(36), so a
  // group's index cannot be had by counting on from the first.
  write(kTubes, {left(), ws_.counts.NTUBN, text(6), text(7), text(18), text(19)});
  static const Layout& kMaterial =
      layoutOf<R"L(1X, I2, " TUBE MATERIAL", 6X, A, T48, "MATERIAL ", A18, 3A15)L">();
  write(kMaterial, {left(), text(8), text(9), text(10), text(20), text(21)});

  const std::string& sl = f_.smallLength;
  // Both texts are 12 characters, the width of their field. The first fin group alone decides the
  // label, which then stands for the values of all four groups, and only round tubes print it.
  const std::string tipText = qgtube.JTPFNQ(1) == 7 ? "PLATE LENGTH" : "TIP DIAMETER";
  if (round_) {
    static const Layout& kOd = layoutOf<
        R"L(1X, I2, " OD(1-4)  ", A4, F7.2, 3("/", F6.2), T48, A12, T61, A4, F10.2, 3(F15.2))L">();
    static const Layout& kOdBritish = layoutOf<
        R"L(1X, I2, " OD(1-4)  ", A4, F7.3, 3("/", F6.3), T48, A12, T61, A4, F10.3, 3(F15.3))L">();
    // In WDGEOM the outside and inside diameters of tube types 2 to 4 alternate: 9, 11 and 13 are
    // outside, 10, 12 and 14 inside. The first type comes from WDTUBE.
    write(british_ ? kOdBritish : kOd,
          {left(), sl, t(1), g(9), g(11), g(13), tipText, sl, t(4), t(5), t(35), t(36)});
    static const Layout& kId = layoutOf<
        R"L(1X, I2, " ID(1-4)  ", A4, F7.2, 3("/", F6.2), T48, "FIN HEIGHT", T61, A4, F10.2, )L"
        R"L(3(F15.2))L">();
    static const Layout& kIdBritish = layoutOf<
        R"L(1X, I2, " ID(1-4)  ", A4, F7.3, 3("/", F6.3), T48, "FIN HEIGHT", T61, A4, F10.3, )L"
        R"L(3(F15.3))L">();
    write(british_ ? kIdBritish : kId,
          {left(), sl, t(2), g(10), g(12), g(14), sl, t(24), t(25), t(46), t(47)});
  } else {
    static const Layout& kMajor = layoutOf<
        R"L(1X, I2, " MAJ.AXIS ", A4, F7.2, 3("/", F6.2), T48, "MAJOR AXIS", 3X, A4, 4X, F6.2, )L"
        R"L(3(9X, F6.2))L">();
    static const Layout& kMajorBritish = layoutOf<
        R"L(1X, I2, " MAJ.AXIS ", A4, F7.3, 3("/", F6.3), T48, "MAJOR AXIS", 3X, A4, 4X, F6.3, )L"
        R"L(3(9X, F6.3))L">();
    write(british_ ? kMajorBritish : kMajor,
          {left(), sl, g(27), g(28), g(29), g(30), sl, g(23), g(24), g(25), g(26)});
    static const Layout& kMinor = layoutOf<
        R"L(1X, I2, " MIN.AXIS ", A4, F7.2, 3("/", F6.2), T48, "MINOR AXIS", 3X, A4, F10.2, )L"
        R"L(3(F15.2))L">();
    static const Layout& kMinorBritish = layoutOf<
        R"L(1X, I2, " MIN.AXIS ", A4, F7.3, 3("/", F6.3), T48, "MINOR AXIS", 3X, A4, F10.3, )L"
        R"L(3(F15.2))L">();
    write(british_ ? kMinorBritish : kMinor,
          {left(), sl, g(39), g(40), g(41), g(42), sl, g(35), g(36), g(37), g(38)});
  }

  static const Layout& kWall =
      layoutOf<R"L(1X, I2, " WALL THK.", A4, F7.2, 3("/", F6.2), T48, A, A4, F10.2, 3(F15.2))L">();
  static const Layout& kWallBritish =
      layoutOf<R"L(1X, I2, " WALL THK.", A4, F7.3, 3("/", F6.3), T48, A, A4, F10.3, 3(F15.3))L">();
  FmtValues wall{left(), sl, g(19), g(20), g(21), g(22)};
  // The right half of the wall line depends on the shape. Round tubes have shown their fin height
  // beside the inside diameter, so the bundle hydraulic diameter goes here. Other shapes used that
  // place for the minor axis, so the fin height comes here and the hydraulic diameter moves to an
  // extra line. Both branches add one label, one unit and four values to suit the shared layout.
  if (round_) {
    wall.add("BUND.HYD.DIA.").add(sl).add(g(15)).add(g(16)).add(g(17)).add(g(18));
  } else {
    wall.add("AVE.FIN HGHT.").add(sl).add(t(24)).add(t(25)).add(t(46)).add(t(47));
  }
  write(british_ ? kWallBritish : kWall, wall);
  if (!round_) {
    static const Layout& kHydraulic = layoutOf<
        R"L(1X, I2, " HYD.DIA. ", A4, F7.2, 3("/", F6.2), T48, "BUND.HYD.DIA.", A4, F10.2, )L"
        R"L(3(F15.2))L">();
    static const Layout& kHydraulicBritish = layoutOf<
        R"L(1X, I2, " HYD.DIA. ", A4, F7.3, 3("/", F6.3), T48, "BUND.HYD.DIA.", A4, F10.3, )L"
        R"L(3(F15.2))L">();
    write(british_ ? kHydraulicBritish : kHydraulic,
          {left(), sl, u(15), u(16), u(17), u(18), sl, g(15), g(16), g(17), g(18)});
  }

  // F6.5 holds the point and five digits with no place for a digit in front, so the tube flow
  // areas fit only while they are below 1.
  static const Layout& kFlowArea = layoutOf<
      R"L(1X, I2, " FLOW AREA", A, F6.5, 3("/", F6.5), T48, "MIN.FLOW AREA", A, T67, F8.3, )L"
      R"L(3(F15.3))L">();
  write(kFlowArea,
        {left(), f_.area, fl(19), fl(20), fl(21), fl(22), f_.area, fl(23), fl(24), fl(25), fl(26)});
  static const Layout& kLength = layoutOf<
      R"L(1X, I2, " LENGTH(EFF/TOT) ", A, T26, F7.2, "/", F7.2, T48, "MEAN FIN THK.", A4, )L"
      R"L(F10.3, 3(F15.3))L">();
  write(kLength, {left(), f_.length, t(6), t(18), sl, t(7), t(8), t(37), t(38)});
  static const Layout& kPitch = layoutOf<
      R"L(1X, I2, " TRANS/LONG PITCH ", A, T26, F7.2, "/", F7.2, T48, "FIN FREQUENCY", A5, )L"
      R"L(F9.1, 3(F15.1))L">();
  static const Layout& kPitchBritish = layoutOf<
      R"L(1X, I2, " TRANS/LONG PITCH ", A, T26, F7.3, "/", F7.3, T48, "FIN FREQUENCY", A5, )L"
      R"L(F9.2, 3(F15.2))L">();
  write(british_ ? kPitchBritish : kPitch,
        {left(), sl, t(9), t(12), f_.finFrequency, t(10), t(11), t(39), t(40)});
  static const Layout& kDiagonal = layoutOf<
      R"L(1X, I2, " TUBE PITCH ", A, "/ANGLE", T26, F7.2, "/", F7.2, T48, "FIN ROOT ", A4, A4, )L"
      R"L(F10.2, 3(F15.2))L">();
  static const Layout& kDiagonalBritish = layoutOf<
      R"L(1X, I2, " TUBE PITCH ", A, "/ANGLE", T26, F7.3, "/", F7.2, T48, "FIN ROOT ", A4, A4, )L"
      R"L(F10.3, 3(F15.3))L">();
  // The last entry of the left half is an angle, which keeps two decimals in the British layout
  // while the pitch gains a third. The fin root is a diameter on round tubes and a thickness on
  // the others.
  write(british_ ? kDiagonalBritish : kDiagonal,
        {left(), sl, t(44), t(45), std::string(round_ ? "DIA." : "THK."), sl, t(3), t(33), t(34),
         t(43)});
  static const Layout& kConductivity = layoutOf<
      R"L(1X, I2, " WALL CONDUCT.  ", A, T34, F7.2, T48, "COND.", A, T65, F10.2, 3(F15.2))L">();
  write(kConductivity,
        {left(), f_.conductivity, t(15), f_.conductivity, t(16), t(17), t(41), t(42)});

  // Surface effectiveness of the bundle: the groups weighted by their rows.
  const float effectiveness[4] = {t(13), t(14), t(19), t(20)};
  // Sums rows times effectiveness over the groups; a group without rows adds nothing. With rows 2,
  // 2, 0, 0 and values 0.9 and 0.8 the sum is 3.4, and over 4 tube rows the mean is 0.85.
  double weighted = 0.0;
  for (std::size_t k = 0; k < 4; ++k)
    weighted += static_cast<double>(rows[k]) * static_cast<double>(effectiveness[k]);
  const int tubeRows = ws_.counts.NTURW;
  // The divisor is the bundle's own row count, not the sum of the group rows, so the result is a
  // true mean only when the groups add up to NTURW. A count of zero prints 0 instead of dividing
  // by it.
  const double total = tubeRows > 0 ? weighted / static_cast<double>(tubeRows) : 0.0;
  static const Layout& kEffectiveness = layoutOf<
      R"L(1X, I2, " TOTAL SURFACE EFFECTIVENESS", T32, F7.3, T48, "SURFACE EFFECT.", F12.3, )L"
      R"L(3(F15.3))L">();
  write(kEffectiveness, {left(), total, t(13), t(14), t(19), t(20)});
}

void MainPage::xsideDetails() {
  const ResultArray& fans = a_.WDFANS;
  const ResultArray& dp = a_.WDPRES;
  const ResultArray& u = a_.WDUNIT;
  const ResultArray& s = a_.WDSTRM;
  const ResultArray& p = a_.WDPROP;
  const CaseCounts& n = ws_.counts;

  static const Layout& kHeading = layoutOf<
      R"L(/, 4X, "**X-SIDE AND FAN DETAILS PLUS ACCESSORIES**", T84, "**HEADERS**", T106, )L"
      R"L("INLET    OTHER")L">();
  write(kHeading, {});

  // The header material centred on column 95, the two header types
  // right-aligned in nine columns (a longer text pushes the next one on).
  auto blanks = [](int count) { return blankText(static_cast<std::size_t>(std::max(count, 0))); };
  const std::string material = text(23);
  static const Layout& kDraught = layoutOf<
      R"L(1X, I2, " TYPE OF DRAUGHT", T36, A, T47, " DRIVE EFFICIENCY (0/0)", 4X, F8.1, T84, )L"
      R"L("MATERIAL", 9X, 2(A))L">();
  // The length is made signed before the subtraction, so that a long text gives a negative count,
  // which blanks() turns into none, and not a huge unsigned one. A material of 10 characters gets
  // 6 blanks and stands in columns 107 to 116.
  write(kDraught,
        {left(), text(13), fans(4), blanks(11 - static_cast<int>(material.size()) / 2), material});
  const std::string inletType = text(11);
  const std::string otherType = text(12);
  static const Layout& kFans = layoutOf<
      R"L(1X, I2, " NUMBER OF FANS/BAY", T36, I3, T47, " FAN EFFICIENCY   (0/0)", 4X, F8.1, )L"
      R"L(T83, " HEADER TYPE", 7X, 4(A))L">();
  // A type of 5 characters gets 4 blanks. The two nine-column fields begin at column 102, like the
  // number pairs for header depth and nozzle diameter below.
  write(kFans, {left(), n.NFABY, fans(5), blanks(9 - static_cast<int>(inletType.size())), inletType,
                blanks(9 - static_cast<int>(otherType.size())), otherType});

  // Without fans there is no volume per fan, so the same two values are labelled per bundle. Both
  // labels fill the ten-character field.
  const std::string volumeText = n.NFABY != 0 ? "VOLUME/FAN" : "VOL/BUNDLE";
  static const Layout& kVolume = layoutOf<
      R"L(1X, I2, 1X, A10, "(ACT/STD)", A, T31, F7.2, "/", F6.2, T47, " BUNDLE P.D.", 6X, A, )L"
      R"L(T74, F8.1, T83, " HEADER DEPTH", T98, A, T102, 2F9.2)L">();
  static const Layout& kVolumeBritish = layoutOf<
      R"L(1X, I2, 1X, A10, "(ACT/STD)", A, T31, F7.1, "/", F7.1, T47, " BUNDLE P.D.", 6X, A, )L"
      R"L(T74, F8.3, T83, " HEADER DEPTH", T98, A, T102, 2F9.3)L">();
  write(british_ ? kVolumeBritish : kVolume, {left(), volumeText, f_.volumeFlow, fans(10), fans(30),
                                              f_.xsideDrop, dp(9), f_.smallLength, u(4), u(5)});
  static const Layout& kFace = layoutOf<
      R"L(1X, I2, " FACE VEL. (ACT/STD) ", A, T31, F7.2, "/", F6.2, T47, " TOTAL STATIC P.D.", )L"
      R"L(A, T74, F8.1, T84, "**NOZZLES**", T105, " INLET   OUTLET")L">();
  static const Layout& kFaceBritish = layoutOf<
      R"L(1X, I2, " FACE VEL. (ACT/STD) ", A, T31, F7.2, "/", F6.2, T47, " TOTAL STATIC P.D.", )L"
      R"L(A, T74, F8.3, T84, "**NOZZLES**", T105, " INLET   OUTLET")L">();
  // This is the same dp(20) as on the DP line of the performance section, here in the unit given
  // by f_.xsideDrop and without the division by 1000.
  write(british_ ? kFaceBritish : kFace,
        {left(), f_.velocity, fans(11), fans(29), f_.xsideDrop, dp(20)});
  static const Layout& kFaceArea = layoutOf<
      R"L(1X, I2, " BUNDLE FACE AREA", 5X, A, T33, F9.3, T47, " LOUVRE P.D.", 6X, A, T74, )L"
      R"L(F8.1, T83, " NUMBER OF NOZZLES ", 2I9)L">();
  static const Layout& kFaceAreaBritish = layoutOf<
      R"L(1X, I2, " BUNDLE FACE AREA", 5X, A, T33, F8.2, T47, " LOUVRE P.D.", 6X, A, T74, )L"
      R"L(F8.3, T83, " NUMBER OF NOZZLES ", 2I9)L">();
  write(british_ ? kFaceAreaBritish : kFaceArea,
        {left(), f_.area, a_.WDFLOW(27), f_.xsideDrop, dp(10), n.NNZIN, n.NNZOT});
  static const Layout& kFan = layoutOf<
      R"L(1X, I2, " FAN DIAM.", A, "/COVERAGE(%)", F8.2, "/", F5.1, T47, " LOUVRE TYPE ", T73, )L"
      R"L(A, T83, " NOZZLE I.D.", T98, A, T102, 2F9.2)L">();
  static const Layout& kFanBritish = layoutOf<
      R"L(1X, I2, " FAN DIAM.", A, "/COVERAGE(%)", F8.2, "/", F5.1, T47, " LOUVRE TYPE ", T73, )L"
      R"L(A, T83, " NOZZLE I.D.", T98, A, T102, 2F9.3)L">();
  write(british_ ? kFanBritish : kFan,
        {left(), f_.length, fans(3), fans(31), text(15), f_.smallLength, u(9), u(10)});
  static const Layout& kTemperature = layoutOf<
      R"L(1X, I2, " DESIGN TEMP. (SUM/WIN) ", A, F7.1, "/", F5.1, T47, " STEAM COIL P.D.  ", A, )L"
      R"L(T74, F8.1, T83, " HOM. VELOCITY ", A, T103, F8.2, F9.2)L">();
  static const Layout& kTemperatureBritish = layoutOf<
      R"L(1X, I2, " DESIGN TEMP. (SUM/WIN) ", A, F7.1, "/", F5.1, T47, " STEAM COIL P.D.  ", A, )L"
      R"L(T74, F8.3, T83, " HOM. VELOCITY ", A, T103, F8.2, F9.2)L">();
  write(
      british_ ? kTemperatureBritish : kTemperature,
      {left(), f_.temperature, fans(15), fans(19), f_.xsideDrop, dp(8), f_.velocity, s(19), s(20)});
  // The arguments are the quality, the homogeneous velocity, the liquid density and the vapour
  // density at one nozzle, all of them printed elsewhere on this page. The inlet call takes the
  // first value of each pair and the outlet call the second; mixing them would combine states from
  // the two ends.
  const double rhoV2In = nozzleRhoV2(s(21), s(19), p(1), p(11));
  const double rhoV2Out = nozzleRhoV2(s(22), s(20), p(2), p(12));
  static const Layout& kPower = layoutOf<
      R"L(1X, I2, " ABS.POWER/FAN(SUM/WIN)", A, T32, F6.1, "/", F5.1, T47, " OTHER P.D.", 7X, A, )L"
      R"L(T74, F8.1, T83, " RHO V2", A, T102, 2F9.1)L">();
  static const Layout& kPowerBritish = layoutOf<
      R"L(1X, I2, " ABS.POWER/FAN(SUM/WIN)", A, T32, F6.1, "/", F5.1, T47, " OTHER P.D.", 7X, A, )L"
      R"L(T74, F8.3, T83, " RHO V2", A, T102, 2F9.1)L">();
  // Only the British layout changes the unit text, so the other two systems both show KG/M S2.
  write(british_ ? kPowerBritish : kPower,
        {left(), f_.power, fans(20), fans(24), f_.xsideDrop, dp(21),
         std::string(british_ ? " (LB/FT S2)" : " (KG/M S2) "), rhoV2In, rhoV2Out});
  static const Layout& kStandard =
      layoutOf<R"L(T5, "STANDARD CONDITIONS: ", F5.3, A, 1X, F4.1, A, 1X, F7.4, A)L">();
  // The values are not in index order: density is fans(32), temperature fans(34) and pressure
  // fans(33). The line is unnumbered and draws nothing from the left count.
  write(kStandard, {fans(32), f_.density, fans(34), f_.temperature, fans(33), f_.pressure});
}

void MainPage::weights() {
  const ResultArray& s = a_.WDSTRM;
  const ResultArray& w = a_.WDWGHT;
  const std::string& d = f_.density;
  const std::string& m = f_.mass;
  static const Layout& kHeading =
      layoutOf<R"L(/, 4X, 24("*"), " MATERIAL DENSITIES AND WEIGHT ", )L"
               R"L("ESTIMATION (BUNDLE DETAILS ONLY) ", 25("*"))L">();
  write(kHeading, {});
  static const Layout& kTube = layoutOf<
      R"L(1X, I2, A, T20, A, T27, F7.0, T35, A, T61, A, T69, F8.0, T78, A, T102, A, T110, F8.0)L">();
  static const Layout& kTubeBritish = layoutOf<
      R"L(1X, I2, A, T20, A, T28, F6.0, T35, A, T60, A, T70, F7.0, T78, A, T101, A, T111, F7.0)L">();
  // The British layout starts the unit a column earlier where it follows a fin or header text
  // further right, and makes the number a column narrower. The numbers still end at columns 33, 76
  // and 117 in both.
  const Layout& density = british_ ? kTubeBritish : kTube;
  // The fin densities read down and then across: first and second fin in the middle column, third
  // and fourth on the right. That is why this line takes s(24) and s(26) and the next one s(25)
  // and s(27).
  write(density, {left(), " TUBE DENSITY", d, s(23), " 1ST FIN DENSITY", d, s(24),
                  " 3RD FIN DENSITY", d, s(26)});
  write(density, {left(), " HEADER DENSITY", d, s(28), " 2ND FIN DENSITY", d, s(25),
                  " 4TH FIN DENSITY", d, s(27)});

  // Only a text beginning with N leaves out the U-bends; an empty text counts as having them. The
  // length is tested first, so the first character is read only when there is one.
  const std::string weightText =
      fixedText(!ws_.texts.FPTEXT(22).empty() && ws_.texts.FPTEXT(22)[0] == 'N' ? "(FINS)"
                                                                                : "(FINS + UBENDS)",
                27);
  static const Layout& kHeaders = layoutOf<
      R"L(1X, I2, " INLET HEADER", T20, A, T26, F8.1, T35, " INLET NOZZLE(S)", T64, A, T69, F8.1, )L"
      R"L(T78, " TUBES + ", A, T105, A, F9.1)L">();
  // The odd weights 1, 3 and 5 go on this line and the even ones 2, 4 and 6 on the next, so inlet
  // stands above outlet or other.
  write(kHeaders, {left(), m, w(1), m, w(3), weightText, m, w(5)});
  static const Layout& kOther = layoutOf<
      R"L(1X, I2, " OTHER HEADER", T20, A, T26, F8.1, T35, " OUTLET NOZZLE(S)", T64, A, T69, )L"
      R"L(F8.1, T78, " SIDE FRAMES+TUBE SUPPORTS", T105, A, F9.1)L">();
  write(kOther, {left(), m, w(2), m, w(4), m, w(6)});
  static const Layout& kBundle = layoutOf<
      R"L(1X, I2, " BUNDLE (DRY)", T20, A, T26, F8.1, T35, " BUNDLE (FILLED WITH WATER)", T64, A, )L"
      R"L(T69, F8.1)L">();
  write(kBundle, {left(), m, w(7), m, w(8)});
  // The slash at the end of the layout leaves an empty line between the last weights and the
  // closing rule.
  static const Layout& kUnit =
      layoutOf<R"L(1X, I2, " UNIT (BUNDLE(S) ONLY)", T29, "(DRY)", T64, A, T69, F8.1, T78, )L"
               R"L(" UNIT (FILLED WITH WATER)", T105, A, F9.1, /)L">();
  write(kUnit, {left(), m, w(9), m, w(10)});
  static const Layout& kRule = layoutOf<R"L(1X, 119("-"))L">();
  write(kRule, {});
}

// The sections must run in this order because they share the running line numbers, and the header
// has to come before the first line of its part.
void MainPage::print(int status) {
  // 60 lines under one header when the page holds them; pages of 41 to 60
  // lines print the set in two parts of 40, the header again before the tube
  // details; shorter and in-between pages keep one header.
  const int perPage = qdvice.MLNMXQ;
  // A page of 60 lines is split and asks for 40 lines twice; one of 61 or of 40 is not split and
  // asks for 60 once. The second header below depends on this same flag, so the count asked for
  // and the number of headers stay in step.
  const bool twoParts = kPageLines + 4 > perPage && perPage >= 41 && perPage <= kPageLines;
  const int needed = twoParts ? kPartLines : kPageLines;
  engineSeams().WRTHDR(needed, 1, 1);
  summary(status);
  performance();
  if (twoParts) engineSeams().WRTHDR(needed, 1, 1);
  tubeDetails();
  xsideDetails();
  weights();
}

}  // namespace

// The page object lives for this one call, so the line numbers start again at 1 each time. The
// status is handed on by value, and the caller's variable is left as it was.
void WRTRES(const OutputWorkingSet& ws, int& status) { MainPage(ws).print(status); }

}  // namespace keld::engine
