#include "engine/thermal/fouling_setup.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/common/array_printers.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/propcalc/ppcopy.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

constexpr float kUnset = 1.0e-20f;
constexpr int kLength = 1;  // unit kind of a length in a message

constexpr int kTubesBlocked = 3022;
constexpr int kFinTipsBlocked = 3023;
constexpr int kFinsBlocked = 3024;
constexpr int kRadiationForAir = 3041;
constexpr int kNoRadiatingGas = 3042;
constexpr int kGasTooCold = 3043;
constexpr int kFoulingRowsOutOfOrder = 3077;

// 400 deg C: below it the X-side gas radiation is not calculated.
constexpr float kRadiationTemperature = 673.15f;

// The monitor output is written only to a monitor file that is open.
bool monitorOpen(int unit) { return unit > 0 && platform::isOpen(unit); }

// Fin type codes whose fins have a root and a tip, and those with a fin
// thickness and spacing (plain tubes and studs have neither).
bool hasFinRootAndTip(int code) { return code <= 6 || code == 9 || code == 10; }
bool hasFinSpacing(int code) { return code <= 7 || code == 9 || code == 10; }

// Gap test value of an oval or flat outline with axes m and n (m along the
// air flow) between diagonal neighbours.
float diagonalTestValue(float YDTUPQ, float XDTUPQ, float m, float n) {
  const float dx = XDTUPQ - m + n;
  return std::sqrt(0.25f * YDTUPQ * YDTUPQ + dx * dx) - n;
}

// The profile over the rows: DDAF1Q on rows 1..NAFR1Q, a linear change to
// DDAF2Q at NAFR2Q, DDAF2Q beyond. Only rows 1..rows are written; the
// ramp's divisor NAFR2Q - NAFR1Q is at least 1 wherever a ramp row exists.
void foulingProfile(float DDAF1Q, float DDAF2Q, int NAFR1Q, int NAFR2Q, int rows,
                    RowArray& DDAFRQ) {
  int r = 1;
  for (; r <= NAFR1Q && r <= rows; ++r)
    DDAFRQ(r) = DDAF1Q;
  if (r <= NAFR1Q) return;
  for (; r <= NAFR2Q && r <= rows; ++r) {
    const float step = static_cast<float>(NAFR2Q - r) * (DDAF1Q - DDAF2Q);
    DDAFRQ(r) = DDAF2Q + step / static_cast<float>(NAFR2Q - NAFR1Q);
  }
  for (; r <= rows; ++r)
    DDAFRQ(r) = DDAF2Q;
}

void writeTestValues(int unit, float c, float cD, float cT) {
  static const Layout kHeading(R"(1X, "     FCHECK     FCHCKD     FCHCKT")");
  static const Layout kValues("1X, 1P, 3E11.4");
  writeFormatted(unit, kHeading);
  writeFormatted(unit, kValues, {c, cD, cT});
}

void writeHeading(int unit) {
  static const Layout kHeading(R"(/, 1X, "SUBROUTINE IFOULX - MONITOR LEVEL ", "CALCULATIONS")");
  writeFormatted(unit, kHeading);
}

void writeFinTypeArray(int unit, const char* name, const FArray<float, 4>& a) {
  static const Layout kName("1X, A");
  writeFormatted(unit, kName, {name});
  DARRPC(a, 4, unit);
}

// Fin type (1..4) of tube row `row` by the bands of rows that NFNLRQ gives:
// the first k of 4, 3, 2 with NFNLRQ(k - 1) < row <= NFNLRQ(k), else 1.
int rowFinType(int row, const FArray<int, Bounds{0, 4}>& NFNLRQ) {
  for (int k = 4; k >= 2; --k)
    if (NFNLRQ(k - 1) < row && row <= NFNLRQ(k)) return k;
  return 1;
}

}  // namespace

void IFOULX(float DDAF1Q, float DDAF2Q, const FArray<float, 4>& DDFNRQ, float DDTUPQ,
            const FArray<float, 4>& DIFNRQ, const FArray<float, 4>& DIFNTQ,
            const FArray<float, 4>& DITUEQ, const FArray<float, 4>& DMFNDQ,
            const FArray<float, 4>& DMTUEQ, const FArray<float, 4>& DNFNDQ,
            const FArray<float, 4>& DNTUEQ, int& NAFR1Q, int NAFR2Q,
            const FArray<int, Bounds{0, 4}>& NFNLRQ, int NTURWQ, float XDTUPQ, float YDTUPQ,
            const FArray<float, 4>& ZDFNSQ, const FArray<float, 4>& ZDFNTQ, RowArray& DDAFRQ,
            RowArray& DDTFRQ, RowArray& DIAFEQ, RowArray& DIAFMQ, RowArray& DIAFNQ,
            RowArray& DIAFRQ, RowArray& DIAFTQ, RowArray& DIATMQ, RowArray& DIATNQ,
            RowArray& ZDAFSQ, RowArray& ZDAFTQ, int JMNTR7, int JMNTR6, int JSHTUQ,
            const FArray<int, 4>& JTPFNQ, int MONTRQ, int& status) {
  // Steps: the profile over the rows, the fouled dimensions and gap tests of
  // each row, the monitor block. The range check of the input keeps the row
  // count (105.2) and the fouling rows (253.2, 253.4) within 0..100.
  assert(NTURWQ <= NTURWA && "the row count is range-checked to at most 100 rows");
  const int rows = std::min(NTURWQ, NTURWA);
  if (NAFR1Q == 0) NAFR1Q = NTURWQ;
  if (NAFR1Q < NTURWQ && NAFR2Q != 0 && NAFR2Q <= NAFR1Q) {
    raiseStatusMessage(kFoulingRowsOutOfOrder, status, {}, {NAFR2Q, NAFR1Q});
  }
  foulingProfile(DDAF1Q, DDAF2Q, NAFR1Q, NAFR2Q, rows, DDAFRQ);
  DDAFRQ(0) = DDAFRQ(1);

  const bool monitor = JMNTR7 == 1 && monitorOpen(MONTRQ);
  if (monitor) writeHeading(MONTRQ);
  const bool circular = JSHTUQ == 0;
  float c = 0.0f;
  float cD = 0.0f;
  float cT = 0.0f;
  // The fatal message of the row that closes a gap; the loop ends there.
  const auto blocked = [&](int number, float thickness) {
    raiseStatusMessage(number, status, {{thickness, kLength}});
  };
  for (int r = 0; r <= rows; ++r) {
    const int k = r == 0 ? 1 : rowFinType(r, NFNLRQ);
    const float d = DDAFRQ(r);
    const bool clean = d <= kUnset;
    if (circular) {
      DIAFEQ(r) = DITUEQ(k) + 2.0f * d;
      c = DIAFEQ(r);
    } else {
      DIAFMQ(r) = DMTUEQ(k) + 2.0f * d;
      DIAFNQ(r) = DNTUEQ(k) + 2.0f * d;
      cT = DIAFNQ(r);
      cD = diagonalTestValue(YDTUPQ, XDTUPQ, DIAFMQ(r), DIAFNQ(r));
    }
    if (monitor) writeTestValues(MONTRQ, c, cD, cT);
    if (circular ? (YDTUPQ <= c || DDTUPQ <= c) : (YDTUPQ <= cT || DDTUPQ <= cD)) {
      blocked(kTubesBlocked, d);
      break;
    }
    const int code = JTPFNQ(k);
    if (hasFinRootAndTip(code)) {
      const float grow = clean ? 0.0f : 2.0f * d;
      if (circular) {
        DIAFRQ(r) = DIFNRQ(k) + grow;
        DIAFTQ(r) = DIFNTQ(k) + grow;
        c = DIAFTQ(r);
      } else {
        DDTFRQ(r) = DDFNRQ(k) + (clean ? 0.0f : d);
        DIATMQ(r) = DMFNDQ(k) + grow;
        DIATNQ(r) = DNFNDQ(k) + grow;
        cT = DIATNQ(r);
        cD = diagonalTestValue(YDTUPQ, XDTUPQ, DIATMQ(r), DIATNQ(r));
      }
      if (monitor) writeTestValues(MONTRQ, c, cD, cT);
      if (circular ? (YDTUPQ < c || DDTUPQ < c) : (YDTUPQ < cT || DDTUPQ < cD)) {
        blocked(kFinTipsBlocked, d);
        break;
      }
    }
    if (hasFinSpacing(code)) {
      ZDAFTQ(r) = ZDFNTQ(k) + (clean ? 0.0f : 2.0f * d);
      ZDAFSQ(r) = ZDFNSQ(k) - (clean ? 0.0f : 2.0f * d);
      if (ZDAFSQ(r) <= 1.0e-5f) {
        blocked(kFinsBlocked, d);
        break;
      }
    }
  }
  if (!monitor) return;

  // The monitor block.
  static const Layout kTitle("1X, A");
  static const Layout kScalarsHeading(
      R"(1X, "      DDAF1      DDAF2      DDTUP      XDTUP      YDTUP")");
  static const Layout kReals("1X, 1P, 7E11.4");
  static const Layout kControlHeading(
      R"(1X, "      NAFR1      NAFR2      NTURW      JSHTU      MONTR     JMNTR7     JMNTR6")");
  static const Layout kIntegers("1X, 7I11");
  const int unit = MONTRQ;
  writeHeading(unit);
  if (JMNTR6 == 1) {
    writeFormatted(unit, kTitle, {"INPUT DATA"});
    writeFormatted(unit, kScalarsHeading);
    writeFormatted(unit, kReals, {DDAF1Q, DDAF2Q, DDTUPQ, XDTUPQ, YDTUPQ});
    writeFinTypeArray(unit, "DDFNR", DDFNRQ);
    writeFinTypeArray(unit, "DIFNR", DIFNRQ);
    writeFinTypeArray(unit, "DIFNT", DIFNTQ);
    writeFinTypeArray(unit, "DITUE", DITUEQ);
    writeFinTypeArray(unit, "DMFND", DMFNDQ);
    writeFinTypeArray(unit, "DMTUE", DMTUEQ);
    writeFinTypeArray(unit, "DNFND", DNFNDQ);
    writeFinTypeArray(unit, "DNTUE", DNTUEQ);
    writeFinTypeArray(unit, "ZDFNS", ZDFNSQ);
    writeFinTypeArray(unit, "ZDFNT", ZDFNTQ);
    writeFormatted(unit, kTitle, {"CONTROL DATA"});
    writeFormatted(unit, kControlHeading);
    writeFormatted(unit, kIntegers, {NAFR1Q, NAFR2Q, NTURWQ, JSHTUQ, MONTRQ, JMNTR7, JMNTR6});
    writeFormatted(unit, kTitle, {"JTPFN"});
    DARRPB(JTPFNQ, 4, unit);
    writeFormatted(unit, kTitle, {"NFNLR"});
    DARRPB(NFNLRQ, 4, unit);
  }
  writeFormatted(unit, kTitle, {"OUTPUT DATA"});
  const std::array<std::pair<const char*, const RowArray*>, 11> outputs{{
      {"DDAFR", &DDAFRQ},
      {"DDTFR", &DDTFRQ},
      {"DIAFE", &DIAFEQ},
      {"DIAFM", &DIAFMQ},
      {"DIAFN", &DIAFNQ},
      {"DIAFR", &DIAFRQ},
      {"DIAFT", &DIAFTQ},
      {"DIATM", &DIATMQ},
      {"DIATN", &DIATNQ},
      {"ZDAFS", &ZDAFSQ},
      {"ZDAFT", &ZDAFTQ},
  }};
  for (const auto& [name, a] : outputs) {
    writeFormatted(unit, kTitle, {name});
    DARRPC(*a, NTURWQ, unit);
  }
  static const Layout kStatus(R"(1X, "     STATUS", /, 1X, I11)");
  writeFormatted(unit, kStatus, {status});
}

void IRADXS() {
  XsideRadiation& x = xsideRadiation;
  const bool radiation = qcntrl.JSWXRQ == 1;
  const float t = uarinl.TTARIU;
  int status = 2;
  x.FNWARQ = 0.0f;
  x.FNCARQ = 0.0f;
  if (radiation && qcntrl.JPHARQ == 3 && t <= kRadiationTemperature) {
    raiseStatusMessage(kGasTooCold, status);
    qcntrl.JSWXRQ = 2;
    return;
  }
  if (qcntrl.JPHARQ == 1 || qcntrl.JPHARQ == 2) {
    if (radiation) {
      raiseStatusMessage(kRadiationForAir, status);
      qcntrl.JSWXRQ = 2;
    }
    return;
  }
  // Mole fractions of water and carbon dioxide of the two streams; the
  // second is the X-side stream.
  std::array<int, 2> unused{};
  std::array<float, 2> water{};
  std::array<float, 2> carbonDioxide{};
  PPCOPY(-3, 2, 0, unused, water);
  PPCOPY(-9, 2, 0, unused, carbonDioxide);
  if (t > kRadiationTemperature && std::fabs(water[1]) < 1.0e-5f &&
      std::fabs(carbonDioxide[1]) < 1.0e-5f && radiation) {
    raiseStatusMessage(kNoRadiatingGas, status);
    qcntrl.JSWXRQ = 2;
  }
  x.FNWARQ = water[1];
  x.FNCARQ = carbonDioxide[1];
}

void IDHMID(int& status) {
  const int unit = qdvice.MONTRQ;
  if (!monitorOpen(unit)) return;
  static const Layout kReals("1X, 1P, 7E11.4");
  static const Layout kIntegers("1X, 7I11");
  if (qmontr.JMNTRQ(6) == 1) {
    static const Layout kInput(
        R"L(/, 1X, "S/R IDHMID INPUT TRACE", /, 1X, "  GHUMIQ(1)  GHUMIQ(2)     PSARIU",)L"
        R"L("     TTARIU     PSAROU     TTAROU")L");
    static const Layout kControl(
        R"L(1X, "     MONTRQ     MLNPRQ  JMNTRQ(6) JMNTRQ(10)  JHUMIQ(1)  JHUMIQ(2)")L");
    writeFormatted(unit, kInput);
    writeFormatted(unit, kReals,
                   {qpbund.GHUMIQ(1), qpbund.GHUMIQ(2), uarinl.PSARIU, uarinl.TTARIU, uarout.PSAROU,
                    uarout.TTAROU});
    writeFormatted(unit, kControl);
    writeFormatted(unit, kIntegers,
                   {qdvice.MONTRQ, qdvice.MLNPRQ, qmontr.JMNTRQ(6), qmontr.JMNTRQ(10),
                    qpbund.JHUMIQ(1), qpbund.JHUMIQ(2)});
  }
  if (qmontr.JMNTRQ(10) == 1) {
    static const Layout kOutput(
        R"(/, 1X, "S/R IDHMID MONITOR OUTPUT", /, 1X, "     GHARIU     GHAROU     STATUS")");
    static const Layout kValues("1X, 1P, 2E11.4, I11");
    writeFormatted(unit, kOutput);
    writeFormatted(unit, kValues, {uarinl.GHARIU, uarout.GHAROU, status});
  }
}

}  // namespace keld::engine
