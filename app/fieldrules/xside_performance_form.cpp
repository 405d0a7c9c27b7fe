// The whole-form rules of the X-side Performance form (tabbed form 6): one
// fin data tab per fin type, the fields of each fin performance data set by
// its format of input data, and the design targets by the simulation option.
// Tabs 1 to 4 hold the sets 1 to 4: label 0 the format, then label k with
// text box k - 1.

#include "app/fieldrules/rule_support.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"

namespace keld::app::fieldrules {

namespace {

constexpr std::int16_t kDesignTargetsTab = 5;

// The format items of the sets 1 to 4, on tabs 1 to 4.
struct FormatItem {
  std::int16_t record, item;
};
constexpr FormatItem kFormatItems[] = {{250, 3}, {250, 5}, {258, 1}, {258, 3}};

void labelsAndTexts(Container c, std::int16_t firstLabel, std::int16_t lastLabel, bool state) {
  for (std::int16_t l = firstLabel; l <= lastLabel; ++l)
    setDirect(c, ViewControl::Label, l, state);
  for (std::int16_t l = firstLabel; l <= lastLabel; ++l)
    setDirect(c, ViewControl::Text, static_cast<std::int16_t>(l - 1), state);
}

}  // namespace

void finFormatFields(Container c, std::int16_t format) {
  // The heat transfer coefficient scaling factor: the engine applies a
  // given factor to the set whatever its format, so it stays where it can
  // be seen and cleared.
  setDirect(c, ViewControl::Label, 12, true);
  setDirect(c, ViewControl::Text, 11, true);
  if (format > 1 && format <= 8) {
    // Two data points of htc and pd/row.
    labelsAndTexts(c, 2, 7, true);
  } else if (format > 8) {
    // The coefficients and exponents of the equations.
    labelsAndTexts(c, 8, 12, true);
  }
}

void xsidePerformanceFormRules(TabFormView* form) {
  // 1 and 2. As many fin data tabs as the case has fin types.
  for (std::int16_t t = 2; t <= 4; ++t)
    setTab(form, t, false);
  if (giRec110Field4 >= 2 && giRec110Field4 <= 4)
    for (std::int16_t t = 2; t <= giRec110Field4; ++t)
      setTab(form, t, true);
  // 3 and 4. The data fields of the four sets off, one index at a time
  // across the four containers.
  for (std::int16_t i = 2; i <= 12; ++i)
    for (std::int16_t t = 1; t <= 4; ++t)
      setDirect({form, t}, ViewControl::Label, i, false);
  for (std::int16_t i = 1; i <= 11; ++i)
    for (std::int16_t t = 1; t <= 4; ++t)
      setDirect({form, t}, ViewControl::Text, i, false);
  // 5 to 8. Each set by its own format, on a hidden tab too.
  for (std::int16_t t = 1; t <= 4; ++t) {
    const Container c{form, t};
    const FormatItem& f = kFormatItems[t - 1];
    const std::int16_t format = inputInt(f.record, f.item);
    // The identity of the data in the X-side user databank.
    if (format == 1) {
      setDirect(c, ViewControl::Label, 1, true);
      setDirect(c, ViewControl::Text, 0, true);
    }
    finFormatFields(c, format);
  }
  // 9 and 10. The required face velocity is read for simulation option 7
  // only, the required bundle pressure drop for option 8 only.
  const Container targets{form, kDesignTargetsTab};
  for (std::int16_t k = 0; k <= 1; ++k) {
    const bool on = giSimulationOption == 7 + k;
    setDirect(targets, ViewControl::Label, k, on);
    setDirect(targets, ViewControl::Text, k, on);
    setDirect(targets, ViewControl::Unit, k, on);
  }
}

}  // namespace keld::app::fieldrules
