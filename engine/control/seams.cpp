/*
 * Holds the table of replaceable functions through which the engine reaches its phases, property
 * packages and monitor. Until a function is replaced, its default runs: the phase defaults report
 * themselves through notAvailable and set the status to 1, so a run ends as failed instead of
 * going on without results. Those reports pass through the same table, and the default
 * MonitorPrintLine discards them, so a monitor has to be installed before they can be seen.
 */
#include "engine/control/seams.h"

#include <string>

#include "engine/common/fixed_text.h"
#include "engine/control/files.h"
#include "engine/control/input_range.h"

namespace keld::engine {

void notAvailable(std::string_view routine, std::string_view what) {
  MonitorPrintLine(std::string(" ") + std::string(routine) + ": " + std::string(what) +
                   " is not available in this build");
}

namespace {

// Must not call engineSeams() while building the table, since the first call comes from that
// function's static initialiser; the lambdas reach it only when they run.
EngineSeams defaultSeams() {
  EngineSeams s;
  s.INPRUN = [](int& status, int&, int&, int&, RunControl&) {
    notAvailable("INPRUN", "the input phase");
    status = 1;
  };
  s.INPSET = [](const FArray<std::string, 4>&, InputBlocks&, int& status) {
    notAvailable("INPSET", "the input transfer");
    status = 1;
  };
  s.INPCHK = [](InputBlocks&, const FArray<std::string, 4>&, int& status) {
    notAvailable("INPCHK", "the input checks");
    status = 1;
  };
  s.INICAL = [](int& status) {
    notAvailable("INICAL", "the initial calculations");
    status = 1;
  };
  s.MAINSW = [](int& status) {
    notAvailable("MAINSW", "the main calculations");
    status = 1;
  };
  s.UACALC = [](int& status) {
    notAvailable("UACALC", "the final calculations");
    status = 1;
  };
  s.WOUTPT = [](int&, int& status, RunControl&) {
    notAvailable("WOUTPT", "the output phase");
    status = 1;
  };
  // The int& argument keeps the caller's value, so the report is the only sign of failure.
  s.WRTITF = [](int, int, int&, RunControl&) {
    notAvailable("WRTITF", "the interface file writer");
  };
  // An action of 0 or below returns silently.
  s.PPFILE = [](int action, int, int, int) {
    if (action > 0) notAvailable("PPFILE", "the physical property package");
  };
  s.PPMCPY = [](int unit) { keld::engine::PPMCPY(unit); };
  // Without the page service the lineprinter output has no page headers; the
  // lines themselves are still written.
  s.WRTHDR = [](int, int, int) {};
  s.PPTINT = [](int&, int&, int&, float&, float&, int&, int&, int&, int&, int&, float&, float&,
                float&, float&, float&, int& status) {
    notAvailable("PPTINT", "the stream property tables");
    status = 1;
  };
  // The four outputs stay as the caller set them; through PRPSEL that means zeros, with no status
  // to tell.
  s.AIRPRP = [](float, float, float&, float&, float&, float&) {
    notAvailable("AIRPRP", "the humid-air property set");
  };
  // Without the property package its data cannot be cleared or filled: the
  // clearing call still zeroes the error counters of the case, and every
  // property line counts as a fatal input error of the case.
  s.PPRDIN = [](std::span<int, 7>, int mode, int&, std::span<float, 12>, std::string_view,
                std::span<int, 3> counters) {
    if (mode == 0) {
      counters[0] = counters[1] = counters[2] = 0;
      return;
    }
    notAvailable("PPRDIN", "the physical property package");
    counters[0] += 1;
  };
  s.INPWRN = [](std::span<const int, 7> devices, int kind, int lineNumber, int column,
                std::string_view line, std::span<int, 3> counters) {
    keld::engine::INPWRN(devices, kind, lineNumber, column, line, counters);
  };
  // False leaves the float& value unconverted.
  s.PPUCNV = [](int, int, int, float&) {
    notAvailable("PPUCNV", "the unit conversion of the property package");
    return false;
  };
  s.streamSets = [](std::vector<StreamSetData>&) {
    notAvailable("WRTSTR", "the stream data of the property package");
    return false;
  };
  s.MonitorStatus = [](std::string_view, std::string_view) {};
  s.MonitorRunLine = [](std::string_view) {};
  s.MonitorPrintLine = [](std::string_view) {};
  s.MonitorProgress = [](std::string_view) {};
  return s;
}

}  // namespace

// Built on first use, so the order of static initialisation across source files does not matter.
EngineSeams& engineSeams() {
  static EngineSeams seams = defaultSeams();
  return seams;
}

// Assigns in place: references already taken stay valid, but every installed function is dropped,
// the monitor's included.
void resetSeams() { engineSeams() = defaultSeams(); }

void MonitorStatus(std::string_view code, std::string_view text) {
  engineSeams().MonitorStatus(code, text);
}
void MonitorRunLine(std::string_view text) { engineSeams().MonitorRunLine(text); }
void MonitorPrintLine(std::string_view text) { engineSeams().MonitorPrintLine(text); }

void sendStatus(std::string_view code, std::string_view text) {
  // The padded text is a temporary that ends with this call, so a monitor that keeps it must copy
  // it.
  MonitorStatus(code, fixedText(text, 40));
}

}  // namespace keld::engine
