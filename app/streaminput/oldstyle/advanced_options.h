#pragma once
// The advanced options of one stream data set (fPPPadvanced) without its
// window: the five modes (mixture, temperature range, diffusion
// coefficients, non-Newtonian, fuel and oxidants) with the groups each shows
// and their places, the values each group loads from the stream record of
// the current data set (stream giStream, level giPressureLevel), the T-h-x
// override grid with its override choice and enthalpy input, the field
// handlers, the check of an edited grid cell and the store on closing. The
// window mirrors `fields` after each call and passes the user's edits in.
//
// A mode stores only the groups it shows: the others hold nothing on the
// form, and writing them would wipe limits, methods, curves and shear data
// that another mode or the stream property table owns. A list without a
// selection (a stored code beyond its entries) stores the held value.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/streaminput/header_panel.h"

namespace keld::app {

// The modes, as fPPP's Advanced button sets them.
inline constexpr std::int16_t kAdvanceMixture = 1, kAdvanceTemperatureRange = 2,
                              kAdvanceDiffusion = 3, kAdvanceNonNewtonian = 4, kAdvanceFuel = 5;
// The mode the form opens in next: kept while the program runs.
std::int16_t& advanceType();

// The engine's own VLE methods, in code order.
inline constexpr std::array<const char*, 9> kVleMethods = {
    "IDEAL", "S.R.K.", "WILSON A", "UNIFAC", "P-ROBINSON", "RKS(API)", "L.K.P.", "UNIQUAC",
    "UNIFAC-LLE"};

// Help contexts of the form.
inline constexpr std::int32_t kAdvancedMixtureHelp = 25504, kAdvancedRangeHelp = 25505,
                              kAdvancedNonNewtonianHelp = 508, kAdvancedOtherHelp = 1,
                              kAdvancedHelpButtonHelp = 103, kThxTemperatureHelp = 117,
                              kThxQualityHelp = 118;

// The designed heights of the groups and the buttons, twips.
inline constexpr int kAdvancedTop = 120, kAdvancedGap = 105, kAdvancedButtonHeight = 375,
                     kLimitsHeight = 1095, kMethodsHeight = 1095, kOverrideHeight = 2295,
                     kEnthalpyHeight = 1455, kDiffusionHeight = 1455, kShearHeight = 1695,
                     kFuelHeight = 855;

// The grid's rows 1 to 3 (the curves 321, 322, 323) and their points.
struct ThxGrid {
  std::vector<std::string> header;               // "Point 1" ... over columns 2 on
  std::array<std::string, 3> label, units;       // columns 0 and 1
  std::array<std::vector<std::string>, 3> cells; // the points of each row
  std::array<bool, 3> locked{};                  // a row not open for input
  bool enabled = false;
  bool grey = true;  // text and grid lines RGB(175, 175, 175)
};

// Everything of the form a user sees, in the form's control names.
struct AdvancedFields {
  std::string caption = "Advanced";
  // Groups shown and their tops (twips).
  bool fraTemperatureLimits = false, fraMethods = false, fraOverride = false, frEnth = false,
       fraDiffusionCoefficient = false, fraShearRate = false, fraFuel = false,
       cmdComponents = false, cmdComposition = false;
  int limitsTop = kAdvancedTop, methodsTop = kAdvancedTop, overrideTop = kAdvancedTop,
      enthalpyTop = kAdvancedTop, diffusionTop = kAdvancedTop, shearTop = kAdvancedTop,
      fuelTop = kAdvancedTop, bOKTop = kAdvancedTop, formHeight = 0;
  // Temperature limits.
  std::string Txt_LowerTemp, Txt_UpperTemp, Label7, Label8;
  // Methods.
  ListState Com_VLE, Com_Mixing;
  // Override and enthalpy input.
  ListState ddlThx;
  ThxGrid grid;
  bool obEnth = true, obHeatLoad = false, flowEnabled = false;
  std::string tbFlowrate, lFlowUnits = "kg/h";
  // Diffusion coefficient.
  std::string tbDiffusionCoeff, tbTempForDiffusionCoeff, lDiffusionCoeffUnits, lTempUnits;
  // Shear rate.
  std::string txtRefShearRate, txtLowerShearRateExp, txtHigherShearRateExp,
      lblUnitsRefShearRate = "per second";
  // The help contexts the fields' Tags hold.
  std::int32_t Txt_LowerTempTag = 0, Txt_UpperTempTag = 0, Com_VLETag = 0, Com_MixingTag = 0,
               ddlThxTag = 0, tbFlowrateTag = 0, tbDiffusionCoeffTag = 0,
               tbTempForDiffusionCoeffTag = 0, txtRefShearRateTag = 0,
               txtLowerShearRateExpTag = 0, txtHigherShearRateExpTag = 0;
};

class AdvancedOptions {
 public:
  // Form_Load in the mode advanceType() holds, for the current data set;
  // false (after a message) for a stream or level the tables cannot hold:
  // the form does not open.
  bool Form_Load();
  // The unload: stores unless cancelled or nothing was changed.
  void Form_Unload();
  void bOK_Click() { Form_Unload(); }
  void bCancel_Click() {
    m_bCancelled = true;
    Form_Unload();
  }
  void sb_StoreTheAdvStreamValues();
  // bHelp's topic in the mode.
  std::int32_t helpTopic() const;

  // Field handlers. A text box's change: `shear` for the three shear boxes,
  // which mark the input changed also while loading.
  void textChanged(std::string& field, const std::string& text, bool shear = false);
  void Com_VLE_Click(int index);
  void Com_Mixing_Click(int index);
  void ddlThx_Click(int index);
  void obEnth_Click();
  void obHeatLoad_Click();
  // An edited cell (grid column from 2, row 1 to 3): the text to show.
  std::string Spread1_Change(int col, int row, const std::string& text);
  // F1 in a grid row.
  static std::int32_t gridHelp(int row) { return row == 3 ? kThxQualityHelp : kThxTemperatureHelp; }

  AdvancedFields fields;
  std::int16_t m_iAdvanceType = 0;
  bool m_bLoading = false;
  bool m_bCancelled = false;
  bool m_bDiffusionOption = false;

 private:
  void sb_GetTemperatureLimitsFrame();
  void sb_GetMethodsFrame();
  void sb_GetShearRateFrame();
  void sb_GetThxOverrideFrame();
  void sb_InitDiffusionCoefficientFrame();
  void applyOverride(int position);
  void relabelEnthalpyRow();
  void storeOverrideRows();
  std::int16_t unitSet_ = 1;
  // The texts as loaded: a field left so is not written, a cell left so
  // keeps its stored value.
  struct Loaded {
    std::string lower, upper, flow, diffusion, diffusionTemperature, shear, lowerExponent,
        upperExponent;
  } loaded_;
  std::array<std::vector<std::string>, 3> loadedCells_;
};

}  // namespace keld::app
