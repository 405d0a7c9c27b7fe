#include "engine/correlations/cshgin.h"

#include <algorithm>
#include <cmath>

#include "engine/common/shell_blocks.h"
#include "engine/correlations/ctsf01.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;

bool rotatedLayout(int layout) { return layout == 2 || layout == 4; }

// Gap between two neighbouring tubes (for low fins the mean gap over a fin
// pitch), before the doubling of the rotated layouts.
float singleGap(const ShellGeometry& g) {
  return rotatedLayout(g.layoutCode) ? g.tubeGap / 2.0f : g.tubeGap;
}

// Hydraulic diameter 2 a b / (a + b) of a rectangular lane, 0 without one.
float laneDiameter(float a, float b) {
  return a > 0.0f && b > 0.0f ? 2.0f * a * b / (a + b) : 0.0f;
}

// Loss factor 2.4 (a / b)^-0.195 of a rectangular lane, 0 without one.
float laneLoss(float a, float b) {
  return a > 0.0f && b > 0.0f ? 2.4f * std::pow(a / b, -0.195f) : 0.0f;
}

// Friction length 4 l / D of a channel of length l, 0 without a diameter.
float frictionLength(float l, float D) { return D > 0.0f ? 4.0f * l / D : 0.0f; }

}  // namespace

float shellSegmentArea(float D, float y) {
  const float R = D / 2.0f;
  if (!(R > 0.0f) || y >= R) return 0.0f;
  if (y <= -R) return kPi * R * R;
  const float s = std::sqrt(R * R - y * y);
  return R * R * std::atan2(s, y) - y * s;
}

void CSHGIN(float D, float d, float dR, float h, float pF, float tF, float p, int layout,
            int tubeType, int finCount, float cut, float clearance, int options, int shellCode,
            int passLaneOption, int passLanes, int flowDivisions, int tubeCount,
            float baffleSpacing, float tubeBaffleClearance, float shellBaffleClearance,
            float baffleThickness, float a, float b, float b2, int& status) {
  status = kShellGeometryRefused;
  if (layout < 1 || layout > 4) return;
  if (tubeType != 0 && tubeType != 1 && tubeType != 20 && tubeType != 21) return;
  if (!(D > 0.0f) || !(d > 0.0f) || !(p > 0.0f)) return;
  const bool lowFin = tubeType == 1;
  if (lowFin && (!(dR > 0.0f) || !(pF > 0.0f))) return;
  if ((tubeType == 20 || tubeType == 21) && finCount < 0) return;

  // 1. Fin tip diameter, fin gap and tube gap.
  const float dT = dR + 2.0f * h;
  float gap = lowFin ? p - dR - 2.0f * h * tF / pF : p - d;
  if (!(p > (lowFin ? dT : d)) || !(gap > 0.0f)) return;

  // 2. Pitch components by layout.
  static constexpr float kNormal[4] = {0.866f, 0.5f, 1.0f, 0.707f};
  static constexpr float kParallel[4] = {1.0f, 1.732f, 1.0f, 1.414f};
  if (rotatedLayout(layout)) gap *= 2.0f;

  // 3. Pitch ratio and shape factor (the cell area of a tube is F p^2 pi / 4).
  const float r = p / (lowFin ? dT : d);
  const float F = layout >= 3 ? 1.2732f : 1.10266f;

  // 4. Equivalent diameter for longitudinal flow.
  float De = 0.0f;
  if (tubeType == 0) {
    De = (r * r * F - 1.0f) * d;
  } else if (lowFin) {
    const float dE = (dT - dR) * dR / pF + dR;
    De = (r * r * F - 1.0f) * dE;
  } else {
    const float fins = static_cast<float>(finCount);
    const float freeArea = F * p * p * kPi / 4.0f - kPi * d * d / 4.0f - fins * h * tF;
    const float wetted = kPi * d + 2.0f * fins * h;
    if (!(freeArea > 0.0f)) return;
    De = 4.0f * freeArea / wetted;
  }

  ShellGeometry& g = shellGeometry;
  g = ShellGeometry{};
  g.shellDiameter = D;
  g.tubeDiameter = d;
  g.rootDiameter = dR;
  g.finHeight = h;
  g.finPitch = pF;
  g.finThickness = tF;
  g.tubePitch = p;
  g.layoutCode = layout;
  g.tubeType = tubeType;
  g.finCount = finCount;
  g.baffleCut = cut;
  g.bundleClearance = clearance;
  g.options = options;
  g.shellCode = shellCode;
  g.passLaneOption = passLaneOption;
  g.passLanes = passLanes;
  g.flowDivisions = flowDivisions;
  g.tubeCount = tubeCount;
  g.baffleSpacing = baffleSpacing;
  g.tubeBaffleClearance = tubeBaffleClearance;
  g.shellBaffleClearance = shellBaffleClearance;
  g.baffleThickness = baffleThickness;
  g.finTipDiameter = dT;
  g.finGap = pF - tF;
  g.tubeGap = gap;
  g.normalPitch = kNormal[layout - 1] * p;
  g.parallelPitch = kParallel[layout - 1] * p;
  g.pitchRatio = r;
  g.shapeFactor = F;
  g.equivalentDiameter = De;
  shellChannels.a = a;
  shellChannels.b = b;
  shellChannels.b2 = b2;
  status = kShellGeometryValid;
}

void CSHSTG(ShellStreamTable& area, ShellStreamTable& length, ShellStreamTable& loss,
            ShellStreamTable& diameter, int& status) {
  status = kShellGeometryRefused;
  ShellGeometry& g = shellGeometry;
  const float D = g.shellDiameter;
  const float d = g.tubeDiameter;
  const float p = g.tubePitch;
  const float Lb = g.baffleSpacing;
  if (!(d > 0.0f) || !(D > 0.0f) || !(Lb > 0.0f)) return;

  // Baffle cosine, clearance and bundle limit.
  const float c = 1.0f - 0.02f * g.baffleCut;
  if (!(c > -1.0f) || !(c < 1.0f)) return;
  const float e = std::max(g.bundleClearance - (p - d) / 2.0f, 0.000001f);
  const float Dl = D - 2.0f * e;
  if (!(Dl > d)) return;

  // Rows crossed between the baffle tips, which stand at c/2 and -c/2 of the
  // diameter from the centre.
  const float c1 = c / 2.0f;
  const float c2 = -c / 2.0f;
  const float rows = (c1 - c2) * Dl / g.normalPitch;
  int Nc = rows > 1.0f ? static_cast<int>(std::min(rows, 1.0e6f)) : 1;
  if (g.layoutCode != 3) Nc = std::max(Nc, 2);

  // Pass lane width and the two rectangular lanes.
  const float laneWidth = singleGap(g) < 0.0063f ? 0.015875f : 0.01905f;
  const float a = shellChannels.a;
  const float b = shellChannels.b;
  const float b2 = shellChannels.b2;

  // Share of the tubes in one window: the window segment of the bundle limit.
  const float window = shellSegmentArea(Dl, c * D / 2.0f);
  const float fw = std::clamp(window / (kPi * Dl * Dl / 4.0f), 0.0f, 1.0f);
  const float tubes = static_cast<float>(std::max(g.tubeCount, 0));
  const float windowTubes = tubes * fw;

  // Bundle-size factor by layout.
  const float rb = (D / 2.0f - g.bundleClearance) / p;
  float bundle = 0.0f;
  if (rb > 0.0f) {
    const float r6 = std::pow(rb, -0.166667f);
    if (g.layoutCode == 4) {
      bundle =
          0.975f * r6 * (1.0f - 0.242f * std::pow(rb, -1.41667f) + 0.223f * std::pow(rb, -1.5f));
    } else if (g.layoutCode == 3) {
      bundle =
          0.922f * r6 * (1.0f - 0.395f * std::pow(rb, -1.41667f) + 0.3745f * std::pow(rb, -1.5f));
    } else {
      bundle = 1.01f * r6;
    }
  }

  // The seven streams.
  ShellStreamTable A, fl, bl, Dh;
  const float gap = g.tubeGap;
  // 1. Crossflow through the rows at the centre line.
  A(1) = Lb * (Dl - d) / g.parallelPitch * gap;
  Dh(1) = d;
  fl(1) = 4.0f * static_cast<float>(Nc);
  // 2. Tube-to-baffle leakage through the tubes that cross the baffle.
  const float dtb = g.tubeBaffleClearance;
  if (dtb > 0.0f) {
    A(2) = (tubes - windowTubes) * kPi * d * dtb / 2.0f;
    Dh(2) = dtb;
    fl(2) = frictionLength(g.baffleThickness, dtb);
    bl(2) = 1.0f;
  }
  // 3. Shell-to-baffle leakage along the baffle's circumference.
  const float dsb = g.shellBaffleClearance;
  const float halfAngle = std::acos(c);
  if (dsb > 0.0f) {
    A(3) = kPi * D * dsb / 2.0f * (1.0f - halfAngle / kPi);
    Dh(3) = dsb;
    fl(3) = frictionLength(g.baffleThickness, dsb);
    bl(3) = 1.0f;
  }
  // 4. The window, frictionless, with the turn loss of two velocity heads.
  A(4) = std::max(shellSegmentArea(D, c * D / 2.0f) - windowTubes * kPi * d * d / 4.0f, 0.0f);
  const float wetted = D * halfAngle + windowTubes * kPi * d;
  Dh(4) = wetted > 0.0f ? 4.0f * A(4) / wetted : 0.0f;
  bl(4) = 2.0f;
  // 5, 6. The rectangular bypass lanes along the crossflow length.
  const float crossLength = std::max((c1 - c2) * Dl, g.normalPitch);
  A(5) = a > 0.0f && b > 0.0f ? a * b : 0.0f;
  Dh(5) = laneDiameter(a, b);
  fl(5) = frictionLength(crossLength, Dh(5));
  bl(5) = laneLoss(a, b);
  A(6) = a > 0.0f && b2 > 0.0f ? a * b2 : 0.0f;
  Dh(6) = laneDiameter(a, b2);
  fl(6) = frictionLength(crossLength, Dh(6));
  bl(6) = laneLoss(a, b2);
  // 7. Crossflow along the pass lanes.
  if (g.passLanes > 0) {
    A(7) = Lb * laneWidth;
    Dh(7) = d;
    fl(7) = 4.0f * static_cast<float>(g.passLanes);
  }

  const float scale = g.shellCode >= 4 ? 0.5f : 1.0f;
  for (int i = 1; i <= kShellStreams; ++i) {
    g.streamArea(i, 1) = scale * A(i);
    g.streamArea(i, 2) = 0.5f * scale * A(i);
    g.frictionLength(i) = fl(i);
    g.lossCount(i) = bl(i);
    g.streamDiameter(i) = Dh(i);
    area(i) = g.streamArea(i, 1);
  }
  length = g.frictionLength;
  loss = g.lossCount;
  diameter = g.streamDiameter;
  g.baffleCosine = c;
  g.bundleLimitDiameter = Dl;
  g.rowsCrossed = Nc;
  g.laneWidth = laneWidth;
  g.laneLoss1 = bl(5);
  g.laneLoss2 = bl(6);
  g.windowFraction = fw;
  g.bundleSizeFactor = bundle;
  status = kShellGeometryValid;
}

void CSHTCT(float t1, float t2, float w, int& rows, float& t1Out, float& t2Out, float& segment1,
            float& segment2, float& window, int& status) {
  status = kShellGeometryRefused;
  ShellGeometry& g = shellGeometry;
  const float D = g.shellDiameter;
  const float d = g.tubeDiameter;
  const float pn = g.normalPitch;
  if (!(D > 0.0f) || !(pn > 0.0f)) return;

  // Outermost row limits: clear of the window on the first side, clear of
  // the shell on both.
  float window1 = 0.01f * g.baffleCut * D + 0.003175f + d / 2.0f;
  if ((g.options & 1) != 0) window1 += 0.009525f;
  const float shellClear = d / 2.0f + g.bundleClearance;
  t1 = std::max({t1, window1, shellClear});
  t2 = std::max(t2, shellClear);

  // Row count, and the rows re-centred in the span that remains.
  const float fit = (D + pn - t1 - t2 - w + 0.003f) / pn;
  int n = fit > 1.0f ? static_cast<int>(std::min(fit, 1.0e6f)) : 1;
  const float remaining = D - t1 - t2 - (static_cast<float>(n - 1) * pn + w);
  t1Out = t1 + remaining / 2.0f;
  t2Out = t2 + remaining / 2.0f;
  if (g.flowDivisions == 2) n = std::max(n / 2, 2);
  rows = n;

  segment1 = shellSegmentArea(D, D / 2.0f - t1Out);
  segment2 = shellSegmentArea(D, D / 2.0f - t2Out);
  window = shellSegmentArea(D, (1.0f - 0.02f * g.baffleCut) * D / 2.0f);
  g.rowCount = n;
  g.firstRowDistance = t1Out;
  g.lastRowDistance = t2Out;
  status = kShellGeometryValid;
}

void CSHWIN(int n, float uA, float uB, float uC, float uD, const FArray<float, 2>& angle,
            const FArray<float, 2>& extraA, const FArray<float, 2>& extraB,
            const FArray<float, 2>& A, FArray<float, 2>& K, int& status) {
  K.fill(0.0f);
  status = kShellGeometryRefused;
  if (n < 1 || n > 2 || !(uD > 0.0f)) return;
  FArray<float, 2> coefficient;
  for (int i = 1; i <= n; ++i) {
    const float approach = uA * uB * uC * std::sin(angle(i)) / uD + extraA(i) + extraB(i);
    if (!(A(i) > 0.0f) || !(approach > 0.0f)) return;
    const float r = approach / A(i);
    const float ratio = std::min(approach, A(i)) / std::max(approach, A(i));
    const float c = ratio >= 0.715f ? 0.75f : 0.4f;
    const float e = ratio >= 0.715f ? 1.0f : 1.25f;
    const float base = r * r + 1.0f + (1.0f - r) * (1.0f - r);
    coefficient(i) = r > 1.0f ? base + c * (e * r * r - r) : base + c * (e - r);
  }
  K(1) = coefficient(1);
  if (n == 2) K(2) = (coefficient(1) + coefficient(2)) / 2.0f;
  status = kShellGeometryValid;
}

void CSHLKF(float vA, float vB, float vC, float vD, float& x, int& failed) {
  x = 0.333333f;
  failed = 1;
  const float fK1 = CTSF01(10000.0f, 1, kBankChannel);
  const float fK0 = CTSF01(10000.0f, 1, kPlainTubeChannel);
  if (!(vB > 0.0f) || !(vD > 0.0f) || !(fK0 > 0.0f) || !(fK1 > 0.0f)) return;
  const float group = fK1 * vC / (fK0 * vD);
  const float ratio = vA / vB;
  if (group < 0.0f || ratio < 0.0f) return;
  const float R = std::min(ratio, 5.0f) * std::cbrt(group);

  // Newton steps on g(x) = (1 - x) exp(-R x) - 0.5.
  float xi = 0.1f;
  for (int step = 1; step <= 20; ++step) {
    if (R * xi >= 50.0f || -R * xi > 50.0f) return;
    const float ex = std::exp(-R * xi);
    const float gx = (1.0f - xi) * ex - 0.5f;
    const float slope = -ex * (1.0f + R * (1.0f - xi));
    if (!(slope < 0.0f)) return;
    const float next = xi - gx / slope;
    if (std::fabs(next - xi) < 0.01f * std::fabs(xi)) {
      x = xi;
      failed = 0;
      return;
    }
    xi = next;
  }
}

}  // namespace keld::engine
