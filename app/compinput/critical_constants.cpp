/*
 * Reads five critical constants of the current component into text boxes and writes edited ones
 * back to the component record. Form_Load picks the unit labels and fills text, loaded and
 * hiddenZero; change then replaces a text and raises the global gbPropertyDataChanged. Form_Unload
 * stores only when that flag is up and the dialog was not cancelled. The store compares text with
 * loaded, so both must come from the same read, and giCurrentComponent must not move in between.
 */
#include "app/compinput/critical_constants.h"

#include "app/compinput/component_bank.h"
#include "app/compinput/component_state.h"
#include "app/streaminput/typed_number.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

std::int16_t criticalConstantItem(CriticalConstants::Box box) {
  const CompItems& it = compItems();
  switch (box) {
  case CriticalConstants::CriticalTemperature: return it.critTemperature;
  case CriticalConstants::CriticalPressure: return it.critPressure;
  case CriticalConstants::CriticalDensity: return it.critDensity;
  case CriticalConstants::AcentricFactor: return it.acentric;
  case CriticalConstants::DiffusionParameter: return it.diffusion;
  default: return -1;
  }
}

// The units position picks the labels: 1 gives °F, psi and lb/ft³; 2 gives °C, kgf/cm² and kg/m³;
// 3 and above give K, bar and kg/m³; 0 falls through to °C, bar and kg/m³.
void CriticalConstants::Form_Load(int u) {
  m_bLoading = true;
  unloaded = false;
  platform::BusyPointer busy;
  MainForm().StatusCaption("Loading Advanced Component Form");
  m_bCancelled = false;
  Caption = "Advanced Options - Component" + datamodel::signedNumberText(giCurrentComponent);
  const std::string& deg = gsDegreeSign;
  Label7 = u == 1 ? deg + "F" : u >= 3 ? "K" : deg + "C";
  Label8 = u == 1 ? "psi" : u == 2 ? "kgf/cm" + gsSquareSign : "bar";
  Label9 = u == 1 ? "lb/ft" + gsCubeSign : "kg/m" + gsCubeSign;
  sb_GetTheAdvCompValues();
  MainForm().StatusCaption("");
  m_bLoading = false;
}

void CriticalConstants::sb_GetTheAdvCompValues() {
  for (int b = 0; b < kBoxes; ++b) {
    const auto box = static_cast<Box>(b);
    const std::int16_t item = criticalConstantItem(box);
    const datamodel::ItemDataType v = inputValue(403, item, 0, giCurrentComponent);
    const std::string t = datamodel::trimBlanks(v.sStrVal());
    // 0 is a permitted acentric factor; for the others it means not given.
    const bool empty = t.empty() || t == "*" || (t == "0" && box != AcentricFactor);
    text[static_cast<std::size_t>(b)] = empty ? "" : generalNumberText(v.fFloatVal());
    // Such a box is shown empty and so equals its loaded text. Without this mark the store would
    // skip it and the 0 would stay in the record.
    hiddenZero[static_cast<std::size_t>(b)] = t == "0" && box != AcentricFactor;
    tag[static_cast<std::size_t>(b)] = glHelpIndex;
  }
  loaded = text;
}

void CriticalConstants::sb_StoreTheAdvCompValues() {
  for (int b = 0; b < kBoxes; ++b) {
    const std::int16_t item = criticalConstantItem(static_cast<Box>(b));
    const std::string& t = text[static_cast<std::size_t>(b)];
    // A box left as shown keeps the value as stored, with its own text; a
    // stored 0 of the four whose minimum lies above 0 becomes not given.
    if (t == loaded[static_cast<std::size_t>(b)] && !hiddenZero[static_cast<std::size_t>(b)])
      continue;
    const TypedNumber n = typedNumber(t);
    // An unreadable number affects its own box only: the message is shown and the loop goes on to
    // the remaining boxes.
    if (n.kind == TypedNumber::Invalid) {
      showInvalidInput();  // the held value stays
      continue;
    }
    if (n.kind == TypedNumber::Number)
      putValue(403, item, 0, giCurrentComponent, 0, n.value, datamodel::trimBlanks(t));
    else
      putValue(403, item, 0, giCurrentComponent, 0, 0, "");
  }
}

void CriticalConstants::change(Box box, const std::string& t) {
  if (box < 0 || box >= kBoxes) return;
  text[static_cast<std::size_t>(box)] = t;
  if (!m_bLoading) gbPropertyDataChanged = true;
}

void CriticalConstants::bOK_Click() { Form_Unload(); }

void CriticalConstants::bCancel_Click() {
  m_bCancelled = true;
  Form_Unload();
}

void CriticalConstants::Form_Unload() {
  if (unloaded) return;
  // Set before the store, so a second call returns at once and cannot store twice.
  unloaded = true;
  if (!m_bCancelled && gbPropertyDataChanged) {
    SetInputChanged(true);
    sb_StoreTheAdvCompValues();
  }
}

}  // namespace keld::app
