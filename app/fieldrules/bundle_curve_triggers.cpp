// The last item-change triggers: the bundle's relative direction checks the
// tube-bundle input outside design mode, the number of elements across the
// bundle opens the X-side inlet distribution form, and a curve Reynolds
// number entered in the fin performance table raises the number of fin sets
// the deck writer writes.

#include "app/fieldrules/rule_support.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "app/util/services/bundle_layout.h"

namespace keld::app::fieldrules {

namespace {

// The fin sets the fin performance grid shows, one a column.
constexpr std::int16_t kGridFinSets = 20;
constexpr float kNoValue = 1E-05f;

// The number of the highest fin set (1 to 20) of the grid whose curve holds
// a Reynolds number, 0 when none does. Each record-710 card holds two points
// of a curve: the Reynolds numbers are its items 1 and 4.
std::int16_t highestCurveWithData() {
  datamodel::Item700DataTypes& block = *fn_obj700Data();
  const std::int32_t count = block.Count();
  for (std::int16_t f = kGridFinSets - 1; f >= 0; --f) {
    for (std::int32_t p = 0; p < count; ++p) {
      const auto& t = *block.Item(0, static_cast<std::int16_t>(p));
      if (t.iInpRecNum() != 710 || (t.iItemNumber() != 1 && t.iItemNumber() != 4)) continue;
      if (block.Item(f, static_cast<std::int16_t>(p))->fFloatVal() > kNoValue)
        return static_cast<std::int16_t>(f + 1);
    }
  }
  return 0;
}

}  // namespace

void bundleAndCurveTriggers(const datamodel::NewItemType& item,
                            const datamodel::ItemDataType& value) {
  if (is(item, 105, 5)) {
    // The bundle input is checked outside design mode; the check says what
    // it finds in its own boxes.
    if (giCalcMode >= 2) CheckBundleInput();
  } else if (is(item, 602, 2)) {
    // Whatever the number, the distribution over the elements is edited in
    // its own form.
    if (const auto& show = fieldRuleWindows().showInpDistribution) show();
  }
  // A curve value entered: the deck writer writes the fin sets up to the
  // highest one whose curve holds a Reynolds number. The grid hands on every
  // cell it stores, wherever its current cell stands, so the count follows
  // the data set and not the grid; it is never lowered.
  if (is(item, 710, 1) && value.fFloatVal() > kNoValue) {
    const std::int16_t highest = highestCurveWithData();
    if (highest > giNumberOfFins) giNumberOfFins = highest;
  }
}

}  // namespace keld::app::fieldrules
