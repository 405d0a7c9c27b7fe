#pragma once
// A tabbed form for the rule tests: containers with as many controls of each
// kind as the form places in a mode (sized by the walk of its tabs over the
// program's databank, or given), every control enabled and every tab shown
// at the start, and a log of every Enabled and visibility set in order.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputforms/tab_form_view.h"
#include "app/inputforms/tab_logic.h"
#include "datamodel/model/item_tables.h"

namespace keld::app::fieldrules::testing {

using tabforms::TabFormView;
using tabforms::ViewControl;

inline char letter(ViewControl k) {
  switch (k) {
  case ViewControl::Label: return 'L';
  case ViewControl::Text: return 'E';
  case ViewControl::Unit: return 'U';
  case ViewControl::Combo: return 'C';
  case ViewControl::Check: return 'K';
  }
  return '?';
}

class FakeForm : public TabFormView {
 public:
  struct Tab {
    bool shown = true;
    std::array<std::vector<bool>, 5> enabled;  // by kind, element
  };
  FakeForm() = default;
  FakeForm(std::int16_t number, std::vector<std::array<std::int16_t, 5>> counts) : number_(number) {
    for (const auto& c : counts) {
      Tab t;
      for (int k = 0; k < 5; ++k)
        t.enabled[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(c[static_cast<std::size_t>(k)]), true);
      tabs.push_back(t);
    }
  }

  std::int16_t formNumber() const override { return number_; }
  std::int16_t tabCount() const override { return static_cast<std::int16_t>(tabs.size()); }
  std::int16_t currentTab() const override { return 0; }
  bool tabShown(std::int16_t tab) const override { return tabs.at(static_cast<std::size_t>(tab)).shown; }
  void tabShown(std::int16_t tab, bool shown) override {
    log.push_back("Tab " + std::to_string(tab) + (shown ? " on" : " off"));
    tabs.at(static_cast<std::size_t>(tab)).shown = shown;
  }
  std::int16_t controlCount(std::int16_t tab, ViewControl kind) const override {
    return static_cast<std::int16_t>(slots(tab, kind).size());
  }
  bool controlEnabled(std::int16_t tab, ViewControl kind, std::int16_t i) const override {
    return slots(tab, kind).at(static_cast<std::size_t>(i));
  }
  void controlEnabled(std::int16_t tab, ViewControl kind, std::int16_t i, bool on) override {
    // at() fails the test on a control the container does not hold.
    auto& s = tabs.at(static_cast<std::size_t>(tab)).enabled[static_cast<std::size_t>(kind)];
    s.at(static_cast<std::size_t>(i)) = on;
    log.push_back("T" + std::to_string(tab) + " " + letter(kind) + std::to_string(i) +
                  (on ? " on" : " off"));
  }
  std::int32_t gridActiveRow(std::int16_t) const override { return activeRow; }

  // "L4" on tab `tab`: the control's state.
  bool on(std::int16_t tab, const std::string& control) const {
    const char k = control[0];
    const ViewControl kind = k == 'L' ? ViewControl::Label
                             : k == 'E' ? ViewControl::Text
                             : k == 'U' ? ViewControl::Unit
                             : k == 'C' ? ViewControl::Combo
                                        : ViewControl::Check;
    return controlEnabled(tab, kind, static_cast<std::int16_t>(std::stoi(control.substr(1))));
  }
  // Every control's state, for comparing two forms.
  std::vector<std::string> snapshot() const {
    std::vector<std::string> out;
    for (std::size_t t = 0; t < tabs.size(); ++t) {
      out.push_back("Tab " + std::to_string(t) + (tabs[t].shown ? " on" : " off"));
      for (int k = 0; k < 5; ++k)
        for (std::size_t i = 0; i < tabs[t].enabled[static_cast<std::size_t>(k)].size(); ++i)
          out.push_back("T" + std::to_string(t) + " " + letter(static_cast<ViewControl>(k)) +
                        std::to_string(i) + (tabs[t].enabled[static_cast<std::size_t>(k)][i] ? " on" : " off"));
    }
    return out;
  }

  std::vector<Tab> tabs;
  std::vector<std::string> log;
  std::int32_t activeRow = 0;  // of every tab's grid

 private:
  const std::vector<bool>& slots(std::int16_t tab, ViewControl kind) const {
    return tabs.at(static_cast<std::size_t>(tab)).enabled[static_cast<std::size_t>(kind)];
  }
  std::int16_t number_ = 0;
};

// The controls form `form` places in the mode, tab by tab, as the form builds
// them: element 0 of every kind exists from the start.
inline FakeForm walkedForm(std::int16_t form, std::int16_t calcMode, std::int16_t basic) {
  const std::int16_t tabs = fn_objTabInfo()->Item(datamodel::IndexKey(static_cast<long>(form)))->iNumTabs;
  std::vector<std::array<std::int16_t, 5>> counts;
  for (std::int16_t t = 0; t < tabs; ++t) {
    std::array<std::int16_t, 5> n{};  // L E U C K placed
    const tabforms::TabWalk walk =
        tabforms::walkControlTab(form, t, calcMode, basic, tabforms::programValueReader());
    for (const tabforms::Slot& s : walk.entries) {
      ++n[0];
      if (s.kind == tabforms::ControlKind::Text) {
        ++n[1];
        const auto& item = *fn_objItems()->Item(s.item);
        if (s.dataType == 1 || s.dataType == 2) {
          std::string units;
          try {
            units = GetUnitsText(tabforms::unitSetOfRecord(item.iInpRecNum), item.iUnits);
          } catch (const std::exception&) {
          }
          if (units.find_first_not_of(' ') != std::string::npos) ++n[2];
        }
      }
      if (s.kind == tabforms::ControlKind::Combo) ++n[3];
      if (s.kind == tabforms::ControlKind::Check) ++n[4];
    }
    for (auto& c : n)
      if (c == 0) c = 1;
    counts.push_back(n);
  }
  return FakeForm(form, counts);
}

}  // namespace keld::app::fieldrules::testing
