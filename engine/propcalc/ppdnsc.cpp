/*
 * Mixes the critical constants of components first..last by mole fraction, reduces the density
 * with them and turns it into two additive corrections, one for viscosity and one for
 * conductivity.
 */
#include "engine/propcalc/ppdnsc.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"

namespace keld::engine {

void PPDNSC(int first, int last, float v, std::span<const float> y, float& rhor, float& dvisc,
            float& dcond) {
  constexpr float kR = 8314.3f;
  const PPCMPD& c = ppcmpd;
  float mm = 0.0f, tcm = 0.0f, vcm = 0.0f, zcm = 0.0f;
  for (int i = first; i <= last; ++i) {
    const float yi = y[static_cast<std::size_t>(i - first)];
    mm += yi * c.MOLWT(i);
    tcm += yi * c.TCRIT(i);
    vcm += yi * c.VCRIT(i);
    zcm += yi * c.PCRIT(i) * c.VCRIT(i) / (kR * c.TCRIT(i));
  }
  // Follows from the averaged Zc, Tc and Vc rather than from averaging PCRIT, so the four
  // pseudo-critical values satisfy Pc Vc = Zc R Tc.
  const float pcm = kR * zcm * tcm / (vcm * 101325.0f);  // atm
  const float xi = std::pow(tcm / (mm * mm * mm * (pcm * pcm * pcm * pcm)), 0.166667f);
  // xi carries M to the power -1/2, so this product carries +1/2, as the conductivity correlation
  // needs.
  const float gamma = xi * mm;
  rhor = vcm / v;

  // Jossi-Stiel-Thodos, the polynomial held within reduced densities 0.1..3
  // and scaled down linearly below 0.1.
  const float r = std::clamp(rhor, 0.1f, 3.0f);
  const float s = 1.023f + r * (0.23364f + r * (0.58533f + r * (-0.40758f + r * 0.093324f)));
  const float s2 = s * s;
  dvisc = (s2 * s2 - 1.0f) / xi * 1.0e-7f;
  // At zero density the polynomial still leaves 1.023^4 - 1, about 0.095; the scaling takes the
  // correction to zero there, and rhor = 0.05 gets half the value at 0.1.
  if (rhor < 0.1f) dvisc = dvisc * rhor / 0.1f;

  // Stiel-Thodos, cal/(cm s K), held at reduced densities up to 2.8.
  const float rk = std::min(rhor, 2.8f);
  float cc;
  if (rk >= 2.0f)
    cc = 2.976e-8f * (std::exp(1.155f * rk) + 2.016f);
  else if (rk >= 0.5f)
    cc = 1.31e-7f * (std::exp(0.67f * rk) - 1.069f);
  else
    cc = 1.4e-7f * (std::exp(0.535f * rk) - 1.0f);
  const float z2 = zcm * zcm;
  dcond = cc / (z2 * z2 * zcm * gamma) * 418.68f;
}

}  // namespace keld::engine
