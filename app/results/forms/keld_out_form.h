#pragma once
// The detailed results window: on three pages the nozzle and pressure-drop
// tables with their charts, the detailed results averaged along the tubes,
// and the two-phase flow-pattern maps with the run's operating points. A
// view over app/results/menu's computations; its tag is "2", the results
// choice that opens it, so that a run closes it.
//
// Positions are twips. The controls of a page are children of its page of
// tabOutput, placed as if the tab control's own corner were their origin
// (the strip's height is taken off); the regime-label frames 1 to 11 lie on
// the window, over the tab control.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/graph.h"
#include "app/controls/message_hook.h"
#include "app/controls/spreadsheet.h"
#include "app/controls/tab_control.h"
#include "app/util/forms/standard_ops.h"

namespace keld::app::resultforms {

inline constexpr const char* kKeldOutDesignCaption = "KELD Output";
// The help topics of the two pages.
inline constexpr int kHelpTables = 3006, kHelpDetailedResults = 3010;
// The smallest outer size a user can give the window, twips.
inline constexpr int kMinWidthTwips = 10000, kMinHeightTwips = 5340;

class frmKELDOut final : public controls::Form, public forms::IStandardOps {
  Q_OBJECT
 public:
  frmKELDOut();

  controls::TabControl* tabOutput = nullptr;
  controls::Spreadsheet* spdTable = nullptr;
  std::array<controls::Graph*, 2> gphChart{};
  controls::Frame* fraTableOption = nullptr;
  std::vector<controls::OptionButton*> optTableOption;
  std::vector<controls::Label*> lblTableOption;
  controls::CommandButton* cmdChart = nullptr;
  controls::CommandButton* cmdFanCurve = nullptr;
  controls::CommandButton* cmdHelp = nullptr;
  controls::ComboBox* cmbUnits = nullptr;
  controls::Label* lblUnits = nullptr;
  controls::Label* Label1 = nullptr;
  controls::Label* lblWarn = nullptr;
  controls::Label* lblDetResults = nullptr;
  controls::Label* lblLabelNote = nullptr;
  controls::CommandButton* cmdDetResultsHelp = nullptr;
  controls::Frame* fraAveResults = nullptr;
  std::vector<controls::OptionButton*> rbAveResults;
  std::vector<controls::Label*> lblAveResults;
  controls::Frame* fraOptDetResults = nullptr;
  std::vector<controls::OptionButton*> rbDetResults;
  std::vector<controls::Label*> lblOptDetResults;
  std::array<controls::Graph*, 3> Graph1{};
  controls::Graph* Graph2 = nullptr;
  controls::Label* Label3 = nullptr;
  controls::Label* Label4 = nullptr;
  std::vector<controls::Frame*> Frame1;
  std::vector<controls::Label*> Label2;
  controls::MessageHook* mhSizeLim = nullptr;

  bool m_bSizing = false;
  std::int16_t m_iFlowOrientation = 0;
  std::int16_t m_iVerticalFlowMaps = 0;
  std::array<std::int16_t, 11> m_iQuantityHasData{};

  // Handlers.
  void Form_Resize() override;
  void cmbUnits_Click();
  void cmdHelp_Click();
  void cmdDetResultsHelp_Click();
  void cmdFanCurve_Click();
  void cmdChart_Click();
  void optTableOption_Click(int Index);
  void tabOutput_Click(int PreviousTab);
  void rbAveResults_Click(int Index);
  void rbDetResults_Click(int Index);
  void mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam);
  // Fits spdTable into the room the options frame and the help button leave.
  void sb_FitResultsGrid();

  // IStandardOps.
  bool CanCopy() override;
  bool CanPrint() override;
  bool CanSelectAll() override { return false; }
  void DoCopy() override;
  void DoPrint() override;
  void DoSelectAll() override {}

  // The units list's unit set (its position + 1; 0 without a selection).
  std::int16_t unitsChosen() const;
  // Places a control of a page in the tab control's twips.
  void placeOnPage(QWidget* control, int left, int top, int width, int height) const;
  // The same for a chart (its left, top, width and height, twips).
  static void placeTwips(QWidget* control, int left, int top, int width, int height);
  static int leftOf(const QWidget* w);
  static int topOf(const QWidget* w);
  static int widthOf(const QWidget* w);
  static int heightOf(const QWidget* w);

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void resizeEvent(QResizeEvent* event) override;
  // Ctrl+Tab and Ctrl+Shift+Tab from a control of the window turn its pages
  // (the frame's window list would take them otherwise).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void makeControls();
  void showTablesPage();
  void showDetailedResultsPage();
  void showFlowMapsPage();
  void commonHiding();
  void regimeLabel(int k, const char* caption, int top, int left);
  int stripTwips() const;
};

}  // namespace keld::app::resultforms
