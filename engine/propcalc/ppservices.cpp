/*
 * Stores the addresses of this library's routines in the number-reader and page-control hooks and
 * in the shared seam table, through which the property-data routines call them; the table is
 * filled by reference, in place.
 */
#include "engine/propcalc/ppservices.h"

#include "engine/propcalc/pppair.h"
#include "engine/propcalc/pprdin.h"
#include "engine/propcalc/pprnge.h"
#include "engine/propcalc/pprnum.h"
#include "engine/propcalc/ppucnv.h"
#include "engine/propcalc/ppwlin.h"
#include "engine/propdata/ppmsgw.h"
#include "engine/propdata/pprdln.h"
#include "engine/propdata/property_seams.h"

namespace keld::engine {

void installPropertyServices() {
  setNumberReader(&PPRNUM);
  setPageControl(&PPWLIN);
  PropertySeams& s = propertySeams();
  s.PPRDIN = &PPRDIN;
  s.PPFND4 = &PPFND4;
  s.PPPAIR = &PPPAIR;
  s.PPRNGE = &PPRNGE;
  s.PPWLIN = &PPWLIN;
  s.PPUNTB = &PPUNTB;
}

}  // namespace keld::engine
