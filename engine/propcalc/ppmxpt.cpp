/*
 * Builds one mixture record by going through the numbered slots in groups, since a slot's class
 * decides which fractions and molecular weights mix it. PPMXPT first closes the mass and mole
 * balance of the phases, then mixes or copies the liquid and vapour slots, and last forms the
 * common slots and enthalpies, which need the mixed heat capacities and latent heat. The mixing
 * itself is done by PPMIXR, reached through generationCalls. When the enthalpy is carried on from
 * rprev, the points of a table have to be formed in order.
 */
#include "engine/propcalc/ppmxpt.h"

#include <array>
#include <span>

#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppprpt_seams.h"

namespace keld::engine {

namespace {

constexpr int kLiquidClass = 0;
constexpr int kVapourClass = 1;

// Mixing rule of each liquid and vapour slot that is mixed alone.
struct SlotRule {
  int slot;
  int code;
};
// Slot 5 is missing here because its rule also needs the densities of the parts; it is mixed by
// itself in PPMXPT.
constexpr std::array<SlotRule, 6> kLiquidRules{{{1, kRuleDensity},
                                                {2, kRuleMassAverage},
                                                {3, kRuleLogAverage},
                                                {4, kRulePairwise},
                                                {7, kRuleDensity},
                                                {29, kRuleLogAverage}}};
constexpr std::array<SlotRule, 6> kVapourRules{{{11, kRuleDensity},
                                                {12, kRuleMassAverage},
                                                {13, kRuleLogAverage},
                                                {17, kRuleMassAverage},
                                                {41, kRuleMolar},
                                                {43, kRuleMolar}}};

// The two parts' values of one slot mixed by rule `code` with fractions f and
// molecular weights m (parts 1 and 2 as components 1 and 2).
float mixSlot(const std::array<float, 2>& v, const std::array<float, 2>& d,
              const std::array<float, 2>& tb, const FArray<float, 2>& f,
              const std::array<float, 2>& m, int code, float t) {
  const std::array<float, 2> x{f(1), f(2)};
  float c = 0.0f;
  generationCalls().PPMIXR(1, 2, v, d, tb, x, m, code, t, c);
  return c;
}

}  // namespace

// A number outside 1 to 50 gets class 2, like the listed slots that belong to neither phase.
int mixtureSlotClass(int slot) {
  static constexpr std::array<int, 50> kClass = [] {
    std::array<int, 50> c{};
    c.fill(2);
    for (int k : {1, 2, 3, 4, 5, 6, 7, 29, 37})
      c[static_cast<std::size_t>(k - 1)] = kLiquidClass;
    for (int k : {11, 12, 13, 14, 16, 17, 38, 41, 42, 43, 44, 45})
      c[static_cast<std::size_t>(k - 1)] = kVapourClass;
    return c;
  }();
  if (slot < 1 || slot > 50) return 2;
  return kClass[static_cast<std::size_t>(slot - 1)];
}

// Steps: molecular weights and the phase split; liquid slots; vapour slots;
// the common slots; the enthalpies, carried from the previous point.
void PPMXPT(int ireg, const FArray<int, 2>& ipart, int iqmass, int iprev,
            const PropertyPoint& rprev, const PropertyPoint& rec1, const PropertyPoint& rec2,
            const FArray<float, 2>& xp, const FArray<float, 2>& yp, const FArray<float, 2>& wp,
            float tbub, float tdew, float vfrac, PropertyPoint& rout) {
  rout.fill(kUnset);
  const float w1 = wp(1);
  const float w2 = wp(2);

  const float m1 = rec1(9);
  const float m2 = rec2(9);
  // A part that is only vapour takes its vapour molecular weight here, so that the liquid balance
  // below has a mass for it.
  float l1 = ipart(1) == 1 ? rec1(38) : rec1(37);
  float l2 = ipart(2) == 1 ? rec2(38) : rec2(37);
  const float g2 = ipart(2) == 0 ? l2 : rec2(38);

  // Mass fractions become mole fractions: 0.5 and 0.5 with masses 18 and 28.8 give mm = 22.15 and
  // z = 0.615 and 0.385.
  const float mm = 1.0f / (w1 / m1 + w2 / m2);
  FArray<float, 2> z;
  z(1) = mm * w1 / m1;
  z(2) = mm * w2 / m2;
  const float ml = xp(1) * l1 + xp(2) * l2;
  float fl = 0.0f, nl = 0.0f;
  // Both branches yield the liquid fraction by mass (fl) and by mole (nl); they differ only in
  // which one vfrac gives directly.
  if (iqmass == 1) {
    fl = 1.0f - vfrac;
    nl = fl * mm / ml;
  } else {
    nl = 1.0f - vfrac;
    fl = nl * ml / mm;
  }
  const float q = 1.0f - fl;
  const float nv = 1.0f - nl;
  // The vapour mass closes the balance: mm = 20, ml = 30 and nl = 0.4 give (20 - 12) / 0.6 =
  // 13.33. With next to no vapour the division is avoided and ml is used.
  const float mv = nv > 0.0001f ? (mm - ml * nl) / nv : ml;
  const float f1 = w2 < 1.0f ? (q - w2) / (1.0f - w2) : 1.0f;
  const float inv = 1.0f / m1 - (1.0f - f1) / l1;
  const float g1 = inv > 0.1f ? 1.0f / inv : m1;

  rout(9) = mm;
  rout(37) = ml;
  rout(38) = mv;
  rout(24) = q;
  rout(21) = w1 * rec1(21) + w2 * rec2(21);
  rout(22) = w1 * rec1(22) + w2 * rec2(22);
  const float tm = rout(22);
  // Mass fractions of the parts within the liquid; they weight the latent heat and the liquid
  // enthalpy.
  const float u1 = l1 * xp(1) / ml;
  const float u2 = l2 * xp(2) / ml;

  auto both = [&](int k) { return std::array<float, 2>{rec1(k), rec2(k)}; };
  auto copyClass = [&](int cls, const PropertyPoint& from) {
    for (int k = 1; k <= 50; ++k)
      if (mixtureSlotClass(k) == cls) rout(k) = from(k);
  };
  const std::array<float, 2> none{0.0f, 0.0f};

  if (ireg != 1) {
    // Copying takes the whole class, slot 37 included, so the part's own liquid molecular weight
    // replaces ml. Slot 6 is filled only this way and stays unset when the liquids are mixed.
    if (ipart(2) == 1 && ipart(1) != 1) {
      copyClass(kLiquidClass, rec1);
    } else if (ipart(1) == 1 && ipart(2) != 1) {
      copyClass(kLiquidClass, rec2);
    } else {
      const std::array<float, 2> ml12{l1, l2};
      const std::array<float, 2> rho = both(1);
      for (const SlotRule& c : kLiquidRules)
        rout(c.slot) = mixSlot(both(c.slot), none, none, xp, ml12, c.code, tm);
      rout(5) = mixSlot(both(5), rho, none, xp, ml12, kRuleSurfaceTension, tm);
    }
  }

  const std::array<float, 2> mv12{g1, g2};
  if (ireg != 0) {
    // As for the liquid: slot 38 is replaced by the copy, and slot 16 is filled only by it.
    if (ipart(2) == 0 && ipart(1) != 0) {
      copyClass(kVapourClass, rec1);
    } else if (ipart(1) == 0 && ipart(2) != 0) {
      copyClass(kVapourClass, rec2);
    } else {
      for (const SlotRule& c : kVapourRules)
        rout(c.slot) = mixSlot(both(c.slot), none, none, yp, mv12, c.code, tm);
      // The low-pressure gas rule, with the parts' vapour viscosities and dew
      // temperatures.
      rout(14) = mixSlot(both(14), both(13), both(19), yp, mv12, kRuleGasConductivity, tm);
      for (int k : {42, 44, 45}) {
        const std::array<float, 2> own{rec1(k), rec1(k)};
        rout(k) = mixSlot(own, none, none, yp, mv12, kRuleMolar, tm);
      }
    }
  }

  const std::array<float, 2> m12{m1, m2};
  rout(8) = u1 * rec1(8) + u2 * rec2(8);
  rout(10) = rec1(10);
  rout(20) = 45.0f;
  rout(18) = tbub;
  rout(19) = tdew;
  for (int k : {27, 28})
    rout(k) = mixSlot(both(k), none, none, z, m12, kRuleMolar, tm);
  for (int k : {25, 26})
    rout(k) = mixSlot(both(k), none, none, z, m12, kRuleMassAverage, tm);
  rout(15) = mixSlot(both(15), none, none, yp, mv12, kRuleMassAverage, tm);

  const float hlMixed = u1 * rec1(35) + u2 * rec2(35);
  float h = 0.0f, hv = 0.0f, hl = 0.0f;
  // The first point of a table has no predecessor, so the enthalpies are weighted directly from
  // the parts.
  if (iprev <= 0) {
    h = w1 * rec1(23) + w2 * rec2(23);
    hv = h;
    hl = hlMixed;
  } else {
    const float tp = rprev(22);
    const float cl = (rprev(2) + rout(2)) / 2.0f;
    const float cv = (rprev(12) + rout(12)) / 2.0f;
    // Sensible heat with mean heat capacities plus latent heat for the change in vapour fraction.
    // From 100000 J/kg with cl = 2000, cv = 1000, q = 0.5, a step of 10 K, a rise in q of 0.1 and
    // latent heat 200000, h is 100000 + 15000 + 20000 = 135000.
    h = rprev(23) + ((1.0f - q) * cl + q * cv) * (tm - tp) + rout(8) * (q - rprev(24));
    hv = rprev(36) + cv * (tm - tp);
    // Taken from h = q * hv + (1 - q) * hl so that the three agree; near q = 1 that division would
    // blow up small errors.
    hl = q < 0.999f ? (h - q * hv) / (1.0f - q) : hlMixed;
  }
  rout(23) = h;
  rout(35) = hl;
  rout(36) = hv;
}

}  // namespace keld::engine
