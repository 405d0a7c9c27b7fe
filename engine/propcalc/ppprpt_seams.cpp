/*
 * Binds the replaceable routine table to the real routines; one shared table is handed out by
 * reference and overwritten in place on reset.
 */
#include "engine/propcalc/ppprpt_seams.h"

#include "engine/propcalc/ppbubt.h"
#include "engine/propcalc/ppcprp.h"
#include "engine/propcalc/ppdbpt.h"
#include "engine/propcalc/ppdnsc.h"
#include "engine/propcalc/ppeqlv.h"
#include "engine/propcalc/ppflsh.h"
#include "engine/propcalc/pplvfn.h"
#include "engine/propcalc/ppmixr.h"
#include "engine/propcalc/ppmwdf.h"
#include "engine/propcalc/pprks.h"
#include "engine/propcalc/ppthxd.h"
#include "engine/propcalc/pptpcm.h"
#include "engine/propcalc/ppvapr.h"

namespace keld::engine {

namespace {

GenerationCalls defaultCalls() {
  // A new GenerationCalls entry needs its line here: an unassigned std::function is empty and
  // throws std::bad_function_call when called.
  GenerationCalls c;
  c.PPCPRP = &PPCPRP;
  c.PPMIXR = &PPMIXR;
  c.PPRKSP = &PPRKSP;
  c.PPDNSC = &PPDNSC;
  c.PPTPCM = &PPTPCM;
  c.PPVAPR = &PPVAPR;
  c.PPBUBT = &PPBUBT;
  c.PPDEWT = &PPDEWT;
  c.PPFLSH = &PPFLSH;
  c.PPDBPT = &PPDBPT;
  c.PPTHXD = &PPTHXD;
  c.PPEQTX = &PPEQTX;
  c.PPMWDF = &PPMWDF;
  c.PPLVFN = &PPLVFN;
  return c;
}

}  // namespace

GenerationCalls& generationCalls() {
  // Built on the first call, so static initialisation order across source files does not matter.
  static GenerationCalls calls = defaultCalls();
  return calls;
}

// Assigns into the existing object, so references already held stay valid.
void resetGenerationCalls() { generationCalls() = defaultCalls(); }

}  // namespace keld::engine
