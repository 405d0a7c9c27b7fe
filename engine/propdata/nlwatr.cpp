// Water handler of the forty-component databank: evaluates water at the request's state
// with the steam-table routine IAPS84 and fills the water block with molar values.
//
// Steps: the phase or phases of the request option (2, 3, 6 one phase at T and p; 4
// saturation at T; 5 saturation at p), then for the single-phase options the saturation
// pair and vaporisation values at T. A phase that the state does not hold (a vapour at a
// liquid state, a liquid at a vapour state) is taken from the saturated phase at p,
// scaled by f = T / Tsat. A failed steam-table call leaves the correlation forms in use.

#include "engine/propdata/water_steam.h"

#include <algorithm>

#include "engine/common/water_blocks.h"

namespace keld::engine {
namespace {

constexpr double kMolarMass = 18.0152;  // kg/kmol
// Offsets that refer the steam tables' enthalpy (J/kg) and entropy (J/(kg K)) to the
// databank's ideal-gas reference: 461.522 x 4328.454977412863 + 549758.4428911959 and
// 461.522 x (-7.61807202214871) + 10475.85280541655.
constexpr double kEnthalpyOffset = 2547435.6409767354;
constexpr double kEntropyOffset = 6959.944969610434;

constexpr double kTLow = 253.15;         // lowest temperature evaluated, K
constexpr double kTSatHigh = 646.14;     // highest saturation temperature evaluated, K
constexpr double kInputOffset = 1.0e-5;  // added to T (K) and p (Pa) for the steam tables

float molarEnthalpy(double f, double h) {
  return static_cast<float>((f * h - kEnthalpyOffset) * kMolarMass);
}
float molarEntropy(double f, double s) {
  return static_cast<float>((f * s - kEntropyOffset) * kMolarMass);
}

// Vapour cells from a steam-table record; f = 1 for the vapour at its own state.
void setVapour(const SteamRecord& r, double f) {
  WaterBlock& w = waterBlock;
  w.vapourDensity = static_cast<float>(r(3) / (kMolarMass * f));
  w.vapourHeatCapacity = static_cast<float>(r(7) * kMolarMass / f);
  w.vapourEnthalpy = molarEnthalpy(f, r(9));
  w.vapourEntropy = molarEntropy(f, r(8));
  w.vapourViscosity = static_cast<float>(r(15) * f);
  w.vapourConductivity = static_cast<float>(r(16) / f);
}

// Liquid cells from a steam-table record; f = 1 for the liquid at its own state.
void setLiquid(const SteamRecord& r, double f) {
  WaterBlock& w = waterBlock;
  w.liquidDensity = static_cast<float>(f * r(3) / kMolarMass);
  w.liquidHeatCapacity = static_cast<float>(f * r(7) * kMolarMass);
  w.liquidEnthalpy = molarEnthalpy(f, r(9));
  w.liquidEntropy = molarEntropy(f, r(8));
  w.liquidViscosity = static_cast<float>(r(15) / f);
  w.liquidConductivity = static_cast<float>(r(16) / f);
}

void setPhase(int phase, const SteamRecord& r) {
  if (phase == 1) {
    setVapour(r, 1.0);
  } else {
    setLiquid(r, 1.0);
  }
}

// Vaporisation values and the slope of the saturation line (Clapeyron: the entropy of
// vaporisation over the volume change) from a saturated liquid and vapour record.
void setVaporisation(const SteamRecord& liquid, const SteamRecord& vapour) {
  WaterBlock& w = waterBlock;
  w.latentHeat = static_cast<float>((vapour(9) - liquid(9)) * kMolarMass);
  w.vaporisationEntropy = static_cast<float>((vapour(8) - liquid(8)) * kMolarMass);
  const double dv = 1.0 / vapour(3) - 1.0 / liquid(3);
  w.saturationSlope = dv > 0.0 ? static_cast<float>((vapour(8) - liquid(8)) / dv) : 0.0f;
}

}  // namespace

void NLWATR(int option, float& t, float& p, float& tEval, float& pEval, int& phase, int& status) {
  WaterBlock& w = waterBlock;
  w.steamValid = true;
  status = 0;
  tEval = t;
  pEval = p;
  const double pIn = static_cast<double>(p) + kInputOffset;
  SteamRecord r;
  int found = 0;
  int st = 0;
  const auto fail = [&] {
    w.steamValid = false;
    w.singleComponent = false;
    status = -1;
  };

  switch (option) {
  case 2:
  case 3:
  case 6: {
    if (tEval < kTLow) tEval = static_cast<float>(kTLow);
    double tIn = std::max(static_cast<double>(t), kTLow) + kInputOffset;
    IAPS84(tIn, pIn, 2, r, found, st);
    if (st >= 2) return fail();
    const double tw = static_cast<double>(tEval);
    if (option == 6) {
      phase = found;
      setPhase(found, r);
    } else if (option == 2 && found == 1) {
      double tSat = tIn;
      IAPS84(tSat, pIn, 5, r, found, st);
      if (st >= 2) return fail();
      setLiquid(r, tw / tSat);
    } else if (option == 3 && found == 2) {
      double tSat = tIn;
      IAPS84(tSat, pIn, 6, r, found, st);
      if (st >= 2) return fail();
      setVapour(r, tw / tSat);
    } else {
      setPhase(found, r);
    }
    // The saturation pair and vaporisation values at T; their status is not checked.
    double ts = std::clamp(tw + kInputOffset, kTLow, kTSatHigh);
    SteamRecord liquid;
    SteamRecord vapour;
    IAPS84(ts, pIn, 3, liquid, found, st);
    IAPS84(ts, pIn, 4, vapour, found, st);
    w.saturationTemperature = static_cast<float>(ts);
    w.saturationPressure = static_cast<float>(vapour(2));
    setVaporisation(liquid, vapour);
    return;
  }
  case 4: {
    tEval = std::clamp(t, static_cast<float>(kTLow), static_cast<float>(kTSatHigh));
    double ts = std::clamp(static_cast<double>(t) + kInputOffset, kTLow, kTSatHigh);
    SteamRecord vapour;
    IAPS84(ts, pIn, 3, r, found, st);
    if (st >= 2) return fail();
    setLiquid(r, 1.0);
    IAPS84(ts, pIn, 4, vapour, found, st);
    setVapour(vapour, 1.0);
    setVaporisation(r, vapour);
    w.saturationTemperature = tEval;
    w.saturationPressure = static_cast<float>(r(2));
    p = w.saturationPressure;
    pEval = p;
    return;
  }
  case 5: {
    double ts = static_cast<double>(t);
    SteamRecord vapour;
    IAPS84(ts, pIn, 5, r, found, st);
    if (st >= 2) return fail();
    setLiquid(r, 1.0);
    IAPS84(ts, pIn, 6, vapour, found, st);
    setVapour(vapour, 1.0);
    setVaporisation(r, vapour);
    // The pressure the steam tables hold the state at: p, or their upper limit
    // 21.799 MPa when p lay above it.
    w.saturationTemperature = static_cast<float>(r(1));
    w.saturationPressure = static_cast<float>(r(2));
    t = w.saturationTemperature;
    tEval = t;
    return;
  }
  default:
    // Options 1 and 7 take no steam-table values.
    return fail();
  }
}

}  // namespace keld::engine
