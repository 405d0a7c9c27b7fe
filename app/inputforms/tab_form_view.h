#pragma once
// A loaded tabbed input form as the input field rules see it, without a
// window: its number, its tab strip (tabs numbered from 0, the current tab,
// a shown state per tab) and, per tab, the controls of its input container
// by kind and element number, whose Enabled state the rules set. An element
// that the container does not hold is the data model's out-of-range error.

#include <cstdint>
#include <functional>

namespace keld::app::tabforms {

// The kinds of control of a container: L labels, E text boxes, U units
// labels, C drop-down lists, K check boxes.
enum class ViewControl { Label, Text, Unit, Combo, Check };

class TabFormView {
 public:
  virtual ~TabFormView() = default;
  virtual std::int16_t formNumber() const = 0;
  virtual std::int16_t tabCount() const = 0;
  virtual std::int16_t currentTab() const = 0;
  // A tab shown is one the user can select.
  virtual bool tabShown(std::int16_t tab) const = 0;
  virtual void tabShown(std::int16_t tab, bool shown) = 0;
  // The number of elements of a kind in tab's container (element 0 counts).
  virtual std::int16_t controlCount(std::int16_t tab, ViewControl kind) const = 0;
  virtual bool controlEnabled(std::int16_t tab, ViewControl kind, std::int16_t element) const = 0;
  virtual void controlEnabled(std::int16_t tab, ViewControl kind, std::int16_t element,
                              bool enabled) = 0;
  // The active row of the tab's grid.
  virtual std::int32_t gridActiveRow(std::int16_t tab) const = 0;
};

// The view of tabbed form n while it is loaded, else null. The tabbed
// forms install the source when they are built into the program.
TabFormView* tabFormView(std::int16_t n);
using TabFormViewSource = std::function<TabFormView*(std::int16_t)>;
TabFormViewSource setTabFormViewSource(TabFormViewSource source);

}  // namespace keld::app::tabforms
