#include "app/results/menu/result_servers.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/results/menu/results_menu.h"
#include "app/shell/registration_check.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "app/util/services/word_processor.h"
#include "platform/automation.h"
#include "platform/ui.h"

extern char** environ;

namespace keld::app {

platform::Ref<platform::Unknown> gobjBudgetCost;

namespace {

std::string programTitle() { return gsProgramName.empty() ? std::string("KELD") : gsProgramName; }

// The hourglass while alive, the default pointer after.
class Hourglass {
 public:
  Hourglass() { MainForm().BusyPointer(true); }
  ~Hourglass() { release(); }
  void release() {
    if (on_) MainForm().BusyPointer(false);
    on_ = false;
  }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  bool on_ = true;
};

bool samePath(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  const auto ca = std::filesystem::weakly_canonical(a, ea);
  const auto cb = std::filesystem::weakly_canonical(b, eb);
  if (ea || eb) return false;
  return ca == cb;
}

// Starts the program with the one argument and does not wait for it; a
// thread of its own collects its exit so that it leaves no zombie.
void startDetached(const std::string& program, const std::string& argument) {
  std::string p = program, a = argument;
  char* argv[] = {p.data(), a.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, p.c_str(), nullptr, nullptr, argv, environ) != 0) return;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

bool serverRegistered(const std::string& progId, const std::string& program,
                      const std::string& firstLine) {
  const std::string expected = gsProgramFolder + "/" + program;
  std::uint32_t key = 0;
  if (fn_bRegOpenKey(kHkeyClassesRoot, progId + "\\clsid", key)) {
    std::string clsid;
    fn_bRegQueryString(key, "", clsid);
    fn_bRegCloseKey(key);
    if (!fn_bRegOpenKey(kHkeyClassesRoot, "clsid\\" + clsid + "\\localserver", key)) return true;
    std::string registered;
    fn_bRegQueryString(key, "", registered);
    fn_bRegCloseKey(key);
    if (!registered.empty() && samePath(registered, expected)) return true;
  }
  const std::string& nl = kCrLf;
  const std::string text = firstLine + nl +
                           "Either select 'Yes' for the program to attempt to register the files "
                           "for you" +
                           nl + nl + "\tOR" + nl + nl +
                           "Select 'No' and issue the following command and then restart the "
                           "program:" +
                           nl + nl + "\t" + gsProgramFolder + "/" + program + " /regserver ";
  if (platform::messageBox(text, "Program Registration Details", platform::kMbYesNo) !=
      platform::kIdYes)
    return false;
  if (fn_bFileExists(expected)) {
    startDetached(expected, "/regserver");
    return true;
  }
  platform::messageBox(gsProgramFolder + "/" + program + " does not exist.", programTitle(),
                       platform::kMbOk);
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
  return serverRegistered(kBudgetCostProgId, kBudgetCostProgram,
                          "The budget cost application is not correctly registered.");
}

bool fn_bSettingPlanRegistered() {
  return serverRegistered(kSettingPlanProgId, kSettingPlanProgram,
                          "The setting plan is not correctly registered.");
}

void sb_RunBudgetCost() {
  if (!fn_bBudgetCostRegistered()) return;
  Hourglass busy;
  if (!gobjBudgetCost) {
    platform::Ref<platform::Unknown> created;
    if (platform::succeeded(platform::createObject(kBudgetCostProgId, created)))
      gobjBudgetCost = created;
  }
  if (!gobjBudgetCost) {
    busy.release();
    stopBox("Error running BudgetCost - please check you are registered to use this option");
    return;
  }
  platform::Unknown* object = gobjBudgetCost.get();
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
  if (platform::failed(platform::createObject(kSettingPlanProgId, plan))) plan.reset();
  if (!plan) {
    busy.release();
    stopBox("Error running Setting Plan - please check you are registered to use this option");
    return;
  }
  const bool done = putString(plan.get(), "IntoutFileName", gsCaseStem + resultsExtension()) &&
                    callShow(plan.get(), "Show_SettingPlan");
  plan.reset();
  busy.release();
  if (!done) stopBox("Error running Setting Plan");
}

void sb_HideBudgetCost() {
  if (!gobjBudgetCost) return;
  platform::callMethod(gobjBudgetCost.get(), "Hide_BudgetCost");
  platform::clearErrorInfo();
  gobjBudgetCost.reset();
}

bool isSheetTemplateName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ott" || ext == ".odt";
}

void sb_WordDataSheet() {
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
