#pragma once
// The data sheets' part of the results windows' services: the API sheet
// window TemaVB (its input-mode setting, shown modeless) and the
// word-processor data sheet, made through the registered TEMAWordLink class.

#include <functional>
#include <string>

#include "app/results/menu/results_menu.h"

namespace keld::app::datasheetforms {

// trace receives the word-processor sheet's trace lines while the program's
// trace is on (it may drop them when it is off).
void installDataSheetWindows(ResultsWindowServices& services,
                             std::function<void(const std::string&)> trace = {});

}  // namespace keld::app::datasheetforms
