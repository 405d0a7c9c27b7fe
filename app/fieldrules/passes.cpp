#include <string>

#include "app/fieldrules/fin_units_note.h"
#include "app/fieldrules/rule_support.h"
#include "app/inputaccess/inputmgr.h"
#include "app/shell/special_code.h"
#include "app/shell/tabbed_forms.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"

namespace keld::app::fieldrules {

namespace {

datamodel::ItemDataType readValue(std::int16_t record, std::int16_t item) {
  datamodel::ItemDataType holder;
  std::int16_t type = 0;
  sb_getInputValue(record, item, 0, 0, holder, type);
  return holder;
}

bool hasContainer(Container c) { return c.form && c.tab >= 0 && c.tab < c.form->tabCount(); }

}  // namespace

std::int16_t inputInt(std::int16_t record, std::int16_t item) {
  return readValue(record, item).iIntVal();
}

float inputFloat(std::int16_t record, std::int16_t item) {
  return readValue(record, item).fFloatVal();
}

bool holdsValue(std::int16_t record, std::int16_t item) { return inputFloat(record, item) > 0; }

std::int16_t controlCount(Container c, ViewControl kind) {
  return hasContainer(c) ? c.form->controlCount(c.tab, kind) : std::int16_t{0};
}

void setDirect(Container c, ViewControl kind, std::int16_t index, bool state) {
  if (index < 0 || index >= controlCount(c, kind)) return;
  c.form->controlEnabled(c.tab, kind, index, state);
}

void sb_SetItemsEnabled(Container c, std::int16_t first, std::int16_t last, bool labels,
                        bool texts, bool units, bool combos, bool state) {
  if (!hasContainer(c)) return;
  // The counts are read before anything is set.
  const int highest[] = {c.form->controlCount(c.tab, ViewControl::Label) - 1,
                         c.form->controlCount(c.tab, ViewControl::Text) - 1,
                         c.form->controlCount(c.tab, ViewControl::Unit) - 1,
                         c.form->controlCount(c.tab, ViewControl::Combo) - 1};
  const ViewControl kinds[] = {ViewControl::Label, ViewControl::Text, ViewControl::Unit,
                               ViewControl::Combo};
  const bool chosen[] = {labels, texts, units, combos};
  for (int k = 0; k < 4; ++k) {
    if (!chosen[k]) continue;
    for (int i = first; i <= last; ++i)
      if (i >= 0 && i <= highest[k])
        c.form->controlEnabled(c.tab, kinds[k], static_cast<std::int16_t>(i), state);
  }
}

void setField(Container c, std::int16_t index, bool state) {
  setDirect(c, ViewControl::Label, index, state);
  setDirect(c, ViewControl::Text, index, state);
  setDirect(c, ViewControl::Unit, index, state);
}

void setFieldRange(Container c, std::int16_t first, std::int16_t last, bool state) {
  sb_SetItemsEnabled(c, first, last, true, true, true, false, state);
}

void clearFields(Container c, std::int16_t firstLabel) {
  const std::int16_t labels = controlCount(c, ViewControl::Label);
  for (std::int16_t i = firstLabel; i < labels; ++i)
    setDirect(c, ViewControl::Label, i, false);
  const std::int16_t texts = controlCount(c, ViewControl::Text);
  for (std::int16_t i = 0; i < texts; ++i)
    setDirect(c, ViewControl::Text, i, false);
  const std::int16_t units = controlCount(c, ViewControl::Unit);
  for (std::int16_t i = 0; i < units; ++i)
    setDirect(c, ViewControl::Unit, i, false);
}

void setTab(TabFormView* form, std::int16_t tab, bool shown) {
  if (!form || tab < 0 || tab >= form->tabCount()) return;
  form->tabShown(tab, shown);
}

void menuInput(std::int16_t k, bool state) { MainForm().MenuEnabled(kInputMenu, k, state); }

void toolbarInput(std::int16_t k, bool state) {
  MainForm().sb_EnableToolButton("INPUT" + std::to_string(k), k + 10, state, false);
}

void specialInputMenu(std::int16_t k, bool state) {
  MainForm().MenuEnabled("Menu_Special_Input_ControlArray", k, state);
}

TabFormView* activeFormIf(std::int16_t form) {
  return giCurrentTabForm == form ? tabforms::tabFormView(form) : nullptr;
}

void ApplyFormInputRules(std::int16_t& form) {
  // 1. Input menu entries 6 and 7 and their buttons, for every form.
  const bool full = giCalcMode >= 2 && giBasicMode != 1;
  menuInput(6, full);
  toolbarInput(6, full);
  menuInput(7, full);
  toolbarInput(7, full);
  TabFormView* view = tabforms::tabFormView(form);
  // 2 to 6. The rules of the Geometry, Fins, Process, Tubeside Options and
  // X-side Performance forms; the copies they keep are stored also while
  // the form is not loaded.
  if (form == 1) geometryFormRules(view);
  if (form == 2) finsFormRules(view);
  if (form == 4) processFormRules(view);
  if (form == 5) tubesideFormRules(view);
  if (form == 6) xsidePerformanceFormRules(view);
}

void ApplyInputRules(const datamodel::NewItemType& item, const datamodel::ItemDataType& value) {
  // 1. The prologue and the option and geometry triggers.
  optionTriggers(item, value);
  // 2. The material switches of records 141 to 143.
  materialTriggers(item, value);
  // 3. The fin type codes of records 111, 114, 116 and 118.
  finTypeTriggers(item, value);
  // 4. The second block of the tube shape, the fouling option, the fouling
  // correlation's fluid and the enhancement.
  tubesideTriggers(item, value);
  // 5. The note on the units of the fin performance data, for the boxes of
  // step 6.
  const std::string sFinDataUnitsNote = caseFinDataUnitsNote();
  // 6. The formats of the fin performance data sets.
  finFormatTriggers(item, value, sFinDataUnitsNote);
  // 7. The bundle check, the inlet distribution form and the fin sets.
  bundleAndCurveTriggers(item, value);
}

FieldRuleWindows& fieldRuleWindows() {
  static FieldRuleWindows windows;
  return windows;
}

void takeCaseCopies() {
  giRec20Item1 = inputInt(20, 1);
  giXSideFluidCode = static_cast<std::int16_t>(inputInt(250, 1) - 1);
  gbXSideStream = giXSideFluidCode == 2;
  giRec240Item1 = inputInt(240, 1);
  // The Fans form follows the application at once, as a stored change of
  // it does, so a new case offers it again before any value is stored.
  const bool fans = giRec20Item1 <= 0;
  menuInput(3, fans);
  toolbarInput(3, fans);
}

void installFieldRules() {
  SpecialEditServices& s = specialEditServices();
  s.ApplyInputRules = ApplyInputRules;
  s.ApplyFormInputRules = ApplyFormInputRules;
  s.takeCaseCopies = takeCaseCopies;
}

}  // namespace keld::app::fieldrules
