#include "app/shell/program_init.h"

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/lookup/materials.h"
#include "app/shell/command_line.h"
#include "app/shell/databanks.h"
#include "app/shell/input_reset.h"
#include "app/shell/shell_state.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "platform/ini.h"

namespace keld::app {

std::string gsCrLf;
std::array<float, 4> gfPageMargins{};

namespace {

constexpr float kPageMargin = 72;
constexpr std::int16_t kLastStreamColumn = 15;

template <class Table> void size(Table& table, long lastRow) {
  table.ReDimension(kLastStreamColumn, datamodel::to16(lastRow, "property table rows"));
}

}  // namespace

InitProgramServices& initProgramServices() {
  static InitProgramServices services;
  return services;
}

void sb_InitProgram() {
  MainWindowServices& window = MainForm();
  window.StatusCaption("Initializing...");
  gbStdUnitChars = platform::getProfileInt(gsUserINI, "General", "StdUnitChars", 1) == 1;
  sb_InitUnitTables();
  // A databank that cannot be loaded (message 85) ends the start-up here.
  if (!sb_LoadCompiledDatabank()) {
    gbQuitProgram = true;
    return;
  }
  // The material lists, before the first case read meets a material code.
  sb_FillMaterialEnumerations();
  if (gbHasPropertyBlocks && !sb_LocateDatabanks()) return;
  sb_DimInputArrays();
  sb_InitPageDefaults();
  gbReadingFile = false;
  gsCrLf = kCrLf;
  sb_SetFileExtensions();
  if (initProgramServices().sb_LoadRecentFiles)
    initProgramServices().sb_LoadRecentFiles();
  else if (commandLineServices().notInThisBuild)
    commandLineServices().notInThisBuild("sb_LoadRecentFiles");
  window.StatusCaption("");
}

void sb_DimInputArrays() {
  size(*gxtProperty.data, 10L * fn_iLoadedCount(*gxtProperty.items));
  size(*gxtComp.data, 20L * fn_iLoadedCount(*gxtComp.items));
  size(*gxtCompSprdSht.data, 20L * fn_iLoadedCount(*gxtCompSprdSht.items));
  size(*gxtMixtureSprdSht.data, 10L * fn_iLoadedCount(*gxtMixtureSprdSht.items));
  size(*gxtPhaseComponent.data, fn_iPhaseComponentLastRow());
  size(*gxtPhaseComposition.data, 10L * fn_iLoadedCount(*gxtPhaseComposition.items));
  sb_ResetInputData();
}

void sb_InitPageDefaults() {
  giStreamCount = 0;
  giComponentCount = 0;
  gfPageMargins.fill(kPageMargin);
}

void resetProgramInit() {
  gsCrLf.clear();
  gfPageMargins.fill(0);
  initProgramServices() = InitProgramServices{};
}

}  // namespace keld::app
