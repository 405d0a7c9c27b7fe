#include "engine/thermal/bundle_geometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/control/messages.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
constexpr float kHalfPi = 1.570795f;
constexpr float kQuarterPi = 0.7853975f;
constexpr float kDegree = 0.01745328f;  // degrees to radians
constexpr float kNotGiven = 1.0e-5f;    // a pitch or angle of this or less is not given
constexpr float kTiny = 1.0e-20f;       // a length of this or less is not given
constexpr int kLength = 1;              // unit kind of the messages' lengths (mm)
constexpr int kDesignOption = 10;

constexpr int kNeitherAngleNorPitch = 3074;
constexpr int kZeroDivisor = 3075;

// Deck lines of the items that the guards name: the fin line and the oval or
// flat tube line of each fin type.
constexpr int kFinLine[4] = {111, 114, 116, 118};
constexpr int kShapeLine[4] = {121, 122, 123, 124};
// Deck item (line, item) of the tube outside diameter of each fin type.
constexpr int kOutsideDiameter[4][2] = {{110, 2}, {120, 2}, {120, 4}, {120, 6}};

// A value that the geometry divides by: not above zero raises 3075 naming the
// deck item, and the caller goes no further.
bool divisor(bool usable, int item, int line, int& status) {
  if (usable) return true;
  raiseStatusMessage(kZeroDivisor, status, {}, {item, line});
  return false;
}

int finLine(int k) { return kFinLine[std::clamp(k, 1, 4) - 1]; }
int shapeLine(int k) { return kShapeLine[std::clamp(k, 1, 4) - 1]; }

// Fin type codes of the circular-fin families (integral to low fins).
bool circularFinCode(int code) { return code <= 6 || code == 9 || code == 10; }

// Tubes of row r by its parity (bundle types 4 and 5 have one tube fewer in
// the even or the odd rows).
int tubesInRow(int r) {
  const bool odd = r % 2 == 1;
  if (odd && qgbund.JTPBNQ == 5) return qgbund.NTURMQ - 1;
  if (!odd && qgbund.JTPBNQ == 4) return qgbund.NTURMQ - 1;
  return qgbund.NTURMQ;
}

// Tube inclination from the frame angle and the bundle's relative direction,
// snapped to the angle it is meant to be, and its flow-direction class.
void inclination() {
  const float frame = qgunit.ANARFQ;
  const float relative = qgunit.ANBNRQ;
  // In double precision: the product of two small sines stays a normal number.
  const double product = std::clamp(
      std::sin(double{kDegree} * frame) * std::sin(double{kDegree} * relative), -1.0, 1.0);
  float angle = static_cast<float>(90.0 - std::acos(product) / double{kDegree});
  for (const float target : {frame, relative, 180.0f - frame, frame - 180.0f, -frame, -relative}) {
    if (std::fabs(angle - target) <= 0.01f) angle = target;
  }
  int& cls = qtheat.JFDTSQ;
  if (angle > -5.0f && angle < 5.0f) {
    angle = 0.0f;
    cls = 1;
  } else if (angle > 85.0f) {
    angle = 90.0f;
    cls = 2;
  } else if (angle < -85.0f) {
    angle = -90.0f;
    cls = -2;
  } else {
    cls = angle < 0.0f ? -3 : 3;
  }
  qgunit.ANTUIQ = angle;
}

void bundleMode1(int& status) {
  QGBUND& b = qgbund;
  QGTUBE& t = qgtube;
  const bool steps = divisor(t.NTUSPQ >= 1, 2, 20, status);
  const bool rows = divisor(b.NTURWQ >= 1, 2, 105, status);
  if (steps) t.ZDTUSQ = t.ZDTUEQ / static_cast<float>(t.NTUSPQ);

  inclination();
  const int cls = qtheat.JFDTSQ;
  if (qcntrl.JOPTNQ == kDesignOption && std::abs(cls) == 3) raiseStatusMessage(3063, status);
  if (qcntrl.JPHTSQ == 2 && qcntrl.JDSTSQ == 1 && std::fabs(qgunit.ANTUIQ) > 5.0f)
    raiseStatusMessage(3050, status);
  if (qcntrl.JDSTSQ == 3 && std::fabs(qgunit.ANARFQ) > 0.001f) {
    raiseStatusMessage(3055, status);
    qcntrl.JDSTSQ = 2;
  }
  if (cls == 1 && qgunit.JSHFAQ >= 3) raiseStatusMessage(3059, status);

  if (steps) b.ACBNFQ = t.YDTUPQ * t.ZDTUSQ;
  if (!rows) return;
  int extra = 0;
  if (b.JTPBNQ == 4) extra = b.NTURWQ / 2;
  if (b.JTPBNQ == 5) extra = b.NTURWQ - b.NTURWQ / 2;
  b.NTURMQ = (b.NTUBNQ + extra) / b.NTURWQ;
  for (int k = 1; k <= std::min(t.NFNTPQ, 4); ++k) {
    int tubes = 0;
    for (int r = t.NFNLRQ(k - 1) + 1; r <= t.NFNLRQ(k); ++r)
      tubes += tubesInRow(r);
    b.NTUFNQ(k) = tubes;
  }
}

void bundleMode3() {
  QGBUND& b = qgbund;
  QGUNIT& u = qgunit;
  b.DDBNHQ = static_cast<float>(b.NTURWQ) * qgtube.XDTUPQ;
  b.DDBNWQ = static_cast<float>(b.NTURMQ) * qgtube.YDTUPQ;
  const bool evenPasses = b.NTSPSQ % 2 == 0;
  const bool manifold = u.JTPHDQ == 5;
  const bool inletGiven = u.DDHDIQ > 1.0e-20f;
  if (!inletGiven) {
    u.DDHDIQ = std::max(1.5f * u.DINZIQ, b.DDBNHQ);
    if (u.JTPHDQ < 5 && u.JBNUBQ < 3 && evenPasses) u.DDHDIQ = std::max(u.DDHDIQ, 1.5f * u.DINZOQ);
    if (manifold) u.DDHDIQ = u.DINZIQ;
  }
  if (u.DDHDOQ <= 1.0e-20f) {
    if (!evenPasses && u.JTPHDQ < 5 && u.JBNUBQ < 3)
      u.DDHDOQ = std::max({u.DDHDOQ, 1.5f * u.DINZOQ, b.DDBNHQ});
    if (u.JBNUBQ == 3) u.DDHDOQ = std::max({u.DDHDOQ, 1.5f * u.DINZOQ, b.DDBNHQ});
    if (evenPasses && u.JBNUBQ < 3) {
      // Both nozzles sit on the inlet header; a depth the user gave stays.
      if (!inletGiven) u.DDHDIQ = std::max(u.DDHDIQ, 1.5f * u.DINZOQ);
      u.DDHDOQ = u.DDHDIQ;
    }
    if (manifold) u.DDHDOQ = u.DINZOQ;
  }
  b.DDBNLQ = qgtube.ZDTUTQ;
}

// What a fin family divides by: the rows and tubes of the fin type (the
// design option's hydraulic diameter counts the rows of the bundle instead,
// except on oval or flat tubes), the longitudinal pitch, the fin frequency and
// the fin spacing, the stud thickness and width, the tube diameter or the
// axes of oval or flat tubes. Each value not above zero raises 3075 naming its deck item.
bool familyDivisorsUsable(const IBNDLEArgs& a, int& status) {
  const int k = std::clamp(a.KFNTP, 1, 4);
  const int code = a.JTPFN;
  const bool circular = a.JSHTU == 0;
  const bool studs = code >= 11;
  const bool tubeCount = qcntrl.JOPTNQ != kDesignOption || (!circular && circularFinCode(code));
  bool ok = divisor(a.NFNLR > a.NFNLP, k, 113, status);
  ok = ok && divisor(a.NTURW >= 1, 2, 105, status);
  ok = ok && divisor(!tubeCount || a.NTUFN >= 1, 1, 109, status);
  ok = ok && divisor(a.XDTUP > kTiny, 6, 109, status);
  if (code != 8) ok = ok && divisor(a.ZDFNF > kNotGiven, 2, finLine(k), status);
  if (code != 8 && !studs) ok = ok && divisor(a.ZDFNF * a.ZDFNT < 1.0f, 4, finLine(k), status);
  if (studs) ok = ok && divisor(a.ZDFNT > kTiny, 4, finLine(k), status);
  if (studs && code != 11) ok = ok && divisor(a.DDFNW > kTiny, 2, finLine(k) + 1, status);
  if (circular) {
    const int* od = kOutsideDiameter[k - 1];
    ok = ok && divisor(a.DITUE > kTiny, od[1], od[0], status);
  } else {
    ok = ok && divisor(a.DMTUE > kTiny, 1, shapeLine(k), status);
    ok = ok && divisor(a.DNTUE > kTiny, 2, shapeLine(k), status);
    ok = ok && divisor(a.DMTUI > kTiny && a.DNTUI > kTiny, 3, shapeLine(k), status);
  }
  return ok;
}

// The outside surface and gap of one family, per unit tube length, from
// which the shared outputs follow.
struct Surfaces {
  float gap;        // free width g
  float finArea;    // A_F, enhancement applied
  float totalArea;  // A_T
  float bareArea;   // P_out
};

// Fin thickness t, frequency f and open fraction 1 - t f of a finned family,
// which sets the fin pitch and spacing on the way.
struct Fins {
  float t;
  float f;
  float open;
};
Fins finsOf(IBNDLEArgs& a) {
  a.ZDFNP = 1.0f / a.ZDFNF;
  a.ZDFNS = a.ZDFNP - a.ZDFNT;
  return {a.ZDFNT, a.ZDFNF, 1.0f - a.ZDFNT * a.ZDFNF};
}

// g: the transverse gap for in-line layouts, else the smaller of the
// transverse and the diagonal gap.
float freeGap(const IBNDLEArgs& a, float transverse, float diagonal) {
  return a.JLYTU == 1 || a.JLYTU == 5 ? transverse : std::min(transverse, diagonal);
}

// The outputs that every family forms alike: free-flow area, area ratios,
// depth of the rows and hydraulic diameter. The hydraulic diameter of the
// design option counts the rows of the bundle instead of the tubes of the
// fin type, except for fins on oval or flat tubes. A fin surface so negative
// that no outside surface is left (a tip inside the root, a negative scaling
// factor) leaves the ratios and the diameter as they were, with 3075 naming
// the tip diameter.
void sharedOutputs(IBNDLEArgs& a, const Surfaces& s, bool ratios, bool designForm, int& status) {
  a.ACBNS = s.gap * a.ZDTUS;
  if (!divisor(s.totalArea > kTiny && s.bareArea > kTiny, 3, finLine(a.KFNTP), status)) return;
  if (ratios) {
    a.ARRTF = s.finArea / s.totalArea;
    a.ARRTB = s.totalArea / s.bareArea;
  }
  a.XDBNL = static_cast<float>(a.NFNLR - a.NFNLP) * a.XDTUP;
  if (designForm && qcntrl.JOPTNQ == kDesignOption) {
    a.DIBNH = 4.0f * a.XDBNL * s.gap / (static_cast<float>(a.NTURW) * s.totalArea);
  } else {
    a.DIBNH = 4.0f * a.XDBNL * s.gap * static_cast<float>(a.NTURM) /
              (static_cast<float>(a.NTUFN) * s.totalArea);
  }
}

// Surfaces of fins of tip diameter DIFNT on a circular root: both faces of
// the ring from the root to the tip, plus `edge` inside the same pi/2 bracket
// (2 DIFNT t for a fin's rim, 0 for a plate cell), the root between the fins
// and the bare tube.
void annularFins(const IBNDLEArgs& a, Surfaces& s, float root, float edge) {
  s.finArea = kHalfPi * (a.DIFNT * a.DIFNT - root * root + edge) * a.ZDFNF * a.ARHTM;
  s.totalArea = kPi * root * a.ZDFNS * a.ZDFNF + s.finArea;
  s.bareArea = kPi * a.DITUE;
}

// Tube-side flow area and equivalent inside diameter of an oval or flat tube.
void nonCircularInside(IBNDLEArgs& a) {
  a.ACTUS = outlineSection(a.DMTUI, a.DNTUI, a.JSHTU);
  a.DITUH = 4.0f * a.ACTUS / outlinePerimeter(a.DMTUI, a.DNTUI, a.JSHTU);
}

// The real inputs of IBNDLE. A value of 1E-20 or less (the engine's marker of
// a value not given) becomes 0 before any formula uses it: the product of two
// markers would leave the normal floats, which the traps refuse.
constexpr float IBNDLEArgs::*kRealInputs[] = {
    &IBNDLEArgs::ARHTM, &IBNDLEArgs::DDFNR, &IBNDLEArgs::DDFNW, &IBNDLEArgs::DIFNR,
    &IBNDLEArgs::DITUE, &IBNDLEArgs::DMFND, &IBNDLEArgs::DMTUE, &IBNDLEArgs::DMTUI,
    &IBNDLEArgs::DNFND, &IBNDLEArgs::DNTUE, &IBNDLEArgs::DNTUI, &IBNDLEArgs::XDFNL,
    &IBNDLEArgs::YDTUP, &IBNDLEArgs::ZDFNF, &IBNDLEArgs::ZDFNT, &IBNDLEArgs::ZDTUS,
    &IBNDLEArgs::ANLYT, &IBNDLEArgs::DIFNT, &IBNDLEArgs::XDTUP,
};
void clearUnsetInputs(IBNDLEArgs& a) {
  for (float IBNDLEArgs::*m : kRealInputs) {
    if (std::fabs(a.*m) <= kTiny) a.*m = 0.0f;
  }
}

// Perimeter 2 R phi and section R^2 (phi - sin phi) of a lens of chord w and
// thickness t, bounded by two arcs of radius R = t (r^2 + 1) / 4, r = w / t.
// Each arc has the sagitta t/2 over the half chord w/2, so tan(phi/4) =
// (t/2) / (w/2) and phi = 4 atan(t / w), in closed form for every shape of
// lens from a thin one (phi near 0) to a circle (w = t, phi = pi).
void lensStud(float w, float t, float& perimeter, float& section) {
  const float r = w / t;
  const float radius = t / 4.0f * (r * r + 1.0f);
  const float phi = 4.0f * std::atan2(t, w);
  perimeter = 2.0f * radius * phi;
  section = radius * radius * (phi - std::sin(phi));
}

}  // namespace

float outlinePerimeter(float a, float b, int shape) {
  if (!(a > kTiny) || !(b > kTiny)) return 0.0f;
  if (shape != 1) return 2.0f * (a - b) + kPi * b;
  const float sum = a / 2.0f + b / 2.0f;
  const float ratio = (a / 2.0f - b / 2.0f) / sum;
  const float h = ratio * ratio;
  return kPi * sum * (3.0f - std::sqrt(4.0f - h));
}

float outlineSection(float a, float b, int shape) {
  if (shape == 1) return kQuarterPi * a * b;
  return kQuarterPi * b * b + (a - b) * b;
}

int finTypeOfRow(int r) {
  const FArray<int, Bounds{0, 4}>& last = qgtube.NFNLRQ;
  for (int k = 4; k >= 2; --k) {
    if (last(k - 1) < r && r <= last(k)) return k;
  }
  return 1;
}

void IBNDIM(int mode, int& status) {
  if (mode == 1) bundleMode1(status);
  if (mode == 3) bundleMode3();
}

// Steps: the overlap diameter; the angle checks of in-line and staggered
// bundles; the angle or the longitudinal pitch completed from the other; the
// layout code; the diagonal pitch and its overlap check.
void IBNGPP(IBNDLEArgs& a, int& status) {
  const float overlap = circularFinCode(a.JTPFN) ? a.DIFNR : a.DITUE;
  const bool inLine = a.JTPBN == 1;
  if (!inLine && std::fabs(a.ANLYT - 90.0f) <= 0.01f) raiseStatusMessage(3053, status, {{a.ANLYT}});
  if (inLine && a.ANLYT > kNotGiven && std::fabs(a.ANLYT - 90.0f) > 0.01f)
    raiseStatusMessage(3052, status, {{a.ANLYT}});
  if (inLine) a.ANLYT = 90.0f;

  const bool pitchUsable = divisor(a.YDTUP > kTiny, 4, 109, status);
  if (a.ANLYT > kNotGiven && a.XDTUP <= kNotGiven) {
    a.XDTUP = std::fabs(a.ANLYT - 90.0f) <= kNotGiven
                  ? a.YDTUP
                  : (a.YDTUP / 2.0f) / std::tan(a.ANLYT * kPi / 180.0f);
  } else if (a.ANLYT <= kNotGiven && a.XDTUP > kNotGiven) {
    a.ANLYT = std::atan((a.YDTUP / 2.0f) / a.XDTUP) * 180.0f / kPi;
  }

  if (std::fabs(a.ANLYT - 90.0f) <= kNotGiven) {
    a.JLYTU = std::fabs(a.YDTUP - a.XDTUP) <= kNotGiven ? 1 : 5;
  } else {
    a.JLYTU = 6;
    if (std::fabs(a.ANLYT - 30.0f) <= 0.05f) a.JLYTU = 3;
    if (std::fabs(a.ANLYT - 45.0f) <= 0.05f) a.JLYTU = 2;
    if (std::fabs(a.ANLYT - 60.0f) <= 0.05f) a.JLYTU = 4;
  }

  if (a.ANLYT <= kNotGiven) {
    // Neither given: no diagonal pitch can be formed (it divides by sin 0).
    raiseStatusMessage(kNeitherAngleNorPitch, status);
  } else if (pitchUsable) {
    a.DDTUP = a.JLYTU == 1 || a.JLYTU == 5 ? a.YDTUP
                                           : (a.YDTUP / 2.0f) / std::sin(a.ANLYT * kPi / 180.0f);
    if (a.JSHTU == 0 && a.DDTUP <= overlap)
      raiseStatusMessage(3001, status, {{a.DDTUP, kLength}, {overlap, kLength}});
  }
  if (a.JMNT7 == 1) WBNGPP(a, status);
}

// Steps: IBNGPP; the plain-tube ratios; the plate depth check of plate fins;
// the family by fin type and tube shape; the monitor block.
void IBNDLE(IBNDLEArgs& a, int& status) {
  clearUnsetInputs(a);
  IBNGPP(a, status);
  if (status != 1) {
    a.ARRTB = 1.0f;
    a.ARRTF = 0.0f;
    if (a.JTPFN == 7) {
      const float depth = static_cast<float>(a.NFNLR - a.NFNLP) * a.XDTUP;
      if (0.9f * depth > a.XDFNL) {
        raiseStatusMessage(3029, status, {{a.XDFNL, kLength}, {depth, kLength}}, {a.KFNTP});
        a.XDFNL = depth;
      }
    }
    const bool circular = a.JSHTU == 0;
    const int code = a.JTPFN;
    const bool noFamily = code > 15 && circular;
    if ((code == 8 || code >= 11) && !circular) {
      raiseStatusMessage(3054, status);
    } else if (!noFamily && familyDivisorsUsable(a, status)) {
      if (circularFinCode(code)) {
        circular ? IBNGFN(a, status) : IBNGNC(a, status);
      } else if (code == 7) {
        circular ? IBNGTP(a, status) : IBNGTA(a, status);
      } else if (code == 8) {
        IBNGPT(a, status);
      } else {
        IBNGST(a, status);
      }
    }
  }
  if (a.JMNT7 == 1) WBNDLE(a, status);
}

void IBNGFN(IBNDLEArgs& a, int& status) {
  const auto [t, f, open] = finsOf(a);
  a.RDFNH = (a.DIFNT - a.DIFNR) / 2.0f;
  const float w = a.DIFNR + 2.0f * t * f * a.RDFNH;
  Surfaces s{};
  s.gap = freeGap(a, a.YDTUP - w, 2.0f * (a.DDTUP - w));
  annularFins(a, s, a.DIFNR, 2.0f * a.DIFNT * t);
  sharedOutputs(a, s, true, true, status);
  if (a.JMNT7 == 1) WBNGFN(a, status);
}

void IBNGNC(IBNDLEArgs& a, int& status) {
  nonCircularInside(a);
  const auto [t, f, open] = finsOf(a);
  const float ar = a.DMTUE + 2.0f * a.DDFNR;
  const float br = a.DNTUE + 2.0f * a.DDFNR;
  a.RDFNH = ((a.DMFND - ar) + (a.DNFND - br)) / 4.0f;
  const float halfPitch = a.YDTUP / 2.0f;
  const float across = a.XDTUP - ar + br;
  Surfaces s{};
  s.gap = freeGap(a, (a.YDTUP - br) * open,
                  2.0f * (std::sqrt(across * across + halfPitch * halfPitch) - br) * open);
  const float finPerimeter = outlinePerimeter(a.DMFND, a.DNFND, a.JSHTU);
  const float faces =
      a.JSHTU == 1
          ? kHalfPi * (a.DMFND * a.DNFND - ar * br)
          : 2.0f * (outlineSection(a.DMFND, a.DNFND, a.JSHTU) - outlineSection(ar, br, a.JSHTU));
  s.finArea = (faces + finPerimeter * t) * f * a.ARHTM;
  s.totalArea = outlinePerimeter(ar, br, a.JSHTU) * a.ZDFNS * f + s.finArea;
  s.bareArea = outlinePerimeter(a.DMTUE, a.DNTUE, a.JSHTU);
  sharedOutputs(a, s, true, false, status);
  if (a.JMNT7 == 1) WBNGNC(a, status);
}

void IBNGTP(IBNDLEArgs& a, int& status) {
  const auto [t, f, open] = finsOf(a);
  a.DIFNT = 2.0f * std::sqrt(a.XDTUP * a.YDTUP / kPi);
  a.RDFNH = (a.DIFNT - a.DITUE) / 2.0f;
  Surfaces s{};
  s.gap = freeGap(a, (a.YDTUP - a.DITUE) * open, 2.0f * (a.DDTUP - a.DITUE) * open);
  annularFins(a, s, a.DITUE, 0.0f);
  sharedOutputs(a, s, true, true, status);
  if (a.JMNT7 == 1) WBNGTP(a, status);
}

void IBNGTA(IBNDLEArgs& a, int& status) {
  nonCircularInside(a);
  const auto [t, f, open] = finsOf(a);
  const float halfPitch = a.YDTUP / 2.0f;
  float diagonal = 0.0f;
  if (a.DMTUE - a.DNTUE >= a.XDTUP) {
    diagonal = 2.0f * (halfPitch - a.DNTUE) * open;
  } else {
    const float across = a.XDTUP - a.DMTUE + a.DNTUE;
    diagonal = 2.0f * (std::sqrt(across * across + halfPitch * halfPitch) - a.DNTUE) * open;
  }
  Surfaces s{};
  s.gap = freeGap(a, (a.YDTUP - a.DNTUE) * open, diagonal);
  s.bareArea = outlinePerimeter(a.DMTUE, a.DNTUE, a.JSHTU);
  s.finArea = 2.0f * (a.XDTUP * a.YDTUP - outlineSection(a.DMTUE, a.DNTUE, a.JSHTU)) * f * a.ARHTM;
  s.totalArea = s.bareArea * a.ZDFNS * f + s.finArea;
  sharedOutputs(a, s, true, true, status);
  if (a.JMNT7 == 1) WBNGTP(a, status);
}

void IBNGPT(IBNDLEArgs& a, int& status) {
  Surfaces s{};
  s.gap = freeGap(a, a.YDTUP - a.DITUE, 2.0f * (a.DDTUP - a.DITUE));
  s.finArea = 0.0f;
  s.totalArea = kPi * a.DITUE;
  s.bareArea = s.totalArea;
  sharedOutputs(a, s, false, true, status);
  if (a.JMNT7 == 1) WBNGPT(a, status);
}

void IBNGST(IBNDLEArgs& a, int& status) {
  const int code = a.JTPFN;
  if (code < 11 || code > 15) return;
  const auto [t, f, open] = finsOf(a);
  const float ws = a.DDFNW;
  a.RDFNH = (a.DIFNT - a.DITUE) / 2.0f;
  switch (code) {
  case 11:
    a.DDFNP = kPi * t;
    a.ACFNS = kQuarterPi * t * t;
    break;
  case 12:
    a.DDFNP = 2.0f * (ws + t);
    a.ACFNS = ws * t;
    break;
  case 13:
    a.DDFNP = kPi * std::sqrt((ws * ws + t * t) / 2.0f);
    a.ACFNS = kQuarterPi * ws * t;
    break;
  case 14: lensStud(ws, t, a.DDFNP, a.ACFNS); break;
  default:
    a.DDFNP = 1.2f * ws + 4.0f * std::sqrt(0.04f * ws * ws + 0.0625f * t * t);
    a.ACFNS = 0.8f * ws * t;
    break;
  }
  const float crowns = static_cast<float>(a.NFNCR);
  const float w = a.DITUE + 2.0f * t * f * a.RDFNH;
  Surfaces s{};
  s.gap = freeGap(a, a.YDTUP - w, 2.0f * (a.DDTUP - w));
  s.finArea = crowns * (a.DDFNP * a.RDFNH + a.ACFNS) * f * a.ARHTM;
  s.totalArea = kPi * a.DITUE + crowns * a.DDFNP * a.RDFNH * f;
  s.bareArea = kPi * a.DITUE;
  sharedOutputs(a, s, true, true, status);
  if (a.JMNT7 == 1) WBNGST(a, status);
}

// ------------------------------------------------------------ loaders

IBNDLEArgs loadFinType(int k) {
  const QGTUBE& t = qgtube;
  const QGBUND& b = qgbund;
  IBNDLEArgs a;
  a.ARHTM = t.ARENFQ(k);
  a.DDFNR = t.DDFNRQ(k);
  a.DDFNW = t.DDFNWQ(k);
  a.DIFNR = t.DIFNRQ(k);
  a.DITUE = t.DITUEQ(k);
  a.DMFND = t.DMFNDQ(k);
  a.DMTUE = t.DMTUEQ(k);
  a.DMTUI = t.DMTUIQ(k);
  a.DNFND = t.DNFNDQ(k);
  a.DNTUE = t.DNTUEQ(k);
  a.DNTUI = t.DNTUIQ(k);
  a.NFNCR = t.NFNCRQ(k);
  a.NFNLP = t.NFNLRQ(k - 1);
  a.NFNLR = t.NFNLRQ(k);
  a.NTUBN = b.NTUBNQ;
  a.NTUFN = b.NTUFNQ(k);
  a.NTURW = b.NTURWQ;
  a.XDFNL = t.XDFNLQ(k);
  a.YDTUP = t.YDTUPQ;
  a.ZDFNF = t.ZDFNFQ(k);
  a.ZDFNT = t.ZDFNTQ(k);
  a.ZDTUS = t.ZDTUSQ;
  a.ANLYT = t.ANLYTQ;
  a.DIFNT = t.DIFNTQ(k);
  a.DITUH = t.DITUHQ(k);
  a.XDTUP = t.XDTUPQ;
  a.ACBNS = t.ACBNSQ(k);
  a.ACFNS = t.ACFNSQ(k);
  a.ACTUS = t.ACTUIQ(k);
  a.ARRTB = t.ARRTBQ(k);
  a.ARRTF = t.ARRTFQ(k);
  a.DDFNP = t.DDFNPQ(k);
  a.DDTUP = t.DDTUPQ;
  a.DIBNH = b.DIBNHQ(k);
  a.JLYTU = t.JLYTUQ;
  a.RDFNH = t.RDFNHQ(k);
  a.XDBNL = b.XDBNLQ;
  a.ZDFNP = t.ZDFNPQ(k);
  a.ZDFNS = t.ZDFNSQ(k);
  a.NTURM = b.NTURMQ;
  a.KFNTP = k;
  a.JMNT7 = qmontr.JMNTRQ(7);
  a.JMNT6 = qmontr.JMNTRQ(6);
  a.JSHTU = t.JSHTUQ;
  a.JTPBN = b.JTPBNQ;
  a.JTPFN = t.JTPFNQ(k);
  a.MONTR = qdvice.MONTRQ;
  return a;
}

void storeFinType(const IBNDLEArgs& a, int k) {
  QGTUBE& t = qgtube;
  QGBUND& b = qgbund;
  t.XDFNLQ(k) = a.XDFNL;
  t.DIFNTQ(k) = a.DIFNT;
  t.DITUHQ(k) = a.DITUH;
  t.ACBNSQ(k) = a.ACBNS;
  t.ACFNSQ(k) = a.ACFNS;
  t.ACTUIQ(k) = a.ACTUS;
  t.ARRTBQ(k) = a.ARRTB;
  t.ARRTFQ(k) = a.ARRTF;
  t.DDFNPQ(k) = a.DDFNP;
  b.DIBNHQ(k) = a.DIBNH;
  t.RDFNHQ(k) = a.RDFNH;
  t.ZDFNPQ(k) = a.ZDFNP;
  t.ZDFNSQ(k) = a.ZDFNS;
  t.ANLYTQ = a.ANLYT;
  t.XDTUPQ = a.XDTUP;
  t.DDTUPQ = a.DDTUP;
  t.JLYTUQ = a.JLYTU;
  b.XDBNLQ = a.XDBNL;
}

IBNDLEArgs loadReference() {
  IBNDLEArgs a = loadFinType(1);
  const int rows = qgtube.NFNLRQ(1);
  a.NTURW = 1;
  a.NFNLP = 0;
  a.NFNLR = 1;
  a.NTURM = qgbund.NTURMQ / 2;
  a.NTUFN = rows >= 1 ? qgbund.NTUFNQ(1) / (2 * rows) : 0;
  a.YDTUP = 2.0f * qgtube.YDTUPQ;
  return a;
}

void storeReference(const IBNDLEArgs& a) {
  qgtube.ACBNSQ(0) = a.ACBNS;
  qgtube.ARRTBQ(0) = a.ARRTB;
  qgtube.ARRTFQ(0) = a.ARRTF;
  qgbund.DIBNHQ(0) = a.DIBNH;
}

IBNDLEArgs loadRow(int r) {
  const int k = finTypeOfRow(r);
  IBNDLEArgs a = loadFinType(k);
  const QXFOUL& x = qxfoul;
  const bool circular = a.JSHTU == 0;
  if (circular) {
    a.DITUE = x.DIAFEQ(r);
  } else {
    a.DMTUE = x.DIAFMQ(r);
    a.DNTUE = x.DIAFNQ(r);
  }
  if (circularFinCode(a.JTPFN)) {
    if (circular) {
      a.DIFNR = x.DIAFRQ(r);
      a.DIFNT = x.DIAFTQ(r);
    } else {
      a.DDFNR = x.DDTFRQ(r);
      a.DMFND = x.DIATMQ(r);
      a.DNFND = x.DIATNQ(r);
    }
  }
  if (circularFinCode(a.JTPFN) || a.JTPFN == 7) a.ZDFNT = x.ZDAFTQ(r);
  return a;
}

void storeRow(const IBNDLEArgs& a, int r) {
  QXFOUL& x = qxfoul;
  x.ACAFSQ(r) = a.ACBNS;
  x.DIAFHQ(r) = a.DIBNH;
  x.AFRTBQ(r) = a.ARRTB;
  x.AFRTFQ(r) = a.ARRTF;
  x.RDAFHQ(r) = a.RDFNH;
  x.ZDAFSQ(r) = a.ZDFNS;
}

}  // namespace keld::engine
