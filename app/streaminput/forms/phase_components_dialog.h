#pragma once
// The phase components dialog fPPPphaseComponents, "Phase Components": for
// the current stream and pressure level, the number of phase components,
// each one's identification, molecular weight and diffusion parameter, the
// composition basis, and each one's liquid and vapour fractions at the
// points of the stream property grid's enthalpy table (whose temperature and
// quality rows it copies). A modal dialog over app/streaminput's rules
// (phase_components.h): OK stores, Cancel and the close box store nothing.

#include <QDialog>
#include <array>
#include <cstdint>

#include "app/controls/controls.h"
#include "app/controls/spreadsheet.h"
#include "app/streaminput/phase_components.h"

namespace keld::app::streamforms {

class fPPPphaseComponents final : public QDialog {
  Q_OBJECT
 public:
  // `propertyGrid` is the table window's grid (rows 7 and 9 are read).
  explicit fPPPphaseComponents(const controls::Spreadsheet& propertyGrid,
                               QWidget* parent = nullptr);

  controls::Label* lblNumPhaseComponents = nullptr;
  controls::TextBox* txtNumPhaseComponents = nullptr;
  controls::Frame* fraComposition = nullptr;
  std::array<controls::OptionButton*, 2> optComposition{};
  controls::Spreadsheet* ssPhaseComponents = nullptr;
  controls::Spreadsheet* ssPhaseCompositions = nullptr;
  controls::CommandButton *bOK = nullptr, *bCancel = nullptr, *Com_Help = nullptr;

  std::int16_t m_iNumPhaseComponents = 0;
  std::int16_t NumberOfPhaseComponents() const { return m_iNumPhaseComponents; }
  void NumberOfPhaseComponents(std::int16_t n) { m_iNumPhaseComponents = n; }

  void sb_InitComponentsSpread();
  void sb_InitCompositionSpread();
  // OK: false (with the message) when the values cannot be stored, the
  // dialog then stays open.
  bool storeAndClose();

 private:
  void sb_ShowComponentRows();
  void sb_LoadPhaseData();
  void sb_SetCellsEditable(bool editable, controls::Spreadsheet& grid, int row, int firstCol,
                           int lastCol);
  void countChanged();
  PhaseComponentsData shown() const;
  const controls::Spreadsheet& propertyGrid_;
  PropertyLineTables tables_;
  int firstUnusable_ = 1;
  bool loading_ = false;
};

}  // namespace keld::app::streamforms
