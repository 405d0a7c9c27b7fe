#pragma once
// The advanced options window of a stream data set, fPPPadvanced: modal,
// a thin view over AdvancedOptions (app/streaminput/oldstyle). It opens in the mode
// advanceType() holds, for the data set giStream and giPressureLevel name.

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/spreadsheet.h"
#include "app/controls/timer.h"
#include "app/streaminput/oldstyle/advanced_options.h"

namespace keld::app::oldstyleforms {

class fPPPadvanced : public controls::Form {
  Q_OBJECT
 public:
  explicit fPPPadvanced(QWidget* parent = nullptr);

  controls::Frame *fraTemperatureLimits, *fraMethods, *fraOverride, *frEnth,
      *fraDiffusionCoefficient, *fraShearRate, *fraFuel;
  controls::TextBox *Txt_LowerTemp, *Txt_UpperTemp, *tbFlowrate, *tbDiffusionCoeff,
      *tbTempForDiffusionCoeff, *txtRefShearRate, *txtLowerShearRateExp, *txtHigherShearRateExp;
  controls::Label *lLowerTemp, *lUpperTemp, *Label7, *Label8, *lMixing, *lVLE, *lFlowrate,
      *lFlowUnits, *lDiffusionCoeff, *lDiffusionCoeffUnits, *lTempForDiffusionCoeff, *lTempUnits,
      *lRefShearRate, *lLowerShearRateExp, *lHigherShearRateExp, *lblUnitsRefShearRate,
      *lblUnitsLowerShearRateExp, *lblUnitsHigherShearRateExp;
  controls::ComboBox *Com_Mixing, *Com_VLE, *ddlThx;
  controls::Spreadsheet* Spread1;
  controls::OptionButton *obEnth, *obHeatLoad;
  controls::CommandButton *cmdComponents, *cmdComposition, *bOK, *bCancel, *bHelp;
  controls::TimerControl* Timer1;

  AdvancedOptions form;
  // The load refused the data set: the window does not open.
  bool refused = false;

  void showFields();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void showGrid();
  void centre();
  bool syncing_ = false;
};

// Fills the stream windows' seams for the advanced options window: its
// mode and its modal showing.
void installAdvancedOptions();
// Shows the window modally in the mode advanceType() holds.
void showAdvancedOptions(QWidget* parent = nullptr);

}  // namespace keld::app::oldstyleforms
