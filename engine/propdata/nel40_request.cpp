// Entry, request checks and set-up of the forty-component databank, and its
// working set (clear, load, mass fractions).

#include "engine/propdata/nel40.h"

#include <cmath>
#include <cstddef>

#include "engine/common/fixed_text.h"
#include "engine/common/propdata_blocks.h"
#include "engine/common/water_blocks.h"
#include "engine/propdata/lee_kesler.h"
#include "engine/propdata/nel40_bank.h"
#include "engine/propdata/nel40_water.h"

namespace keld::engine {
namespace {

constexpr int kWaterId = 33;

// Lower temperature limit of a component: 0.75 Tm below 80 K, else Tm - 20 K.
float lowerLimit(const NelRecord& r) { return r.TM < 80.0f ? 0.75f * r.TM : r.TM - 20.0f; }

// The slot must already be loaded, since both the vapour-pressure form and the critical
// temperature behind the reduced temperature come from its record. The derivative that NLPSAT also
// returns is dropped.
float vapourPressure(int slot, float t) {
  float p = 0.0f, dpdt = 0.0f;
  NLPSAT(slot, 1, t, t / nelWorkingSet.slot(slot).rec.TC, p, dpdt);
  return p;
}

// Every list of the request holds at least nc entries.
bool listsHold(int nc, std::size_t numbers, std::size_t fractions, std::size_t names,
               std::size_t polar) {
  // nc is cast to an unsigned type here, so a negative count would turn into a huge one; NELPRP
  // tests nc < 1 before it calls this.
  const auto n = static_cast<std::size_t>(nc);
  return numbers >= n && fractions >= n && names >= n && polar >= n;
}

}  // namespace

void NPKGID(float& version, std::string& statusLetter, std::string& id, std::string& banner) {
  version = 1.0f + 44.0f / 100.0f;
  statusLetter = " ";
  id = "NEL40 ";
  banner = fixedText("NEL40 PHYSICAL PROPERTY DATABASE", 60);
}

// Runs before the request checks, so a rejected request still hands back lists filled with
// kNelUnset and statuses of -1 rather than the caller's old contents.
void NLINIT(float& tEval, float& pEval, int& phase, NelConstants& constants, NelValues& vapValues,
            NelValues& vapTemps, NelValues& vapPress, NelStatuses& vapStatus, NelValues& liqValues,
            NelValues& liqTemps, NelValues& liqPress, NelStatuses& liqStatus) {
  tEval = 0.0f;
  pEval = 0.0f;
  phase = 0;
  constants.fill(kNelUnset);
  for (NelValues* v : {&vapValues, &vapTemps, &vapPress, &liqValues, &liqTemps, &liqPress})
    v->fill(kNelUnset);
  vapStatus.fill(-1);
  liqStatus.fill(-1);
  // The working set is replaced as a whole, so the method is carried across the reset by hand.
  const int method = nelWorkingSet.method;
  nelWorkingSet = NelWorkingSet{};
  nelWorkingSet.method = method;
  waterBlock = WaterBlock{};
}

// The numbers are one-based and index the bank unchecked: component 1 reads entry 0. NELPRP must
// have confirmed the range 1 to 40 and the slot count first.
void NLLOAD(int nc, std::span<const int> numbers) {
  for (int i = 1; i <= nc; ++i) {
    NelSlot& s = nelWorkingSet.slot(i);
    s.rec = kNelBank[static_cast<std::size_t>(numbers[i - 1] - 1)];
    s.rhocMolar = s.rec.RHOC / s.rec.M;
  }
}

// Uses w = x M / sum(x M). Mole fractions 0.5 and 0.5 with molar masses 2 and 18 give a sum of 10
// and mass fractions 0.1 and 0.9. At least one fraction must be nonzero, or the division has a
// zero sum; NLSETM ensures this before calling.
void NLMASF(int nc) {
  NelWorkingSet& ws = nelWorkingSet;
  float sum = 0.0f;
  for (int i = 1; i <= nc; ++i)
    sum += ws.slot(i).x * ws.slot(i).rec.M;
  for (int i = 1; i <= nc; ++i)
    ws.slot(i).w = ws.slot(i).x * ws.slot(i).rec.M / sum;
}

// The method is only range-checked here; 0, 1 and 2 all lead to the same driver. On status 2 the
// four results keep whatever the caller put in them.
void NLMODL(int method, int kase, int nc, int slot, float t, float p, float& r1, float& r2,
            float& r3, float& r4, int& status) {
  if (method < 0 || method > 2 || kase < 0 || kase > 5) {
    status = 2;
    return;
  }
  LKDRIV(kase, nc, slot, t, p, r1, r2, r3, r4, status);
}

void NLSETP(int option, float t, float p, float& tEval, float& pEval, NelConstants& constants,
            int& phase, int& status) {
  NelWorkingSet& ws = nelWorkingSet;
  NelSlot& s = ws.slot(1);
  const NelRecord& r = s.rec;
  status = 0;
  tEval = t;
  pEval = p;
  s.present = true;
  s.x = 1.0f;
  s.w = 1.0f;
  ws.selected = 1;
  constants(1) = r.M;
  constants(2) = r.TC;
  constants(3) = r.PC;
  constants(4) = r.RHOC;
  constants(5) = r.OMEGA;
  constants(6) = r.TM;
  constants(7) = r.TB;
  // The record's own form: the steam-table values of water hold at the
  // request's state, not at Tm.
  float dpdt = 0.0f;
  vapourPressureForm(1, 1, r.TM, r.TM / r.TC, constants(8), dpdt);
  // Option 1 wants constants only, so it leaves before the range checks and accepts any t and p.
  if (option == 1) return;

  const float tLow = lowerLimit(r);
  const float tHigh = 0.99f * r.TC;
  // Options 2, 4 and 7 are not held to a pressure range because p is not their governing input;
  // option 7, for one, replaces it with 101325 below. Option 5 likewise skips the temperature
  // check, as it derives temperature from pressure.
  if (option != 2 && option != 4 && option != 7) {
    if (p < 0.0f) {
      status = 211;
      return;
    }
    if (p > 1.0e8f) {
      status = 212;
      return;
    }
  }
  if (option != 5) {
    if (t < 0.0f) {
      status = 201;
      return;
    }
    if (t > 1500.0f) {
      status = 202;
      return;
    }
  }
  if (option == 6) {
    if (t < r.TM) {
      status = 221;
      return;
    }
    // Water with steam-table values: the phase the steam tables found, the only
    // one whose values they hold (above 646.15 K they find the vapour at every
    // pressure).
    const int steamPhase = r.id == kWaterId && waterBlock.steamValid ? phase : 0;
    // The phase from the water handler has to be read before this line overwrites it. Above Tc the
    // value 1 stands and no saturation point is stored.
    phase = 1;
    if (t <= r.TC) {
      const float ps = vapourPressure(1, t);
      ws.tSat = t;
      ws.pSat = ps;
      if (steamPhase == 0 ? p >= ps : steamPhase == 2) {
        phase = 2;
        // The liquid is evaluated at saturation, not at the requested pressure: with p = 2.0e6 and
        // ps = 1.0e6, phase is 2 and pEval is 1.0e6.
        pEval = ps;
      }
    }
  } else if (option == 5) {
    // Pressures outside the saturation range between tLow and tHigh are not errors: the state
    // moves to the nearer end and a flag records it. Only pressures inside the range go through
    // the NLTSAT solution.
    const float pLow = vapourPressure(1, tLow);
    const float pHigh = vapourPressure(1, tHigh);
    if (p < pLow) {
      ws.belowLimit = true;
      pEval = pLow;
      tEval = tLow;
      ws.tSat = tLow;
      ws.pSat = pLow;
    } else if (p > pHigh) {
      ws.aboveLimit = true;
      pEval = pHigh;
      tEval = tHigh;
      ws.tSat = tHigh;
      ws.pSat = pHigh;
    } else {
      float ts = 0.0f;
      int st = 0;
      NLTSAT(1, p, p / r.PC, ts, st);
      if (st > 0) {
        status = st;
        return;
      }
      tEval = ts;
      ws.tSat = ts;
      ws.pSat = p;
    }
  } else if (option == 2 || option == 3 || option == 4 || option == 7) {
    // With Tm = 100 K the lower limit is 80 K, so a request at 70 K is evaluated at 80 K and
    // flagged. The upper limit applies to options 2 and 4 only; options 3 and 7 keep a higher t
    // and then get no saturation point.
    if (t < tLow) {
      tEval = tLow;
      ws.belowLimit = true;
    } else if ((option == 2 || option == 4) && t > tHigh) {
      tEval = tHigh;
      ws.aboveLimit = true;
    }
    // At or below 0.99 Tc (compared as temperatures: a temperature moved to 0.99 Tc
    // may give a ratio a rounding step above 0.99).
    if (tEval <= tHigh) {
      ws.tSat = tEval;
      ws.pSat = vapourPressure(1, tEval);
    }
    if ((option == 2 || option == 4) && !waterBlock.steamValid) pEval = ws.pSat;
    if (option == 7) pEval = 101325.0f;
  }
  // Reduced values use the evaluation state, so they must follow every adjustment of tEval and
  // pEval above.
  s.tr = tEval / r.TC;
  s.pr = pEval / r.PC;
  // A pure component also fills the mixture fields, with its own constants standing in for mixture
  // averages.
  ws.trMix = s.tr;
  ws.prMix = s.pr;
  ws.molarMass = r.M;
  ws.tcMix = r.TC;
  ws.pcMix = r.PC;
  ws.omegaMix = r.OMEGA;
  ws.rhocMix = s.rhocMolar;
  ws.meanPolar = r.polar;
}

void NLSETM(int option, int nc, float t, float p, std::span<const float> fractions,
            NelConstants& constants, int& status) {
  NelWorkingSet& ws = nelWorkingSet;
  status = 0;
  // Water at 0.999 or more of a mixture is treated as pure: its fraction becomes exactly 1 and the
  // other slots are marked absent, without the sum check.
  if (waterBlock.singleComponent) {
    for (int i = 1; i <= nc; ++i) {
      ws.slot(i).x = 0.0f;
      ws.slot(i).present = false;
    }
    ws.slot(ws.waterSlot).x = 1.0f;
    ws.slot(ws.waterSlot).present = true;
  } else {
    float sum = 0.0f;
    for (int i = 1; i <= nc; ++i) {
      NelSlot& s = ws.slot(i);
      const float x = fractions[static_cast<std::size_t>(i - 1)];
      // Traces below 1.0e-6 count as absent. The remaining fractions are not rescaled, and the sum
      // may miss 1 by up to 1.0e-4: 0.5 and 0.4998 miss by 2.0e-4 and give 305.
      s.x = x < 1.0e-6f ? 0.0f : x;
      s.present = s.x != 0.0f;
      sum += s.x;
    }
    if (std::fabs(sum - 1.0f) > 1.0e-4f) {
      status = 305;
      return;
    }
  }
  NLMASF(nc);
  float r1 = 0, r2 = 0, r3 = 0, r4 = 0;
  // Must precede the reads of the mixture fields below, which nothing else in this function sets
  // before then. The four returned results are not used.
  NLMODL(ws.method, 1, nc, 0, t, p, r1, r2, r3, r4, status);
  if (status != 0) return;
  constants(1) = ws.molarMass;
  constants(2) = ws.tcMix;
  constants(3) = ws.pcMix;
  constants(4) = ws.rhocMix * ws.molarMass;
  constants(5) = ws.omegaMix;
  if (option == 1) return;

  // Temperature is tested before pressure, the reverse of NLSETP: with both negative, a mixture
  // reports 201 where a pure component under option 3 reports 211.
  if (t > 1500.0f) {
    status = 202;
  } else if (t < 0.0f) {
    status = 201;
  } else if (p > 1.0e8f) {
    status = 212;
  } else if (p < 0.0f) {
    status = 211;
  }
  if (status != 0) return;
  ws.trMix = t / ws.tcMix;
  ws.prMix = p / ws.pcMix;
  for (int i = 1; i <= nc; ++i) {
    NelSlot& s = ws.slot(i);
    s.tr = t / s.rec.TC;
    s.pr = p / s.rec.PC;
  }
  if (option != 2) return;
  for (int i = 1; i <= nc; ++i) {
    NelSlot& s = ws.slot(i);
    if (!s.present) continue;
    float tri = t / s.rec.TC;
    // Each present component gets its own liquid temperature, held between its limits. With Tc =
    // 200 K and t = 250 K the ratio 1.25 becomes 0.99, so its vapour pressure is taken at 198 K.
    if (tri > 0.99f) {
      tri = 0.99f;
      ws.aboveLimit = true;
    } else if (t < lowerLimit(s.rec)) {
      tri = lowerLimit(s.rec) / s.rec.TC;
      ws.belowLimit = true;
    }
    s.trLiq = tri;
    s.psLiq = vapourPressure(i, tri * s.rec.TC);
  }
}

void NLCHEK(int option, float t, float p, int nc, std::span<const int> numbers,
            std::span<const float> fractions, float& tEval, float& pEval, NelConstants& constants,
            int& phase, int& status) {
  (void)numbers;
  NelWorkingSet& ws = nelWorkingSet;
  // If water is listed twice, the last slot wins.
  for (int i = 1; i <= nc; ++i)
    if (ws.slot(i).rec.id == kWaterId) ws.waterSlot = i;
  if (ws.waterSlot > 0) {
    int waterStatus = 0;
    // Comes before the set-up calls because NLSETP reads the phase and the steamValid flag, and
    // NLSETM reads singleComponent.
    callWaterHandler(option, t, p, tEval, pEval, phase, waterStatus);
    const float xw = fractions[static_cast<std::size_t>(ws.waterSlot - 1)];
    if (xw >= 0.999f || nc == 1) waterBlock.singleComponent = true;
  }
  int st = 0;
  if (nc == 1) {
    NLSETP(option, t, p, tEval, pEval, constants, phase, st);
  } else {
    tEval = t;
    pEval = p;
    NLSETM(option, nc, t, p, fractions, constants, st);
  }
  if (st > 0) {
    status = st;
    return;
  }
  if (option == 1) {
    status = 0;
    return;
  }
  // Tested after the set-up, so a request with another method still receives its constants along
  // with status 299.
  if (ws.method != 1) {
    status = 299;
    return;
  }
  if (nc == 1) {
    switch (option) {
    case 2: ws.phaseCase = 2; break;
    case 3: ws.phaseCase = 1; break;
    case 4:
    case 5: ws.phaseCase = 3; break;
    // NLSETP has left phase at 1 or 2 by now, matching the cases used for options 3 and 2.
    case 6: ws.phaseCase = phase; break;
    case 7:
      ws.phaseCase = 1;
      ws.idealRef = true;
      waterBlock.singleComponent = false;
      break;
    default: break;
    }
  } else {
    // Only options 2 and 3 reach this point for a mixture: option 1 has returned, and NELPRP
    // rejects 4 and above.
    ws.phaseCase = option == 2 ? 5 : 4;
  }
}

// Control runs from reset through request checks, loading and NLCHEK to NLPROP. The working set
// and water block are shared globals rebuilt on each call, so calls must not overlap.
void NELPRP(int option, int method, float t, float p, int nc, std::span<const int> numbers,
            std::span<const float> fractions, int& phase, std::span<std::string> names,
            std::span<int> polar, NelConstants& constants, NelValues& liqValues,
            NelValues& vapValues, NelValues& liqTemps, NelValues& liqPress, NelValues& vapTemps,
            NelValues& vapPress, NelStatuses& liqStatus, NelStatuses& vapStatus, int& status) {
  status = 0;
  float tEval = 0.0f, pEval = 0.0f;
  NLINIT(tEval, pEval, phase, constants, vapValues, vapTemps, vapPress, vapStatus, liqValues,
         liqTemps, liqPress, liqStatus);
  nelWorkingSet.method = method;
  if (option < 1 || option > 7) {
    status = 301;
  } else if (nc >= 2 && option >= 4) {
    status = 302;
  } else if (nc < 1 || nc > kNelSlots ||
             !listsHold(nc, numbers.size(), fractions.size(), names.size(), polar.size())) {
    status = 303;
  } else {
    // Reads the list only after the size check in the branch above has passed; the first number
    // out of range ends the scan.
    for (int i = 0; i < nc; ++i)
      if (numbers[static_cast<std::size_t>(i)] < 1 || numbers[static_cast<std::size_t>(i)] > 40) {
        status = 304;
        break;
      }
  }
  if (status != 0) return;
  NLLOAD(nc, numbers);
  NLCHEK(option, t, p, nc, numbers, fractions, tEval, pEval, constants, phase, status);
  // Names and polar flags are filled even when NLCHEK reports an error, but not when the request
  // checks failed, as no records are loaded then.
  for (int i = 1; i <= nc; ++i) {
    const NelSlot& s = nelWorkingSet.slot(i);
    names[static_cast<std::size_t>(i - 1)] = fixedText(s.rec.name, 20);
    polar[static_cast<std::size_t>(i - 1)] = s.rec.polar;
  }
  // A positive status stops here; zero and negative values go on to the properties.
  if (status <= 0 && option != 1)
    NLPROP(nc, tEval, pEval, constants, vapValues, vapTemps, vapPress, vapStatus, liqValues,
           liqTemps, liqPress, liqStatus, status);
}

}  // namespace keld::engine
