/*
 * Builds the monitor's list by walking form, tab and item number through the data set's tables,
 * then reduces each form's items to one colour. The same test decides which values are fetched and
 * which items the colour depends on, so the two steps must stay in agreement.
 */
#include "app/shell/form_monitor.h"

#include <algorithm>
#include <cctype>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/program_state.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/schema.h"
#include "datamodel/model/tab_forms.h"

namespace keld::app {

namespace {

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool monitorItemCounts(const MonitorItem& item, std::int16_t modeMask, bool basicInput) {
  if (item.iReqStatus != 1 || item.iMode == 0) return false;
  // iCalculationMode is a set of mode bits, with 0 applying in every mode: 6 counts under mask 4
  // but not under mask 1.
  if (item.iCalculationMode != 0 && (item.iCalculationMode & modeMask) == 0) return false;
  return !basicInput || item.iBasicMode == 1;
}

bool monitorValueMissing(const std::string& value) {
  if (value == "*" || trimmed(value).empty()) return true;
  std::string lower(value);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The word may stand anywhere in the text, so "12 UNSET" is missing too.
  return lower.find("unset") != std::string::npos;
}

std::int16_t monitorStatus(const std::vector<MonitorItem>& items, std::int16_t modeMask,
                           bool basicInput) {
  std::int16_t colour = kMonitorNoRequired;
  for (const MonitorItem& item : items) {
    if (!monitorItemCounts(item, modeMask, basicInput)) continue;
    // One missing value settles the colour, whatever the other items hold. Without one, a single
    // counting item is enough for kMonitorComplete, and a form with none keeps kMonitorNoRequired.
    if (monitorValueMissing(item.value)) return kMonitorMissing;
    colour = kMonitorComplete;
  }
  return colour;
}

std::vector<MonitorRow> monitorRows() {
  std::vector<MonitorRow> rows;
  const std::int16_t last = fn_iFormsMax();
  const auto forms = fn_objForms();
  const auto tabs = fn_objTabInfo();
  const auto eachTab = fn_objEachTabInfo();
  const auto definitions = fn_objItems();
  const std::int16_t mask = currentModeMask();
  const bool basic = giBasicMode == 1;
  // Both ends are included. A form without an entry in the tables still gets a row, with an empty
  // caption or no items, so row k stays form k.
  for (std::int16_t k = 0; k <= last; ++k) {
    MonitorRow row;
    std::vector<MonitorItem> items;
    const auto form = forms ? forms->Item(k) : nullptr;
    if (form) row.caption = trimmed(form->sGroupName);
    const auto info = tabs && k < tabs->Count() ? tabs->Item(datamodel::IndexKey(long{k})) : nullptr;
    for (std::int16_t t = 0; info && eachTab && t < info->iNumTabs; ++t) {
      const auto tab = eachTab->Item(k, t);
      if (!tab) continue;
      // iEndItem belongs to the tab. Numbers outside the definitions table are passed over.
      for (std::int32_t j = tab->iStartItem; j <= tab->iEndItem; ++j) {
        const auto d = definitions && j >= 0 && j < definitions->Count()
                           ? definitions->Item(static_cast<std::int16_t>(j))
                           : nullptr;
        if (!d) continue;
        MonitorItem item{d->iReqStatus, d->iMode, d->iCalculationMode, d->iBasicMode, {}};
        // Values are read only for items that count. The others are stored with an empty value,
        // which does no harm because monitorStatus applies the same test before it looks at the
        // value.
        if (monitorItemCounts(item, mask, basic)) {
          datamodel::ItemDataType value;
          std::int16_t type = 0;
          sb_getInputValue(d->iInpRecNum, d->iItemNumber, 0, 0, value, type);
          item.value = value.sStrVal();
        }
        items.push_back(std::move(item));
      }
    }
    row.colour = monitorStatus(items, mask, basic);
    rows.push_back(std::move(row));
  }
  // This row follows the forms and carries a fixed colour; no items are examined for it.
  rows.push_back({kMonitorPropertiesCaption, kMonitorNoRequired});
  return rows;
}

}  // namespace keld::app
