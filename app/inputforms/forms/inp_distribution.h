#pragma once
// The X-side inlet distribution form: two grids over the elements of the
// bundle face (a row per element along the bundle, the top row the last, a
// column per element across), the mass flow of each element as a percentage
// of the total with a running total, and its inlet temperature. Multiple
// Entry repeats the entry along the walk from the bottom-left cell; OK and
// the form's deactivation store the grids as the runs of records 603 and 604
// (app/inputforms/distribution.h). One instance, a child window of the
// main window's document area, made on first use through the maker the main
// window installs.

#include <cstdint>
#include <functional>
#include <string>

#include "app/controls/control_array.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/spreadsheet.h"
#include "app/inputforms/distribution.h"

namespace keld::app::tabforms {

class InpDistribution : public controls::Form {
  Q_OBJECT
 public:
  explicit InpDistribution(QWidget* parent = nullptr);
  ~InpDistribution() override;

  // The controls of a load (null while the form is not loaded).
  controls::Label* Label4 = nullptr;
  controls::Label* Label5 = nullptr;
  controls::Spreadsheet* ssMassFluxDist = nullptr;
  controls::Spreadsheet* ssTempDist = nullptr;
  controls::Label* Lab_Flux = nullptr;
  controls::Label* Lab_Temperature = nullptr;
  controls::CommandButton* cmdMultiEntry(int index) const;
  controls::Label* Label6 = nullptr;
  controls::Label* lblTotalFlow = nullptr;
  controls::TextBox* txtTotalFlow = nullptr;
  controls::CommandButton* cmdDistOK = nullptr;
  controls::Label* lblDist1 = nullptr;
  controls::TextBox* txtElementsAlongBundle = nullptr;
  controls::Label* lblDist2 = nullptr;
  controls::TextBox* txtElementsAcrossBundle = nullptr;
  controls::Label* Label7 = nullptr;
  controls::ComboBox* cmbDistUnits = nullptr;

  bool mbChanged = false;
  bool mbFirstKey = false;
  std::int16_t miElementsAlong = 1, miElementsAcross = 1;
  bool mbStoreFailed = false;
  std::string msLastEntry;
  std::int16_t miEntryRow = 0, miEntryCol = 0;

  // The handlers, public so that the tests reach them as the controls do.
  void ssMassFluxDist_GotFocus() { mbFirstKey = true; }
  void ssTempDist_GotFocus() { mbFirstKey = true; }
  void ssMassFluxDist_KeyDown(int& KeyCode, int& Shift);
  void ssTempDist_KeyDown(int& KeyCode, int& Shift);
  void ssMassFluxDist_KeyPress(int& KeyAscii) { gridKeyPress(*ssMassFluxDist, KeyAscii); }
  void ssTempDist_KeyPress(int& KeyAscii) { gridKeyPress(*ssTempDist, KeyAscii); }
  void ssMassFluxDist_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
  void cmdMultiEntry_Click(int Index);
  void cmdDistOK_Click();

  // The grids as elements (a along, c across), and back.
  DistributionGrid gridElements(const controls::Spreadsheet& grid) const;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_Deactivate() override;
  void Form_Paint() {}

 private:
  void buildControls();
  void sb_SetupDistributionGrids();
  void sb_LoadDistributionGrids();
  void sb_StoreDistributionGrids();
  void setUpGrid(controls::Spreadsheet& grid);
  void gridKeyPress(controls::Spreadsheet& grid, int& KeyAscii);
  template <class F> void guarded(const char* handler, F&& f);
  std::unique_ptr<controls::ControlArray<controls::CommandButton>> multiEntry_;
  // Counts the loads, so a deferred unload leaves a later load alone.
  std::uint64_t loads_ = 0;
};

// The help lines under the grids.
inline constexpr const char* kDistributionHelp =
    "Click twice in a cell and type in a value.\r"
    "For repeated values use 'Multiple Entry'.\r"
    "Click 'OK' when complete.";

using InpDistributionMaker = std::function<InpDistribution*()>;
// Installs the maker of the form (nullptr: none); returns the old one.
InpDistributionMaker setInpDistributionMaker(InpDistributionMaker maker);
// The form's single instance, made by the maker on first use; null without
// a maker.
InpDistribution* InpDistributionForm();
// Loads the form and shows it modelessly, or brings it to the front.
void showInpDistribution();

}  // namespace keld::app::tabforms
