/*
 * Installs simple rules in place of the property routines that the table generation calls, and
 * records what they were asked for. The rules are lambdas without captures that share one static
 * record, so the tests read the requests from the record and steer the surface tension through it.
 */
#include "engine/propcalc/tests/ppprpt_fakes.h"

#include <algorithm>
#include <cstddef>

#include "engine/propcalc/ppprpt_seams.h"

namespace keld::engine::fakes {

Calls& installGenerationFakes() {
  static Calls calls;
  // Starting afresh drops the temperatures, the count and the noSigma list of an earlier test. The
  // object itself stays, so references handed out before remain valid.
  calls = Calls{};
  GenerationCalls& g = generationCalls();
  g.PPMIXR = [](int first, int last, std::span<const float> p, std::span<const float>,
                std::span<const float>, std::span<const float> x, std::span<const float>, int,
                float, float& c) {
    c = 0.0f;
    // The spans start at the first component, so components 1 to 2 are read from indices 0 and 1.
    for (int i = 0; i <= last - first; ++i)
      c += x[static_cast<std::size_t>(i)] * p[static_cast<std::size_t>(i)];
  };
  g.PPCPRP = [](int c, float t, float&, int mode, int wd, int wc, int wv, int wk, int ws, int wh,
                float& rho, float& cp, float& visc, float& cond, float& sigma, float& h) {
    const float fc = static_cast<float>(c);
    if (mode == kCompSaturatedLiquid || mode == kCompLiquidAtP) {
      calls.liquidTemperatures.push_back(t);
      // A property is written only when its flag is 1; otherwise the caller's variable keeps its
      // value.
      if (wd == 1) rho = 500.0f + 10.0f * fc;
      if (wc == 1) cp = 2000.0f + fc;
      if (wv == 1) visc = 1.0e-4f * fc;
      if (wk == 1) cond = 0.1f;
      if (ws == 1) {
        const bool none =
            std::find(calls.noSigma.begin(), calls.noSigma.end(), c) != calls.noSigma.end();
        sigma = none ? 0.0f : 0.01f;
      }
      if (wh == 1) h = (2000.0f + fc) * (t - 250.0f);
    } else {
      if (wc == 1) cp = 1500.0f;
      if (wv == 1) visc = 1.0e-5f;
      if (wk == 1) cond = 0.02f;
      if (wh == 1) h = 3.0e5f + 1500.0f * (t - 250.0f);
    }
  };
  g.PPRKSP = [](int, int, int, int, float t, float p, std::span<const float>, float& v, float& hdep,
                float& cpdep) {
    // Molar volume from R = 8314.3 J/(kmol K): 320 K and 5E5 Pa give about 5.32 m3/kmol.
    v = 8314.3f * t / p;
    hdep = 0.0f;
    cpdep = 0.0f;
  };
  g.PPDNSC = [](int, int, float, std::span<const float>, float& rhor, float& dvisc, float& dcond) {
    rhor = 0.0f;
    dvisc = 1.0e-6f;
    dcond = 1.0e-3f;
  };
  g.PPTPCM = [](int, int, int, int) { ++calls.pseudoCriticalCalls; };
  g.PPVAPR = [](int c, int, float& t, float&) { t = 200.0f + 10.0f * static_cast<float>(c); };
  return calls;
}

}  // namespace keld::engine::fakes
