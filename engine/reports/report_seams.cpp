#include "engine/reports/report_seams.h"

#include "engine/inputphase/input_phase_seams.h"
#include "engine/thermal/calc_seams.h"
#include "engine/reports/detail_pages.h"
#include "engine/reports/final_page_texts.h"
#include "engine/reports/front_header.h"
#include "engine/reports/input_echo.h"
#include "engine/reports/interface_file.h"
#include "engine/reports/page_header.h"
#include "engine/reports/result_arrays.h"
#include "engine/reports/result_pages.h"
#include "engine/reports/step_pages.h"
#include "engine/reports/trace_dump.h"

namespace keld::engine {

namespace {

ReportSeams defaultReportSeams() {
  ReportSeams s;
  s.WRTINT = &WRTINT;
  s.WRTPRP = &WRTPRP;
  s.WRTFIN = &WRTFIN;
  s.WRTFIL = &WRTFIL;
  s.WRTTTL = &WRTTTL;
  s.WRTITF = [](OutputWorkingSet& ws, int kind, int ncase, int& status, RunControl& rc) {
    WRTITF(ws, kind, ncase, status, rc);
  };
  s.WRTBRF = &WRTBRF;
  s.WRTTWT = &WRTTWT;
  s.WRTPDP = &WRTPDP;
  s.WRTPDX = &WRTPDX;
  s.WRTNOI = &WRTNOI;
  s.WRTDST = &WRTDST;
  s.WRTRES = &WRTRES;
  s.WRTFRP = &WRTFRP;
  return s;
}

}  // namespace

ReportSeams& reportSeams() {
  static ReportSeams seams = defaultReportSeams();
  return seams;
}

void resetReportSeams() { reportSeams() = defaultReportSeams(); }

void installReportRoutines() {
  EngineSeams& e = engineSeams();
  e.WOUTPT = &WOUTPT;
  e.WRTHDR = &WRTHDR;
  // The formatted input echo at the end of the input phase.
  inputPhaseSeams().WRTECH = &WRTECH;
  // The interface file of a case that ended with a fatal error: the working
  // set is the call's own, all zeros.
  e.WRTITF = [](int kind, int ncase, int& status, RunControl& rc) {
    OutputWorkingSet ws;
    ws.clear();
    reportSeams().WRTITF(ws, kind, ncase, status, rc);
  };
  // The trace dump: input mode from the input phase, block mode from WOUTPT.
  inputPhaseSeams().DTWOUT = [](const InputBlocks& b, int selector) { DTWOUT(b, selector); };
  // The step results and pressure-change details of the group marching.
  calcSeams().WRTSTP = &WRTSTP;
  calcSeams().WRTPDT = &WRTPDT;
  // The front header, from the initial calculations and the output phase.
  calcSeams().WRTSAH = &WRTSAH;
}

}  // namespace keld::engine
