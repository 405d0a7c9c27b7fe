/*
 * Prints the tubeside and X-side results of one tube length step by step, and averages the same
 * table for the caller. WRTDES makes two passes over the rows: the first gives the tubeside lines
 * and sums, the second the X-side lines and the overall coefficients sorted by phase. The averages
 * are formed whether or not anything is printed, while the headings, rows and totals share one
 * printing switch. Printed blocks announce their line count through reserve before print sends
 * them to the unit in qdvice.MLNPRQ.
 */
#include "engine/thermal/design_printout.h"

#include <cmath>
#include <string>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/value_helpers.h"
#include "engine/control/seams.h"
#include "engine/thermal/stream_tables.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

const char* const kTitles[4] = {"FOR THE LONGEST TUBE LENGTH", "FOR THE SHORTEST TUBE LENGTH",
                                "FOR THE SECOND SHORTEST TUBE LENGTH",
                                "FOR THE THIRD SHORTEST TUBE LENGTH"};

// The count must equal the records the next layout writes, blank ones from a leading slash
// included, so a layout that gains or loses a line needs its reserve call changed too.
void reserve(int lines) { engineSeams().WRTHDR(lines, 1, 0); }

void print(const Layout& layout, const FmtValues& values) {
  writeFormatted(qdvice.MLNPRQ, layout, values);
}

// The residual coefficient of everything between the tube-side stream and
// the X-side film; 0 when the overall coefficient leaves no room for it.
float residual(float overall, float xside) {
  // Rejecting non-positive coefficients first keeps both reciprocals finite.
  if (!(overall > 0.0f) || !(xside > 0.0f)) return 0.0f;
  // The resistances are in series, so the X-side share is subtracted: overall 500 and X-side 1000
  // leave 0.002 - 0.001 = 0.001, a residual coefficient of 1000.
  const double r = 1.0 / overall - 1.0 / xside;
  return r > 0.0 ? static_cast<float>(1.0 / r) : 0.0f;
}

// Bubble point (mode 4) or dew point (mode 5) temperature at p, as the
// tables give it.
float saturation(int mode, float p) {
  float t = 0.0f, h = 0.0f, x = 0.0f, w = 0.0f;
  int flag = 0;
  streamTableServices().PPTVAL(1, 0, mode, p, t, h, x, w, flag);
  // The caller works in kelvin and subtracts 273.15; a NaN or infinity is replaced by 0 so that it
  // never reaches the table.
  return std::isfinite(t) ? t : 0.0f;
}

// A design limit in its 11 columns, or "NOT GIVEN" when the limit was not
// given (the input's unset value is no limit to print).
std::string limitText(float value) {
  static const Layout k("1P, E11.4");
  // Both forms are 11 characters wide, which keeps the values under the headings of the 6A11 and
  // 2A11 fields.
  return VALSET(value) ? formatInternal(k, {value}) : std::string("  NOT GIVEN");
}

void parameterBlock() {
  static const Layout k(
      R"L(/, 1X, "S/R WRTDES - DESIGN PARAMETERS ", /, 1X, "     PDTDMQ     PDXDBQ     VUTDMQ     VUTDNQ", "     WXTDMQ     WXTDNQ", /, 1X, 6A11, /, 1X, "     ZDTDMQ     ZDTDNQ     NTDPMQ     NTDPNQ", /, 1X, 2A11, 2I11)L");
  const QDESGN& d = qdesgn;
  reserve(6);
  print(k, {limitText(d.PDTDMQ), limitText(d.PDXDBQ), limitText(d.VUTDMQ), limitText(d.VUTDNQ),
            limitText(d.WXTDMQ), limitText(d.WXTDNQ), limitText(d.ZDTDMQ), limitText(d.ZDTDNQ),
            d.NTDPMQ, d.NTDPNQ});
}

void titleBlock(float GXTS, float velocity, float ZDTUC, int ILEN) {
  static const Layout k(
      R"L(/, T30, "TUBESIDE AND X-SIDE DESIGN RESULTS ", A, /, T25, " MASS FLUX = ", F5.0, " KG/MS2 S ", " VELOCITY = ", F6.2, " M/S ", " TUBE LENGTH = ", F7.2, " M")L");
  reserve(3);
  // An ILEN outside 1 to 4 falls back to the first title instead of indexing past the array.
  const int i = ILEN >= 1 && ILEN <= 4 ? ILEN - 1 : 0;
  print(k, {kTitles[i], GXTS, velocity, ZDTUC});
}

void tubeHeading() {
  static const Layout k(
      R"L(1X, "TUBESIDE", /, 1X, "********", /, T2, "STEP  END", T13, "PRESSURE", T23, "PRESSURE", T33, "MASS FLOWRATE", T56, "STREAM", T63, "STREAM", T71, "BUB.PT. DEW PT.  HEAT TRANS.", T100, "FOULING", /, T23, "GRADIENT", T33, "LIQUID", T40, "VAP/GAS", T48, "QUAL", T55, "ENTHALPY", T64, "TEMP.   TEMP.   TEMP.", T87, "COEFFICIENT", T99, "RESISTANCE", /, T7, "(M)", T12, "(BAR(ABS))", T25, "(PA/M)", T33, "(KG/S)", T40, "(KG/S)", T54, "(J/KG K)", T65, "(C)", T72, "(C)", T79, "(C)", T87, "(W/M2 K)", T97, "(M2 K/W)")L");
  reserve(5);
  print(k, {});
}

void xsideHeading() {
  static const Layout k(
      R"L(1X, "X-SIDE", T89, "OVERALL", /, 1X, "******", T89, "*******", /, T2, "STEP   END", T16, "PRESSURE", T28, "FLOWRATE", T42, "STREAM", T50, "HEAT TRANS.", T65, "FOULING", T76, "RESIDUAL", T86, "HEAT TRANS.", T104, "HEAT", /, T26, "VAPOUR+GAS", T38, "TEMPERATURE", T50, "COEFFICIENT", T62, "RESISTANCE", T74, "COEFFICIENT", T86, "COEFFICIENT", T98, "TRANSFERRED", /, T9, "(M)", T14, "(BAR(ABS))", T30, "(KG/S)", T45, "(C)", T52, "(W/M2 K)", T64, "(M2 K/W)", T76, "(W/M2 K)", T88, "(W/M2 K)", T104, "(KW)")L");
  reserve(5);
  print(k, {});
}

}  // namespace

void WRTDES(DesignTable& table, float GXTS, int N, float velocity, float ZDTUC, float ZDTUS,
            float lastStep, int ILEN, DesignAverages& out, bool asDesign) {
  // Clearing first means that a phase class without steps keeps its default instead of a value
  // from an earlier call.
  out = DesignAverages{};
  const bool printing = asDesign && qdvice.MWOUTQ >= 2 && platform::isOpen(qdvice.MLNPRQ);
  // Row 0 is the starting end, so N steps use N + 1 rows; the cap of 100 limits the row index, and
  // N = 250 is treated as 100.
  const int steps = N < 0 ? 0 : (N > 100 ? 100 : N);
  const float count = steps > 0 ? static_cast<float>(steps) : 1.0f;
  // The last step may differ in length from the others: with 3 steps, ZDTUS = 2 and lastStep = 0.5
  // the ends lie at 0, 2, 4 and 4.5 m.
  auto position = [&](int i) {
    return i < steps ? static_cast<float>(i) * ZDTUS
                     : static_cast<float>(steps - 1) * ZDTUS + lastStep;
  };
  if (printing) {
    parameterBlock();
    titleBlock(GXTS, velocity, ZDTUC, ILEN);
    tubeHeading();
  }

  static const Layout kTubeRow("1X, I3, F6.2, F10.4, F11.2, 3F7.3, F10.0, 3F7.2, F11.2, F10.7");
  double gradients = 0.0, coefficients = 0.0, fouling = 0.0;
  for (int i = 0; i <= steps; ++i) {
    if (printing) {
      reserve(1);
      // Column 7 holds bar, as printed, and the saturation lookup takes Pa.
      const float p = table(i, 7) * 100000.0f;
      // Columns 25 and 26 are filled here only when printing, so a caller must not count on them
      // after a silent call.
      table(i, 25) = saturation(4, p) - 273.15f;
      table(i, 26) = saturation(5, p) - 273.15f;
      const float mL = table(i, 21);
      const float mV = table(i, 22);
      // Vapour share of the total flow, for example 3 and 1 kg/s give 0.25; a row without flow
      // gets 0 rather than a division by zero.
      const float quality = mL + mV > 0.0f ? mV / (mL + mV) : 0.0f;
      print(kTubeRow, {i, position(i), table(i, 7), table(i, 20), mL, mV, quality, table(i, 24),
                       table(i, 11), table(i, 25), table(i, 26), table(i, 4), table(i, 2)});
    }
    // Row 0 is printed but not summed, which matches the division by the number of steps.
    if (i >= 1) {
      gradients += table(i, 20);
      coefficients += table(i, 4);
      fouling += table(i, 2);
    }
  }
  out.PGTSAV = static_cast<float>(gradients / count);
  out.HTTSB = static_cast<float>(coefficients / count);
  out.HRTFS = static_cast<float>(fouling / count);
  if (printing) {
    static const Layout kTotals(
        R"L(/, T2, "TOTALS", T20, F12.2, T83, F12.2, T95, F10.7, /, T2, "AVERAGES", T20, F12.2, T83, F12.2, T95, F10.7)L");
    reserve(3);
    print(kTotals, {gradients, coefficients, fouling, out.PGTSAV, out.HTTSB, out.HRTFS});
    xsideHeading();
  }

  static const Layout kXsideRow("1X, I6, F5.2, F12.4, 7F12.2");
  double xFouling = 0.0, overall = 0.0, residuals = 0.0, heat = 0.0;
  double classSum[3] = {0.0, 0.0, 0.0};  // liquid, two-phase, vapour
  int classCount[3] = {0, 0, 0};
  for (int i = 0; i <= steps; ++i) {
    // Needed for the average as well, so it is computed even when nothing is printed; a residual
    // of 0 still counts as a step.
    const float R = residual(table(i, 6), table(i, 5));
    if (printing) {
      reserve(1);
      print(kXsideRow, {i, position(i), table(i, 8), table(i, 0), table(i, 23), table(i, 5),
                        table(i, 3), R, table(i, 6), table(i, 9) / 1000.0f});
    }
    if (i < 1) continue;
    xFouling += table(i, 3);
    overall += table(i, 6);
    heat += table(i, 9);
    residuals += R;
    const float mL = table(i, 21);
    const float mV = table(i, 22);
    // Both phases present selects 1, vapour alone 2, and everything else 0, including a row with
    // no flow at all.
    const int c = mV > 0.0f ? (mL > 0.0f ? 1 : 2) : 0;
    classSum[c] += table(i, 6);
    ++classCount[c];
  }
  out.HRXFS = static_cast<float>(xFouling / count);
  out.HUTXO = static_cast<float>(overall / count);
  out.HTTDC = static_cast<float>(residuals / count);
  // Each class is averaged over its own steps: two two-phase steps of 400 and 600 among five give
  // HUTXT = 500.
  if (classCount[0] > 0) out.HUTXL = static_cast<float>(classSum[0] / classCount[0]);
  if (classCount[1] > 0) out.HUTXT = static_cast<float>(classSum[1] / classCount[1]);
  if (classCount[2] > 0) out.HUTXV = static_cast<float>(classSum[2] / classCount[2]);
  if (printing) {
    static const Layout kTotals(
        R"L(/, T2, "TOTALS", T61, 4F12.2, /, T2, "AVERAGES", T61, 3F12.2)L");
    reserve(3);
    // The heat of the steps in kW, as the column is headed.
    print(kTotals, {xFouling, residuals, overall, heat / 1000.0, out.HRXFS, out.HTTDC, out.HUTXO});
  }
}

}  // namespace keld::engine
