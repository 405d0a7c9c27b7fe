#include "engine/control/fouling.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/control/messages.h"

namespace keld::engine {

namespace {

// Unit kind of a velocity in the message values.
constexpr int kVelocityKind = 10;

// One curve of the fouling velocity correlation
//   R = 0.001 (b^a + (d v^-c)^a)^(1/a)   (m2 K/W, v in m/s)
// with its lowest velocity and its lowest recommended velocity (m/s).
struct FoulingCurve {
  float a;
  float b;
  float c;
  float d;
  float minimum;
  float recommended;
};
constexpr std::array<FoulingCurve, 5> kCurves{{
    {7.563f, 0.135f, 1.13f, 0.492f, 0.8f, 1.5f},
    {3.663f, 0.1f, 1.24f, 0.407f, 0.7f, 1.45f},
    {4.65f, 0.08f, 1.235f, 0.332f, 0.6f, 1.35f},
    {5.984f, 0.065f, 1.273f, 0.273f, 0.6f, 1.27f},
    {8.588f, 0.0535f, 1.385f, 0.212f, 0.6f, 1.16f},
}};

// Stores the real values of a message into its record, for the caller that
// raises it. A record keeps at most four values.
void storeMessageValues(int number, std::initializer_list<float> values, int unitKind,
                        int slotCount) {
  const int index = messageIndex(number);
  if (index < 0) return;
  MessageRecord& rec = messageRecords.records[static_cast<std::size_t>(index)];
  int k = 0;
  for (float v : values) {
    if (k == 4) break;
    ++k;
    rec.realValues(k) = v;
    rec.unitKinds(k) = unitKind;
  }
  rec.slotCount = slotCount;
  if (unitKind > 0) rec.unitSet = qcntrl.JUNOPQ;
}

float interpolate(float x, float x1, float x2, float y1, float y2) {
  // Two table points at the same parameter leave no interval: the first
  // point's resistance holds there.
  if (x2 == x1) return y1;
  return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

// Velocity correlation of option 3 at velocity x; status 2 or 3 below the
// recommended or the lowest velocity of the curve.
void velocityCorrelation(float x, int& status, float& resistance) {
  const int curve = qtfoul.JTFCSQ;
  if (curve < 1 || curve > static_cast<int>(kCurves.size())) {
    status = 11;
    return;
  }
  const FoulingCurve& c = kCurves[static_cast<std::size_t>(curve - 1)];
  const float v = x < 0.001f ? 0.001f : x;
  const float sum = std::pow(c.b, c.a) + std::pow(c.d * std::pow(v, -c.c), c.a);
  resistance = 0.001f * std::pow(sum, 1.0f / c.a);
  if (x < c.minimum) {
    status = 3;
    storeMessageValues(4003, {x, c.minimum}, kVelocityKind, 4);
  } else if (x < c.recommended) {
    status = 2;
    storeMessageValues(4002, {x, c.recommended}, kVelocityKind, 4);
  }
}

float phaseResistance(float x, int phase) {
  switch (phase) {
  case 0: return qtfoul.HRTFPQ(1);
  case 1: return qtfoul.HRTFPQ(3);
  case 2:
    if (x < -0.00001f) return qtfoul.HRTFPQ(1);
    if (x > 1.0f - 0.00001f) return qtfoul.HRTFPQ(3);
    return qtfoul.HRTFPQ(2);
  default: return 0.0f;
  }
}

}  // namespace

void TABLIN(float x, int& status, float& resistance) {
  const FArray<float, 3>& z = qtfoul.ZZTFPQ;
  const FArray<float, 3>& r = qtfoul.HRTFVQ;
  resistance = 0.0f;
  if (x <= z(2)) {
    const bool below = x < z(1);
    if (below) status = 1;
    if (status == 1) storeMessageValues(4001, {x, z(1), z(2)}, 0, 3);
    resistance = below ? r(1) : interpolate(x, z(1), z(2), r(1), r(2));
    return;
  }
  if (z(3) >= 0.0f) {
    const bool above = x > z(3);
    if (above) status = 1;
    if (status == 1) storeMessageValues(4001, {x, z(2), z(3)}, 0, 3);
    resistance = above ? r(3) : interpolate(x, z(2), z(3), r(2), r(3));
    return;
  }
  // A two-point table and x beyond its second point.
  status = 1;
  storeMessageValues(4001, {x, z(1), z(2)}, 0, 3);
  resistance = r(2);
}

void TABEVL(float x, int phase, int& status, float& resistance) {
  status = 0;
  resistance = 0.0f;
  switch (qtfoul.JTFSWQ) {
  case 1: resistance = qtfoul.HRTFIQ; break;
  case 2: resistance = qtfoul.DDTFIQ / qtfoul.CNTFMQ; break;
  case 3:
    if (qtfoul.JTFFIQ == 1) velocityCorrelation(x, status, resistance);
    break;
  case 4:
  case 5:
  case 6:
  case 7: TABLIN(x, status, resistance); break;
  case 8: resistance = phaseResistance(x, phase); break;
  default: status = 11; break;
  }
  if (status == 11) return;
  if (qtfoul.CNTFMQ > 0.00001f && qtfoul.DDTFIQ < 0.0f) qtfoul.DDTFLQ = qtfoul.CNTFMQ * resistance;
}

}  // namespace keld::engine
