#include "app/results/menu/results_menu.h"

#include <filesystem>
#include <system_error>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/results/menu/result_servers.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/shell/shell_state.h"
#include "app/util/language.h"
#include "app/util/main_window_services.h"
#include "app/util/outside_components.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/ui.h"

namespace keld::app {

std::int16_t giPropOutputStream = 0;

namespace {

ResultsWindowServices& services() {
  static ResultsWindowServices s;
  return s;
}

// A file "exists" here when a directory lookup of its exact name finds a
// file; its size is not looked at.
bool fileFound(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Shows a window through its member, or says it is not in this build.
void showWindow(const std::function<void()>& show, const char* window) {
  if (show)
    show();
  else
    showWindowNotInThisBuild(window);
}

bool runningThisCase() { return gsRunStem == gsCaseStem; }

}  // namespace

ResultsWindowServices& resultsWindowServices() { return services(); }
void resetResultsWindowServices() { services() = ResultsWindowServices{}; }

std::string windowNotInThisBuildText(const std::string& window) {
  return "The " + window + " window is not in this build.";
}

void showWindowNotInThisBuild(const std::string& window) {
  platform::messageBox(windowNotInThisBuildText(window),
                       gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                       platform::kMbOk | platform::kMbIconInformation);
}

void sb_EnableResultsMenus() {
  MainWindowServices& main = MainForm();
  const ResultsWindowServices& s = services();

  // 1. The results of the case, read when the store does not hold them;
  // whatever the read leaves in gbResultsAvailable is used below.
  if (!gbResultsAvailable) {
    giPropOutputStream = 1;
    // The property output's tables; without the property output there are
    // none to fill (no box: the menu opens often).
    if (s.sb_InitPPOutputCaptions) s.sb_InitPPOutputCaptions();
    if (s.sb_InitPPOutputFormats) s.sb_InitPPOutputFormats();
    sb_ReadResults();
  }

  // 2. The stream tables.
  main.MenuEnabled("op_Strm_Prop", -1, gbResultsAvailable && gbStreamTablesRead[1]);
  main.MenuEnabled("op_Strm_Composition", -1,
                   gbResultsAvailable && giCompositionTableCount != 0);
  main.MenuEnabled("op_Strm_Thx", -1, gbResultsAvailable && gbStreamTablesRead[3]);

  // 3. The Results sub-menu. The entries that open windows over the store
  // also need the store to hold the file's results: a file that failed to
  // read is no case's results.
  const auto results = [] { return fn_bOutputFileExists() && gbResultsAvailable; };
  const bool fullMode = giCalcMode >= 2;
  const auto set = [&main](int index, bool on) {
    main.MenuEnabled("op_Results", index, false);
    if (on) main.MenuEnabled("op_Results", index, true);
  };
  set(0, results() && fullMode);
  set(1, fileFound(gsCaseStem + gsLinePrinterExt) && !runningThisCase());
  set(2, results());
  set(4, results() && fullMode);
  set(5, results() && fullMode);
  // A server found missing stays off for the session.
  set(7, results() && fullMode && !componentMissing(OutsideComponent::SettingPlan));
  set(8, results() && fullMode && !componentMissing(OutsideComponent::BudgetCost));

  // 4. The error log.
  bool errors = !gbResultsAvailable || gbRunErrorsFlagged;
  if (runningThisCase()) errors = false;
  main.MenuEnabled("op_errors", -1, errors);

  // 5. The text outputs.
  const std::pair<const char*, const std::string*> texts[] = {
      {"op_lp", &gsLinePrinterExt}, {"op_tt", &gsColumn80Ext}, {"op_pp", &gsPropOutExt}};
  for (const auto& [item, ext] : texts)
    main.MenuEnabled(item, -1, fileFound(gsCaseStem + *ext) && !runningThisCase());
}

void sb_ShowResults(std::int16_t iChoice) {
  const ResultsWindowServices& s = services();
  switch (iChoice) {
  case 0: showWindow(s.SumPerfForm, "SumPerfForm"); return;
  case 1: showWindow(s.sb_FullResults, "full results"); return;
  case 2:
    if (giCalcOption <= 9)
      showWindow(s.frmKELDOut, "frmKELDOut");
    else
      showWindow(s.frmDesign, "frmDesign");
    return;
  case 3:
  case 6: return;
  case 4: sb_WordDataSheet(); return;
  case 5:
  case 102: {
    if (!fileFound(gsProgramFolder + "/APIVB.TXT")) {
      ShowMessage(53, 0);
      return;
    }
    if (iChoice == 102 && s.unloadTabForm) {
      const std::int16_t last = fn_iFormsMax();
      for (std::int16_t i = 0; i <= last; ++i) {
        try {
          s.unloadTabForm(i);
        } catch (...) {
          // An unload that fails leaves that form; the others go on.
        }
      }
    }
    if (s.TemaVB)
      s.TemaVB(iChoice == 102);
    else
      showWindowNotInThisBuild("TemaVB");
    return;
  }
  case 7: sb_RunSettingPlan(); return;
  case 8: sb_RunBudgetCost(); return;
  case 101:
    gbFileOpened = false;
    gbInputChanged = true;
    return;
  default: platform::messageBox("No results available", "DeBuG", platform::kMbOk); return;
  }
}

void sb_ResultsPlotHook() {}
void sb_AfterRunHook() {}
void sb_ResultsSubMenuHook(std::int16_t Index) { (void)Index; }

}  // namespace keld::app
