#include "engine/correlations/cchflk.h"

#include <algorithm>

#include "engine/correlations/cchflk_table.h"
#include "engine/correlations/lookup.h"

namespace keld::engine {

void CCHFLK(float pressure, float massFlux, float quality, float& chf) {
  static const FArray<int, 7> kOrders = [] {
    FArray<int, 7> o;
    o.fill(1);
    return o;
  }();
  static const FArray<int, 7> kSizes = [] {
    FArray<int, 7> s;
    s(1) = kChfQualityPoints;
    s(2) = kChfMassFluxPoints;
    s(3) = kChfPressurePoints;
    return s;
  }();
  // Quality held at the ends, mass flux and pressure extrapolated.
  static const FArray<int, 7> kExtrapolate = [] {
    FArray<int, 7> e;
    e.fill(-1);
    e(1) = 0;
    return e;
  }();
  FArray<float, 7> x;
  x(1) = quality;
  x(2) = massFlux;
  x(3) = pressure;
  FArray<int, 7> rangeFlags;
  float value = 0.0f;
  LOOKUP(kChfTable, 3, kOrders, x, kSizes, kChfQualities, kChfMassFluxes, kChfPressures, {}, {}, {},
         {}, kExtrapolate, rangeFlags, value);
  // Linear extrapolation of a falling end interval (high pressure, high
  // mass flux) can cross zero; a critical heat flux is never negative.
  chf = std::max(value, 0.0f);
}

}  // namespace keld::engine
