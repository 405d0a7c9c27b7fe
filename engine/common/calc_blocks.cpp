/*
 * Defines the one global instance of each calculation block; the reset assigns fresh values in
 * place, so the header's member initialisers are the start values.
 */
#include "engine/common/calc_blocks.h"

namespace keld::engine {

QAIRDV qairdv;
QDESGN qdesgn;
QFANCH qfanch;
QFANHW qfanhw;
QHUNIT qhunit;
QPBUND qpbund;
QTHEAT qtheat;
EnhancementPoints enhancementPoints;
QXFOUL qxfoul;

void resetCalcBlocks() {
  qairdv = QAIRDV{};
  qdesgn = QDESGN{};
  qfanch = QFANCH{};
  qfanhw = QFANHW{};
  qhunit = QHUNIT{};
  qpbund = QPBUND{};
  qtheat = QTHEAT{};
  enhancementPoints = EnhancementPoints{};
  qxfoul = QXFOUL{};
}

}  // namespace keld::engine
