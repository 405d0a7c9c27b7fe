#pragma once
// The results spreadsheet window: one results table in a spreadsheet, the
// unit list, two title boxes and the buttons its table class shows. The
// window lays its controls out in two rows above the bottom edge, keeps its
// minimum size through the message hook (no layout while the user drags
// its frame, one when the drag ends) and sends every button to the table
// class of its mode (app/propoutput). The main window's Copy and
// Print reach it through IStandardOps.
//
// The tables drive the window through view(), the ResultsSpreadWindow
// over its controls; the window variables of the property output hold that
// view and are cleared when the window unloads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/message_hook.h"
#include "app/controls/spreadsheet.h"
#include "app/propoutput/spread_utils.h"
#include "app/propoutput/spread_view.h"
#include "app/propoutput/stream_commands.h"
#include "app/util/forms/standard_ops.h"

namespace keld::app::propoutput {

class fVranSpread final : public controls::Form, public forms::IStandardOps {
  Q_OBJECT
 public:
  fVranSpread();
  ~fVranSpread() override;

  controls::Spreadsheet* ssVranSpread = nullptr;
  controls::ComboBox* ComboUnits = nullptr;
  controls::TextBox* tbTitle = nullptr;
  controls::TextBox* tbAnotherTitle = nullptr;
  controls::CommandButton* bClose = nullptr;
  controls::CommandButton* bCancel = nullptr;
  controls::CommandButton* bPlot = nullptr;
  controls::CommandButton* bMorePoints = nullptr;
  controls::CommandButton* bFewerPoints = nullptr;
  controls::CommandButton* bNextStream = nullptr;
  controls::CommandButton* bPrevStream = nullptr;
  controls::CommandButton* bNextPressure = nullptr;
  controls::CommandButton* bPrevPressure = nullptr;
  controls::CommandButton* bRedistributors = nullptr;
  controls::MessageHook* mhSizeLim = nullptr;

  // Set by the opener before the window loads.
  void SSMaxRows(std::int16_t rows) { ssMaxRows_ = rows; }
  void SSMaxCols(std::int16_t cols);
  void DesignNumber(int index, std::int16_t number);
  std::shared_ptr<NORVSpreadUtils> NORVSpread() const { return norvSpread_; }
  void NORVSpread(std::shared_ptr<NORVSpreadUtils> table) { norvSpread_ = std::move(table); }
  std::int16_t WidthColumn0() const { return widthColumn0_; }
  void WidthColumn0(std::int16_t v) { widthColumn0_ = v; }
  std::int16_t UNITS() const { return units_; }
  void UNITS(std::int16_t v) { units_ = v; }

  // Fits the sheet's visible columns and rows to the window, never below one.
  void VisibleColsAndRows();
  // What the tables drive.
  ResultsSpreadWindow& view();
  // The mode and stream state copied at load.
  SpreadWindowState& state() { return state_; }
  // The minimum width of the mode, twips (the height is 3500).
  int minimumWidth() const { return minWidth_; }
  bool sizing() const { return sizing_; }

  void bNextStream_Click();
  void bPrevStream_Click();
  void bNextPressure_Click();
  void bPrevPressure_Click();
  void bPlot_Click();
  void bClose_Click();
  void bCancel_Click();
  void ComboUnits_Click();
  void bFewerPoints_Click();
  void bMorePoints_Click();
  void bRedistributors_Click();
  void ssVranSpread_Click(int col, int row);
  void mhSizeLim_Message(std::int32_t msg, std::intptr_t lParam);
  void Form_Resize() override;

  bool CanCopy() override { return true; }
  bool CanPrint() override { return true; }
  bool CanSelectAll() override { return false; }
  // The whole sheet as text: cells by TAB, rows by CR LF.
  void DoCopy() override;
  void DoPrint() override;
  void DoSelectAll() override {}
  // The header and footer DoPrint prints with ("/n" a new line, "//" one
  // "/"); every "/" of the texts that go into them is doubled.
  std::string printHeader() const;
  std::string printFooter() const;
  // What a print of the window holds, for its file's name: "stream
  // properties" for a stream's property table, else the caption.
  std::string printDocumentName() const;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  class View;
  // Runs a command; what the table throws is reported in a box.
  template <typename Work> void command(Work&& work);
  // The tag, generic table and design numbers the commands read.
  void syncState();
  std::unique_ptr<View> view_;
  SpreadWindowState state_;
  std::shared_ptr<NORVSpreadUtils> norvSpread_;
  std::vector<std::int16_t> designNumbers_;
  std::int16_t ssMaxRows_ = 0, ssMaxCols_ = 0, widthColumn0_ = 0, units_ = 0;
  int minWidth_ = 5360;
  bool loaded_ = false, sizing_ = false;
};

}  // namespace keld::app::propoutput
