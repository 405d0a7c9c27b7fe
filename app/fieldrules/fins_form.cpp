// The whole-form rules of the Fins form (tabbed form 2), and the fields of
// one fin type by its type code, which the item-change pass applies too.
// Tab k holds fin type k + 1; label n + 1 goes with text box n.

#include "app/fieldrules/rule_support.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"

namespace keld::app::fieldrules {

namespace {

// The codes of a fin type's rows: P the code without fin dimensions, Q the
// serrated fin, H the last code of the plain dimensions, D1 and D2 the codes
// without the non-round outline, S the first code beyond the short ones.
// Fin type 1 numbers its codes one higher than the others.
struct Codes {
  std::int16_t P, Q, H, D1, D2, S;
};
constexpr Codes kFirstType{8, 9, 10, 7, 8, 4};
constexpr Codes kOtherTypes{7, 8, 9, 6, 7, 3};

// The type records of tabs 0 to 3.
constexpr std::int16_t kTypeRecords[] = {111, 114, 116, 118};

void fieldGroup(Container c, std::int16_t firstLabel, std::int16_t lastLabel,
                std::int16_t firstUnit, std::int16_t lastUnit, bool state) {
  for (std::int16_t l = firstLabel; l <= lastLabel; ++l)
    setDirect(c, ViewControl::Label, l, state);
  for (std::int16_t l = firstLabel; l <= lastLabel; ++l)
    setDirect(c, ViewControl::Text, static_cast<std::int16_t>(l - 1), state);
  for (std::int16_t u = firstUnit; u <= lastUnit; ++u)
    setDirect(c, ViewControl::Unit, u, state);
}

}  // namespace

void finTypeFields(Container c, int member, std::int16_t v) {
  const Codes& k = member == 0 ? kFirstType : kOtherTypes;
  const bool shortCode = v < k.S || v == k.D1 || v == k.D2;
  // Activation rows 3 and 10.1, change row 1: every loaded field but
  // label 0, the type itself, off.
  clearFields(c, 1);
  // 4 and 10.2, change row 2: the last row of the type, while the case has
  // more types than this one, in every calculation mode; fin type 4 is the
  // last and has none.
  if (member < 3) {
    const bool on = giRec110Field4 > member + 1;
    setDirect(c, ViewControl::Label, 1, on);
    setDirect(c, ViewControl::Text, 0, on);
  }
  // Fin types 2 to 4 have no fields for the codes from 15 on (10.3 to 10.7
  // test it; the change ends its block).
  if (member > 0 && v >= 15) return;
  // 5 and 10.3, change row 3: the fin dimensions.
  if (v != k.P) {
    fieldGroup(c, 2, 5, 0, 3, true);
    // 5.1 and 10.3.1, 3.1: the segment width of a serrated fin under
    // X-side method 3 (this databank keeps it in the stud width field and
    // has no control there: skipped).
    if (v == k.Q && giRec110Field6 == 3) fieldGroup(c, 12, 12, 8, 8, true);
  }
  // 6 and 10.4, change row 4: the studs.
  if (v > k.H) {
    fieldGroup(c, 6, 7, 4, 4, true);
    fieldGroup(c, 5, 5, 3, 3, false);
  }
  // 9 and 10.5 with 9.1 and 10.5.1, change rows 5 and 5.1: the outline of
  // the fin on non-round tubes.
  if (v <= k.H && giBasicMode == 0 && giRec110Field5 > 0 && v != k.D1 && v != k.D2) {
    fieldGroup(c, 8, 10, 5, 7, true);
    fieldGroup(c, 5, 5, 3, 3, false);
    if (shortCode) fieldGroup(c, 10, 10, 7, 7, false);
  }
  // 7 and 10.6, change row 6: the root diameter does not apply to the short
  // codes.
  if (shortCode) fieldGroup(c, 5, 5, 3, 3, false);
  // 8 and 10.7, change row 7: the area scaling factor, read for every code
  // and in every calculation mode, outside basic mode.
  if (giBasicMode != 1) {
    setDirect(c, ViewControl::Label, 11, true);
    setDirect(c, ViewControl::Text, 10, true);
  }
}

void finsFormRules(TabFormView* form) {
  // 1 and 2. As many fin type tabs as the case has fin types.
  setTab(form, 1, false);
  setTab(form, 2, false);
  setTab(form, 3, false);
  if (giBasicMode != 1) {
    for (std::int16_t t = 1; t <= 3; ++t)
      if (giRec110Field4 >= 2 && giRec110Field4 <= 4 && t < giRec110Field4) setTab(form, t, true);
  }
  // 3 to 9. The first fin type.
  finTypeFields({form, 0}, 0, inputInt(kTypeRecords[0], 1));
  // 10. Fin types 2 to 4, outside design and basic mode; otherwise their
  // fields keep their states.
  if (giCalcMode >= 2 && giBasicMode == 0)
    for (int member = 1; member <= 3; ++member)
      finTypeFields({form, static_cast<std::int16_t>(member)}, member,
                    inputInt(kTypeRecords[member], 1));
}

}  // namespace keld::app::fieldrules
