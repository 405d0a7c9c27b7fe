/*
 * Holds the one definition of each global stream block and resets them by assigning freshly
 * constructed values.
 */
#include "engine/common/stream_blocks.h"

namespace keld::engine {

UAROUT uarout;
UDESGN udesgn;
UPUNIT upunit;
UTSINL utsinl;
UTSOUT utsout;
WPDTSX wpdtsx;

void resetStreamBlocks() {
  uarout = UAROUT{};
  udesgn = UDESGN{};
  upunit = UPUNIT{};
  utsinl = UTSINL{};
  utsout = UTSOUT{};
  wpdtsx = WPDTSX{};
}

}  // namespace keld::engine
