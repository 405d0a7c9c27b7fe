// The item-change triggers of the formats of input data of the four fin
// performance data sets: the set's fields on the X-side Performance form
// follow the format at once, the formats 2 and 9 bring the note on the units
// of their htc and pd/row values, and a set whose data come from the X-side
// user databank opens that window, which copies the entry chosen into the set
// last named.

#include "app/fieldrules/rule_support.h"
#include "app/util/program_state.h"
#include "app/xsidedb/xside_databank_seam.h"
#include "platform/ui.h"

namespace keld::app::fieldrules {

namespace {

constexpr std::int16_t kXsidePerformanceForm = 6;

struct Member {
  std::int16_t record, item, tab, set;
  const char* title;
};
constexpr Member kMembers[] = {
    {250, 3, 1, 1, "1st. Fin Performance Data - Format of Input Data"},
    {250, 5, 2, 2, "2nd. Fin Performance Data - Format of Input Data"},
    {258, 1, 3, 3, "3rd. Fin Performance Data - Format of Input Data"},
    {258, 3, 4, 4, "4th. Fin Performance Data - Format of Input Data"},
};

}  // namespace

void finFormatTriggers(const datamodel::NewItemType& item, const datamodel::ItemDataType& value,
                       const std::string& unitsNote) {
  const std::int16_t format = value.iIntVal();
  // The fields first, for the member whose item changed.
  for (const Member& m : kMembers) {
    if (!is(item, m.record, m.item)) continue;
    // The identity of the databank entry (label 1, text box 0) is left as
    // it is.
    for (std::int16_t l = 2; l <= 12; ++l)
      setDirect({activeFormIf(kXsidePerformanceForm), m.tab}, ViewControl::Label, l, false);
    for (std::int16_t e = 1; e <= 11; ++e)
      setDirect({activeFormIf(kXsidePerformanceForm), m.tab}, ViewControl::Text, e, false);
    // The note is shown while the set's data fields are off.
    if (format == 2 || format == 9) platform::messageBox(unitsNote, m.title, platform::kMbOk);
    // The form may have gone while the box was shown: it is looked up again.
    finFormatFields({activeFormIf(kXsidePerformanceForm), m.tab}, format);
  }
  // Then the set the databank window fills, and the window.
  for (const Member& m : kMembers) {
    if (!is(item, m.record, m.item)) continue;
    giXsdbSource = m.set;
    if (format == 1) xsidedb::showXsideDatabank();
  }
}

}  // namespace keld::app::fieldrules
