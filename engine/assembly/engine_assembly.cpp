#include "engine/assembly/engine_assembly.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/control/input_range.h"
#include "engine/control/seams.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/input/inpchk.h"
#include "engine/input/inpset.h"
#include "engine/inputphase/inprun.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propcalc/ppnelc.h"
#include "engine/propcalc/pprdin.h"
#include "engine/propcalc/ppservices.h"
#include "engine/propcalc/ppucnv.h"
#include "engine/propcalc/property_evaluation.h"
#include "engine/propdata/ppfile.h"
#include "engine/propdata/property_printouts.h"
#include "engine/reports/report_seams.h"
#include "engine/thermal/thermal_seams.h"

namespace keld::engine {

namespace {

// The property line reader for the deck reader. The reader's input error
// counters IERRDT are the package's message counts word for word: 1 the
// errors, 2 the outcome of the last line (-1 after a warning), 3 the warnings.
void readPropertyLine(std::span<int, 7> ioctrl, int mode, int& code, std::span<float, 12> values,
                      std::string_view line, std::span<int, 3> counters) {
  MessageCounts counts;
  for (int k = 1; k <= 3; ++k)
    counts(k) = counters[static_cast<std::size_t>(k - 1)];
  PPRDIN(std::span<int>(ioctrl), mode, code, std::span<float>(values), line, counts);
  for (int k = 1; k <= 3; ++k)
    counters[static_cast<std::size_t>(k - 1)] = counts(k);
}

// The stream data sets of the property input block for the deck writer: the
// rows of each set lie in /PPINDT/ in the writer's order already (six values
// a row; the stream table area is the set's 24 x 6 table, read as 24 rows of
// six).
bool streamSets(std::vector<StreamSetData>& sets) {
  const int count = std::clamp(ppindt.NSTRIN, 0, kPpInputStreamSets);
  sets.assign(static_cast<std::size_t>(count), StreamSetData{});
  for (int s = 1; s <= count; ++s) {
    StreamSetData& set = sets[static_cast<std::size_t>(s - 1)];
    set.unitSet = ppindt.SUNSYS(s);
    static_assert(sizeof(set.values) == 6 * 75 * sizeof(float));
    static_assert(sizeof(set.table) == 24 * 6 * sizeof(float));
    std::memcpy(set.values.data(), &ppindt.SINDAT(1, 1, s), sizeof(set.values));
    std::memcpy(set.table.data(), &ppindt.SPHTAB(1, 1, s), sizeof(set.table));
  }
  return true;
}

}  // namespace

void installEngineRoutines() {
  installPropertyServices();
  installPropertyEvaluationSeams();
  installNel40Tables();
  installPropertyFileSeams();
  installPropertyPrintouts();
  installThermalSeams();
  installInputChecks();
  installInputTransfer();
  installInputPhase();
  installReportRoutines();
  inputPhaseSeams().CPKGID = &CPKGID;

  EngineSeams& s = engineSeams();
  s.PPRDIN = &readPropertyLine;
  s.PPUCNV = [](int code, int from, int to, float& value) {
    value = PPUCNV(code, from, to, value);
    return true;
  };
  s.streamSets = &streamSets;
  s.INPWRN = [](std::span<const int, 7> devices, int kind, int lineNumber, int column,
                std::string_view line, std::span<int, 3> counters) {
    INPWRN(devices, kind, lineNumber, column, line, counters);
  };
}

}  // namespace keld::engine
