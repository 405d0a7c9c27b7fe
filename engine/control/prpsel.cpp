/*
 * Forwards a property request to one of two replaceable seams, chosen by stream number alone.
 */
#include "engine/control/prpsel.h"

#include "engine/control/seams.h"

namespace keld::engine {

void PRPSEL(int& stream, int& order, int& phase, float& t, float& p, int& f1, int& f2, int& f3,
            int& f4, int& f5, float& r1, float& r2, float& r3, float& r4, float& r5, int& status) {
  r1 = 0.0f;
  r2 = 0.0f;
  r3 = 0.0f;
  r4 = 0.0f;
  if (stream == 1) {
    engineSeams().PPTINT(stream, order, phase, t, p, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5,
                         status);
    return;
  }
  // Pressure goes first here, the reverse of PRPSEL's own t, p order.
  engineSeams().AIRPRP(p, t, r1, r2, r3, r4);
}

}  // namespace keld::engine
