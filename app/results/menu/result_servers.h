#pragma once
// The outside result servers and the word-processor data sheet: the
// budget-cost and setting-plan servers, created by programmatic identifier
// and handed the case's results file where an installation registers them
// (this one contains neither: the command says so once and is switched off
// for the session), and the data sheet written into a word-processor
// document from the sheet template.

#include <string>

#include "platform/unknown.h"

namespace keld::app {

inline constexpr const char* kBudgetCostProgId = "KELDBudgetCost.BudgetCost";
inline constexpr const char* kSettingPlanProgId = "KeldSettingPlan.SettingPlanDrawing";
inline constexpr const char* kBudgetCostProgram = "COST.EXE";
inline constexpr const char* kSettingPlanProgram = "KAVRIN.EXE";
// The commands, as the Results menu names them.
inline constexpr const char* kSettingPlanCommand = "Setting Plan";
inline constexpr const char* kBudgetCostCommand = "Budget Cost";

// The budget-cost object, made on first use and kept.
extern platform::Ref<platform::Unknown> gobjBudgetCost;

// True when the server may be started: its class is registered (and it was
// not found missing earlier in the session). Otherwise the box of the
// missing component, and the Results menu's entry is switched off.
bool fn_bBudgetCostRegistered();
bool fn_bSettingPlanRegistered();
void sb_RunBudgetCost();
void sb_RunSettingPlan();
void sb_WordDataSheet();
// At the main window's unload: Hide_BudgetCost on the kept object, errors
// ignored, and the object released.
void sb_HideBudgetCost();

// True for a data-sheet template the sheet writer takes: an OpenDocument
// text template or text (".ott" or ".odt", letter case ignored).
bool isSheetTemplateName(const std::string& path);

}  // namespace keld::app
