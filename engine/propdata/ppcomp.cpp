#include "engine/propdata/ppcomp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propdata/ppchk.h"
#include "engine/propdata/ppstrm.h"
#include "engine/propdata/property_seams.h"

namespace keld::engine {

namespace {

int option(std::span<const int> options, int k) {
  return k >= 1 && k <= static_cast<int>(options.size()) ? options[static_cast<std::size_t>(k - 1)]
                                                         : 0;
}

// One row of the component check table: the units table entry, whether the
// value is required, and the limits in SI.
struct Limits {
  int quantity;
  float l1, l2, u2, u1;
};

constexpr std::array<Limits, 9> kLiquid{{
    {1, 1.0f, 75.0f, 1000.0f, 2000.0f},      // temperature
    {3, 10.0f, 100.0f, 3000.0f, 10000.0f},   // density
    {4, 0.1f, 500.0f, 10000.0f, 100000.0f},  // specific heat
    {5, 1.0e-7f, 1.0e-5f, 0.1f, 99999.0f},   // viscosity
    {6, 0.0001f, 0.02f, 2.0f, 200.0f},       // thermal conductivity
    {7, 0.0f, 0.0001f, 0.1f, 10.0f},         // surface tension
    {8, 1.0e-9f, 100.0f, 3.0e7f, 1.0e8f},    // vapour pressure
    {9, 0.0f, 10000.0f, 2.5e6f, 3.0e6f},     // latent heat
    {9, -1.0e9f, -1.0e7f, 1.0e7f, 1.0e9f},   // vapour enthalpy
}};
constexpr std::array<Limits, 5> kIdealGas{{
    {1, 1.0f, 75.0f, 1000.0f, 2000.0f},      // temperature
    {9, -1.0e9f, -1.0e7f, 1.0e7f, 1.0e9f},   // enthalpy
    {4, 0.1f, 500.0f, 20000.0f, 100000.0f},  // specific heat
    {5, 1.0e-8f, 1.0e-6f, 0.001f, 0.01f},    // viscosity
    {6, 0.0001f, 0.005f, 2.0f, 20.0f},       // thermal conductivity
}};

// Checks value `v` of component set c; kind is made lenient when the value
// is optional.
void checkValue(std::span<int> ctl, const Limits& l, int kind, bool required, int subLine,
                int occurrence, int position, int c, float& v, MessageCounts& counts) {
  PPCHKV(ctl, l.quantity, required ? kind : -kind, subLine, occurrence, position, c, v, l.l1, l.l2,
         l.u2, l.u1, counts);
}

// Component data set c entered by the user (sources 1, 2 and 6).
void checkComponent(std::span<int> control, std::vector<int>& copy, int c, MessageCounts& counts) {
  PPCMPD& d = ppcmpd;
  copy[6] = ppindt.CUNSYS(c);
  std::span<int> ctl(copy);
  const int layout = ppindt.CNUMFM(c);
  const int errorsBefore = counts(1);
  float tcCopy = d.TCRIT(c);
  float pcCopy = d.PCRIT(c);

  auto line403 = [&](int item, int quantity, int kind, float& v, float l1, float l2, float u2,
                     float u1) {
    PPCHKV(ctl, quantity, kind, 0, 0, item, c, v, l1, l2, u2, u1, counts);
  };
  line403(1, 0, 10, d.MOLWT(c), 1.0f, 2.0f, 300.0f, 100000.0f);
  line403(2, 1, -10, d.TCRIT(c), 5.0f, 75.0f, 750.0f, 100000.0f);
  line403(3, 8, -10, d.PCRIT(c), 200000.0f, 1.0e6f, 3.0e7f, 1.0e9f);
  line403(4, 3, -10, d.VCRIT(c), 100.0f, 150.0f, 800.0f, 10000.0f);
  line403(5, 0, -10, d.OMEGA(c), -5.0f, -0.4f, 0.8f, 5.0f);
  {
    float in = ppindt.CINDAT(6, 16, c);
    int outInt = 0;
    PPCHKN(ctl, -3, 0, c, 0, 403, 6, in, ppsets.diffusion(c), outInt,
           fixedText("Diffusion Parameter", 30), 0.1f, 2.0f, 300.0f, 10000.0f, counts);
  }

  bool vapourPressureRequired = true;
  if (VALSET(d.VPCOFA(c))) {
    line403(2, 1, 10, tcCopy, 5.0f, 75.0f, 750.0f, 100000.0f);
    line403(3, 8, 10, pcCopy, 200000.0f, 1.0e6f, 3.0e7f, 1.0e9f);
    PPCHKV(ctl, 0, 10, 0, 0, 13, c, d.VPCOFA(c), -12.0f, -10.0f, -6.0f, -5.0f, counts);
    PPCHKV(ctl, 0, 10, 0, 0, 14, c, d.VPCOFB(c), -6.0f, -1.0f, 3.0f, 6.0f, counts);
    PPCHKV(ctl, 0, 10, 0, 0, 15, c, d.VPCOFC(c), -14.0f, -8.0f, 0.0f, 9.0f, counts);
    PPCHKV(ctl, 0, 10, 0, 0, 16, c, d.VPCOFD(c), -100.0f, -10.0f, 10.0f, 20.0f, counts);
    vapourPressureRequired = false;
  }
  const bool vapourEnthalpyRequired = VALSET(d.CMPTAB(1, 9, c));

  // In the card layout the point is the occurrence on its property line; in
  // the row layout the item's place on the point's line.
  const int subLine = layout == 1 ? 1 : 0;
  const int phase = ppsets.compPhase(c);
  const int n = d.NCTPTS(c);
  // A component that needs a table and has none misses the temperature of
  // its first point.
  if (phase != 1 && n < 1) {
    checkValue(ctl, kLiquid[0], 1, true, subLine, 1, 1, c, d.CMPTAB(1, 1, c), counts);
  }
  if (phase != 1) {
    for (int k = 1; k <= n; ++k) {
      if (k < n) {
        for (int q = 2; q <= 6; ++q) {
          if (!VALSET(d.CMPTAB(k + 1, q, c))) d.CMPTAB(k + 1, q, c) = d.CMPTAB(k, q, c);
        }
      }
      for (int q = 1; q <= 6; ++q) {
        checkValue(ctl, kLiquid[static_cast<std::size_t>(q - 1)], 1, q != 6, subLine, k, q, c,
                   d.CMPTAB(k, q, c), counts);
      }
      if (phase == 0) continue;
      if (k < n) {
        for (int q = 7; q <= 9; ++q) {
          if (!VALSET(d.CMPTAB(k + 1, q, c))) d.CMPTAB(k + 1, q, c) = d.CMPTAB(k, q, c);
        }
      }
      const std::array<bool, 3> required{vapourPressureRequired, true, vapourEnthalpyRequired};
      for (int q = 7; q <= 9; ++q) {
        checkValue(ctl, kLiquid[static_cast<std::size_t>(q - 1)], 1,
                   required[static_cast<std::size_t>(q - 7)], subLine, k, q, c, d.CMPTAB(k, q, c),
                   counts);
      }
    }
  }

  const int m = d.NCIPTS(c);
  if (phase != 0 && m < 1) {
    checkValue(ctl, kIdealGas[0], 3, true, subLine, 1, 1, c, d.CIGTAB(1, 1, c), counts);
  }
  if (phase != 0) {
    // An ideal-gas table given by enthalpies instead of specific heats.
    const bool byEnthalpy = VALSET(d.CIGTAB(1, 2, c)) && !VALSET(d.CIGTAB(1, 3, c));
    for (int k = 1; k <= m; ++k) {
      if (k < m) {
        for (int q = 2; q <= 5; ++q) {
          if (!VALSET(d.CIGTAB(k + 1, q, c))) d.CIGTAB(k + 1, q, c) = d.CIGTAB(k, q, c);
        }
      }
      for (int q = 1; q <= 5; ++q) {
        const bool required = q == 2 ? byEnthalpy : (q == 3 ? !byEnthalpy : true);
        checkValue(ctl, kIdealGas[static_cast<std::size_t>(q - 1)], 3, required, subLine, k, q, c,
                   d.CIGTAB(k, q, c), counts);
      }
    }
  }

  if (counts(1) > errorsBefore) propertySeams().PPWSRC(control, 0, 1, c, layout);
}

// Packs the given rows of one table of set s into the work table: a row
// counts when any of its property columns is given, unless its temperature
// is within 0.001 K of the row before; missing values come from the packed
// row above. Returns the number of packed rows.
template <int Columns, typename Row> int packRows(Row row, StreamWorkTable& w, int firstColumn) {
  int count = 0;
  float lastT = kUnset;
  for (int k = 1; k <= kPpTablePoints; ++k) {
    bool given = false;
    for (int c = 2; c <= Columns; ++c)
      given = given || VALSET(row(k, c));
    if (!given) continue;
    if (count > 0 && VALSET(row(k, 1)) && VALSET(lastT) && std::fabs(row(k, 1) - lastT) < 0.001f) {
      continue;
    }
    count += 1;
    for (int c = 1; c <= Columns; ++c) {
      float v = row(k, c);
      if (!VALSET(v) && count > 1) v = w(count - 1, firstColumn + c - 1);
      w(count, firstColumn + c - 1) = v;
    }
    lastT = w(count, firstColumn);
  }
  for (int k = 1; k <= kPpTablePoints; ++k) {
    for (int c = 1; c <= Columns; ++c)
      row(k, c) = kUnset;
  }
  return count;
}

// Set s of stream k, now calculated, gets the tables of its phase (to be
// made), and the stream's liquid and vapour table ranges hold it.
void calculatedTables(int s, int k) {
  PPLEVD& lv = pplevd;
  PPSTRD& st = ppstrd;
  const auto include = [&](int first, int last) {
    st.LEVRNG(first, k) = st.LEVRNG(first, k) == 0 ? s : std::min(st.LEVRNG(first, k), s);
    st.LEVRNG(last, k) = std::max(st.LEVRNG(last, k), s);
  };
  if (lv.KPHASE(s) != 1) {
    lv.NLQPTS(s) = -1;
    include(3, 4);
  }
  if (lv.KPHASE(s) != 0) {
    lv.NVPPTS(s) = -1;
    include(5, 6);
  }
}

// The stream data set s: source repair, packing, the checks of PPSETC, the
// missing-data message, the printout and the heat loads.
void checkStreamSet(std::span<int> control, std::span<const int> options, int s,
                    MessageCounts& counts) {
  PPLEVD& lv = pplevd;
  const int k = lv.LEVSTR(s);
  const int errorsBefore = counts(1);
  if (option(options, 15) == 1) ppdiff.KMWEST(s) = -1;

  if (k > 0 && lv.NLQPTS(s) == 0 && lv.NVPPTS(s) == 0 && lv.KDSRC(s) == 1 && ppstrd.ICOMP1(k) > 0) {
    lv.KDSRC(s) = 3;
    const std::array<int, 1> iv{3};
    PPMSGW(control, kPpWarning, 14, s, 0.0f, "     ", 1, iv, {}, counts);
    calculatedTables(s, k);
  }
  const int source = lv.KDSRC(s);
  if (source >= 3 && lv.KTHXCD(s) == 1) return;

  StreamWorkTable w;
  w.fill(kUnset);
  const int liquid =
      packRows<6>([&](int r, int c) -> float& { return pptabs.LIQTAB(r, c, s); }, w, 1);
  int thx = 0;
  for (int r = 1; r <= kPpTablePoints; ++r) {
    for (int c = 1; c <= 3; ++c)
      w(r, 10 + c) = pptabs.THXTAB(r, c, s);
    if (VALSET(pptabs.THXTAB(r, 1, s)) || VALSET(pptabs.THXTAB(r, 2, s))) thx = r;
  }
  const int vapour =
      packRows<5>([&](int r, int c) -> float& { return pptabs.VAPTAB(r, c, s); }, w, 21);
  for (int r = kPpTablePoints - 1; r >= 1; --r) {
    for (int c = 2; c <= 6; ++c) {
      if (!VALSET(w(r, c))) w(r, c) = w(r + 1, c);
    }
    for (int c = 22; c <= 25; ++c) {
      if (!VALSET(w(r, c))) w(r, c) = w(r + 1, c);
    }
  }
  // A table still to be made (-1) keeps that mark when no rows were given.
  if (liquid > 0 || lv.NLQPTS(s) != -1) lv.NLQPTS(s) = liquid;
  if (vapour > 0 || lv.NVPPTS(s) != -1) lv.NVPPTS(s) = vapour;

  const int first = k > 0 ? ppstrd.LEVRNG(1, k) : 0;
  const int level = (k <= 0 || first == ppstrd.LEVRNG(2, k)) ? 0 : s - first + 1;
  const bool fromInput = source < 3;
  PPSETC(control, s, level, fromInput ? liquid : 0, thx, fromInput ? vapour : 0, w, counts);

  std::string word = blankText(5);
  const int phase = lv.KPHASE(s);
  if (fromInput) {
    if (liquid == 0 && phase != 1) word = "Liq. ";
    if (vapour == 0 && phase != 0) word = "Vap. ";
    if (phase == 2 && thx == 0) word = "T-h-x";
    if (liquid == 0 && vapour == 0 && phase == 2) word = "L+Vap";
  } else if (lv.KTHXCD(s) > 1 && phase == 2 && thx == 0) {
    word = "T-h  ";
  }
  if (!trimRight(word).empty() && level < 2) {
    PPMSGW(control, kPpError, 10, k, 0.0f, word, 0, {}, {}, counts);
  }

  const bool grew = counts(1) > errorsBefore;
  if (grew || lv.KOUTCD(1, s) > 0) {
    const int second = control.size() >= 2 ? control[1] : 0;
    if (!grew && option(options, 4) < 10 && control.size() >= 2) control[1] = 0;
    if (option(options, 10) == 0) {
      propertySeams().PPWSET(control, s);
    } else {
      propertySeams().PPWTAB(control, 0, grew ? 1 : 0, s, ppindt.SNUMFM(s));
    }
    if (control.size() >= 2) control[1] = second;
  }

  const float f = lv.FLWHL(s);
  if (f > 1.0e-6f && thx > 0 && isHeatLoadFlowrate(f)) {
    const std::array<int, 1> iv{k};
    PPMSGW(control, kPpNotice, 6, s, 0.0f, "     ", 1, iv, {}, counts);
    for (int r = 1; r <= thx; ++r) {
      if (VALSET(pptabs.THXTAB(r, 2, s))) pptabs.THXTAB(r, 2, s) /= f;
    }
  }
}

}  // namespace

// The component data sets entered by the user, then every stream data set.
void PPCOMP(std::span<int> control, std::span<const int> options, MessageCounts& counts) {
  std::vector<int> copy(control.begin(), control.end());
  if (copy.size() < 7) copy.resize(7, 0);
  for (int c = 1; c <= ppindt.NCMPIN; ++c) {
    const int source = ppcmpd.KCMSRC(c);
    if (source == -2 || !(source < 3 || source == 6)) continue;
    checkComponent(control, copy, c, counts);
  }
  for (int s = 1; s <= std::min(ppindt.NSTRIN, kPpLevels); ++s)
    checkStreamSet(control, options, s, counts);
}

}  // namespace keld::engine
