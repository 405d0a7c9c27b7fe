// The whole-form rules of the Geometry form (tabbed form 1), and the two
// field rules it shares with the item-change pass: the tube fields by the
// number of fin types and the tube shape, and the material property fields.

#include "app/fieldrules/rule_support.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"

namespace keld::app::fieldrules {

namespace {

constexpr std::int16_t kTubesTab = 2, kMaterialsTab = 4, kPropertiesTab = 5, kDimensionsTab = 6;

// The item each field of the properties tab shows: the conductivity and
// density of the tubes, of fin types 1 to 4 and the header density.
struct PropertyItem {
  std::int16_t record, item;
};
constexpr PropertyItem kPropertyItems[] = {{141, 2}, {141, 3}, {141, 5}, {141, 6},
                                           {142, 2}, {142, 3}, {143, 2}, {143, 3},
                                           {143, 5}, {143, 6}, {142, 5}};

// The dimension fields of tube type n (1 to 4) on the dimensions tab, laid
// out in two columns.
constexpr std::int16_t kDimensionFields[4][3] = {{0, 2, 4}, {1, 3, 5}, {6, 8, 10}, {7, 9, 11}};

}  // namespace

namespace {

void tubeField(Container c, std::int16_t i, bool on, bool viaRange) {
  if (viaRange)
    setFieldRange(c, i, i, on);
  else
    setField(c, i, on);
}

}  // namespace

void tubeDiameterFields(TabFormView* form, bool viaRange) {
  const std::int16_t count = giRec110Field4;
  const bool round = giRec110Field5 == 0;
  const Container tubes{form, kTubesTab}, materials{form, kMaterialsTab};
  auto field = [&](Container c, std::int16_t i, bool on) { tubeField(c, i, on, viaRange); };
  // The diameters of tube types 2 to 4 (fields 4-5, 6-7, 8-9) apply to round
  // tubes, up to the number of fin types; those of type 1 (fields 2 and 3)
  // are read for every shape and stay on.
  for (std::int16_t n = 2; n <= 4; ++n) {
    const bool on = count >= n && round;
    field(tubes, static_cast<std::int16_t>(2 * n), on);
    field(tubes, static_cast<std::int16_t>(2 * n + 1), on);
  }
  if (viaRange) {
    // The list boxes 5 and 7 of the tube types, which this tab does not
    // carry: the range skips them.
    if (count >= 3) sb_SetItemsEnabled(tubes, 7, 7, false, false, false, true, false);
    if (count >= 2) sb_SetItemsEnabled(tubes, 5, 5, false, false, false, true, false);
  }
  // The materials of fin types 2 to 4 up to the number of fin types.
  for (std::int16_t k = 2; k <= 4; ++k) {
    const bool on = count >= k;
    if (viaRange) {
      sb_SetItemsEnabled(materials, k, k, true, false, false, true, on);
    } else {
      setDirect(materials, ViewControl::Label, k, on);
      setDirect(materials, ViewControl::Combo, k, on);
    }
  }
}

void tubeDimensionFields(TabFormView* form, bool viaRange) {
  const std::int16_t count = giRec110Field4;
  const bool round = giRec110Field5 == 0;
  const Container dimensions{form, kDimensionsTab};
  // The dimensions of each tube type in use apply to non-round tubes.
  for (std::int16_t n = 1; n <= 4; ++n) {
    const bool on = count >= n && !round;
    for (std::int16_t i : kDimensionFields[n - 1])
      tubeField(dimensions, i, on, viaRange);
  }
}

void tubeTypeFields(TabFormView* form, bool viaRange) {
  tubeDiameterFields(form, viaRange);
  tubeDimensionFields(form, viaRange);
}

void materialFields(TabFormView* form, std::int16_t a, std::int16_t b, bool userMaterial,
                    bool keepText1) {
  const Container properties{form, kPropertiesTab};
  for (std::int16_t f : {a, b}) {
    if (f < 0) continue;
    // A given conductivity or density is used whatever material is named,
    // so a field that holds one stays on where it can be seen and cleared.
    const PropertyItem& p = kPropertyItems[f];
    const bool on = userMaterial || holdsValue(p.record, p.item);
    if (!on && keepText1 && f == 1) {
      setDirect(properties, ViewControl::Label, f, false);
      setDirect(properties, ViewControl::Unit, f, false);
      continue;
    }
    setField(properties, f, on);
  }
}

void geometryFormRules(TabFormView* form) {
  // 1. The bundle tab: its rows and layout are read in every option.
  setTab(form, 0, true);
  // 2 to 4. The copies of record 110.
  const std::int16_t finTypes = inputInt(110, 4);
  giRec110Field4 = finTypes != 0 ? finTypes : std::int16_t{1};
  giRec110Field5 = inputInt(110, 5);
  giRec110Field6 = inputInt(110, 6);
  // 5. The field rows run outside basic and design mode.
  if (giBasicMode == 1 || giCalcMode == 1) return;
  // 6 to 12 and 19 to 23. The tube fields by the count and the shape.
  tubeTypeFields(form, true);
  // 13 to 18. The conductivity and density of each material that is the
  // user's own (code 1).
  // 13. The header density.
  materialFields(form, 10, -1, inputInt(142, 4) == 1, false);
  // 14. Fin type 4.
  materialFields(form, 8, 9, inputInt(143, 4) == 1, false);
  // 15. Fin type 3.
  materialFields(form, 6, 7, inputInt(143, 1) == 1, false);
  // 16. Fin type 2.
  materialFields(form, 4, 5, inputInt(142, 1) == 1, false);
  // 17. Fin type 1.
  materialFields(form, 2, 3, inputInt(141, 4) == 1, false);
  // 18. The tubes; text box 1 keeps its state when switched off.
  materialFields(form, 0, 1, inputInt(141, 1) == 1, true);
}

}  // namespace keld::app::fieldrules
