/*
 * Starts two outside automation servers and the word-processor data sheet. A server run checks the
 * registration, shows the hourglass, gets the object, hands over its string properties and only
 * then calls the show method; a missing server is reported and its menu entry disabled. The
 * budget-cost object stays in a global until sb_HideBudgetCost, while the setting-plan object
 * lives for one call. The data sheet is written through a callback of the results window services.
 */
#include "app/results/menu/result_servers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/results/menu/results_menu.h"
#include "app/shell/registration_check.h"
#include "app/util/main_window_services.h"
#include "app/util/outside_components.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "app/util/services/word_processor.h"
#include "platform/automation.h"
#include "platform/ui.h"

namespace keld::app {

platform::Ref<platform::Unknown> gobjBudgetCost;

namespace {

std::string programTitle() { return gsProgramName.empty() ? std::string("KELD") : gsProgramName; }

// The hourglass while alive, the default pointer after.
class Hourglass {
 public:
  Hourglass() { MainForm().BusyPointer(true); }
  ~Hourglass() { release(); }
  // May be called early and again by the destructor: on_ makes the second call do nothing. Callers
  // release before a box so that the hourglass does not stay up while it waits.
  void release() {
    if (on_) MainForm().BusyPointer(false);
    on_ = false;
  }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  bool on_ = true;
};

// The server is in this installation: its class is registered. Whether it
// can be made is for the creation to tell.
bool serverInstalled(const std::string& progId) {
  std::uint32_t key = 0;
  if (!fn_bRegOpenKey(kHkeyClassesRoot, progId + "\\clsid", key)) return false;
  std::string clsid;
  fn_bRegQueryString(key, "", clsid);
  fn_bRegCloseKey(key);
  // A key without a class identifier counts as not installed.
  return !clsid.empty();
}

// The menu entry of the Results menu that runs the server.
constexpr std::int16_t kSettingPlanEntry = 7;
// Both entry numbers must match the indices sb_EnableResultsMenus uses for op_Results.
constexpr std::int16_t kBudgetCostEntry = 8;

// Says the server is missing (once it was found so, the command stays off).
void serverMissing(OutsideComponent c, const std::string& command, std::int16_t entry) {
  reportMissingComponent(c, command);
  MainForm().MenuEnabled("op_Results", entry, false);
}

bool serverRegistered(const std::string& progId, OutsideComponent c, const std::string& command,
                      std::int16_t entry) {
  // The session's record is asked first, so a server already found missing costs no registry
  // lookup.
  if (!componentMissing(c) && serverInstalled(progId)) return true;
  serverMissing(c, command, entry);
  return false;
}

bool putString(platform::Unknown* object, const char* name, const std::string& value) {
  return platform::succeeded(platform::putProperty(object, name, platform::Variant(value)));
}

bool callShow(platform::Unknown* object, const char* name) {
  return platform::succeeded(platform::callMethod(object, name));
}

void stopBox(const std::string& text) {
  platform::messageBox(text, programTitle(), platform::kMbOk | platform::kMbIconStop);
}

}  // namespace

bool fn_bBudgetCostRegistered() {
  return serverRegistered(kBudgetCostProgId, OutsideComponent::BudgetCost, kBudgetCostCommand,
                          kBudgetCostEntry);
}

bool fn_bSettingPlanRegistered() {
  return serverRegistered(kSettingPlanProgId, OutsideComponent::SettingPlan, kSettingPlanCommand,
                          kSettingPlanEntry);
}

void sb_RunBudgetCost() {
  if (!fn_bBudgetCostRegistered()) return;
  Hourglass busy;
  if (!gobjBudgetCost) {
    platform::Ref<platform::Unknown> created;
    // The global is set only on success, so a failed creation leaves it null for the test below.
    if (platform::succeeded(platform::createObject(kBudgetCostProgId, created)))
      gobjBudgetCost = created;
  }
  if (!gobjBudgetCost) {
    busy.release();
    serverMissing(OutsideComponent::BudgetCost, kBudgetCostCommand, kBudgetCostEntry);
    return;
  }
  platform::Unknown* object = gobjBudgetCost.get();
  // The chain stops at the first failure, so the server is not told to show without its file name
  // and folder. The object is kept even then and serves the next run.
  const bool done = putString(object, "IntoutFileName", gsCaseStem + resultsExtension()) &&
                    putString(object, "KELDPathName", gsProgramFolder) &&
                    callShow(object, "Show_BudgetCost");
  busy.release();
  if (!done) stopBox("Error running Budget Cost");
}

void sb_RunSettingPlan() {
  if (!fn_bSettingPlanRegistered()) return;
  Hourglass busy;
  platform::Ref<platform::Unknown> plan;
  // A failed creation is reduced to null, so the one test below covers both a failure and a
  // success without an object.
  if (platform::failed(platform::createObject(kSettingPlanProgId, plan))) plan.reset();
  if (!plan) {
    busy.release();
    serverMissing(OutsideComponent::SettingPlan, kSettingPlanCommand, kSettingPlanEntry);
    return;
  }
  const bool done = putString(plan.get(), "IntoutFileName", gsCaseStem + resultsExtension()) &&
                    callShow(plan.get(), "Show_SettingPlan");
  // Released before any box, so the server is not held while the user reads it.
  plan.reset();
  busy.release();
  if (!done) stopBox("Error running Setting Plan");
}

void sb_HideBudgetCost() {
  if (!gobjBudgetCost) return;
  // The result is dropped and the error record cleared; the release comes last, since the call
  // needs the object.
  platform::callMethod(gobjBudgetCost.get(), "Hide_BudgetCost");
  platform::clearErrorInfo();
  gobjBudgetCost.reset();
}

bool isSheetTemplateName(const std::string& path) {
  // On a shorter path the unsigned size() - 4 would wrap around. A bare ".odt" passes, and
  // "Sheet.OTT" matches after lowering.
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ott" || ext == ".odt";
}

void sb_WordDataSheet() {
  // "Untitled" anywhere in the case file's path skips this check.
  if (gsCaseFile.find("Untitled") == std::string::npos) sb_CheckOutputIsCurrent(resultsExtension());
  Hourglass busy;
  const std::string& nl = kCrLf;
  if (!fn_bFileExists(gsSheetTemplate) || !isSheetTemplateName(gsSheetTemplate)) {
    const std::string text = "Ensure the path/filename to the API sheet" + nl +
                             "is correct. It is currently defined as: " + nl + gsSheetTemplate +
                             nl + "Use the File Preferences menu to check the file.";
    busy.release();
    platform::messageBox(text, programTitle(), platform::kMbOk);
    return;
  }
  const auto& write = resultsWindowServices().TEMAWordOutput;
  if (!write) {
    busy.release();
    showWindowNotInThisBuild("TEMAWordLink");
    return;
  }
  // Standard exceptions end in the box below; any other kind passes on to the caller, with the
  // pointer restored by the Hourglass destructor during unwinding.
  try {
    write();
  } catch (const std::exception& e) {
    const std::string text = e.what() + nl + "Ensure the path to the word processor" + nl +
                             "as declared by the profile string" + nl +
                             "DDEWP currently defined as: " + nl + gsWordProcessor + nl +
                             " in the NORV.ini file is correct.";
    busy.release();
    platform::messageBox(text, programTitle(), platform::kMbOk);
  }
}

}  // namespace keld::app
