#pragma once
// WRTDES: the averages of a design candidate's step table that the design
// laws are fitted to and, at output level 2 and above, the candidate's
// printout on the lineprinter unit (design parameters, title, tube-side and
// X-side step tables with totals and averages).

#include "engine/thermal/design_search.h"

namespace keld::engine {

struct DesignAverages {
  float HRXFS = 0.0f;   // X-side fouling resistance
  float HRTFS = 0.0f;   // tube-side fouling resistance
  float HTTSB = 0.0f;   // tube-side coefficient
  float HTTDC = 0.0f;   // residual coefficient
  float HUTXO = 0.0f;   // overall coefficient over all steps,
  float HUTXV = 0.0f;   // over the vapour steps,
  float HUTXL = 0.0f;   // the liquid steps
  float HUTXT = 0.0f;   // and the two-phase steps
  float PGTSAV = 0.0f;  // tube-side pressure gradient
};

// The table's steps 1..N are averaged (step 0, the inlet, is printed only);
// ZDTUC the length reached, ZDTUS the step length, lastStep the length of
// the last step; ILEN the candidate 1..4 for its title. At output level 2 and
// above columns 25 and 26 receive the bubble and dew points. A candidate that
// is no design (`asDesign` false) gives its averages without a line printed.
void WRTDES(DesignTable& table, float GXTS, int N, float velocity, float ZDTUC, float ZDTUS,
            float lastStep, int ILEN, DesignAverages& out, bool asDesign = true);

}  // namespace keld::engine
