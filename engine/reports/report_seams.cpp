#include "engine/reports/report_seams.h"

#include <array>
#include <string_view>

#include "engine/reports/final_page_texts.h"
#include "engine/reports/interface_file.h"
#include "engine/reports/page_header.h"
#include "engine/reports/result_arrays.h"

namespace keld::engine {

namespace {

// The pages not in this build, each with the flag that it has spoken in the
// current case.
enum MissingPage {
  kWRTBRF,
  kWRTTWT,
  kWRTPDP,
  kWRTPDX,
  kWRTNOI,
  kWRTDST,
  kWRTRES,
  kWRTFRP,
  kMissingPages
};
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
  s.WRTITF = [](OutputWorkingSet& ws, int kind, int ncase, int& status, RunControl& rc) {
    WRTITF(ws, kind, ncase, status, rc);
  };
  s.WRTBRF = [](OutputWorkingSet&, int&) {
    noteMissing(kWRTBRF, "WRTBRF", "the brief output page (an optional output; the case goes on)");
  };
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
  s.WRTRES = [](OutputWorkingSet&, int&) {
    noteMissing(kWRTRES, "WRTRES",
                "the main result page set (an optional output; the case goes on)");
  };
  s.WRTFRP = [](const OutputWorkingSet&, int&) {
    noteMissing(kWRTFRP, "WRTFRP", "the final results page (an optional output; the case goes on)");
  };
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
  // The interface file of a case that ended with a fatal error: the working
  // set is the call's own, all zeros.
  e.WRTITF = [](int kind, int ncase, int& status, RunControl& rc) {
    newReportCase();
    OutputWorkingSet ws;
    ws.clear();
    reportSeams().WRTITF(ws, kind, ncase, status, rc);
  };
}

}  // namespace keld::engine
