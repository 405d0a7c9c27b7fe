#include "engine/propcalc/ppservices.h"

#include "engine/propcalc/pprnum.h"
#include "engine/propcalc/ppucnv.h"
#include "engine/propcalc/ppwlin.h"
#include "engine/propdata/ppmsgw.h"
#include "engine/propdata/pprdln.h"
#include "engine/propdata/property_printouts.h"

namespace keld::engine {

void installPropertyServices() {
  setNumberReader(&PPRNUM);
  setPageControl(&PPWLIN);
  setPrintoutServices({&PPWLIN, &PPUNTB});
}

}  // namespace keld::engine
