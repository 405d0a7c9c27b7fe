#pragma once
// The output phase of a case and the pages it prints. installReportRoutines()
// puts the real output-phase driver WOUTPT and the page service WRTHDR behind
// the run control's seams.

namespace keld::engine {

// Installs the output phase's routines behind the run control's seams.
void installReportRoutines();

}  // namespace keld::engine
