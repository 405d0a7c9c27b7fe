// K-values of the two parts of a steam mixture.

#include "engine/propcalc/ppkval.h"

#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppdbpt.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

void PPKSTM(int first, int last, int method, float t, float p, std::span<const float> x,
            std::span<const float> y, std::span<float> k, RootCheck& iroot, int& status) {
  (void)first;
  (void)last;
  (void)method;
  (void)x;
  (void)y;
  status = 0;
  iroot(1) = 1;
  iroot(2) = 2;
  const PPSTRD& d = ppstrd;
  const int s = d.MIXCUR;
  for (int j = 1; j <= 2; ++j) {
    float& kj = k[static_cast<std::size_t>(j - 1)];
    if (d.MIXPHS(j, s) == 1) {
      kj = kKStreamPartVapour;
      continue;
    }
    PropertyPoint r;
    r(21) = p;
    r(22) = t;
    const int part = d.MIXPRT(j, s);
    int st = 0;
    if (part > 0)
      PPEVAL(part, 2, -1, 0, 0, r, st);
    else
      PPDBPT(part, 2, -1, 0, 0, r, st);
    // A failure of the first part is not hidden by a second that succeeds.
    if (status <= 0) status = st;
    const float td = r(19);
    const float slope = r(16);
    if (!(td > 0.0f)) {
      // No dew point: the part does not condense.
      kj = kKStreamPartVapour;
      continue;
    }
    // Clausius-Clapeyron along the part's dew line: ln(ps/p) =
    // (1/T - 1/Td) / (-S / Td^2). A dew temperature that does not move with
    // the pressure (S = 0) makes the ratio a step at Td, held within
    // exp(-75) .. exp(75).
    float l = (1.0f / t - 1.0f / td) / (-slope / (td * td));
    if (std::isnan(l)) l = 0.0f;
    l = std::fmax(-75.0f, std::fmin(75.0f, l));
    kj = std::exp(l);
  }
}

}  // namespace keld::engine
