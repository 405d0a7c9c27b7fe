/*
 * Holds the table of routines that the input phase calls through replaceable entries, and fits the
 * property driver behind one of them. The table is built from the defaults on first use, is shared
 * by all callers by reference, and keeps whatever is assigned into it until it is reset. The
 * driver adapter turns the named control record into the driver's numbered words, runs the driver
 * and carries the two package values and the error count back.
 */
#include "engine/inputphase/input_phase_seams.h"

#include <string>

#include "engine/common/fixed_text.h"
#include "engine/common/result_blocks.h"
#include "engine/control/seams.h"
#include "engine/propcalc/ppdriv.h"

namespace keld::engine {

namespace {

InputPhaseSeams defaultSeams() {
  InputPhaseSeams s;
  s.CPKGID = [](float& version, std::string& letter, std::string& id, std::string& banner) {
    version = 0.0f;
    letter = " ";
    id = blankText(6);
    banner = fixedText("CORRELATION PACKAGE NOT AVAILABLE IN THIS BUILD", 60);
  };
  s.PPDRIV = &runPropertyDriver;
  // Optional outputs: the case goes on without them.
  s.DTWOUT = [](const InputBlocks&, int) {
    notAvailable("DTWOUT", "the input data listing (an optional output; the case goes on)");
  };
  s.WRTECH = [](const InputBlocks&, const FArray<int, Bounds{0, 46}>&) {
    notAvailable("WRTECH", "the formatted input echo (an optional output; the case goes on)");
  };
  s.INPCLR = &INPCLR;
  return s;
}

}  // namespace

bool runPropertyDriver(PackageControl& control, const PropertyStreams& streams, int& errors) {
  DriverControl ctl;
  ctl.fill(0);
  ctl(1) = control.lineprinter;
  ctl(2) = control.eighty;
  ctl(3) = control.linesPerPage;
  ctl(4) = control.propertyOutput;
  ctl(5) = control.unitsOfOutput;
  ctl(6) = control.streamCount;
  // The cast drops the fraction, so a value of 1.5 enters as 1 and comes back as 1.0 when the
  // driver leaves the word alone.
  ctl(11) = static_cast<int>(control.valueA);
  ctl(12) = static_cast<int>(control.valueB);
  MessageCounts status;
  status.fill(0);
  PPDRIV(ctl, 20, 2, streams.compositionSwitches, streams.componentFlows,
         streams.referencePressures, streams.referenceTemperatures[0],
         streams.referenceTemperatures[1], streams.programTag, status);
  control.valueA = static_cast<float>(ctl(11));
  control.valueB = static_cast<float>(ctl(12));
  errors = status(1);
  // Errors travel only through the count; false is kept for a driver that cannot run at all.
  return true;
}

InputPhaseSeams& inputPhaseSeams() {
  static InputPhaseSeams seams = defaultSeams();
  return seams;
}

void resetInputPhaseSeams() { inputPhaseSeams() = defaultSeams(); }

}  // namespace keld::engine
