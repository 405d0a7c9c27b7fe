#pragma once
// The form monitor's rows: one per tabbed input form, in the Input menu's
// order, then the physical-property input, each with a status colour that
// says whether the form has required data in the current mode and whether
// any of it is missing.

#include <cstdint>
#include <string>
#include <vector>

namespace keld::app {

// Status colours, by their number among the sixteen standard colours.
inline constexpr std::int16_t kMonitorNoRequired = 10;  // bright green
inline constexpr std::int16_t kMonitorComplete = 14;    // yellow
inline constexpr std::int16_t kMonitorMissing = 12;     // bright red

inline constexpr const char* kMonitorPropertiesCaption = "Physical Properties";
inline constexpr const char* kMonitorMinimisedCaption = "VRAN Form Monitor";

// What the status of a row needs of one item of its form.
struct MonitorItem {
  std::int16_t iReqStatus = 0;
  std::int16_t iMode = 0;
  std::int16_t iCalculationMode = 0;
  std::int16_t iBasicMode = 0;
  std::string value;  // the item's text value at index 0
};

// Whether an item counts: required, shown in some mode, applying in the
// current mode (modeMask: the current mode's mask) and, in basic input, a
// basic item.
bool monitorItemCounts(const MonitorItem& item, std::int16_t modeMask, bool basicInput);
// A value is missing when it is "*", blank, or holds "unset" in any case.
bool monitorValueMissing(const std::string& value);
// The colour of a form with these items.
std::int16_t monitorStatus(const std::vector<MonitorItem>& items, std::int16_t modeMask,
                           bool basicInput);

struct MonitorRow {
  std::string caption;
  std::int16_t colour = kMonitorNoRequired;
};
// Every row of the case's tabbed forms (0 to fn_iFormsMax) and the last
// row of the physical-property input, from the data set's tab tables, the
// item definitions and the input values, in the current mode.
std::vector<MonitorRow> monitorRows();

}  // namespace keld::app
