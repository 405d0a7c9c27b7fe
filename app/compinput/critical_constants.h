#pragma once
// The critical constants of one component (fCompAdv) without the window:
// the five boxes, their unit labels and help contexts, and their store into
// the component record.

#include <array>
#include <cstdint>
#include <string>

namespace keld::app {

class CriticalConstants {
 public:
  // The boxes in form order.
  enum Box { CriticalTemperature, CriticalPressure, CriticalDensity, AcentricFactor,
             DiffusionParameter, kBoxes };

  // The load for giCurrentComponent with the units position the component
  // list shows.
  void Form_Load(int unitsPosition);
  void sb_GetTheAdvCompValues();
  void sb_StoreTheAdvCompValues();
  void change(Box box, const std::string& text);
  void bOK_Click();
  void bCancel_Click();
  void Form_Unload();

  std::string Caption;
  std::array<std::string, kBoxes> text;
  std::array<std::string, kBoxes> loaded;  // the texts the read showed
  std::array<bool, kBoxes> hiddenZero{};   // a stored 0 shown as an empty box
  std::array<std::int32_t, kBoxes> tag{};
  std::string Label7, Label8, Label9;  // temperature, pressure, density units
  bool m_bLoading = false;
  bool m_bCancelled = false;
  bool unloaded = false;
};

// The component record's item of a box.
std::int16_t criticalConstantItem(CriticalConstants::Box box);

}  // namespace keld::app
