#pragma once
// The stream property table window fPropStre: the property curves of the
// current stream (giCurrentStream) at the current pressure level
// (giCurrentPressureLevel) in the grid Spread1, the enthalpy or heat-load
// choice with its flow rate, the vapour density or compressibility choice,
// the temperature-enthalpy rows of a single-phase stream, the phase
// enthalpies and molecular weights of a two-phase stream, the molecular
// weight and the diffusion coefficient. Shown modally; OK and the close box
// store, Cancel stores nothing; data given through the thermodynamics input
// window show read-only. The rules are app/streaminput's
// (stream_property_grid.h); this is the view over them.

#include <cstdint>
#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/spreadsheet.h"
#include "app/streaminput/stream_property_grid.h"

namespace keld::app::streamforms {

class fPropStre final : public controls::Form, public DiffusionCoefficientFrame {
  Q_OBJECT
 public:
  explicit fPropStre(QWidget* parent = nullptr);
  ~fPropStre() override;

  controls::Spreadsheet* Spread1 = nullptr;
  controls::Frame* frEnth = nullptr;
  controls::OptionButton *obEnth = nullptr, *obHeatLoad = nullptr;
  controls::Label *lFlowrate = nullptr, *lFlowUnits = nullptr;
  controls::TextBox* tbFlowrate = nullptr;
  controls::Frame* frDens = nullptr;
  controls::OptionButton *obDens = nullptr, *obComp = nullptr;
  controls::Frame* fraMolWeight = nullptr;
  controls::TextBox* tbMolWt = nullptr;
  controls::Frame* fraDiffusionCoefficient = nullptr;
  controls::Label *Label6 = nullptr, *lDiffusionCoeffUnits = nullptr, *Label9 = nullptr,
                  *lTempUnits = nullptr;
  controls::TextBox *tbDiffusionCoeff = nullptr, *tbTempForDiffusionCoeff = nullptr;
  controls::Frame* fraAdvanced = nullptr;
  controls::CommandButton *cmdNonNewtonian = nullptr, *cmdPhaseComponents = nullptr;
  controls::CheckBox *chkThx = nullptr, *chkPhaseEnthalpy = nullptr;
  controls::CommandButton *Com_PropertyGraph = nullptr, *Com_Help = nullptr, *bOK = nullptr,
                          *bCancel = nullptr;

  bool m_bLoading = false;
  bool m_bCancelled = false;
  bool m_bThxRowsShown = false;
  bool m_bPhaseComponents = false;
  bool m_bReadOnly = false;
  bool m_bThermoMessageShown = false;
  std::int32_t m_lCurrentRow = 1;
  datamodel::ItemDataType m_objWorkItem;  // reads the flow rate and molecular weight

  // ---- the grid (its rules in stream_property_grid.h) ----
  void sb_PutSpreadSheetCell(std::int16_t k, int row);
  void sb_InitSpreadSheet(int phase);
  void sb_DrawThxBorders();
  void sb_UpdateGraphButton(int col, int row);
  void Spread1_Change(int col, int row);
  void Spread1_Click(int col, int row);
  void Spread1_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
  void Spread1_KeyDown(int& keyCode, int& shift);
  void Spread1_KeyPress(int& keyAscii);
  // Stores the table and the four single values; false (with a message)
  // when a cell cannot be stored, nothing then changed.
  bool sb_StoreTheStreamSSValues();

  // ---- the window ----
  void sb_InitFlowrate();
  void sb_ToggleThxRows();
  void sb_ArrangeButtons(int phase);
  bool fn_IsThermoInputData();
  void Com_PropertyGraph_Click();
  void cmdPhaseComponents_Click();
  int phase() const { return phase_; }

  // ---- DiffusionCoefficientFrame ----
  void DiffusionCoeff(const std::string& text, std::int32_t helpIndex) override;
  void TempForDiffusionCoeff(const std::string& text, std::int32_t helpIndex) override;
  void DiffusionCoeffUnits(const std::string& caption) override;
  void TempUnits(const std::string& caption) override;

  // The window open now, if any (the property graph reads its grid).
  static fPropStre* current();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void textBox(controls::TextBox* box);
  void setRowName(int row, bool heatLoad, bool compressibility);
  void showRows(int first, int last, bool shown);
  void placeFrames();
  int gridBottom() const;
  int phase_ = 2;
  std::int16_t unitSet_ = 1;
  bool checking_ = false;
};

// Fills the property graph's seam: the graph window over the open table
// window's grid (its current row against the temperature row of its block).
void installStreamPropertyGraph();

// Shows the table window modally over `parent` for the current stream and
// level, with the caption its opener gives it.
void showStreamPropertyTable(const std::string& caption, QWidget* parent = nullptr);

}  // namespace keld::app::streamforms
