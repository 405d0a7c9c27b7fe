#pragma once
// The data sheets' part of the results windows' services: the API sheet
// window TemaVB (its input-mode setting, shown modeless) and the
// word-processor data sheet, made through the registered TEMAWordLink class.

#include "app/resultsmenu/results_menu.h"

namespace keld::app::datasheetforms {

void installDataSheetWindows(ResultsWindowServices& services);

}  // namespace keld::app::datasheetforms
