#pragma once
// The design window "KELD Design": a tab control of four tabs (Design
// Envelope, Design Data, Selected Design, Possible Designs) over the design
// chart, the screening's inputs and the alternative designs. The window
// implements the design procedures' view and owns them; what it shows is
// computed by app/design (design_chart.h, design_layout.h), the window only
// moves widgets and forwards events.
//
// Built so far: the tab control, the Envelope tab with its input frame,
// position entries, buttons, the chart and its pointer status, the zoom,
// grid and legend commands; the Possible Designs table and its sort.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/graph.h"
#include "app/controls/spreadsheet.h"
#include "app/controls/tab_control.h"
#include "app/design/design_chart.h"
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
  void beep() override;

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

 private:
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
  std::unique_ptr<DesignWindowModel> model_;
  design::AltDesignTable table_;
};

// The chart adapter filled from a computed design chart: line sets with
// their own x values, hidden points, colours, legend texts, titles and
// axis ends, then drawn.
void showDesignChart(controls::Graph& graph, const design::DesignChartPicture& picture);

}  // namespace keld::app::designforms
