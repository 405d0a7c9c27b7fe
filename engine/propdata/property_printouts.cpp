/*
 * Copies three printout routines into the shared seam record, replacing whatever was there.
 */
#include "engine/propdata/property_printouts.h"

#include "engine/propdata/property_seams.h"

namespace keld::engine {

void installPropertyPrintouts() {
  PropertySeams& s = propertySeams();
  s.PPWSRC = &PPWSRC;
  s.PPWSET = &PPWSET;
  s.PPWTAB = &PPWTAB;
}

}  // namespace keld::engine
