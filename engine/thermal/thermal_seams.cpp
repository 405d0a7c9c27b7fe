/*
 * Plugs the three phase drivers and a short humid-air wrapper into the table that engineSeams()
 * returns, replacing the entries it held.
 */
#include "engine/thermal/thermal_seams.h"

#include "engine/common/commons.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/seams.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/thermal_phases.h"

namespace keld::engine {

void installThermalSeams() {
  EngineSeams& s = engineSeams();
  s.INICAL = &INICAL;
  s.MAINSW = &MAINSW;
  s.UACALC = &UACALC;
  s.AIRPRP = [](float p, float t, float& rho, float& cp, float& mu, float& k) {
    // The seam hands back four values; the other four results of AIRPRP land in these locals and
    // go no further.
    float rhoL = 0.0f;
    float cpL = 0.0f;
    float muL = 0.0f;
    float kL = 0.0f;
    int status = 2;
    AIRPRP(uarinl.GHARIU, p, t, rho, rhoL, cp, cpL, mu, muL, k, kL, qcntrl.JPHARQ, status);
  };
}

}  // namespace keld::engine
