// The whole-form rules of the Tubeside Options form (tabbed form 5), and the
// two field rules it shares with the item-change pass: the enhancement fields
// of tab 1 by the enhancement chosen and the fouling option fields of tab 2
// by the copy of the tube-side fouling option.

#include "app/fieldrules/rule_support.h"
#include "app/util/program_state.h"

namespace keld::app::fieldrules {

namespace {

constexpr std::int16_t kEnhancementTab = 1, kFoulingOptionsTab = 2;

void setRun(Container c, ViewControl kind, std::int16_t first, std::int16_t last, bool state) {
  for (std::int16_t i = first; i <= last; ++i)
    setDirect(c, kind, i, state);
}

// Label k goes with text box k - 2 on the enhancement tab.
void enhancementPair(Container c, std::int16_t label) {
  setDirect(c, ViewControl::Label, label, true);
  setDirect(c, ViewControl::Text, static_cast<std::int16_t>(label - 2), true);
}

// Label k goes with text box k - 1 on the fouling options tab.
void foulingPair(Container c, std::int16_t label) {
  setDirect(c, ViewControl::Label, label, true);
  setDirect(c, ViewControl::Text, static_cast<std::int16_t>(label - 1), true);
}

}  // namespace

void enhancementFields(TabFormView* form, std::int16_t v) {
  const Container t{form, kEnhancementTab};
  // Label 0 and list 0, the enhancement itself, are left alone.
  setRun(t, ViewControl::Label, 1, 13, false);
  setDirect(t, ViewControl::Combo, 1, false);
  setRun(t, ViewControl::Text, 0, 11, false);
  setRun(t, ViewControl::Unit, 0, 1, false);
  if (v == 1) {
    // The coefficient and friction multipliers and the enhanced passes.
    setRun(t, ViewControl::Label, 2, 5, true);
    setRun(t, ViewControl::Text, 0, 3, true);
  } else if (v == 2) {
    // The enhanced passes and the j and f data.
    setRun(t, ViewControl::Label, 4, 11, true);
    setRun(t, ViewControl::Text, 2, 9, true);
  } else if (v >= 3 && v <= 5) {
    // The engine enhances only the passes from the first to the last
    // enhanced pass whatever the enhancement, so those two apply to all.
    enhancementPair(t, 4);
    enhancementPair(t, 5);
    if (v == 3) {
      // The twisted tape's thickness and pitch.
      enhancementPair(t, 12);
      setDirect(t, ViewControl::Unit, 0, true);
      enhancementPair(t, 13);
      setDirect(t, ViewControl::Unit, 1, true);
    } else if (v == 5) {
      // Inserts: the intensity chooses the insert correlation.
      setDirect(t, ViewControl::Label, 1, true);
      setDirect(t, ViewControl::Combo, 1, true);
    }
  }
}

void foulingOptionFields(TabFormView* form) {
  const Container t{form, kFoulingOptionsTab};
  setRun(t, ViewControl::Label, 0, 10, false);
  setDirect(t, ViewControl::Combo, 0, false);
  setRun(t, ViewControl::Text, 0, 9, false);
  setRun(t, ViewControl::Unit, 0, 5, false);
  const std::int16_t option = giRec240Item1;
  if (option == 3) {
    // The fouling correlation: the fluid and the curve chosen.
    setDirect(t, ViewControl::Combo, 0, true);
    setDirect(t, ViewControl::Label, 0, true);
    foulingPair(t, 1);
  } else if (option >= 4 && option <= 7) {
    // The resistance and parameter pairs; only the resistances have units.
    for (std::int16_t label = 2; label <= 7; ++label) {
      foulingPair(t, label);
      if (label % 2 == 0) setDirect(t, ViewControl::Unit, static_cast<std::int16_t>(label / 2 - 1), true);
    }
  } else if (option == 8) {
    // A resistance per phase.
    for (std::int16_t label = 8; label <= 10; ++label) {
      foulingPair(t, label);
      setDirect(t, ViewControl::Unit, static_cast<std::int16_t>(label - 5), true);
    }
  }
}

void tubesideFormRules(TabFormView* form) {
  // Rows 1 to 8: the fouling option fields by the stored copy.
  foulingOptionFields(form);
  // Rows 9 and 10: the enhancement fields by the enhancement of the case.
  enhancementFields(form, inputInt(220, 1));
}

}  // namespace keld::app::fieldrules
