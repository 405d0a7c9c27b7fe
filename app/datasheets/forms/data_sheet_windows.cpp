/*
 * Connects the results windows to the sheets: one service opens the API sheet, the other writes
 * the word-processor sheet, whose class and trace are set up here.
 */
#include "app/datasheets/forms/data_sheet_windows.h"

#include "app/datasheets/forms/tema_vb.h"
#include "app/datasheets/tema_word_class.h"

namespace keld::app::datasheetforms {

void installDataSheetWindows(ResultsWindowServices& s,
                             std::function<void(const std::string&)> trace) {
  s.TemaVB = [](bool bInputMode) { showTemaVB(bInputMode); };
  registerTEMAWordLink();
  setTEMAWordTrace(std::move(trace));
  s.TEMAWordOutput = [] { writeCaseDataSheet(); };
}

}  // namespace keld::app::datasheetforms
