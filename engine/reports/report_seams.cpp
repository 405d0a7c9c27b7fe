#include "engine/reports/report_seams.h"

namespace keld::engine {

void installReportRoutines() {}

}  // namespace keld::engine
