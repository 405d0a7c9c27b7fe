#pragma once
// The input field rules of the tabbed input forms. The whole-form pass brings
// every governed field of a form into line with the case when the form is
// activated; the item-change pass follows one stored value at once: the
// fields of the active form that depend on it, the Input menu, the toolbar,
// the copies of governing values that other windows and the deck writer
// read, and the few boxes and windows that go with some choices. Neither
// pass changes an input value.
//
// The passes reach a form only through tabforms::tabFormView, which answers
// nothing for a form that is not loaded, and they skip a tab or control the
// form does not hold, so a pass always runs to its end.

#include <cstdint>
#include <functional>

#include "app/inputforms/tab_form_view.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/schema.h"

namespace keld::app::fieldrules {

using tabforms::TabFormView;
using tabforms::ViewControl;

// The whole-form pass over tabbed form `form`.
void ApplyFormInputRules(std::int16_t& form);
// The item-change pass after `value` of `item` was stored.
void ApplyInputRules(const datamodel::NewItemType& item, const datamodel::ItemDataType& value);

// One input container: tab `tab` of a loaded form (none when form is null).
struct Container {
  TabFormView* form = nullptr;
  std::int16_t tab = 0;
};

// The range procedure: Enabled of the controls first to last of the chosen
// kinds, labels, then text boxes, then units labels, then combo boxes. The
// four counts are read first; an index outside a kind's loaded controls
// (below 0 or above the highest) is skipped.
void sb_SetItemsEnabled(Container c, std::int16_t first, std::int16_t last, bool labels,
                        bool texts, bool units, bool combos, bool state);
// One control by its kind and index; skipped when the container or the
// control is not there.
void setDirect(Container c, ViewControl kind, std::int16_t index, bool state);

// The copies R20.1, R250.1 and R240.1 taken from the case, as the item-change
// pass takes them when the items are stored.
void takeCaseCopies();

// The windows the item-change pass opens, which the main window fills: the
// X-side inlet distribution form for a change of the number of elements
// across the bundle. Shown without owner and not modal, so the pass goes on
// at once; an empty member is skipped.
struct FieldRuleWindows {
  std::function<void()> showInpDistribution;
};
FieldRuleWindows& fieldRuleWindows();

// Fills the rules' members of the shell's special-edit services (the passes
// and takeCaseCopies); the main window calls it at start-up.
void installFieldRules();

}  // namespace keld::app::fieldrules
