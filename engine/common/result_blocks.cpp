#include "engine/common/result_blocks.h"

#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"

namespace keld::engine {

WEIGHT weight;
WGFTSX wgftsx;
WNOISE wnoise;
WPDARX wpdarx;
WSTPRP wstprp;
WTTTUX wtttux;
XsideLeaving xsideLeaving;

void WTTTUX::size(int passes, int groupsPerPass) {
  NTSPS = passes > 0 ? passes : 0;
  NTUGS = groupsPerPass > 0 ? groupsPerPass : 0;
  const std::size_t n = static_cast<std::size_t>(NTSPS) * static_cast<std::size_t>(NTUGS);
  tttuww.assign(n, 0.0f);
  tttuxw.assign(10 * n, 0.0f);
}

void resetResultBlocks() {
  weight = WEIGHT{};
  wgftsx = WGFTSX{};
  wnoise = WNOISE{};
  wpdarx = WPDARX{};
  wtttux.size(0, 0);
  xsideLeaving = XsideLeaving{};
  wstprp = WSTPRP{};
}

void INPCLR() {
  wgftsx = WGFTSX{};
  whunit = WHUNIT{};
  whunit.HTFACW = 1.0f;
  // The standard-condition values other than the volume flow are rewritten
  // by every case that reaches the result stream properties; the volume flow
  // at standard density is not written without fans, so it is cleared too.
  WNOISE& n = wnoise;
  n.PAFA1W.fill(0.0f);
  n.PAFA3W.fill(0.0f);
  n.RVFANW.fill(0.0f);
  n.VRFANW = 0.0f;
  n.VRFASW = 0.0f;
  n.VUFACW = 0.0f;
  n.WAFANW.fill(0.0f);
  n.WAUNWW.fill(0.0f);
  n.WWFASW = 0.0f;
  n.WWFAWW = 0.0f;
  wpdarx.PDARXW.fill(0.0f);
  WPDTSX& t = wpdtsx;
  t.PDTSCW.fill(0.0f);
  t.PDTSPW.fill(0.0f);
  t.PDTS1W = 0.0f;
  t.PDTS2W = 0.0f;
  t.PDTS3W = 0.0f;
  t.PDTS4W = 0.0f;
  // Only the calculation gives the X-side Reynolds number on the hydraulic
  // diameter a new value.
  const auto rexhgw = wstprp.REXHGW;
  wstprp = WSTPRP{};
  wstprp.REXHGW = rexhgw;
}

}  // namespace keld::engine
