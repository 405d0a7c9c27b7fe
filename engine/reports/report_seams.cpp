#include "engine/reports/report_seams.h"

#include <array>
#include <string_view>

#include "engine/inputphase/input_phase_seams.h"
#include "engine/reports/final_page_texts.h"
#include "engine/reports/input_echo.h"
#include "engine/reports/page_header.h"
#include "engine/reports/result_arrays.h"
#include "engine/reports/result_pages.h"
#include "engine/reports/trace_dump.h"

namespace keld::engine {

namespace {

// The pages not in this build, each with the flag that it has spoken in the
// current case.
enum MissingPage { kWRTITF, kWRTTWT, kWRTPDP, kWRTPDX, kWRTNOI, kWRTDST, kMissingPages };
std::array<bool, kMissingPages> noted{};

void noteMissing(MissingPage page, std::string_view routine, std::string_view what) {
  if (noted[page]) return;
  noted[page] = true;
  notAvailable(routine, what);
}

ReportSeams defaultReportSeams() {
  ReportSeams s;
  s.WRTINT = &WRTINT;
  s.WRTPRP = &WRTPRP;
  s.WRTFIN = &WRTFIN;
  s.WRTFIL = &WRTFIL;
  s.WRTTTL = &WRTTTL;
  s.WRTITF = [](OutputWorkingSet&, int, int, int&, RunControl&) {
    noteMissing(kWRTITF, "WRTITF", "the interface file (an optional output; the case goes on)");
  };
  s.WRTBRF = &WRTBRF;
  s.WRTTWT = [](const OutputWorkingSet&) {
    noteMissing(kWRTTWT, "WRTTWT",
                "the tube wall temperature page (an optional output; the case goes on)");
  };
  s.WRTPDP = [](const OutputWorkingSet&) {
    noteMissing(kWRTPDP, "WRTPDP",
                "the tube-side pressure-drop page (an optional output; the case goes on)");
  };
  s.WRTPDX = [](const OutputWorkingSet&) {
    noteMissing(kWRTPDX, "WRTPDX",
                "the X-side pressure-drop page (an optional output; the case goes on)");
  };
  s.WRTNOI = [](const OutputWorkingSet&) {
    noteMissing(
        kWRTNOI, "WRTNOI",
        "the X-side installation and fan noise page (an optional output; the case goes on)");
  };
  s.WRTDST = [](const OutputWorkingSet&) {
    noteMissing(kWRTDST, "WRTDST",
                "the X-side inlet distribution page (an optional output; the case goes on)");
  };
  s.WRTRES = &WRTRES;
  s.WRTFRP = &WRTFRP;
  return s;
}

}  // namespace

ReportSeams& reportSeams() {
  static ReportSeams seams = defaultReportSeams();
  return seams;
}

void resetReportSeams() {
  reportSeams() = defaultReportSeams();
  noted.fill(false);
}

void newReportCase() { noted.fill(false); }

void installReportRoutines() {
  EngineSeams& e = engineSeams();
  e.WOUTPT = &WOUTPT;
  e.WRTHDR = &WRTHDR;
  // The formatted input echo at the end of the input phase.
  inputPhaseSeams().WRTECH = &WRTECH;
  // The interface file of a case that ended with a fatal error: the working
  // set is the call's own, all zeros.
  e.WRTITF = [](int kind, int ncase, int& status, RunControl& rc) {
    newReportCase();
    OutputWorkingSet ws;
    ws.clear();
    reportSeams().WRTITF(ws, kind, ncase, status, rc);
  };
  // The trace dump: input mode from the input phase, block mode from WOUTPT.
  inputPhaseSeams().DTWOUT = [](const InputBlocks& b, int selector) { DTWOUT(b, selector); };
}

}  // namespace keld::engine
