/*
 * Fills the result arrays that the output pages read, from the SI values in the common blocks.
 * WRTFIN and WRTFIL share one element map, fillArrays, and differ in the Conversion they hand to
 * it: the identity for SI, or the factors of the units pass. Each call clears the arrays it fills
 * and reads the blocks again, so a second units pass never converts values that are already
 * converted. The element numbers are the contract with the pages, which find a quantity by its
 * position alone. Some elements are computed from others of the same array, so the order of
 * statements within a fill function matters.
 */
#include "engine/reports/result_arrays.h"

#include <algorithm>
#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/seams.h"

namespace keld::engine {

namespace {

// Quantity indices of the pass factors DTGNV.
enum Quantity : int {
  // These numbers are the positions in DTGNV, which WRTPRP fills, so they cannot be renumbered
  // here alone. Pressure, pressure difference and X-side pressure drop are separate entries
  // because each has a factor of its own.
  kArea = 1,
  kSmallLength = 2,
  kLength = 3,
  kMassFlow = 4,
  kTemperature = 5,
  kPressure = 6,
  kPressureDifference = 7,
  kVelocity = 8,
  kDensity = 9,
  kViscosity = 10,
  kSpecificHeat = 11,
  kConductivity = 12,
  kSurfaceTension = 13,
  kHeatLoad = 14,
  kLatentHeat = 15,
  kCoefficient = 16,
  kFinFrequency = 17,
  kVolumeFlow = 18,
  kRotationalSpeed = 19,
  kXsidePressureDrop = 20,
  kPower = 21,
  kMass = 22,
};

// The conversion of one call: identity for the SI set of WRTFIN, the pass's
// factors for WRTFIL.
class Conversion {
 public:
  // The identity: without a factor table every conversion returns its value untouched, and
  // temperatures stay in kelvin.
  Conversion() = default;
  // Keeps a pointer to the caller's factors, not a copy, so the table must outlive the object. The
  // resistance factor and the offset are worked out once here: a coefficient factor of 0.25
  // multiplies resistances by 4.
  explicit Conversion(const FArray<float, kPassQuantities>& factors)
      : factors_(&factors),
        // Resistances take the reciprocal of the coefficient factor; the
        // factors are never 0 (the unit tables hold none), a zero would leave
        // resistances at 0 rather than divide by it.
        resistance_(factors(kCoefficient) != 0.0f ? 1.0f / factors(kCoefficient) : 0.0f),
        // The British temperature factor 1.8 marks degrees Fahrenheit.
        offset_(factors(kTemperature) >= 1.77779f && factors(kTemperature) <= 1.80001f ? 32.0f
                                                                                       : 0.0f) {}

  // A value of quantity index q. An unset or not-computed marker is no
  // quantity: it passes every conversion unchanged.
  float operator()(int q, float v) const {
    return factors_ && VALSET(v) == 1 ? v * (*factors_)(q) : v;
  }
  // A thermal resistance.
  float resistance(float v) const { return factors_ && VALSET(v) == 1 ? v * resistance_ : v; }
  // An absolute temperature held in kelvin.
  float temperature(float v) const {
    // With factor 1.8 and offset 32, 300 K becomes 26.85 * 1.8 + 32 = 80.33; with factor 1 and no
    // offset it becomes 26.85. A difference must go through difference() instead, where 10 K
    // becomes 18 with no offset.
    return factors_ && VALSET(v) == 1 ? (v - 273.15f) * (*factors_)(kTemperature) + offset_ : v;
  }
  // A temperature difference.
  float difference(float v) const { return (*this)(kTemperature, v); }
  // The bare factor, 1 for the identity, for products that apply it themselves. Such products skip
  // the marker test of the other conversions.
  float factor(int q) const { return factors_ ? (*factors_)(q) : 1.0f; }
  // Tells a WRTFIL call from a WRTFIN call where the two differ in more than the factors: the
  // WDWGHT array and the monitor texts.
  bool converts() const { return factors_ != nullptr; }

 private:
  const FArray<float, kPassQuantities>* factors_ = nullptr;
  float resistance_ = 1.0f;
  float offset_ = 0.0f;
};

// Elements that no fill function assigns, such as WDUNIT(2), and those left out by a condition,
// keep this zero.
void clear(ResultArray& a) { std::fill(a.begin(), a.end(), 0.0f); }

void fillGeometry(ResultArray& g, const Conversion& c) {
  const QGTUBE& t = qgtube;
  // Elements 1 and 5 are stored without conversion.
  g(1) = qgunit.ANARFQ;
  g(2) = c(kArea, whunit.ARBNBW);
  g(3) = c(kArea, whunit.ARBNEW);
  g(4) = c(kArea, whunit.ARTFTW);
  g(5) = whunit.ARRTBW;
  g(6) = c(kSmallLength, qgbund.DDBNLQ);
  g(7) = c(kSmallLength, qgbund.DDBNWQ);
  g(8) = c(kSmallLength, qgbund.DDBNHQ);
  // Types 2 to 4 take elements 9 to 14 in pairs, k = 2 giving 9 and 10. The same two values of
  // type 1 are WDTUBE(1) and WDTUBE(2).
  for (int k = 2; k <= 4; ++k) {
    g(2 * k + 5) = c(kSmallLength, t.DITUEQ(k));
    g(2 * k + 6) = c(kSmallLength, t.DITUIQ(k));
  }
  // Eight runs of four follow without a gap, elements 15 to 46, one element per tube type.
  for (int k = 1; k <= 4; ++k) {
    g(14 + k) = c(kSmallLength, qgbund.DIBNHQ(k));
    g(18 + k) = c(kSmallLength, t.DDTUWQ(k));
    g(22 + k) = c(kSmallLength, t.DMFNDQ(k));
    g(26 + k) = c(kSmallLength, t.DMTUEQ(k));
    g(30 + k) = c(kSmallLength, t.DMTUIQ(k));
    g(34 + k) = c(kSmallLength, t.DNFNDQ(k));
    g(38 + k) = c(kSmallLength, t.DNTUEQ(k));
    g(42 + k) = c(kSmallLength, t.DNTUIQ(k));
  }
}

// Tube layout angle in degrees from the stored pitches: arctan of half the
// transverse pitch over the longitudinal pitch. A zero longitudinal pitch puts
// the rows side by side, 90 degrees as for an in-line bundle; atan2 keeps a
// tiny pitch from overflowing the quotient.
float layoutAngle(float transverse, float longitudinal) {
  // Only the ratio of the pitches counts, so converted and SI pitches give the same angle: 60
  // across and 52 along give atan(30 / 52), about 29.98 degrees.
  if (longitudinal == 0.0f) return 90.0f;
  return std::atan2(transverse * 0.5f, longitudinal) * 180.0f / 3.14159f;
}

void fillTube(ResultArray& w, const Conversion& c) {
  const QGTUBE& t = qgtube;
  const bool nonRound = t.JSHTUQ > 0;
  w(1) = c(kSmallLength, t.DITUEQ(1));
  w(2) = c(kSmallLength, t.DITUIQ(1));
  // Elements of fin groups 1 to 4 that are not in sequence.
  constexpr int kRoot[4] = {3, 33, 34, 43};
  // The four groups are scattered over the array, so each quantity has a table of its element
  // numbers, indexed by group - 1. No number may appear twice, or a later group would overwrite an
  // earlier value.
  constexpr int kTip[4] = {4, 5, 35, 36};
  constexpr int kThickness[4] = {7, 8, 37, 38};
  constexpr int kFrequency[4] = {10, 11, 39, 40};
  constexpr int kEffectiveness[4] = {13, 14, 19, 20};
  constexpr int kFinConductivity[4] = {16, 17, 41, 42};
  constexpr int kFinHeight[4] = {24, 25, 46, 47};
  for (int k = 1; k <= 4; ++k) {
    const std::size_t j = static_cast<std::size_t>(k - 1);
    // The source of two elements depends on the shape: a tube that is not round takes the root
    // value from DDFNRQ, and fin type 7 takes the tip value from XDFNLQ.
    w(kRoot[j]) = c(kSmallLength, nonRound ? t.DDFNRQ(k) : t.DIFNRQ(k));
    w(kTip[j]) = c(kSmallLength, t.JTPFNQ(k) == 7 ? t.XDFNLQ(k) : t.DIFNTQ(k));
    w(kThickness[j]) = c(kSmallLength, t.ZDFNTQ(k));
    w(kFrequency[j]) = c(kFinFrequency, t.ZDFNFQ(k));
    w(kEffectiveness[j]) = whunit.ESARFW(k);
    // Shifted by one because entry 1 of CNEXMQ goes to element 15.
    w(kFinConductivity[j]) = c(kConductivity, t.CNEXMQ(k + 1));
    w(kFinHeight[j]) = c(kSmallLength, t.RDFNHQ(k));
  }
  w(6) = c(kLength, t.ZDTUEQ);
  w(9) = c(kSmallLength, t.YDTUPQ);
  w(12) = c(kSmallLength, t.XDTUPQ);
  w(15) = c(kConductivity, t.CNEXMQ(1));
  w(18) = c(kLength, t.ZDTUTQ);
  w(21) = c(kSmallLength, t.DDFNWQ(1));
  w(22) = c(kSmallLength, t.DDFNWQ(2));
  w(23) = c(kSmallLength, t.DDTUPQ);
  w(26) = c(kSmallLength, t.XDFNLQ(1));
  w(27) = c(kSmallLength, t.XDFNLQ(2));
  w(28) = c(kSmallLength, t.ZDFNPQ(1));
  w(29) = c(kSmallLength, t.ZDFNPQ(2));
  w(30) = c(kSmallLength, t.ZDFNSQ(1));
  w(31) = c(kSmallLength, t.ZDFNSQ(2));
  // The same value as element 18, here with the small-length factor, so a page can print it in
  // either unit.
  w(32) = c(kSmallLength, t.ZDTUTQ);
  // Both elements build on the pitches in 9 and 12, which must be filled before. Otherwise 44 is
  // the diagonal from a tube to its neighbour in the next row: pitches of 60 and 52 give hypot(52,
  // 30), about 60.03.
  if (qgbund.JTPBNQ == 1) {
    w(44) = w(9);
    w(45) = 90.0f;
  } else {
    w(44) = std::hypot(w(12), 0.5f * w(9));
    w(45) = layoutAngle(w(9), w(12));
  }
}

void fillUnit(ResultArray& u, const Conversion& c) {
  const QGUNIT& g = qgunit;
  u(1) = g.ANBNRQ;
  u(3) = g.ANTUIQ;
  u(4) = c(kSmallLength, g.DDHDIQ);
  u(5) = c(kSmallLength, g.DDHDOQ);
  u(6) = c(kLength, whunit.DDUNDW);
  u(7) = c(kLength, whunit.DDUNLW);
  u(8) = c(kLength, whunit.DDUNWW);
  u(9) = c(kSmallLength, g.DINZIQ);
  u(10) = c(kSmallLength, g.DINZOQ);
  u(11) = c(kSmallLength, g.DDHDWQ);
  u(12) = c(kSmallLength, g.DDHDXQ);
  u(13) = g.PKPPPQ;
  for (int k = 1; k <= 4; ++k)
    u(14 + k) = c(kSmallLength, qgtube.DITUHQ(k));
}

void fillFlow(ResultArray& f, const Conversion& c) {
  const WGFTSX& w = wgftsx;
  // The order of these two lists fixes the element numbers: tube side 1 to 8, X side 11 to 18.
  const float tube[8] = {w.GFTSUW,    w.GFTSNW,    w.GFTSGW(1), w.GFTSGW(2),
                         w.GFTSLW(1), w.GFTSLW(2), w.GFTSCW,    w.GFTSSW};
  const float xside[8] = {w.GFARUW,    w.GFARNW,    w.GFARGW(1), w.GFARGW(2),
                          w.GFARLW(1), w.GFARLW(2), w.GFARCW,    w.GFARSW};
  for (int i = 1; i <= 8; ++i) {
    f(i) = c(kMassFlow, tube[i - 1]);
    f(10 + i) = c(kMassFlow, xside[i - 1]);
  }
  // Inside flow area of one tube of each type; the area factor applies inside
  // the product, so the 1E-20 tests of types 2 to 4 see the converted area.
  const QGTUBE& t = qgtube;
  const float area = c.factor(kArea);
  for (int k = 1; k <= 4; ++k) {
    float a = 0.0f;
    // A tube that is not round brings its own area, since a diameter does not describe it. A round
    // one gets pi/4 times the square of the diameter: 0.02 m gives 3.14159E-4 m2.
    if (t.JSHTUQ > 0) {
      a = t.ACTUIQ(k) * area;
    } else if (k == 1) {
      a = 0.7853975f * t.DITUIQ(1) * t.DITUIQ(1) * area;
    } else if (t.DITUIQ(k) > 1.0e-20f) {
      a = 0.7853975f * t.DITUIQ(k) * t.DITUIQ(k) * area;
      if (a < 1.0e-20f) a = 0.0f;
    }
    f(18 + k) = a;
  }
  // The integer product of the two counts scales the per-type areas in 23 to 26 and the area in 27
  // alike.
  const float steps = static_cast<float>(t.NTUSPQ * qgbund.NTURMQ);
  for (int k = 1; k <= 4; ++k)
    f(22 + k) = steps * t.ACBNSQ(k) * area;
  f(27) = steps * qgbund.ACBNFQ * area;
}

void fillHeat(ResultArray& h, const Conversion& c) {
  const WHUNIT& w = whunit;
  // A region load within the rounding of its side's total is no load.
  for (int i = 1; i <= 3; ++i) {
    // The residue is removed on the SI values, before the conversion, so the same loads drop out
    // in every units pass.
    h(i) = c(kHeatLoad, withoutResidue(w.QDTSTW(i), w.QDTOTW(1)));
    h(3 + i) = c(kHeatLoad, withoutResidue(w.QDXSTW(i), w.QDTOTW(2)));
  }
  h(7) = c(kHeatLoad, w.QDTOTW(1));
  h(8) = c(kHeatLoad, w.QDTOTW(2));
  h(9) = c(kCoefficient, w.HTTSBW);
  h(10) = c.resistance(w.HRTSBW);
  h(11) = c(kCoefficient, w.HTXSBW);
  h(12) = c.resistance(w.HRXSBW);
  h(13) = c.resistance(w.HRTFBW);
  h(14) = c.resistance(w.HRXFBW);
  h(15) = c.resistance(w.HRTWBW);
  h(16) = c(kCoefficient, w.HUTXBW);
  h(17) = c.resistance(w.HRTXBW);
  h(19) = w.QDRTUW;
  // Element 19 is the divisor and therefore set first; below 1E-5 the quotient stays 0.
  h(18) = h(19) >= 1.0e-5f ? h(7) / h(19) : 0.0f;
  // One film resistance above the limit is enough; with neither, elements 20 and 21 stay 0.
  // Resistances of 0.001, 0.003 and 0.001 give a sum of 0.005 and a coefficient of 200. The sum is
  // already in the units of the pass, so its reciprocal needs no further factor. Elements 13 and
  // 14 stay out of it.
  if (h(10) > 1.0e-5f || h(12) > 1.0e-5f) {
    h(21) = h(10) + h(12) + h(15);
    // A wall resistance that cancels the film resistances leaves no clean
    // coefficient rather than a division by (nearly) zero.
    h(20) = std::fabs(h(21)) > 1.0e-20f ? 1.0f / h(21) : 0.0f;
  }
  h(22) = c.difference(w.TDEFMW);
  h(23) = w.HTFRCW;
}

void fillPressure(ResultArray& p, int passes, const Conversion& c) {
  float sum = 0.0f;
  for (int i = 1; i <= 13; ++i) {
    p(i) = c(kXsidePressureDrop, wpdarx.PDARXW(i));
    // Sums the converted values, so the total in element 25 agrees with the thirteen elements in
    // the units of the pass.
    sum += p(i);
  }
  p(25) = sum;
  // Without fans this is the total; with fans it is element 5 with its sign reversed, so -120
  // there gives 120 here. Element 21 then takes off the drops 8 to 10, which must already be
  // filled.
  p(20) = qgunit.NFABYQ == 0 ? p(25) : -p(5);
  p(21) = p(20) - (p(8) + p(9) + p(10));
  const WPDTSX& t = wpdtsx;
  p(14) = c(kPressureDifference, t.PDTS1W);
  p(15) = c(kPressureDifference, t.PDTS2W);
  float connections = 0.0f;
  float tubes = 0.0f;
  // Each pass has one entry in PDTSCW and three in a row in PDTSPW: pass 2 reads 4, 5 and 6. The
  // sums are formed in SI units and converted once afterwards. With no passes both are 0.
  for (int k = 1; k <= passes; ++k) {
    connections += t.PDTSCW(k);
    tubes += t.PDTSPW(3 * k - 2) + t.PDTSPW(3 * k - 1) + t.PDTSPW(3 * k);
  }
  p(16) = c(kPressureDifference, connections);
  p(17) = c(kPressureDifference, tubes);
  p(18) = c(kPressureDifference, t.PDTS3W);
  p(19) = c(kPressureDifference, t.PDTS4W);
}

void fillStream(ResultArray& s, const Conversion& c) {
  s(1) = c.temperature(utsinl.TTTSIU);
  s(2) = c.temperature(utsout.TTTSOU);
  s(3) = c.temperature(uarinl.TTARIU);
  s(4) = c.temperature(uarout.TTAROU);
  // With JPHARQ 3 the X-side stream is a named one and not air, so 1 stands in place of the values
  // held for air.
  const bool ownData = qcntrl.JPHARQ == 3;
  s(5) = ownData ? 1.0f : uarinl.GHARIU;
  s(6) = ownData ? 1.0f : uarout.GHAROU;
  s(7) = c(kPressure, utsinl.PSTSIU);
  s(8) = c(kPressure, utsout.PSTSOU);
  s(9) = c(kPressure, uarinl.PSARIU);
  s(10) = c(kPressure, uarout.PSAROU);
  // Differences of the converted pressures above, so they carry the pressure factor and not the
  // one for pressure differences.
  s(11) = s(7) - s(8);
  s(12) = s(9) - s(10);
  s(13) = c(kVelocity, wgftsx.VUTSIW);
  s(14) = c(kVelocity, wgftsx.VUTSOW);
  s(15) = c(kVelocity, wgftsx.VUARIW);
  s(16) = c(kVelocity, wgftsx.VUAROW);
  s(17) = wstprp.OGTSSW;
  s(18) = wstprp.OGARSW;
  s(19) = c(kVelocity, wgftsx.VUNZIW);
  s(20) = c(kVelocity, wgftsx.VUNZOW);
  s(21) = utsinl.XGTSIU;
  s(22) = utsout.XGTSOU;
  s(23) = c(kDensity, qgtube.GDEXMQ(1));
  for (int k = 2; k <= 5; ++k) {
    // The conductivity serves as the sign that the material is present; without one its density
    // element, 24 to 27, stays 0.
    if (qgtube.CNEXMQ(k) > 1.0e-5f) s(22 + k) = c(kDensity, qgtube.GDEXMQ(k));
  }
  s(28) = c(kDensity, qgtube.GDEXMQ(6));
}

void fillProperties(ResultArray& p, const Conversion& c) {
  const WSTPRP& w = wstprp;
  // Two tests and not one with its opposite: a negative JSHTUQ would fill neither set of elements.
  const bool round = qgtube.JSHTUQ == 0;
  const bool nonRound = qgtube.JSHTUQ > 0;
  // Every quantity takes two neighbouring elements, one for each i, so the base numbers go up in
  // steps of 2.
  for (int i = 1; i <= 2; ++i) {
    p(i) = c(kDensity, w.GDTSLW(i));
    p(2 + i) = c(kViscosity, w.VDTSLW(i));
    p(4 + i) = c(kSpecificHeat, w.CPTSLW(i));
    p(6 + i) = c(kConductivity, w.CNTSLW(i));
    p(8 + i) = c(kSurfaceTension, w.SRTSLW(i));
    p(10 + i) = c(kDensity, w.GDTSGW(i));
    p(12 + i) = c(kDensity, w.GDARGW(i));
    p(14 + i) = c(kViscosity, w.VDTSGW(i));
    p(16 + i) = c(kViscosity, w.VDARGW(i));
    p(18 + i) = c(kSpecificHeat, w.CPTSGW(i));
    p(20 + i) = c(kSpecificHeat, w.CPARGW(i));
    p(22 + i) = c(kConductivity, w.CNTSGW(i));
    p(24 + i) = c(kConductivity, w.CNARGW(i));
    p(26 + i) = c(kLatentHeat, w.SLTSGW(i));
    p(28 + i) = c(kLatentHeat, w.SLARGW(i));
    // The two shapes use different elements, 31 to 34 with 39 and 40 for round tubes and 43 to 46
    // for the others; the unused set stays 0.
    if (round) {
      p(30 + i) = w.RETSGW(i);
      p(32 + i) = w.RETSLW(i);
      p(38 + i) = w.REARGW(i);
    }
    p(34 + i) = w.PNTSGW(i);
    p(36 + i) = w.PNTSLW(i);
    p(40 + i) = w.PNARGW(i);
    if (nonRound) {
      p(42 + i) = w.RETHGW(i);
      p(44 + i) = w.RETHLW(i);
    }
    p(46 + i) = w.REXHGW(i);
  }
}

// Fan coverage in per cent, from the SI values in every pass. The whole
// denominator is tested, so that a unit without bundles per bay gives 0
// rather than a division by zero.
float fanCoverage() {
  const float denominator =
      static_cast<float>(qgunit.NBNBYQ) * qgbund.DDBNWQ * 4.0f * qgbund.DDBNLQ;
  // Written as negated comparisons so that a NaN also ends in 0. Two fans of 3 m over one bundle
  // of 3 m by 9 m give 2 * 314.159 * 9 / 108, about 52.4 per cent.
  if (!(qgbund.DDBNWQ * qgbund.DDBNLQ > 0.0f) || !(denominator > 0.0f)) return 0.0f;
  return static_cast<float>(qgunit.NFABYQ) * 314.159f * qfanhw.DIFAEQ * qfanhw.DIFAEQ / denominator;
}

void fillFans(ResultArray& f, const Conversion& c) {
  const QFANHW& h = qfanhw;
  const WNOISE& n = wnoise;
  f(1) = c(kLength, h.DHUNCQ);
  f(2) = c(kLength, h.DHBNEQ);
  f(3) = c(kLength, h.DIFAEQ);
  f(4) = h.EYFADQ;
  f(5) = h.EYFASQ;
  f(6) = c(kRotationalSpeed, h.RVFANQ);
  // The groups of three are laid around single elements: 7 to 9, 12 to 14, 16 to 18, 21 to 23 and
  // 25 to 27. The gaps are filled below.
  for (int i = 1; i <= 3; ++i) {
    f(6 + i) = c(kRotationalSpeed, n.RVFANW(i));
    f(11 + i) = n.WAFANW(i);
    f(15 + i) = n.WAUNWW(i);
    f(20 + i) = n.PAFA1W(i);
    f(24 + i) = n.PAFA3W(i);
  }
  f(10) = c(kVolumeFlow, n.VRFANW);
  f(11) = c(kVelocity, n.VUFACW);
  f(15) = c.temperature(uarinl.TTARIU);
  f(19) = c.temperature(h.TTFAWQ);
  f(20) = c(kPower, n.WWFASW);
  f(24) = c(kPower, n.WWFAWW);
  f(28) = c(kLength, h.DHPNAQ);
  f(29) = c(kVelocity, n.VUFASW);
  f(30) = c(kVolumeFlow, n.VRFASW);
  f(31) = fanCoverage();
  f(32) = c(kDensity, n.GDARSW);
  f(33) = c(kPressure, n.PSARSW);
  f(34) = c.temperature(n.TTARSW);
}

void fillWeights(ResultArray& w, const Conversion& c) {
  const WEIGHT& g = weight;
  // The order of this list fixes the element numbers 1 to 10.
  const float masses[10] = {g.GWHDIW, g.GWHDOW, g.GWNZIW, g.GWNZOW, g.GWTUFW,
                            g.GWSFTW, g.GWBNEW, g.GWBNFW, g.GWUNEW, g.GWUNFW};
  for (int i = 1; i <= 10; ++i)
    w(i) = c(kMass, masses[i - 1]);
}

// Monitor block of the pressure drops: the stored WDPRES, then the tube-side
// drops as held in /WPDTSX/.
void printPressureMonitor(const ResultArray& p, int passes, const Conversion& c) {
  static const Layout& kFin = layoutOf<
      "/, \" WRTFIN:   MONITOR OUTPUT - JMNTRQ(24)=1\", /, \"  WDPRES IN PURE SI UNITS \", /,"
      "\" OUTPUT VALUES:       X-SIDE PD\", /, 5(1X, E12.4), /, 5(1X, E12.4), /,"
      "3(1X, E12.4), /, \" \", 21X, \"TUBESIDE PD\", /, 5(1X, E12.4)">();
  static const Layout& kFil =
      layoutOf<"/, \" WRTFIL:   MONITOR OUTPUT - JMNTRQ(24)=1\", /,"
               "\"  WDPRES CONVERTED:  CONVERSION FACTORS-  BCPDW BCPRW\", 2(1X, E12.4), /,"
               "\" OUTPUT VALUES:       X-SIDE PD\", /, 5(1X, E12.4), /, 5(1X, E12.4), /,"
               "3(1X, E12.4), /, \" \", 21X, \"TUBESIDE PD\", /, 5(1X, E12.4)">();
  static const Layout& kInputs =
      layoutOf<"\" INPUT VALUES:       PDS\", /,"
               "\"       PDTS1W      PDTS2W      PDTS3W      PDTS4W\", /, 1X, 4E12.4, /,"
               "\"       PDTSCW \", /, 5(1X, E12.4)">();
  static const Layout& kPasses = layoutOf<"\"       PDTSPW \", /, 5(1X, E12.4)">();
  static const Layout& kEndFin = layoutOf<"/, \" *** END OF WRTFIN MONITOR OUTPUT ***\", /">();
  static const Layout& kEndFil = layoutOf<"/, \" *** END OF WRTFIL MONITOR OUTPUT ***\", /">();

  const int unit = qdvice.MONTRQ;
  // Only when the monitor shares the lineprinter unit does the block go through the page count: 16
  // lines, in the current section, on a new page.
  if (unit == qdvice.MLNPRQ) engineSeams().WRTHDR(16, 0, 1);
  FmtValues out;
  // The converted layout starts with two fields for the factors, so they must go in before the 25
  // elements, pressure difference first. The SI layout has no such fields.
  if (c.converts()) out.add(c.factor(kPressureDifference)).add(c.factor(kPressure));
  for (int i = 1; i <= 25; ++i)
    out.add(p(i));
  writeFormatted(unit, c.converts() ? kFil : kFin, out);

  const WPDTSX& t = wpdtsx;
  FmtValues inputs{t.PDTS1W, t.PDTS2W, t.PDTS3W, t.PDTS4W};
  for (int k = 1; k <= passes; ++k)
    inputs.add(t.PDTSCW(k));
  writeFormatted(unit, kInputs, inputs);
  FmtValues steps;
  for (int k = 1; k <= 3 * passes; ++k)
    steps.add(t.PDTSPW(k));
  writeFormatted(unit, kPasses, steps);
  writeFormatted(unit, c.converts() ? kEndFil : kEndFin);
}

// One element map for both routines: steps clear, fill array by array in the
// engine's order with the monitor block after WDPRES, and WDWGHT last.
void fillArrays(int NTSPS, const Conversion& c, ResultArrays& a) {
  // The pass sums read the per-pass tables, which hold NTSPSA passes.
  const int passes = std::clamp(NTSPS, 0, NTSPSA);
  ResultArray* filled[] = {&a.WDGEOM, &a.WDFLOW, &a.WDHEAT, &a.WDSTRM, &a.WDPRES,
                           &a.WDPROP, &a.WDTUBE, &a.WDUNIT, &a.WDFANS};
  // The same arrays serve WRTFIN and then each units pass, and a page may have altered them in
  // between; clearing removes what a conditional element would otherwise keep from the call
  // before.
  for (ResultArray* r : filled)
    clear(*r);
  if (c.converts()) clear(a.WDWGHT);

  fillGeometry(a.WDGEOM, c);
  fillTube(a.WDTUBE, c);
  fillUnit(a.WDUNIT, c);
  fillFlow(a.WDFLOW, c);
  fillHeat(a.WDHEAT, c);
  fillPressure(a.WDPRES, passes, c);
  // Must follow fillPressure, whose elements it prints.
  if (qmontr.JMNTRQ(24) == 1) printPressureMonitor(a.WDPRES, passes, c);
  fillStream(a.WDSTRM, c);
  fillProperties(a.WDPROP, c);
  fillFans(a.WDFANS, c);
  if (c.converts()) fillWeights(a.WDWGHT, c);
}

}  // namespace

// Leaves WDWGHT as the caller had it; only a converting call clears and fills that array.
void WRTFIN(int NTSPS, ResultArrays& arrays) { fillArrays(NTSPS, Conversion{}, arrays); }

// Overwrites what WRTFIN or an earlier pass left in the arrays, so values needed in the former
// units must be used before this call.
void WRTFIL(int NTSPS, const FArray<float, kPassQuantities>& DTGNV, ResultArrays& arrays) {
  fillArrays(NTSPS, Conversion{DTGNV}, arrays);
}

}  // namespace keld::engine
