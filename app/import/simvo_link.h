#pragma once
// The simulator case link apart from its window: SIVCurve (one heat curve,
// that is one stream through an exchanger), SIVExch (one exchanger
// operation with its curves) and SimvoLinkLogic, the decisions of the link
// dialog frmSVC (opening a case, listing its exchangers, the conditions
// grid's checks and OK). The simulator, its case objects and the PSF
// generator are outside objects reached by name through platform/dispatch.
//
// The conditions grid: column 1 the row captions, column 2 the unit labels,
// column c >= 3 curve c - 2; rows 1 inlet and 2 outlet stream name, 3 inlet
// and 4 outlet temperature, 5 to 7 the pressure levels, 8 "Known" or
// "Unknown" for the composition. Values held in the objects are in the
// simulator's units (degrees Celsius, kPa).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/import/simvo_preferences.h"
#include "platform/dispatch.h"
#include "platform/variant.h"

namespace keld::app::psf {

// A failure of a call on an outside object: its error number (429 for an
// object that cannot be created) and description.
struct SimvoError {
  std::int32_t number = 0;
  std::string description;
};
inline constexpr std::int32_t kCannotCreateObject = 429;

class SIVCurve {
 public:
  std::string InletStreamName, OutletStreamName;
  std::optional<double> InletTemperature;
  bool InletTemperatureKnown = false, InletTemperatureChanged = false;
  std::optional<double> InletPressure;
  bool InletPressureKnown = false, InletPressureChanged = false;
  std::optional<double> OutletTemperature;
  bool OutletTemperatureKnown = false, OutletTemperatureChanged = false;
  std::optional<double> OutletPressure;
  bool OutletPressureKnown = false, OutletPressureChanged = false;
  platform::Variant MassFlow = platform::Variant(false);
  bool MassFlowKnown = false, MassFlowChanged = false;
  bool CompositionKnown = false;
  std::optional<double> PressureLevel1;
  bool PressureLevel1Changed = false;
  std::optional<double> PressureLevel2;
  bool PressureLevel2Changed = false;
  std::optional<double> PressureLevel3;
  bool PressureLevel3Changed = false;
  std::string UniqueID;

  void Clear();
  // Fills the curve from a simulator heat curve; errors pass silently.
  void Copy(platform::Unknown* exchcurve);
  bool isReady() const;
  // The grid's current column: edited rows 3 to 7 read back; false when an
  // edited cell is empty or does not convert.
  bool ReadWorksheet(SimvoGrid& ssConditions, std::int16_t iUnits);
  // Writes the curve into the grid's current column, the unit labels into
  // column labelcol when it is 1 or more.
  bool TransferWorksheet(SimvoGrid& ssConditions, std::int16_t iUnits, int labelcol);

  // The fields by name, as the generator reaches them.
  using Field = std::variant<std::string SIVCurve::*, std::optional<double> SIVCurve::*,
                             bool SIVCurve::*, platform::Variant SIVCurve::*>;
  struct NamedField {
    const char* name;
    Field field;
  };
  static const std::vector<NamedField>& fields();
  platform::Variant get(const Field& f) const;
  platform::HResult put(const Field& f, const platform::Variant& value);
};

// A dispatch object over a curve: one property per field of SIVCurve.
platform::Ref<platform::Unknown> makeCurveObject(std::shared_ptr<SIVCurve> curve);
// A dispatch collection (Count, Item(1 ... Count)) of curve objects.
platform::Ref<platform::Unknown> makeCurveCollection(
    const std::vector<std::shared_ptr<SIVCurve>>& curves);

class SIVExch {
 public:
  std::vector<std::shared_ptr<SIVCurve>> Curves;  // curve k is element k - 1
  std::string Name;
  std::string UniqueID;

  void Change(int col, int row);
  bool ReadWorksheet(SimvoGrid& ssConditions, std::int16_t iUnits, int firstCol);
  // Has the generator "siv" & gsProgPrefix & "lnk.PSFFileGen" write the file;
  // Curves becomes the collection it hands back. A failure is shown.
  bool GeneratePSF(platform::Unknown* SimCase, const std::string& FileName, bool shellAndTube);
  void TransferWorksheet(SimvoGrid& ssConditions, std::int16_t iUnits);
  void Copy(platform::Unknown* exch, const std::string& suffix);
  bool isReady() const;
};

// The text of a value in a grid row (3 to 7) in unit set iUnits; empty for
// no value or a failure.
std::string fn_sFormatConditionCell(const std::optional<double>& value, int row,
                                    std::int16_t iUnits, std::string* unitLabel = nullptr);
// Reads one edited cell (the grid's current column, row `row`) back into the
// field, in the simulator's units; result false for an empty or bad text.
void sb_ReadConditionCell(SimvoGrid& ssConditions, int row, bool changed,
                          std::optional<double>& field, std::int16_t iUnits, bool& result);

// The program-wide simulator link object, set only while the program runs
// linked to a simulator case (never in this build; tests set it). Its
// members SimCase and SimvoExchangerName are read.
platform::Ref<platform::Unknown>& simulatorLinkObject();

// The outside steps of the link dialog.
struct SimvoLinkServices {
  std::function<void(const std::string&)> waitMessage;  // the wait window's text
  std::function<void()> waitShow;                       // centred, shown, repainted, one yield
  std::function<void()> waitUnload;
  std::function<void()> yield;
  std::function<void()> hide;       // the dialog hides (its modal show ends)
  std::function<void()> showAgain;  // the dialog is shown again
};

class SimvoLinkLogic {
 public:
  explicit SimvoLinkLogic(SimvoGrid& grid, SimvoLinkServices services = {});

  bool bSucceeded = false;
  bool ShellSideIsHot = false;

  bool Initialize(const std::string& FileName);
  void cmbExchangers_Click();
  void ssConditions_EditMode(int col, int row);
  void ssConditions_KeyUp();
  void ssConditions_Change();
  bool fn_bConditionsComplete(int col, int row) const;
  void cmdOK_Click();
  // The window unloads: the case is released.
  void Form_Unload();

  // sb_AddExchangers and fn_bIsExchangerOperation, for the window and tests.
  void sb_AddExchangers(platform::Unknown* flowsheet, const std::string& suffix);
  static bool fn_bIsExchangerOperation(platform::Unknown* operation);

  // ---- state the window shows ----
  std::string Caption;
  std::vector<std::string> cmbExchangers;
  int cmbExchangersIndex = -1;
  bool cmdOKEnabled = false;
  std::int16_t UnitSet() const { return units_; }
  const std::vector<SIVExch>& Exchangers() const { return exchangers_; }
  std::vector<SIVExch>& Exchangers() { return exchangers_; }
  platform::Unknown* OpenCase() const { return case_.get(); }

 private:
  void run(const std::function<void()>& step) const;
  SimvoGrid& grid_;
  SimvoLinkServices services_;
  std::vector<SIVExch> exchangers_;
  platform::Ref<platform::Unknown> case_;
  platform::Ref<platform::Unknown> simulator_;
  int curCol_ = 3, curRow_ = 3;
  bool restComplete_ = false;
  std::int16_t units_ = 1;
};

// Binds the object registered for the file's extension (the registry's
// file-class key) and hands it the path through its Load member.
platform::HResult bindFileObject(const std::string& path, platform::Ref<platform::Unknown>& out);

}  // namespace keld::app::psf
