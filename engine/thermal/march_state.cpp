/*
 * Copies a case's scalars out of the shared blocks and shapes the node storage for marching.
 * load() only reads the blocks, while sizeNodes() must run before any node accessor, because the
 * index arithmetic uses the counts it stores.
 */
#include "engine/thermal/march_state.h"

#include <cassert>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"

namespace keld::engine {

void MarchCase::load() {
  GFARF = upunit.GFARFU;
  GHARIU = uarinl.GHARIU;
  PSARIU = uarinl.PSARIU;
  TTARIU = uarinl.TTARIU;
  JIDAR = qairdv.JIDARQ;
  JTPFA = qgunit.JTPFAQ;
  JPHAR = qcntrl.JPHARQ;
  GFTHI = utsinl.GFTHIU;
  GFTHO = utsout.GFTHOU;
  GFTSI = utsinl.GFTSIU;
  PSTSI = utsinl.PSTSIU;
  TTTSI = utsinl.TTTSIU;
  XGTSI = utsinl.XGTSIU;
  PSTSO = utsout.PSTSOU;
  TTTSO = utsout.TTTSOU;
  XGTSO = utsout.XGTSOU;
  JPHTS = qcntrl.JPHTSQ;
  IITMX = qcntrl.IITMXQ;
  JCNVG = qcntrl.JCNVGQ;
  JDSTS = qcntrl.JDSTSQ;
  SHRTO = qcntrl.SHRTOQ;
  SHRTS = qcntrl.SHRTSQ;
  NBNDI = qairdv.NBNDIQ;
  NBNDJ = qairdv.NBNDJQ;
  NBNDL = qairdv.NBNDLQ;
  NBNDH = qairdv.NBNDHQ;
  NTSPS = qgbund.NTSPSQ;
  // These three counts come from tubeGroups, so it must be filled before load() runs.
  NTUGM = tubeGroups.NTUGM;
  NTUGT = tubeGroups.NTUGT;
  NTUGS = tubeGroups.NTUGS;
  NTURM = qgbund.NTURMQ;
  NTURW = qgbund.NTURWQ;
  NTUSP = qgtube.NTUSPQ;
  NRPBN = qgbund.NRPBNQ;
  MONTR = qdvice.MONTRQ;
  JMNTR = qmontr.JMNTRQ;
}

void MarchWorkingSet::sizeNodes(int nodesNTUSP, int groupsNTUGM, int rowsNTURW, int groupsNTUGT) {
  // A negative count becomes 0; with NTUSP 0 each tube still has node 0, but zero groups or rows
  // leave the node arrays empty.
  NTUSP = nodesNTUSP > 0 ? nodesNTUSP : 0;
  NTUGM = groupsNTUGM > 0 ? groupsNTUGM : 0;
  NTURW = rowsNTURW > 0 ? rowsNTURW : 0;
  NTUGT = groupsNTUGT > 0 ? groupsNTUGT : 0;
  // Widened before multiplying so the product is not formed in int. Shape 20, 10, 4 gives 21 * 10
  // * 4 = 840 nodes, and node (0, 1, 2) sits at 210.
  const std::size_t nodes = static_cast<std::size_t>(NTUSP + 1) * static_cast<std::size_t>(NTUGM) *
                            static_cast<std::size_t>(NTURW);
  // Old values are lost even when the shape is unchanged; field and elementEnd are left alone.
  shtss_.assign(nodes, 0.0f);
  shtsu_.assign(nodes, 0.0f);
  dftssh_.assign(nodes, 0.0f);
  iitcn_.assign(nodes, 0);
  gftsrg_.assign(static_cast<std::size_t>(NTUGT), 0.0f);
}

}  // namespace keld::engine
