#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/control/messages.h"
#include "engine/thermal/materials.h"
#include "engine/thermal/pass_connections.h"
#include "engine/thermal/written_results.h"

namespace keld::engine {
namespace {

constexpr float kQuarterPi = 0.7853975f;
constexpr float kHalfPi = 1.570795f;
constexpr float kWater = 1000.0f;  // density of water, kg/m3
constexpr float kSteel = 7850.0f;  // density of the frames and supports, kg/m3
constexpr int kLengthUnit = 1;     // unit kind of a length in a message

constexpr int kNoTubes = 5009;
constexpr int kNoInletBore = 5010;
constexpr int kNoOutletBore = 5011;

// A dimension, or 0 where it is not given (1E-20): the not-given marker
// squared would be a denormal.
float given(float x) { return x > 1e-10f ? x : 0.0f; }

// Plate thicknesses, m: side plate, tube sheet, plug sheet, cover plate.
struct Plates {
  float side;
  float sheet;
  float plug;
  float cover;
};

// Metal and water of one part, m3.
struct Volumes {
  float metal = 0.0f;
  float water = 0.0f;
};

// A header of width X, length Y and depth D with the nozzle holes of its two
// nozzle sets (the second 0 unless one header serves both ends) and the tube
// holes A, by header type.
Volumes header(int type, float X, float Y, float D, float H1, float H2, float A, const Plates& t) {
  const float tp = t.side;
  const float ts = t.sheet;
  Volumes v;
  if (type == 2) {
    float Ai = 0.0f;
    float Ao = 0.0f;
    float radius = 0.0f;
    int status = 2;
    IPDHDA(X, D, Ai, radius, 0, 0, 0, status);
    IPDHDA(X + 2.0f * tp, D + tp, Ao, radius, 0, 0, 0, status);
    v.metal = (Ao - Ai) * Y - (H1 + H2) * tp + (X * Y - A) * ts + 2.0f * Ao * tp;
    v.water = Ai * Y;
  } else if (type == 1 || type == 3 || type == 4) {
    float plate = X * Y * ts;
    if (type == 3) plate = X * Y * t.plug;
    if (type == 4) plate = (X + 0.2f) * (Y + 0.2f) * t.cover;
    v.metal = plate + (X * Y - A) * ts + (D * Y - H1) * tp + (D * Y - H2) * tp + 2.0f * X * D * tp;
    v.water = X * Y * D;
  } else {
    // A manifold: a pipe of bore D with walls tp on both sides.
    const float outer = D + 2.0f * tp;
    v.metal = kQuarterPi * (outer * outer - D * D) * Y - (H1 + H2) * tp - A * tp +
              2.0f * kQuarterPi * D * D * tp;
    v.water = kQuarterPi * D * D * Y;
  }
  return v;
}

// Wall thickness of a nozzle neck of bore D (mm) from the pipe tables, mm:
// the thickness of the nearest tabulated bore, a tie going to the larger.
template <std::size_t N>
float tableThickness(float D, const std::array<float, N>& bores,
                     const std::array<float, N>& walls) {
  if (D <= bores[0]) return walls[0];
  for (std::size_t j = 1; j < N; ++j) {
    if (D <= bores[j]) return D >= 0.5f * (bores[j - 1] + bores[j]) ? walls[j] : walls[j - 1];
  }
  return walls[N - 1];
}

float nozzleWall(float d) {
  static constexpr std::array<float, 11> kSmallBores{11.7f, 15.6f, 20.7f, 29.5f,  34.0f, 42.8f,
                                                     54.0f, 66.6f, 87.3f, 109.5f, 131.8f};
  static constexpr std::array<float, 11> kSmallWalls{4.78f, 5.56f,  6.35f,  6.35f,  7.14f, 8.74f,
                                                     9.52f, 11.13f, 13.49f, 15.88f, 18.26f};
  static constexpr std::array<float, 10> kLargeBores{122.3f, 146.4f, 193.7f, 242.8f, 289.0f,
                                                     317.5f, 363.5f, 409.6f, 455.6f, 547.7f};
  static constexpr std::array<float, 10> kLargeWalls{9.52f,  10.97f, 12.7f,  15.09f, 17.47f,
                                                     19.05f, 21.44f, 23.82f, 26.19f, 30.96f};
  const float D = 1000.0f * d;
  // A bore given as 127 mm is 127 mm, whatever the last bit of its
  // conversion to metres.
  const bool small = D <= 127.0f + 0.001f;
  const float wall = small ? tableThickness(D, kSmallBores, kSmallWalls)
                           : tableThickness(D, kLargeBores, kLargeWalls);
  return wall / 1000.0f;
}

// Rating ratio of the flange formula. Beyond the temperature at which the
// denominator vanishes the ratio is negative, and a negative ratio never
// sets the rating; a vanishing denominator counts the same.
float ratingRatio(float P, float denominator) {
  return denominator > 0.0f ? P / denominator : 0.0f;
}

// Metal of one nozzle of bore d: a neck 2.5 bores long and its flange, m3,
// for the design pressure Pmax (Pa) and temperature Tmax (K).
float nozzleMetal(float d, float Pmax, float Tmax) {
  const float tn = nozzleWall(d);
  const float outer = d + 2.0f * tn;
  const float neck = kQuarterPi * (outer * outer - d * d) * 2.5f * d;
  const float P = 1.2f * Pmax / 6894.76f;        // psi
  const float T = 1.2f * Tmax * 1.8f - 459.67f;  // deg F
  const float B = d / 0.0254f;                   // in
  const float r1 = ratingRatio(P, 2.13f - 0.002f * T);
  const float r2 = ratingRatio(P, 2.479f - 0.001038f * T);
  const float r3 = ratingRatio(P, 7.43f - 0.00764f * T);
  const float C = std::min(std::max(r1, 150.0f), std::max({r2, r3, 300.0f}));
  const float flange =
      std::exp(0.8235f * std::pow(C, 0.1855f) + 0.7572f * std::pow(C, 0.1221f) * std::log(B));
  return neck + flange * 1.63871E-5f;
}

// Metal of the nozzles of one end: `count` nozzles of bore d. A set of
// nozzles without a bore weighs nothing, with message `message`.
float nozzleSet(int count, float d, float Pmax, float Tmax, int message) {
  if (count <= 0) return 0.0f;
  if (!(d > 1e-5f)) {
    int status = 2;
    raiseStatusMessage(message, status, {{given(d), kLengthUnit}}, {count});
    return 0.0f;
  }
  return static_cast<float>(count) * nozzleMetal(d, Pmax, Tmax);
}

// Weight of the fins of fin type k, kg.
float finWeight(int k, bool circular, float rho) {
  const QGTUBE& t = qgtube;
  const float tubes = static_cast<float>(qgbund.NTUFNQ(k));
  const float F = t.ZDFNTQ(k) * t.ZDFNFQ(k) * t.ZDTUEQ * rho;
  const float tubeOut =
      circular ? kQuarterPi * t.DITUEQ(k) * t.DITUEQ(k) : kQuarterPi * t.DMTUEQ(k) * t.DNTUEQ(k);
  const int code = t.JTPFNQ(k);
  if (code == 8) return 0.0f;
  if (code == 1 || code == 2 || code == 3 || code == 9 || code == 10) {
    const float outline =
        circular ? kQuarterPi * t.DIFNTQ(k) * t.DIFNTQ(k) : kQuarterPi * t.DMFNDQ(k) * t.DNFNDQ(k);
    return tubes * (outline - tubeOut) * F;
  }
  if (code == 4 || code == 5 || code == 6) {
    // Fins with a foot or sleeve: the discs and the foot along the tube.
    float outline = 0.0f;
    float root = 0.0f;
    if (circular) {
      outline = kQuarterPi * t.DIFNTQ(k) * t.DIFNTQ(k);
      root = kQuarterPi * t.DIFNRQ(k) * t.DIFNRQ(k);
    } else {
      outline = kQuarterPi * t.DMFNDQ(k) * t.DNFNDQ(k);
      root = kQuarterPi * (t.DMTUEQ(k) + t.DDFNRQ(k)) * (t.DNTUEQ(k) + t.DDFNRQ(k));
    }
    return tubes * (outline - root) * F + tubes * (root - tubeOut) * t.ZDTUEQ * rho;
  }
  if (code >= 11 && code <= 15) {
    return tubes * static_cast<float>(t.NFNCRQ(k)) * t.ACFNSQ(k) * t.RDFNHQ(k) * t.ZDFNFQ(k) *
           t.ZDTUEQ * rho;
  }
  // Plate fins: each plate spans the bundle width and has one hole for every
  // tube of its fin type.
  return (t.XDFNLQ(k) * qgbund.DDBNWQ - tubes * tubeOut) * F;
}

}  // namespace

// Steps: densities, plate thicknesses, mean tube dimensions, headers,
// U-bends, nozzles, tubes, fins, side frames and supports, totals.
void UWCALC() {
  QGTUBE& t = qgtube;
  const QGBUND& b = qgbund;
  const QGUNIT& u = qgunit;
  WEIGHT& w = weight;

  for (int p = 1; p <= 6; ++p) {
    if (t.GDEXMQ(p) <= 0.00001f) {
      int diagnostic = 0;
      float density = 0.0f;
      MATPRP(t.JEXMTQ(p), p, kMaterialDensity, 25.0f, density, diagnostic);
      t.GDEXMQ(p) = density;
    }
  }
  const float rhoTube = t.GDEXMQ(1);
  const float rhoHeader = t.GDEXMQ(6);

  if (b.NTUBNQ <= 0 || b.NTURWQ <= 0) {
    w = WEIGHT{};
    int status = 2;
    raiseStatusMessage(kNoTubes, status, {}, {b.NTUBNQ, b.NTURWQ});
    return;
  }

  const float Pmax = std::max(utsinl.PSTSIU, utsout.PSTSOU);
  const float Tmax = std::max(utsinl.TTTSIU, utsout.TTTSOU);
  float s = Pmax / 1E7f + 1.0f;
  if (Pmax <= 2E6f) s = 1.0f;
  if (Pmax >= 1E7f) s = 2.0f;
  Plates plates{0.012f * s, 0.021f * s, 0.025f * s, 0.0f};
  plates.cover = 2.0f * plates.sheet;

  // Mean tube dimensions over the rows of the fin types; tube holes of a
  // tube sheet.
  const bool circular = t.JSHTUQ == 0;
  const int types = std::clamp(t.NFNTPQ, 1, 4);
  float Do = 0.0f, Di = 0.0f, Me = 0.0f, Ne = 0.0f, Mi = 0.0f, Ni = 0.0f, Ah = 0.0f;
  for (int k = 1; k <= types; ++k) {
    const float rows = static_cast<float>(t.NFNLRQ(k) - t.NFNLRQ(k - 1));
    Do += rows * t.DITUEQ(k);
    Di += rows * t.DITUIQ(k);
    Me += rows * t.DMTUEQ(k);
    Ne += rows * t.DNTUEQ(k);
    Mi += rows * t.DMTUIQ(k);
    Ni += rows * t.DNTUIQ(k);
    const float hole =
        circular ? kQuarterPi * t.DITUEQ(k) * t.DITUEQ(k) : kQuarterPi * t.DMTUEQ(k) * t.DNTUEQ(k);
    Ah += static_cast<float>(b.NTUFNQ(k)) * hole;
  }
  const float rows = static_cast<float>(b.NTURWQ);
  Do /= rows;
  Di /= rows;
  Me /= rows;
  Ne /= rows;
  Mi /= rows;
  Ni /= rows;
  // Metal and water cross-sections of one tube.
  const float tubeMetal =
      circular ? kQuarterPi * (Do * Do - Di * Di) : kQuarterPi * (Me * Ne - Mi * Ni);
  const float tubeBore = circular ? kQuarterPi * Di * Di : kQuarterPi * Mi * Ni;

  // Headers.
  const int passes = std::clamp(b.NTSPSQ, 1, NTSPSA);
  const bool uniform = b.JLYBNQ == 1;
  const float dIn = given(u.DINZIQ);
  const float dOut = given(u.DINZOQ);
  const float Hi = static_cast<float>(std::max(u.NNZINQ, 0)) * kQuarterPi * dIn * dIn;
  const float Ho = static_cast<float>(std::max(u.NNZOTQ, 0)) * kQuarterPi * dOut * dOut;
  const float depthIn = given(u.DDHDIQ);
  const float depthOut = given(u.DDHDOQ);
  float Wi = given(u.DDHDWQ), Wo = Wi, Li = given(u.DDHDLQ), Lo = Li, Ahi = Ah, Aho = Ah;
  if (u.JBNUBQ == 3) {
    const float pitchX = t.XDTUPQ;
    const float pitchY = t.YDTUPQ;
    float Ti = 0.0f, To = 0.0f;
    if (uniform) {
      Wi = Wo = static_cast<float>(b.NTURPQ) * pitchX;
      Li = Lo = static_cast<float>(b.NTUTRQ) * pitchY;
      Ti = To = static_cast<float>(b.NTURPQ * b.NTUTRQ);
    } else {
      Wi = static_cast<float>(u.NRWPNQ(1)) * pitchX;
      Wo = static_cast<float>(u.NRWPNQ(passes)) * pitchX;
      Li = static_cast<float>(u.NTRPNQ(1)) * pitchY;
      Lo = static_cast<float>(u.NTRPNQ(passes)) * pitchY;
      Ti = static_cast<float>(u.NRWPNQ(1) * u.NTRPNQ(1));
      To = static_cast<float>(u.NRWPNQ(passes) * u.NTRPNQ(passes));
    }
    // The inlet pass lies in the first rows for co-current flow.
    const int ka = u.JFOTSQ == 2 ? 1 : types;
    const int kb = u.JFOTSQ == 2 ? types : 1;
    const auto bore = [&](int k) {
      return circular ? kQuarterPi * t.DITUIQ(k) * t.DITUIQ(k)
                      : kQuarterPi * t.DMTUIQ(k) * t.DNTUIQ(k);
    };
    Ahi = Ti * bore(ka);
    Aho = To * bore(kb);
  }
  Volumes inletHeader;
  Volumes outletHeader;
  if (u.JBNUBQ == 2) {
    // One header serves both ends and carries both nozzle sets.
    inletHeader = header(u.JTPHDQ, Wi, Li, depthIn, Hi, Ho, Ahi, plates);
  } else {
    inletHeader = header(u.JTPHDQ, Wi, Li, depthIn, Hi, 0.0f, Ahi, plates);
    outletHeader = header(u.JTPHDQ, Wo, Lo, depthOut, Ho, 0.0f, Aho, plates);
  }
  w.GWHDIW = inletHeader.metal * rhoHeader;
  w.GWHDOW = outletHeader.metal * rhoHeader;

  // U-bends after the passes they turn: every second pass (JBNUBQ = 2) or
  // every pass but the last (3).
  Volumes bends;
  if (u.JBNUBQ == 2 || u.JBNUBQ == 3) {
    const bool alternate = u.JBNUBQ == 2;
    const int last = alternate ? passes : passes - 1;
    float nb = 0.0f;
    if (uniform) {
      nb = static_cast<float>(b.NTUTRQ) * static_cast<float>(b.NTURPQ) *
           (alternate ? static_cast<float>(passes) * 0.5f : static_cast<float>(passes - 1));
    } else {
      for (int p = 1; p <= last; ++p)
        nb += static_cast<float>(u.NRWPNQ(p) * u.NTRPNQ(p));
      if (alternate) nb *= 0.5f;
    }
    const float tubes = static_cast<float>(b.NTUBNQ);
    const int step = alternate ? 2 : 1;
    const int count = alternate ? passes / 2 : passes - 1;
    for (int j = 0, p = 1; j < count; ++j, p += step) {
      const float R = static_cast<float>(uniform ? b.NTURPQ : u.NRWPNQ(p)) * t.XDTUPQ;
      const float length = kHalfPi * R;
      const float m = (alternate ? 2.0f : 1.0f) * static_cast<float>(u.NTUPSQ(p)) * nb / tubes;
      bends.metal += tubeMetal * length * m;
      bends.water += tubeBore * length * m;
    }
  }

  // Nozzles.
  w.GWNZIW = nozzleSet(u.NNZINQ, u.DINZIQ, Pmax, Tmax, kNoInletBore) * rhoHeader;
  w.GWNZOW = nozzleSet(u.NNZOTQ, u.DINZOQ, Pmax, Tmax, kNoOutletBore) * rhoHeader;

  // Tubes and fins.
  const float tubeCount = static_cast<float>(b.NTUBNQ);
  const float tubesMetal = tubeCount * tubeMetal * t.ZDTUTQ * rhoTube;
  const float tubesWater = tubeCount * tubeBore * t.ZDTUTQ * kWater;
  float fins = 0.0f;
  for (int k = 1; k <= types; ++k)
    fins += finWeight(k, circular, t.GDEXMQ(k + 1));

  // Side frames and tube supports: a support every 1.8 m of bundle length,
  // rounded half up, and one up to 1.8 x 1.8 m (the length is compared, not
  // the quotient, whose last bit would give a bundle of 3.24 m two).
  const float a = 0.01f * t.ZDTUTQ + 0.23f + 0.05f;
  const float frames = 2.0f * (a + b.DDBNHQ + 2.0f * 0.1f) * b.DDBNLQ * 0.006f * kSteel;
  float supportCount = 1.0f;
  if (b.DDBNLQ > 3.24f) supportCount = std::floor(b.DDBNLQ / 1.8f + 0.5f);
  const float beams = 0.006f * 0.61f * b.DDBNWQ * kSteel * supportCount;
  float supports = beams;
  if (t.JTPFNQ(1) != 7) {
    const float ah = circular ? kQuarterPi * (t.DIFNRQ(1) + 0.001f) * (t.DIFNRQ(1) + 0.001f)
                              : kQuarterPi * (t.DMTUEQ(1) + t.DDFNRQ(1) + 0.001f) *
                                    (t.DNTUEQ(1) + t.DDFNRQ(1) + 0.001f);
    supports = tubeCount *
                   (2.0f * (t.XDTUPQ * t.YDTUPQ - ah) * 0.001f + 2.0f * t.XDTUPQ * 0.025f * 0.001f +
                    2.0f * t.YDTUPQ * 0.025f * 0.001f) *
                   supportCount * kSteel +
               beams;
  }

  // Totals.
  w.GWTUFW = tubesMetal + fins + bends.metal * rhoTube;
  w.GWSFTW = frames + supports;
  w.GWBNEW = w.GWHDIW + w.GWHDOW + w.GWTUFW + w.GWNZIW + w.GWNZOW + w.GWSFTW;
  const float water = (inletHeader.water + outletHeader.water + bends.water) * kWater + tubesWater;
  w.GWBNFW = w.GWBNEW + water;
  const float bundles = static_cast<float>(u.NBYUNQ) * static_cast<float>(u.NBNBYQ);
  w.GWUNEW = bundles * w.GWBNEW;
  w.GWUNFW = bundles * w.GWBNFW;
}

}  // namespace keld::engine
