#include "engine/propcalc/ppservices.h"

#include "engine/propcalc/pprnum.h"
#include "engine/propcalc/ppwlin.h"
#include "engine/propdata/ppmsgw.h"
#include "engine/propdata/pprdln.h"

namespace keld::engine {

void installPropertyServices() {
  setNumberReader(&PPRNUM);
  setPageControl(&PPWLIN);
}

}  // namespace keld::engine
