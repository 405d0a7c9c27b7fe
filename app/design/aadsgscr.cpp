#include "app/design/aadsgscr.h"

#include "app/design/design_globals.h"
#include "app/design/macalc.h"
#include "app/design/module3.h"

namespace keld::app {

void sb_DesignScreening() {
  giDesignStatus = 2;
  sb_InitCorrectionTables();
  if (giDesignStatus == 2) sb_EnumerateDesigns();
  gdSelWidth = kNoPointSelected;
  gdSelTubeLength = kNoPointSelected;
}

}  // namespace keld::app
