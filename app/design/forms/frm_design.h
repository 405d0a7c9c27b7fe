#pragma once
// The design window "KELD Design": a tab control of four tabs (Design
// Envelope, Design Data, Selected Design, Possible Designs) over the design
// chart, the screening's inputs and the alternative designs. The window
// implements the design procedures' view and owns them; what it shows is
// computed by app/design (design_chart.h, design_layout.h), the window only
// moves widgets and forwards events.
//
// The load (Show loads it) reads the case's unit sets, runs a changed case,
// reads the design parameters and the design data file and enters the
// Envelope tab; the size-limit hook holds the window at its minimum size and
// lays it out once when the user ends a move or size.

#include <QPointer>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/graph.h"
#include "app/controls/message_hook.h"
#include "app/controls/spreadsheet.h"
#include "app/controls/tab_control.h"
#include "app/design/design_chart.h"
#include "app/design/design_layout.h"
#include "app/design/design_window_model.h"

namespace keld::app::designforms {

class frmDesign : public controls::Form, public DesignWindowView {
  Q_OBJECT
 public:
  explicit frmDesign(DesignServices services, QWidget* parent = nullptr);
  ~frmDesign() override;

  // ---- DesignWindowView ----
  std::string text(DesignBox box, int index) const override;
  void setText(DesignBox box, int index, const std::string& text) override;
  void select(DesignBox box, int index, int start, int length) override;
  int Check1() const override;
  void Combo1Clear() override;
  void Combo1AddItem(const std::string& item) override;
  void Combo1Enabled(bool enabled) override;
  std::string lblDesFanUnit0() const override;
  void cmdDcApplyEnabled(bool enabled) override;
  void cmdDcParamCaption(const std::string& caption) override;
  void cmdDcParamVisible(bool visible) override;
  void Combo1Text(const std::string& text) override;
  void beep() override;

  // The load runs and has not ended: the results dispatcher neither loads
  // the window again nor shows it.
  bool loading() const { return m_bLoading; }
  bool m_bSkipResize = false;
  // Made by the first load.
  QPointer<controls::MessageHook> mhSizeLim;
  // 36 the minimum size, 561 a move or size starts, 562 it ends (one layout).
  void mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam);
  void Form_Resize() override;

  // Help on the tab selected: 3011 to 3013 for tabs 0 to 2, 3014 else.
  void cmdDesOutHelp_Click();
  // Shows the controls of the tab selected (0, 2 or 3 so far; 1 shows none).
  void tabDesign_Click(int PreviousTab);
  // ---- the chart ----
  void sb_DesignGraph();
  void gphDc_MouseMove(int buttons, double x, double y);
  // A click selects the design under the pointer: the checks of fans, bays
  // and bundles, the Selected Design tab. A click outside the axes or the
  // candidates' lengths, or one whose checks fail, leaves tabs 2 and 3
  // disabled.
  void gphDc_Click(int buttons, double x, double y);
  // Calculate: the design from the typed width and/or tube length.
  void cmdDcParam_Click();
  float m_fExchWidth = 0, m_fTubeLength = 0;
  // Apply a changed flow orientation, number of rows or passes: refused
  // entries before anything is asked or stored, a confirmed change written
  // into the case and run with the window hidden, then the screening again.
  void cmdDcApply_Click();
  std::int16_t m_iAppliedFlowIndex = 0, m_iAppliedPasses = 0, m_iAppliedRows = 0;
  void cmdDcZoom_Click();
  void cmdDcGrid_Click();
  void Command2_Click();
  // Simulate the selected design (design 1).
  void cmdDcSim_Click();
  // ---- the design data panel ----
  void cmdFanDefaults_Click();
  void Combo1_Click();
  // ---- printing and simulating from tabs 2 and 3 ----
  // The window printed without its three buttons, which come back whatever
  // the print did; a failed print says so.
  void cmdDesOutPrint_Click();
  // The window printed without "&Simulate" and "&Print".
  void Command4_Click();
  // Simulates the design whose number column 0 of the active row shows
  // (design 1 when no row is active).
  void Command3_Click();
  // ---- the alternative designs table ----
  void sb_SS_AltDesign();
  void cmdDesTable_Click(int Index);

  DesignWindowModel& model() { return *model_; }
  design::DesignChartState chart;

  controls::TabControl* tabDesign = nullptr;
  controls::CommandButton* cmdDesOutHelp = nullptr;
  controls::Graph* gphDc = nullptr;
  controls::Frame* fraDcInput = nullptr;
  controls::Label* lblDcFlow = nullptr;
  controls::ComboBox* cmbDcFlow = nullptr;
  std::array<controls::Label*, 2> lblDcBundle{}, lblDcPos{}, lblDcPosUnits{};
  std::array<controls::TextBox*, 2> txtDcBundle{}, txtDcPos{};
  controls::CommandButton *cmdDcApply = nullptr, *cmdDcParam = nullptr, *cmdDcZoom = nullptr,
                          *cmdDcGrid = nullptr, *Command2 = nullptr;
  controls::Label* lblDcStatus = nullptr;
  controls::Frame *fraDesDataIn = nullptr, *fraDesFanDia = nullptr, *fraFanDB = nullptr;
  std::array<controls::Label*, 7> lblDesDataIn{}, lblDesUnitIn{};
  std::array<controls::TextBox*, 7> txtDesDataIn{};
  std::array<controls::TextBox*, 4> txtDesFanDia{};
  std::array<controls::Label*, 4> lblDesFanUnit{};
  controls::CommandButton *Command1 = nullptr, *cmdFanDefaults = nullptr;
  controls::Label *lblFanDB = nullptr, *Label1 = nullptr;
  controls::ComboBox* Combo1 = nullptr;
  controls::CheckBox* Check1Box = nullptr;  // Check1, "&Save to databank"
  controls::TextBox* Text1 = nullptr;
  // Ticked, the identity entry is enabled; cleared or grey, disabled.
  void Check1_Click();
  controls::Frame* fraDesDataOut = nullptr;
  std::array<controls::Label*, 12> lblDesDataOut{}, lblDesOutUnits{};
  std::array<controls::TextBox*, 12> txtDesDataOut{};
  controls::CommandButton *cmdDcSim = nullptr, *cmdDesOutPrint = nullptr;
  controls::Label* Label2 = nullptr;
  controls::CommandButton *Command3 = nullptr, *Command4 = nullptr;
  std::array<controls::CommandButton*, design::kAltDesignColumns> cmdDesTable{};
  controls::Spreadsheet* spdAltDesign = nullptr;
  std::int16_t m_iUnitSet = 1;

 protected:
  void Form_Load() override;

 private:
  // Shows the controls of the tab and hides the others'.
  void showTabControls(int tab);
  // The window printed as a document of this name; false when it failed,
  // after a box saying so.
  bool printWindow(const std::string& name);
  void designDataUnits();
  void placeTabControl(design::TwipSize size);
  design::TwipSize tabSize_;
  void drawChart(const design::DesignChartPicture& picture);
  // The checks and results of the selected point; false, with tabs 2 and 3
  // disabled, when a check stopped or a calculation failed.
  bool checkSelectedPoint();
  void selectedTabsEnabled(bool enabled);
  void layOutEnvelope();
  void layOutSelectedDesign();
  void buildDesignData();
  // The entry a design procedure names, or null.
  controls::TextBox* box(DesignBox box, int index);

  DesignServices services_;
  bool m_bLoading = false;
  std::unique_ptr<DesignWindowModel> model_;
  design::AltDesignTable table_;
};

// The chart adapter filled from a computed design chart: line sets with
// their own x values, hidden points, colours, legend texts, titles and
// axis ends, then drawn.
void showDesignChart(controls::Graph& graph, const design::DesignChartPicture& picture);

}  // namespace keld::app::designforms
