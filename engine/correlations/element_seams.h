#pragma once
// The routines that the element heat-transfer iteration (CTSHTC) and its two
// film-coefficient drivers (CTSCOF, CXSCOF) call, reached through one table so
// that tests can install their own. resetElementSeams() puts the package's
// real routines back; nothing else changes the table.

#include "engine/correlations/ccondn.h"
#include "engine/correlations/cffilm.h"
#include "engine/correlations/ctsboi.h"
#include "engine/correlations/ctschf.h"
#include "engine/correlations/ctscof.h"
#include "engine/correlations/cxblen.h"
#include "engine/correlations/cxscof.h"
#include "engine/correlations/cxshtc.h"

namespace keld::engine {

// The signatures of the routines in the table.
using CtscofRoutine = decltype(&CTSCOF);
using CxscofRoutine = decltype(&CXSCOF);
using CxshtcRoutine = decltype(&CXSHTC);
using CtsboiRoutine = decltype(&CTSBOI);
using CtschfRoutine = decltype(&CTSCHF);
using CffilmRoutine = decltype(&CFFILM);
using CcondnRoutine = decltype(&CCONDN);
using CxblenRoutine = decltype(&CXBLEN);

struct ElementSeams {
  CtscofRoutine CTSCOF;
  CxscofRoutine CXSCOF;
  CxshtcRoutine CXSHTC;
  CtsboiRoutine CTSBOI;
  CtschfRoutine CTSCHF;
  CffilmRoutine CFFILM;
  CcondnRoutine CCONDN;
  CxblenRoutine CXBLEN;
  ElementSeams();
};

// The table in use.
ElementSeams& elementSeams();
// Every entry back to the package's own routine.
void resetElementSeams();

}  // namespace keld::engine
